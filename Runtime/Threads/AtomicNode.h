#pragma once
// AtomicNode: the intrusive node of the lock-free containers (AtomicStack,
// AtomicQueue, AtomicList). Nodes and their payloads belong to the callers;
// no container allocates per operation.

#include <stddef.h>

struct alignas(8) AtomicNode
{
    // The containers read a node's links while other threads may be handing
    // it on, so every access is atomic.
    AtomicNode* Next() const { return __atomic_load_n(&_next, __ATOMIC_ACQUIRE); }
    void SetNext(AtomicNode* node) { __atomic_store_n(&_next, node, __ATOMIC_RELEASE); }

    // Sets next to node and returns the previous next.
    AtomicNode* Link(AtomicNode* node)
    {
        AtomicNode* previous = Next();
        SetNext(node);
        return previous;
    }

    AtomicNode* _next;
    // Payload words; a queue hands them on from node to node (see AtomicQueue).
    void* data[3];
};
