#pragma once
// Event lists of objects: (callback, user data) pairs that other code hangs on
// an object to hear what happens to it (code 2: it is being destroyed). The
// newest entry is first. A callback may remove entries, its own included,
// while the list is invoked: every entry of the walk holds one extra reference
// until the walk has passed it. Main thread only; the pool is not thread-safe.

#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Utilities/NonCopyable.h"

#include <atomic>
#include <stdint.h>

enum ObjectEventCode
{
    kRendererBecameVisible = 0,
    kRendererBecameInvisible = 1,
    kWillDestroyEvent = 2,
    kAnimatorClearedBindings = 3,
};

class EventManager;

struct EventEntry
{
    typedef void Callback(void* userData, void* sender, int eventCode);

    void* userData;
    EventEntry* next;
    Callback* callback;
    std::atomic<int32_t> referenceCount; // 1 while listed, +1 per walk holding it

    // Drops one reference; the entry that reaches 0 returns to the pool.
    void Destroy(EventManager* manager);
};

class EventManager : public NonCopyable
{
public:
    EventManager();
    ~EventManager();

    // The new entry, to become the list head.
    EventEntry* AddEvent(EventEntry::Callback* callback, void* userData, EventEntry* next);
    // Unlinks the first matching entry from the head on; returns the new head.
    EventEntry* RemoveEvent(EventEntry* head, EventEntry::Callback* callback, void* userData);
    // Releases the whole chain.
    void RemoveEvent(EventEntry* head);
    bool HasEvent(const EventEntry* head, EventEntry::Callback* callback, void* userData) const;
    void InvokeEvent(EventEntry* head, void* sender, int eventCode);

    // Entries taken from the pool and not yet returned.
    size_t GetLiveEntryCount() const { return m_LiveEntries; }

private:
    friend struct EventEntry;
    void Free(EventEntry* entry);

    MemoryPool m_Pool;
    size_t m_LiveEntries;
};

EventManager& GetEventManager();
