#pragma once
// The scripting profiler's life cycle with the managed runtime and its
// collector marker. The runtime callbacks and method samplers come with the
// profiler itself; start-up and clean-up only create and free the instance.

#include "Runtime/Profiler/Marker.h"

namespace profiling
{
    class ScriptingProfiler
    {
    public:
        // After the root domain exists; a second call does nothing.
        static void Initialize();
        // At runtime clean-up; nothing when there is no instance.
        static void Shutdown();
        static bool IsInitialized();

        // "GC.Collect" (category GC), for the collector's time-slice budget.
        static Marker* GetGCCollectMarker();
    };
}
