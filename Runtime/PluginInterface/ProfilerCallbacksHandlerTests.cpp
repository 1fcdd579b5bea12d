#include "Runtime/PluginInterface/ProfilerCallbacksHandler.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/PluginInterface/PluginInterfaceProfilerCallbacks.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <unistd.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
    IOzmarProfilerCallbacksV2& Callbacks()
    {
        return *GetOzmarProfilerCallbacksV2Interface();
    }

    // Counts what one registration hears; its address is the user data.
    struct Listener
    {
        std::atomic<int> calls{ 0 };
        std::atomic<int> wrongUserData{ 0 };
        const void* lastMarker = nullptr;
    };

    void CountCategory(const OzmarProfilerCategoryDesc*, void* userData)
    {
        static_cast<Listener*>(userData)->calls.fetch_add(1);
    }

    void CountMarker(const OzmarProfilerMarkerDesc* marker, void* userData)
    {
        Listener* listener = static_cast<Listener*>(userData);
        listener->calls.fetch_add(1);
        listener->lastMarker = marker;
    }

    void CountEvent(const OzmarProfilerMarkerDesc*, OzmarProfilerMarkerEventType, uint16_t, const OzmarProfilerMarkerData*, void* userData)
    {
        static_cast<Listener*>(userData)->calls.fetch_add(1, std::memory_order_relaxed);
    }

    void CountFlow(OzmarProfilerFlowEventType, uint32_t, void* userData)
    {
        static_cast<Listener*>(userData)->calls.fetch_add(1);
    }

    void CountFrame(void* userData)
    {
        static_cast<Listener*>(userData)->calls.fetch_add(1);
    }

    void CountThread(const OzmarProfilerThreadDesc*, void* userData)
    {
        static_cast<Listener*>(userData)->calls.fetch_add(1);
    }

    const profiling::Marker* AsMarker(const OzmarProfilerMarkerDesc* desc)
    {
        return reinterpret_cast<const profiling::Marker*>(desc);
    }

    const OzmarProfilerMarkerDesc* TestMarker(const char* name)
    {
        return reinterpret_cast<const OzmarProfilerMarkerDesc*>(profiler_create_marker(name, 24, 0));
    }

    // With the manager gone: every answer in slot order, then the flow
    // unregistration of a flow registered before (0) and the thread slots
    // with a profiler instance (0 0).
    void QueryWithoutManager(void*)
    {
        Listener listener;
        IOzmarProfilerCallbacksV2& c = Callbacks();
        const OzmarProfilerMarkerDesc* marker = TestMarker("ProfilerCallbacksHandler_WithoutManager");
        c.RegisterFlowEventCallback(&CountFlow, &listener);
        profiling::ProfilerManager::Cleanup();
        printf("%d %d %d %d %d %d %d %d %d %d %d\n", c.RegisterCreateCategoryCallback(&CountCategory, &listener),
            c.UnregisterCreateCategoryCallback(&CountCategory, &listener), c.RegisterCreateMarkerCallback(&CountMarker, &listener),
            c.UnregisterCreateMarkerCallback(&CountMarker, &listener), c.RegisterMarkerEventCallback(marker, &CountEvent, &listener),
            c.UnregisterMarkerEventCallback(marker, &CountEvent, &listener), c.RegisterFrameCallback(&CountFrame, &listener),
            c.UnregisterFrameCallback(&CountFrame, &listener), c.RegisterCreateThreadCallback(&CountThread, &listener),
            c.UnregisterCreateThreadCallback(&CountThread, &listener), c.RegisterFlowEventCallback(&CountFlow, &listener));
        printf("flow %d\n", c.UnregisterFlowEventCallback(&CountFlow, &listener));
        profiling::Profiler profiler(kMemTest);
        profiling::Profiler::s_ProfilerInstance.store(&profiler);
        printf("threads %d %d\n", c.RegisterCreateThreadCallback(&CountThread, &listener), c.UnregisterCreateThreadCallback(&CountThread, &listener));
        profiling::Profiler::s_ProfilerInstance.store(nullptr);
        fflush(stdout);
        _exit(0);
    }
}

INTEGRATION_TEST_SUITE(ProfilerCallbacksHandler)
{
    TEST(RegisterCreateCategoryCallback_AFifthFails_AndAFreedSlotIsTakenAgain)
    {
        Listener listeners[6];
        for (int i = 0; i < 4; ++i)
            CHECK_EQUAL(0, Callbacks().RegisterCreateCategoryCallback(&CountCategory, &listeners[i]));
        CHECK_EQUAL(-1, Callbacks().RegisterCreateCategoryCallback(&CountCategory, &listeners[4]));
        CHECK_EQUAL(0, listeners[4].calls.load());

        CHECK_EQUAL(0, Callbacks().UnregisterCreateCategoryCallback(&CountCategory, &listeners[1]));
        CHECK_EQUAL(0, Callbacks().RegisterCreateCategoryCallback(&CountCategory, &listeners[4]));
        // Each hears the 31 built-in categories once, at its registration.
        CHECK_EQUAL(31, listeners[4].calls.load());
        CHECK_EQUAL(-1, Callbacks().RegisterCreateCategoryCallback(&CountCategory, &listeners[5]));
        for (int i = 0; i < 5; ++i)
            CHECK_EQUAL(31, listeners[i].calls.load());

        CHECK_EQUAL(-1, Callbacks().UnregisterCreateCategoryCallback(&CountCategory, &listeners[1]));
        for (int i : { 0, 2, 3, 4 })
            CHECK_EQUAL(0, Callbacks().UnregisterCreateCategoryCallback(&CountCategory, &listeners[i]));
    }

    TEST(UnregisterCreateMarkerCallback_OfOnePair_LeavesTheOthersHearingEachNewMarkerOnce)
    {
        Listener a, b, c, d, e;
        CHECK_EQUAL(0, Callbacks().RegisterCreateMarkerCallback(&CountMarker, &a));
        CHECK_EQUAL(0, Callbacks().RegisterCreateMarkerCallback(&CountMarker, &b));
        CHECK_EQUAL(0, Callbacks().RegisterCreateMarkerCallback(&CountMarker, &c));
        CHECK_EQUAL(0, Callbacks().RegisterCreateMarkerCallback(&CountMarker, &d));
        CHECK_EQUAL(-1, Callbacks().RegisterCreateMarkerCallback(&CountMarker, &e));
        CHECK_EQUAL(0, Callbacks().UnregisterCreateMarkerCallback(&CountMarker, &d));
        CHECK_EQUAL(0, Callbacks().UnregisterCreateMarkerCallback(&CountMarker, &a));

        const int before[] = { a.calls.load(), b.calls.load(), c.calls.load() };
        const OzmarProfilerMarkerDesc* first = TestMarker("ProfilerCallbacksHandler_NewMarker1");
        const OzmarProfilerMarkerDesc* second = TestMarker("ProfilerCallbacksHandler_NewMarker2");
        CHECK_EQUAL(before[0], a.calls.load());
        CHECK_EQUAL(before[1] + 2, b.calls.load());
        CHECK_EQUAL(before[2] + 2, c.calls.load());
        CHECK(b.lastMarker == second && c.lastMarker == second);
        CHECK(first != second);

        CHECK_EQUAL(0, Callbacks().UnregisterCreateMarkerCallback(&CountMarker, &b));
        TestMarker("ProfilerCallbacksHandler_NewMarker3");
        CHECK_EQUAL(before[1] + 2, b.calls.load());
        CHECK_EQUAL(before[2] + 3, c.calls.load());
        CHECK_EQUAL(0, Callbacks().UnregisterCreateMarkerCallback(&CountMarker, &c));
    }

    TEST(RegisterCreateMarkerCallback_FromEightThreadsAtOnce_TakesExactlyTheFourSlots)
    {
        const int kThreads = 8;
        Listener listeners[kThreads];
        int results[kThreads];
        std::atomic<int> ready(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&, t]() {
                // All start together, so that the slot tests overlap.
                ready.fetch_add(1);
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                results[t] = Callbacks().RegisterCreateMarkerCallback(&CountMarker, &listeners[t]);
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        int registered = 0;
        for (int t = 0; t < kThreads; ++t)
        {
            CHECK(results[t] == 0 || results[t] == -1);
            registered += results[t] == 0 ? 1 : 0;
        }
        CHECK_EQUAL(4, registered);
        // Each registered pair hears a new marker once with its own user data.
        int before[kThreads];
        for (int t = 0; t < kThreads; ++t)
            before[t] = listeners[t].calls.load();
        TestMarker("ProfilerCallbacksHandler_AfterTheRace");
        for (int t = 0; t < kThreads; ++t)
            CHECK_EQUAL(before[t] + (results[t] == 0 ? 1 : 0), listeners[t].calls.load());
        for (int t = 0; t < kThreads; ++t)
        {
            if (results[t] == 0)
                CHECK_EQUAL(0, Callbacks().UnregisterCreateMarkerCallback(&CountMarker, &listeners[t]));
        }
    }

    TEST(UnregisterOfAPairNeverRegistered_IsZeroForMarkers_AndMinusOneForCategories)
    {
        Listener never;
        CHECK_EQUAL(0, Callbacks().UnregisterCreateMarkerCallback(&CountMarker, &never));
        CHECK_EQUAL(-1, Callbacks().UnregisterCreateCategoryCallback(&CountCategory, &never));
        CHECK_EQUAL(-1, Callbacks().UnregisterMarkerEventCallback(nullptr, &CountEvent, &never));
        CHECK_EQUAL(-1, Callbacks().UnregisterFlowEventCallback(&CountFlow, &never));
    }

    TEST(RegisterMarkerEventCallback_WithoutAMarker_AttachesNothing)
    {
        Listener listener;
        CHECK_EQUAL(-1, Callbacks().RegisterMarkerEventCallback(nullptr, &CountEvent, &listener));
        CHECK_EQUAL(-1, Callbacks().UnregisterMarkerEventCallback(nullptr, &CountEvent, &listener));
    }

    TEST(RegisterMarkerEventCallback_LatestAttachmentIsCalledFirst_AndEachAttachmentIsSeparate)
    {
        Listener listener;
        const OzmarProfilerMarkerDesc* marker = TestMarker("ProfilerCallbacksHandler_TwoAttachments");
        CHECK_EQUAL(0, Callbacks().RegisterMarkerEventCallback(marker, &CountEvent, &listener));
        CHECK_EQUAL(0, Callbacks().RegisterMarkerEventCallback(marker, &CountEvent, &listener));
        profiler_sample(AsMarker(marker));
        CHECK_EQUAL(2, listener.calls.load());
        CHECK_EQUAL(0, Callbacks().UnregisterMarkerEventCallback(marker, &CountEvent, &listener));
        profiler_sample(AsMarker(marker));
        CHECK_EQUAL(3, listener.calls.load());
        CHECK_EQUAL(0, Callbacks().UnregisterMarkerEventCallback(marker, &CountEvent, &listener));
        CHECK_EQUAL(-1, Callbacks().UnregisterMarkerEventCallback(marker, &CountEvent, &listener));
    }

    TEST(ADetachedRecord_StaysValidDuringTheNextFrame_AndIsFreedAtTheBoundaryAfter)
    {
        ProfilerCallbacksHandler* handler = ProfilerCallbacksHandler::Get();
        CHECK(handler != nullptr);
        if (handler == nullptr)
            return;
        // Earlier tests may have left records waiting: start from none.
        profiler_start_new_frame();
        profiler_start_new_frame();
        CHECK_EQUAL(0u, handler->GetWaitingRecordsCount());

        Listener listener;
        const OzmarProfilerMarkerDesc* marker = TestMarker("ProfilerCallbacksHandler_DeferredFree");
        CHECK_EQUAL(0, Callbacks().RegisterMarkerEventCallback(marker, &CountEvent, &listener));
        const profiling::MarkerCallbackRecord* record = AsMarker(marker)->GetCallback();
        CHECK(record != nullptr && record->userData == &listener);
        CHECK_EQUAL(0, Callbacks().UnregisterMarkerEventCallback(marker, &CountEvent, &listener));
        CHECK(AsMarker(marker)->GetCallback() == nullptr);
        CHECK_EQUAL(1u, handler->GetWaitingRecordsCount());

        profiler_start_new_frame();
        // A sample that began before the detach may still read it.
        CHECK(record->userData == &listener);
        CHECK_EQUAL(1u, handler->GetWaitingRecordsCount());
        profiler_start_new_frame();
        CHECK_EQUAL(0u, handler->GetWaitingRecordsCount());
    }

    TEST(FlowAndFrameCallbacks_ReachTheirPairUntilUnregistered)
    {
        Listener flow, frame;
        CHECK_EQUAL(0, Callbacks().RegisterFlowEventCallback(&CountFlow, &flow));
        CHECK_EQUAL(0, Callbacks().RegisterFrameCallback(&CountFrame, &frame));
        profiler_flow_end(profiler_flow_begin());
        profiler_start_new_frame();
        CHECK_EQUAL(2, flow.calls.load());
        CHECK_EQUAL(1, frame.calls.load());
        CHECK_EQUAL(0, Callbacks().UnregisterFlowEventCallback(&CountFlow, &flow));
        CHECK_EQUAL(0, Callbacks().UnregisterFrameCallback(&CountFrame, &frame));
        CHECK_EQUAL(0, Callbacks().UnregisterFrameCallback(&CountFrame, &frame));
        profiler_flow_end(profiler_flow_begin());
        profiler_start_new_frame();
        CHECK_EQUAL(2, flow.calls.load());
        CHECK_EQUAL(1, frame.calls.load());
    }

    TEST(WithoutTheProfilerManager_OnlyTheThreadSlotsAndTheFlowUnregistrationWork)
    {
        const ChildProcessResult result = RunInChildProcess(&QueryWithoutManager, nullptr);
        CHECK(result.exited && result.exitCode == 0);
        CHECK(result.output.find("-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\nflow 0\nthreads 0 0\n") != std::string::npos);
    }

    TEST(MarkerEventCallbacks_AttachedAndDetachedByEightThreads_WhileOthersSample)
    {
        const int kAttachThreads = 8;
        const int kSampleThreads = 2;
        const int kRounds = 400;
        const OzmarProfilerMarkerDesc* markers[3] = { TestMarker("ProfilerCallbacksHandler_Stress0"), TestMarker("ProfilerCallbacksHandler_Stress1"),
            TestMarker("ProfilerCallbacksHandler_Stress2") };
        Listener listeners[kAttachThreads];
        std::atomic<int> failures(0);
        std::atomic<bool> attaching(true);

        std::vector<std::thread> threads;
        for (int t = 0; t < kAttachThreads; ++t)
        {
            threads.emplace_back([&, t]() {
                for (int i = 0; i < kRounds; ++i)
                {
                    const OzmarProfilerMarkerDesc* marker = markers[(i + t) % 3];
                    if (Callbacks().RegisterMarkerEventCallback(marker, &CountEvent, &listeners[t]) != 0)
                        failures.fetch_add(1);
                    if (Callbacks().UnregisterMarkerEventCallback(marker, &CountEvent, &listeners[t]) != 0)
                        failures.fetch_add(1);
                }
            });
        }
        std::vector<std::thread> samplers;
        for (int t = 0; t < kSampleThreads; ++t)
        {
            samplers.emplace_back([&]() {
                while (attaching.load(std::memory_order_relaxed))
                {
                    for (const OzmarProfilerMarkerDesc* marker : markers)
                    {
                        profiler_begin(AsMarker(marker));
                        profiler_end(AsMarker(marker));
                    }
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        attaching.store(false);
        for (std::thread& thread : samplers)
            thread.join();

        CHECK_EQUAL(0, failures.load());
        for (const OzmarProfilerMarkerDesc* marker : markers)
            CHECK(AsMarker(marker)->GetCallback() == nullptr);
        // Nothing samples any more: two boundaries free every detached record.
        profiler_start_new_frame();
        profiler_start_new_frame();
        CHECK_EQUAL(0u, ProfilerCallbacksHandler::Get()->GetWaitingRecordsCount());
    }
}
