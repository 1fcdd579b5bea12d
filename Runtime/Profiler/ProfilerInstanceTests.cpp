#include "Runtime/Profiler/ProfilerInstance.h"

#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <thread>
#include <vector>

INTEGRATION_TEST_SUITE(ProfilerThreads)
{
    // A profiler instance of the test's own, installed as the engine's for
    // the test's lifetime; the player runs without one.
    struct InstalledProfilerFixture
    {
        InstalledProfilerFixture()
            : profiler(kMemTest)
            , previous(profiling::Profiler::s_ProfilerInstance.exchange(&profiler))
        {
        }

        ~InstalledProfilerFixture()
        {
            profiling::Profiler::UnregisterNewThreadCallback(&InstalledProfilerFixture::OnNewThread, this);
            profiling::Profiler::s_ProfilerInstance.store(previous);
        }

        struct Reported
        {
            uint64_t threadId;
            std::string group;
            std::string name;
        };

        // Called on the registering thread; the test thread reads the list
        // only after joining it.
        static void OnNewThread(const profiling::ProfilerThreadDesc* thread, void* userData)
        {
            static_cast<InstalledProfilerFixture*>(userData)->reported.push_back(Reported{ thread->threadId, thread->groupName, thread->name });
        }

        void Listen() { profiling::Profiler::RegisterNewThreadCallback(&InstalledProfilerFixture::OnNewThread, this); }

        profiling::Profiler profiler;
        profiling::Profiler* previous;
        std::vector<Reported> reported;
    };

    TEST(WithoutProfiler_ThreadCallsDoNothing)
    {
        CHECK(profiling::Profiler::s_ProfilerInstance.load() == nullptr);
        CHECK(!profiler_is_available());
        CHECK_EQUAL(0, profiler_initialize_thread("TestGroup", "TestThread", nullptr, nullptr));
        CHECK_EQUAL(0, profiler_get_thread_id());
        profiler_cleanup_thread();
        profiling::Profiler::InitializeUserThread("TestGroup", "TestThread");
        profiling::Profiler::CleanupUserThread();
        profiler_start_new_frame_separate_thread(3);
    }

    TEST_FIXTURE(InstalledProfilerFixture, ThreadRegistration_OnAnotherThread_IsReportedToListeners)
    {
        CHECK(profiler_is_available());
        CHECK(!profiler_is_enabled());
        Listen();

        uint64_t returnedId = 0;
        uint64_t idWhileRegistered = 0;
        uint64_t idAfterCleanup = 1;
        std::thread thread([&]() {
            returnedId = profiler_initialize_thread("TestGroup", "TestThread", nullptr, nullptr);
            idWhileRegistered = profiler_get_thread_id();
            profiler_cleanup_thread();
            idAfterCleanup = profiler_get_thread_id();
        });
        thread.join();

        CHECK_NOT_EQUAL(0, returnedId);
        CHECK_EQUAL(returnedId, idWhileRegistered);
        CHECK_EQUAL(0, idAfterCleanup);
        CHECK_EQUAL(1, reported.size());
        if (reported.size() == 1)
        {
            CHECK_EQUAL(returnedId, reported[0].threadId);
            CHECK_EQUAL("TestGroup", reported[0].group);
            CHECK_EQUAL("TestThread", reported[0].name);
        }
    }

    TEST_FIXTURE(InstalledProfilerFixture, RegisterNewThreadCallback_ReportsRegisteredThreadsAtOnce)
    {
        const uint64_t id = profiler_initialize_thread("Main", "Tests", nullptr, nullptr);
        Listen();
        CHECK_EQUAL(1, reported.size());
        if (reported.size() == 1)
        {
            CHECK_EQUAL(id, reported[0].threadId);
            CHECK_EQUAL("Main", reported[0].group);
            CHECK_EQUAL("Tests", reported[0].name);
        }

        profiling::Profiler::UnregisterNewThreadCallback(&InstalledProfilerFixture::OnNewThread, this);
        profiler_initialize_thread("Main", "Again", nullptr, nullptr);
        CHECK_EQUAL(1, reported.size());
        profiler_cleanup_thread();
    }

    TEST_FIXTURE(InstalledProfilerFixture, InitializeThread_WithNullNames_KeepsTheNamesSet)
    {
        profiler_initialize_thread("Group", "Name", nullptr, nullptr);
        Listen();
        profiler_initialize_thread(nullptr, "Renamed", nullptr, nullptr);
        profiler_initialize_thread("Regrouped", nullptr, nullptr, nullptr);
        CHECK_EQUAL(3, reported.size());
        if (reported.size() == 3)
        {
            CHECK_EQUAL("Group", reported[1].group);
            CHECK_EQUAL("Renamed", reported[1].name);
            CHECK_EQUAL("Regrouped", reported[2].group);
            CHECK_EQUAL("Renamed", reported[2].name);
        }
        profiler_cleanup_thread();
    }

    struct FrameLog
    {
        static void OnFrame(uint32_t frameIndex, void* userData) { static_cast<FrameLog*>(userData)->frames.push_back(frameIndex); }
        std::vector<uint32_t> frames;
    };

    TEST_FIXTURE(InstalledProfilerFixture, StartNewFrame_CallsTheFrameCallbacksOfRegisteredThreads)
    {
        FrameLog log;
        profiler_initialize_thread("Main", "Tests", &FrameLog::OnFrame, &log);
        profiler_start_new_frame();
        profiler_start_new_frame();
        profiler_cleanup_thread();
        profiler_start_new_frame();

        CHECK_EQUAL(2, log.frames.size());
        if (log.frames.size() == 2)
        {
            CHECK_EQUAL(1, log.frames[0]);
            CHECK_EQUAL(2, log.frames[1]);
        }
    }

    TEST_FIXTURE(InstalledProfilerFixture, CleanupUserThread_OnlyUnregistersUserThreads)
    {
        profiler_initialize_thread("Main", "Tests", nullptr, nullptr);
        profiling::Profiler::CleanupUserThread();
        CHECK_NOT_EQUAL(0, profiler_get_thread_id());
        profiler_cleanup_thread();

        profiling::Profiler::InitializeUserThread("Plugin", "Worker");
        CHECK_NOT_EQUAL(0, profiler_get_thread_id());
        profiling::Profiler::CleanupUserThread();
        CHECK_EQUAL(0, profiler_get_thread_id());
    }

    TEST_FIXTURE(InstalledProfilerFixture, InitializeUserThread_OnAnEngineThread_KeepsItsFrameCallback)
    {
        FrameLog log;
        profiler_initialize_thread("Main", "Tests", &FrameLog::OnFrame, &log);
        profiling::Profiler::InitializeUserThread(nullptr, "Renamed");
        profiler_start_new_frame();
        profiling::Profiler::CleanupUserThread();
        CHECK_NOT_EQUAL(0, profiler_get_thread_id());
        profiler_cleanup_thread();
        CHECK_EQUAL(1, log.frames.size());
    }
}
