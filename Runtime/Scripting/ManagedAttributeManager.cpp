#include "Runtime/Scripting/ManagedAttributeManager.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/AttributeScanner.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <map>
#include <new>

namespace
{
    ManagedAttributeManager* g_ManagedAttributeManager = nullptr;
    // The label bound to the manager's own allocation root.
    MemLabelId gManagerLabel;

    profiling::Marker gRequiredComponentsMarker(profiling::kScripts, "Scripting.GetRequiredComponents", 0);
    profiling::Marker gDisallowingMarker(profiling::kScripts, "Scripting.GetParentTypeDisallowingMultipleInclusion", 0);
    profiling::Marker gExecutionOrderMarker(profiling::kScripts, "Scripting.GetDefaultExecutionOrder", 0);

    template<typename Value>
    struct ClassMap : std::map<ScriptingClassPtr, Value, std::less<ScriptingClassPtr>,
                          stl_allocator<std::pair<ScriptingClassPtr const, Value>, kMemScriptingNativeRuntimeId>>
    {
    };

    RuntimeStatic<ClassMap<dynamic_array<ScriptingClassPtr>>> s_RequiredComponentDataMap(kMemScriptingNativeRuntime, "ManagedAttributeManager",
        "s_RequiredComponentDataMap");
    RuntimeStatic<ClassMap<ScriptingClassPtr>> s_ParentTypeDisallowingMultipleInclusionMap(kMemScriptingNativeRuntime, "ManagedAttributeManager",
        "s_ParentTypeDisallowingMultipleInclusionMap");
    RuntimeStatic<ClassMap<int>> s_DefaultExecutionOrderMap(kMemScriptingNativeRuntime, "ManagedAttributeManager", "s_DefaultExecutionOrderMap");

    // A table the runtime has not built answers "no such attribute class".
    ScriptingClassPtr CoreAttributeClass(ScriptingClassPtr CoreScriptingClasses::*member)
    {
        CoreScriptingClasses* table = GetCoreScriptingClassesIfBuilt();
        return table != nullptr ? table->*member : nullptr;
    }

    void ClearCachesAfterReload(bool)
    {
        ManagedAttributeManager::ClearCaches();
    }
}

ManagedAttributeManager::ManagedAttributeManager()
{
    REGISTER_GLOBAL_CALLBACK(didReloadMonoDomain, ClearCachesAfterReload);
}

ManagedAttributeManager::~ManagedAttributeManager()
{
    UNREGISTER_GLOBAL_CALLBACK(didReloadMonoDomain, ClearCachesAfterReload);
    ClearCaches();
}

void ManagedAttributeManager::InitializeClass()
{
    if (g_ManagedAttributeManager != nullptr)
        return;
    NewWithLabelConstructor<ManagedAttributeManager> memory(kMemManagedAttributeManager, alignof(ManagedAttributeManager), "Managers",
        "ManagedAttributeManager", __FILE__, __LINE__);
    g_ManagedAttributeManager = new (memory.GetMemory()) ManagedAttributeManager();
    gManagerLabel = memory.GetLabel();
    if (memory.HasPushedRoot())
        pop_allocation_root();
}

void ManagedAttributeManager::CleanupClass()
{
    if (g_ManagedAttributeManager == nullptr)
        return;
    ManagedAttributeManager* const manager = g_ManagedAttributeManager;
    g_ManagedAttributeManager = nullptr;
    delete_internal(manager, gManagerLabel);
}

void ManagedAttributeManager::ClearCaches()
{
    s_RequiredComponentDataMap->clear();
    s_ParentTypeDisallowingMultipleInclusionMap->clear();
    s_DefaultExecutionOrderMap->clear();
}

void ManagedAttributeManager::GetRequiredComponents(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result)
{
    PROFILER_AUTO(gRequiredComponentsMarker);
    result.resize_uninitialized(0);
    ClassMap<dynamic_array<ScriptingClassPtr>>& cache = *s_RequiredComponentDataMap;
    auto cached = cache.find(klass);
    if (cached != cache.end())
    {
        result.assign(cached->second.begin(), cached->second.end());
        return;
    }

    ScriptingClassPtr const requireComponent = CoreAttributeClass(&CoreScriptingClasses::RequireComponent);
    AttributeScannerQuery query;
    query.filter = kAttributeScanClass;
    query.AddAttributeClass(requireComponent);
    const BaseAttributeFieldReader readers[] = {
        BaseAttributeFieldReader(requireComponent, core::string("m_Type0")),
        BaseAttributeFieldReader(requireComponent, core::string("m_Type1")),
        BaseAttributeFieldReader(requireComponent, core::string("m_Type2")),
    };
    for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_parent(current))
    {
        AttributeScanner scanner(current, query);
        while (AttributeCollectionInfo* match = scanner.Next())
        {
            const int count = match->GetAttributeObjectsArrayCount();
            for (int i = 0; i < count; ++i)
            {
                AttributeInfo info { i, match };
                for (const BaseAttributeFieldReader& reader : readers)
                {
                    ScriptingClassPtr const required = scripting_class_from_systemtypeinstance(reader.ReadScriptingSystemTypeObject(info));
                    if (required != nullptr)
                        result.push_back(required);
                }
            }
        }
    }
    dynamic_array<ScriptingClassPtr>& stored = cache.emplace(klass, dynamic_array<ScriptingClassPtr>(kMemScriptingNativeRuntime)).first->second;
    stored.assign(result.begin(), result.end());
}

ScriptingClassPtr ManagedAttributeManager::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    PROFILER_AUTO(gDisallowingMarker);
    ClassMap<ScriptingClassPtr>& cache = *s_ParentTypeDisallowingMultipleInclusionMap;
    auto cached = cache.find(klass);
    if (cached != cache.end())
        return cached->second;

    AttributeScannerQuery query;
    query.filter = kAttributeScanClass;
    query.AddAttributeClass(CoreAttributeClass(&CoreScriptingClasses::DisallowMultipleComponent));
    ScriptingClassPtr answer = nullptr;
    for (ScriptingClassPtr current = klass; current != nullptr; current = scripting_class_get_parent(current))
    {
        AttributeScanner scanner(current, query);
        if (scanner.Next() != nullptr)
            answer = current;
    }
    cache[klass] = answer;
    return answer;
}

int ManagedAttributeManager::GetDefaultExecutionOrder(ScriptingClassPtr klass)
{
    PROFILER_AUTO(gExecutionOrderMarker);
    ClassMap<int>& cache = *s_DefaultExecutionOrderMap;
    auto cached = cache.find(klass);
    if (cached != cache.end())
        return cached->second;

    ScriptingClassPtr const orderClass = CoreAttributeClass(&CoreScriptingClasses::DefaultExecutionOrder);
    AttributeScannerQuery query;
    query.filter = kAttributeScanClass;
    query.includeBaseClassMethods = true;
    query.AddAttributeClass(orderClass);
    const BaseAttributeFieldReader orderReader(orderClass, core::string("m_Order"));
    int order = 0;
    AttributeScanner scanner(klass, query);
    if (AttributeCollectionInfo* match = scanner.Next())
    {
        if (match->GetAttributeObjectsArrayCount() > 0)
        {
            AttributeInfo info { 0, match };
            order = orderReader.ReadInt32(info);
        }
    }
    cache[klass] = order;
    return order;
}

ManagedAttributeManager* GetManagedAttributeManager()
{
    return g_ManagedAttributeManager;
}
