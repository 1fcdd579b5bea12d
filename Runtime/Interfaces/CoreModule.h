#pragma once
// Registration of the core module with the module table: the flag makes a
// second initialise or clean-up do nothing.

void InitializeModule_Core();
void CleanupModule_Core();
bool IsModuleInitialized_Core();
