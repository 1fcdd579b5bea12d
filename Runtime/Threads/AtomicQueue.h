#pragma once
// AtomicQueue: a lock-free first-in first-out queue of caller-owned nodes for
// any number of producers and consumers. The queue always holds one sentinel
// node before the first element. A dequeue hands back the old sentinel filled
// with the oldest element's three data words, and that element's node
// becomes the new sentinel: callers rely on the data words, never on node
// identity, and every node that passes through must be freeable with the
// queue's label, since any of them may be the sentinel when it is destroyed.
// Between a producer's tail exchange and its link store the queue looks
// empty past that point.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/AtomicWord2.h"

#include <atomic>

class alignas(64) AtomicQueue
{
public:
    // Allocates the first sentinel under the label.
    explicit AtomicQueue(const MemLabelId& label);
    // Frees the current sentinel with the queue's label.
    ~AtomicQueue();

    void Enqueue(AtomicNode* node);
    // Appends a chain already linked from first to last.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    // Null when empty.
    AtomicNode* Dequeue();
    // Dequeue, but only when the oldest element's first data word is data0;
    // null otherwise. Lets a producer take back its own element while it is
    // still first, without touching anybody else's.
    AtomicNode* DequeueIfFirst(const void* data0);
    bool IsEmpty() const;

    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

private:
    AtomicNode* DequeueMatching(const void* data0, bool match);

    // Consumers' line. lo: the sentinel; hi: the tag.
    mutable atomic_word2 m_Head;
    MemLabelId m_Label;
    // Producers' line.
    alignas(64) std::atomic<AtomicNode*> m_Tail;
};

// Allocated under the label on its own cache line. DestroyAtomicQueue frees
// it with the label given (null is ignored); elements still queued are not
// freed.
AtomicQueue* CreateAtomicQueue(const MemLabelId& label);
void DestroyAtomicQueue(AtomicQueue* queue, const MemLabelId& label);
