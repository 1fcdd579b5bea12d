#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Posix/PlatformThread.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

#include <errno.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace PlatformThreadTestsDetail
{
    int OwnNiceness()
    {
        errno = 0;
        return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    }

    // A system that leaves every niceness as it is.
    int RefuseNiceness(pid_t, int)
    {
        errno = EACCES;
        return -1;
    }

    struct ScopedRefusingSystem
    {
        ScopedRefusingSystem()
            : previous(PlatformThreadInternal::SetNicenessFunctionForTests(&RefuseNiceness))
        {
        }
        ~ScopedRefusingSystem() { PlatformThreadInternal::SetNicenessFunctionForTests(previous); }
        PlatformThreadInternal::SetNicenessFunction previous;
    };

    struct NicenessCase
    {
        int creatorNiceness; // the new thread inherits it as its base
        ThreadPriority priority;
        bool refused;
        int expectedNiceness;
        ThreadPriority expectedPriority;
    };

    void NicenessCases(Testing::TestCaseEmitter<NicenessCase>& emitter)
    {
        emitter.WithName("LowFromZero").WithValues(NicenessCase{ 0, kLowPriority, false, 19, kLowPriority });
        emitter.WithName("BelowNormalFromZero").WithValues(NicenessCase{ 0, kBelowNormalPriority, false, 19, kBelowNormalPriority });
        emitter.WithName("LowFrom18").WithValues(NicenessCase{ 18, kLowPriority, false, 19, kLowPriority });
        // Target 20 reads back as 19, the base: the thread counts as normal.
        emitter.WithName("LowFrom19").WithValues(NicenessCase{ 19, kLowPriority, false, 19, kNormalPriority });
        emitter.WithName("LowRefused").WithValues(NicenessCase{ 0, kLowPriority, true, 0, kNormalPriority });
        emitter.WithName("NormalStaysAtTheBase").WithValues(NicenessCase{ 5, kNormalPriority, false, 5, kNormalPriority });
    }

    struct NicenessRun
    {
        NicenessCase testCase;
        Semaphore proceed;
        int niceness = -100;
        ThreadPriority priority = kNormalPriority;
    };

    void* ReportNiceness(void* userData)
    {
        NicenessRun* run = static_cast<NicenessRun*>(userData);
        run->proceed.WaitForSignal();
        run->niceness = OwnNiceness();
        return nullptr;
    }

    // Runs on a thread of its own, so that the niceness it takes on is
    // inherited by the thread under test and dies with it.
    void* CreateAtNiceness(void* userData)
    {
        NicenessRun* run = static_cast<NicenessRun*>(userData);
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), run->testCase.creatorNiceness);
        Thread thread;
        thread.SetPriority(run->testCase.priority);
        thread.Run(&ReportNiceness, run);
        run->priority = thread.GetPriority();
        run->proceed.Signal();
        thread.WaitForExit();
        return nullptr;
    }

    struct StackProbe
    {
        size_t stackSize = 0;
    };

    void* ReadStackSize(void* userData)
    {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            pthread_attr_getstacksize(&attributes, &static_cast<StackProbe*>(userData)->stackSize);
            pthread_attr_destroy(&attributes);
        }
        return nullptr;
    }

}

using namespace PlatformThreadTestsDetail;

UNIT_TEST_SUITE(PlatformThread)
{
    PARAMETRIC_TEST(Priority_IsAppliedAsNicenessOverTheBase, NicenessCases, NicenessCase testCase)
    {
        ScopedRefusingSystem* refusing = testCase.refused ? new ScopedRefusingSystem() : nullptr;
        NicenessRun run;
        run.testCase = testCase;
        Thread creator;
        creator.Run(&CreateAtNiceness, &run);
        creator.WaitForExit();
        delete refusing;

        CHECK_EQUAL(testCase.expectedNiceness, run.niceness);
        CHECK_EQUAL(int(testCase.expectedPriority), int(run.priority));
    }

    TEST(StackSize_IsTheOneAskedFor)
    {
        StackProbe probe;
        Thread thread;
        thread.Run(&ReadStackSize, &probe, 1024 * 1024);
        thread.WaitForExit();
        CHECK_EQUAL(size_t(1024 * 1024), probe.stackSize);
    }

    TEST(StackSizeZero_IsTheSystemDefault)
    {
        StackProbe systemDefault;
        pthread_t plain;
        CHECK_EQUAL(0, pthread_create(&plain, nullptr, &ReadStackSize, &systemDefault));
        pthread_join(plain, nullptr);

        StackProbe probe;
        Thread thread;
        thread.Run(&ReadStackSize, &probe, 0);
        thread.WaitForExit();
        CHECK(systemDefault.stackSize != 0);
        CHECK_EQUAL(systemDefault.stackSize, probe.stackSize);
    }
}
