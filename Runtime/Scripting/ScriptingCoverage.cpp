#include "Runtime/Scripting/ScriptingCoverage.h"

#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Scripting/ScriptingProfilerHooks.h"
#include "Runtime/Utilities/Argv.h"

namespace
{
    enum CoverageState
    {
        kNotDecided = 0,
        kEnabled = 1,
        kDisabled = 2,
    };

    // Main thread; decided at runtime start-up.
    CoverageState s_State = kNotDecided;
    MonoProfilerHandle s_ProfilerHandle = nullptr;
}

bool ScriptingCoverage::GetEnabled()
{
    if (s_State != kNotDecided)
        return s_State == kEnabled;
    const BootConfig::ParameterData<bool> bootKey("enableCodeCoverage", false);
    return bootKey || HasARGV("enableCodeCoverage");
}

void ScriptingCoverage::InstallCoverageAtScriptingRuntimeStartupIfNeeded()
{
    s_State = GetEnabled() ? kEnabled : kDisabled;
    if (s_State == kDisabled)
        return;
    if (!scripting_profiler_enable_coverage())
    {
        s_State = kDisabled;
        return;
    }
    s_ProfilerHandle = scripting_profiler_create();
}
