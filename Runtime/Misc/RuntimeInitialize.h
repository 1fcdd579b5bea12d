#pragma once
// The first and the last thing a process of the engine does: the memory
// manager, the file system and every registered run-time initialiser, and
// their tear-down down to the memory report and the log handlers. Main
// thread; both do nothing when the process is already in the target state.

void RuntimeInitialize();
void RuntimeCleanup();

bool IsRuntimeInitialized();
