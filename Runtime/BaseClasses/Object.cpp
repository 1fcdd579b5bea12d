#include "Runtime/BaseClasses/Object.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObjectManager.h"
#include "Runtime/BaseClasses/ObjectCreationLockCount.h"
#include "Runtime/BaseClasses/ObjectMemoryStatistics.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>
#include <atomic>
#include <stdarg.h>

Object::IDToPointerMap* Object::ms_IDToPointer = nullptr;
Object::TypeToObjectSet* Object::ms_TypeToObjectSet = nullptr;

namespace
{
    InstanceIDCounter gLowestInstanceID;
    Mutex gCreateObjectMutex;
    std::atomic<uint64_t> gCreateObjectLockCount(0);
    std::atomic<uint32_t> gExecutionRestrictions(kNoRestriction);
    std::atomic<bool> gIsWorldPlaying(true);

    profiling::Marker gCreateObjectMutexMarker(profiling::kOther, "Object.CreateObject mutex lock", 0);
    profiling::Marker gFindObjectsOfTypeMarker(profiling::kOther, "FindObjectsOfType", 0);

    const uint32_t kHeaderKeptBelowTypeIndex = (1u << Object::kCachedTypeIndexShift) - 1u;
}

int AllocateNextLowestInstanceID()
{
    return gLowestInstanceID.Next();
}

void LockObjectCreation()
{
    gCreateObjectLockCount.fetch_add(1, std::memory_order_relaxed);
    if (gCreateObjectMutex.TryLock())
        return;
    profiler_begin(&gCreateObjectMutexMarker);
    gCreateObjectMutex.Lock();
    profiler_end(&gCreateObjectMutexMarker);
}

void UnlockObjectCreation()
{
    gCreateObjectMutex.Unlock();
}

uint64_t GetObjectCreationLockCount()
{
    return gCreateObjectLockCount.load(std::memory_order_relaxed);
}

ExecutionRestrictions GetExecutionRestrictions()
{
    return ExecutionRestrictions(gExecutionRestrictions.load(std::memory_order_relaxed));
}

ExecutionRestrictions SetExecutionRestrictions(ExecutionRestrictions restrictions)
{
    return ExecutionRestrictions(gExecutionRestrictions.exchange(restrictions, std::memory_order_relaxed));
}

bool IsWorldPlaying()
{
    return gIsWorldPlaying.load(std::memory_order_relaxed);
}

void SetIsWorldPlaying(bool playing)
{
    gIsWorldPlaying.store(playing, std::memory_order_relaxed);
}

Object::Object(MemLabelId label, ObjectCreationMode)
    : m_InstanceID(0)
    , m_Bits((uint32_t(label.identifier) & ((1u << kLabelIdentifierBits) - 1u)) | (kTypeIndexNotCalculated << kCachedTypeIndexShift))
    , m_EventIndex(nullptr)
    , m_MemLabel(label)
    , m_MemoryStatisticsIndex(-1)
{
}

Object::~Object()
{
}

// Object has a virtual table, so its layout is not standard; every supported
// compiler still places members at fixed offsets.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
size_t Object::GetOffsetOfInstanceIdMember()
{
    return offsetof(Object, m_InstanceID);
}
#pragma GCC diagnostic pop

const Ozmar::Type* Object::GetRuntimeType() const
{
    const uint32_t index = GetCachedTypeIndex();
    return index < RTTI::ms_runtimeTypes.count ? RTTI::ms_runtimeTypes.Types[index] : nullptr;
}

void Object::SetIsPersistent(bool persistent)
{
    profiler_change_persistence(m_InstanceID, IsPersistent(), persistent);
    m_Bits = (m_Bits & ~(1u << kIsPersistentShift)) | (uint32_t(persistent) << kIsPersistentShift);
}

void Object::SetTemporaryFlag(bool value)
{
    m_Bits = (m_Bits & ~(1u << kTemporaryFlagShift)) | (uint32_t(value) << kTemporaryFlagShift);
}

void Object::SetHideFlags(HideFlags flags)
{
    m_Bits = (m_Bits & ~(kHideFlagsMask << kHideFlagsShift)) | ((uint32_t(flags) & kHideFlagsMask) << kHideFlagsShift);
}

size_t Object::GetRuntimeMemorySize() const
{
    MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler;
    if (profiler == nullptr || !m_MemLabel.HasRootReference())
        return 0;
    // Null when the root at that index no longer carries the stored salt.
    const AllocationRootReference* root = profiler->LookupRootReference(m_MemLabel.GetRootReference());
    return root != nullptr ? size_t(root->m_AccumulatedSize.load(std::memory_order_relaxed)) : 0;
}

ScriptingObjectPtr Object::GetCachedScriptingObject() const
{
    return m_CachedScriptingObject.Resolve();
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    if (wrapper != nullptr)
    {
        m_CachedScriptingObject.AcquireStrong(wrapper);
        return;
    }
    if (!m_CachedScriptingObject.HasTarget())
        return;
    Scripting::SetCachedPtrOnScriptingWrapper(GetCachedScriptingObject(), nullptr);
    m_CachedScriptingObject.ReleaseAndClear();
}

void Object::AddEvent(EventEntry::Callback* callback, void* userData)
{
    m_EventIndex = GetEventManager().AddEvent(callback, userData, m_EventIndex);
}

void Object::RemoveEvent(EventEntry::Callback* callback, void* userData)
{
    m_EventIndex = GetEventManager().RemoveEvent(m_EventIndex, callback, userData);
}

bool Object::HasEvent(EventEntry::Callback* callback, void* userData) const
{
    return GetEventManager().HasEvent(m_EventIndex, callback, userData);
}

void Object::InvokeEvent(int eventCode)
{
    GetEventManager().InvokeEvent(m_EventIndex, this, eventCode);
}

void Object::InvokeAndRemoveAllEvents()
{
    if (m_EventIndex == nullptr)
        return;
    InvokeEvent(kWillDestroyEvent);
    GetEventManager().RemoveEvent(m_EventIndex);
    m_EventIndex = nullptr;
}

void Object::CalculateCachedTypeIndex(Object* object)
{
    const uint32_t index = object->GetTypeVirtualInternal()->GetRuntimeTypeIndex();
    object->m_Bits = (object->m_Bits & kHeaderKeptBelowTypeIndex) | ((index & kCachedTypeIndexMask) << kCachedTypeIndexShift);
}

void Object::InsertObjectInMap(Object* object)
{
    ms_IDToPointer->insert(object->m_InstanceID, object);
    const uint32_t typeIndex = object->GetCachedTypeIndex();
    if (typeIndex < kMaxRuntimeTypeCount)
        ms_TypeToObjectSet[typeIndex].insert(object);
    profiler_register_object(object);
}

void Object::EraseObjectFromMap(Object* object)
{
    profiler_unregister_object(object);
    RemoveFromMapAndTypeSet(object);
}

void Object::RemoveFromMapAndTypeSet(Object* object)
{
    IDToPointerMap::iterator found = ms_IDToPointer->find(object->m_InstanceID);
    if (found != ms_IDToPointer->end() && found->second == object)
        ms_IDToPointer->erase(found);
    const uint32_t typeIndex = object->GetCachedTypeIndex();
    if (typeIndex < kMaxRuntimeTypeCount)
        ms_TypeToObjectSet[typeIndex].erase(object);
}

void Object::RegisterInstanceID(Object* object)
{
    ObjectCreationLockScope lock;
    InsertObjectInMap(object);
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    CalculateCachedTypeIndex(object);
    InsertObjectInMap(object);
}

Object* Object::AllocateAndAssignInstanceID(Object* object)
{
    ObjectCreationLockScope lock;
    return AllocateAndAssignInstanceIDNoLock(object);
}

Object* Object::AllocateAndAssignInstanceIDNoLock(Object* object)
{
    object->m_InstanceID = AllocateNextLowestInstanceID();
    CalculateCachedTypeIndex(object);
    InsertObjectInMap(object);
    return object;
}

Object* Object::LookUpInstanceIDInMap(int instanceID)
{
    IDToPointerMap::const_iterator found = ms_IDToPointer->find(instanceID);
    return found != ms_IDToPointer->end() ? found->second : nullptr;
}

void Object::CheckInstanceIDsLoaded(int* instanceIDs, int count)
{
    if (ms_IDToPointer == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (ms_IDToPointer->find(instanceIDs[i]) != ms_IDToPointer->end())
            instanceIDs[i] = 0;
    }
}

namespace
{
    // Every type of the subtrees, abstract ones included, each once, in
    // order of first appearance.
    void AppendDerivedTypes(const Ozmar::Type* type, dynamic_array<const Ozmar::Type*, 0>& types)
    {
        dynamic_array<const Ozmar::Type*, 0> derived(kMemTempAlloc);
        type->FindAllDerivedClasses(derived, kAllTypes);
        for (size_t i = 0; i < derived.size(); ++i)
        {
            if (std::find(types.begin(), types.end(), derived[i]) == types.end())
                types.push_back(derived[i]);
        }
    }

    template<typename Output, typename Append>
    void CollectFromTypeSets(const Object::TypeToObjectSet* sets, const dynamic_array<const Ozmar::Type*, 0>& types, Output& result,
        Append append)
    {
        size_t total = 0;
        for (size_t i = 0; i < types.size(); ++i)
            total += sets[types[i]->GetRuntimeTypeIndex()].size();
        result.reserve(result.size() + total);
        for (size_t i = 0; i < types.size(); ++i)
        {
            const Object::TypeToObjectSet& set = sets[types[i]->GetRuntimeTypeIndex()];
            for (Object::TypeToObjectSet::const_iterator it = set.begin(); it != set.end(); ++it)
                append(result, *it);
        }
    }

    bool LessByInstanceID(const Object* a, const Object* b)
    {
        return a->GetInstanceID() < b->GetInstanceID();
    }
}

void FindObjectsOfTypeImplementation(const Ozmar::Type* type, dynamic_array<Object*, 0>& result, const Object::TypeToObjectSet* sets)
{
    if (type == nullptr || sets == nullptr)
        return;
    dynamic_array<const Ozmar::Type*, 0> types(kMemTempAlloc);
    type->FindAllDerivedClasses(types, kAllTypes);
    CollectFromTypeSets(sets, types, result, [](dynamic_array<Object*, 0>& out, Object* object) { out.push_back(object); });
}

void FindInstanceIDsOfTypeImplementation(const Ozmar::Type* type, dynamic_array<int, 0>& result, const Object::TypeToObjectSet* sets)
{
    if (type == nullptr || sets == nullptr)
        return;
    dynamic_array<const Ozmar::Type*, 0> types(kMemTempAlloc);
    type->FindAllDerivedClasses(types, kAllTypes);
    CollectFromTypeSets(sets, types, result, [](dynamic_array<int, 0>& out, Object* object) { out.push_back(object->GetInstanceID()); });
}

void Object::FindObjectsOfType(const Ozmar::Type* type, dynamic_array<Object*, 0>& result, bool sorted)
{
    profiler_begin(&gFindObjectsOfTypeMarker);
    const size_t start = result.size();
    FindObjectsOfTypeImplementation(type, result, ms_TypeToObjectSet);
    if (sorted)
        std::sort(result.begin() + start, result.end(), LessByInstanceID);
    profiler_end(&gFindObjectsOfTypeMarker);
}

void Object::FindInstanceIDsOfType(const Ozmar::Type* type, dynamic_array<int, 0>& result, bool sorted)
{
    profiler_begin(&gFindObjectsOfTypeMarker);
    const size_t start = result.size();
    FindInstanceIDsOfTypeImplementation(type, result, ms_TypeToObjectSet);
    if (sorted)
        std::sort(result.begin() + start, result.end());
    profiler_end(&gFindObjectsOfTypeMarker);
}

void Object::FindInstanceIDsOfTypes(dynamic_array<int, 0>& result, const Ozmar::Type* first, ...)
{
    if (first == nullptr || ms_TypeToObjectSet == nullptr)
        return;
    profiler_begin(&gFindObjectsOfTypeMarker);
    dynamic_array<const Ozmar::Type*, 0> types(kMemTempAlloc);
    AppendDerivedTypes(first, types);
    va_list arguments;
    va_start(arguments, first);
    while (const Ozmar::Type* type = va_arg(arguments, const Ozmar::Type*))
        AppendDerivedTypes(type, types);
    va_end(arguments);
    CollectFromTypeSets(ms_TypeToObjectSet, types, result,
        [](dynamic_array<int, 0>& out, Object* object) { out.push_back(object->GetInstanceID()); });
    profiler_end(&gFindObjectsOfTypeMarker);
}

size_t Object::GetRegisteredObjectCount()
{
    return ms_IDToPointer != nullptr ? ms_IDToPointer->size() : 0;
}

void Object::GetAllInstanceIDs(dynamic_array<int, 0>& result)
{
    if (ms_IDToPointer == nullptr)
        return;
    result.reserve(result.size() + ms_IDToPointer->size());
    for (IDToPointerMap::const_iterator it = ms_IDToPointer->begin(); it != ms_IDToPointer->end(); ++it)
        result.push_back(it->first);
}

void Object::StaticInitialize()
{
    if (ms_IDToPointer != nullptr)
        return;
    ms_IDToPointer = OZMAR_NEW(IDToPointerMap, gBaseObjectManagerContainer)(gBaseObjectManagerContainer);
    ms_IDToPointer->reserve(65536);
    TypeToObjectSet* sets = static_cast<TypeToObjectSet*>(
        malloc_internal(sizeof(TypeToObjectSet) * kMaxRuntimeTypeCount, alignof(TypeToObjectSet), gBaseObjectManagerContainer,
            kAllocateOptionNone, __FILE__, __LINE__));
    for (uint32_t i = 0; i < kMaxRuntimeTypeCount; ++i)
        new (&sets[i]) TypeToObjectSet(kMemHashMap);
    ms_TypeToObjectSet = sets;
}

void Object::StaticDestroy()
{
    OZMAR_DELETE(ms_IDToPointer, gBaseObjectManagerContainer);
    if (ms_TypeToObjectSet != nullptr)
    {
        for (uint32_t i = 0; i < kMaxRuntimeTypeCount; ++i)
            ms_TypeToObjectSet[i].~TypeToObjectSet();
        free_alloc_internal(ms_TypeToObjectSet, gBaseObjectManagerContainer);
        ms_TypeToObjectSet = nullptr;
    }
}

Object* ReadObjectFromPersistentManager(int instanceID)
{
    if (instanceID <= 0)
        return nullptr;
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr ? manager->ReadObject(instanceID, kDefaultAwakeFromLoadInvalid) : nullptr;
}

Object* PreallocateObjectFromPersistentManager(int instanceID, bool threaded)
{
    if (threaded)
    {
        IPersistentManager* manager = GetIPersistentManager();
        return manager != nullptr ? manager->PreallocateObjectThreaded(instanceID, 0) : nullptr;
    }
    if (instanceID == 0)
        return nullptr;
    if (Object* live = Object::LookUpInstanceID(instanceID))
        return live;
    return ReadObjectFromPersistentManager(instanceID);
}

Object* InstanceIDToObjectPartiallyLoadedThreadSafe(int instanceID, bool lock)
{
    if (lock)
    {
        Object* live;
        {
            ObjectCreationLockScope scope;
            live = Object::LookUpInstanceID(instanceID);
        }
        if (live != nullptr)
            return live;
        IPersistentManager* manager = GetIPersistentManager();
        return manager != nullptr ? manager->GetPartiallyLoadedObject(instanceID) : nullptr;
    }
    if (instanceID == 0)
        return nullptr;
    if (Object* live = Object::LookUpInstanceID(instanceID))
        return live;
    return ReadObjectFromPersistentManager(instanceID);
}

bool IsObjectAvailable(int instanceID)
{
    if (Object::LookUpInstanceID(instanceID) != nullptr)
        return true;
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr && manager->IsObjectAvailable(instanceID);
}

void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& identifier)
{
    IPersistentManager* manager = GetIPersistentManager();
    if (manager != nullptr)
    {
        manager->InstanceIDToLocalSerializedObjectIdentifier(instanceID, identifier);
        return;
    }
    identifier = LocalSerializedObjectIdentifier();
}

void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
{
    IPersistentManager* manager = GetIPersistentManager();
    if (manager != nullptr)
    {
        manager->LocalSerializedObjectIdentifierToInstanceID(identifier, instanceID, 0);
        return;
    }
    instanceID = 0;
}
