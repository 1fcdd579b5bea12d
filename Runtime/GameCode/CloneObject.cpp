#include "Runtime/GameCode/CloneObject.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Simd/vec-load-store.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BuildTarget.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

#include <algorithm>
#include <stdint.h>

using namespace TransformInternal;

namespace
{
    profiling::Marker gInstantiateMarker(profiling::kOther, "Instantiate", 0);
    profiling::Marker gInstantiateProduceMarker(profiling::kOther, "Instantiate.Produce", 0);
    profiling::Marker gInstantiateCopyMarker(profiling::kOther, "Instantiate.Copy", 0);
    profiling::Marker gInstantiateAwakeMarker(profiling::kOther, "Instantiate.Awake", 0);

    // The copy streams with the cloning bit (component lists and transform
    // links are left to the hierarchy copy); the read and the remapping pass
    // add the bits the types' own transfers look at.
    const TransferInstructionFlags kCloneWriteFlags = TransferInstructionFlags(0x4000);
    const TransferInstructionFlags kCloneReadFlags = TransferInstructionFlags(0x10004080);
    const TransferInstructionFlags kCloneRemapFlags = TransferInstructionFlags(0x4080);
    const size_t kRemapTableInitialPairs = 64;
    const size_t kCopyBufferCacheSize = 256;
    const size_t kCopyBufferBlockPointers = 256;
    const size_t kMaxStackArrayBytes = 1999;

    const char* const kPersistentParentError =
        "Cannot instantiate objects with a parent which is persistent. New object will be created without a parent.";
    const char* const kDestroyedParentError =
        "Cannot instantiate objects with a parent which is being destroyed. New object will be created without a parent.";

    class ObjectProfilerScope
    {
    public:
        ObjectProfilerScope(const profiling::Marker& marker, const Object* object) : m_Marker(marker) { profiler_begin_object(&m_Marker, object); }
        ~ObjectProfilerScope() { profiler_end(&m_Marker); }
        ObjectProfilerScope(const ObjectProfilerScope&) = delete;
        ObjectProfilerScope& operator=(const ObjectProfilerScope&) = delete;

    private:
        const profiling::Marker& m_Marker;
    };

    // The clone identifier of a copied object; any other identifier stays.
    class RemapFunctorTempRemapTable : public GenerateIDFunctor
    {
    public:
        explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

        int GenerateInstanceID(int instanceID, TransferMetaFlags) override
        {
            const TempRemapTable::const_iterator found = m_Table.find(instanceID);
            return found != m_Table.end() ? found->second : instanceID;
        }

    private:
        const TempRemapTable& m_Table;
    };

    // Live object, else loaded through the persistent manager.
    Object* ResolveObject(int instanceID)
    {
        return PPtr<Object>(instanceID);
    }

    // Scratch memory for the hierarchy copy: from the stack while small.
    class TempArrayStorage
    {
    public:
        explicit TempArrayStorage(size_t bytes) : m_Heap(nullptr)
        {
            if (bytes + alignof(int64_t) <= kMaxStackArrayBytes)
                m_Memory = m_Stack;
            else
                m_Memory = m_Heap = malloc_internal(bytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        }
        ~TempArrayStorage()
        {
            if (m_Heap != nullptr)
                free_alloc_internal(m_Heap, kMemTempAlloc);
        }
        TempArrayStorage(const TempArrayStorage&) = delete;
        TempArrayStorage& operator=(const TempArrayStorage&) = delete;

        void* Get() const { return m_Memory; }

    private:
        alignas(16) uint8_t m_Stack[kMaxStackArrayBytes];
        void* m_Memory;
        void* m_Heap;
    };

    void InsertPair(TempRemapTable& table, const Object& source, const Object& clone)
    {
        // Sorted once the produce phase is over.
        table.get_vector().push_back(std::make_pair(source.GetInstanceID(), clone.GetInstanceID()));
    }

    void AppendCloneSuffix(Object& clone)
    {
        core::string name(clone.GetName());
        name += "(Clone)";
        clone.SetName(name.c_str());
    }

    // A game object for the transform S of the source hierarchy, with an
    // empty clone of each of S's game object's components in list order;
    // the clone of S itself is returned.
    Transform* ProduceGameObjectFor(Transform& source, TempRemapTable& table)
    {
        GameObject* sourceGameObject = source.GetGameObjectPtr();
        if (sourceGameObject == nullptr)
        {
            Object* clone = ProduceClone(source);
            InsertPair(table, source, *clone);
            return static_cast<Transform*>(clone);
        }
        GameObject* gameObject = static_cast<GameObject*>(Object::Produce(TypeOf<GameObject>(), TypeOf<GameObject>(), 0, kMemBaseObject, kObjectCreationLockHeld));
        InsertPair(table, *sourceGameObject, *gameObject);
        sourceGameObject->CopyProperties(*gameObject);

        Transform* cloneOfSource = nullptr;
        const GameObject::Container& sourceComponents = sourceGameObject->GetComponentContainerInternal();
        GameObject::Container& components = gameObject->GetComponentContainerInternal();
        components.reserve(sourceComponents.size());
        for (const ComponentPair& sourcePair : sourceComponents)
        {
            Ozmar::Component* sourceComponent = sourcePair.GetComponentPtr();
            if (sourceComponent == nullptr)
                continue;
            Ozmar::Component* clone = static_cast<Ozmar::Component*>(ProduceClone(*sourceComponent));
            ComponentPair pair;
            pair.SetComponentPtr(clone);
            components.push_back(pair);
            clone->SetGameObjectInternal(gameObject);
            InsertPair(table, *sourceComponent, *clone);
            if (sourceComponent == &source)
                cloneOfSource = static_cast<Transform*>(clone);
        }
        return cloneOfSource;
    }

    // The transform slot of an object a copy is built for.
    TransformAccess EnsureHierarchy(Transform& transform)
    {
        if (transform.GetTransformAccess().hierarchy == nullptr)
            transform.RebuildTransformHierarchy();
        return transform.GetTransformAccess();
    }

    void DispatchParentChanged(Transform& parent)
    {
        if (gTransformHierarchyChangeDispatch != nullptr && parent.GetTransformAccess().hierarchy != nullptr)
            gTransformHierarchyChangeDispatch->DispatchSelfAndParents(parent.GetTransformAccess(), TransformHierarchyChangeDispatch::kInterestChildHierarchy);
        if (GameObject* gameObject = parent.GetGameObjectPtr())
        {
            MessageData data;
            gameObject->SendMessageAny(kTransformChildrenChanged, data);
        }
    }
}

Object* ProduceClone(Object& source)
{
    Object* clone = Object::Produce(TypeOf<Object>(), source.GetType(), 0, kMemBaseObject, kObjectCreationLockHeld);
    if (clone != nullptr && TypeHostsManagedObject(*source.GetType()))
    {
        SerializableManagedRef* sourceReference = IManagedObjectHost::GetManagedReference(&source);
        SerializableManagedRef* cloneReference = IManagedObjectHost::GetManagedReference(clone);
        if (sourceReference != nullptr && cloneReference != nullptr)
            cloneReference->SetScriptingDataFrom(clone, *sourceReference);
    }
    return clone;
}

void CollectAndProduceGameObjectHierarchy(Transform& root, Transform* parent, TempRemapTable& remappedPtrs)
{
    TransformAccess source = EnsureHierarchy(root);
    const uint32_t n = source.hierarchy->deepChildCounts[source.index];

    TransformHierarchy* target = nullptr;
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t after = 0;
    int32_t rootParentSlot = -1;
    if (parent != nullptr)
    {
        EnsureHierarchy(*parent);
        parent->EnsureCapacityIncrease(n);
        // Growing the parent's block moves the source when both share it.
        source = root.GetTransformAccess();
        const TransformAccess parentAccess = parent->GetTransformAccess();
        target = parentAccess.hierarchy;
        after = parent->FindLastChildIndex();
        AddTransformSubhierarchy(*source.hierarchy, source.index, *target, first, last, GetCloneChangeSystemInterestsMask(),
            GetCloneChangeSystemChangesMask(), GetCloneHierarchyChangeSystemInterestsMask(), true);
        rootParentSlot = int32_t(parentAccess.index);
    }
    else
    {
        target = CreateTransformHierarchy(n, kMemTransform);
        CopyTransformSubhierarchy(*source.hierarchy, source.index, *target, GetCloneChangeSystemInterestsMask(), GetCloneChangeSystemChangesMask(),
            GetCloneHierarchyChangeSystemInterestsMask(), true);
        first = 0;
        last = n - 1;
    }
    const TransformHierarchy& sourceBlock = *source.hierarchy;

    // The source transform of every target slot, the target slot of every source slot.
    const size_t sourcesBytes = sizeof(Transform*) * target->capacity;
    const size_t slotMapBytes = sizeof(int32_t) * sourceBlock.capacity;
    TempArrayStorage storage(sourcesBytes + slotMapBytes);
    Transform** sources = static_cast<Transform**>(storage.Get());
    int32_t* slotMap = reinterpret_cast<int32_t*>(static_cast<uint8_t*>(storage.Get()) + sourcesBytes);

    Transform* cloneRoot = nullptr;
    for (int32_t slot = int32_t(first); slot != -1; slot = target->nextIndices[slot])
    {
        Transform* sourceTransform = target->transformPointers[slot];
        sources[slot] = sourceTransform;
        slotMap[sourceTransform->GetTransformAccessNoSync().index] = slot;
        Transform* clone = ProduceGameObjectFor(*sourceTransform, remappedPtrs);
        target->transformPointers[slot] = clone;
        if (cloneRoot == nullptr)
            cloneRoot = clone;
    }

    target->parentIndices[first] = rootParentSlot;
    for (int32_t slot = target->nextIndices[first]; slot != -1; slot = target->nextIndices[slot])
    {
        const uint32_t sourceSlot = sources[slot]->GetTransformAccessNoSync().index;
        target->parentIndices[slot] = slotMap[sourceBlock.parentIndices[sourceSlot]];
    }

    Transform::InstantiateTransformSubhierarchyInternal(*target, sources, slotMap, first);

    if (parent != nullptr)
    {
        parent->GetChildrenInternal().push_back(ImmediatePtr<Transform>(cloneRoot));
        InsertTransformThreadAfter(*target, after, first, last);
        UpdateDeepChildCountUpwards(*target, rootParentSlot, int32_t(n));
    }

    OzmarScene* scene = parent != nullptr ? parent->GetScene() : root.GetScene();
    if (scene != nullptr && cloneRoot->GetGameObjectPtr() != nullptr)
    {
        if (parent == nullptr)
            OzmarScene::AddRootToScene(*scene, *cloneRoot);
        OzmarScene::OnGameObjectChangedScene(cloneRoot->GetGameObject(), scene, nullptr);
    }

    if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
        TransformChangeDispatch::gTransformChangeDispatch->QueueTransformChangeIfHasChanged(*target);
}

void CollectAndProduceClonedIsland(Object& source, Transform* parent, TempRemapTable& remappedPtrs)
{
    ObjectProfilerScope marker(gInstantiateProduceMarker, &source);
    if (remappedPtrs.capacity() < kRemapTableInitialPairs)
        remappedPtrs.reserve(kRemapTableInitialPairs);

    {
        ObjectCreationLockScope lock;
        GameObject* gameObject = nullptr;
        if (source.Is<GameObject>())
            gameObject = static_cast<GameObject*>(&source);
        else if (source.Is<Ozmar::Component>())
            gameObject = static_cast<Ozmar::Component&>(source).GetGameObjectPtr();

        Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
        if (root != nullptr)
            CollectAndProduceGameObjectHierarchy(*root, parent, remappedPtrs);
        else if (Object* clone = ProduceClone(source))
            InsertPair(remappedPtrs, source, *clone);
    }
    std::sort(remappedPtrs.get_vector().begin(), remappedPtrs.get_vector().end());
}

Object* CloneObjectImpl(Object* source, Transform* parent, TempRemapTable& remappedPtrs)
{
    if (source == nullptr)
        return nullptr;
    CollectAndProduceClonedIsland(*source, parent, remappedPtrs);

    ObjectProfilerScope marker(gInstantiateCopyMarker, source);
    BlockMemoryCacheWriter buffer(kMemTempAlloc);
    buffer.ReserveBlockPointers(kCopyBufferBlockPointers);
    RemapFunctorTempRemapTable functor(remappedPtrs);
    RemapPPtrTransfer remap(kCloneRemapFlags, true);
    remap.SetGenerateIDFunctor(&functor);

    for (const TempRemapTable::value_type& pair : remappedPtrs)
    {
        Object* original = ResolveObject(pair.first);
        if (original == nullptr)
            continue;
        const Ozmar::Type* type = original->GetType();
        // Both were copied by the hierarchy code; a rect transform is not.
        if (type == TypeOf<GameObject>() || type == TypeOf<Transform>())
            continue;
        Object* clone = ResolveObject(pair.second);
        if (clone == nullptr)
            continue;

        StreamedBinaryWrite writer;
        CachedWriter& writeCache = writer.Init(kCloneWriteFlags, BuildTargetSelection::NoTarget());
        writeCache.InitWrite(buffer);
        original->VirtualRedirectTransfer(writer);
        const size_t length = writeCache.GetPosition();
        writeCache.CompleteWriting();

        MemoryCacherReadBlocks blocks(buffer.GetBlocks(), int32_t(length), kCopyBufferCacheSize);
        StreamedBinaryRead reader;
        reader.SetMemLabel(clone->GetMemoryLabel());
        CachedReader& readCache = reader.Init(kCloneReadFlags);
        readCache.InitRead(blocks, 0, length);
        clone->VirtualRedirectTransfer(reader);
        const bool outOfBounds = readCache.IsOutOfBounds();
        if (readCache.End() > length || outOfBounds)
            DebugStringToFile("Error while reading serialized data.", __FILE__, __LINE__, -1, kError, clone->GetInstanceID());

        clone->VirtualRedirectTransfer(remap);
    }

    const TempRemapTable::const_iterator found = remappedPtrs.find(source->GetInstanceID());
    return found != remappedPtrs.end() ? ResolveObject(found->second) : nullptr;
}

void CopyWorldSpaceTransformDataWithoutNotifications(Object* source, Object* clone)
{
    Transform* sourceTransform = GetTransformFromComponentOrGameObject(source);
    Transform* cloneTransform = GetTransformFromComponentOrGameObject(clone);
    if (sourceTransform == nullptr || cloneTransform == nullptr)
        return;
    UI::RectTransform* sourceRect = sourceTransform->GetType() == TypeOf<UI::RectTransform>() ? static_cast<UI::RectTransform*>(sourceTransform) : nullptr;
    Vector3f rectPosition;
    Vector2f rectSize;
    if (sourceRect != nullptr)
        sourceRect->GetWorldSpace(rectPosition, rectSize);

    const TransformAccess sourceAccess = EnsureHierarchy(*sourceTransform);
    const TransformAccess cloneAccess = EnsureHierarchy(*cloneTransform);
    math::float3 worldPosition;
    math::float4 worldRotation;
    CalculateGlobalPositionAndRotation(sourceAccess, worldPosition, worldRotation);
    const math::float3x3 worldScale = CalculateGlobalSM(sourceAccess, worldRotation);
    SetGlobalMatrixLossy(cloneAccess, worldPosition, worldRotation, worldScale);
    // Nobody is told; the block only keeps its place in the change queue.
    if (TransformChangeDispatch::gTransformChangeDispatch != nullptr)
        TransformChangeDispatch::gTransformChangeDispatch->QueueTransformChangeIfHasChanged(*cloneAccess.hierarchy);

    if (sourceRect != nullptr && cloneTransform->Is<UI::RectTransform>())
        static_cast<UI::RectTransform*>(cloneTransform)->SetWorldSpace(rectPosition, rectSize, false);
}

void AwakeAndActivateClonedObjects(Object** clone, const TempRemapTable& remappedPtrs)
{
    PROFILER_AUTO(gInstantiateAwakeMarker);
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(remappedPtrs.size());

    // A transform clone is followed through its game object, which keeps
    // whatever transform the awake leaves it with.
    int transformGameObjectID = 0;
    if (*clone != nullptr && (*clone)->Is<Transform>())
    {
        if (GameObject* gameObject = static_cast<Transform*>(*clone)->GetGameObjectPtr())
            transformGameObjectID = gameObject->GetInstanceID();
    }

    for (const TempRemapTable::value_type& pair : remappedPtrs)
    {
        Object* object = ResolveObject(pair.second);
        if (object == nullptr)
            continue;
        object->SetHideFlagsObjectOnly(Object::kHideFlagsNone);
        queue.Add(*object, nullptr, false, kDefaultAwakeFromLoadInvalid);
    }

    const int cloneID = *clone != nullptr ? (*clone)->GetInstanceID() : 0;
    queue.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad, false);

    if (*clone == nullptr)
        return;
    if (transformGameObjectID != 0)
    {
        GameObject* gameObject = static_cast<GameObject*>(Object::LookUpInstanceID(transformGameObjectID));
        *clone = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
        return;
    }
    if (Object::LookUpInstanceID(cloneID) == nullptr)
        *clone = nullptr;
}

Object* InstantiateObject(Object& source, Transform* parent, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& remappedPtrs)
{
    Object* clone = CloneObjectImpl(&source, parent, remappedPtrs);
    if (clone == nullptr)
        return nullptr;
    Transform* transform = GetTransformFromComponentOrGameObject(clone);
    AppendCloneSuffix(*clone);
    if (transform == nullptr)
        return clone;
    UI::RectTransform* rect = transform->GetType() == TypeOf<UI::RectTransform>() ? static_cast<UI::RectTransform*>(transform) : nullptr;
    if (rect != nullptr)
        rect->AwakeFromLoad(kDefaultAwakeFromLoad);
    transform->SetPosition(position);
    transform->SetRotation(rotation);
    if (rect != nullptr)
        UI::RectTransform::UpdateIfTransformDispatchIsDirty();
    return clone;
}

Object* CloneObject(Object& source)
{
    PROFILER_AUTO(gInstantiateMarker);
    TempRemapTable remappedPtrs;
    Object* clone = CloneObjectImpl(&source, nullptr, remappedPtrs);
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    AwakeAndActivateClonedObjects(&clone, remappedPtrs);
    return clone;
}

Object* CloneObject(Object& source, Transform& parent, bool worldPositionStays)
{
    if (parent.IsPersistent())
    {
        DebugStringToFile(kPersistentParentError, __FILE__, __LINE__, -1, kError, 0);
        return CloneObject(source);
    }
    PROFILER_AUTO(gInstantiateMarker);
    TempRemapTable remappedPtrs;
    Object* clone = CloneObjectImpl(&source, &parent, remappedPtrs);
    if (clone != nullptr)
    {
        AppendCloneSuffix(*clone);
        if (worldPositionStays)
            CopyWorldSpaceTransformDataWithoutNotifications(&source, clone);
    }
    AwakeAndActivateClonedObjects(&clone, remappedPtrs);
    DispatchParentChanged(parent);
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    PROFILER_AUTO(gInstantiateMarker);
    TempRemapTable remappedPtrs;
    Object* clone = InstantiateObject(source, nullptr, position, rotation, remappedPtrs);
    AwakeAndActivateClonedObjects(&clone, remappedPtrs);
    return clone;
}

Object* InstantiateObject(Object& source, Transform& parent, const Vector3f& position, const Quaternionf& rotation)
{
    GameObject* parentGameObject = parent.GetGameObjectPtr();
    if (parentGameObject != nullptr && parentGameObject->IsDestroying())
    {
        DebugStringToFile(kDestroyedParentError, __FILE__, __LINE__, -1, kError, parentGameObject->GetInstanceID());
        return InstantiateObject(source, position, rotation);
    }
    if (parent.IsPersistent())
    {
        DebugStringToFile(kPersistentParentError, __FILE__, __LINE__, -1, kError, 0);
        return InstantiateObject(source, position, rotation);
    }
    PROFILER_AUTO(gInstantiateMarker);
    TempRemapTable remappedPtrs;
    Object* clone = InstantiateObject(source, &parent, position, rotation, remappedPtrs);
    AwakeAndActivateClonedObjects(&clone, remappedPtrs);
    DispatchParentChanged(parent);
    return clone;
}
