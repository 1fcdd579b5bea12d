#pragma once
// AtomicList: a list head of (first node, generation) for callers that add to
// a list only while its generation is unchanged. Add keeps the generation;
// Clear raises it.

#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/AtomicWord2.h"

#include <stdint.h>

class alignas(16) AtomicList
{
public:
    // Empty, generation 0.
    void Init();

    uint64_t Tag() const;
    AtomicNode* Peek() const;
    // The first node, and the generation through tag, read together.
    AtomicNode* Load(uint64_t& tag) const;

    // Prepends the chain first..last while the generation equals tag; false,
    // with the list unchanged, once it differs.
    bool Add(AtomicNode* first, AtomicNode* last, uint64_t tag);
    // Unconditionally (null, tag).
    void Touch(uint64_t tag);
    // Unconditionally (node, tag).
    void Reset(AtomicNode* node, uint64_t tag);
    // (node, tag) becomes (null, tag + 1) in one exchange: node on success,
    // null otherwise.
    AtomicNode* Clear(AtomicNode* node, uint64_t tag);

private:
    // lo: the first node; hi: the generation.
    mutable atomic_word2 m_Top;
};
