#include "Runtime/Misc/EndOfFrameCallbacks.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <atomic>

UNIT_TEST_SUITE(EndOfFrameCallbacks)
{
    // Sets its bit of the shared counter and disposes of itself.
    class EOFCallback : public EndOfFrameCallback
    {
    public:
        EOFCallback(uint32_t bit, std::atomic<uint32_t>* counter) : m_Bit(bit), m_Counter(counter) {}

        void operator()() override
        {
            m_Counter->fetch_add(1u << m_Bit);
            this->~EOFCallback();
            free_alloc_internal(this, kMemThread);
        }

    private:
        uint32_t m_Bit;
        std::atomic<uint32_t>* m_Counter;
    };

    EOFCallback* CreateEOFCallback(uint32_t bit, std::atomic<uint32_t>* counter)
    {
        return new (kMemThread, 8, __FILE__, __LINE__) EOFCallback(bit, counter);
    }

    void EOFJobFunc(void* userData, unsigned index)
    {
        std::atomic<uint32_t>* counter = static_cast<std::atomic<uint32_t>*>(userData);
        EndOfFrameCallbacks::Enqueue(CreateEOFCallback(index, counter), index % 2 == 0);
    }

    TEST(EOFCallbacks_GetCalled)
    {
        std::atomic<uint32_t> counter(0);
        for (uint32_t i = 0; i < 31; ++i)
            EndOfFrameCallbacks::Enqueue(CreateEOFCallback(i, &counter), i % 2 == 0);

        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(715827882u, counter.load());
        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(2147483647u, counter.load());
    }

    TEST(EOFCallbacks_GetCalledWhenEnqueuedFromJobs)
    {
        std::atomic<uint32_t> counter(0);
        JobFence fence;
        ScheduleJobForEachInternal(fence, &EOFJobFunc, &counter, 31, nullptr, static_cast<JobPriority>(0));
        SyncFence(fence);

        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(715827882u, counter.load());
        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(2147483647u, counter.load());
    }
}
