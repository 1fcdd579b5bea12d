#pragma once
// AtomicStack: a lock-free last-in first-out stack of caller-owned nodes. Any
// number of threads may push and pop at once. The head is a node pointer and
// a tag that grows with every change, swapped together by one 128-bit
// compare-exchange, so a node popped and pushed again between a thread's read
// and its exchange is not taken for the unchanged head. Nodes must stay
// readable while they pass through the stack (they may be read by a thread
// that lost a race).

#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/AtomicWord2.h"

class alignas(64) AtomicStack
{
public:
    AtomicStack();

    void Push(AtomicNode* node);
    // Pushes a chain already linked from first to last.
    void PushAll(AtomicNode* first, AtomicNode* last);
    // Null when empty.
    AtomicNode* Pop();
    // Takes the whole chain (most recently pushed first); null when empty.
    AtomicNode* PopAll();
    bool IsEmpty() const;

    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

private:
    // lo: the top node; hi: the tag.
    mutable atomic_word2 m_Top;
};

// Allocated with kMemThread on its own cache line; DestroyAtomicStack frees
// it (null is ignored) but not the nodes still in it.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);
