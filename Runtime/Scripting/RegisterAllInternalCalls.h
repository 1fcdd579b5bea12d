#pragma once
// Registers every internal call of the engine with the runtime through
// scripting_add_internal_call: the core binding tables, then every module's
// (after the modules are loaded). Once, after the root domain exists.

void RegisterAllInternalCalls();
