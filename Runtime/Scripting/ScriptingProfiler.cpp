#include "Runtime/Scripting/ScriptingProfiler.h"

namespace
{
    const uint16_t kGCCategory = 17;
    profiling::Marker gGCCollectMarker(kGCCategory, "GC.Collect", 8);
    // Main thread, between runtime start-up and clean-up.
    bool gInitialized = false;
}

void profiling::ScriptingProfiler::Initialize()
{
    gInitialized = true;
}

void profiling::ScriptingProfiler::Shutdown()
{
    gInitialized = false;
}

bool profiling::ScriptingProfiler::IsInitialized()
{
    return gInitialized;
}

profiling::Marker* profiling::ScriptingProfiler::GetGCCollectMarker()
{
    return &gGCCollectMarker;
}
