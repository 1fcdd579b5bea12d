#pragma once
// Test support, private to the lock-free container suites: one fixture that
// runs every processor against two containers of 30 nodes and proves that
// no node is lost, duplicated or held by two threads at once.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/AtomicOps.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"

#include <stdint.h>

class AtomicContainerAdapter
{
public:
    virtual void Put(AtomicNode* node) = 0;
    // Null when the container is empty.
    virtual AtomicNode* Get() = 0;

protected:
    ~AtomicContainerAdapter() = default;
};

template<typename Adapter>
class AtomicContainersStressTestFixtureBase : public MultiThreadedTestFixture
{
public:
    enum
    {
        kNodeCount = 30
    };

    AtomicContainersStressTestFixtureBase()
        : MultiThreadedTestFixture(GetSuggestedThreadsCount(), GetStartProcessor(), 65536, 0)
        , m_FailureCount(0)
        , m_IterationsPerThread(8192)
        , m_Details(nullptr)
    {
    }

    void StressTestModeInit() override { m_IterationsPerThread = 0x10000000; }

    void Before() override
    {
        for (int k = 0; k < kNodeCount; ++k)
        {
            AtomicNode* node = new (kMemThread, 8, __FILE__, __LINE__) AtomicNode();
            node->data[0] = reinterpret_cast<void*>(static_cast<intptr_t>(k + 1));
            node->data[1] = nullptr;
            node->data[2] = nullptr;
            m_Nodes[k] = node;
        }
        for (int k = 0; k < kNodeCount; ++k)
            m_Containers[k < kNodeCount / 2 ? 0 : 1].Put(m_Nodes[k]);
    }

    void ThreadFunc(unsigned long threadIndex) override
    {
        if (m_IterationsPerThread == 0)
            return;
        Adapter& source = m_Containers[threadIndex % 2];
        Adapter& destination = m_Containers[(threadIndex + 1) % 2];
        for (unsigned int iteration = 0; iteration < m_IterationsPerThread; ++iteration)
        {
            // Every thread stops soon after the first failure anywhere.
            if (atomic_load(&m_FailureCount) > 0)
                return;
            if (AtomicNode* node = source.Get())
            {
                if (CheckNode(node))
                    destination.Put(node);
            }
            if (AtomicNode* node = destination.Get())
            {
                if (CheckNode(node))
                    source.Put(node);
            }
        }
    }

    void After() override
    {
        uint32_t seenMask = 0;
        for (Adapter& container : m_Containers)
        {
            while (AtomicNode* node = container.Get())
            {
                const intptr_t identifier = Identifier(node);
                if (identifier < 1 || identifier > kNodeCount)
                {
                    AtomicIncrement(&m_FailureCount);
                    free_alloc_internal(node, kMemThread);
                    continue;
                }
                const uint32_t bit = 1u << (identifier - 1);
                CHECK_EQUAL(0u, seenMask & bit);
                seenMask |= bit;
                free_alloc_internal(node, kMemThread);
            }
        }
        if (seenMask != 0x3FFFFFFFu)
            AtomicIncrement(&m_FailureCount);
        CHECK(atomic_load(&m_FailureCount) <= 0);
    }

protected:
    static intptr_t Identifier(const AtomicNode* node) { return reinterpret_cast<intptr_t>(node->data[0]); }

    // The guard word (the low half of data word 1) is raised while a thread
    // holds the node: a second holder sees it raised.
    bool CheckNode(AtomicNode* node)
    {
        const intptr_t identifier = Identifier(node);
        bool good = identifier >= 1 && identifier <= kNodeCount;
        if (good)
        {
            int* guard = reinterpret_cast<int*>(&node->data[1]);
            if (AtomicAdd(guard, 1) != 1)
                good = false;
            else if (AtomicSub(guard, 1) != 0)
                good = false;
        }
        if (!good)
            AtomicIncrement(&m_FailureCount);
        return good;
    }

    int m_FailureCount;
    unsigned int m_IterationsPerThread;
    AtomicNode* m_Nodes[kNodeCount];
    // 0 feeds the even threads, 1 the odd ones.
    Adapter m_Containers[2];
    const UnitTest::TestDetails* m_Details;
};
