#include "Runtime/Threads/AtomicList.h"
#include "Runtime/Threads/AtomicNodeWord.h"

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
    return AtomicNodeFromWord(top);
}

bool AtomicList::Add(AtomicNode* first, AtomicNode* last, uint64_t tag)
{
    atomic_word2 top = atomic_load_word2(&m_Top);
    while (top.hi == tag)
    {
        last->Link(AtomicNodeFromWord(top));
        if (atomic_compare_exchange_word2(&m_Top, &top, atomic_word2{ AtomicNodeToWord(first), tag }))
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
    atomic_store_word2(&m_Top, atomic_word2{ AtomicNodeToWord(node), tag });
}

AtomicNode* AtomicList::Clear(AtomicNode* node, uint64_t tag)
{
    atomic_word2 expected = { AtomicNodeToWord(node), tag };
    if (atomic_compare_exchange_word2(&m_Top, &expected, atomic_word2{ 0, tag + 1 }))
        return node;
    return nullptr;
}
