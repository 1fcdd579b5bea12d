#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/Interfaces/IAssetBundle.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingGCInstrumentation.h"
#include "Runtime/Scripting/ScriptingLiveness.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/MemoryUtilities.h"

// The attribute's map joins the list the type registry fills as it numbers
// the types.
template struct detail::AttributeMapContainer<HasNoReferencesAttribute>;

namespace
{
    const uint32_t kDontUnloadUnusedAssetHideFlag = 32;
    const int kGlobalManagerSlotCount = 20;
    const TransferInstructionFlags kMarkingTransferFlags = TransferInstructionFlags(0x2002000);
    const uint16_t kCollectionCategory = 15;

    profiling::Marker gCollectMarker(kCollectionCategory, "GarbageCollectAssetsProfile", 0);
    profiling::Marker gFindLiveObjectsMarker(kCollectionCategory, "GC.FindLiveObjects", 0);
    profiling::Marker gMarkDependenciesMarker(kCollectionCategory, "GC.MarkDependencies", 0);
    profiling::Marker gDeleteUnusedAssetsMarker(kCollectionCategory, "GC.DeleteUnusedAssets", 0);
    profiling::Marker gWillBeDestroyedMarker(kCollectionCategory, "ScriptableObject.OnDestroy", 0);

    Mutex& GetCollectionMutex()
    {
        static Mutex mutex;
        return mutex;
    }

    // How the classification sees one object.
    enum Classification
    {
        kExcludedSceneObject, // non-persistent game objects and transforms
        kExcludedAssetBundle, // the asset-bundle module's own objects
        kSceneRoot, // non-persistent components
        kFlaggedRoot, // hide flag 32, or non-persistent when those are roots
        kCandidate
    };

    bool TypeHasNoReferences(uint32_t typeIndex)
    {
        return Ozmar::Type::HasAttribute<HasNoReferencesAttribute>(typeIndex);
    }

    Classification Classify(const ObjectState& state)
    {
        if (!state.IsPersistent())
        {
            const Ozmar::Type* type = state.object->GetType();
            if (type == TypeOf<GameObject>() || type == TypeOf<Transform>())
                return kExcludedSceneObject;
            // A script object (on no game object) lives only while referenced.
            if (type == TypeOf<MonoBehaviour>())
            {
                if (static_cast<const MonoBehaviour*>(state.object)->GetGameObjectPtr() != nullptr)
                    return kSceneRoot;
            }
            else if (state.object->Is<Ozmar::Component>())
                return kSceneRoot;
        }
        IAssetBundle* bundles = GetIAssetBundle();
        if (bundles != nullptr && bundles->IsTypeAssetBundle(state.object->GetType()))
            return kExcludedAssetBundle;
        return state.IsRoot() ? kFlaggedRoot : kCandidate;
    }

    void FindAllLiveObjects(GarbageCollectorState& state)
    {
        dynamic_array<int> instanceIDs(kMemTempAlloc);
        Object::GetAllInstanceIDs(instanceIDs);
        state.states.reserve(instanceIDs.size());
        for (size_t i = 0; i < instanceIDs.size(); ++i)
        {
            Object* object = Object::LookUpInstanceID(instanceIDs[i]);
            if (object == nullptr)
                continue;
            ObjectState objectState;
            objectState.object = object;
            objectState.bits = object->GetCachedTypeIndex() & ObjectState::kTypeIndexMask;
            if (object->IsPersistent())
                objectState.bits |= ObjectState::kPersistentBit;
            if ((object->GetHideFlags() & kDontUnloadUnusedAssetHideFlag) != 0 || (state.nonPersistentAreRoots && !object->IsPersistent()))
                objectState.bits |= ObjectState::kRootBit;
            state.states.push_back(objectState);
        }
    }

    void MarkIndexAsRoot(GarbageCollectorState& state, uint32_t index, dynamic_array<uint32_t>& queue)
    {
        ObjectState& objectState = state.states[index];
        objectState.bits |= ObjectState::kMarkedBit;
        if (state.recordObjectsWithoutReferences || !TypeHasNoReferences(objectState.GetTypeIndex()))
            queue.push_back(index);
    }

    // Excluded objects leave the array: the last one fills the gap.
    void ClassifyAndMarkRoots(GarbageCollectorState& state)
    {
        size_t i = 0;
        while (i < state.states.size())
        {
            const Classification answer = Classify(state.states[i]);
            if (answer == kExcludedSceneObject || answer == kExcludedAssetBundle)
            {
                state.states[i] = state.states.back();
                state.states.resize_uninitialized(state.states.size() - 1);
                continue;
            }
            if (answer != kCandidate)
                MarkIndexAsRoot(state, uint32_t(i), state.pendingRoots);
            ++i;
        }
    }

    void BuildIndexMap(GarbageCollectorState& state)
    {
        state.indexMap.reserve(state.states.size());
        for (size_t i = 0; i < state.states.size(); ++i)
        {
            if (!state.states[i].IsMarked())
                state.indexMap.insert(state.states[i].object->GetInstanceID(), int(i));
        }
    }

    void MarkInstanceID(int instanceID, GarbageCollectorState& state, dynamic_array<uint32_t>& queue)
    {
        if (instanceID == 0)
            return;
        core::hash_map<int, int>::const_iterator found = state.indexMap.find(instanceID);
        if (found == state.indexMap.end() || found->second == -1)
            return;
        if (!state.states[found->second].IsMarked())
            MarkIndexAsRoot(state, uint32_t(found->second), queue);
    }

    void MarkManagerRoots(GarbageCollectorState& state)
    {
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        {
            Object* manager = GetManagerPtrFromContext(slot);
            if (manager != nullptr)
                MarkInstanceID(manager->GetInstanceID(), state, state.pendingRoots);
        }
    }

    // What a script component holds lives in its managed instance and its
    // coroutines: they are roots of the managed heap walk, which reports the
    // engine objects they reach. Without the walk its stored fields are
    // followed as any other object's.
    void MarkScriptComponentDependencies(GarbageCollectorThreadState& thread, MonoBehaviour& behaviour, bool persistent)
    {
        if (persistent && behaviour.GetGameObjectPtr() != nullptr)
            MarkInstanceIDAsRoot(behaviour.GetGameObjectPtr()->GetInstanceID(), thread);
        if (thread.liveness == nullptr)
        {
            behaviour.VirtualRedirectTransfer(thread.transfer);
            return;
        }
        const ManagedMonoBehaviourRef& reference = behaviour.GetMonoReference();
        MarkInstanceIDAsRoot(reference.GetScript().GetInstanceID(), thread);
        const ScriptingObjectPtr instance = reference.GetInstance(&behaviour);
        if (!instance.IsNull())
            scripting_liveness_calculation_from_root(instance.GetBackendPointer(), thread.liveness);
        for (const Coroutine& coroutine : behaviour.GetCoroutines())
        {
            const ScriptingObjectPtr enumerator = coroutine.GetEnumerator();
            if (!enumerator.IsNull())
                scripting_liveness_calculation_from_root(enumerator.GetBackendPointer(), thread.liveness);
        }
    }

    void MarkDependencies(GarbageCollectorThreadState& thread, uint32_t index)
    {
        const ObjectState& objectState = thread.state.states[index];
        Object& object = *objectState.object;
        const Ozmar::Type* type = object.GetType();
        if (type == TypeOf<GameObject>())
        {
            if (!objectState.IsPersistent())
                return;
            const GameObject& gameObject = static_cast<const GameObject&>(object);
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            {
                const Ozmar::Component* component = gameObject.GetComponentPtrAtIndex(i);
                if (component != nullptr)
                    MarkInstanceIDAsRoot(component->GetInstanceID(), thread);
            }
            return;
        }
        if (type == TypeOf<Transform>())
        {
            const Transform& transform = static_cast<const Transform&>(object);
            if (objectState.IsPersistent() && transform.GetGameObjectPtr() != nullptr)
                MarkInstanceIDAsRoot(transform.GetGameObjectPtr()->GetInstanceID(), thread);
            for (int i = 0; i < transform.GetChildrenCount(); ++i)
                MarkInstanceIDAsRoot(transform.GetChild(i).GetInstanceID(), thread);
            if (transform.GetParent() != nullptr)
                MarkInstanceIDAsRoot(transform.GetParent()->GetInstanceID(), thread);
            return;
        }
        if (type == TypeOf<MonoBehaviour>())
        {
            MarkScriptComponentDependencies(thread, static_cast<MonoBehaviour&>(object), objectState.IsPersistent());
            return;
        }
        object.VirtualRedirectTransfer(thread.transfer);
    }

    // Pending roots are taken from the end; each one's own queue is followed
    // last in, first out, before the next root.
    void MarkObjects(GarbageCollectorThreadState& thread)
    {
        GarbageCollectorState& state = thread.state;
        for (;;)
        {
            while (!thread.stack.empty())
            {
                const uint32_t index = thread.stack.back();
                thread.stack.resize_uninitialized(thread.stack.size() - 1);
                MarkDependencies(thread, index);
            }
            const int32_t taken = state.rootCursor.fetch_sub(1) - 1;
            if (taken < 0)
                break;
            MarkDependencies(thread, state.pendingRoots[taken]);
        }
    }

    // While the managed world is stopped nothing may allocate here; the
    // write-barrier validation records blocks from this thread meanwhile.
    void OnWorldStopped()
    {
        if (!GCInstrumentationIsEnabled())
            MemoryManager::DisallowAllocationsOnThisThread();
    }

    void OnWorldStarted()
    {
        MemoryManager::ReallowAllocationsOnThisThread();
    }

    // The engine objects behind the managed objects the heap walk found.
    void MarkFoundManagedObjects(MonoObject** objects, int count, void* userData)
    {
        GarbageCollectorThreadState& thread = *static_cast<GarbageCollectorThreadState*>(userData);
        for (int i = 0; i < count; ++i)
            MarkInstanceIDAsRoot(Scripting::GetInstanceIDFor(ScriptingObjectPtr(objects[i])), thread);
    }

    // Starts the managed heap walk for the thread, reporting what derives
    // from the managed Object class; nothing without a runtime or that class.
    void BeginManagedLiveness(GarbageCollectorThreadState& thread)
    {
        thread.liveness = nullptr;
        if (scripting_thread_current() == nullptr)
            return;
        const ScriptingClassPtr objectClass = Scripting::ScriptingWrapperClassForNativeType(TypeOf<Object>());
        if (objectClass == nullptr)
            return;
        thread.liveness = scripting_liveness_calculation_begin(objectClass, int(thread.state.states.size()), &MarkFoundManagedObjects, &thread,
            &OnWorldStarted, &OnWorldStopped);
    }

    void EndManagedLiveness(GarbageCollectorThreadState& thread)
    {
        if (thread.liveness != nullptr)
            scripting_liveness_calculation_end(thread.liveness);
        thread.liveness = nullptr;
    }

    double MillisecondsSince(double start)
    {
        return (GetTimeSinceStartup() - start) * 1000.0;
    }

    void TellManagedHostsOfDestruction(const dynamic_array<int>& hostIDs)
    {
        profiler_begin(&gWillBeDestroyedMarker);
        for (size_t i = 0; i < hostIDs.size(); ++i)
        {
            Object* object = Object::LookUpInstanceID(hostIDs[i]);
            SerializableManagedRef* managed = IManagedObjectHost::GetManagedReference(object);
            if (managed != nullptr)
                managed->WillBeDestroyed(object);
        }
        profiler_end(&gWillBeDestroyedMarker);
    }

    // The lists of the memory profiler, gathered once for both of its paths.
    struct ReferenceLists
    {
        ReferenceLists()
            : counts(kMemTempAlloc)
            , references(kMemTempAlloc)
        {
        }

        dynamic_array<uint32_t> counts;
        dynamic_array<uint32_t> references;
        dynamic_array<uint32_t> categories[ObjectReferencesInfo::kCategoryCount];
    };

    void CalculateReferences(GarbageCollectorState& state, ReferenceLists& lists)
    {
        GarbageCollectorThreadState thread(state);
        for (size_t i = 0; i < state.states.size(); ++i)
        {
            ObjectState& objectState = state.states[i];
            if (!TypeHasNoReferences(objectState.GetTypeIndex()))
            {
                objectState.bits |= ObjectState::kMarkedBit;
                const bool walkManaged = state.followManagedReferences && objectState.object->GetType() == TypeOf<MonoBehaviour>();
                if (walkManaged)
                {
                    BeginManagedLiveness(thread);
                    OnWorldStopped();
                }
                MarkDependencies(thread, uint32_t(i));
                if (walkManaged)
                {
                    OnWorldStarted();
                    EndManagedLiveness(thread);
                }
                objectState.bits &= ~ObjectState::kMarkedBit;
            }
            lists.counts.push_back(uint32_t(thread.stack.size()));
            for (size_t j = 0; j < thread.stack.size(); ++j)
            {
                lists.references.push_back(thread.stack[j]);
                state.states[thread.stack[j]].bits &= ~ObjectState::kMarkedBit;
            }
            thread.stack.resize_uninitialized(0);
        }
    }

    // What the managed static fields reach, marks cleared again.
    void CalculateManagedStaticReferences(GarbageCollectorState& state, dynamic_array<uint32_t>& indices)
    {
        if (!state.followManagedReferences)
            return;
        GarbageCollectorThreadState thread(state);
        BeginManagedLiveness(thread);
        if (thread.liveness == nullptr)
            return;
        OnWorldStopped();
        scripting_liveness_calculation_from_statics(thread.liveness);
        OnWorldStarted();
        EndManagedLiveness(thread);
        for (uint32_t index : thread.stack)
        {
            indices.push_back(index);
            state.states[index].bits &= ~ObjectState::kMarkedBit;
        }
    }

    void CalculateCategories(GarbageCollectorState& state, ReferenceLists& lists)
    {
        CalculateManagedStaticReferences(state, lists.categories[ObjectReferencesInfo::kManagedStaticReferences]);
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        {
            Object* manager = GetManagerPtrFromContext(slot);
            core::hash_map<int, int>::const_iterator found = manager != nullptr ? state.indexMap.find(manager->GetInstanceID()) : state.indexMap.end();
            if (found != state.indexMap.end())
                lists.categories[ObjectReferencesInfo::kManagers].push_back(uint32_t(found->second));
        }
        for (size_t i = 0; i < state.states.size(); ++i)
        {
            const Classification answer = Classify(state.states[i]);
            if (answer == kExcludedSceneObject || answer == kSceneRoot)
                lists.categories[ObjectReferencesInfo::kSceneObject].push_back(uint32_t(i));
            else if (answer == kFlaggedRoot || answer == kExcludedAssetBundle)
                lists.categories[ObjectReferencesInfo::kHideAndDontSaveManagerOrAssetBundle].push_back(uint32_t(i));
        }
    }

    void GatherForProfiler(GarbageCollectorState& state)
    {
        FindAllLiveObjects(state);
        BuildIndexMap(state);
    }
}

GarbageCollectorState::GarbageCollectorState(bool followManaged, bool nonPersistentRoots, bool recordWithoutReferences)
    : states(kMemTempAlloc)
    , pendingRoots(kMemDynamicArray)
    , rootCursor(0)
    , indexMap(kMemTempAlloc)
    , objectCount(0)
    , followManagedReferences(followManaged)
    , nonPersistentAreRoots(nonPersistentRoots)
    , recordObjectsWithoutReferences(recordWithoutReferences)
{
}

GarbageCollectorThreadState::GarbageCollectorThreadState(GarbageCollectorState& collectorState)
    : state(collectorState)
    , stack(kMemTempAlloc)
    , functor(*this)
    , transfer(kMarkingTransferFlags, false)
    , liveness(nullptr)
{
    stack.reserve(state.states.size());
    transfer.SetGenerateIDFunctor(&functor);
}

int GenericSlowGarbageCollector::GenerateInstanceID(int instanceID, TransferMetaFlags)
{
    MarkInstanceIDAsRoot(instanceID, m_ThreadState);
    return instanceID;
}

void MarkInstanceIDAsRoot(int instanceID, GarbageCollectorThreadState& threadState)
{
    MarkInstanceID(instanceID, threadState.state, threadState.stack);
}

void MarkObjectAsRoot(const Object& object, GarbageCollectorThreadState& threadState)
{
    MarkInstanceIDAsRoot(object.GetInstanceID(), threadState);
}

void LockGarbageCollectSharedAssetsMutex()
{
    GetCollectionMutex().Lock();
}

void UnlockGarbageCollectSharedAssetsMutex()
{
    GetCollectionMutex().Unlock();
}

void GarbageCollectSharedAssets(bool followManagedReferences, bool nonPersistentAreRoots)
{
    Mutex::AutoLock lock(GetCollectionMutex());
    profiler_begin(&gCollectMarker);
    const double start = GetTimeSinceStartup();
    printf_console("System memory in use before: %s.\n", FormatBytes(int64_t(GetUsedHeapSize())).c_str());

    GarbageCollectorState state(followManagedReferences, nonPersistentAreRoots, false);
    state.objectCount = Object::GetRegisteredObjectCount();

    double phaseStart = GetTimeSinceStartup();
    profiler_begin(&gFindLiveObjectsMarker);
    FindAllLiveObjects(state);
    state.pendingRoots.reserve(state.states.size());
    ClassifyAndMarkRoots(state);
    profiler_end(&gFindLiveObjectsMarker);
    const double findLiveObjectsMs = MillisecondsSince(phaseStart);

    phaseStart = GetTimeSinceStartup();
    BuildIndexMap(state);
    const double createObjectMappingMs = MillisecondsSince(phaseStart);

    phaseStart = GetTimeSinceStartup();
    MarkManagerRoots(state);
    profiler_begin(&gMarkDependenciesMarker);
    {
        GarbageCollectorThreadState thread(state);
        if (followManagedReferences)
        {
            BeginManagedLiveness(thread);
            OnWorldStopped();
        }
        GlobalCallbacks::Get().garbageCollectSharedAssets.Invoke(thread);
        if (thread.liveness != nullptr)
            scripting_liveness_calculation_from_statics(thread.liveness);
        state.rootCursor.store(int32_t(state.pendingRoots.size()));
        MarkObjects(thread);
        if (followManagedReferences)
        {
            OnWorldStarted();
            EndManagedLiveness(thread);
        }
    }
    profiler_end(&gMarkDependenciesMarker);
    const double markObjectsMs = MillisecondsSince(phaseStart);

    if (Object::GetRegisteredObjectCount() != state.objectCount)
        DebugStringToFile("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.", __FILE__, __LINE__,
            -1, kError);

    phaseStart = GetTimeSinceStartup();
    profiler_begin(&gDeleteUnusedAssetsMarker);
    dynamic_array<int> unused(kMemTempAlloc);
    dynamic_array<int> managedHosts(kMemTempAlloc);
    for (size_t i = 0; i < state.states.size(); ++i)
    {
        const ObjectState& objectState = state.states[i];
        if (objectState.IsMarked())
            continue;
        unused.push_back(objectState.object->GetInstanceID());
        if (Ozmar::Type::HasAttribute<ManagedObjectHostAttribute>(objectState.GetTypeIndex()))
            managedHosts.push_back(objectState.object->GetInstanceID());
    }
    TellManagedHostsOfDestruction(managedHosts);
    BatchDeleteObjectInternal(unused.data(), int(unused.size()));
    profiler_end(&gDeleteUnusedAssetsMarker);
    const double deleteObjectsMs = MillisecondsSince(phaseStart);

    const size_t objectsNow = Object::GetRegisteredObjectCount();
    printf_console("System memory in use after: %s.\n", FormatBytes(int64_t(GetUsedHeapSize())).c_str());
    printf_console("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", int(state.objectCount) - int(objectsNow),
        int(objectsNow));
    printf_console("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
        MillisecondsSince(start), findLiveObjectsMs, createObjectMappingMs, markObjectsMs, deleteObjectsMs);
    profiler_end(&gCollectMarker);
}

void CalculateAllObjectReferences(dynamic_array<Object*>& objects, dynamic_array<const char*>& categoryNames, dynamic_array<uint32_t>& counts,
    dynamic_array<uint32_t>& references, bool includeReferences)
{
    GarbageCollectorState state(includeReferences, false, true);
    GatherForProfiler(state);
    objects.resize_uninitialized(0);
    for (size_t i = 0; i < state.states.size(); ++i)
        objects.push_back(state.states[i].object);
    counts.resize_uninitialized(0);
    references.resize_uninitialized(0);
    categoryNames.resize_uninitialized(0);
    if (!includeReferences)
    {
        counts.resize_initialized(state.states.size(), 0u);
        return;
    }
    ReferenceLists lists;
    CalculateReferences(state, lists);
    CalculateCategories(state, lists);
    counts.assign(lists.counts.begin(), lists.counts.end());
    references.assign(lists.references.begin(), lists.references.end());
    for (int category = 0; category < ObjectReferencesInfo::kCategoryCount; ++category)
    {
        const dynamic_array<uint32_t>& indices = lists.categories[category];
        categoryNames.push_back(ObjectReferencesInfo::GetCategoryName(ObjectReferencesInfo::CategoryType(category)));
        counts.push_back(uint32_t(indices.size()));
        references.append(indices.begin(), indices.end());
    }
}

const char* ObjectReferencesInfo::GetCategoryName(CategoryType category)
{
    static const char* const kNames[kCategoryCount] = {
        "ManagedStaticReferences",
        "Managers",
        "Selection",
        "Scene Object",
        "HideAndDontSave, Manager or AssetBundle",
        "Asset has been edited and not yet saved to disk",
    };
    return category >= 0 && category < kCategoryCount ? kNames[category] : "";
}

bool ObjectReferencesInfo::SendAdditionalCategory(CategoryType category, const dynamic_array<uint32_t>& indices)
{
    AdditionalCategoryInfo info;
    info.name = GetCategoryName(category);
    info.count = uint32_t(indices.size());
    info.indices = indices.data();
    return reportAdditionalCategory(info);
}

bool ObjectReferencesInfo::Calculate(unsigned flags)
{
    const bool withReferences = (flags & kCalculateReferences) != 0;
    const bool withCategories = (flags & kCalculateCategories) != 0;
    GarbageCollectorState state(withReferences, false, true);
    GatherForProfiler(state);
    if (!reportSize(uint32_t(state.states.size()), withCategories ? uint32_t(kCategoryCount) : 0u))
        return false;

    ReferenceLists lists;
    if (withReferences)
        CalculateReferences(state, lists);
    size_t offset = 0;
    for (size_t i = 0; i < state.states.size(); ++i)
    {
        ObjectRefInfo info;
        info.object = state.states[i].object;
        info.referenceCount = withReferences ? lists.counts[i] : 0u;
        info.references = withReferences ? lists.references.data() + offset : nullptr;
        offset += info.referenceCount;
        if (!reportObjectReferences(info))
            return false;
    }
    if (!withCategories)
        return true;
    CalculateCategories(state, lists);
    for (int category = 0; category < kCategoryCount; ++category)
    {
        if (!SendAdditionalCategory(CategoryType(category), lists.categories[category]))
            return false;
    }
    return true;
}
