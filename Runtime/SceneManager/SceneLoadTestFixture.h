#pragma once
// Test support only: scene loads through the real loading thread from a
// data folder the data-folder builder writes (a level file with three root
// game objects and a time manager that must not load, and a shared-assets
// file whose object 1 is the preload list), queued on a preload manager of
// the test's own; optionally build settings that list the scene under its
// data-folder names.

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/SceneManager/OzmarScene.h"
#include "Runtime/SceneManager/SceneManager.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace SceneLoadTesting
{
    // The shared-assets file: the preload list names object 2.
    inline const char kSceneFolder[] = R"({ "files": [
    { "path": "sharedassets0.assets", "objects": [
      { "localId": 1, "class": "PreloadData", "fields": [
        { "name": "m_Assets", "type": "vector", "element": { "type": "PPtr<Object>" }, "value": [ { "fileID": 0, "pathID": 2 } ] } ] },
      { "localId": 2, "class": "EmptyObject" },
      { "localId": 3, "class": "EmptyObject" } ] }
  ] })";

    inline const int32_t kTimeManagerTypeID = 5;

    inline std::vector<std::string> RootNames(OzmarScene& scene)
    {
        std::vector<std::string> names;
        for (Transform::SceneRootNode& node : scene.GetRoots())
            names.push_back(node.GetData()->GetGameObject().GetName());
        return names;
    }

    inline size_t CountOf(const Ozmar::Type* type)
    {
        dynamic_array<int, 0> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfType(type, ids);
        return ids.size();
    }

    // A built folder read by a persistent manager of the test's own, loads
    // queued on a preload manager of the test's own. Everything the test
    // loaded or made is gone at the end; what lived before is kept from the
    // collections.
    struct SceneLoadFixture
    {
        SceneLoadFixture()
            : persistent(kMemManager)
            , previousManager(GetPersistentManagerPtr())
            , previousInterface(GetIPersistentManager())
            , scenes(GetSceneManager())
        {
            Object::GetAllInstanceIDs(before);
            std::sort(before.begin(), before.end());
            DataFolderDescription description;
            std::string error;
            CHECK(ParseDataFolderDescription(kSceneFolder, description, error));
            CHECK(BuildDataFolder(description, folder.Path(), DataFolderSources(), error));
            CHECK_EQUAL("", error);
            levelPath = core::string(folder.Join("level0").c_str());
            // Roots named out of alphabetical order, so that file order
            // shows, and a time manager (a global manager) among them.
            PersistentManagerTestSupport::LoadFileBuilder level;
            level.AddGameObject(1, { 2 }, "Zeta", true);
            level.AddTransform(2, 1, 0.0f);
            level.AddGameObject(3, { 4 }, "Alpha", true);
            level.AddTransform(4, 3, 1.0f);
            level.AddGameObject(5, { 6 }, "Mid", true);
            level.AddTransform(6, 5, 2.0f);
            level.AddObject(7, kTimeManagerTypeID, std::vector<uint8_t>(4, 0));
            const dynamic_array<uint8_t> bytes = level.Build();
            CHECK(WriteBytesToFile(bytes.data(), bytes.size(), levelPath));
            sharedPath = core::string(folder.Join("sharedassets0.assets").c_str());
            SetPersistentManager(&persistent);
            scenes.SetPreloadManager(&preload);
        }

        ~SceneLoadFixture()
        {
            preload.WaitForAllAsyncOperationsToComplete();
            preload.Stop();
            while (!scenes.GetSceneList().empty())
            {
                OzmarScene* scene = scenes.GetSceneList().back();
                scenes.UnloadSceneInternal(*scene, kUnloadAllEmbeddedSceneObjects);
                scenes.RemoveAndDeleteScene(*scene);
            }
            scenes.GetDontDestroyOnLoadScene().UnloadSceneObjects();
            scenes.SetPreloadManager(nullptr);
            dynamic_array<int, 0> after(kMemTempAlloc);
            Object::GetAllInstanceIDs(after);
            // Game objects first, taking their components; then what is left.
            for (int instanceID : after)
            {
                Object* object = Object::LookUpInstanceID(instanceID);
                if (object != nullptr && object->Is<GameObject>() && !std::binary_search(before.begin(), before.end(), instanceID))
                    DestroyObjectHighLevel(object);
            }
            for (int instanceID : after)
            {
                if (!std::binary_search(before.begin(), before.end(), instanceID))
                    DestroySingleObject(Object::LookUpInstanceID(instanceID));
            }
            SetPersistentManager(previousManager);
            SetIPersistentManager(previousInterface);
        }

        LoadSceneOperation* Load(SceneLoadingMode mode, bool allowActivation)
        {
            InternalLoadSceneParameters parameters;
            parameters.loadingMode = mode;
            OzmarScene* scene = nullptr;
            LoadSceneOperation* op = scenes.LoadSceneAsync(core::string("Assets/Levels/Main.ozmar"), levelPath, sharedPath, OzmarGUID(), 0,
                parameters, scene);
            op->SetAllowSceneActivation(allowActivation);
            return op;
        }

        // Integration steps until the loading thread has performed the load.
        void StepUntilPerformed(LoadSceneOperation& op)
        {
            for (int i = 0; i < 100000 && op.GetStatus() == PreloadManagerOperation::kPreloadQueued; ++i)
            {
                preload.UpdatePreloadingSingleStep(kPreloadNone, 1000);
                CurrentThread::SleepForSeconds(0.001);
            }
        }

        int InstanceIDInShared(int64_t localIdentifier) { return persistent.GetInstanceIDFromPathAndFileID(sharedPath, localIdentifier); }

        KeepExistingObjects keep;
        AsyncReadScope readThread;
        ScopedTemporaryFolder folder;
        PathNamePersistentManager persistent;
        PersistentManager* previousManager;
        IPersistentManager* previousInterface;
        PreloadManager preload;
        RuntimeSceneManager& scenes;
        dynamic_array<int, 0> before{ kMemTempAlloc };
        core::string levelPath;
        core::string sharedPath;
    };

    // Build settings listing the folder's scene, its data files found
    // under their data-folder names; the slot's manager back after.
    struct BuildSettingsFixture : SceneLoadFixture
    {
        BuildSettingsFixture() : previous(GetManagerPtrFromContext(ManagerContext::kBuildSettings))
        {
            settings = static_cast<BuildSettings*>(Object::Produce(TypeOf<Object>(), TypeOf<BuildSettings>(), 0, kMemBaseObject, kObjectCreationDefault));
            settings->Reset();
            settings->GetScenes().push_back(core::string("Assets/Levels/Main.ozmar"));
            settings->AwakeFromLoad(kDefaultAwakeFromLoad);
            SetManagerPtrInContext(ManagerContext::kBuildSettings, settings);
            persistent.SetPathRemap(core::string("level0"), levelPath);
            persistent.SetPathRemap(core::string("sharedassets0.assets"), sharedPath);
        }
        ~BuildSettingsFixture()
        {
            SetManagerPtrInContext(ManagerContext::kBuildSettings, previous);
            DestroySingleObject(settings);
        }

        BuildSettings* settings;
        Object* previous;
    };
}
