// What the end-of-frame suite leaves out: re-entrant enqueues, destruction
// with both queues filled, and the delayed deletion of owned objects.

#include "Runtime/Misc/DelayedDeletor.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Testing/Testing.h"

#include <vector>

struct EndOfFrameCallbacksTestAccess
{
    static void Enqueue(EndOfFrameCallbacks& callbacks, EndOfFrameCallback* callback, bool nextFrame)
    {
        callbacks.EnqueueImpl(callback, nextFrame);
    }
};

UNIT_TEST_SUITE(EndOfFrameCallbacksOperations)
{
    // Appends its tag to a log; optionally enqueues one more callback from
    // inside its run.
    class LoggingCallback : public EndOfFrameCallback
    {
    public:
        LoggingCallback(std::vector<int>* log, int tag, LoggingCallback* chained = nullptr, bool chainedNextFrame = false)
            : m_Log(log), m_Tag(tag), m_Chained(chained), m_ChainedNextFrame(chainedNextFrame)
        {
        }

        void operator()() override
        {
            m_Log->push_back(m_Tag);
            if (m_Chained != nullptr)
                EndOfFrameCallbacks::Enqueue(m_Chained, m_ChainedNextFrame);
        }

    private:
        std::vector<int>* m_Log;
        int m_Tag;
        LoggingCallback* m_Chained;
        bool m_ChainedNextFrame;
    };

    TEST(Enqueue_DuringDrain_RunsInSameDrainUnlessForNextFrame)
    {
        std::vector<int> log;
        LoggingCallback sameFrame(&log, 2);
        LoggingCallback nextFrame(&log, 4);
        LoggingCallback second(&log, 3, &nextFrame, true);
        LoggingCallback first(&log, 1, &sameFrame, false);
        EndOfFrameCallbacks::Enqueue(&first, false);
        EndOfFrameCallbacks::Enqueue(&second, false);

        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(3u, log.size());
        CHECK(log == std::vector<int>({ 1, 3, 2 }));

        EndOfFrameCallbacks::DequeAll();
        CHECK(log == std::vector<int>({ 1, 3, 2, 4 }));
    }

    TEST(EmptyDrain_OnlyMovesToTheOtherQueue)
    {
        std::vector<int> log;
        LoggingCallback callback(&log, 7);
        EndOfFrameCallbacks::DequeAll();
        EndOfFrameCallbacks::Enqueue(&callback, true);
        EndOfFrameCallbacks::DequeAll();
        CHECK(log.empty());
        EndOfFrameCallbacks::DequeAll();
        CHECK(log == std::vector<int>({ 7 }));
    }

    TEST(Destruction_RunsEverythingStillQueued_InBothQueues)
    {
        std::vector<int> log;
        LoggingCallback current(&log, 1);
        LoggingCallback next(&log, 2);
        {
            EndOfFrameCallbacks callbacks;
            EndOfFrameCallbacksTestAccess::Enqueue(callbacks, &next, true);
            EndOfFrameCallbacksTestAccess::Enqueue(callbacks, &current, false);
        }
        CHECK(log == std::vector<int>({ 1, 2 }));
    }

    // Counts its destructions; owns a block of its own, freed under its own
    // label, as a cache's table does.
    struct OwnedTable
    {
        explicit OwnedTable(int* destroyed)
            : m_Destroyed(destroyed)
            , m_Buckets(malloc_internal(256, 16, kMemTypeTree, kAllocateOptionNone, __FILE__, __LINE__))
        {
        }
        ~OwnedTable()
        {
            free_alloc_internal(m_Buckets, kMemTypeTree);
            ++*m_Destroyed;
        }

        int* m_Destroyed;
        void* m_Buckets;
    };

    TEST(DelayedDeletor_FreesTheObjectAtTheDrain)
    {
        int destroyed = 0;
        DelayedDeletor<OwnedTable>::Schedule(OZMAR_NEW(OwnedTable, kMemTypeTree)(&destroyed), kMemTypeTree);
        DelayedDeletor<OwnedTable>::Schedule(OZMAR_NEW(OwnedTable, kMemTypeTree)(&destroyed), kMemTypeTree, true);
        CHECK_EQUAL(0, destroyed);
        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(1, destroyed);
        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(2, destroyed);
    }

    TEST(DelayedDeletor_WithoutObject_FreesOnlyItself)
    {
        DelayedDeletor<OwnedTable>::Schedule(nullptr, kMemTypeTree);
        EndOfFrameCallbacks::DequeAll();
    }
}
