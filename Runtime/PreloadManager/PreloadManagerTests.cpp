// The preload manager on its real loading thread: the order operations are
// taken and integrated in, what holds integration back, the budgets, the
// loading thread's stack and start, and stopping with work left.

#include "Runtime/PreloadManager/PreloadManager.h"

#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <atomic>
#include <string>
#include "Runtime/Core/SanitizerBuild.h"

namespace
{
    // What the operations did, in the order they did it ("P:a" performed a,
    // "I:a" integrated a, "C:a" completed a), from both threads.
    class EventLog
    {
    public:
        void Add(const char* kind, const std::string& name)
        {
            Mutex::AutoLock lock(m_Mutex);
            if (!m_Text.empty())
                m_Text += ' ';
            m_Text += std::string(kind) + ":" + name;
        }
        std::string Get()
        {
            Mutex::AutoLock lock(m_Mutex);
            return m_Text;
        }
        // The names of one kind of event: "a b c".
        std::string Names(char kind)
        {
            const std::string text = Get();
            std::string names;
            for (size_t start = 0; start < text.size();)
            {
                size_t end = text.find(' ', start);
                if (end == std::string::npos)
                    end = text.size();
                if (text[start] == kind)
                    names += (names.empty() ? "" : " ") + text.substr(start + 2, end - start - 2);
                start = end + 1;
            }
            return names;
        }

    private:
        Mutex m_Mutex;
        std::string m_Text;
    };

    class TestOperation : public PreloadManagerOperation
    {
    public:
        TestOperation(EventLog& log, const char* name)
            : PreloadManagerOperation(kMemDefault)
            , log(log)
            , name(name)
        {
        }

        void Perform() override
        {
            if (announcePerform != nullptr)
                announcePerform->Signal();
            if (gate != nullptr)
                gate->WaitForSignal();
            if (mustFollow != nullptr)
                sawFollowedIntegrated = mustFollow->integrated.load();
            log.Add("P", name);
            SetProgress(0.5f);
        }
        void IntegrateMainThread() override
        {
            if (priorityOf != nullptr)
                priorityWhileIntegrating = priorityOf->GetThreadPriority();
            integrated.store(true);
            log.Add("I", name);
        }
        void InvokeCoroutine() override
        {
            log.Add("C", name);
            PreloadManagerOperation::InvokeCoroutine();
        }
        bool GetAllowParallelExecution() override { return allowParallel; }
        bool GetAllowSceneActivation() const override { return allowActivation.load(); }
        void SetAllowSceneActivation(bool allow) override { allowActivation.store(allow); }
        bool MustCompleteNextFrame() override { return mustCompleteNextFrame; }
        void SetFinalTiming(float perform, float integrate, float timeSliced, float total) override
        {
            timingOrdered = perform >= 0.0f && integrate >= 0.0f && timeSliced >= 0.0f && total >= perform;
        }

        EventLog& log;
        std::string name;
        Semaphore* gate = nullptr; // Perform waits for it when set
        Semaphore* announcePerform = nullptr; // signalled when Perform starts
        TestOperation* mustFollow = nullptr; // Perform records whether it was integrated
        PreloadManager* priorityOf = nullptr; // its loading priority is recorded at integration
        int priorityWhileIntegrating = -1;
        bool allowParallel = true;
        bool mustCompleteNextFrame = false;
        std::atomic<bool> allowActivation{ true };
        std::atomic<bool> integrated{ false };
        bool sawFollowedIntegrated = false;
        bool timingOrdered = false;
    };

    struct PreloadFixture
    {
        ~PreloadFixture()
        {
            manager.Stop();
            for (TestOperation* op : operations)
                op->Release();
        }

        TestOperation& Make(const char* name, int priority = 0)
        {
            TestOperation* op = OZMAR_NEW(TestOperation, kMemDefault)(log, name);
            op->SetPriority(priority);
            operations.push_back(op);
            return *op;
        }

        // Steps without forcing until the operation has been performed (one
        // that allows activation may be completed by the last step).
        void StepUntilPerformed(TestOperation& op)
        {
            while (op.GetStatus() == PreloadManagerOperation::kPreloadQueued)
            {
                manager.UpdatePreloadingSingleStep(kPreloadNone, 1);
                Thread::Sleep(0.001);
            }
        }

        EventLog log;
        PreloadManager manager;
        std::vector<TestOperation*> operations;
    };

    // The thread sanitizer's runtime adds its own reserve to every stack it
    // creates; below 512 KiB, so the sizes stay apart.
#if defined(ENGINE_THREAD_SANITIZER)
    const size_t kSanitizerStackReserve = 524287;
#else
    const size_t kSanitizerStackReserve = 0;
#endif

    bool HasStackOf(const PreloadManager& manager, size_t stackSize)
    {
        const size_t actual = manager.GetThread().GetStackSize();
        return actual >= stackSize && actual <= stackSize + kSanitizerStackReserve;
    }

    struct CallbackRecord
    {
        int calls = 0;
        int cleanups = 0;
    };

    CallObjectState RecordCall(Object*, void* userData)
    {
        ++static_cast<CallbackRecord*>(userData)->calls;
        return kCallObjectStateFinished;
    }

    CallObjectState RecordCleanup(void* userData)
    {
        ++static_cast<CallbackRecord*>(userData)->cleanups;
        return kCallObjectStateFinished;
    }
}

UNIT_TEST_SUITE(PreloadManager)
{
    TEST_FIXTURE(PreloadFixture, EqualPriorities_ArePerformedAndIntegratedInQueueOrder)
    {
        manager.AddToQueue(&Make("a", 1));
        manager.AddToQueue(&Make("b", 1));
        manager.AddToQueue(&Make("c", 1));
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK_EQUAL("a b c", log.Names('P'));
        CHECK_EQUAL("a b c", log.Names('I'));
        CHECK_EQUAL("a b c", log.Names('C'));
        for (TestOperation* op : operations)
        {
            CHECK(op->IsDone());
            CHECK(op->timingOrdered);
            CHECK_EQUAL(1, op->GetRefCount()); // the queue's reference went
        }
    }

    TEST_FIXTURE(PreloadFixture, HigherPriorityQueuedLater_GoesFirst_UnlessTheEarlierWasAlreadyTaken)
    {
        Semaphore gate;
        Semaphore started;
        TestOperation& taken = Make("taken", 0);
        taken.gate = &gate;
        taken.announcePerform = &started;
        manager.AddToQueue(&taken);
        manager.UpdatePreloadingSingleStep(kPreloadNone, 1);
        started.WaitForSignal();

        manager.AddToQueue(&Make("low", 0));
        manager.AddToQueue(&Make("high", 4));
        gate.Signal();
        manager.WaitForAllAsyncOperationsToComplete();

        CHECK_EQUAL("taken high low", log.Names('P'));
        CHECK_EQUAL("taken high low", log.Names('C'));
    }

    TEST_FIXTURE(PreloadFixture, IsLoadingOrQueued_FromAddToQueueUntilTheLastIntegration_AndTheThreadStartsAtTheFirstStep)
    {
        CHECK(!manager.IsLoadingOrQueued());
        TestOperation& op = Make("a");
        op.allowActivation = false;
        manager.AddToQueue(&op);
        CHECK(manager.IsLoadingOrQueued());
        Thread::Sleep(0.01);
        CHECK(!manager.IsThreadRunning());
        CHECK_EQUAL(PreloadManagerOperation::kPreloadQueued, op.GetStatus());

        StepUntilPerformed(op);
        CHECK(manager.IsThreadRunning());
        CHECK(manager.IsLoadingOrQueued());
        CHECK(!manager.UpdatePreloadingSingleStep(kPreloadNone, 1));
        op.SetAllowSceneActivation(true);
        CHECK(manager.UpdatePreloadingSingleStep(kPreloadNone, 1));
        CHECK(!manager.IsLoadingOrQueued());
        CHECK(op.IsDone());
        CHECK(!manager.UpdatePreloadingSingleStep(kPreloadNone, 1));
    }

    TEST_FIXTURE(PreloadFixture, FrontThatRefusesActivation_HoldsBackLaterOperations_UntilAllowedOrForced)
    {
        TestOperation& scene = Make("scene");
        scene.allowActivation = false;
        TestOperation& later = Make("later");
        manager.AddToQueue(&scene);
        manager.AddToQueue(&later);
        StepUntilPerformed(later);
        for (int i = 0; i < 3; ++i)
            CHECK(!manager.UpdatePreloadingSingleStep(kPreloadNone, 10));
        CHECK(!scene.IsDone());
        CHECK(!later.IsDone());
        CHECK_EQUAL(0.5f, later.GetProgress());

        scene.SetAllowSceneActivation(true);
        CHECK(manager.UpdatePreloadingSingleStep(kPreloadNone, 10));
        CHECK(manager.UpdatePreloadingSingleStep(kPreloadNone, 10));
        CHECK(scene.IsDone());
        CHECK(later.IsDone());

        // Waiting for everything forces activation.
        TestOperation& held = Make("held");
        held.allowActivation = false;
        manager.AddToQueue(&held);
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK(held.IsDone());
    }

    TEST_FIXTURE(PreloadFixture, OperationWithoutParallelExecution_KeepsTheThreadBehindIt_UntilIntegrated)
    {
        TestOperation& collect = Make("collect");
        collect.allowParallel = false;
        TestOperation& next = Make("next");
        next.mustFollow = &collect;
        manager.AddToQueue(&collect);
        manager.AddToQueue(&next);
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK(next.sawFollowedIntegrated);
        CHECK(next.IsDone());
    }

    TEST_FIXTURE(PreloadFixture, UpdatePreloading_CompletesEverything_WhenAnOperationMustCompleteNextFrame)
    {
        TestOperation& first = Make("first");
        TestOperation& urgent = Make("urgent");
        urgent.mustCompleteNextFrame = true;
        manager.AddToQueue(&first);
        manager.AddToQueue(&urgent);
        manager.UpdatePreloading();
        CHECK(first.IsDone());
        CHECK(urgent.IsDone());
        CHECK(!manager.IsLoadingOrQueued());
    }

    TEST_FIXTURE(PreloadFixture, UpdatePreloading_WithNothingQueued_StartsNoThread)
    {
        manager.UpdatePreloading();
        CHECK(!manager.IsThreadRunning());
    }

    TEST_FIXTURE(PreloadFixture, GetTimeSliceTimeout_FollowsTheLoadingPriority)
    {
        const struct
        {
            int priority;
            int budgetMs;
        } cases[] = { { 0, 2 }, { 1, 4 }, { 2, 10 }, { 4, 50 }, { 3, 4 }, { 7, 4 }, { -1, 4 } };
        for (const auto& c : cases)
        {
            manager.SetThreadPriority(ThreadPriority(c.priority));
            CHECK_EQUAL(c.budgetMs, manager.GetTimeSliceTimeout());
        }
    }

    TEST_FIXTURE(PreloadFixture, NewManager_LoadsAtBelowNormalPriority_AndWaitingWithNothingQueuedKeepsIt)
    {
        CHECK_EQUAL(kBelowNormalPriority, manager.GetThreadPriority());
        manager.SetThreadPriority(kLowPriority);
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK_EQUAL(kLowPriority, manager.GetThreadPriority());
    }

    TEST_FIXTURE(PreloadFixture, WaitForAllAsyncOperationsToComplete_LoadsAtHighPriority_ThenRestoresThePriority)
    {
        manager.SetThreadPriority(kLowPriority);
        TestOperation& op = Make("a");
        op.priorityOf = &manager;
        manager.AddToQueue(&op);
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK_EQUAL(int(kHighPriority), op.priorityWhileIntegrating);
        CHECK_EQUAL(kLowPriority, manager.GetThreadPriority());
    }

    TEST(LoadingThreadStack_FollowsTheBootKey)
    {
        const struct
        {
            const char* bootConfig;
            size_t stackSize;
        } cases[] = {
            { "", 524288 },
            { "preload-manager-thread-stack-size=0", 524288 },
            { "preload-manager-thread-stack-size=1048576", 1048576 },
        };
        for (const auto& c : cases)
        {
            ScopedGlobalBootConfig config(c.bootConfig);
            EventLog log;
            PreloadManager manager;
            TestOperation* op = OZMAR_NEW(TestOperation, kMemDefault)(log, "a");
            manager.AddToQueue(op);
            manager.UpdatePreloadingSingleStep(kPreloadNone, 1);
            CHECK(manager.IsThreadRunning());
            CHECK(HasStackOf(manager, c.stackSize));
            manager.WaitForAllAsyncOperationsToComplete();
            manager.Stop();
            op->Release();
        }
    }

    TEST(LoadingThreadStack_BelowWhatTheSystemAccepts_FallsBackTo512KiBWithAWarning)
    {
        ScopedGlobalBootConfig config("preload-manager-thread-stack-size=1024");
        EventLog log;
        PreloadManager manager;
        TestOperation* op = OZMAR_NEW(TestOperation, kMemDefault)(log, "a");
        manager.AddToQueue(op);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning,
            "preload-manager-thread-stack-size 1024 is below the smallest stack the system accepts; the loading thread uses 524288 bytes instead");
        manager.UpdatePreloadingSingleStep(kPreloadNone, 1);
        CHECK(manager.IsThreadRunning());
        CHECK(HasStackOf(manager, 524288));
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK(op->IsDone());
        manager.Stop();
        op->Release();
    }

    TEST_FIXTURE(PreloadFixture, Stop_FinishesWhatTheThreadTook_DropsThePendingWithCleanupOnly_AndALaterStepRestarts)
    {
        CallbackRecord takenRecord;
        CallbackRecord pendingRecord;
        // Not parallel and held back: the thread waits behind it until Stop
        // integrates it, so the next one stays pending.
        TestOperation& taken = Make("taken");
        taken.allowParallel = false;
        taken.allowActivation = false;
        taken.SetCoroutineCallback(&RecordCall, nullptr, &takenRecord, &RecordCleanup);
        TestOperation& pending = Make("pending");
        pending.SetCoroutineCallback(&RecordCall, nullptr, &pendingRecord, &RecordCleanup);
        manager.AddToQueue(&taken);
        StepUntilPerformed(taken);
        manager.AddToQueue(&pending);

        manager.Stop();
        CHECK(!manager.IsThreadRunning());
        CHECK(!manager.IsLoadingOrQueued());
        CHECK(taken.IsDone());
        CHECK_EQUAL(1, takenRecord.cleanups);
        CHECK_EQUAL(PreloadManagerOperation::kPreloadQueued, pending.GetStatus());
        CHECK_EQUAL(0, pendingRecord.calls);
        CHECK_EQUAL(1, pendingRecord.cleanups);
        CHECK_EQUAL(1, pending.GetRefCount());

        TestOperation& again = Make("again");
        manager.AddToQueue(&again);
        CHECK(!manager.IsThreadRunning());
        manager.UpdatePreloadingSingleStep(kPreloadNone, 1);
        CHECK(manager.IsThreadRunning());
        manager.WaitForAllAsyncOperationsToComplete();
        CHECK(again.IsDone());
    }

    TEST(GlobalManager_IsMadeOnFirstUse_AndStoppingWithoutOneDoesNothing)
    {
        ReleasePreloadManager();
        StopPreloadManager();
        PreloadManager& manager = GetPreloadManager();
        CHECK_EQUAL(&manager, &GetPreloadManager());
        StopPreloadManager();
        ReleasePreloadManager();
        ReleasePreloadManager();
    }
}
