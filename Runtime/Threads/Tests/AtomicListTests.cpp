#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicList.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/AtomicStack.h"

#include <stdint.h>

namespace AtomicListTestsDetail
{
    void LinkChain(AtomicNode* nodes, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            nodes[i].data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(i + 1));
            nodes[i].SetNext(i + 1 < count ? &nodes[i + 1] : nullptr);
        }
    }

    intptr_t Identifier(const AtomicNode* node) { return reinterpret_cast<intptr_t>(node->data[0]); }

    // Every thread adds its own nodes to one list under the same generation.
    class ConcurrentAddFixture : public MultiThreadedTestFixture
    {
    public:
        enum
        {
            kThreads = 4,
            kNodesPerThread = 2000
        };

        ConcurrentAddFixture()
            : MultiThreadedTestFixture(kThreads, GetStartProcessor(), 0, 0)
        {
            m_List.Init();
            m_List.Reset(nullptr, 5);
        }

        void ThreadFunc(unsigned long threadIndex) override
        {
            for (int i = 0; i < kNodesPerThread; ++i)
            {
                AtomicNode& node = m_Nodes[threadIndex][i];
                node.data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(threadIndex * kNodesPerThread + i));
                m_Added[threadIndex] += m_List.Add(&node, &node, 5) ? 1 : 0;
            }
        }

        AtomicList m_List;
        AtomicNode m_Nodes[kThreads][kNodesPerThread];
        int m_Added[kThreads] = {};
    };
}

using namespace AtomicListTestsDetail;

UNIT_TEST_SUITE(AtomicList)
{
    TEST(Init_IsEmptyAtGenerationZero)
    {
        AtomicList list;
        list.Init();
        uint64_t tag = 99;
        CHECK_NULL(list.Load(tag));
        CHECK_EQUAL(0u, tag);
        CHECK_NULL(list.Peek());
        CHECK_EQUAL(0u, list.Tag());
    }

    TEST(Add_WithTheCurrentTag_PrependsTheChain_AndKeepsTheTag)
    {
        AtomicList list;
        list.Init();
        AtomicNode nodes[3];
        LinkChain(nodes, 3);
        AtomicNode single = {};
        CHECK(list.Add(&single, &single, 0));
        CHECK(list.Add(&nodes[0], &nodes[2], 0));
        CHECK_EQUAL(0u, list.Tag());
        CHECK_EQUAL(&nodes[0], list.Peek());
        CHECK_EQUAL(&single, nodes[2].Next());
    }

    TEST(Add_WithAStaleTag_ReturnsFalse_AndLeavesTheList)
    {
        AtomicList list;
        list.Init();
        AtomicNode first = {};
        AtomicNode stale = {};
        list.Add(&first, &first, 0);
        list.Touch(1);
        CHECK(!list.Add(&stale, &stale, 0));
        CHECK_NULL(list.Peek());
        CHECK_EQUAL(1u, list.Tag());
    }

    TEST(Clear_WithTheCurrentHead_EmptiesAndRaisesTheTag)
    {
        AtomicList list;
        list.Init();
        AtomicNode node = {};
        list.Reset(&node, 7);
        AtomicNode other = {};
        CHECK_NULL(list.Clear(&other, 7));
        CHECK_NULL(list.Clear(&node, 6));
        CHECK_EQUAL(&node, list.Peek());
        CHECK_EQUAL(&node, list.Clear(&node, 7));
        CHECK_NULL(list.Peek());
        CHECK_EQUAL(8u, list.Tag());
    }

    TEST(Touch_And_Reset_SetBothWords)
    {
        AtomicList list;
        list.Init();
        AtomicNode node = {};
        list.Reset(&node, 3);
        uint64_t tag = 0;
        CHECK_EQUAL(&node, list.Load(tag));
        CHECK_EQUAL(3u, tag);
        list.Touch(4);
        CHECK_NULL(list.Load(tag));
        CHECK_EQUAL(4u, tag);
    }
}

UNIT_TEST_SUITE(AtomicChains)
{
    TEST(PushAll_PutsTheChainOnTop_InItsOrder)
    {
        AtomicStack* stack = CreateAtomicStack();
        AtomicNode bottom = {};
        bottom.data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(9));
        stack->Push(&bottom);
        AtomicNode nodes[3];
        LinkChain(nodes, 3);
        stack->PushAll(&nodes[0], &nodes[2]);
        const intptr_t expected[] = { 1, 2, 3, 9 };
        for (intptr_t identifier : expected)
        {
            AtomicNode* node = stack->Pop();
            CHECK_NOT_NULL(node);
            if (node != nullptr)
                CHECK_EQUAL(identifier, Identifier(node));
        }
        CHECK(stack->IsEmpty());
        DestroyAtomicStack(stack);
    }

    TEST(EnqueueAll_AppendsTheChain_InItsOrder)
    {
        AtomicQueue* queue = CreateAtomicQueue(kMemThread);
        CHECK(queue->IsEmpty());
        AtomicNode* nodes[4];
        for (int i = 0; i < 4; ++i)
        {
            nodes[i] = new (kMemThread, 8, __FILE__, __LINE__) AtomicNode();
            nodes[i]->data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(i + 1));
        }
        queue->Enqueue(nodes[0]);
        nodes[1]->SetNext(nodes[2]);
        nodes[2]->SetNext(nodes[3]);
        queue->EnqueueAll(nodes[1], nodes[3]);
        CHECK(!queue->IsEmpty());
        for (intptr_t identifier = 1; identifier <= 4; ++identifier)
        {
            AtomicNode* node = queue->Dequeue();
            CHECK_NOT_NULL(node);
            if (node == nullptr)
                continue;
            CHECK_EQUAL(identifier, Identifier(node));
            free_alloc_internal(node, kMemThread);
        }
        CHECK(queue->IsEmpty());
        DestroyAtomicQueue(queue, kMemThread);
    }
}

INTEGRATION_TEST_SUITE(AtomicListThreads)
{
    TEST_FIXTURE(ConcurrentAddFixture, ConcurrentAdds_UnderOneGeneration_AllArrive)
    {
        Run();
        int count = 0;
        bool seen[kThreads * kNodesPerThread] = {};
        for (AtomicNode* node = m_List.Peek(); node != nullptr; node = node->Next())
        {
            const intptr_t identifier = Identifier(node);
            CHECK(!seen[identifier]);
            seen[identifier] = true;
            ++count;
        }
        CHECK_EQUAL(kThreads * kNodesPerThread, count);
        for (int added : m_Added)
            CHECK_EQUAL(static_cast<int>(kNodesPerThread), added);
    }
}
