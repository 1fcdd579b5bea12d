#pragma once
// Script code coverage: decided once at runtime start-up from the boot key
// or command-line option "enableCodeCoverage". The runtime's coverage
// profiler counts the sequence points of the methods the filter accepts;
// the coverage API reads them through the collection calls here. Main
// thread: a collection's target is process-wide, so collections must not
// overlap.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

// One sequence point as the runtime hands it over.
struct ScriptingProfilerCoverageData
{
    MonoMethod* method;
    uint32_t ilOffset;
    uint32_t counter;
    const char* fileName; // may be null
    uint32_t line;
    uint32_t column;
};

struct CoveredSequencePoint
{
    ScriptingMethodPtr method = nullptr;
    uint32_t ilOffset = 0;
    uint32_t hitCount = 0;
    core::string fileName; // empty when the runtime gave none
    uint32_t line = 0;
    uint32_t column = 0;
};

struct CoveredMethodStats
{
    ScriptingMethodPtr method;
    uint32_t totalSequencePoints;
    uint32_t uncoveredSequencePoints; // those never hit
};

class ScriptingCoverage
{
public:
    // The decision once made; before it, the boot key or the option.
    static bool GetEnabled();
    // Before the root domain is created: switches the runtime's coverage on
    // when enabled (disabled when the runtime cannot).
    static void InstallCoverageAtScriptingRuntimeStartupIfNeeded();

    // Replaces the array's contents with the method's points in the
    // runtime's order; empty when it has none.
    static void GetSequencePointsFor(ScriptingMethodPtr method, dynamic_array<CoveredSequencePoint>& out);
    // {method, 0, 0} when the runtime has no data for it.
    static CoveredMethodStats GetStatsFor(ScriptingMethodPtr method);
    // Every recorded method with at least one point hit.
    static void GetStatsForAllCoveredMethodsInCurrentDomain(dynamic_array<CoveredMethodStats>& out);
    // Counters back to 0; false, with a warning, when the runtime cannot
    // reset them.
    static bool ResetFor(ScriptingMethodPtr method);
    static bool ResetAll();

    // The runtime's call-backs: whether a method is recorded, and one
    // collected point.
    static mono_bool FilterRecordedMethods(MonoProfiler* profiler, MonoMethod* method);
    static void CollectCoverageStats(MonoProfiler* userData, const MonoProfilerCoverageData* record);
    static void AddCoverageDataToCurrentTargetArray(MonoProfiler* userData, const MonoProfilerCoverageData* record);
};
