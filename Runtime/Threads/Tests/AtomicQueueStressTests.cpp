#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Threads/Tests/AtomicStressTestCommon.h"

namespace
{
    class AtomicQueueAdapter : public AtomicContainerAdapter
    {
    public:
        AtomicQueueAdapter() : m_Queue(CreateAtomicQueue(kMemThread)) {}
        ~AtomicQueueAdapter() { DestroyAtomicQueue(m_Queue, kMemThread); }

        void Put(AtomicNode* node) override { m_Queue->Enqueue(node); }
        AtomicNode* Get() override { return m_Queue->Dequeue(); }

    private:
        AtomicQueue* m_Queue;
    };
}

UNIT_TEST_SUITE(AtomicQueueStress)
{
    TEST_FIXTURE(AtomicContainersStressTestFixtureBase<AtomicQueueAdapter>, AtomicQueueConcurrent)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        Run();
    }
}
