#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicNodeWord.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
    // A thread that lost the race may still read a node's words while its
    // new owner writes them, hence atomic accesses.
    void* LoadData(AtomicNode* node, int index) { return __atomic_load_n(&node->data[index], __ATOMIC_RELAXED); }
    void StoreData(AtomicNode* node, int index, void* value) { __atomic_store_n(&node->data[index], value, __ATOMIC_RELAXED); }
}

AtomicQueue::AtomicQueue(const MemLabelId& label)
    : m_Label(label)
{
    AtomicNode* sentinel = static_cast<AtomicNode*>(malloc_internal(sizeof(AtomicNode), 8, label, kAllocateOptionNone, __FILE__, __LINE__));
    sentinel->_next = nullptr;
    m_Head = atomic_word2{ AtomicNodeToWord(sentinel), 0 };
    m_Tail.store(sentinel, std::memory_order_relaxed);
}

AtomicQueue::~AtomicQueue()
{
    // The sentinel, not the tail: with elements left the tail is the
    // caller's last node, and the sentinel would be lost.
    free_alloc_internal(AtomicNodeFromWord(m_Head), m_Label);
}

void AtomicQueue::Enqueue(AtomicNode* node)
{
    EnqueueAll(node, node);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->SetNext(nullptr);
    AtomicNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    previous->SetNext(first);
}

AtomicNode* AtomicQueue::Dequeue()
{
    return DequeueMatching(nullptr, false);
}

AtomicNode* AtomicQueue::DequeueIfFirst(const void* data0)
{
    return DequeueMatching(data0, true);
}

AtomicNode* AtomicQueue::DequeueMatching(const void* data0, bool match)
{
    atomic_word2 head = atomic_load_word2_unpaired(&m_Head);
    for (;;)
    {
        AtomicNode* sentinel = AtomicNodeFromWord(head);
        AtomicNode* next = sentinel->Next();
        if (next == nullptr)
            return nullptr;
        void* word0 = LoadData(next, 0);
        void* word1 = LoadData(next, 1);
        void* word2 = LoadData(next, 2);
        // A torn or stale head fails the exchange below and is read again,
        // so the words compared are the first element's once it succeeds.
        if (match && word0 != data0)
        {
            const atomic_word2 current = atomic_load_word2_unpaired(&m_Head);
            if (current == head)
                return nullptr;
            head = current;
            continue;
        }
        if (atomic_compare_exchange_word2(&m_Head, &head, atomic_word2{ AtomicNodeToWord(next), head.hi + 1 }))
        {
            StoreData(sentinel, 0, word0);
            StoreData(sentinel, 1, word1);
            StoreData(sentinel, 2, word2);
            return sentinel;
        }
    }
}

bool AtomicQueue::IsEmpty() const
{
    return reinterpret_cast<AtomicNode*>(atomic_load_word2_lo(&m_Head))->Next() == nullptr;
}

AtomicQueue* CreateAtomicQueue(const MemLabelId& label)
{
    void* memory = malloc_internal(sizeof(AtomicQueue), 64, label, kAllocateOptionNone, __FILE__, __LINE__);
    return new (memory) AtomicQueue(label);
}

void DestroyAtomicQueue(AtomicQueue* queue, const MemLabelId& label)
{
    delete_internal(queue, label);
}
