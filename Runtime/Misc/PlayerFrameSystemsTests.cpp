#include "Runtime/Misc/PlayerFrameSystems.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <set>

namespace
{
    using namespace PlayerFrameTesting;

    // The player's slots, numbered from 110 as the loop's systems are.
    const int kPlayerSlots[] = { 110, 111, 115, 116, 117, 120, 121, 123, 124, 125, 128, 129, 130, 131, 135, 137, 146, 150, 157, 160,
        167, 168, 169, 179, 180, 182, 186, 191, 192, 200, 202, 203, 204, 206, 207, 208, 209, 210, 211, 212, 213, 214, 216, 217, 219 };
    const int kFirstSystemSlot = 110;

    CallObjectState NoteCall(Object*, void* label)
    {
        gEvents.push_back(std::string("call ") + static_cast<const char*>(label));
        return kCallObjectStateContinue;
    }

    GameObject* gCallTarget = nullptr;

    void Schedule(const char* label, DelayedCallManager::DelayedCallMode mode)
    {
        GetDelayedCallManager().CallDelayed(&NoteCall, PPtr<Object>(gCallTarget), -1.0f, const_cast<char*>(label), 0.0f, nullptr, mode);
    }

    // Fills the update's director slot, which the player leaves empty: a
    // per-frame call scheduled after the update's pass of them.
    void ScheduleLateCall()
    {
        Schedule("late", DelayedCallManager::kRunDynamicFrameRate);
    }

    // The event just before the call's note: the sample it ran in.
    std::string OpenedBefore(const std::string& label, int back = 1)
    {
        const std::vector<std::string>::iterator at = std::find(gEvents.begin(), gEvents.end(), "call " + label);
        if (at == gEvents.end() || at - gEvents.begin() < back)
            return "(not run)";
        return *(at - back);
    }

    // Fills a slot the player leaves empty: the GUI gives a text field focus
    // during the update when asked to.
    bool gFocusDuringUpdate = false;
    void FocusTextFieldDuringUpdate()
    {
        if (gFocusDuringUpdate)
            GetInputManager().SetTextFieldInput(true);
    }
}

UNIT_TEST_SUITE(PlayerFrameSystems)
{
    TEST_FIXTURE(PlayerFrameFixture, InitOnAClearedTable_FillsExactlyThePlayersSlots_AndOfTheEventsOnlyTheBeforeRenderCallback)
    {
        gPlayerLoopCallbacks = PlayerLoopCallbacks();
        InitPlayerLoopCallbacks();

        const std::set<int> expected(std::begin(kPlayerSlots), std::end(kPlayerSlots));
        CHECK_EQUAL(45u, expected.size());
        for (int system = 0; system < kPlayerLoopSystemCount; ++system)
        {
            const bool filled = gPlayerLoopCallbacks.systems[system] != nullptr;
            if (filled != (expected.count(kFirstSystemSlot + system) == 1))
                CHECK_EQUAL(std::string(expected.count(kFirstSystemSlot + system) ? "filled " : "empty ") + kPlayerLoopSystems[system].sampleName,
                    std::string(filled ? "filled " : "empty ") + kPlayerLoopSystems[system].sampleName);
        }

        // Slot 231, the one event slot of the player's 46.
        CHECK(gPlayerLoopCallbacks.FrameEventsOnBeforeRenderCallback != nullptr);
        const PlayerLoopCallbacks::UpdateFunction emptyEvents[] = { gPlayerLoopCallbacks.Unused110,
            gPlayerLoopCallbacks.UIEventsAlignCanvasRectTransformWithCamera, gPlayerLoopCallbacks.UIEventsWillRenderCanvases,
            gPlayerLoopCallbacks.UIEventsCanvasmanagerEmitOnScreenGeometry, gPlayerLoopCallbacks.UIEventsCanvasManagerEmitOffScreenGeometry,
            gPlayerLoopCallbacks.FrameEventsXRBeginFrame, gPlayerLoopCallbacks.FrameEventsXREndFrame,
            gPlayerLoopCallbacks.FrameEventsNewInputBeforeRenderUpdate, gPlayerLoopCallbacks.FrameEventsUnused122,
            gPlayerLoopCallbacks.CleanUpTextRenderingGarbageCollect };
        for (PlayerLoopCallbacks::UpdateFunction event : emptyEvents)
            CHECK(event == nullptr);
        CHECK(gPlayerLoopCallbacks.UIEventsCanvasManagerRenderOverlays == nullptr);
        CHECK(gPlayerLoopCallbacks.UIEventsIMGUIRenderOverlays == nullptr);
        CHECK(gPlayerLoopCallbacks.FrameEventsXRPostPresent == nullptr);
    }

    TEST_FIXTURE(PlayerFrameFixture, Frame_SamplesTheSystemsByPhaseAndName_PreloadingInsideItsLoadingSample_TheFrameStartWithoutOne)
    {
        CHECK(profiler != nullptr);
        if (profiler == nullptr)
            return;
        Frame();
        if (!ListenAll({ "EarlyUpdate.UpdatePreloading", "Loading.UpdatePreloading", "EarlyUpdate.PollPlayerConnection",
                "EarlyUpdate.GpuTimestamp", "PlayerLoop", "PostLateUpdate.ProfilerEndFrame" }))
            return;
        Frame();
        StopListening();

        const std::vector<std::string> expected = { "+EarlyUpdate.PollPlayerConnection", "-EarlyUpdate.PollPlayerConnection",
            "-PlayerLoop", "+PlayerLoop", "+EarlyUpdate.GpuTimestamp", "-EarlyUpdate.GpuTimestamp", "+EarlyUpdate.UpdatePreloading",
            "+Loading.UpdatePreloading", "-Loading.UpdatePreloading", "-EarlyUpdate.UpdatePreloading",
            "+PostLateUpdate.ProfilerEndFrame", "-PostLateUpdate.ProfilerEndFrame" };
        CHECK(expected == gEvents);
        CHECK(profiler->GetMarker(core::string("EarlyUpdate.ProfilerStartFrame")) == nullptr);
    }

    TEST_FIXTURE(PlayerFrameFixture, DelayedCalls_RunWithModes4_1_2_AndAgain2_AtTheirPoints_And32InsidePlayerEndOfFrame)
    {
        CHECK(profiler != nullptr);
        if (profiler == nullptr)
            return;
        gCallTarget = NewTestObject<GameObject>();
        Frame();
        if (!ListenAll({ "EarlyUpdate.ScriptRunDelayedStartupFrame", "FixedUpdate.ScriptRunDelayedFixedFrameRate",
                "Update.ScriptRunDelayedDynamicFrameRate", "PostLateUpdate.ScriptRunDelayedDynamicFrameRate",
                "PostLateUpdate.PlayerSendFrameComplete", "PlayerEndOfFrame" }))
            return;

        Schedule("startup", DelayedCallManager::kRunStartupFrame);
        Schedule("fixed", DelayedCallManager::kRunFixedFrameRate);
        Schedule("update", DelayedCallManager::kRunDynamicFrameRate);
        Schedule("endOfFrame", DelayedCallManager::kEndOfFrame);
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateDirectorUpdate] = &ScheduleLateCall;
        Frame();
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateDirectorUpdate] = nullptr;
        StopListening();

        CHECK_EQUAL("+EarlyUpdate.ScriptRunDelayedStartupFrame", OpenedBefore("startup"));
        CHECK_EQUAL("+FixedUpdate.ScriptRunDelayedFixedFrameRate", OpenedBefore("fixed"));
        CHECK_EQUAL("+Update.ScriptRunDelayedDynamicFrameRate", OpenedBefore("update"));
        CHECK_EQUAL("+PostLateUpdate.ScriptRunDelayedDynamicFrameRate", OpenedBefore("late"));
        CHECK_EQUAL("+PlayerEndOfFrame", OpenedBefore("endOfFrame"));
        CHECK_EQUAL("+PostLateUpdate.PlayerSendFrameComplete", OpenedBefore("endOfFrame", 2));
        CHECK_EQUAL(0u, delayedCalls->GetCallCount());
        gCallTarget = nullptr;
    }

    TEST_FIXTURE(PlayerFrameFixture, WorldNotPlaying_SkipsTheInputUpdateAndTheFixedRateCalls_TheOtherPassesStillRun)
    {
        gCallTarget = NewTestObject<GameObject>();
        Frame();
        SetIsWorldPlaying(false);
        const int processed = GetInputManager().GetProcessInputCount();
        Schedule("fixed", DelayedCallManager::kRunFixedFrameRate);
        Schedule("update", DelayedCallManager::kRunDynamicFrameRate);
        Frame();
        Frame();
        CHECK_EQUAL(processed, GetInputManager().GetProcessInputCount());
        CHECK(gEvents == std::vector<std::string>{ "call update" });

        SetIsWorldPlaying(true);
        Frame();
        CHECK_EQUAL(processed + 1, GetInputManager().GetProcessInputCount());
        CHECK((std::vector<std::string>{ "call update", "call fixed" }) == gEvents);
        gCallTarget = nullptr;
    }

    TEST_FIXTURE(PlayerFrameFixture, TextFieldFocusedDuringAFrame_ResetsTheAxesOnceAtThatFramesEnd_NotWhileItKeepsFocus)
    {
        InputManager& input = GetInputManager();
        gPlayerLoopCallbacks.systems[kPlayerLoopUpdateDirectorUpdate] = &FocusTextFieldDuringUpdate;
        Frame();
        const int resets = input.GetInputAxesResetCount();

        gFocusDuringUpdate = true;
        Frame();
        CHECK_EQUAL(resets + 1, input.GetInputAxesResetCount());
        Frame();
        Frame();
        CHECK_EQUAL(resets + 1, input.GetInputAxesResetCount());

        // Focus lost and gained again: a new reset.
        input.SetTextFieldInput(false);
        Frame();
        CHECK_EQUAL(resets + 2, input.GetInputAxesResetCount());

        gFocusDuringUpdate = false;
        input.SetTextFieldInput(false);
        Frame();
        CHECK_EQUAL(resets + 2, input.GetInputAxesResetCount());
    }
}
