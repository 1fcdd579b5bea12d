#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <string>

UNIT_TEST_SUITE(PlayerLoopCallbacks)
{
    TEST(SystemTable_HoldsTheSevenPhasesInOrder_WithTheirSystemCounts)
    {
        const int expectedCounts[kPlayerLoopPhaseCount] = { 5, 31, 12, 9, 4, 9, 40 };
        int counts[kPlayerLoopPhaseCount] = {};
        int previousPhase = 0;
        for (const PlayerLoopSystemInfo& system : kPlayerLoopSystems)
        {
            CHECK(system.phase >= previousPhase);
            previousPhase = system.phase;
            ++counts[system.phase];
        }
        CHECK_ARRAY_EQUAL(expectedCounts, counts, kPlayerLoopPhaseCount);
        CHECK_EQUAL(110, kPlayerLoopSystemCount);
    }

    TEST(SystemTable_JoinsPhaseAndSystem_WithADotForSamples_AndASlashForManagedTypes)
    {
        for (const PlayerLoopSystemInfo& system : kPlayerLoopSystems)
        {
            const std::string phase = kPlayerLoopPhaseNames[system.phase];
            CHECK_EQUAL(phase + "." + system.systemName, std::string(system.sampleName));
            CHECK_EQUAL(phase + "/" + system.systemName, std::string(system.managedTypeName));
        }
    }

    TEST(SystemTable_SlotNumbers_MatchTheirNames)
    {
        struct Case
        {
            int slot;
            const char* sampleName;
            const char* managedTypeName;
        };
        const Case cases[] = {
            { 0, "Initialization.PlayerUpdateTime", "Initialization/PlayerUpdateTime" },
            { kPlayerLoopEarlyUpdatePollPlayerConnection, "EarlyUpdate.PollPlayerConnection", "EarlyUpdate/PollPlayerConnection" },
            { 9, "EarlyUpdate.OzmarWebRequestUpdate", "EarlyUpdate/OzmarWebRequestUpdate" },
            { 19, "EarlyUpdate.UpdatePreloading", "EarlyUpdate/UpdatePreloading" },
            { 27, "EarlyUpdate.ScriptRunDelayedStartupFrame", "EarlyUpdate/ScriptRunDelayedStartupFrame" },
            { 36, "FixedUpdate.ClearLines", "FixedUpdate/ClearLines" },
            { 58, "Update.ScriptRunDelayedDynamicFrameRate", "Update/ScriptRunDelayedDynamicFrameRate" },
            { 72, "PostLateUpdate.ScriptRunDelayedDynamicFrameRate", "PostLateUpdate/ScriptRunDelayedDynamicFrameRate" },
            { 92, "PostLateUpdate.FinishFrameRendering", "PostLateUpdate/FinishFrameRendering" },
            { 109, "PostLateUpdate.ProfilerEndFrame", "PostLateUpdate/ProfilerEndFrame" },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(c.sampleName, kPlayerLoopSystems[c.slot].sampleName);
            CHECK_EQUAL(c.managedTypeName, kPlayerLoopSystems[c.slot].managedTypeName);
        }
        CHECK_EQUAL("OzmarEngine.Experimental.PlayerLoop", kPlayerLoopManagedNamespace);
    }

    TEST(NewTable_HasEverySlotEmpty)
    {
        const PlayerLoopCallbacks callbacks;
        for (PlayerLoopCallbacks::UpdateFunction slot : callbacks.systems)
            CHECK(slot == nullptr);
        CHECK(callbacks.Unused110 == nullptr);
        CHECK(callbacks.UIEventsCanvasManagerRenderOverlays == nullptr);
        CHECK(callbacks.FrameEventsUnused122 == nullptr);
        CHECK(callbacks.CleanUpTextRenderingGarbageCollect == nullptr);
    }

    // The global table is process state: each test puts it back as it was.
    struct GlobalTableFixture
    {
        GlobalTableFixture()
            : saved(gPlayerLoopCallbacks)
        {
            gPlayerLoopCallbacks = PlayerLoopCallbacks();
            calls.clear();
        }
        ~GlobalTableFixture()
        {
            gPlayerLoopCallbacks = saved;
            std::string().swap(calls);
        }

        // What the loop's tree does each frame: it holds the slot addresses
        // and calls what they hold when it is not null.
        static void RunFrame(PlayerLoopCallbacks::UpdateFunction* const* slots, int count)
        {
            for (int i = 0; i < count; ++i)
            {
                if (*slots[i] != nullptr)
                    (*slots[i])();
            }
        }

        PlayerLoopCallbacks saved;
        static std::string calls;
    };
    std::string GlobalTableFixture::calls;

    void PollPlayerConnection() { GlobalTableFixture::calls += "poll;"; }
    void UpdateAudio() { GlobalTableFixture::calls += "audio;"; }
    void ProfilerEndFrame() { GlobalTableFixture::calls += "end;"; }

    TEST_FIXTURE(GlobalTableFixture, InstalledSystems_RunInSlotOrder_AndEmptySlotsAreSkipped)
    {
        PlayerLoopCallbacks::UpdateFunction* slots[kPlayerLoopSystemCount];
        for (int i = 0; i < kPlayerLoopSystemCount; ++i)
            slots[i] = &gPlayerLoopCallbacks.systems[i];

        REGISTER_PLAYERLOOP_CALL(PostLateUpdate, ProfilerEndFrame, ProfilerEndFrame);
        REGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateAudio, UpdateAudio);
        REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PollPlayerConnection, PollPlayerConnection);
        CHECK(gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection] != nullptr);
        CHECK(gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdateUpdateKinect] == nullptr);

        RunFrame(slots, kPlayerLoopSystemCount);
        CHECK_EQUAL("poll;audio;end;", calls);

        // The owner's clean-up clears its slot; the next frame skips it
        // without the tree being rebuilt.
        UNREGISTER_PLAYERLOOP_CALL(PostLateUpdate, UpdateAudio);
        calls.clear();
        RunFrame(slots, kPlayerLoopSystemCount);
        CHECK_EQUAL("poll;end;", calls);
    }

    TEST_FIXTURE(GlobalTableFixture, InstallingTwice_KeepsOneFunctionInTheSlot)
    {
        REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PollPlayerConnection, PollPlayerConnection);
        PlayerLoopCallbacks::UpdateFunction first = gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection];
        REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PollPlayerConnection, PollPlayerConnection);
        CHECK(first == gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection]);
        gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection]();
        CHECK_EQUAL("poll;", calls);
    }

    void RenderOverlays(int displayIndex) { GlobalTableFixture::calls += "overlays " + std::to_string(displayIndex) + ";"; }
    void WillRenderCanvases() { GlobalTableFixture::calls += "canvases;"; }

    TEST_FIXTURE(GlobalTableFixture, EventSlots_CallTheirTarget_WithTheDisplayIndexWhereTheyTakeOne)
    {
        REGISTER_PLAYERLOOP_EVENT(UIEvents, CanvasManagerRenderOverlays, RenderOverlays);
        REGISTER_PLAYERLOOP_EVENT(UIEvents, WillRenderCanvases, WillRenderCanvases);
        gPlayerLoopCallbacks.UIEventsWillRenderCanvases();
        gPlayerLoopCallbacks.UIEventsCanvasManagerRenderOverlays(2);
        CHECK_EQUAL("canvases;overlays 2;", calls);

        UNREGISTER_PLAYERLOOP_EVENT(UIEvents, WillRenderCanvases);
        CHECK(gPlayerLoopCallbacks.UIEventsWillRenderCanvases == nullptr);
        CHECK(gPlayerLoopCallbacks.UIEventsCanvasManagerRenderOverlays != nullptr);
    }

    TEST(Registrators_SampleUnderThePhaseAndSystemName)
    {
        typedef PlayerLoopSystemRegistrator<kPlayerLoopEarlyUpdatePollPlayerConnection, &PollPlayerConnection> Registrator;
        CHECK_EQUAL("EarlyUpdate.PollPlayerConnection", Registrator::s_SampleName);
    }
}
