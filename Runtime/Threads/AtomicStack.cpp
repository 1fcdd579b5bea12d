#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/AtomicNodeWord.h"

#include "Runtime/Allocator/MemoryMacros.h"

AtomicStack::AtomicStack()
    : m_Top{ 0, 0 }
{
}

void AtomicStack::Push(AtomicNode* node)
{
    PushAll(node, node);
}

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    atomic_word2 top = atomic_load_word2_unpaired(&m_Top);
    do
        last->SetNext(AtomicNodeFromWord(top));
    while (!atomic_compare_exchange_word2(&m_Top, &top, atomic_word2{ AtomicNodeToWord(first), top.hi + 1 }));
}

AtomicNode* AtomicStack::Pop()
{
    // The tag read first: if the exchange below then finds it unchanged, the
    // stack did not change since, so the top read after it and its link are
    // the current ones.
    atomic_word2 top = atomic_load_word2_unpaired(&m_Top);
    for (;;)
    {
        AtomicNode* node = AtomicNodeFromWord(top);
        if (node == nullptr)
            return nullptr;
        if (atomic_compare_exchange_word2(&m_Top, &top, atomic_word2{ AtomicNodeToWord(node->Next()), top.hi + 1 }))
            return node;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    atomic_word2 top = atomic_load_word2_unpaired(&m_Top);
    for (;;)
    {
        if (AtomicNodeFromWord(top) == nullptr)
            return nullptr;
        if (atomic_compare_exchange_word2(&m_Top, &top, atomic_word2{ 0, top.hi + 1 }))
            return AtomicNodeFromWord(top);
    }
}

bool AtomicStack::IsEmpty() const
{
    return atomic_load_word2_lo(&m_Top) == 0;
}

AtomicStack* CreateAtomicStack()
{
    void* memory = malloc_internal(sizeof(AtomicStack), 64, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    return new (memory) AtomicStack();
}

void DestroyAtomicStack(AtomicStack* stack)
{
    delete_internal(stack, kMemThread);
}
