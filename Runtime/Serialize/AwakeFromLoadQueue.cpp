#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Transform/Transform.h"

#include <algorithm>

namespace
{
    profiling::Marker gAwakeFromLoadMarker(profiling::kLoading, "Loading.AwakeFromLoad", 0);

    // Kinds whose classes live in modules that may not be built: found by
    // name once the classes are registered, null while absent.
    struct ModuleKinds
    {
        const Ozmar::Type* collider = nullptr;
        const Ozmar::Type* collider2D = nullptr;
        const Ozmar::Type* texture = nullptr;
    };
    ModuleKinds gModuleKinds;

    bool IsDerivedFromOptional(const Ozmar::Type* type, const Ozmar::Type* base)
    {
        return base != nullptr && type->IsDerivedFrom(base);
    }

    struct CustomQueue
    {
        const char* className;
        int queue;
    };

    const CustomQueue kCustomQueues[] = {
        { "Shader", 4 },
        { "Material", 5 },
        { "TerrainData", 6 },
        { "Canvas", 8 },
        { "Grid", 9 },
        { "Tilemap", 10 },
        { "Rigidbody", 11 },
        { "Rigidbody2D", 11 },
        { "CompositeCollider2D", 12 },
        { "ParticleSystemForceField", 14 },
        { "WindZone", 14 },
        { "ParticleSystem", 15 },
        { "Animator", 17 },
        { "SortingGroup", 18 },
    };

    void AwakeItem(const AwakeFromLoadQueue::Item& item, AwakeFromLoadMode mode)
    {
        if (Object* object = Object::LookUpInstanceID(item.instanceID))
            object->AwakeFromLoad(mode);
    }
}

AwakeFromLoadQueue::AwakeFromLoadQueue(const MemLabelId& label)
    : m_Queues(label)
{
    m_Queues.reserve(kMaxQueues);
    for (int i = 0; i < kMaxQueues; ++i)
        m_Queues.emplace_back(label);
}

void AwakeFromLoadQueue::InitializeClass()
{
    gModuleKinds.collider = Ozmar::Type::FindTypeByName("Collider");
    gModuleKinds.collider2D = Ozmar::Type::FindTypeByName("Collider2D");
    gModuleKinds.texture = Ozmar::Type::FindTypeByName("Texture");
    ExecutionOrderManager* executionOrder = GetExecutionOrderManagerPtr();
    if (executionOrder == nullptr)
        return;
    executionOrder->SetDefaultExecutionOrderFor(TypeOf<GameObject>(), kGameObjectQueue, 0);
    for (const CustomQueue& custom : kCustomQueues)
        executionOrder->SetDefaultExecutionOrderFor(Ozmar::Type::FindTypeByName(custom.className), custom.queue, 0);
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    for (int i = 1; i < kMaxQueues; ++i)
        m_Queues[i].reserve(m_Queues[i].size() + count);
}

int AwakeFromLoadQueue::DetermineQueueIndex(const Ozmar::Type* type, const Object&)
{
    if (const ExecutionOrderManager* executionOrder = GetExecutionOrderManagerPtr())
    {
        const int custom = executionOrder->GetCustomAwakeFromLoadQueueFor(type);
        if (custom != kNoCustomQueue)
            return custom;
    }
    if (type->IsDerivedFrom<Transform>())
        return kTransformQueue;
    if (type->GetRuntimeTypeIndex() < kMaxRuntimeTypeCount && TypeHostsManagedObject(*type))
        return kScriptHostsQueue;
    if (IsDerivedFromOptional(type, gModuleKinds.collider2D) || IsDerivedFromOptional(type, gModuleKinds.collider))
        return kCollidersQueue;
    if (type->IsDerivedFrom<Ozmar::Component>())
        return kComponentsQueue;
    if (type->IsDerivedFrom<GameManager>())
        return kManagersQueue;
    if (IsDerivedFromOptional(type, gModuleKinds.texture))
        return kTextureQueue;
    return kOtherAssetsQueue;
}

void AwakeFromLoadQueue::Add(Object* object, const TypeTree*, bool, AwakeFromLoadMode)
{
    // A null entry (a component list read from a file may hold some) has
    // nothing to awake.
    if (object == nullptr)
        return;
    const Ozmar::Type* type = object->GetType();
    const Item item = { object, object->GetInstanceID(), type };
    m_Queues[DetermineQueueIndex(type, *object)].push_back(item);
}

void AwakeFromLoadQueue::ClearQueue(int index)
{
    m_Queues[index].clear_dealloc();
}

void AwakeFromLoadQueue::Clear()
{
    for (int i = 0; i < kMaxQueues; ++i)
        ClearQueue(i);
}

bool AwakeFromLoadQueue::IsEmpty() const
{
    for (int i = 0; i < kMaxQueues; ++i)
    {
        if (!m_Queues[i].empty())
            return false;
    }
    return true;
}

void AwakeFromLoadQueue::RegisterObjectInstanceIDs()
{
    ObjectCreationLockScope lock;
    for (int q = 0; q < kMaxQueues; ++q)
    {
        for (size_t i = 0; i < m_Queues[q].size(); ++i)
            Object::RegisterInstanceIDNoLock(m_Queues[q][i].object);
    }
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad()
{
    for (int q = 0; q < kMaxQueues; ++q)
        PersistentManagerAwakeFromLoad(q, kDidLoadFromDisk);
}

void AwakeFromLoadQueue::PersistentManagerAwakeFromLoad(int index, AwakeFromLoadMode mode)
{
    ItemArray& queue = m_Queues[index];
    std::sort(queue.begin(), queue.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });

    // Game objects must not receive messages while they are awoken.
    const bool restricted = index == kGameObjectQueue;
    const ExecutionRestrictions previous = restricted ? SetExecutionRestrictions(kNoSendMessage) : GetExecutionRestrictions();
    {
        ScopedClearObjectBeingTransfered notTransferring;
        if (mode == kDidLoadFromDisk)
        {
            // Active states are recomputed from the complete hierarchy.
            for (size_t i = 0; i < queue.size(); ++i)
            {
                Object* object = Object::LookUpInstanceID(queue[i].instanceID);
                if (object != nullptr && object->Is<GameObject>())
                    static_cast<GameObject*>(object)->ResetActiveInHierarchyCache();
            }
        }
        // An awake may add to the queue; read the size each time.
        for (size_t i = 0; i < queue.size(); ++i)
        {
            const int instanceID = queue[i].instanceID;
            profiler_begin_instance_id(&gAwakeFromLoadMarker, instanceID);
            if (Object* object = Object::LookUpInstanceID(instanceID))
                object->AwakeFromLoad(mode);
            profiler_end(&gAwakeFromLoadMarker);
        }
    }
    if (restricted)
        SetExecutionRestrictions(previous);
}

void AwakeFromLoadQueue::AwakeFromLoad(AwakeFromLoadMode mode, bool)
{
    ItemArray& scriptHosts = m_Queues[kScriptHostsQueue];
    const ExecutionOrderManager* executionOrder = GetExecutionOrderManagerPtr();
    std::stable_sort(scriptHosts.begin(), scriptHosts.end(), [executionOrder](const Item& a, const Item& b) {
        const int orderA = executionOrder != nullptr ? executionOrder->GetScriptExecutionOrder(a.instanceID, a.type) : 0;
        const int orderB = executionOrder != nullptr ? executionOrder->GetScriptExecutionOrder(b.instanceID, b.type) : 0;
        if (orderA != orderB)
            return orderA < orderB;
        return a.instanceID > b.instanceID;
    });

    for (int q = 0; q < kMaxQueues; ++q)
    {
        ScopedClearObjectBeingTransfered notTransferring;
        // An awake may add to or clear a queue; read the size each time.
        for (size_t i = 0; i < m_Queues[q].size(); ++i)
            AwakeItem(m_Queues[q][i], mode);
    }
}

void AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(Object& object, AwakeFromLoadMode mode)
{
    profiler_begin_object(&gAwakeFromLoadMarker, &object);
    {
        ScopedClearObjectBeingTransfered notTransferring;
        object.AwakeFromLoad(mode);
    }
    profiler_end(&gAwakeFromLoadMarker);
}

void AwakeFromLoadQueue::EnsureTransformHierarchiesExist()
{
    const ItemArray& transforms = m_Queues[kTransformQueue];
    for (size_t i = 0; i < transforms.size(); ++i)
    {
        Object* object = Object::LookUpInstanceID(transforms[i].instanceID);
        if (object == nullptr || !object->Is<Transform>())
            continue;
        Transform* transform = static_cast<Transform*>(object);
        if (transform->GetTransformAccessNoSync().hierarchy == nullptr)
            transform->RebuildTransformHierarchy();
    }
}
