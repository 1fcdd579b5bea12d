#pragma once
// TimeSliceAwakeFromLoadQueue: objects an asynchronous load has read and the
// main thread integrates over several frames within a time budget per
// frame. Two first-in-first-out queues: objects that can be integrated at
// once, and objects that wait for their asynchronous upload to complete,
// which go first. The loading thread appends, the main thread drains; the
// main thread never blocks on the loading thread here.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Containers/dynamic_ringbuffer.h"
#include "Runtime/Graphics/AsyncUploadManager.h"

#include <stdint.h>

class PersistentManager;

class TimeSliceAwakeFromLoadQueue
{
public:
    struct SyncCommand
    {
        int32_t instanceID;
    };
    struct AsyncInstance
    {
        AsyncFence fence;
        int32_t instanceID;
    };

    static const size_t kFirstSegmentSize = 1024;
    static const size_t kMaximumSize = 4294967295u;

    // Integrates through the process's persistent manager unless one is given.
    explicit TimeSliceAwakeFromLoadQueue(const MemLabelId& label = kMemSerialization, PersistentManager* manager = nullptr);

    void AddSyncCommand(int instanceID);
    void AddAsyncInstance(const AsyncFence& fence, int instanceID);
    // The object's pending upload when it has one, else a sync command.
    void Add(const Object& object);

    // Main thread. True when both queues are empty at the end; false when
    // the budget ran out, an upload is pending or the loading thread holds
    // the activation queue.
    bool IntegrateTimeSliced(int budgetMilliseconds);

    bool IsEmpty() const { return m_SyncCommands.empty() && m_AsyncInstances.empty(); }
    size_t GetSyncCommandCount() const { return m_SyncCommands.size(); }
    size_t GetAsyncInstanceCount() const { return m_AsyncInstances.size(); }

    TimeSliceAwakeFromLoadQueue(const TimeSliceAwakeFromLoadQueue&) = delete;
    TimeSliceAwakeFromLoadQueue& operator=(const TimeSliceAwakeFromLoadQueue&) = delete;

private:
    PersistentManager& GetManager() const;

    dynamic_ringbuffer<SyncCommand> m_SyncCommands;
    dynamic_ringbuffer<AsyncInstance> m_AsyncInstances;
    PersistentManager* m_Manager;
};
