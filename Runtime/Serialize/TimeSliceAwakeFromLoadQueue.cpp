#include "Runtime/Serialize/TimeSliceAwakeFromLoadQueue.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
    // Whole milliseconds since start, rounded.
    int64_t ElapsedMilliseconds(uint64_t startTicks)
    {
        return int64_t(double(TimeToNanoseconds(GetProfilerTime() - startTicks)) / 1000000.0 + 0.5);
    }
}

TimeSliceAwakeFromLoadQueue::TimeSliceAwakeFromLoadQueue(const MemLabelId& label, PersistentManager* manager)
    : m_SyncCommands(kMaximumSize, label, kFirstSegmentSize)
    , m_AsyncInstances(kMaximumSize, label, kFirstSegmentSize)
    , m_Manager(manager)
{
}

PersistentManager& TimeSliceAwakeFromLoadQueue::GetManager() const
{
    return m_Manager != nullptr ? *m_Manager : GetPersistentManager();
}

void TimeSliceAwakeFromLoadQueue::AddSyncCommand(int instanceID)
{
    const SyncCommand command = { instanceID };
    m_SyncCommands.push_back(command);
}

void TimeSliceAwakeFromLoadQueue::AddAsyncInstance(const AsyncFence& fence, int instanceID)
{
    const AsyncInstance instance = { fence, instanceID };
    m_AsyncInstances.push_back(instance);
}

void TimeSliceAwakeFromLoadQueue::Add(const Object& object)
{
    const AsyncFence fence = AsyncUploadManager::GetAsyncFence(object);
    if (fence.IsValid())
        AddAsyncInstance(fence, object.GetInstanceID());
    else
        AddSyncCommand(object.GetInstanceID());
}

bool TimeSliceAwakeFromLoadQueue::IntegrateTimeSliced(int budgetMilliseconds)
{
    const uint64_t start = GetProfilerTime();
    PersistentManager& manager = GetManager();
    // The budget is checked before each object, so the last one may run past it.
    while (ElapsedMilliseconds(start) < budgetMilliseconds)
    {
        const AsyncInstance* instance = m_AsyncInstances.front_ptr();
        if (instance == nullptr)
            break;
        if (!AsyncUploadManager::HasCompleted(instance->fence))
            return false;
        // The loading thread holds the activation queue: next frame.
        if (!manager.TryLockIntegrationMutex())
            return false;
        manager.IntegrateObjectAndUnlockIntegrationMutexInternal(instance->instanceID);
        m_AsyncInstances.pop_front();
    }
    while (ElapsedMilliseconds(start) < budgetMilliseconds)
    {
        const SyncCommand* command = m_SyncCommands.front_ptr();
        if (command == nullptr)
            break;
        if (!manager.TryLockIntegrationMutex())
            return false;
        manager.IntegrateObjectAndUnlockIntegrationMutexInternal(command->instanceID);
        m_SyncCommands.pop_front();
    }
    return IsEmpty();
}
