// The two start-up loading steps of the global managers over data folders
// written by the data-folder builder and read by the process's persistent
// manager: the first step's class checks and where it stops, the second
// step's slots, the PreloadData check and the assets it loads.
#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GlobalManagerLoading.h"
#include "Runtime/BaseClasses/GlobalManagerLoadingTestSupport.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"
#include "Tools/DataFolderBuilder/FixtureLint.h"


#include <set>
#include <string>

namespace
{
    const char kManagers[] = "globalgamemanagers";
    const char kAssets[] = "globalgamemanagers.assets";

    const char kPlayerSettings[] = R"({"localId":1,"class":"PlayerSettings","fields":[
        {"name":"companyName","type":"string","value":"Ozmar Tests"},
        {"name":"productName","type":"string","value":"Loading"},
        {"name":"m_ShowOzmarSplashScreen","type":"bool","value":false}]})";
    const char kBuildSettings[] = R"({"localId":11,"class":"BuildSettings","fields":[
        {"name":"scenes","type":"vector","element":{"type":"string"},"value":["Assets/Main.ozmar"]},
        {"name":"m_Version","type":"string","value":"5.6.0"}]})";
    // Two levels, the second in force; what a level leaves out keeps a new level's value.
    const char kQualitySettings[] = R"({"localId":12,"class":"QualitySettings","version":5,"fields":[
        {"name":"m_CurrentQuality","type":"int","value":1},
        {"name":"m_QualitySettings","type":"vector",
            "element":{"type":"QualitySetting","fields":[{"name":"name","type":"string"},{"name":"vSyncCount","type":"int"}]},
            "value":[{"name":"Plain","vSyncCount":0},{"name":"Synced","vSyncCount":2}]}]})";
    const char kTagManager[] = R"({"localId":3,"class":"TagManager"})";
    const char kRunOnLoad[] = R"({"localId":17,"class":"RuntimeInitializeOnLoadManager"})";
    // Stored as the player's file holds it (layout version 2): user tags,
    // layer names with entries for built-in layers that a read ignores,
    // sorting layers around the default one.
    const char kStoredTagManager[] = R"({"localId":3,"class":"TagManager","version":2,"fields":[
        {"name":"tags","type":"vector","element":{"type":"string"},"value":["Enemy","Pickup"]},
        {"name":"layers","type":"vector","element":{"type":"string"},"value":["","","","Mine","NotWater","","","","Ground","Enemies"]},
        {"name":"m_SortingLayers","type":"vector",
            "element":{"type":"SortingLayerEntry","fields":[{"name":"name","type":"string"},{"name":"uniqueID","type":"unsigned int","align":true}]},
            "value":[{"name":"Background","uniqueID":55},{"name":"Default","uniqueID":0},{"name":"Foreground","uniqueID":77}]}]})";
    // A PreloadData listing object 2 of its own file; objects 2 and 3 are
    // plain named assets.
    const char kAssetsFile[] = R"({"path":"globalgamemanagers.assets","objects":[
        {"localId":1,"class":"PreloadData","fields":[{"name":"m_Assets","type":"vector","element":{"type":"PPtr<Object>"},"value":[{"fileID":0,"pathID":2}]}]},
        {"localId":2,"class":"PreloadData","fields":[{"name":"m_Name","type":"string","value":"Listed"}]},
        {"localId":3,"class":"PreloadData","fields":[{"name":"m_Name","type":"string","value":"Unlisted"}]}]})";

    std::string NamedAsset(int localId, const char* name)
    {
        return R"({"localId":)" + std::to_string(localId) + R"(,"class":"PreloadData","fields":[{"name":"m_Name","type":"string","value":")" + name
            + R"("}]})";
    }

    std::string ManagersFile(const std::string& objects)
    {
        return std::string(R"({"path":"globalgamemanagers","objects":[)") + objects + "]}";
    }

    struct GlobalManagerLoadingFixture : BuiltDataFolderScope
    {
        GlobalManagerLoadingFixture()
        {
            for (int logType = 0; logType < kLogTypeCount; ++logType)
                savedStackTraces[logType] = GetStackTraceLogType(LogType(logType));
        }

        ~GlobalManagerLoadingFixture()
        {
            for (int logType = 0; logType < kLogTypeCount; ++logType)
                SetStackTraceLogType(LogType(logType), savedStackTraces[logType]);
            SetApplicationCompanyAndProductName(core::string(), core::string());
        }

        void Build(const std::string& files) { BuildFolder(files, { kManagers, kAssets }); }

        // The object in memory, without loading it.
        Object* Loaded(const char* file, int64_t localId) const
        {
            return Object::LookUpInstanceID(GetPersistentManager().GetInstanceIDFromPathAndFileID(Path(file), localId));
        }

        StackTraceLogType savedStackTraces[kLogTypeCount];
    };

    std::string FailedToLoad(const char* className, int slot)
    {
        return std::string("Failed to load ") + className + " (internal index #" + std::to_string(slot)
            + ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.";
    }
}

UNIT_TEST_SUITE(GlobalManagerLoading)
{
    TEST_FIXTURE(GlobalManagerLoadingFixture, FirstStep_WithPlayerAndBuildSettingsInPlace_IsEmpty_AndFillsTheirSlots)
    {
        Build(ManagersFile(std::string(kPlayerSettings) + "," + kBuildSettings + "," + kQualitySettings + "," + kRunOnLoad) + "," + kAssetsFile);
        CHECK_EQUAL(core::string(""), PlayerLoadSettingsAndInput(Path(kManagers)));

        PlayerSettings* settings = GetPlayerSettingsPtr();
        CHECK_NOT_NULL(settings);
        CHECK_EQUAL(Loaded(kManagers, 1), static_cast<Object*>(settings));
        CHECK_EQUAL(core::string("Ozmar Tests"), settings->GetCompanyName());
        CHECK_EQUAL(core::string("Loading"), settings->GetProductName());
        CHECK(!settings->GetSplashScreenSettings().GetShowOzmarSplashScreen());
        // Fields the folder does not carry keep their defaults.
        CHECK_EQUAL(1024, settings->GetDefaultScreenWidth());
        BuildSettings* build = GetBuildSettingsPtr();
        CHECK_NOT_NULL(build);
        CHECK_EQUAL(0, build->GetSceneIndex(core::string("Main")));
        CHECK_EQUAL(core::string("level0"), build->GetScenePathName(0));
        CHECK_NOT_NULL(GetManagerPtrFromContext(ManagerContext::kRuntimeInitializeOnLoadManager));
        CHECK_EQUAL(Loaded(kManagers, 17), GetManagerPtrFromContext(ManagerContext::kRuntimeInitializeOnLoadManager));
        QualitySettings* quality = GetQualitySettingsPtr();
        CHECK_NOT_NULL(quality);
        CHECK_EQUAL(Loaded(kManagers, 12), static_cast<Object*>(quality));
        if (quality != nullptr)
        {
            CHECK_EQUAL(2, quality->GetLevelCount());
            CHECK_EQUAL(core::string("Synced"), quality->GetLevelName(1));
            // Awoken: the stored level is in force (no preference remembers another).
            CHECK_EQUAL(1, quality->GetCurrentIndex());
            CHECK_EQUAL(2, GetCurrentVSyncCount());
        }
        // Classes this build lacks leave their slots empty and unchecked.
        const int absent[] = { ManagerContext::kInputManager, ManagerContext::kGraphicsSettings };
        for (int slot : absent)
        {
            CHECK_NULL(GetManagerContext().m_ManagerClasses[slot]);
            CHECK_NULL(GetManagerPtrFromContext(slot));
        }
        CHECK_NULL(LoadManager(Path(kManagers), ManagerContext::kTimeManager));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, FirstStep_ObjectOneOfAnotherClassOrMissing_FailsForPlayerSettings_AndLoadsNoLaterSlot)
    {
        Build(ManagersFile(NamedAsset(1, "not settings") + "," + kBuildSettings) + "," + kAssetsFile);
        CHECK_EQUAL(FailedToLoad("PlayerSettings", 0), std::string(PlayerLoadSettingsAndInput(Path(kManagers)).c_str()));
        CHECK_NULL(GetPlayerSettingsPtr());
        CHECK_NULL(Loaded(kManagers, 11));
        CHECK_NULL(GetBuildSettingsPtr());
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, FirstStep_WithoutObjectOne_FailsForPlayerSettings)
    {
        Build(ManagersFile(kBuildSettings) + "," + kAssetsFile);
        CHECK_EQUAL(FailedToLoad("PlayerSettings", 0), std::string(PlayerLoadSettingsAndInput(Path(kManagers)).c_str()));
        CHECK_NULL(Loaded(kManagers, 11));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, FirstStep_ObjectElevenNotBuildSettings_FailsForBuildSettingsAtTen_AndLeavesSixElevenSixteenUnloaded)
    {
        Build(ManagersFile(std::string(kPlayerSettings) + "," + NamedAsset(11, "not build settings") + "," + NamedAsset(7, "six") + ","
                  + NamedAsset(12, "eleven") + "," + NamedAsset(17, "sixteen"))
            + "," + kAssetsFile);
        CHECK_EQUAL(FailedToLoad("BuildSettings", 10), std::string(PlayerLoadSettingsAndInput(Path(kManagers)).c_str()));
        CHECK_NOT_NULL(GetPlayerSettingsPtr());
        CHECK_NULL(GetBuildSettingsPtr());
        CHECK_NULL(Loaded(kManagers, 7));
        CHECK_NULL(Loaded(kManagers, 12));
        CHECK_NULL(Loaded(kManagers, 17));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, FirstStep_WithoutTheRunOnLoadManager_FailsForItAtSixteen_AfterTheEarlierSlots)
    {
        Build(ManagersFile(std::string(kPlayerSettings) + "," + kBuildSettings + "," + kQualitySettings + "," + NamedAsset(17, "not the run-on-load manager")) + "," + kAssetsFile);
        CHECK_EQUAL(FailedToLoad("RuntimeInitializeOnLoadManager", 16), std::string(PlayerLoadSettingsAndInput(Path(kManagers)).c_str()));
        CHECK_NOT_NULL(GetBuildSettingsPtr());
        CHECK_NULL(GetManagerPtrFromContext(ManagerContext::kRuntimeInitializeOnLoadManager));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, SecondStep_StoresEveryBuiltSlot_ThenLoadsTheListedAssetsAndTheRestOfTheAssetsFile)
    {
        Build(ManagersFile(std::string(kPlayerSettings) + "," + kBuildSettings + "," + kQualitySettings + "," + kTagManager + "," + kRunOnLoad) + "," + kAssetsFile);
        CHECK_EQUAL(core::string(""), PlayerLoadSettingsAndInput(Path(kManagers)));
        Object* const settings = GetManagerPtrFromContext(ManagerContext::kPlayerSettings);

        CHECK_EQUAL(core::string(""), PlayerLoadGlobalManagers(Path(kManagers), Path(kAssets), 0xFFFFFFFFu));
        // Found in memory and stored again.
        CHECK_EQUAL(settings, GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
        CHECK_EQUAL(Loaded(kManagers, 3), GetManagerPtrFromContext(ManagerContext::kTagManager));
        CHECK_NOT_NULL(GetManagerPtrFromContext(ManagerContext::kTagManager));
        // A manager missing from the file leaves its slot empty.
        CHECK_NULL(GetManagerPtrFromContext(ManagerContext::kTimeManager));
        // Scene slots are not touched.
        CHECK_EQUAL(savedManagers[ManagerContext::kRenderSettings], GetManagerPtrFromContext(ManagerContext::kRenderSettings));

        PreloadData* listed = dynamic_pptr_cast<PreloadData*>(PPtr<Object>(GetPersistentManager().GetInstanceIDFromPathAndFileID(Path(kAssets), 2)));
        CHECK_NOT_NULL(Loaded(kAssets, 1));
        CHECK_NOT_NULL(Loaded(kAssets, 2));
        CHECK_NOT_NULL(Loaded(kAssets, 3));
        CHECK_NOT_NULL(listed);
        CHECK_EQUAL(std::string("Listed"), std::string(listed->GetName()));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, BothSteps_AStoredTagManager_IsTheSlotsManager_AndAnswersItsTagsLayersAndSortingLayers)
    {
        Build(ManagersFile(std::string(kPlayerSettings) + "," + kBuildSettings + "," + kQualitySettings + "," + kStoredTagManager + "," + kRunOnLoad) + "," + kAssetsFile);
        CHECK_EQUAL(core::string(""), PlayerLoadSettingsAndInput(Path(kManagers)));
        CHECK_EQUAL(core::string(""), PlayerLoadGlobalManagers(Path(kManagers), Path(kAssets), 0xFFFFFFFFu));
        TagManager* tags = GetTagManagerPtr();
        CHECK_NOT_NULL(tags);
        if (tags == nullptr)
            return;
        CHECK_EQUAL(Loaded(kManagers, 3), static_cast<Object*>(tags));

        CHECK_EQUAL(20000u, tags->StringToTag(core::string("Enemy")));
        CHECK_EQUAL(core::string("Pickup"), tags->TagToString(20001));
        // The built-in tags come first on every read.
        CHECK_EQUAL(6u, tags->StringToTag(core::string("Player")));
        CHECK_EQUAL(9u, tags->GetTags().size());

        CHECK_EQUAL(core::string("Ground"), tags->LayerToString(8));
        CHECK_EQUAL(9u, tags->StringToLayer(core::string("Enemies")));
        // Stored names of built-in or reserved layers are not taken.
        CHECK_EQUAL(core::string("Water"), tags->LayerToString(4));
        CHECK_EQUAL(core::string(""), tags->LayerToString(3));
        CHECK_EQUAL(uint32_t(-1), tags->StringToLayer(core::string("Mine")));

        CHECK_EQUAL(3, tags->GetSortingLayerCount());
        CHECK_EQUAL(1, tags->GetDefaultSortingLayerIndex());
        CHECK_EQUAL(core::string("Foreground"), tags->GetSortingLayerNameFromUniqueID(77));
        CHECK_EQUAL(55, tags->GetSortingLayerUniqueIDFromName(core::string("Background")));
        CHECK_EQUAL(-1, tags->GetSortingLayerValueFromUniqueID(55));
        CHECK_EQUAL(core::string("Foreground"), tags->GetSortingLayerNameFromValue(1));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, SecondStep_WithMaskZero_LoadsNoManager_ButStillTheAssets)
    {
        Build(ManagersFile(std::string(kPlayerSettings) + "," + kBuildSettings + "," + kTagManager) + "," + kAssetsFile);
        CHECK_EQUAL(core::string(""), PlayerLoadGlobalManagers(Path(kManagers), Path(kAssets), 0));
        CHECK_NULL(Loaded(kManagers, 1));
        CHECK_NULL(Loaded(kManagers, 3));
        CHECK_EQUAL(savedManagers[ManagerContext::kTagManager], GetManagerPtrFromContext(ManagerContext::kTagManager));
        CHECK_NOT_NULL(Loaded(kAssets, 2));
        CHECK_NOT_NULL(Loaded(kAssets, 3));

        // Only the slots of the mask.
        const uint32_t tagsOnly = 1u << ManagerContext::kTagManager;
        CHECK_EQUAL(core::string(""), PlayerLoadGlobalManagers(Path(kManagers), Path(kAssets), tagsOnly));
        CHECK_NULL(Loaded(kManagers, 1));
        CHECK_EQUAL(Loaded(kManagers, 3), GetManagerPtrFromContext(ManagerContext::kTagManager));
    }

    TEST_FIXTURE(GlobalManagerLoadingFixture, SecondStep_WithoutAPreloadDataAsObjectOne_ReportsItMissing)
    {
        const char* const assetsFiles[] = {
            R"({"path":"globalgamemanagers.assets","objects":[{"localId":2,"class":"PreloadData"}]})",
            R"({"path":"globalgamemanagers.assets","objects":[{"localId":1,"class":"TagManager"}]})",
        };
        for (const char* assets : assetsFiles)
        {
            Build(ManagersFile(kPlayerSettings) + "," + assets);
            CHECK_EQUAL(core::string("PreloadData is missing. It should always be there."),
                PlayerLoadGlobalManagers(Path(kManagers), Path(kAssets), 1u << ManagerContext::kPlayerSettings));
            CHECK_NULL(Loaded(kAssets, 2));
            for (const core::string& path : built)
                GetPersistentManager().UnloadStream(path, true);
        }
        // No assets file at all.
        CHECK_EQUAL(core::string("PreloadData is missing. It should always be there."),
            PlayerLoadGlobalManagers(Path(kManagers), Path("missing.assets"), 0));
    }
}
