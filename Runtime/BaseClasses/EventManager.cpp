#include "Runtime/BaseClasses/EventManager.h"

#include "Runtime/Utilities/RuntimeStatic.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <new>

static_assert(sizeof(EventEntry) <= 32, "event entries are 32-byte pool blocks");

void EventEntry::Destroy(EventManager* manager)
{
    if (referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        manager->Free(this);
}

EventManager::EventManager()
    : m_Pool(kMemManager, false, "EventManager", 32, 4096, 16)
    , m_LiveEntries(0)
{
}

EventManager::~EventManager()
{
}

EventEntry* EventManager::AddEvent(EventEntry::Callback* callback, void* userData, EventEntry* next)
{
    EventEntry* entry = static_cast<EventEntry*>(m_Pool.Allocate());
    if (entry == nullptr)
        return next;
    new (entry) EventEntry();
    entry->referenceCount.store(1, std::memory_order_relaxed);
    entry->userData = userData;
    entry->callback = callback;
    entry->next = next;
    ++m_LiveEntries;
    return entry;
}

EventEntry* EventManager::RemoveEvent(EventEntry* head, EventEntry::Callback* callback, void* userData)
{
    for (EventEntry** link = &head; *link != nullptr; link = &(*link)->next)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            entry->Destroy(this);
            break;
        }
    }
    return head;
}

void EventManager::RemoveEvent(EventEntry* head)
{
    while (head != nullptr)
    {
        EventEntry* next = head->next;
        head->Destroy(this);
        head = next;
    }
}

bool EventManager::HasEvent(const EventEntry* head, EventEntry::Callback* callback, void* userData) const
{
    for (const EventEntry* entry = head; entry != nullptr; entry = entry->next)
    {
        if (entry->callback == callback && entry->userData == userData)
            return true;
    }
    return false;
}

void EventManager::InvokeEvent(EventEntry* head, void* sender, int eventCode)
{
    if (head == nullptr)
        return;
    // The walk holds every entry it started with. It goes over its own copy of
    // the list, because a callback that unlinks an entry ahead of the walk
    // changes the links; so the walk reaches that entry anyway, skips it (a
    // count of 1: no longer listed) and drops its reference.
    size_t count = 0;
    for (EventEntry* entry = head; entry != nullptr; entry = entry->next)
        ++count;
    EventEntry* localEntries[16];
    dynamic_array<EventEntry*, 0> heapEntries(kMemTempAlloc);
    EventEntry** entries = localEntries;
    if (count > sizeof(localEntries) / sizeof(localEntries[0]))
    {
        heapEntries.resize_uninitialized(count);
        entries = heapEntries.data();
    }
    size_t index = 0;
    for (EventEntry* entry = head; entry != nullptr; entry = entry->next)
    {
        entry->referenceCount.fetch_add(1, std::memory_order_relaxed);
        entries[index++] = entry;
    }
    for (size_t i = 0; i < count; ++i)
    {
        EventEntry* entry = entries[i];
        if (entry->referenceCount.load(std::memory_order_acquire) > 1)
            entry->callback(entry->userData, sender, eventCode);
        entry->Destroy(this);
    }
}

void EventManager::Free(EventEntry* entry)
{
    entry->~EventEntry();
    m_Pool.Deallocate(entry);
    --m_LiveEntries;
}

namespace
{
    RuntimeStatic<EventManager> gEventManager(kMemManager);
}

EventManager& GetEventManager()
{
    return *gEventManager;
}
