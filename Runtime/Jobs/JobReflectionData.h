#pragma once
// The registry of job reflection records: one native record per job type a
// script registers, describing its job struct and the delegates that run it.
// Records hold managed class handles, so the domain reload drops them all
// before classes are replaced; scripts build them again afterwards.
// Records are created by the scripting side of the job system, which is not
// part of this build yet: until then the registry stays empty.

struct JobReflectionData;

// Frees every record and empties the registry; every record handed out
// before is invalid afterwards. Main thread.
void CleanupAllJobReflectionData();
