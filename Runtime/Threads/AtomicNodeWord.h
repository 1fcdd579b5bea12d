#pragma once
// The lock-free containers keep a node's address in the low word of a
// counted pair (AtomicWord2.h), the count in the high word.

#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/AtomicWord2.h"

#include <stdint.h>

inline AtomicNode* AtomicNodeFromWord(const atomic_word2& word)
{
    return reinterpret_cast<AtomicNode*>(word.lo);
}

inline uint64_t AtomicNodeToWord(AtomicNode* node)
{
    return reinterpret_cast<uint64_t>(node);
}
