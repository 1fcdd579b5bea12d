#include "Runtime/Jobs/ThreadJobIndex.h"

#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/AtomicStack.h"


namespace ThreadJobIndex
{
    ThreadSpecificValue<uint32_t> gActiveJobIndex;

    namespace
    {
        // A node's index is its position in the array.
        struct JobIndexPool
        {
            AtomicNode nodes[kMaxJobIndices];
            AtomicStack stack;
            JobIndexPool()
            {
                for (uint32_t i = 0; i < kMaxJobIndices; ++i)
                    nodes[i].SetNext(i + 1 < kMaxJobIndices ? &nodes[i + 1] : nullptr);
                stack.PushAll(&nodes[0], &nodes[kMaxJobIndices - 1]);
            }
        };

        JobIndexPool& g_ManagedJobIndexPool()
        {
            static JobIndexPool pool;
            return pool;
        }
    }

    uint32_t AllocActiveJobIndex(uint32_t flags)
    {
        JobIndexPool& pool = g_ManagedJobIndexPool();
        AtomicNode* node = pool.stack.Pop();
        if (node == nullptr)
        {
            DebugStringToFile("ThreadJobIndex::AllocActiveJobIndex: all 128 job indices are in use; no more than 128 threads may run jobs at once.",
                __FILE__, __LINE__, -1, kError | kFatal);
            return 0;
        }
        const uint32_t index = uint32_t(node - pool.nodes);
        const uint32_t value = (flags & ~kIndexMask & ~kIndexHeldBit) | kIndexHeldBit | index;
        gActiveJobIndex = value;
        return value;
    }

    void FreeActiveJobIndex()
    {
        const uint32_t value = gActiveJobIndex;
        if ((value & kIndexHeldBit) == 0)
            return;
        JobIndexPool& pool = g_ManagedJobIndexPool();
        pool.stack.Push(&pool.nodes[value & kIndexMask]);
        gActiveJobIndex = 0;
    }
}
