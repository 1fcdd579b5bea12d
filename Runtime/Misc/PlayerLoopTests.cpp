#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/BaseClasses/ExecutionRestrictions.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Input/TimeManagerTestFixture.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // Slot numbers of the systems that ran, in order; script-loop leaves
    // record numbers from kScriptLeaf on.
    std::vector<int> gCalls;
    const int kScriptLeaf = 1000;

    template<int Number>
    void Record()
    {
        gCalls.push_back(Number);
    }

    template<size_t... Slots>
    void FillSlots(std::index_sequence<Slots...>)
    {
        ((gPlayerLoopCallbacks.systems[Slots] = &Record<int(Slots)>), ...);
    }

    void FillEverySlot()
    {
        FillSlots(std::make_index_sequence<kPlayerLoopSystemCount>());
    }

    std::vector<int> Range(int first, int last)
    {
        std::vector<int> numbers;
        for (int number = first; number <= last; ++number)
            numbers.push_back(number);
        return numbers;
    }

    std::vector<int> Concatenated(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    const std::vector<int> kFixedUpdateSlots = Range(kPlayerLoopFixedUpdateClearLines, kPlayerLoopFixedUpdateScriptRunDelayedFixedFrameRate);

    // Slots of script-loop leaves: addresses the loop calls through, like
    // the table's.
    NativePlayerLoopSystem::UpdateFunction gScriptSlots[4] = {
        &Record<kScriptLeaf + 0>, &Record<kScriptLeaf + 1>, &Record<kScriptLeaf + 2>, &Record<kScriptLeaf + 3> };

    NativePlayerLoopSystem Group(uint64_t subSystems, NativePlayerLoopSystem::LoopConditionFunction condition = nullptr)
    {
        NativePlayerLoopSystem entry;
        entry.numSubSystems = subSystems;
        entry.loopConditionFunction = condition;
        return entry;
    }

    NativePlayerLoopSystem Leaf(int scriptSlot, uint64_t subSystems = 0)
    {
        NativePlayerLoopSystem entry;
        entry.numSubSystems = subSystems;
        entry.updateFunction = &gScriptSlots[scriptSlot];
        return entry;
    }

    NativePlayerLoopSystems Loop(std::initializer_list<NativePlayerLoopSystem> entries)
    {
        NativePlayerLoopSystems loop(kMemDefault);
        for (const NativePlayerLoopSystem& entry : entries)
            loop.push_back(entry);
        return loop;
    }

    // A root that runs one script leaf.
    NativePlayerLoopSystems OneLeafLoop(int scriptSlot)
    {
        return Loop({ Group(1), Leaf(scriptSlot) });
    }

    void Install(NativePlayerLoopSystems loop)
    {
        CHECK(SetPlayerLoopInternal(loop, nullptr));
        CHECK(loop.empty());
    }

    std::vector<int> RunFrame()
    {
        gCalls.clear();
        PlayerLoop();
        return gCalls;
    }

    // A runtime that only makes and releases collector handles, counting both.
    struct CountingHandles
    {
        static ScriptingBackendNativeGCHandle Acquire(ScriptingObjectPtr, ScriptingGCHandleWeakness) { return ++s->acquired; }
        static void Release(ScriptingBackendNativeGCHandle) { ++s->released; }
        static ScriptingObjectPtr Resolve(ScriptingBackendNativeGCHandle) { return ScriptingObjectPtr(); }
        static void SetCachedPtr(ScriptingObjectPtr, void*) {}

        CountingHandles()
        {
            s = this;
            SetScriptingGCHandleBackend(&backend);
        }
        ~CountingHandles()
        {
            SetScriptingGCHandleBackend(nullptr);
            s = nullptr;
        }

        // A script system: a delegate held strongly and its method.
        NativePlayerLoopSystem ScriptSystem()
        {
            NativePlayerLoopSystem entry;
            entry.updateDelegate.AcquireStrong(reinterpret_cast<ScriptingObjectPtr::ReferencedType*>(0x1000));
            entry.updateMethod = reinterpret_cast<ScriptingMethodPtr>(0x2000);
            return entry;
        }

        static inline CountingHandles* s = nullptr;
        ScriptingGCHandleBackend backend = { &Acquire, &Release, &Resolve, &SetCachedPtr };
        int acquired = 0;
        int released = 0;
    };

    // A clean loop state, the table's slots empty, and a time manager on a
    // hand-moved clock with a fixed step of a quarter second.
    struct PlayerLoopFixture : TimeManagerTesting::TimeManagerFixture
    {
        PlayerLoopFixture()
            : savedCallbacks(gPlayerLoopCallbacks)
            , savedWorldPlaying(IsWorldPlaying())
        {
            gPlayerLoopCallbacks = PlayerLoopCallbacks();
            SetManagerPtrInContext(ManagerContext::kTimeManager, timeManager);
            timeManager->SetMaximumDeltaTime(10.0f);
            timeManager->SetFixedDeltaTime(kFixedStep);
            RunFirstTwoUpdates();
            PlayerLoopCleanup();
            gCalls.clear();
        }

        ~PlayerLoopFixture()
        {
            PlayerLoopCleanup();
            UNREGISTER_GLOBAL_CALLBACK(playerQuit, ResetDefaultPlayerLoop);
            gPlayerLoopCallbacks = savedCallbacks;
            SetIsWorldPlaying(savedWorldPlaying);
            std::vector<int>().swap(gCalls);
        }

        // The next frame's time update with exactly `steps` fixed steps due.
        void UpdateWithFixedStepsDue(int steps)
        {
            while (timeManager->StepFixedTime())
            {
            }
            // Dynamic time is less than a step ahead of fixed time now; move
            // it to the middle of the step after the last one due.
            const double behind = timeManager->GetDynamicTimeHolder().m_CurFrameTime - timeManager->GetFixedTimeHolder().m_CurFrameTime;
            const double target = std::max(double(kFixedStep) * steps + kFixedStep / 2, (behind + kFixedStep) / 2);
            UpdateAfter(target - behind);
        }

        static constexpr float kFixedStep = 0.25f;
        PlayerLoopCallbacks savedCallbacks;
        bool savedWorldPlaying;
    };

    typedef GlobalCallbackRegistrator<&GlobalCallbacks::playerQuit, &ResetDefaultPlayerLoop> ResetOnQuit;

    // PostLateUpdate.TriggerEndOfFrameCallbacks as the frame code fills it.
    void TriggerEndOfFrameCallbacks()
    {
        EndOfFrameCallbacks::DequeAll();
    }

    struct RecordingEndOfFrameCallback : EndOfFrameCallback
    {
        void operator()() override { ++runs; }
        int runs = 0;
    };

    // Scripts that install loops from inside a frame.
    NativePlayerLoopSystems* gFirstFromFrame = nullptr;
    NativePlayerLoopSystems* gSecondFromFrame = nullptr;
    // Asked right after the second call, before anything can reuse the block.
    const NativePlayerLoopSystem* gFirstEntries = nullptr;
    bool gFirstWasFreed = false;
    void InstallTwoLoopsFromInsideTheFrame()
    {
        CHECK(SetPlayerLoopInternal(*gFirstFromFrame, nullptr));
        CHECK(SetPlayerLoopInternal(*gSecondFromFrame, nullptr));
#if defined(ENGINE_ALLOCATOR_POISONING)
        // The last entry: an allocator may keep its free-list links at the front.
        gFirstWasFreed = __asan_address_is_poisoned(gFirstEntries + 2);
#else
        gFirstWasFreed = true;
#endif
    }

    int gRecursiveCalls = 0;
    void CallPlayerLoopRecursively()
    {
        ++gRecursiveCalls;
        PlayerLoop();
    }

    int gPassesLeft = 0;
    bool CountdownCondition()
    {
        return gPassesLeft-- > 0;
    }
}

UNIT_TEST_SUITE(PlayerLoop)
{
    TEST_FIXTURE(PlayerLoopFixture, DefaultLoop_IsTheRootThenEachPhaseWithItsSystems_HoldingTableSlotAddresses)
    {
        const NativePlayerLoopSystems& loop = GetDefaultPlayerLoopInternal();
        CHECK_EQUAL(118u, loop.size());
        CHECK_EQUAL(117u, loop[0].numSubSystems);
        CHECK(loop[0].updateFunction == nullptr);
        CHECK(loop[0].loopConditionFunction == nullptr);
        CHECK_NULL(loop[0].type);

        const uint64_t phaseCounts[kPlayerLoopPhaseCount] = { 5, 31, 12, 9, 4, 9, 40 };
        size_t index = 1;
        int slot = 0;
        for (int phase = 0; phase < kPlayerLoopPhaseCount; ++phase)
        {
            const NativePlayerLoopSystem& phaseEntry = loop[index++];
            CHECK_EQUAL(phaseCounts[phase], phaseEntry.numSubSystems);
            CHECK(phaseEntry.updateFunction == nullptr);
            CHECK(phaseEntry.updateMethod == nullptr);
            if (phase == kPlayerLoopFixedUpdate)
                CHECK(phaseEntry.loopConditionFunction == &FixedUpdateCondition);
            else
                CHECK(phaseEntry.loopConditionFunction == nullptr);
            // No core scripting classes are looked up yet: no managed types.
            CHECK_NULL(phaseEntry.type);

            for (uint64_t i = 0; i < phaseEntry.numSubSystems; ++i, ++slot)
            {
                const NativePlayerLoopSystem& system = loop[index++];
                CHECK(system.updateFunction == &gPlayerLoopCallbacks.systems[slot]);
                CHECK_EQUAL(0u, system.numSubSystems);
                CHECK(system.loopConditionFunction == nullptr);
                CHECK(system.name.empty());
                CHECK(!system.updateDelegate.HasTarget());
                CHECK_NULL(system.type);
            }
        }
        CHECK_EQUAL(118u, index);
        CHECK_EQUAL(110, slot);
        CHECK(GlobalCallbacks::Get().playerQuit.IsRegistered(&ResetOnQuit::Forwarder::Forward));
    }

    TEST_FIXTURE(PlayerLoopFixture, Frame_RunsEverySystemInSlotOrder_SkippingEmptySlots)
    {
        FillEverySlot();
        const int emptied[] = { 0, kPlayerLoopFixedUpdateClearLines, 60, kPlayerLoopSystemCount - 1 };
        for (int slot : emptied)
            gPlayerLoopCallbacks.systems[slot] = nullptr;

        UpdateWithFixedStepsDue(1);
        std::vector<int> expected;
        for (int slot : Range(0, kPlayerLoopSystemCount - 1))
            if (std::find(std::begin(emptied), std::end(emptied), slot) == std::end(emptied))
                expected.push_back(slot);
        CHECK(expected == RunFrame());
    }

    TEST_FIXTURE(PlayerLoopFixture, SlotFilledAfterTheLoopWasBuilt_RunsAtTheNextFrameWithoutARebuild)
    {
        UpdateWithFixedStepsDue(0);
        CHECK(RunFrame().empty());

        RecordingEndOfFrameCallback callback;
        EndOfFrameCallbacks::Enqueue(&callback, false);
        REGISTER_PLAYERLOOP_CALL(PostLateUpdate, TriggerEndOfFrameCallbacks, TriggerEndOfFrameCallbacks);
        UpdateWithFixedStepsDue(0);
        PlayerLoop();
        CHECK_EQUAL(1, callback.runs);

        UNREGISTER_PLAYERLOOP_CALL(PostLateUpdate, TriggerEndOfFrameCallbacks);
        EndOfFrameCallbacks::Enqueue(&callback, false);
        PlayerLoop();
        CHECK_EQUAL(1, callback.runs);
        EndOfFrameCallbacks::DequeAll();
        CHECK_EQUAL(2, callback.runs);
    }

    TEST_FIXTURE(PlayerLoopFixture, FixedUpdatePhase_RunsItsTwelveSystemsOncePerDueStep)
    {
        FillEverySlot();
        const int dueSteps[] = { 0, 3 };
        for (int steps : dueSteps)
        {
            UpdateWithFixedStepsDue(steps);
            std::vector<int> expected = Range(0, kPlayerLoopFixedUpdateClearLines - 1);
            for (int step = 0; step < steps; ++step)
                expected = Concatenated(expected, kFixedUpdateSlots);
            expected = Concatenated(expected, Range(kPlayerLoopPreUpdatePhysicsUpdate, kPlayerLoopSystemCount - 1));
            CHECK(expected == RunFrame());
            CHECK(!timeManager->HasFixedTimeStep());
        }
    }

    TEST_FIXTURE(PlayerLoopFixture, Groups_WithoutAConditionRunOncePerPassOfTheirParent_AndNativeLeavesWalkTheirSubSystemsAsSiblings)
    {
        // root { repeated twice: { plain group { leaf 0 }, leaf 1 with the
        // sub-system leaf 2 }, leaf 3 }
        GetDefaultPlayerLoopInternal();
        Install(Loop({ Group(6), Group(4, &CountdownCondition), Group(1), Leaf(0), Leaf(1, 1), Leaf(2), Leaf(3) }));
        gPassesLeft = 2;
        const std::vector<int> expected = { kScriptLeaf + 0, kScriptLeaf + 1, kScriptLeaf + 2,
            kScriptLeaf + 0, kScriptLeaf + 1, kScriptLeaf + 2, kScriptLeaf + 3 };
        CHECK(expected == RunFrame());
        CHECK_EQUAL(-1, gPassesLeft);
    }

    TEST_FIXTURE(PlayerLoopFixture, TwoScriptLoopsSetInOneFrame_OnlyTheSecondRunsFromTheNextFrame_AndTheFirstIsFreed)
    {
        CountingHandles handles;
        FillEverySlot();
        NativePlayerLoopSystems first = Loop({ Group(2), handles.ScriptSystem(), Leaf(0) });
        NativePlayerLoopSystems second = OneLeafLoop(1);
        gFirstEntries = first.data();
        gFirstWasFreed = false;
        gFirstFromFrame = &first;
        gSecondFromFrame = &second;
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunBehaviourUpdate] = &InstallTwoLoopsFromInsideTheFrame;

        // The frame that installs them runs on in the default loop.
        UpdateWithFixedStepsDue(0);
        std::vector<int> frame = RunFrame();
        CHECK_EQUAL(kPlayerLoopSystemCount - 12 - 1, int(frame.size()));
        CHECK_EQUAL(kPlayerLoopPostLateUpdateProfilerEndFrame, frame.back());
        CHECK_EQUAL(1, handles.released);
        CHECK(gFirstWasFreed);

        const std::vector<int> secondOnly = { kScriptLeaf + 1 };
        CHECK(secondOnly == RunFrame());
        CHECK(secondOnly == RunFrame());
    }

    TEST_FIXTURE(PlayerLoopFixture, EmptyScriptLoop_KeepsTheCurrentLoop_AndDropsOneThatWaits)
    {
        GetDefaultPlayerLoopInternal();
        Install(OneLeafLoop(0));
        const std::vector<int> first = { kScriptLeaf + 0 };
        CHECK(first == RunFrame());

        Install(NativePlayerLoopSystems(kMemTempAlloc));
        CHECK(first == RunFrame());

        Install(OneLeafLoop(1));
        Install(NativePlayerLoopSystems(kMemTempAlloc));
        CHECK(first == RunFrame());
    }

    TEST_FIXTURE(PlayerLoopFixture, ScriptLoopSetBeforeTheDefaultLoopWasBuilt_GivesWayToTheDefaultLoopAtTheFirstFrame)
    {
        FillEverySlot();
        Install(OneLeafLoop(0));
        UpdateWithFixedStepsDue(0);
        const std::vector<int> frame = RunFrame();
        CHECK_EQUAL(kPlayerLoopSystemCount - 12, int(frame.size()));
        CHECK_EQUAL(0, frame.front());

        // After the clean-up the next frame builds the default loop again.
        Install(OneLeafLoop(0));
        PlayerLoopCleanup();
        CHECK_EQUAL(kPlayerLoopSystemCount - 12, int(RunFrame().size()));
    }

    TEST_FIXTURE(PlayerLoopFixture, ResetDefaultPlayerLoop_RunsAtQuit_AndBringsTheDefaultLoopBackAtTheNextFrame)
    {
        // The script system's delegate is invoked through the recording runtime.
        ScopedFakeMonoRuntime runtime;
        CountingHandles handles;
        FillEverySlot();
        UpdateWithFixedStepsDue(0);
        RunFrame();
        Install(Loop({ Group(2), handles.ScriptSystem(), Leaf(0) }));
        const std::vector<int> script = { kScriptLeaf + 0 };
        runtime.Reset();
        CHECK(script == RunFrame());
        CHECK_EQUAL(1, runtime.CountCalls("mono_runtime_invoke"));
        Install(Loop({ Group(2), handles.ScriptSystem(), Leaf(1) }));

        INVOKE_GLOBAL_CALLBACK(playerQuit);
        CHECK_EQUAL(2, handles.released);
        CHECK_EQUAL(kPlayerLoopSystemCount - 12, int(RunFrame().size()));
    }

    TEST_FIXTURE(PlayerLoopFixture, ScriptLoopWithBadSubSystemCounts_IsRefusedWithAnArgumentException_AndNoLoopChanges)
    {
        ScopedFakeMonoRuntime runtime;
        CountingHandles handles;
        struct Case
        {
            const char* kind;
            NativePlayerLoopSystems loop;
        };
        // 32-bit -1 from the script, sign-extended.
        const uint64_t minusOne = uint64_t(int64_t(int32_t(-1)));
        Case cases[] = {
            { "negative", Loop({ Group(2), handles.ScriptSystem(), Group(minusOne) }) },
            { "past the end of the list", Loop({ Group(2), handles.ScriptSystem(), Group(1) }) },
            { "past the end of its group", Loop({ Group(5), Group(2), handles.ScriptSystem(), Group(2), Leaf(0), Leaf(1) }) },
        };

        GetDefaultPlayerLoopInternal();
        Install(OneLeafLoop(0));
        const std::vector<int> current = { kScriptLeaf + 0 };
        CHECK(current == RunFrame());

        for (Case& c : cases)
        {
            runtime.Reset();
            const int releasedBefore = handles.released;
            ScriptingExceptionPtr exception;
            // Where the recording runtime cannot be loaded (the thread
            // sanitizer's build) only the refusal itself is checked.
            CHECK(!SetPlayerLoopInternal(c.loop, runtime.IsBound() ? &exception : nullptr));
            if (runtime.IsBound())
            {
                CHECK(!exception.IsNull());
                CHECK(runtime.Log().find("\"System\", \"ArgumentException\"") != std::string::npos);
            }
            CHECK(c.loop.empty());
            CHECK_EQUAL(releasedBefore + 1, handles.released);
            // Nothing waits: the current loop runs on.
            CHECK(current == RunFrame());
        }

        // A loop that waits stays the one that comes next.
        Install(OneLeafLoop(1));
        NativePlayerLoopSystems bad = Loop({ Group(5), Leaf(2) });
        CHECK(!SetPlayerLoopInternal(bad, nullptr));
        const std::vector<int> waiting = { kScriptLeaf + 1 };
        CHECK(waiting == RunFrame());
    }

    TEST_FIXTURE(PlayerLoopFixture, PlayerLoopCalledFromInsideASystem_LogsOnceAndReturns_AndTheOuterFrameCompletes)
    {
        FillEverySlot();
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunBehaviourUpdate] = &CallPlayerLoopRecursively;
        gRecursiveCalls = 0;
        UpdateWithFixedStepsDue(0);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. Please contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.");
        std::vector<int> frame = RunFrame();
        CHECK_EQUAL(1, gRecursiveCalls);
        CHECK_EQUAL(kPlayerLoopSystemCount - 12 - 1, int(frame.size()));
        CHECK_EQUAL(kPlayerLoopPostLateUpdateProfilerEndFrame, frame.back());

        // The next frame is an ordinary one again (the recursion logs only with the frame above).
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunBehaviourUpdate] = nullptr;
        CHECK_EQUAL(kPlayerLoopSystemCount - 12 - 1, int(RunFrame().size()));
    }

    TEST_FIXTURE(PlayerLoopFixture, FrameFlags_WorldPlayingIsTakenAtTheFrameStart_OthersKeepWhatIsStored)
    {
        const bool values[] = { true, false };
        for (bool value : values)
        {
            SetIsWorldPlaying(value);
            PlayerLoop();
            SetIsWorldPlaying(!value);
            CHECK_EQUAL(value, IsWorldPlayingThisFrame());
        }

        const bool savedFirstFrame = IsFirstFrame();
        const bool savedFrameToPresent = HasFrameToPresent();
        const PlayerPause savedPause = GetPlayerPause();
        SetIsFirstFrame(false);
        SetHasFrameToPresent(false);
        CHECK(!IsFirstFrame());
        CHECK(!HasFrameToPresent());
        const PlayerPause pauses[] = { kPlayerPausing, kPlayerPaused, kPlayerRunning };
        for (PlayerPause pause : pauses)
        {
            SetPlayerPauseDirect(pause);
            CHECK_EQUAL(pause, GetPlayerPause());
        }
        CHECK(NeedToPerformRendering());
        SetIsFirstFrame(savedFirstFrame);
        SetHasFrameToPresent(savedFrameToPresent);
        SetPlayerPauseDirect(savedPause);
    }
}
