#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <memory>
#include <string>
#include <vector>

struct CallbacksProfilerTestAccess
{
    // What the tear-down pass does to one call site's cache.
    template<typename Tag>
    static void ClearCache()
    {
        profiling::CallbacksProfiler<Tag>::SamplerCache::Cleanup(&profiling::CallbacksProfiler<Tag>::s_Cache);
    }

    template<typename Tag>
    static profiling::Marker* CachedMarker()
    {
        return profiling::CallbacksProfiler<Tag>::s_Cache.marker.load();
    }
};

namespace
{
    std::string gCalls;

    struct PhysicsManagerStandIn
    {
        static void ReleaseReusedCollision() { gCalls += "release;"; }
        static void ResolutionChanged(int width, int height, bool fullScreen)
        {
            gCalls += std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full;" : " window;");
        }
    };

    void ResetTimeHandler()
    {
        gCalls += "reset;";
    }
}

UNIT_TEST_SUITE(GlobalCallbacks)
{
    // The global arrays are process state: each test leaves them as it found them.
    struct Fixture
    {
        Fixture() { gCalls.clear(); }
    };

    TEST_FIXTURE(Fixture, Get_ReturnsOneObject)
    {
        CHECK(&GlobalCallbacks::Get() == &GlobalCallbacks::Get());
    }

    TEST_FIXTURE(Fixture, RegisteringThroughARegistratorTwice_StoresOneEntry)
    {
        CallbackArray& array = GlobalCallbacks::Get().resetTime;
        const uint32_t before = array.GetNumRegistered();
        REGISTER_GLOBAL_CALLBACK(resetTime, ResetTimeHandler);
        REGISTER_GLOBAL_CALLBACK(resetTime, ResetTimeHandler);
        CHECK_EQUAL(before + 1, array.GetNumRegistered());

        INVOKE_GLOBAL_CALLBACK(resetTime);
        CHECK_EQUAL("reset;", gCalls);

        UNREGISTER_GLOBAL_CALLBACK(resetTime, ResetTimeHandler);
        CHECK_EQUAL(before, array.GetNumRegistered());
        INVOKE_GLOBAL_CALLBACK(resetTime);
        CHECK_EQUAL("reset;", gCalls);
    }

    TEST_FIXTURE(Fixture, Registrator_PassesTheArgumentsThrough)
    {
        REGISTER_GLOBAL_CALLBACK(screenResolutionChanged, PhysicsManagerStandIn::ResolutionChanged);
        INVOKE_GLOBAL_CALLBACK(screenResolutionChanged, 800, 600, true);
        UNREGISTER_GLOBAL_CALLBACK(screenResolutionChanged, PhysicsManagerStandIn::ResolutionChanged);
        CHECK_EQUAL("800x600 full;", gCalls);
    }

    TEST_FIXTURE(Fixture, RegistratorSample_IsNamedByClassAndFunction)
    {
        REGISTER_GLOBAL_CALLBACK(playerQuit, PhysicsManagerStandIn::ReleaseReusedCollision);
        typedef GlobalCallbackRegistrator<&GlobalCallbacks::playerQuit, &PhysicsManagerStandIn::ReleaseReusedCollision> Registrator;
        CHECK_EQUAL("PhysicsManagerStandIn.ReleaseReusedCollision", Registrator::s_SampleName);
        UNREGISTER_GLOBAL_CALLBACK(playerQuit, PhysicsManagerStandIn::ReleaseReusedCollision);
    }

    TEST(CallbackSampleName_ReplacesEveryScopeSeparatorWithADot)
    {
        struct Case
        {
            const char* written;
            const char* sampleName;
        };
        static constexpr profiling::CallbackSampleName<sizeof("Free")> plain("Free");
        static constexpr profiling::CallbackSampleName<sizeof("A::B")> member("A::B");
        static constexpr profiling::CallbackSampleName<sizeof("ns::A::B")> nested("ns::A::B");
        const Case cases[] = { { "Free", plain.text }, { "A.B", member.text }, { "ns.A.B", nested.text } };
        for (const Case& c : cases)
            CHECK_EQUAL(c.written, c.sampleName);
    }

    TEST_FIXTURE(Fixture, WithoutAProfiler_CallbacksRunWithoutSamples)
    {
        // Only meaningful while no profiler manager runs in this process.
        if (profiling::GetProfilerManagerPtr() == nullptr)
            CHECK_NULL(profiling::CallbacksProfilerBase::CreateDynamicSampler("playerQuit.Invoke"));
        REGISTER_GLOBAL_CALLBACK(playerQuit, PhysicsManagerStandIn::ReleaseReusedCollision);
        INVOKE_GLOBAL_CALLBACK(playerQuit);
        UNREGISTER_GLOBAL_CALLBACK(playerQuit, PhysicsManagerStandIn::ReleaseReusedCollision);
        CHECK_EQUAL("release;", gCalls);
    }
}

// Samples with a profiler manager running: one marker per call site, in the
// "PlayerLoop" category, looked up on first use and kept until the tear-down.
UNIT_TEST_SUITE(CallbacksProfiler)
{
    struct Event
    {
        const profiling::Marker* marker;
        uint16_t type;
        std::string note;
    };
    std::vector<Event> gEvents;

    void OnMarkerEvent(const profiling::Marker* marker, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void*)
    {
        gEvents.push_back(Event{ marker, eventType, "" });
    }

    struct LightProbesStandIn
    {
        static void Updated() { gEvents.push_back(Event{ nullptr, 0xFFFF, "updated" }); }
    };

    void PollPlayerConnection()
    {
        gEvents.push_back(Event{ nullptr, 0xFFFF, "poll" });
    }

    typedef ProfilerCallbackInvoke<decltype(GlobalCallbacks::lightProbesUpdated), &GlobalCallbacks::lightProbesUpdated> LightProbesInvoke;
    typedef GlobalCallbackRegistrator<&GlobalCallbacks::lightProbesUpdated, &LightProbesStandIn::Updated> LightProbesRegistrator;
    typedef PlayerLoopSystemRegistrator<kPlayerLoopEarlyUpdatePollPlayerConnection, &PollPlayerConnection> PollRegistrator;

    // Uses the process's manager, or runs one for the test. The caches of the
    // call sites used here are cleared afterwards, as the tear-down pass
    // would, so none keeps a marker of a manager that is gone.
    struct Fixture
    {
        Fixture()
            : createdManager(profiling::GetProfilerManagerPtr() == nullptr)
        {
            if (createdManager)
                profiling::ProfilerManager::Initialize();
            manager = profiling::GetProfilerManagerPtr();
            gEvents.clear();
        }

        ~Fixture()
        {
            CallbacksProfilerTestAccess::ClearCache<LightProbesInvoke>();
            CallbacksProfilerTestAccess::ClearCache<LightProbesRegistrator>();
            CallbacksProfilerTestAccess::ClearCache<PollRegistrator>();
            if (createdManager)
                profiling::ProfilerManager::Cleanup();
            std::vector<Event>().swap(gEvents);
        }

        // Listens to the marker of that name while the test runs.
        profiling::Marker* Listen(const char* name)
        {
            profiling::Marker* marker = manager->GetMarker(core::string(name));
            if (marker != nullptr)
            {
                records.emplace_back(new profiling::MarkerCallbackRecord(&OnMarkerEvent, nullptr));
                manager->RegisterMarkerCallback(records.back().get(), marker);
                listened.push_back(marker);
            }
            return marker;
        }

        void StopListening()
        {
            for (size_t i = 0; i < records.size(); ++i)
                manager->UnregisterMarkerCallback(records[i].get(), listened[i]);
            records.clear();
            listened.clear();
        }

        bool createdManager;
        profiling::ProfilerManager* manager;
        std::vector<std::unique_ptr<profiling::MarkerCallbackRecord> > records;
        std::vector<profiling::Marker*> listened;
    };

    TEST_FIXTURE(Fixture, GlobalInvocation_IsSampledAsMemberDotInvoke_AndTheRegistratorAsClassDotFunction)
    {
        REGISTER_GLOBAL_CALLBACK(lightProbesUpdated, LightProbesStandIn::Updated);
        // The first invocation creates and caches both markers.
        INVOKE_GLOBAL_CALLBACK(lightProbesUpdated);
        profiling::Marker* invokeMarker = Listen("lightProbesUpdated.Invoke");
        profiling::Marker* forwardMarker = Listen("LightProbesStandIn.Updated");
        CHECK_NOT_NULL(invokeMarker);
        CHECK_NOT_NULL(forwardMarker);
        if (invokeMarker == nullptr || forwardMarker == nullptr)
        {
            StopListening();
            UNREGISTER_GLOBAL_CALLBACK(lightProbesUpdated, LightProbesStandIn::Updated);
            return;
        }
        CHECK_EQUAL(20, invokeMarker->GetCategory());
        CHECK_EQUAL(20, forwardMarker->GetCategory());
        CHECK(CallbacksProfilerTestAccess::CachedMarker<LightProbesInvoke>() == invokeMarker);

        gEvents.clear();
        INVOKE_GLOBAL_CALLBACK(lightProbesUpdated);
        StopListening();
        UNREGISTER_GLOBAL_CALLBACK(lightProbesUpdated, LightProbesStandIn::Updated);

        const Event expected[] = {
            { invokeMarker, profiling::kProfilerMarkerEventBegin, "" },
            { forwardMarker, profiling::kProfilerMarkerEventBegin, "" },
            { nullptr, 0xFFFF, "updated" },
            { forwardMarker, profiling::kProfilerMarkerEventEnd, "" },
            { invokeMarker, profiling::kProfilerMarkerEventEnd, "" },
        };
        CHECK_EQUAL(5u, gEvents.size());
        for (size_t i = 0; i < 5 && i < gEvents.size(); ++i)
        {
            CHECK(expected[i].marker == gEvents[i].marker);
            CHECK_EQUAL(expected[i].type, gEvents[i].type);
            CHECK_EQUAL(expected[i].note, gEvents[i].note);
        }
    }

    TEST_FIXTURE(Fixture, PlayerLoopSystem_IsSampledAsPhaseDotSystem)
    {
        PlayerLoopCallbacks::UpdateFunction saved = gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection];
        REGISTER_PLAYERLOOP_CALL(EarlyUpdate, PollPlayerConnection, PollPlayerConnection);
        gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection]();
        profiling::Marker* marker = Listen("EarlyUpdate.PollPlayerConnection");
        CHECK_NOT_NULL(marker);
        gEvents.clear();
        gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection]();
        StopListening();
        gPlayerLoopCallbacks.systems[kPlayerLoopEarlyUpdatePollPlayerConnection] = saved;

        CHECK_EQUAL(3u, gEvents.size());
        if (marker != nullptr && gEvents.size() == 3)
        {
            CHECK_EQUAL(20, marker->GetCategory());
            CHECK(gEvents[0].marker == marker && gEvents[0].type == profiling::kProfilerMarkerEventBegin);
            CHECK_EQUAL("poll", gEvents[1].note);
            CHECK(gEvents[2].marker == marker && gEvents[2].type == profiling::kProfilerMarkerEventEnd);
        }
    }

    TEST_FIXTURE(Fixture, TearDownOfTheCache_MakesTheNextInvocationLookTheMarkerUpAgain)
    {
        INVOKE_GLOBAL_CALLBACK(lightProbesUpdated);
        profiling::Marker* first = CallbacksProfilerTestAccess::CachedMarker<LightProbesInvoke>();
        CHECK_NOT_NULL(first);
        CallbacksProfilerTestAccess::ClearCache<LightProbesInvoke>();
        CHECK_NULL(CallbacksProfilerTestAccess::CachedMarker<LightProbesInvoke>());
        INVOKE_GLOBAL_CALLBACK(lightProbesUpdated);
        CHECK(first == CallbacksProfilerTestAccess::CachedMarker<LightProbesInvoke>());
    }
}
