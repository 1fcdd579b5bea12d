// Resources loads through the preload manager: a path matching nothing
// completes at progress 1, and a matching path loads the asset and the
// assets it needs from a real file through a real persistent manager.

#include "Runtime/Misc/LoadResourceOperation.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <string>
#include <vector>

namespace
{
    const int32_t kEmptyObjectTypeID = 277625683;

    // A catalogue in the manager slot for the test, the earlier one back after.
    struct ResourcesFixture
    {
        ResourcesFixture()
            : resources(ResourceManagerTestSupport::NewResourceManager())
            , previous(GetManagerPtrFromContext(ManagerContext::kResourceManager))
        {
            SetManagerPtrInContext(ManagerContext::kResourceManager, resources);
        }
        ~ResourcesFixture()
        {
            SetManagerPtrInContext(ManagerContext::kResourceManager, previous);
            DestroySingleObject(resources);
        }

        ResourceManager* resources;
        Object* previous;
    };

    // Objects 1 to 4 (empty objects) in one file, read by a persistent manager
    // that stands in for the process's one while the test runs.
    struct FileFixture : ResourcesFixture
    {
        FileFixture()
            : manager(kMemManager)
            , previousManager(GetPersistentManagerPtr())
            , previousInterface(GetIPersistentManager())
        {
            PersistentManagerTestSupport::LoadFileBuilder builder;
            for (int64_t identifier = 1; identifier <= 4; ++identifier)
                builder.AddObject(identifier, kEmptyObjectTypeID, std::vector<uint8_t>());
            const dynamic_array<uint8_t> bytes = builder.Build();
            path = core::string(folder.Join("resources.assets").c_str());
            CHECK(WriteBytesToFile(bytes.data(), bytes.size(), path));
            SetPersistentManager(&manager);
        }
        ~FileFixture()
        {
            for (int64_t identifier = 1; identifier <= 4; ++identifier)
            {
                Object* object = Object::LookUpInstanceID(InstanceIDOf(identifier));
                if (object != nullptr)
                    DestroySingleObject(object);
            }
            SetPersistentManager(previousManager);
            SetIPersistentManager(previousInterface);
        }

        int InstanceIDOf(int64_t identifier) { return manager.GetInstanceIDFromPathAndFileID(path, identifier); }

        AsyncReadScope readThread;
        ScopedTemporaryFolder folder;
        PathNamePersistentManager manager;
        PersistentManager* previousManager;
        IPersistentManager* previousInterface;
        core::string path;
    };

    void RunToCompletion(PreloadManager& preload)
    {
        preload.WaitForAllAsyncOperationsToComplete();
        preload.Stop();
    }
}

UNIT_TEST_SUITE(LoadResourceOperation)
{
    TEST_FIXTURE(ResourcesFixture, APathMatchingNothing_CompletesAtProgressOne)
    {
        resources->AddEntry("textures/foo", PPtr<Object>(123456789));
        LoadResourceOperation* op = LoadResourceOperation::LoadResource(core::string("Sounds/Missing"));
        CHECK(!op->GetDontSortByFile());
        CHECK_EQUAL("Loading resource asset: Sounds/Missing", std::string(op->GetDebugName()));
        CHECK(op->GetInstanceIDs().empty());
        CHECK_EQUAL(2, op->GetRefCount());
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        ReleasePreloadManager();
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        CHECK_EQUAL(1, op->GetRefCount());
        op->Release();
    }

    TEST(WithoutACatalogue_TheLoadIsEmpty_AndCompletes)
    {
        PreloadManager preload;
        LoadResourceOperation* op = LoadResourceOperation::LoadResource(core::string("textures/foo"), nullptr, preload);
        RunToCompletion(preload);
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        op->Release();
    }

    TEST_FIXTURE(FileFixture, AMatchingPath_LoadsTheResourceAndItsDependencyClosure_InFileOrder)
    {
        // 1 needs 3, 3 needs 2; 4 is in the file but needed by nothing.
        resources->AddEntry("textures/foo", PPtr<Object>(InstanceIDOf(1)));
        dynamic_array<ResourceManager::Dependency> records(kMemTempAlloc);
        records.resize_initialized(2);
        records[0].m_Object = PPtr<Object>(InstanceIDOf(1));
        records[0].m_Dependencies.push_back(PPtr<Object>(InstanceIDOf(3)));
        records[1].m_Object = PPtr<Object>(InstanceIDOf(3));
        records[1].m_Dependencies.push_back(PPtr<Object>(InstanceIDOf(2)));
        resources->SetDependencies(records);

        PreloadManager preload;
        LoadResourceOperation* op = LoadResourceOperation::LoadResource(core::string("Textures/Foo"), resources, preload);
        const dynamic_array<int>& ids = op->GetInstanceIDs();
        CHECK((std::vector<int>(ids.begin(), ids.end()) == std::vector<int>{ InstanceIDOf(1), InstanceIDOf(3), InstanceIDOf(2) }));
        CHECK(!op->GetDontSortByFile());
        RunToCompletion(preload);
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        for (int64_t identifier = 1; identifier <= 3; ++identifier)
        {
            Object* object = Object::LookUpInstanceID(InstanceIDOf(identifier));
            CHECK(object != nullptr);
            CHECK(object != nullptr && object->Is<EmptyObject>());
        }
        CHECK(Object::LookUpInstanceID(InstanceIDOf(4)) == nullptr);
        op->Release();
    }

    TEST_FIXTURE(FileFixture, AnEmptyPath_LoadsEveryEntry)
    {
        resources->AddEntry("a", PPtr<Object>(InstanceIDOf(4)));
        resources->AddEntry("b", PPtr<Object>(InstanceIDOf(2)));
        PreloadManager preload;
        LoadResourceOperation* op = LoadResourceOperation::LoadResource(core::string(), resources, preload);
        CHECK_EQUAL("Loading resource asset: ", std::string(op->GetDebugName()));
        RunToCompletion(preload);
        CHECK(Object::LookUpInstanceID(InstanceIDOf(4)) != nullptr);
        CHECK(Object::LookUpInstanceID(InstanceIDOf(2)) != nullptr);
        CHECK(Object::LookUpInstanceID(InstanceIDOf(1)) == nullptr);
        op->Release();
    }
}
