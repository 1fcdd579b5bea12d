#include "Runtime/Profiler/Marker.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <vector>

INTEGRATION_TEST_SUITE(ProfilerMarker)
{
    profiling::Marker gStaticMarker(profiling::kOther, "ProfilerMarkerTests.Static", 16);

    // The plug-in interface's marker descriptor, as a plug-in reads it.
    struct PluginMarkerDesc
    {
        const void* callback;
        uint32_t id;
        uint16_t flags;
        uint16_t category;
        const char* name;
        const void* metadataDescs;
    };

    TEST(Marker_ReadsAsPluginDescriptor)
    {
        PluginMarkerDesc desc;
        memcpy(&desc, &gStaticMarker, sizeof(desc));
        CHECK_EQUAL(gStaticMarker.GetID(), desc.id);
        CHECK_EQUAL(16, desc.flags);
        CHECK_EQUAL(profiling::kOther, desc.category);
        CHECK_EQUAL("ProfilerMarkerTests.Static", desc.name);
        CHECK_NULL(desc.metadataDescs);
    }

    TEST(StaticMarker_IsRegisteredWithTheGlobalManager)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        CHECK_NOT_NULL(manager);
        if (manager == nullptr)
            return;
        CHECK_NOT_EQUAL(0xFFFFFFFFu, gStaticMarker.GetID());
        CHECK_EQUAL(&gStaticMarker, manager->GetMarker(core::string("ProfilerMarkerTests.Static")));
    }

    TEST(StaticMarkers_OfTheMemoryManager_AreRegistered)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        CHECK_NOT_NULL(manager);
        if (manager == nullptr)
            return;
        const char* const names[] = { "Native.Alloc", "Native.Realloc", "Native.Dealloc", "Native.DeallocSlow", "LargeAllocation.Alloc", "LargeAllocation.Free", "LogStringToConsole" };
        for (const char* name : names)
        {
            const profiling::Marker* marker = manager->GetMarker(core::string(name));
            CHECK_NOT_NULL(marker);
            if (marker != nullptr)
                CHECK_EQUAL(name, marker->GetName());
        }
    }

    TEST(Create_CopiesTheName_AndStaysOutsideTheStaticChain)
    {
        char text[] = "CreatedMarkerXYZ";
        profiling::Marker* marker = profiling::Marker::Create(kMemTest, 7, profiling::kLoading, core::string_ref(text, 13), 32);
        text[0] = '#';
        CHECK_EQUAL("CreatedMarker", marker->GetName());
        CHECK_EQUAL(7, marker->GetID());
        CHECK_EQUAL(profiling::kLoading, marker->GetCategory());
        CHECK_EQUAL(32, marker->GetFlags());
        CHECK_NULL(marker->GetCallback());
        CHECK_NULL(marker->GetNextStaticMarker());
        CHECK(profiling::GetLastStaticMarker() != marker);
        profiling::Marker::Destroy(kMemTest, marker);
    }

    TEST(CreateMarker_ByName_FindsOrCreatesOnceInTheGlobalManager)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        CHECK_NOT_NULL(manager);
        if (manager == nullptr)
            return;
        char name[] = "ProfilerMarkerTests.Created";
        profiling::Marker* first = profiler_create_marker(name, profiling::kScripts, 0);
        name[0] = '#';
        profiling::Marker* second = profiler_create_marker("ProfilerMarkerTests.Created", profiling::kScripts, 0);
        CHECK_EQUAL(first, second);
        CHECK_EQUAL("ProfilerMarkerTests.Created", first->GetName());
        CHECK_EQUAL(first, manager->GetMarker(core::string("ProfilerMarkerTests.Created")));
    }

    // What one listener saw: event type, data count, data pointer.
    struct Event
    {
        uint16_t type;
        uint16_t count;
        const profiling::ProfilerMarkerData* data;
        int listener;
    };

    struct ListenerFixture
    {
        ListenerFixture()
            : manager(kMemTest)
            , marker(manager.GetOrCreateMarker(profiling::kInternal, core::string("ProfilerMarkerTests.Listened"), 0))
            , first(&ListenerFixture::OnEvent, &firstListener)
            , second(&ListenerFixture::OnEvent, &secondListener)
        {
            firstListener = { this, 1 };
            secondListener = { this, 2 };
        }

        struct Listener
        {
            ListenerFixture* fixture;
            int id;
        };

        static void OnEvent(const profiling::Marker* marker, uint16_t eventType, uint16_t dataCount, const profiling::ProfilerMarkerData* data, void* userData)
        {
            const Listener* listener = static_cast<const Listener*>(userData);
            if (marker == listener->fixture->marker)
                listener->fixture->events.push_back(Event{ eventType, dataCount, data, listener->id });
        }

        profiling::ProfilerManager manager;
        profiling::Marker* marker;
        Listener firstListener;
        Listener secondListener;
        profiling::MarkerCallbackRecord first;
        profiling::MarkerCallbackRecord second;
        std::vector<Event> events;
    };

    TEST_FIXTURE(ListenerFixture, Listener_SeesEverySampleEvent_InOrder)
    {
        manager.RegisterMarkerCallback(&first, marker);
        CHECK(marker->IsListened());
        const uint64_t value = 42;
        const profiling::ProfilerMarkerData data = { profiling::kProfilerMarkerDataTypeUInt64, sizeof(value), &value };

        profiler_end(marker); // an end without a begin still reaches listeners
        profiler_begin(marker);
        profiler_begin_instance_id(marker, 5);
        profiler_begin_object(marker, nullptr);
        profiler_emit(marker, profiling::kProfilerMarkerEventSingle, 1, &data);
        profiler_end(marker);

        const Event expected[] = {
            { profiling::kProfilerMarkerEventEnd, 0, nullptr, 1 },
            { profiling::kProfilerMarkerEventBegin, 0, nullptr, 1 },
            { profiling::kProfilerMarkerEventBegin, 0, nullptr, 1 },
            { profiling::kProfilerMarkerEventBegin, 0, nullptr, 1 },
            { profiling::kProfilerMarkerEventSingle, 1, &data, 1 },
            { profiling::kProfilerMarkerEventEnd, 0, nullptr, 1 },
        };
        CHECK_EQUAL(sizeof(expected) / sizeof(expected[0]), events.size());
        for (size_t i = 0; i < events.size() && i < sizeof(expected) / sizeof(expected[0]); ++i)
        {
            CHECK_EQUAL(expected[i].type, events[i].type);
            CHECK_EQUAL(expected[i].count, events[i].count);
            CHECK_EQUAL(expected[i].data, events[i].data);
        }
        manager.UnregisterMarkerCallback(&first, marker);
    }

    TEST_FIXTURE(ListenerFixture, Listeners_AreCalledNewestFirst)
    {
        manager.RegisterMarkerCallback(&first, marker);
        manager.RegisterMarkerCallback(&second, marker);
        profiler_begin(marker);
        CHECK_EQUAL(2, events.size());
        if (events.size() == 2)
        {
            CHECK_EQUAL(2, events[0].listener);
            CHECK_EQUAL(1, events[1].listener);
        }
        manager.UnregisterMarkerCallback(&second, marker);
        manager.UnregisterMarkerCallback(&first, marker);
    }

    TEST_FIXTURE(ListenerFixture, Unregistering_StopsOnlyThatListener)
    {
        manager.RegisterMarkerCallback(&first, marker);
        manager.RegisterMarkerCallback(&second, marker);
        manager.UnregisterMarkerCallback(&first, marker);
        manager.UnregisterMarkerCallback(&first, marker); // no longer linked: nothing happens
        profiler_begin(marker);
        CHECK_EQUAL(1, events.size());
        if (events.size() == 1)
            CHECK_EQUAL(2, events[0].listener);

        manager.UnregisterMarkerCallback(&second, marker);
        CHECK(!marker->IsListened());
        profiler_begin(marker);
        CHECK_EQUAL(1, events.size());
    }
}
