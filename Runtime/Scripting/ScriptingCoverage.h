#pragma once
// Script code coverage: decided once at runtime start-up from the boot key
// or command-line option "enableCodeCoverage". The method filter and the
// collection of the runtime's data come with the coverage API.

#include "Runtime/Mono/MonoTypes.h"

class ScriptingCoverage
{
public:
    // The decision once made; before it, the boot key or the option.
    static bool GetEnabled();
    // Before the root domain is created: switches the runtime's coverage on
    // when enabled (disabled when the runtime cannot).
    static void InstallCoverageAtScriptingRuntimeStartupIfNeeded();
};
