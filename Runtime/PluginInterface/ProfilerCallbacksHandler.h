#pragma once
// ProfilerCallbacksHandler: the plug-ins' registrations behind the profiler
// callbacks records. It forwards them to the profiler manager and frees the
// records of detached callbacks only at the second frame boundary after the
// detach, because a sample on another thread may still be walking them.
//
// Category and marker-creation registrations live in fixed slots: the
// manager keeps their addresses as user data, so no slot ever moves, and a
// freed slot is marked free and reused.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/PluginInterface/Headers/IOzmarProfilerCallbacks.h"
#include "Runtime/Profiler/Marker.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ReadWriteLock.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stddef.h>
#include <stdint.h>

class alignas(64) ProfilerCallbacksHandler
{
public:
    enum { kMaxCategoryCallbacks = 4, kMaxCreateEventCallbacks = 4 };

    // One plug-in pair handed to the manager by its address. A null
    // callback marks a free slot; a slot being withdrawn keeps its pair
    // until the manager no longer calls it, but matches nothing.
    template<typename Callback>
    struct ProfilerNewIdCallback
    {
        Callback callback;
        void* userData;
        bool withdrawing;
    };

    struct EventCallbackData
    {
        const profiling::Marker* marker;
        profiling::MarkerCallbackRecord* record;
    };

    // Records of callbacks and flows are allocated under label (the
    // handler's own root).
    explicit ProfilerCallbacksHandler(const MemLabelId& label);
    // Withdraws every registration from the manager (when it exists) and
    // frees every record.
    ~ProfilerCallbacksHandler();

    // The process's handler, created by the start-up hook; null before it
    // and after its clean-up.
    static ProfilerCallbacksHandler* Get();
    static void Create();
    static void Destroy();

    int32_t RegisterCreateCategoryCallback(IOzmarProfilerCreateCategoryCallback callback, void* userData);
    int32_t UnregisterCreateCategoryCallback(IOzmarProfilerCreateCategoryCallback callback, void* userData);
    int32_t RegisterCreateEventCallback(IOzmarProfilerCreateMarkerCallback callback, void* userData);
    int32_t UnregisterCreateEventCallback(IOzmarProfilerCreateMarkerCallback callback, void* userData);
    int32_t RegisterEventCallback(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData);
    int32_t UnregisterEventCallback(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback, void* userData);
    int32_t RegisterFlowEventCallback(IOzmarProfilerFlowEventCallback callback, void* userData);
    int32_t UnregisterFlowEventCallback(IOzmarProfilerFlowEventCallback callback, void* userData);

    // Trampolines the manager calls: the slot (pair) is the user data.
    static void CreateCategoryCallback(uint16_t categoryId, void* slot);
    static void CreateEventCallback(profiling::Marker* marker, void* pair);
    // At each profiler frame: frees the records detached two boundaries ago.
    static void FrameCallback(void* handler);

    // Records detached and not yet freed.
    size_t GetWaitingRecordsCount() const;

    ProfilerCallbacksHandler(const ProfilerCallbacksHandler&) = delete;
    ProfilerCallbacksHandler& operator=(const ProfilerCallbacksHandler&) = delete;

private:
    typedef ProfilerNewIdCallback<IOzmarProfilerCreateCategoryCallback> CategorySlot;
    typedef ProfilerNewIdCallback<IOzmarProfilerCreateMarkerCallback> CreateEventSlot;

    void QueueForFree(void* record);
    void FreeAllWaitingRecords();

    ReadWriteSpinLock m_CategoryLock;
    CategorySlot m_CategorySlots[kMaxCategoryCallbacks];

    ReadWriteSpinLock m_CreateEventLock;
    CreateEventSlot m_CreateEventSlots[kMaxCreateEventCallbacks];

    // Attaching and detaching happen under the write lock, so that a record
    // is never queued for freeing while another thread is still attaching it.
    ReadWriteLock m_EventLock;
    dynamic_array<EventCallbackData> m_EventCallbacks;

    ReadWriteLock m_FlowLock;
    dynamic_array<profiling::FlowCallbackRecord*> m_FlowCallbacks;

    mutable Mutex m_WaitingMutex;
    dynamic_array<void*> m_WaitingRecords[2];
    int m_CurrentWaitingList;

    MemLabelId m_Label;
};
