#include "Runtime/Threads/AtomicList.h"

namespace
{
    AtomicNode* NodeOf(const atomic_word2& word) { return reinterpret_cast<AtomicNode*>(word.lo); }
    uint64_t WordOf(AtomicNode* node) { return reinterpret_cast<uint64_t>(node); }
}

void AtomicList::Init()
{
    atomic_store_word2(&m_Top, atomic_word2{ 0, 0 });
}

// One word each: waiters poll these, and a plain read leaves the line shared.
uint64_t AtomicList::Tag() const
{
    return atomic_load_word2_hi(&m_Top);
}

AtomicNode* AtomicList::Peek() const
{
    return reinterpret_cast<AtomicNode*>(atomic_load_word2_lo(&m_Top));
}

AtomicNode* AtomicList::Load(uint64_t& tag) const
{
    const atomic_word2 top = atomic_load_word2(&m_Top);
    tag = top.hi;
    return NodeOf(top);
}

bool AtomicList::Add(AtomicNode* first, AtomicNode* last, uint64_t tag)
{
    atomic_word2 top = atomic_load_word2(&m_Top);
    while (top.hi == tag)
    {
        last->Link(NodeOf(top));
        if (atomic_compare_exchange_word2(&m_Top, &top, atomic_word2{ WordOf(first), tag }))
            return true;
    }
    return false;
}

void AtomicList::Touch(uint64_t tag)
{
    atomic_store_word2(&m_Top, atomic_word2{ 0, tag });
}

void AtomicList::Reset(AtomicNode* node, uint64_t tag)
{
    atomic_store_word2(&m_Top, atomic_word2{ WordOf(node), tag });
}

AtomicNode* AtomicList::Clear(AtomicNode* node, uint64_t tag)
{
    atomic_word2 expected = { WordOf(node), tag };
    if (atomic_compare_exchange_word2(&m_Top, &expected, atomic_word2{ 0, tag + 1 }))
        return node;
    return nullptr;
}
