#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicStack.h"

#include <stdint.h>

UNIT_TEST_SUITE(AtomicStack)
{
    TEST(AtomicStackOrder)
    {
        AtomicStack* stack = CreateAtomicStack();
        AtomicNode* nodes[16];
        for (int i = 0; i < 16; ++i)
        {
            nodes[i] = new (kMemThread, 8, __FILE__, __LINE__) AtomicNode();
            nodes[i]->data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(i + 1));
        }

        CHECK_NULL(stack->Pop());
        for (int i = 0; i < 16; ++i)
            stack->Push(nodes[i]);
        for (int i = 16; i >= 1; --i)
        {
            AtomicNode* node = stack->Pop();
            CHECK_NOT_NULL(node);
            if (node == nullptr)
                continue;
            CHECK_EQUAL(i, reinterpret_cast<intptr_t>(node->data[0]));
            free_alloc_internal(node, kMemThread);
        }
        CHECK_NULL(stack->Pop());
        DestroyAtomicStack(stack);
    }
}
