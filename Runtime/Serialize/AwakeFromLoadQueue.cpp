#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"

#include <algorithm>

class Transform;

namespace
{
    // Custom queues recorded for exact types; the other kinds' entries come
    // with their classes.
    int GetCustomQueueFor(const Ozmar::Type* type)
    {
        if (type == TypeOf<GameObject>())
            return AwakeFromLoadQueue::kGameObjectQueue;
        return AwakeFromLoadQueue::kNoCustomQueue;
    }

    // Every script host has order 0 until script execution orders exist.
    int GetScriptExecutionOrder(int, const Ozmar::Type*)
    {
        return 0;
    }
}

AwakeFromLoadQueue::AwakeFromLoadQueue(const MemLabelId& label)
    : m_Queues(label)
{
    m_Queues.reserve(kMaxQueues);
    for (int i = 0; i < kMaxQueues; ++i)
        m_Queues.emplace_back(label);
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    for (int i = 1; i < kMaxQueues; ++i)
        m_Queues[i].reserve(count);
}

int AwakeFromLoadQueue::DetermineQueueIndex(const Ozmar::Type* type, const Object&)
{
    const int custom = GetCustomQueueFor(type);
    if (custom != kNoCustomQueue)
        return custom;
    if (type->IsDerivedFrom<Transform>())
        return kTransformQueue;
    if (type->IsDerivedFrom<Ozmar::Component>())
        return kComponentsQueue;
    if (type->IsDerivedFrom<GameManager>())
        return kManagersQueue;
    return kOtherAssetsQueue;
}

void AwakeFromLoadQueue::Add(Object& object, const TypeTree*, bool, AwakeFromLoadMode)
{
    const Ozmar::Type* type = object.GetType();
    const Item item = { &object, object.GetInstanceID(), type };
    m_Queues[DetermineQueueIndex(type, object)].push_back(item);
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

void AwakeFromLoadQueue::AwakeFromLoad(AwakeFromLoadMode mode, bool)
{
    ItemArray& scriptHosts = m_Queues[kScriptHostsQueue];
    std::stable_sort(scriptHosts.begin(), scriptHosts.end(), [](const Item& a, const Item& b) {
        const int orderA = GetScriptExecutionOrder(a.instanceID, a.type);
        const int orderB = GetScriptExecutionOrder(b.instanceID, b.type);
        if (orderA != orderB)
            return orderA < orderB;
        return a.instanceID > b.instanceID;
    });

    for (int q = 0; q < kMaxQueues; ++q)
    {
        // An awake may add to or clear a queue; read the size each time.
        for (size_t i = 0; i < m_Queues[q].size(); ++i)
        {
            if (Object* object = Object::LookUpInstanceID(m_Queues[q][i].instanceID))
                object->AwakeFromLoad(mode);
        }
    }
}
