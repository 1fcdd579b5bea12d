#include "Runtime/PluginInterface/Headers/IOzmarProfilerCallbacks.h"

#include "External/plinth/PAL_Timer.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/NumberConversion.h"
#include "Runtime/PluginInterface/PluginInterface.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <string.h>

UNIT_TEST_SUITE(PluginInterfaceProfiler)
{
    TEST(PluginMarkerFlags_AreEquivalentToMarkerFlags)
    {
        CHECK_EQUAL(kOzmarProfilerMarkerFlagDefault, profiling::Marker::kFlagDefault);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagScriptUser, profiling::Marker::kFlagScriptUser);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagAvailabilityEditor, profiling::Marker::kFlagAvailabilityEditor);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagAvailabilityNonDevelopment, profiling::Marker::kFlagAvailabilityNonDevelopment);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagWarning, profiling::Marker::kFlagWarning);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagScriptInvoke, profiling::Marker::kFlagScriptInvoke);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagScriptEnterLeave, profiling::Marker::kFlagScriptEnterLeave);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagCounter, profiling::Marker::kFlagCounter);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagSampleGPU, profiling::Marker::kFlagSampleGPU);
        CHECK_EQUAL(kOzmarProfilerMarkerFlagVerbosityDebug, profiling::Marker::kFlagVerbosityDebug);
    }
}

INTEGRATION_TEST_SUITE(PluginInterfaceProfilerCallbacks)
{
    const char* const kImportantEvents[] = { "BehaviourUpdate", "Camera.Render", "Profiler.CollectGlobalStats", "GC.Collect", "GC.Alloc" };
    const char* const kTestThreadGroupName = "TestGroup";
    const char* const kTestThreadName = "TestThread";

    const uint16_t kInternalCategory = 24;
    const uint16_t kTestMarkerFlags = 1024;

    struct Fixture
    {
        struct CreateCategoryCallbackData
        {
            OzmarProfilerCategoryDesc desc;
            void* userData;
        };
        struct CreateMarkerCallbackData
        {
            const OzmarProfilerMarkerDesc* desc;
            void* userData;
        };
        struct EventCallbackData
        {
            struct Slot
            {
                uint8_t type;
                uint64_t value;
                uint64_t size;
            };
            const OzmarProfilerMarkerDesc* desc;
            uint16_t eventType;
            uint16_t eventDataCount;
            Slot data[3];
            void* userData;
        };
        struct FlowEventCallbackData
        {
            uint8_t type;
            uint32_t flowId;
            void* userData;
        };
        struct FrameEventCallbackData
        {
            void* userData;
        };
        struct ThreadEventCallbackData
        {
            uint64_t threadId;
            core::string groupName;
            core::string name;
            void* userData;
        };

        Fixture()
            : interfaces(GetOzmarInterfaces())
            , callbacks(reinterpret_cast<IOzmarProfilerCallbacksV2*>(
                  interfaces->GetInterfaceSplit(OZMAR_IOZMARPROFILERCALLBACKSV2_GUID_HIGH, OZMAR_IOZMARPROFILERCALLBACKSV2_GUID_LOW)))
            , fixtureThread(CurrentThread::GetID())
            , categories(kMemTest)
            , markers(kMemTest)
            , events(kMemTest)
            , flowEvents(kMemTest)
            , frameEvents(kMemTest)
            , createThreadEvents(kMemTest)
            , importantEventsFound(0)
            , savedMemoryRecordMode(profiler_get_memory_record_mode())
        {
            categories.reserve(128);
            markers.reserve(1024);
            events.reserve(1024);
            flowEvents.reserve(1024);
            frameEvents.reserve(1024);
            createThreadEvents.reserve(1024);
            profiler_set_memory_record_mode(0);
        }

        ~Fixture()
        {
            callbacks->UnregisterCreateCategoryCallback(&Fixture::CreateCategoryCallback, this);
            callbacks->UnregisterCreateMarkerCallback(&Fixture::CreateMarkerCallback, this);
            callbacks->UnregisterMarkerEventCallback(nullptr, &Fixture::EventCallback, this);
            callbacks->UnregisterFlowEventCallback(&Fixture::FlowEventCallback, this);
            callbacks->UnregisterCreateThreadCallback(&Fixture::CreateThreadCallback, this);
            profiler_set_memory_record_mode(savedMemoryRecordMode);
        }

        static Fixture& Of(void* userData) { return *static_cast<Fixture*>(userData); }
        bool OnFixtureThread() const { return CurrentThread::EqualsID(fixtureThread); }

        static void CreateCategoryCallback(const OzmarProfilerCategoryDesc* category, void* userData)
        {
            Fixture& fixture = Of(userData);
            if (fixture.OnFixtureThread())
                fixture.categories.push_back(CreateCategoryCallbackData{ *category, userData });
        }

        static void CreateMarkerCallback(const OzmarProfilerMarkerDesc* marker, void* userData)
        {
            Fixture& fixture = Of(userData);
            if (!fixture.OnFixtureThread())
                return;
            fixture.markers.push_back(CreateMarkerCallbackData{ marker, userData });
            for (const char* name : kImportantEvents)
            {
                if (strcmp(marker->name, name) == 0)
                {
                    ++fixture.importantEventsFound;
                    break;
                }
            }
        }

        static void EventCallback(const OzmarProfilerMarkerDesc* marker, OzmarProfilerMarkerEventType eventType, uint16_t eventDataCount,
            const OzmarProfilerMarkerData* eventData, void* userData)
        {
            Fixture& fixture = Of(userData);
            if (!fixture.OnFixtureThread())
                return;
            EventCallbackData record;
            memset(&record, 0, sizeof(record));
            record.desc = marker;
            record.eventType = eventType;
            record.eventDataCount = eventDataCount;
            for (uint16_t i = 0; i < eventDataCount && i < 3; ++i)
            {
                const OzmarProfilerMarkerData& item = eventData[i];
                EventCallbackData::Slot& slot = record.data[i];
                slot.type = item.type;
                switch (item.type)
                {
                    case kOzmarProfilerMarkerDataTypeInstanceId:
                    case kOzmarProfilerMarkerDataTypeInt32:
                    case kOzmarProfilerMarkerDataTypeUInt32:
                    case kOzmarProfilerMarkerDataTypeFloat:
                        slot.value = *static_cast<const uint32_t*>(item.ptr);
                        break;
                    case kOzmarProfilerMarkerDataTypeInt64:
                    case kOzmarProfilerMarkerDataTypeUInt64:
                    case kOzmarProfilerMarkerDataTypeDouble:
                        memcpy(&slot.value, item.ptr, sizeof(slot.value));
                        break;
                    case kOzmarProfilerMarkerDataTypeString:
                    case kOzmarProfilerMarkerDataTypeString16:
                    case kOzmarProfilerMarkerDataTypeBlob8:
                        slot.value = uint64_t(reinterpret_cast<uintptr_t>(item.ptr));
                        slot.size = item.size;
                        break;
                    default:
                        break;
                }
            }
            record.userData = userData;
            fixture.events.push_back(record);
        }

        static void FlowEventCallback(OzmarProfilerFlowEventType flowEventType, uint32_t flowId, void* userData)
        {
            Fixture& fixture = Of(userData);
            if (fixture.OnFixtureThread())
                fixture.flowEvents.push_back(FlowEventCallbackData{ flowEventType, flowId, userData });
        }

        static void FrameCallback(void* userData)
        {
            Fixture& fixture = Of(userData);
            if (fixture.OnFixtureThread())
                fixture.frameEvents.push_back(FrameEventCallbackData{ userData });
        }

        // From every thread: a new thread reports itself on its own thread,
        // while the test thread waits for it.
        static void CreateThreadCallback(const OzmarProfilerThreadDesc* thread, void* userData)
        {
            Fixture& fixture = Of(userData);
            fixture.createThreadEvents.push_back(ThreadEventCallbackData{ thread->threadId, core::string(thread->groupName, kMemString),
                core::string(thread->name, kMemString), userData });
        }

        // Attaches the event callback to the marker of that name when it
        // exists; never creates one.
        const OzmarProfilerMarkerDesc* RegisterCallback(const char* name)
        {
            const core::string markerName(name, kMemString);
            profiling::Marker* marker = profiling::GetProfilerManagerPtr()->GetMarker(markerName);
            const OzmarProfilerMarkerDesc* desc = reinterpret_cast<const OzmarProfilerMarkerDesc*>(marker);
            if (desc != nullptr)
                callbacks->RegisterMarkerEventCallback(desc, &Fixture::EventCallback, this);
            return desc;
        }

        static void* TestThreadFunc(void*)
        {
            profiler_initialize_thread(kTestThreadGroupName, kTestThreadName, nullptr, nullptr);
            profiler_cleanup_thread();
            return nullptr;
        }

        bool FindTestThreadInCreateThreadEvents(size_t from) const
        {
            for (size_t i = from; i < createThreadEvents.size(); ++i)
            {
                if (createThreadEvents[i].groupName == kTestThreadGroupName && createThreadEvents[i].name == kTestThreadName)
                    return true;
            }
            return false;
        }

        void RegisterCreateMarkerCallback() { callbacks->RegisterCreateMarkerCallback(&Fixture::CreateMarkerCallback, this); }

        static const OzmarProfilerMarkerDesc* CreateTestMarker(const char* name)
        {
            return reinterpret_cast<const OzmarProfilerMarkerDesc*>(profiler_create_marker(name, kInternalCategory, kTestMarkerFlags));
        }

        static const profiling::Marker* AsMarker(const OzmarProfilerMarkerDesc* desc) { return reinterpret_cast<const profiling::Marker*>(desc); }

        static const char* TextOf(const EventCallbackData::Slot& slot) { return reinterpret_cast<const char*>(uintptr_t(slot.value)); }

        IOzmarInterfaces* interfaces;
        IOzmarProfilerCallbacksV2* callbacks;
        ThreadId fixtureThread;
        dynamic_array<CreateCategoryCallbackData> categories;
        dynamic_array<CreateMarkerCallbackData> markers;
        dynamic_array<EventCallbackData> events;
        dynamic_array<FlowEventCallbackData> flowEvents;
        dynamic_array<FrameEventCallbackData> frameEvents;
        dynamic_array<ThreadEventCallbackData> createThreadEvents;
        int importantEventsFound;
        ProfilerMemoryRecordMode savedMemoryRecordMode;
    };

    // The player runs without a profiler instance: the thread tests install
    // one, with the main thread registered as the player registers it.
    struct InstalledProfiler
    {
        InstalledProfiler()
            : profiler(kMemTest)
            , previous(profiling::Profiler::s_ProfilerInstance.exchange(&profiler))
        {
            profiler_initialize_thread("", "Main Thread", nullptr, nullptr);
        }

        ~InstalledProfiler() { profiling::Profiler::s_ProfilerInstance.store(previous); }

        profiling::Profiler profiler;
        profiling::Profiler* previous;
    };

    TEST_FIXTURE(Fixture, RegisterCreateCategoryCallback_CallsCallbackForExistingCategories)
    {
        const int r = callbacks->RegisterCreateCategoryCallback(&Fixture::CreateCategoryCallback, this);
        CHECK_EQUAL(0, r);
        CHECK_EQUAL(31u, categories.size());
        for (uint16_t i = 0; i < 31 && i < categories.size(); ++i)
        {
            CHECK_EQUAL(i, categories[i].desc.id);
            CHECK_EQUAL(profiling::GetBuiltinCategoryName(i), categories[i].desc.name);
            CHECK_EQUAL(profiling::GetBuiltinCategoryRgbaColor(i).GetUInt32(), categories[i].desc.rgbaColor);
            CHECK_EQUAL(static_cast<void*>(this), categories[i].userData);
        }
    }

    TEST_FIXTURE(Fixture, RegisterCreateCategoryCallback_After4Calls_ReturnsNonZero)
    {
        for (int i = 0; i < 4; ++i)
        {
            const int r = callbacks->RegisterCreateCategoryCallback(&Fixture::CreateCategoryCallback, this);
            CHECK_EQUAL(0, r);
        }
        const int fifth = callbacks->RegisterCreateCategoryCallback(&Fixture::CreateCategoryCallback, this);
        CHECK_NOT_EQUAL(0, fifth);
        for (int i = 0; i < 3; ++i)
        {
            const int r = callbacks->UnregisterCreateCategoryCallback(&Fixture::CreateCategoryCallback, this);
            CHECK_EQUAL(0, r);
        }
    }

    TEST_FIXTURE(Fixture, RegisterCreateMarkerCallback_CallsCallbackForExistingEvents)
    {
        const int r = callbacks->RegisterCreateMarkerCallback(&Fixture::CreateMarkerCallback, this);
        CHECK_EQUAL(0, r);
        CHECK_NOT_EQUAL(0u, markers.size());
        CHECK_EQUAL(5, importantEventsFound);
    }

    TEST_FIXTURE(Fixture, RegisterCreateMarkerCallback_CallsCallbackForNewEvents)
    {
        RegisterCreateMarkerCallback();
        const size_t countBefore = markers.size();
        core::string name("RegisterCreateMarkerCallback_CallsCallbackForNewEvents_", kMemTempAlloc);
        name += UnsignedInt64ToString(PAL_Timer_GetHighPrecisionTimerTicks());
        const OzmarProfilerMarkerDesc* m = CreateTestMarker(name.c_str());
        CHECK_EQUAL(countBefore + 1, markers.size());
        if (markers.empty())
            return;
        CHECK_EQUAL(m, markers.back().desc);
        CHECK_EQUAL(name, markers.back().desc->name);
        CHECK_EQUAL(24, markers.back().desc->categoryId);
        CHECK_EQUAL(1024, markers.back().desc->flags);
        CHECK_EQUAL(static_cast<void*>(this), markers.back().userData);
    }

    // One event of each kind through a marker with the callback attached.
    enum SampleKind
    {
        kSample,
        kBegin,
        kEnd
    };

    void CheckOneEventOfKind(Fixture& fixture, SampleKind kind, uint16_t expectedType)
    {
        fixture.RegisterCreateMarkerCallback();
        const OzmarProfilerMarkerDesc* m = Fixture::CreateTestMarker("RegisterEventCallback_CallsCallbackOnEvent_Test");
        fixture.callbacks->RegisterMarkerEventCallback(m, &Fixture::EventCallback, &fixture);
        if (kind == kSample)
            profiler_sample(Fixture::AsMarker(m));
        else if (kind == kBegin)
            profiler_begin(Fixture::AsMarker(m));
        else
            profiler_end(Fixture::AsMarker(m));
        CHECK_EQUAL(1u, fixture.events.size());
        if (fixture.events.empty())
            return;
        CHECK_EQUAL(m, fixture.events[0].desc);
        CHECK_EQUAL(expectedType, fixture.events[0].eventType);
        CHECK_EQUAL(0, fixture.events[0].eventDataCount);
        CHECK_EQUAL(static_cast<void*>(&fixture), fixture.events[0].userData);
    }

    TEST_FIXTURE(Fixture, profiler_sample_WithCallbackRegistered_CallsCallback)
    {
        CheckOneEventOfKind(*this, kSample, kOzmarProfilerMarkerEventTypeSingle);
    }

    TEST_FIXTURE(Fixture, profiler_begin_WithCallbackRegistered_CallsCallback)
    {
        CheckOneEventOfKind(*this, kBegin, kOzmarProfilerMarkerEventTypeBegin);
    }

    TEST_FIXTURE(Fixture, profiler_end_WithCallbackRegistered_CallsCallback)
    {
        CheckOneEventOfKind(*this, kEnd, kOzmarProfilerMarkerEventTypeEnd);
    }

    TEST_FIXTURE(Fixture, profiler_begin_default_WithCallbackRegistered_CallsCallbackWithData)
    {
        RegisterCreateMarkerCallback();
        const OzmarProfilerMarkerDesc* defaultMarker = RegisterCallback("Profiler.Default");
        CHECK_NOT_NULL(defaultMarker);
        const OzmarProfilerMarkerDesc* d = defaultMarker;
        const char* const text = "Test Default Sample";
        dynamic_array<uint16_t> s(20, kMemTempAlloc);
        for (size_t i = 0; i < 20; ++i)
            s[i] = uint16_t(uint8_t(text[i]));
        profiler_begin_default(24, s.data(), 19, nullptr);
        profiler_end_default();
        CHECK_EQUAL(2u, events.size());
        if (events.size() < 2)
            return;
        CHECK_EQUAL(d, events[0].desc);
        CHECK_EQUAL(0, events[0].eventType);
        CHECK_EQUAL(3, events[0].eventDataCount);
        CHECK_EQUAL(1, events[0].data[0].type);
        CHECK_EQUAL(0u, uint32_t(events[0].data[0].value));
        CHECK_EQUAL(9, events[0].data[1].type);
        CHECK_EQUAL(reinterpret_cast<uintptr_t>(s.data()), uintptr_t(events[0].data[1].value));
        CHECK_EQUAL(40u, events[0].data[1].size);
        CHECK_EQUAL(3, events[0].data[2].type);
        CHECK_EQUAL(24u, uint32_t(events[0].data[2].value));
        CHECK_EQUAL(static_cast<void*>(this), events[0].userData);
        CHECK_EQUAL(d, events[1].desc);
        CHECK_EQUAL(1, events[1].eventType);
        CHECK_EQUAL(0, events[1].eventDataCount);
        CHECK_EQUAL(static_cast<void*>(this), events[1].userData);
    }

    TEST_FIXTURE(Fixture, UnregisterMarkerEventCallback_StopsCallbackCallOnEvent)
    {
        RegisterCreateMarkerCallback();
        const OzmarProfilerMarkerDesc* m = CreateTestMarker("RegisterEventCallback_CallsCallbackOnEvent_Test");
        callbacks->RegisterMarkerEventCallback(m, &Fixture::EventCallback, this);
        profiler_sample(AsMarker(m));
        const int r = callbacks->UnregisterMarkerEventCallback(m, &Fixture::EventCallback, this);
        CHECK_EQUAL(0, r);
        profiler_sample(AsMarker(m));
        CHECK_EQUAL(1u, events.size());
        profiler_begin(AsMarker(m));
        CHECK_EQUAL(1u, events.size());
        profiler_end(AsMarker(m));
        CHECK_EQUAL(1u, events.size());
    }

    void CheckUnregisterFromEveryMarker(Fixture& fixture, void* unregisterUserData)
    {
        fixture.RegisterCreateMarkerCallback();
        const OzmarProfilerMarkerDesc* m1 = Fixture::CreateTestMarker("UnregisterMarkerEventCallback_WithNullEventDesc_UnregistersForAllEvents1");
        fixture.callbacks->RegisterMarkerEventCallback(m1, &Fixture::EventCallback, &fixture);
        const OzmarProfilerMarkerDesc* m2 = Fixture::CreateTestMarker("UnregisterMarkerEventCallback_WithNullEventDesc_UnregistersForAllEvents2");
        fixture.callbacks->RegisterMarkerEventCallback(m2, &Fixture::EventCallback, &fixture);
        profiler_sample(Fixture::AsMarker(m1));
        profiler_sample(Fixture::AsMarker(m2));
        const int r = fixture.callbacks->UnregisterMarkerEventCallback(nullptr, &Fixture::EventCallback, unregisterUserData);
        CHECK_EQUAL(0, r);
        profiler_sample(Fixture::AsMarker(m1));
        CHECK_EQUAL(2u, fixture.events.size());
        profiler_sample(Fixture::AsMarker(m2));
        CHECK_EQUAL(2u, fixture.events.size());
    }

    TEST_FIXTURE(Fixture, UnregisterMarkerEventCallback_WithNullEventDesc_UnregistersForAllEvents)
    {
        CheckUnregisterFromEveryMarker(*this, this);
    }

    TEST_FIXTURE(Fixture, UnregisterMarkerEventCallback_WithNullEventDescAndNullData_UnregistersAllCallbacks)
    {
        CheckUnregisterFromEveryMarker(*this, nullptr);
    }

    TEST_FIXTURE(Fixture, profiler_flow_WithCallbackRegistered_CallsCallback)
    {
        const int r = callbacks->RegisterFlowEventCallback(&Fixture::FlowEventCallback, this);
        CHECK_EQUAL(0, r);
        const uint32_t id = profiler_flow_begin();
        profiler_flow_next(id);
        profiler_flow_end(id);
        CHECK_EQUAL(3u, flowEvents.size());
        if (flowEvents.size() < 3)
            return;
        CHECK_EQUAL(0, flowEvents[0].type);
        CHECK_EQUAL(1, flowEvents[1].type);
        CHECK_EQUAL(2, flowEvents[2].type);
        for (const FlowEventCallbackData& event : flowEvents)
        {
            CHECK_EQUAL(id, event.flowId);
            CHECK_EQUAL(static_cast<void*>(this), event.userData);
        }
    }

    TEST_FIXTURE(Fixture, UnregisterFlowEventCallback_StopsCallbackCallOnEvent)
    {
        callbacks->RegisterFlowEventCallback(&Fixture::FlowEventCallback, this);
        const uint32_t id = profiler_flow_begin();
        profiler_flow_next(id);
        profiler_flow_end(id);
        const int r = callbacks->UnregisterFlowEventCallback(&Fixture::FlowEventCallback, this);
        CHECK_EQUAL(0, r);
        profiler_flow_end(profiler_flow_begin());
        CHECK_EQUAL(3u, flowEvents.size());
    }

    TEST_FIXTURE(Fixture, RegisterFrameCallback_CallsCallbackOnFrame)
    {
        int r = callbacks->RegisterFrameCallback(&Fixture::FrameCallback, this);
        CHECK_EQUAL(0, r);
        profiler_start_new_frame();
        CHECK_EQUAL(1u, frameEvents.size());
        if (!frameEvents.empty())
            CHECK_EQUAL(static_cast<void*>(this), frameEvents[0].userData);
        r = callbacks->UnregisterFrameCallback(&Fixture::FrameCallback, this);
        CHECK_EQUAL(0, r);
        profiler_start_new_frame();
        CHECK_EQUAL(1u, frameEvents.size());
    }

    TEST_FIXTURE(Fixture, RegisterCreateThreadCallback_CallsCallbackForExistingThreads)
    {
        InstalledProfiler installed;
        const int r = callbacks->RegisterCreateThreadCallback(&Fixture::CreateThreadCallback, this);
        CHECK_EQUAL(0, r);
        CHECK_NOT_EQUAL(0u, createThreadEvents.size());
        bool mainThreadFound = false;
        for (const ThreadEventCallbackData& event : createThreadEvents)
        {
            if (event.threadId != uint64_t(CurrentThread::GetID()))
                continue;
            CHECK_EQUAL("", event.groupName);
            CHECK_EQUAL("Main Thread", event.name);
            CHECK_EQUAL(static_cast<void*>(this), event.userData);
            mainThreadFound = true;
            break;
        }
        CHECK(mainThreadFound);
    }

    TEST_FIXTURE(Fixture, RegisterCreateThreadCallback_CallsCallbackOnNewThread)
    {
        InstalledProfiler installed;
        const int r = callbacks->RegisterCreateThreadCallback(&Fixture::CreateThreadCallback, this);
        CHECK_EQUAL(0, r);
        const size_t oldthreadsCount = createThreadEvents.size();
        Thread thread;
        thread.Run(&Fixture::TestThreadFunc, nullptr, 0, -1);
        thread.WaitForExit(true);
        CHECK(oldthreadsCount < createThreadEvents.size());
        CHECK(FindTestThreadInCreateThreadEvents(oldthreadsCount));
    }

    TEST_FIXTURE(Fixture, UnregisterCreateThreadCallback_CallsNoCallbackOnNewThread)
    {
        InstalledProfiler installed;
        int r = callbacks->RegisterCreateThreadCallback(&Fixture::CreateThreadCallback, this);
        CHECK_EQUAL(0, r);
        Thread thread;
        thread.Run(&Fixture::TestThreadFunc, nullptr, 0, -1);
        thread.WaitForExit(true);
        r = callbacks->UnregisterCreateThreadCallback(&Fixture::CreateThreadCallback, this);
        CHECK_EQUAL(0, r);
        const size_t oldthreadsCount = createThreadEvents.size();
        thread.Run(&Fixture::TestThreadFunc, nullptr, 0, -1);
        thread.WaitForExit(true);
        CHECK(oldthreadsCount <= createThreadEvents.size());
        CHECK(!FindTestThreadInCreateThreadEvents(oldthreadsCount));
    }

    TEST_FIXTURE(Fixture, MemoryManager_CallsCallback)
    {
        RegisterCreateMarkerCallback();
        const OzmarProfilerMarkerDesc* allocMarker = RegisterCallback("Native.Alloc");
        CHECK_NOT_NULL(allocMarker);
        const OzmarProfilerMarkerDesc* a = allocMarker;
        const OzmarProfilerMarkerDesc* reallocMarker = RegisterCallback("Native.Realloc");
        CHECK_NOT_NULL(reallocMarker);
        const OzmarProfilerMarkerDesc* r = reallocMarker;
        const OzmarProfilerMarkerDesc* deallocMarker = RegisterCallback("Native.Dealloc");
        CHECK_NOT_NULL(deallocMarker);
        const OzmarProfilerMarkerDesc* d = deallocMarker;
        profiler_set_memory_record_mode(2);
        void* p = malloc_internal(1, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_EQUAL(2u, events.size());
        p = realloc_internal(p, 2, 16, kMemTest, kAllocateOptionNone, __FILE__, __LINE__);
        CHECK_EQUAL(4u, events.size());
        free_alloc_internal(p, kMemTest);
        CHECK_EQUAL(6u, events.size());
        // Each operation brackets itself with a begin and an end of its marker.
        const OzmarProfilerMarkerDesc* const expected[] = { a, r, d };
        for (size_t i = 0; i < 3 && 2 * i + 1 < events.size(); ++i)
        {
            CHECK_EQUAL(expected[i], events[2 * i].desc);
            CHECK_EQUAL(0, events[2 * i].eventType);
            CHECK_EQUAL(expected[i], events[2 * i + 1].desc);
            CHECK_EQUAL(1, events[2 * i + 1].eventType);
        }
    }

    TEST_FIXTURE(Fixture, FileOperation_CallsCallback)
    {
        RegisterCreateMarkerCallback();
        const OzmarProfilerMarkerDesc* openMarker = RegisterCallback("File.Open");
        CHECK_NOT_NULL(openMarker);
        const OzmarProfilerMarkerDesc* o = openMarker;
        const OzmarProfilerMarkerDesc* closeMarker = RegisterCallback("File.Close");
        CHECK_NOT_NULL(closeMarker);
        const OzmarProfilerMarkerDesc* c = closeMarker;
        const OzmarProfilerMarkerDesc* writeMarker = RegisterCallback("File.Write");
        CHECK_NOT_NULL(writeMarker);
        const OzmarProfilerMarkerDesc* w = writeMarker;
        const OzmarProfilerMarkerDesc* readMarker = RegisterCallback("File.Read");
        CHECK_NOT_NULL(readMarker);
        const OzmarProfilerMarkerDesc* r = readMarker;
        const OzmarProfilerMarkerDesc* seekMarker = RegisterCallback("File.Seek");
        CHECK_NOT_NULL(seekMarker);
        const OzmarProfilerMarkerDesc* s = seekMarker;

        const core::string folder = GetUserAppDataFolder();
        CreateDirectoryRecursive(folder);
        const core::string path = AppendPathName(folder, "test");

        // Each step adds a begin and an end; the begins are checked here.
        struct Step
        {
            const OzmarProfilerMarkerDesc* marker;
            uint16_t dataCount;
        };
        auto checkStep = [&](size_t total, const Step& step) {
            CHECK_EQUAL(total, events.size());
            if (events.size() < total)
                return false;
            const EventCallbackData& begin = events[total - 2];
            const EventCallbackData& end = events[total - 1];
            CHECK_EQUAL(step.marker, begin.desc);
            CHECK_EQUAL(0, begin.eventType);
            CHECK_EQUAL(step.dataCount, begin.eventDataCount);
            CHECK_EQUAL(8, begin.data[0].type);
            if (begin.data[0].type == 8)
                CHECK_EQUAL(path, TextOf(begin.data[0]));
            CHECK_EQUAL(step.marker, end.desc);
            CHECK_EQUAL(1, end.eventType);
            return true;
        };

        FileAccessor file;
        file.Open(path.c_str(), kReadWritePermission, kNormalBehavior);
        checkStep(2, Step{ o, 1 });

        const char data[10] = "test data";
        size_t written = 0;
        file.Write(10, data, &written);
        if (checkStep(4, Step{ w, 3 }))
            CHECK_EQUAL(10u, events[2].data[2].value);

        file.Seek(0, kBeginning);
        if (checkStep(6, Step{ s, 3 }))
        {
            CHECK_EQUAL(0u, events[4].data[1].value);
            CHECK_EQUAL(1u, uint32_t(events[4].data[2].value));
        }

        char buffer[10] = {};
        size_t read = 0;
        file.Read(10, buffer, &read);
        if (checkStep(8, Step{ r, 3 }))
            CHECK_EQUAL(10u, events[6].data[2].value);

        file.Close();
        checkStep(10, Step{ c, 1 });

        DeleteFile(path);
    }
}
