#include "Runtime/Profiler/ProfilerManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Recorder.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <new>
#include <thread>

INTEGRATION_TEST_SUITE(Profiling_ProfilerManager)
{
    const char kMarkerName[] = "ProfilerManager_TEST_SAMPLER";
    const uint32_t kExternalMarkerID = 111;

    struct Fixture
    {
        Fixture()
            : profilerManager(kMemProfiler)
            , category(24)
            , createdMarkers(kMemDynamicArray)
        {
            profilerManager.RegisterNewMarkerCallback(&Fixture::OnCreateMarkerCallback, this);
        }

        ~Fixture()
        {
            profilerManager.UnregisterNewMarkerCallback(&Fixture::OnCreateMarkerCallback, this);
        }

        static void OnCreateMarkerCallback(profiling::Marker* marker, void* userData)
        {
            static_cast<Fixture*>(userData)->createdMarkers.push_back(marker);
        }

        struct ThreadArguments
        {
            profiling::ProfilerManager* manager;
            uint16_t category;
            core::string name;
        };

        // The engine's thread type is not built yet; a standard thread runs
        // the same function and is joined the same way.
        void CreateMarkerOnAnotherThread(const core::string& name)
        {
            ThreadArguments arguments = { &profilerManager, category, name };
            std::thread thread(&Fixture::CreateMarkerThreadFunc, &arguments);
            thread.join();
        }

        static void* CreateMarkerThreadFunc(void* userData)
        {
            ThreadArguments* arguments = static_cast<ThreadArguments*>(userData);
            arguments->manager->GetOrCreateMarker(arguments->category, arguments->name, 0);
            return nullptr;
        }

        profiling::ProfilerManager profilerManager;
        uint16_t category;
        dynamic_array<profiling::Marker*> createdMarkers;
    };

    profiling::Marker* CreateExternalMarker(uint16_t category)
    {
        return profiling::Marker::Create(kMemTest, kExternalMarkerID, category, core::string_ref(kMarkerName, 28), 0);
    }

    TEST_FIXTURE(Fixture, GetMarker_WithNonExistingName_ReturnsNULL)
    {
        const core::string name(kMarkerName);
        profiling::Marker* marker = profilerManager.GetMarker(name);
        CHECK_NULL(marker);
    }

    TEST_FIXTURE(Fixture, GetMarker_WithExistingName_ReturnsExistingMarker)
    {
        const core::string name(kMarkerName);
        profiling::Marker* created = profilerManager.GetOrCreateMarker(category, name, 0);
        profiling::Marker* marker = profilerManager.GetMarker(name);
        CHECK_EQUAL(created, marker);
        CHECK_EQUAL("ProfilerManager_TEST_SAMPLER", marker->GetName());
        CHECK_EQUAL(category, marker->GetCategory());
    }

    TEST_FIXTURE(Fixture, GetMarker_ForPrecreatedMarker_ReturnsMarkerWithPrecreatedFlagSet)
    {
        const core::string name(kMarkerName);
        profiling::Marker* created = profilerManager.GetOrCreateMarker(profiling::kInternal, name, profiling::Marker::kFlagPrecreated);
        profiling::Marker* marker = profilerManager.GetMarker(name);
        CHECK_EQUAL(created, marker);
        CHECK_EQUAL(profiling::kInternal, marker->GetCategory());
        CHECK_EQUAL(profiling::Marker::kFlagPrecreated, marker->GetFlags());
    }

    TEST_FIXTURE(Fixture, GetOrCreateMarker_WithNewName_ReturnsNewMarkerAndCallsCallback)
    {
        const core::string name(kMarkerName);
        profiling::Marker* existing = profilerManager.GetMarker(name);
        CHECK_EQUAL(static_cast<profiling::Marker*>(nullptr), existing);
        profiling::Marker* marker = profilerManager.GetOrCreateMarker(category, name, 0);
        CHECK_NOT_NULL(marker);
        CHECK_EQUAL(name.c_str(), marker->GetName());
        CHECK_EQUAL(category, marker->GetCategory());
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(marker, createdMarkers[0]);
    }

    TEST_FIXTURE(Fixture, GetOrCreateMarker_WithExistingNameAndCategory_ReturnsExistingMarker)
    {
        const core::string name(kMarkerName);
        profiling::Marker* first = profilerManager.GetOrCreateMarker(category, name, 0);
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(first, createdMarkers[0]);

        profiling::Marker* second = profilerManager.GetOrCreateMarker(category, name, 0);
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(first, createdMarkers[0]);
        CHECK_EQUAL(first, second);
        CHECK_EQUAL(name.c_str(), second->GetName());
        CHECK_EQUAL(category, second->GetCategory());
    }

    TEST_FIXTURE(Fixture, GetOrCreateMarker_WithExistingNameButNewCategory_ReturnsNewMarker)
    {
        const core::string name(kMarkerName);
        profiling::Marker* first = profilerManager.GetOrCreateMarker(profiling::kInternal, name, 0);
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(first, createdMarkers[0]);

        profiling::Marker* second = profilerManager.GetOrCreateMarker(profiling::kScripts, name, 0);
        CHECK_EQUAL(2, createdMarkers.size());
        CHECK_EQUAL(second, createdMarkers[1]);
        CHECK_NOT_EQUAL(first, second);
        CHECK_EQUAL(name.c_str(), second->GetName());
        CHECK_EQUAL(profiling::kScripts, second->GetCategory());
    }

    TEST_FIXTURE(Fixture, GetOrCreateMarker_ForPrecreatedMarker_ReturnsInitializedPrecreatedMarkerAndCallsCallback)
    {
        const core::string name(kMarkerName);
        profiling::Marker* precreated = profilerManager.GetOrCreateMarker(profiling::kInternal, name, profiling::Marker::kFlagPrecreated);
        CHECK_EQUAL(profiling::kInternal, precreated->GetCategory());
        CHECK_EQUAL(profiling::Marker::kFlagPrecreated, precreated->GetFlags());

        profiling::Marker* marker = profilerManager.GetOrCreateMarker(profiling::kScripts, name, 0);
        CHECK_EQUAL(2, createdMarkers.size());
        CHECK_EQUAL(precreated, createdMarkers[0]);
        CHECK_EQUAL(marker, createdMarkers[1]);
        CHECK_EQUAL(precreated, marker);
        CHECK_EQUAL(name.c_str(), marker->GetName());
        CHECK_EQUAL(profiling::kScripts, marker->GetCategory());
        CHECK_EQUAL(profiling::Marker::kFlagDefault, marker->GetFlags());
    }

    TEST_FIXTURE(Fixture, GetOrCreateMarker_OnAnotherThread_CreatesNewMarker)
    {
        const core::string name(kMarkerName);
        CreateMarkerOnAnotherThread(name);
        profiling::Marker* marker = profilerManager.GetMarker(name);
        CHECK_NOT_NULL(marker);
        CHECK_EQUAL(name.c_str(), marker->GetName());
        CHECK_EQUAL(category, marker->GetCategory());
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(marker, createdMarkers[0]);
    }

    TEST(RegisterExternalMarker_LeavesMarkerNotOwnedByManager)
    {
        profiling::ProfilerManager* manager = new (kMemTest, 64, __FILE__, __LINE__) profiling::ProfilerManager(kMemTest);
        profiling::Marker* external = CreateExternalMarker(profiling::kInternal);
        manager->RegisterExternalMarker(external);
        CHECK_EQUAL(0, external->GetID());

        delete_internal(manager, kMemTest);
        CHECK_EQUAL(0, external->GetID());
        profiling::Marker::Destroy(kMemTest, external);
    }

    TEST_FIXTURE(Fixture, RegisterExternalMarker_WithNonExistingName_ReturnsSameMarker)
    {
        profiling::Marker* external = CreateExternalMarker(category);
        profiling::Marker* registered = profilerManager.RegisterExternalMarker(external);
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(external, createdMarkers[0]);
        CHECK_EQUAL(external, registered);
        CHECK_EQUAL(0, external->GetID());
        profiling::Marker::Destroy(kMemTest, external);
    }

    TEST_FIXTURE(Fixture, RegisterExternalMarker_WithExistingName_ReturnsExistingMarkerAndAssignsExistingID)
    {
        const core::string name(kMarkerName);
        profiling::Marker* existing = profilerManager.GetOrCreateMarker(profiling::kScripts, name, 2);
        CHECK_EQUAL(1, createdMarkers.size());

        profiling::Marker* external = CreateExternalMarker(profiling::kScripts);
        profiling::Marker* registered = profilerManager.RegisterExternalMarker(external);
        CHECK_EQUAL(1, createdMarkers.size());
        CHECK_EQUAL(existing, registered);
        CHECK_NOT_EQUAL(external, registered);
        CHECK_EQUAL(existing->GetID(), external->GetID());
        profiling::Marker::Destroy(kMemTest, external);
    }

    struct FixtureWithMarker
    {
        FixtureWithMarker()
            : profilerManager(kMemProfiler)
            , category(24)
            , marker(profilerManager.GetOrCreateMarker(category, core::string(kMarkerName), 0))
        {
        }

        profiling::ProfilerManager profilerManager;
        uint16_t category;
        profiling::Marker* marker;
    };

    TEST_FIXTURE(FixtureWithMarker, GetOrCreateRecorder_ForMarkerWithNoRecorder_ReturnsNewEnabledRecorder)
    {
        CHECK_NULL(marker->GetCallback());
        profiling::Recorder* recorder = profilerManager.GetOrCreateRecorder(marker);
        CHECK_NOT_NULL(recorder);
        CHECK(recorder->IsEnabled());
        CHECK_EQUAL(recorder, profilerManager.GetRecorder(marker));
        CHECK_EQUAL(marker, recorder->GetMarker());
    }

    TEST_FIXTURE(FixtureWithMarker, GetOrCreateRecorder_ForMarkerWithRecorder_ReturnsExistingRecorderInTheSameState)
    {
        profiling::Recorder* oldRecorder = profilerManager.GetOrCreateRecorder(marker);
        oldRecorder->SetEnabled(false);
        CHECK(!oldRecorder->IsEnabled());
        CHECK_EQUAL(1, oldRecorder->GetRefCount());

        profiling::Recorder* recorder = profilerManager.GetOrCreateRecorder(marker);
        CHECK_NOT_NULL(recorder);
        CHECK(!recorder->IsEnabled());
        CHECK_EQUAL(2, oldRecorder->GetRefCount());
        CHECK_EQUAL(2, recorder->GetRefCount());
        CHECK_EQUAL(oldRecorder, recorder);
        CHECK_EQUAL(recorder, profilerManager.GetRecorder(marker));
        CHECK_EQUAL(marker, recorder->GetMarker());
    }

    TEST_FIXTURE(FixtureWithMarker, CreateRecorder_ForMarkerWithExistingRecorder_ReturnsNewDisabledRecorder)
    {
        profiling::Recorder* oldRecorder = profilerManager.GetOrCreateRecorder(marker);
        oldRecorder->SetEnabled(true);
        profiling::Recorder* recorder = profilerManager.CreateRecorder(marker);
        CHECK_NOT_NULL(recorder);
        CHECK_NOT_EQUAL(oldRecorder, recorder);
        CHECK(!recorder->IsEnabled());
        CHECK_EQUAL(1, oldRecorder->GetRefCount());
        CHECK_EQUAL(1, recorder->GetRefCount());
        CHECK_EQUAL(marker, recorder->GetMarker());
    }

    TEST_FIXTURE(FixtureWithMarker, CreateRecorderByName_ForExistingMarker_ReturnsNewDisabledRecorder)
    {
        profiling::Recorder* recorder = profilerManager.CreateRecorder(core::string(kMarkerName, kMemString));
        CHECK_NOT_NULL(recorder);
        CHECK(!recorder->IsEnabled());
        CHECK_EQUAL(1, recorder->GetRefCount());
        CHECK_EQUAL(marker, recorder->GetMarker());
    }

    TEST_FIXTURE(FixtureWithMarker, CreateRecorderByName_ForNotExistingMarker_ReturnsNewDisabledRecorderAndPrecreatesMarker)
    {
        core::string name(kMarkerName, kMemTempAlloc);
        name += "0001";
        profiling::Recorder* recorder = profilerManager.CreateRecorder(name);
        CHECK_NOT_NULL(recorder);
        CHECK(!recorder->IsEnabled());
        CHECK_EQUAL(1, recorder->GetRefCount());

        profiling::Marker* marker1 = profilerManager.GetMarker(name);
        CHECK_NOT_NULL(marker1);
        CHECK_EQUAL(profiling::kInternal, marker1->GetCategory());
        CHECK_EQUAL(profiling::Marker::kFlagPrecreated, marker1->GetFlags());

        profiling::Marker* marker2 = profilerManager.GetOrCreateMarker(profiling::kScripts, name, 0);
        CHECK_NOT_NULL(marker2);
        CHECK_EQUAL(recorder->GetMarker(), marker2);
    }

    TEST_FIXTURE(FixtureWithMarker, DisposeRecorder_RemovesRecorderFromMarkerAndReleasesReference)
    {
        profiling::Recorder* recorder = nullptr;
        for (int i = 0; i < 10; ++i)
            recorder = profilerManager.GetOrCreateRecorder(marker);
        CHECK_EQUAL(recorder, profilerManager.GetRecorder(marker));
        CHECK_EQUAL(10, recorder->GetRefCount());

        for (int i = 0; i < 9; ++i)
        {
            profilerManager.DisposeRecorder(recorder);
            CHECK_NOT_EQUAL(0, recorder->GetRefCount());
            CHECK_NOT_NULL(marker->GetCallback());
        }

        profilerManager.DisposeRecorder(recorder);
        CHECK_EQUAL(0, recorder->GetRefCount());
        CHECK_NULL(marker->GetCallback());
        CHECK_NULL(profilerManager.GetRecorder(marker));
        CHECK(!recorder->IsEnabled());
    }

    TEST_FIXTURE(FixtureWithMarker, DisposeRecorder_DeletesRecorderAtTheEndOfNextFrame)
    {
        profiling::Recorder* r1 = profilerManager.CreateRecorder(marker);
        CHECK_EQUAL(1, r1->GetRefCount());
        profiling::Recorder* r2 = profilerManager.CreateRecorder(marker);
        CHECK_EQUAL(1, r2->GetRefCount());

        profilerManager.DisposeRecorder(r2);
        CHECK_NOT_NULL(marker->GetCallback());
        profilerManager.DisposeRecorder(r1);
        CHECK_EQUAL(0, r1->GetRefCount());
        CHECK_EQUAL(0, r2->GetRefCount());
        CHECK_NULL(marker->GetCallback());

        // Both are still intact after the first frame.
        profilerManager.StartNewFrame();
        CHECK_EQUAL(0, r1->GetRefCount());
        CHECK_EQUAL(0, r2->GetRefCount());
    }

    TEST(BuiltinCategories_Registered)
    {
        using namespace profiling;
        CHECK(kCategoriesCount <= GetProfilerManagerPtr()->GetCategoriesCount());
    }

    struct CallbacksFixture
    {
        CallbacksFixture()
            : categories(kMemDynamicArray)
            , markers(kMemDynamicArray)
        {
        }

        static void NewCategoryCallback(unsigned short category, void* userData)
        {
            static_cast<CallbacksFixture*>(userData)->categories.push_back(category);
        }

        static void NewMarkerCallback(profiling::Marker* marker, void* userData)
        {
            static_cast<CallbacksFixture*>(userData)->markers.push_back(marker);
        }

        dynamic_array<uint16_t> categories;
        dynamic_array<profiling::Marker*> markers;
    };

    TEST_FIXTURE(CallbacksFixture, RegisterNewCategoryCallback_CallsCallbackForExistingCategories)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        manager->RegisterNewCategoryCallback(&CallbacksFixture::NewCategoryCallback, this);
        manager->UnregisterNewCategoryCallback(&CallbacksFixture::NewCategoryCallback, this);

        CHECK_EQUAL(profiling::kCategoriesCount, categories.size());
        for (size_t i = 0; i < categories.size(); ++i)
            CHECK_EQUAL(uint64_t(i), categories[i]);
    }

    TEST_FIXTURE(CallbacksFixture, RegisterNewMarkerCallback_CallsCallbackForExistingMarkers)
    {
        profiling::ProfilerManager manager(kMemTest);
        profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string(kMarkerName), 0);
        manager.RegisterNewMarkerCallback(&CallbacksFixture::NewMarkerCallback, this);
        CHECK_EQUAL(1, markers.size());
        CHECK_EQUAL(marker, markers[0]);
    }

    TEST_FIXTURE(CallbacksFixture, AfterRegisterNewMarkerCallback_CreateMarkerCallsCallbackForNewMarkers)
    {
        profiling::ProfilerManager manager(kMemTest);
        manager.RegisterNewMarkerCallback(&CallbacksFixture::NewMarkerCallback, this);
        CHECK_EQUAL(0, markers.size());
        profiling::Marker* marker = manager.GetOrCreateMarker(profiling::kInternal, core::string(kMarkerName), 0);
        CHECK_EQUAL(1, markers.size());
        CHECK_EQUAL(marker, markers[0]);
    }

    TEST_FIXTURE(CallbacksFixture, UnregisterNewMarkerCallback_DoesNotCallCallbackForNewMarkers)
    {
        profiling::ProfilerManager manager(kMemTest);
        manager.RegisterNewMarkerCallback(&CallbacksFixture::NewMarkerCallback, this);
        manager.UnregisterNewMarkerCallback(&CallbacksFixture::NewMarkerCallback, this);
        manager.GetOrCreateMarker(profiling::kInternal, core::string(kMarkerName), 0);
        CHECK_EQUAL(0, markers.size());
    }
}
