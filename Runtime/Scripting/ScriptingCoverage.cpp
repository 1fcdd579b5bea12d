#include "Runtime/Scripting/ScriptingCoverage.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Bootstrap/BootConfigParameterData.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingProfilerHooks.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <string.h>

namespace
{
    enum CoverageState
    {
        kNotDecided = 0,
        kEnabled = 1,
        kDisabled = 2,
    };

    typedef core::hash_map<MonoMethod*, CoveredMethodStats> MethodStatsMap;

    // Main thread; decided at runtime start-up.
    CoverageState s_State = kNotDecided;
    MonoProfilerHandle s_ProfilerHandle = nullptr;
    // The target of the collection in progress, null between collections.
    MethodStatsMap* s_CurrentTargetMethodStats = nullptr;
    dynamic_array<CoveredSequencePoint>* s_CurrentTargetSequencePoints = nullptr;

    const ScriptingProfilerCoverageData& RecordOf(const MonoProfilerCoverageData* record)
    {
        return *reinterpret_cast<const ScriptingProfilerCoverageData*>(record);
    }

    // Whether the attribute set carries the attribute; the set is freed.
    bool CarriesAndFree(MonoCustomAttrInfo* attributes, MonoClass* attribute)
    {
        if (attributes == nullptr)
            return false;
        const bool carries = mono_custom_attrs_has_attr(attributes, attribute) != 0;
        mono_custom_attrs_free(attributes);
        return carries;
    }

    bool ExcludedFromCoverage(MonoMethod* method, MonoClass* klass)
    {
        const CoreScriptingClasses* const core = GetCoreScriptingClassesIfBuilt();
        MonoClass* const attribute = core != nullptr ? core->ExcludeFromCoverageAttribute : nullptr;
        if (attribute == nullptr)
            return false;
        if (CarriesAndFree(mono_custom_attrs_from_method(method), attribute) || CarriesAndFree(mono_custom_attrs_from_class(klass), attribute))
            return true;
        MonoImage* const image = mono_class_get_image(klass);
        MonoAssembly* const assembly = image != nullptr ? mono_image_get_assembly(image) : nullptr;
        return assembly != nullptr && CarriesAndFree(mono_custom_attrs_from_assembly(assembly), attribute);
    }

    // Sources under the developer workspace root only.
    bool SourceUnderWorkspace(MonoMethod* method)
    {
        MonoDebugSourceLocation* const location = mono_debug_lookup_source_location_by_il(method, 0, mono_domain_get());
        if (location == nullptr)
            return false;
        // The runtime's source location record begins with the file name.
        const char* sourceFile = nullptr;
        memcpy(&sourceFile, location, sizeof(sourceFile));
        const core::string fileName(sourceFile != nullptr ? sourceFile : "", kMemTempAlloc);
        mono_ozmar_g_free(location);
        const core::string root = GetDeveloperWorkspaceRoot();
        return !root.empty() && StartsWithPath(fileName, root);
    }

    void ReportResetUnsupported()
    {
        DebugStringToFile("Resetting code coverage is not supported by the scripting runtime.", __FILE__, __LINE__, -1, kOtherWarning);
    }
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
    scripting_profiler_set_coverage_filter_callback(s_ProfilerHandle, &FilterRecordedMethods);
}

mono_bool ScriptingCoverage::FilterRecordedMethods(MonoProfiler*, MonoMethod* method)
{
    if (method == nullptr || GetMonoManagerPtr() == nullptr)
        return false;
    MonoClass* const klass = mono_method_get_class(method);
    if (klass == nullptr || mono_class_get_image(klass) == mono_get_corlib())
        return false;
    if (ExcludedFromCoverage(method, klass))
        return false;
    // Without source lookup by IL offset every remaining method counts.
    if (mono_debug_lookup_source_location_by_il == nullptr)
        return true;
    return SourceUnderWorkspace(method);
}

void ScriptingCoverage::CollectCoverageStats(MonoProfiler*, const MonoProfilerCoverageData* record)
{
    if (s_CurrentTargetMethodStats == nullptr || record == nullptr)
        return;
    const ScriptingProfilerCoverageData& data = RecordOf(record);
    const CoveredMethodStats empty = { data.method, 0, 0 };
    CoveredMethodStats& stats = s_CurrentTargetMethodStats->insert(data.method, empty).first->second;
    ++stats.totalSequencePoints;
    if (data.counter == 0)
        ++stats.uncoveredSequencePoints;
}

void ScriptingCoverage::AddCoverageDataToCurrentTargetArray(MonoProfiler*, const MonoProfilerCoverageData* record)
{
    if (s_CurrentTargetSequencePoints == nullptr || record == nullptr)
        return;
    const ScriptingProfilerCoverageData& data = RecordOf(record);
    CoveredSequencePoint& point = s_CurrentTargetSequencePoints->emplace_back();
    point.method = data.method;
    point.ilOffset = data.ilOffset;
    point.hitCount = data.counter;
    if (data.fileName != nullptr)
        point.fileName.assign(data.fileName);
    point.line = data.line;
    point.column = data.column;
}

void ScriptingCoverage::GetSequencePointsFor(ScriptingMethodPtr method, dynamic_array<CoveredSequencePoint>& out)
{
    out.clear_dealloc();
    if (s_ProfilerHandle == nullptr || method == nullptr)
        return;
    s_CurrentTargetSequencePoints = &out;
    scripting_profiler_get_coverage_data(s_ProfilerHandle, method, &AddCoverageDataToCurrentTargetArray);
    s_CurrentTargetSequencePoints = nullptr;
}

CoveredMethodStats ScriptingCoverage::GetStatsFor(ScriptingMethodPtr method)
{
    const CoveredMethodStats none = { method, 0, 0 };
    if (s_ProfilerHandle == nullptr || method == nullptr)
        return none;
    MethodStatsMap stats(kMemTempAlloc);
    s_CurrentTargetMethodStats = &stats;
    scripting_profiler_get_coverage_data(s_ProfilerHandle, method, &CollectCoverageStats);
    s_CurrentTargetMethodStats = nullptr;
    MethodStatsMap::const_iterator const found = stats.find(method);
    return found != stats.end() ? found->second : none;
}

void ScriptingCoverage::GetStatsForAllCoveredMethodsInCurrentDomain(dynamic_array<CoveredMethodStats>& out)
{
    out.clear_dealloc();
    if (s_ProfilerHandle == nullptr)
        return;
    MethodStatsMap stats(kMemTempAlloc);
    s_CurrentTargetMethodStats = &stats;
    scripting_profiler_get_all_coverage_data(s_ProfilerHandle, &CollectCoverageStats);
    s_CurrentTargetMethodStats = nullptr;
    for (MethodStatsMap::const_iterator it = stats.begin(); it != stats.end(); ++it)
    {
        if (it->second.uncoveredSequencePoints != it->second.totalSequencePoints)
            out.push_back(it->second);
    }
}

bool ScriptingCoverage::ResetFor(ScriptingMethodPtr method)
{
    if (mono_profiler_reset_coverage == nullptr)
    {
        ReportResetUnsupported();
        return false;
    }
    scripting_profiler_reset_coverage(method);
    return true;
}

bool ScriptingCoverage::ResetAll()
{
    if (mono_profiler_reset_all_coverage == nullptr)
    {
        ReportResetUnsupported();
        return false;
    }
    scripting_profiler_reset_all_coverage();
    return true;
}
