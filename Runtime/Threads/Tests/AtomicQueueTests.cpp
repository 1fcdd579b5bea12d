#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicQueue.h"

#include <stdint.h>

UNIT_TEST_SUITE(AtomicQueue)
{
    // Only the data words are compared: a dequeue hands back some node
    // carrying the oldest element's words, and the test frees whatever it gets.
    TEST(AtomicStackOrder)
    {
        AtomicQueue* queue = CreateAtomicQueue(kMemThread);
        CHECK_NULL(queue->Dequeue());
        for (int i = 1; i <= 16; ++i)
        {
            AtomicNode* node = new (kMemThread, 8, __FILE__, __LINE__) AtomicNode();
            node->data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(i));
            queue->Enqueue(node);
        }
        for (int i = 1; i <= 16; ++i)
        {
            AtomicNode* node = queue->Dequeue();
            CHECK_NOT_NULL(node);
            if (node == nullptr)
                continue;
            CHECK_EQUAL(i, reinterpret_cast<intptr_t>(node->data[0]));
            free_alloc_internal(node, kMemThread);
        }
        CHECK_NULL(queue->Dequeue());
        DestroyAtomicQueue(queue, kMemThread);
    }

    // Only the oldest element may be taken, and only when its first word
    // matches; a refused take leaves the queue as it was.
    TEST(DequeueIfFirst_TakesTheOldestElementOnlyWhenItsFirstWordMatches)
    {
        AtomicQueue* queue = CreateAtomicQueue(kMemThread);
        void* const a = reinterpret_cast<void*>(intptr_t(1));
        void* const b = reinterpret_cast<void*>(intptr_t(2));
        CHECK_NULL(queue->DequeueIfFirst(a));
        CHECK_NULL(queue->DequeueIfFirst(nullptr));
        for (void* word : { a, b })
        {
            AtomicNode* node = new (kMemThread, 8, __FILE__, __LINE__) AtomicNode();
            node->data[0] = word;
            node->data[1] = word;
            queue->Enqueue(node);
        }
        struct Case
        {
            void* asked;
            void* taken;
        };
        const Case cases[] = { { b, nullptr }, { nullptr, nullptr }, { a, a }, { a, nullptr }, { b, b }, { b, nullptr } };
        for (const Case& c : cases)
        {
            AtomicNode* node = queue->DequeueIfFirst(c.asked);
            CHECK_EQUAL(c.taken, node != nullptr ? node->data[0] : nullptr);
            if (node == nullptr)
                continue;
            CHECK_EQUAL(c.taken, node->data[1]);
            free_alloc_internal(node, kMemThread);
        }
        CHECK(queue->IsEmpty());
        DestroyAtomicQueue(queue, kMemThread);
    }

    // With elements left the tail is the caller's node: destruction must
    // free the queue's own sentinel and leave the caller's nodes alone.
    TEST(Destructor_FreesItsSentinel_AndLeavesTheCallersNodes)
    {
        const size_t before = GetMemoryManager().GetAllocationCount(kMemTest);
        {
            AtomicQueue empty(kMemTest);
        }
        CHECK_EQUAL(before, GetMemoryManager().GetAllocationCount(kMemTest));

        AtomicNode* nodes[3];
        {
            AtomicQueue queue(kMemTest);
            for (AtomicNode*& node : nodes)
            {
                node = new (kMemTest, 8, __FILE__, __LINE__) AtomicNode();
                queue.Enqueue(node);
            }
        }
        CHECK_EQUAL(before + 3, GetMemoryManager().GetAllocationCount(kMemTest));
        for (AtomicNode* node : nodes)
            free_alloc_internal(node, kMemTest);
        CHECK_EQUAL(before, GetMemoryManager().GetAllocationCount(kMemTest));
    }
}
