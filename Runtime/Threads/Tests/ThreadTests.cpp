#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/ExtendedAtomicOps.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadHelper.h"
#include "Runtime/Threads/ThreadSpecificValue.h"

#include <errno.h>
#include <pthread.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ThreadTestsDetail
{
    struct ProfilerNameCase
    {
        const char* name;
        const char* group;
        const char* threadName;
    };

    void ProfilerNameCases(Testing::TestCaseEmitter<ProfilerNameCase>& emitter)
    {
        emitter.WithName("GroupAndName").WithValues(ProfilerNameCase{ "Loading.AsyncRead", "Loading", "AsyncRead" });
        emitter.WithName("NoDot").WithValues(ProfilerNameCase{ "Worker", "Other Threads", "Worker" });
        emitter.WithName("LeadingDot").WithValues(ProfilerNameCase{ ".Hidden", "", "Hidden" });
        emitter.WithName("OnlyTheFirstDot").WithValues(ProfilerNameCase{ "Job.Worker.3", "Job", "Worker.3" });
        emitter.WithName("Unnamed").WithValues(ProfilerNameCase{ "", "Other Threads", "#1234" });
    }

    struct SystemNameCase
    {
        const char* name;
        const char* systemName;
    };

    void SystemNameCases(Testing::TestCaseEmitter<SystemNameCase>& emitter)
    {
        emitter.WithName("Short").WithValues(SystemNameCase{ "Loading.Read", "Loading.Read" });
        emitter.WithName("Exactly15").WithValues(SystemNameCase{ "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO" });
        emitter.WithName("Long").WithValues(SystemNameCase{ "Profiler.Dispatcher", "Profiler.Dispat" });
        // "é" would straddle the cut: it goes whole.
        emitter.WithName("Utf8AtTheCut").WithValues(SystemNameCase{ "ABCDEFGHIJKLMN\xC3\xA9", "ABCDEFGHIJKLMN" });
    }

    struct SleepCase
    {
        double seconds;
        int64_t wholeSeconds;
        int64_t nanoseconds;
    };

    void SleepCases(Testing::TestCaseEmitter<SleepCase>& emitter)
    {
        emitter.WithName("OneAndAHalf").WithValues(SleepCase{ 1.5, 1, 500000000 });
        emitter.WithName("BelowOneMicrosecond").WithValues(SleepCase{ 0.0000004, 0, 0 });
        emitter.WithName("TenMilliseconds").WithValues(SleepCase{ 0.01, 0, 10000000 });
        emitter.WithName("Zero").WithValues(SleepCase{ 0.0, 0, 0 });
        // Negative values take the floor.
        emitter.WithName("MinusAHalf").WithValues(SleepCase{ -0.5, -1, 500000000 });
    }

    // A profiler instance of the test's own, listening for new threads.
    struct ProfilerListener
    {
        ProfilerListener()
            : profiler(kMemTest)
            , previous(profiling::Profiler::s_ProfilerInstance.exchange(&profiler))
        {
            profiling::Profiler::RegisterNewThreadCallback(&OnNewThread, this);
        }

        ~ProfilerListener()
        {
            profiling::Profiler::UnregisterNewThreadCallback(&OnNewThread, this);
            profiling::Profiler::s_ProfilerInstance.store(previous);
        }

        // Called on the registering thread; read after joining it.
        static void OnNewThread(const profiling::ProfilerThreadDesc* thread, void* userData)
        {
            ProfilerListener* self = static_cast<ProfilerListener*>(userData);
            Mutex::AutoLock lock(self->mutex);
            self->groups.push_back(thread->groupName);
            self->names.push_back(thread->name);
        }

        profiling::Profiler profiler;
        profiling::Profiler* previous;
        Mutex mutex;
        std::vector<std::string> groups;
        std::vector<std::string> names;
    };

    struct ThreadProbe
    {
        Thread* thread;
        ThreadId id;
        bool isMainThread;
        bool sawQuit;
        char systemName[16];
        int niceness;
        Semaphore proceed;
    };

    void* RecordIdentity(void* userData)
    {
        ThreadProbe* probe = static_cast<ThreadProbe*>(userData);
        probe->id = CurrentThread::GetID();
        probe->isMainThread = CurrentThread::IsMainThread();
        pthread_getname_np(pthread_self(), probe->systemName, sizeof(probe->systemName));
        return nullptr;
    }

    void* WaitForQuit(void* userData)
    {
        ThreadProbe* probe = static_cast<ThreadProbe*>(userData);
        while (!probe->thread->IsQuitSignaled())
            Thread::YieldProcessor();
        probe->sawQuit = true;
        return nullptr;
    }

    void* ReportNicenessWhenAsked(void* userData)
    {
        ThreadProbe* probe = static_cast<ThreadProbe*>(userData);
        probe->proceed.WaitForSignal();
        errno = 0;
        probe->niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        return nullptr;
    }

    void* JoinItself(void* userData)
    {
        static_cast<ThreadProbe*>(userData)->thread->WaitForExit(false);
        return nullptr;
    }

    ThreadSpecificValue<int> gThreadValue;

    void* ReadThreadValue(void* userData)
    {
        *static_cast<int*>(userData) = gThreadValue;
        gThreadValue = 99;
        return nullptr;
    }

    void* TryLockElsewhere(void* userData)
    {
        Mutex* mutex = static_cast<Mutex*>(userData);
        const bool taken = mutex->TryLock();
        if (taken)
            mutex->Unlock();
        return reinterpret_cast<void*>(static_cast<intptr_t>(taken));
    }

    struct TryLockProbe
    {
        Mutex* mutex;
        bool taken;
    };

    void* TryLockAndRecord(void* userData)
    {
        TryLockProbe* probe = static_cast<TryLockProbe*>(userData);
        probe->taken = TryLockElsewhere(probe->mutex) != nullptr;
        return nullptr;
    }
}

using namespace ThreadTestsDetail;

UNIT_TEST_SUITE(Thread)
{
    PARAMETRIC_TEST(ProfilerNames_SplitAtTheFirstDot, ProfilerNameCases, ProfilerNameCase testCase)
    {
        core::string group(kMemTempAlloc);
        core::string threadName(kMemTempAlloc);
        Thread::GetProfilerNames(core::string(testCase.name), static_cast<ThreadId>(1234), group, threadName);
        CHECK_EQUAL(testCase.group, group.c_str());
        CHECK_EQUAL(testCase.threadName, threadName.c_str());
    }

    PARAMETRIC_TEST(SystemThreadName_IsCutTo15Bytes, SystemNameCases, SystemNameCase testCase)
    {
        char systemName[16];
        ThreadHelper::GetSystemThreadName(testCase.name, systemName);
        CHECK_EQUAL(testCase.systemName, static_cast<const char*>(systemName));
    }

    PARAMETRIC_TEST(SleepInSeconds_WholeSecondsAndMicroseconds, SleepCases, SleepCase testCase)
    {
        int64_t wholeSeconds = -99;
        int64_t nanoseconds = -99;
        ThreadHelper::SecondsToSleepDuration(testCase.seconds, wholeSeconds, nanoseconds);
        CHECK_EQUAL(testCase.wholeSeconds, wholeSeconds);
        CHECK_EQUAL(testCase.nanoseconds, nanoseconds);
    }

    TEST(Run_RegistersWithTheProfiler_UnderGroupAndName)
    {
        ProfilerListener listener;
        ThreadProbe named = {};
        Thread namedThread;
        namedThread.SetName("Loading.AsyncRead");
        namedThread.Run(&RecordIdentity, &named);
        namedThread.WaitForExit();

        ThreadProbe unnamed = {};
        Thread unnamedThread;
        unnamedThread.Run(&RecordIdentity, &unnamed);
        unnamedThread.WaitForExit();

        CHECK_EQUAL(2u, listener.groups.size());
        if (listener.groups.size() != 2)
            return;
        CHECK_EQUAL("Loading", listener.groups[0].c_str());
        CHECK_EQUAL("AsyncRead", listener.names[0].c_str());
        CHECK_EQUAL("Other Threads", listener.groups[1].c_str());
        const std::string expected = "#" + std::to_string(static_cast<uint64_t>(unnamed.id));
        CHECK_EQUAL(expected.c_str(), listener.names[1].c_str());
    }

    TEST(Run_GivesTheSystemTheCutName_AndKeepsTheFullOne)
    {
        ThreadProbe probe = {};
        Thread thread;
        thread.SetName("Profiler.Dispatcher");
        thread.Run(&RecordIdentity, &probe);
        thread.WaitForExit();
        CHECK_EQUAL("Profiler.Dispat", static_cast<const char*>(probe.systemName));
        CHECK_EQUAL("Profiler.Dispatcher", thread.GetName().c_str());
    }

    TEST(IsMainThread_OnlyOnTheThreadThatStartedTheEngine)
    {
        CHECK(CurrentThread::IsMainThread());
        CHECK(CurrentThreadIsMainThread());
        ThreadProbe probe = {};
        Thread thread;
        thread.Run(&RecordIdentity, &probe);
        thread.WaitForExit();
        CHECK(!probe.isMainThread);
        CHECK(!CurrentThread::EqualsID(probe.id));
    }

    TEST(SignalQuit_IsSeenByTheEntryFunction_AndRunClearsIt)
    {
        Thread thread;
        ThreadProbe probe = {};
        probe.thread = &thread;
        thread.Run(&WaitForQuit, &probe);
        CHECK(thread.IsRunning());
        CHECK(!thread.IsQuitSignaled());
        thread.WaitForExit(true);
        CHECK(probe.sawQuit);
        CHECK(!thread.IsRunning());
        CHECK(thread.IsQuitSignaled());

        // A stopped thread runs again, with the flag cleared.
        probe.sawQuit = false;
        thread.Run(&WaitForQuit, &probe);
        CHECK(!thread.IsQuitSignaled());
        thread.SignalQuit();
        thread.WaitForExit(false);
        CHECK(probe.sawQuit);
    }

    TEST(WaitForExit_OnAThreadThatIsNotRunning_DoesNotSignalQuit)
    {
        Thread neverStarted;
        neverStarted.WaitForExit(true);
        CHECK(!neverStarted.IsQuitSignaled());

        Thread finished;
        ThreadProbe probe = {};
        finished.Run(&RecordIdentity, &probe);
        while (finished.IsRunning())
            CurrentThread::Yield();
        finished.WaitForExit(true);
        CHECK(!finished.IsQuitSignaled());
    }

    TEST(SetPriority_Lowered_AppliesToTheRunningThread)
    {
        Thread thread;
        ThreadProbe probe = {};
        thread.Run(&ReportNicenessWhenAsked, &probe);
        thread.SetPriority(kNormalPriority);
        CHECK_EQUAL(kNormalPriority, thread.GetPriority());
        thread.SetPriority(kLowPriority);
        probe.proceed.Signal();
        thread.WaitForExit();
        CHECK_EQUAL(kLowPriority, thread.GetPriority());
        CHECK_EQUAL(19, probe.niceness);
    }

    TEST(SetPriority_BeforeRun_IsAppliedAfterStartUp)
    {
        Thread thread;
        ThreadProbe probe = {};
        thread.SetPriority(kBelowNormalPriority);
        thread.Run(&ReportNicenessWhenAsked, &probe);
        probe.proceed.Signal();
        thread.WaitForExit();
        CHECK_EQUAL(19, probe.niceness);
    }

    TEST(WaitForExit_OnItself_ReportsAndThenTriesTheJoin)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "***Thread 'Loading.Self' tried to join itself!***");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error joining threads: 35");
        // The failed self-join drops the handle, so nobody waits for the
        // thread's last steps: its object must outlive the test. The name
        // fits inside the string, so the object holds no heap block.
        static Thread thread;
        thread.SetName("Loading.Self");
        static ThreadProbe probe = {};
        probe.thread = &thread;
        thread.Run(&JoinItself, &probe);
        while (thread.IsRunning())
            CurrentThread::Yield();
        thread.WaitForExit(false);
        CHECK(!thread.IsRunning());
    }

    TEST(ThreadSpecificValue_IsPerThread_AndDroppedByTheCleanUp)
    {
        gThreadValue = 7;
        int seenElsewhere = -1;
        Thread thread;
        thread.Run(&ReadThreadValue, &seenElsewhere);
        thread.WaitForExit();
        CHECK_EQUAL(0, seenElsewhere);
        CHECK_EQUAL(7, static_cast<int>(gThreadValue));

        ThreadSpecificValue<int>::ReinitializeTLS(&gThreadValue);
        CHECK_EQUAL(0, static_cast<int>(gThreadValue));
    }

    TEST(Mutex_TryLock_IsRecursiveForTheHolder_AndFailsElsewhere)
    {
        Mutex mutex;
        mutex.Lock();
        CHECK(mutex.TryLock());
        mutex.Unlock();

        TryLockProbe probe = { &mutex, true };
        Thread thread;
        thread.Run(&TryLockAndRecord, &probe);
        thread.WaitForExit();
        CHECK(!probe.taken);

        mutex.Unlock();
        thread.Run(&TryLockAndRecord, &probe);
        thread.WaitForExit();
        CHECK(probe.taken);
    }
}
