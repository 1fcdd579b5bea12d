#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/AtomicStack.h"
#include "Runtime/Threads/Tests/AtomicStressTestCommon.h"

namespace
{
    class AtomicStackAdapter : public AtomicContainerAdapter
    {
    public:
        AtomicStackAdapter() : m_Stack(CreateAtomicStack()) {}
        ~AtomicStackAdapter() { DestroyAtomicStack(m_Stack); }

        void Put(AtomicNode* node) override { m_Stack->Push(node); }
        AtomicNode* Get() override { return m_Stack->Pop(); }

    private:
        AtomicStack* m_Stack;
    };
}

UNIT_TEST_SUITE(AtomicStackStress)
{
    TEST_FIXTURE(AtomicContainersStressTestFixtureBase<AtomicStackAdapter>, AtomicStackConcurrent)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        Run();
    }
}
