#include "Runtime/PluginInterface/ProfilerCallbacksHandler.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Profiler/BuiltinCategories.h"

#include <atomic>
#include <new>

namespace
{
    std::atomic<ProfilerCallbacksHandler*> gHandler;

    const int32_t kSuccess = 0;
    const int32_t kFailure = -1;

    template<typename Record>
    Record* NewRecord(const MemLabelId& label, typename Record::Callback callback, void* userData)
    {
        void* memory = malloc_internal(sizeof(Record), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
        return new (memory) Record(callback, userData);
    }

    // The engine's record types with the type of their callback, for NewRecord.
    struct MarkerRecord : profiling::MarkerCallbackRecord
    {
        typedef profiling::MarkerEventCallback Callback;
        MarkerRecord(Callback callback, void* userData) : profiling::MarkerCallbackRecord(callback, userData) {}
    };
    struct FlowRecord : profiling::FlowCallbackRecord
    {
        typedef profiling::FlowEventCallback Callback;
        FlowRecord(Callback callback, void* userData) : profiling::FlowCallbackRecord(callback, userData) {}
    };

    // Looked for and taken under one write lock: two threads never take the
    // same free slot.
    template<typename Slot, size_t N, typename Callback>
    Slot* TakeFreeSlot(ReadWriteSpinLock& lock, Slot (&slots)[N], Callback callback, void* userData)
    {
        AutoWriteLockT<ReadWriteSpinLock> guard(lock);
        for (Slot& slot : slots)
        {
            if (slot.callback == nullptr)
            {
                slot.callback = callback;
                slot.userData = userData;
                slot.withdrawing = false;
                return &slot;
            }
        }
        return nullptr;
    }

    // The first slot with the pair, marked so that nobody else matches it
    // while its manager registration is withdrawn; null when none has it.
    template<typename Slot, size_t N, typename Callback>
    Slot* BeginWithdrawing(ReadWriteSpinLock& lock, Slot (&slots)[N], Callback callback, void* userData)
    {
        AutoWriteLockT<ReadWriteSpinLock> guard(lock);
        for (Slot& slot : slots)
        {
            if (slot.callback != nullptr && !slot.withdrawing && slot.callback == callback && slot.userData == userData)
            {
                slot.withdrawing = true;
                return &slot;
            }
        }
        return nullptr;
    }

    // Once the manager no longer calls the slot, it may be taken again.
    template<typename Slot>
    void FreeSlot(ReadWriteSpinLock& lock, Slot& slot)
    {
        AutoWriteLockT<ReadWriteSpinLock> guard(lock);
        slot.callback = nullptr;
        slot.userData = nullptr;
        slot.withdrawing = false;
    }

    static_assert(sizeof(MarkerRecord) == 24 && sizeof(FlowRecord) == 24, "one 24-byte block per attached callback");
}

ProfilerCallbacksHandler::ProfilerCallbacksHandler(const MemLabelId& label)
    : m_CategorySlots()
    , m_CreateEventSlots()
    , m_EventCallbacks(label)
    , m_FlowCallbacks(label)
    , m_WaitingRecords{ dynamic_array<void*>(label), dynamic_array<void*>(label) }
    , m_CurrentWaitingList(0)
    , m_Label(label)
{
}

ProfilerCallbacksHandler::~ProfilerCallbacksHandler()
{
    if (profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr())
    {
        {
            AutoWriteLockT<ReadWriteSpinLock> lock(m_CategoryLock);
            for (CategorySlot& slot : m_CategorySlots)
            {
                if (slot.callback != nullptr)
                    manager->UnregisterNewCategoryCallback(&ProfilerCallbacksHandler::CreateCategoryCallback, &slot);
            }
        }
        {
            AutoWriteLockT<ReadWriteSpinLock> lock(m_CreateEventLock);
            for (CreateEventSlot& slot : m_CreateEventSlots)
            {
                if (slot.callback != nullptr)
                    manager->UnregisterNewMarkerCallback(&ProfilerCallbacksHandler::CreateEventCallback, &slot);
            }
        }
        {
            AutoWriteLockT<ReadWriteLock> lock(m_EventLock);
            for (const EventCallbackData& entry : m_EventCallbacks)
                manager->UnregisterMarkerCallback(entry.record, const_cast<profiling::Marker*>(entry.marker));
        }
        {
            AutoWriteLockT<ReadWriteLock> lock(m_FlowLock);
            for (profiling::FlowCallbackRecord* record : m_FlowCallbacks)
                manager->UnregisterFlowCallback(record);
        }
        manager->UnregisterNewFrameCallback(&ProfilerCallbacksHandler::FrameCallback, this);
    }
    FreeAllWaitingRecords();
    for (const EventCallbackData& entry : m_EventCallbacks)
        free_alloc_internal(entry.record, m_Label);
    for (profiling::FlowCallbackRecord* record : m_FlowCallbacks)
        free_alloc_internal(record, m_Label);
}

ProfilerCallbacksHandler* ProfilerCallbacksHandler::Get()
{
    return gHandler.load(std::memory_order_acquire);
}

void ProfilerCallbacksHandler::Create()
{
    if (Get() != nullptr)
        return;
    NewWithLabelConstructor<ProfilerCallbacksHandler> memory(kMemProfiler, alignof(ProfilerCallbacksHandler), "Profiling", "PluginAPIHandler",
        __FILE__, __LINE__);
    ProfilerCallbacksHandler* handler = new (memory.GetMemory()) ProfilerCallbacksHandler(memory.GetLabel());
    if (memory.HasPushedRoot())
        pop_allocation_root();
    if (profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr())
        manager->RegisterNewFrameCallback(&ProfilerCallbacksHandler::FrameCallback, handler);
    gHandler.store(handler, std::memory_order_release);
}

void ProfilerCallbacksHandler::Destroy()
{
    ProfilerCallbacksHandler* handler = gHandler.exchange(nullptr, std::memory_order_acq_rel);
    delete_internal(handler, kMemProfiler);
}

int32_t ProfilerCallbacksHandler::RegisterCreateCategoryCallback(IOzmarProfilerCreateCategoryCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr || callback == nullptr)
        return kFailure;
    CategorySlot* taken = TakeFreeSlot(m_CategoryLock, m_CategorySlots, callback, userData);
    if (taken == nullptr)
        return kFailure;
    manager->RegisterNewCategoryCallback(&ProfilerCallbacksHandler::CreateCategoryCallback, taken);
    return kSuccess;
}

int32_t ProfilerCallbacksHandler::UnregisterCreateCategoryCallback(IOzmarProfilerCreateCategoryCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr)
        return kFailure;
    CategorySlot* found = BeginWithdrawing(m_CategoryLock, m_CategorySlots, callback, userData);
    if (found == nullptr)
        return kFailure;
    manager->UnregisterNewCategoryCallback(&ProfilerCallbacksHandler::CreateCategoryCallback, found);
    FreeSlot(m_CategoryLock, *found);
    return kSuccess;
}

int32_t ProfilerCallbacksHandler::RegisterCreateEventCallback(IOzmarProfilerCreateMarkerCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr || callback == nullptr)
        return kFailure;
    CreateEventSlot* taken = TakeFreeSlot(m_CreateEventLock, m_CreateEventSlots, callback, userData);
    if (taken == nullptr)
        return kFailure;
    manager->RegisterNewMarkerCallback(&ProfilerCallbacksHandler::CreateEventCallback, taken);
    return kSuccess;
}

int32_t ProfilerCallbacksHandler::UnregisterCreateEventCallback(IOzmarProfilerCreateMarkerCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr)
        return kFailure;
    CreateEventSlot* found = BeginWithdrawing(m_CreateEventLock, m_CreateEventSlots, callback, userData);
    // Nothing to remove is no failure here, unlike for categories.
    if (found == nullptr)
        return kSuccess;
    manager->UnregisterNewMarkerCallback(&ProfilerCallbacksHandler::CreateEventCallback, found);
    FreeSlot(m_CreateEventLock, *found);
    return kSuccess;
}

int32_t ProfilerCallbacksHandler::RegisterEventCallback(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback,
    void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr || markerDesc == nullptr || callback == nullptr)
        return kFailure;
    profiling::Marker* marker = reinterpret_cast<profiling::Marker*>(const_cast<OzmarProfilerMarkerDesc*>(markerDesc));
    // The plug-in's function has the engine's callback layout (see Marker.h).
    MarkerRecord* record = NewRecord<MarkerRecord>(m_Label, reinterpret_cast<profiling::MarkerEventCallback>(callback), userData);
    AutoWriteLockT<ReadWriteLock> lock(m_EventLock);
    m_EventCallbacks.push_back(EventCallbackData{ marker, record });
    manager->RegisterMarkerCallback(record, marker);
    return kSuccess;
}

int32_t ProfilerCallbacksHandler::UnregisterEventCallback(const OzmarProfilerMarkerDesc* markerDesc, IOzmarProfilerMarkerEventCallback callback,
    void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr)
        return kFailure;
    const profiling::Marker* marker = reinterpret_cast<const profiling::Marker*>(markerDesc);
    const profiling::MarkerEventCallback engineCallback = reinterpret_cast<profiling::MarkerEventCallback>(callback);
    size_t removed = 0;
    {
        AutoWriteLockT<ReadWriteLock> lock(m_EventLock);
        for (size_t i = 0; i < m_EventCallbacks.size();)
        {
            const EventCallbackData entry = m_EventCallbacks[i];
            const bool matches = (marker == nullptr || entry.marker == marker) && entry.record->callback == engineCallback
                && (userData == nullptr || entry.record->userData == userData);
            if (!matches)
            {
                ++i;
                continue;
            }
            m_EventCallbacks[i] = m_EventCallbacks.back();
            m_EventCallbacks.resize_uninitialized(m_EventCallbacks.size() - 1);
            manager->UnregisterMarkerCallback(entry.record, const_cast<profiling::Marker*>(entry.marker));
            QueueForFree(entry.record);
            ++removed;
            if (marker != nullptr)
                break;
        }
    }
    return removed != 0 ? kSuccess : kFailure;
}

int32_t ProfilerCallbacksHandler::RegisterFlowEventCallback(IOzmarProfilerFlowEventCallback callback, void* userData)
{
    profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
    if (manager == nullptr || callback == nullptr)
        return kFailure;
    FlowRecord* record = NewRecord<FlowRecord>(m_Label, callback, userData);
    AutoWriteLockT<ReadWriteLock> lock(m_FlowLock);
    m_FlowCallbacks.push_back(record);
    manager->RegisterFlowCallback(record);
    return kSuccess;
}

int32_t ProfilerCallbacksHandler::UnregisterFlowEventCallback(IOzmarProfilerFlowEventCallback callback, void* userData)
{
    AutoWriteLockT<ReadWriteLock> lock(m_FlowLock);
    for (size_t i = 0; i < m_FlowCallbacks.size(); ++i)
    {
        profiling::FlowCallbackRecord* record = m_FlowCallbacks[i];
        if (record->callback != callback || record->userData != userData)
            continue;
        m_FlowCallbacks[i] = m_FlowCallbacks.back();
        m_FlowCallbacks.resize_uninitialized(m_FlowCallbacks.size() - 1);
        if (profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr())
            manager->UnregisterFlowCallback(record);
        QueueForFree(record);
        return kSuccess;
    }
    return kFailure;
}

void ProfilerCallbacksHandler::CreateCategoryCallback(uint16_t categoryId, void* slot)
{
    const CategorySlot& pair = *static_cast<const CategorySlot*>(slot);
    OzmarProfilerCategoryDesc desc;
    desc.id = categoryId;
    desc.reserved0 = 0;
    desc.rgbaColor = profiling::GetBuiltinCategoryRgbaColor(categoryId).GetUInt32();
    desc.name = profiling::GetBuiltinCategoryName(categoryId);
    pair.callback(&desc, pair.userData);
}

void ProfilerCallbacksHandler::CreateEventCallback(profiling::Marker* marker, void* pair)
{
    const CreateEventSlot& slot = *static_cast<const CreateEventSlot*>(pair);
    slot.callback(reinterpret_cast<const OzmarProfilerMarkerDesc*>(marker), slot.userData);
}

void ProfilerCallbacksHandler::FrameCallback(void* userData)
{
    ProfilerCallbacksHandler& handler = *static_cast<ProfilerCallbacksHandler*>(userData);
    Mutex::AutoLock lock(handler.m_WaitingMutex);
    if (handler.m_WaitingRecords[0].empty() && handler.m_WaitingRecords[1].empty())
        return;
    // The other list was filled before the previous boundary: no sample can
    // still be inside its records.
    const int other = (handler.m_CurrentWaitingList + 1) % 2;
    for (void* record : handler.m_WaitingRecords[other])
        free_alloc_internal(record, handler.m_Label);
    handler.m_WaitingRecords[other].resize_uninitialized(0);
    handler.m_CurrentWaitingList = other;
}

size_t ProfilerCallbacksHandler::GetWaitingRecordsCount() const
{
    Mutex::AutoLock lock(m_WaitingMutex);
    return m_WaitingRecords[0].size() + m_WaitingRecords[1].size();
}

void ProfilerCallbacksHandler::QueueForFree(void* record)
{
    Mutex::AutoLock lock(m_WaitingMutex);
    m_WaitingRecords[m_CurrentWaitingList].push_back(record);
}

void ProfilerCallbacksHandler::FreeAllWaitingRecords()
{
    Mutex::AutoLock lock(m_WaitingMutex);
    for (dynamic_array<void*>& list : m_WaitingRecords)
    {
        for (void* record : list)
            free_alloc_internal(record, m_Label);
        list.clear_dealloc();
    }
}
