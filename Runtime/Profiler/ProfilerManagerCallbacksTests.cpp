#include "Runtime/Profiler/ProfilerManager.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/Recorder.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <atomic>
#include <thread>
#include <vector>

INTEGRATION_TEST_SUITE(ProfilerManagerCallbacks)
{
    struct Counter
    {
        static void OnCategory(uint16_t, void* userData) { ++static_cast<Counter*>(userData)->calls; }
        static void OnMarker(profiling::Marker*, void* userData) { ++static_cast<Counter*>(userData)->calls; }
        static void OnFrame(void* userData) { ++static_cast<Counter*>(userData)->calls; }
        int calls = 0;
    };

    // Each listener hears of every existing item once, whenever it registers.
    TEST(RegisterNewCategoryCallback_ReportsTheCategoriesOnlyToTheNewListener)
    {
        profiling::ProfilerManager manager(kMemTest);
        Counter first, second;
        manager.RegisterNewCategoryCallback(&Counter::OnCategory, &first);
        manager.RegisterNewCategoryCallback(&Counter::OnCategory, &second);
        CHECK_EQUAL(int(profiling::kCategoriesCount), first.calls);
        CHECK_EQUAL(int(profiling::kCategoriesCount), second.calls);
    }

    TEST(RegisterNewMarkerCallback_ReportsTheMarkersOnlyToTheNewListener)
    {
        profiling::ProfilerManager manager(kMemTest);
        manager.GetOrCreateMarker(profiling::kInternal, core::string("A"), 0);
        manager.GetOrCreateMarker(profiling::kInternal, core::string("B"), 0);
        Counter first, second;
        manager.RegisterNewMarkerCallback(&Counter::OnMarker, &first);
        CHECK_EQUAL(1, manager.GetNewMarkerCallbacksCount());
        manager.RegisterNewMarkerCallback(&Counter::OnMarker, &second);
        CHECK_EQUAL(2, manager.GetNewMarkerCallbacksCount());
        CHECK_EQUAL(2, first.calls);
        CHECK_EQUAL(2, second.calls);

        manager.GetOrCreateMarker(profiling::kInternal, core::string("C"), 0);
        CHECK_EQUAL(3, first.calls);
        CHECK_EQUAL(3, second.calls);

        manager.UnregisterNewMarkerCallback(&Counter::OnMarker, &first);
        manager.UnregisterNewMarkerCallback(&Counter::OnMarker, &second);
        CHECK_EQUAL(0, manager.GetNewMarkerCallbacksCount());
    }

    TEST(NewFrameCallbacks_AreCalledOncePerFrame_AndUnregisterRemovesOnePair)
    {
        profiling::ProfilerManager manager(kMemTest);
        Counter counter;
        manager.RegisterNewFrameCallback(&Counter::OnFrame, &counter);
        manager.RegisterNewFrameCallback(&Counter::OnFrame, &counter);
        manager.StartNewFrame();
        CHECK_EQUAL(2, counter.calls);

        manager.UnregisterNewFrameCallback(&Counter::OnFrame, &counter);
        manager.StartNewFrame();
        CHECK_EQUAL(3, counter.calls);

        manager.UnregisterNewFrameCallback(&Counter::OnFrame, &counter);
        manager.UnregisterNewFrameCallback(&Counter::OnFrame, &counter);
        manager.StartNewFrame();
        CHECK_EQUAL(3, counter.calls);
    }

    TEST(StartNewFrame_FinishesTheFrameOfEnabledRecordersOnly)
    {
        profiling::ProfilerManager manager(kMemTest);
        profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string("Recorded"), 0);
        profiling::Recorder* enabled = manager.GetOrCreateRecorder(marker);
        profiling::Recorder* disabled = manager.CreateRecorder(marker);

        profiler_begin(marker);
        profiler_end(marker);
        manager.StartNewFrame();
        CHECK_EQUAL(1, enabled->GetSampleBlockCount());
        CHECK_EQUAL(0, disabled->GetSampleBlockCount());
    }

    struct FlowLog
    {
        struct Event
        {
            uint8_t type;
            uint32_t id;
        };
        static void OnFlow(uint8_t type, uint32_t id, void* userData) { static_cast<FlowLog*>(userData)->events.push_back(Event{ type, id }); }
        std::vector<Event> events;
    };

    TEST(Flows_WithoutListener_GiveNoId_AndWithOne_CountUp)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        CHECK_NOT_NULL(manager);
        if (manager == nullptr)
            return;
        CHECK(!manager->HasFlowCallbacks());
        CHECK_EQUAL(0, profiler_flow_begin());

        FlowLog log;
        profiling::FlowCallbackRecord record(&FlowLog::OnFlow, &log);
        manager->RegisterFlowCallback(&record);
        const uint32_t first = profiler_flow_begin();
        profiler_flow_next(first);
        profiler_flow_end(first);
        profiler_flow_end(0);
        const uint32_t second = profiler_flow_begin();
        manager->UnregisterFlowCallback(&record);
        profiler_flow_next(second);

        CHECK_NOT_EQUAL(0, first);
        CHECK_EQUAL(first + 1, second);
        const FlowLog::Event expected[] = {
            { profiling::kFlowEventBegin, first },
            { profiling::kFlowEventNext, first },
            { profiling::kFlowEventEnd, first },
            { profiling::kFlowEventBegin, second },
        };
        CHECK_EQUAL(sizeof(expected) / sizeof(expected[0]), log.events.size());
        for (size_t i = 0; i < log.events.size() && i < sizeof(expected) / sizeof(expected[0]); ++i)
        {
            CHECK_EQUAL(int(expected[i].type), int(log.events[i].type));
            CHECK_EQUAL(expected[i].id, log.events[i].id);
        }
    }

    // Many threads ask for the same names at once: each name gets one marker,
    // announced once.
    TEST(GetOrCreateMarker_FromManyThreads_CreatesEachMarkerOnce)
    {
        const int kThreads = 8;
        const int kNames = 64;
        profiling::ProfilerManager manager(kMemTest);
        std::atomic<int> announced(0);
        manager.RegisterNewMarkerCallback([](profiling::Marker*, void* userData) { ++*static_cast<std::atomic<int>*>(userData); }, &announced);

        std::vector<std::vector<profiling::Marker*> > seen(kThreads, std::vector<profiling::Marker*>(kNames, nullptr));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            threads.emplace_back([&manager, &seen, t]() {
                for (int n = 0; n < kNames; ++n)
                {
                    char name[32];
                    snprintf(name, sizeof(name), "Concurrent.%d", (n + t * 7) % kNames);
                    profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string_ref(name), 0);
                    seen[t][(n + t * 7) % kNames] = marker;
                    manager.GetMarker(core::string_ref(name));
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();

        CHECK_EQUAL(kNames, announced.load());
        for (int n = 0; n < kNames; ++n)
        {
            for (int t = 1; t < kThreads; ++t)
                CHECK_EQUAL(seen[0][n], seen[t][n]);
        }
    }

    // Samples walk a marker's chain while another thread attaches and
    // detaches listeners; a recorder counts every sample of every thread.
    TEST(Samples_FromManyThreads_WhileListenersComeAndGo)
    {
        const int kThreads = 4;
        const int kSamples = 2000;
        profiling::ProfilerManager manager(kMemTest);
        profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string("Busy"), 0);
        profiling::Recorder* recorder = manager.GetOrCreateRecorder(marker);

        std::atomic<int> extraCalls(0);
        profiling::MarkerCallbackRecord extra(
            [](const profiling::Marker*, uint16_t, uint16_t, const profiling::ProfilerMarkerData*, void* userData) { ++*static_cast<std::atomic<int>*>(userData); },
            &extraCalls);

        std::atomic<bool> stop(false);
        std::thread toggler([&]() {
            while (!stop.load())
            {
                manager.RegisterMarkerCallback(&extra, marker);
                manager.UnregisterMarkerCallback(&extra, marker);
            }
        });
        std::vector<std::thread> samplers;
        for (int t = 0; t < kThreads; ++t)
        {
            samplers.emplace_back([marker]() {
                for (int i = 0; i < kSamples; ++i)
                {
                    profiler_begin(marker);
                    profiler_end(marker);
                }
            });
        }
        for (std::thread& sampler : samplers)
            sampler.join();
        stop.store(true);
        toggler.join();

        manager.StartNewFrame();
        CHECK_EQUAL(uint64_t(kThreads) * kSamples, recorder->GetSampleBlockCount());
        CHECK_EQUAL(recorder, manager.GetRecorder(marker));
    }
}
