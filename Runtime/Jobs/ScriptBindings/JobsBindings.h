#pragma once
// The internal calls of the script job interface. Scheduling and the
// switches run on the main thread outside serialization, else the script
// gets the call's name as the error; the range calls and the executing
// test run on any thread.

// "Ozmar.Jobs.LowLevel.Unsafe.JobsUtility".
void ExportJobsBindingsNew();
// "Ozmar.Jobs.JobHandle": scheduling the batch, completing and testing a
// handle, combining handles.
void ExportJobHandleBindingsNew();
