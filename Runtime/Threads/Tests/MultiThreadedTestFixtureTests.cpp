#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/MultiThreadedTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <stdlib.h>

UNIT_TEST_SUITE(MultiThreadedTestFixture)
{
    class MultiThreadedTestSpy : public MultiThreadedTestFixture
    {
    public:
        MultiThreadedTestSpy()
            : MultiThreadedTestFixture(2, GetStartProcessor(), 65536, 0)
            , m_BeforeInvoked(false)
            , m_AfterInvoked(false)
            , m_ThreadIndexSeen{ 0, 0 }
            , m_Details(nullptr)
        {
        }

        void Before() override { m_BeforeInvoked = true; }
        // Each worker writes only its own marker.
        void ThreadFunc(unsigned long threadIndex) override { m_ThreadIndexSeen[threadIndex] = 1; }
        void After() override { m_AfterInvoked = true; }

        bool BeforeInvoked() const { return m_BeforeInvoked; }
        bool AfterInvoked() const { return m_AfterInvoked; }
        bool ThreadIndexSeen(int index) const { return m_ThreadIndexSeen[index] == 1; }

    protected:
        bool m_BeforeInvoked;
        bool m_AfterInvoked;
        int m_ThreadIndexSeen[2];
        const UnitTest::TestDetails* m_Details;
    };

    // Saves the stress-mode variable when built and writes it back when
    // destroyed (an unset variable comes back as the empty text).
    class MultiThreadedTestStressModeSpy : public MultiThreadedTestFixture
    {
    public:
        MultiThreadedTestStressModeSpy()
            : MultiThreadedTestFixture(2, GetStartProcessor(), 65536, 0)
            , m_StressTestModeInitInvoked(false)
            , m_SavedValue(kMemString)
            , m_Details(nullptr)
        {
            const char* value = getenv("OZMAR_NATIVE_TESTS_STRESS_MODE");
            m_SavedValue.assign(value != nullptr ? value : "");
        }

        ~MultiThreadedTestStressModeSpy() override { setenv("OZMAR_NATIVE_TESTS_STRESS_MODE", m_SavedValue.c_str(), 1); }

        void StressTestModeInit() override { m_StressTestModeInitInvoked = true; }
        void ThreadFunc(unsigned long) override {}

        bool StressTestModeInitInvoked() const { return m_StressTestModeInitInvoked; }

    protected:
        bool m_StressTestModeInitInvoked;
        core::string m_SavedValue;
        const UnitTest::TestDetails* m_Details;
    };

    TEST_FIXTURE(MultiThreadedTestSpy, ThreadCountIsCorrect)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        CHECK_EQUAL(2ul, static_cast<unsigned long>(GetThreadsCount()));
    }

    TEST_FIXTURE(MultiThreadedTestSpy, BeforeInvoked)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        Run();
        CHECK(BeforeInvoked());
    }

    TEST_FIXTURE(MultiThreadedTestSpy, AfterInvoked)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        Run();
        CHECK(AfterInvoked());
    }

    TEST_FIXTURE(MultiThreadedTestSpy, ThreadFuncInvokedForAllThreads)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        Run();
        CHECK(ThreadIndexSeen(0));
        CHECK(ThreadIndexSeen(1));
    }

    TEST_FIXTURE(MultiThreadedTestStressModeSpy, StressModeInitInvoked)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        setenv("OZMAR_NATIVE_TESTS_STRESS_MODE", "1", 1);
        Run();
        CHECK(StressTestModeInitInvoked());
    }

    TEST_FIXTURE(MultiThreadedTestStressModeSpy, StressModeInitNotInvoked)
    {
        m_Details = *UnitTest::CurrentTest::Details();
        unsetenv("OZMAR_NATIVE_TESTS_STRESS_MODE");
        Run();
        CHECK(!StressTestModeInitInvoked());
    }
}
