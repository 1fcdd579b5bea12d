#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicStack.h"

UNIT_TEST_SUITE(ConcurrentContainers)
{
    TEST(ConcurrentStack_PopAll_EmptiesQueueAndReturnsHead)
    {
        AtomicStack* stack = CreateAtomicStack();
        CHECK_NULL(stack->Pop());

        AtomicNode a = {};
        AtomicNode b = {};
        stack->Push(&a);
        stack->Push(&b);
        CHECK_EQUAL(&b, stack->PopAll());
        CHECK(stack->IsEmpty());
        CHECK_NULL(stack->PopAll());
        DestroyAtomicStack(stack);
    }
}
