#include "Runtime/Misc/EndOfFrameCallbacks.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    // Set up before the double caches that retire their tables through
    // these queues (the type-tree and managed caches, from order -1001 on)
    // and torn down after them.
    RuntimeStatic<EndOfFrameCallbacks> s_EndOfFrameCallbacks(kMemThread, "EndOfFrameCallbacks", "s_EndOfFrameCallbacks", -2000);
}

EndOfFrameCallbacks::EndOfFrameCallbacks()
    : m_CurrentQueue(0)
{
    m_Queues[0] = CreateAtomicQueue(kMemThread);
    m_Queues[1] = CreateAtomicQueue(kMemThread);
}

EndOfFrameCallbacks::~EndOfFrameCallbacks()
{
    DequeAllImpl();
    DequeAllImpl();
    DestroyAtomicQueue(m_Queues[0], kMemThread);
    DestroyAtomicQueue(m_Queues[1], kMemThread);
}

void EndOfFrameCallbacks::Enqueue(EndOfFrameCallback* callback, bool nextFrame)
{
    s_EndOfFrameCallbacks->EnqueueImpl(callback, nextFrame);
}

void EndOfFrameCallbacks::DequeAll()
{
    s_EndOfFrameCallbacks->DequeAllImpl();
}

void EndOfFrameCallbacks::EnqueueImpl(EndOfFrameCallback* callback, bool nextFrame)
{
    AtomicNode* node = static_cast<AtomicNode*>(malloc_internal(sizeof(AtomicNode), alignof(AtomicNode), kMemThread, kAllocateOptionNone, __FILE__, __LINE__));
    node->_next = nullptr;
    node->data[0] = callback;
    node->data[1] = nullptr;
    node->data[2] = nullptr;
    const int current = m_CurrentQueue.load(std::memory_order_relaxed);
    m_Queues[nextFrame ? (current + 1) % 2 : current]->Enqueue(node);
}

void EndOfFrameCallbacks::DequeAllImpl()
{
    const int current = m_CurrentQueue.load(std::memory_order_relaxed);
    AtomicQueue* queue = m_Queues[current];
    while (AtomicNode* node = queue->Dequeue())
    {
        EndOfFrameCallback* callback = static_cast<EndOfFrameCallback*>(node->data[0]);
        free_alloc_internal(node, kMemThread);
        (*callback)();
    }
    m_CurrentQueue.store((current + 1) % 2, std::memory_order_relaxed);
}
