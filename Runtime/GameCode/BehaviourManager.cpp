#include "Runtime/GameCode/BehaviourManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"

#include <algorithm>

namespace
{
    BehaviourManager* gBehaviourManager = nullptr;
    FixedBehaviourManager* gFixedBehaviourManager = nullptr;
    LateBehaviourManager* gLateBehaviourManager = nullptr;

    profiling::Marker gBehaviourUpdateMarker(profiling::kScripts, "BehaviourUpdate", 0);
    profiling::Marker gFixedBehaviourUpdateMarker(profiling::kScripts, "FixedBehaviourUpdate", 0);
    profiling::Marker gLateBehaviourUpdateMarker(profiling::kScripts, "LateBehaviourUpdate", 0);

    void RunBehaviourUpdate()
    {
        PROFILER_AUTO(gBehaviourUpdateMarker);
        gBehaviourManager->Update();
    }

    void RunFixedBehaviourUpdate()
    {
        PROFILER_AUTO(gFixedBehaviourUpdateMarker);
        gFixedBehaviourManager->Update();
    }

    void RunLateBehaviourUpdate()
    {
        PROFILER_AUTO(gLateBehaviourUpdateMarker);
        gLateBehaviourManager->Update();
    }
}

BaseBehaviourManager::BaseBehaviourManager()
    : m_Buckets(kMemScriptManager)
{
}

BaseBehaviourManager::~BaseBehaviourManager()
{
    for (Bucket& bucket : m_Buckets)
        OZMAR_DELETE(bucket.lists, kMemScriptManager);
}

size_t BaseBehaviourManager::LowerBound(int executionOrder) const
{
    const Bucket* found = std::lower_bound(m_Buckets.begin(), m_Buckets.end(), executionOrder,
        [](const Bucket& bucket, int order) { return bucket.executionOrder < order; });
    return size_t(found - m_Buckets.begin());
}

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    const size_t position = LowerBound(executionOrder);
    if (position == m_Buckets.size() || m_Buckets[position].executionOrder != executionOrder)
    {
        Bucket bucket = { executionOrder, OZMAR_NEW(Lists, kMemScriptManager)() };
        m_Buckets.insert(m_Buckets.begin() + position, bucket);
    }
    // push_back unlinks the node from any list first.
    m_Buckets[position].lists->pending.push_back(node);
}

void BaseBehaviourManager::RemoveBehaviour(BehaviourListNode& node)
{
    node.RemoveFromList();
}

void BaseBehaviourManager::IntegrateLists()
{
    for (Bucket& bucket : m_Buckets)
        bucket.lists->active.append(bucket.lists->pending);
}

void BaseBehaviourManager::CommonUpdate(UpdateMethod method)
{
    IntegrateLists();
    // By order, not by position: a behaviour's update may add buckets.
    size_t position = 0;
    while (position < m_Buckets.size())
    {
        const int executionOrder = m_Buckets[position].executionOrder;
        BehaviourList& active = m_Buckets[position].lists->active;
        BehaviourList iteration;
        iteration.swap(active);
        while (!iteration.empty())
        {
            BehaviourListNode& node = *iteration.begin();
            active.push_back(node);
            (node.GetData()->*method)();
        }
        position = LowerBound(executionOrder) + 1;
    }
}

void BehaviourManager::Update()
{
    CommonUpdate(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    CommonUpdate(&Behaviour::LateUpdate);
}

BehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

void BehaviourManagers::Create()
{
    if (gBehaviourManager != nullptr)
        return;
    gBehaviourManager = OZMAR_NEW(BehaviourManager, kMemScriptManager)();
    gFixedBehaviourManager = OZMAR_NEW(FixedBehaviourManager, kMemScriptManager)();
    gLateBehaviourManager = OZMAR_NEW(LateBehaviourManager, kMemScriptManager)();
    gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunBehaviourUpdate] = &RunBehaviourUpdate;
    gPlayerLoopCallbacks.systems[kPlayerLoopFixedUpdateScriptRunBehaviourFixedUpdate] = &RunFixedBehaviourUpdate;
    gPlayerLoopCallbacks.systems[kPlayerLoopPreLateUpdateScriptRunBehaviourLateUpdate] = &RunLateBehaviourUpdate;
}

bool BehaviourManagers::Exist()
{
    return gBehaviourManager != nullptr;
}

void BehaviourManagers::Destroy()
{
    if (gBehaviourManager == nullptr)
        return;
    gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunBehaviourUpdate] = nullptr;
    gPlayerLoopCallbacks.systems[kPlayerLoopFixedUpdateScriptRunBehaviourFixedUpdate] = nullptr;
    gPlayerLoopCallbacks.systems[kPlayerLoopPreLateUpdateScriptRunBehaviourLateUpdate] = nullptr;
    OZMAR_DELETE(gBehaviourManager, kMemScriptManager);
    OZMAR_DELETE(gFixedBehaviourManager, kMemScriptManager);
    OZMAR_DELETE(gLateBehaviourManager, kMemScriptManager);
    gBehaviourManager = nullptr;
    gFixedBehaviourManager = nullptr;
    gLateBehaviourManager = nullptr;
}
