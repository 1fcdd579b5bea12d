#pragma once
// Write-barrier validation, asked for by the boot key
// "validate-write-barriers". It needs the collector's allocation and dirty
// entry points, which the runtime the player ships lacks, so it stays
// uninstalled and the heap check does nothing.

void SetupGCInstrumentation();
// Early in the runtime clean-up; nothing unless the instrumentation is installed.
void VerifyHeapIfNeeded();
bool GCInstrumentationIsEnabled();
