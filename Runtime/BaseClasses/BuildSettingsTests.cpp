// The build settings: scene lookups by name and path, scene file names, the
// path conversions, the stored form against bytes laid out from its field
// table with the hash lookups, and the version check that ends the process
// (in a child process).
#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/BuildSettings.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/Transform.h"
#include "Tools/DataFolderBuilder/StoredFieldsTestSupport.h"

#include <string>
#include <vector>

namespace
{
    using namespace StreamedBinaryTestSupport;

    struct BuildSettingsFixture : public TestFixtureBase
    {
        BuildSettingsFixture() : settings(*NewTestObject<BuildSettings>()) {}

        void SetScenes(const std::vector<const char*>& scenes)
        {
            settings.GetScenes().clear();
            for (const char* scene : scenes)
                settings.GetScenes().push_back(core::string(scene));
            settings.AwakeFromLoad(kDidLoadFromDisk);
        }

        BuildSettings& settings;
    };

    Hash128 HashOf(uint64_t first, uint64_t second)
    {
        Hash128 hash;
        hash.hashData.u64[0] = first;
        hash.hashData.u64[1] = second;
        return hash;
    }

    // Every field in stream order, laid out from the field table by hand.
    const char kStoredBuildSettings[] =
        "02000000" // two scenes
        "13000000 4173736574732F412F4D61696E2E6F7A6D6172 00" // "Assets/A/Main.ozmar"
        "13000000 4173736574732F422F6D61696E2E6F7A6D6172 00" // "Assets/B/main.ozmar"
        "01000000 06000000 6C6962666F6F 0000" // preloadedPlugins ["libfoo"]
        "00000000" // no enabledVRDevices
        "01000000 03000000 746167 00" // buildTags ["tag"]
        "01000000 02000000 03000000 04000000" // buildGUID
        "00 00 00 00 01 00 00 00 01 01 00 00 01 01 00 00" // flags: embedded, no shadows, soft and local shadows, no batching, debug, mouse, no cluster, align
        "05000000 352E362E30 000000" // m_Version "5.6.0"
        "00000000" // m_AuthToken ""
        "03000000" // runtimeClassHashes, stored unsorted
        "4E000000 0A000000000000000B00000000000000" // 78 (TagManager)
        "9F860100 14000000000000001500000000000000" // 99999 (no such class)
        "04000000 1E000000000000001F00000000000000" // 4 (Transform)
        "02000000" // scriptHashes, sorted by key
        "0100000000000000 0000000000000000 2800000000000000 2900000000000000"
        "0200000000000000 0000000000000000 3200000000000000 3300000000000000"
        "02000000 15000000 11000000"; // m_GraphicsAPIs [21, 17]

    struct VersionCase
    {
        const char* fields; // stored fields of a type-tree read
    };

    void SafeReadInChild(void* userData)
    {
        const VersionCase& c = *static_cast<const VersionCase*>(userData);
        // The test runner's handler would keep the record from the console.
        SetLogEntryHandler(nullptr);
        BuildSettings* settings = static_cast<BuildSettings*>(BaseObjectInternal::NewObject<BuildSettings>(kMemBaseObject, kObjectCreationDefault));
        StoredFieldsTestSupport::SafeReadFields(*settings, "BuildSettings", c.fields, BuildSettings::kSerializeVersion);
        printf("read on with %s\n", settings->GetVersion().c_str());
    }
}

UNIT_TEST_SUITE(BuildSettings)
{
    TEST_FIXTURE(BuildSettingsFixture, GetSceneIndex_MatchesBareNamesDisplayPathsAndFullPaths_WholeAndCaseIgnored)
    {
        SetScenes({ "Assets/A/Main.ozmar", "Assets/B/main.ozmar" });
        struct Case
        {
            const char* nameOrPath;
            int index;
        };
        const Case cases[] = {
            { "main", 0 },
            { "MAIN", 0 },
            { "B/Main", 1 },
            { "a/main", 0 },
            { "ASSETS/B/MAIN.OZMAR", 1 },
            { "Assets/A/Main.ozmar", 0 },
            { "Mai", -1 },
            { "Main.ozmar", -1 },
            { "B/Mai", -1 },
            { "C/Main", -1 },
            { "", -1 },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(std::string(c.nameOrPath) + " " + std::to_string(c.index),
                std::string(c.nameOrPath) + " " + std::to_string(settings.GetSceneIndex(core::string(c.nameOrPath))));

        SetScenes({});
        CHECK_EQUAL(-1, settings.GetSceneIndex(core::string("main")));
    }

    TEST_FIXTURE(BuildSettingsFixture, GetScenePathName_IsLevelAndTheIndex_EmptyOutOfRange)
    {
        SetScenes({ "Assets/a.ozmar", "Assets/b.ozmar", "Assets/c.ozmar" });
        CHECK_EQUAL(core::string("level0"), settings.GetScenePathName(0));
        CHECK_EQUAL(core::string("level2"), settings.GetScenePathName(2));
        CHECK_EQUAL(core::string(""), settings.GetScenePathName(-1));
        CHECK_EQUAL(core::string(""), settings.GetScenePathName(3));
        SetScenes({ "Assets/a.ozmar" });
        CHECK_EQUAL(core::string(""), settings.GetScenePathName(1));
    }

    TEST(PathConversions_AddOrRemoveTheAssetsFolderAndTheSceneExtension)
    {
        struct Case
        {
            const char* scenePath;
            const char* displayPath;
        };
        const Case toDisplay[] = {
            { "Assets/Levels/Main.ozmar", "Levels/Main" },
            { "Other/Main.ozmar", "Other/Main" },
            { "assets/Main.ozmar", "Main" },
            { "AssetsMore/Main.ozmar", "AssetsMore/Main" },
        };
        for (const Case& c : toDisplay)
            CHECK_EQUAL(core::string(c.displayPath), ConvertScenePathToDisplayScenePath(core::string(c.scenePath)));

        const Case toScene[] = {
            { "Assets/Levels/Main.ozmar", "Levels/Main" },
            { "Assets/Levels/Main.OZMAR", "Assets/Levels/Main.OZMAR" },
            { "Assets/Levels/Main.ozmar", "Assets/Levels/Main" },
            { "Assets/Main.ozmar", "Main.ozmar" },
        };
        for (const Case& c : toScene)
            CHECK_EQUAL(core::string(c.scenePath), ConvertDisplayScenePathToScenePath(core::string(c.displayPath)));
    }

    TEST_FIXTURE(BuildSettingsFixture, StoredForm_LaidOutFromTheFieldTable_ReadsEveryField_AndTheHashesAreFoundByTypeAndScript)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex(kStoredBuildSettings);
        ObjectAsValue<BuildSettings> of { settings };
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(of, bytes));
        settings.AwakeFromLoad(kDidLoadFromDisk);

        CHECK_EQUAL(2, settings.GetSceneCount());
        CHECK_EQUAL(core::string("Assets/B/main.ozmar"), settings.GetScenes()[1]);
        CHECK_EQUAL(core::string("level1"), settings.GetScenePathName(1));
        CHECK_EQUAL(1u, settings.GetPreloadedPlugins().size());
        CHECK_EQUAL(core::string("libfoo"), settings.GetPreloadedPlugins()[0]);
        CHECK_EQUAL(0u, settings.GetEnabledVRDevices().size());
        CHECK_EQUAL(core::string("tag"), settings.GetBuildTags()[0]);
        CHECK_EQUAL(4u, settings.GetBuildGUID().data[3]);
        CHECK(settings.GetIsEmbedded());
        CHECK(!settings.GetHasShadows());
        CHECK(settings.GetHasSoftShadows());
        CHECK(settings.GetHasLocalLightShadows());
        CHECK(!settings.GetEnableDynamicBatching());
        CHECK(settings.GetIsDebugBuild());
        CHECK(settings.GetUsesOnMouseEvents());
        CHECK(!settings.GetHasClusterRendering());
        CHECK_EQUAL(core::string("5.6.0"), settings.GetVersion());
        CHECK_EQUAL(2u, settings.GetGraphicsAPIs().size());
        CHECK_EQUAL(21, settings.GetGraphicsAPIs()[0]);
        CHECK_EQUAL(17, settings.GetGraphicsAPIs()[1]);

        CHECK(HashOf(10, 11) == settings.GetHashOfType(TypeOf<TagManager>()));
        CHECK(HashOf(30, 31) == settings.GetHashOfType(TypeOf<Transform>()));
        const Ozmar::Type* stub = Ozmar::Type::GetDeserializationStubForPersistentTypeID(99999);
        CHECK_NOT_NULL(stub);
        CHECK(HashOf(20, 21) == settings.GetHashOfType(stub));
        CHECK(!settings.GetHashOfType(TypeOf<GameObject>()).IsValid());
        CHECK(!settings.GetHashOfType(nullptr).IsValid());
        CHECK(HashOf(40, 41) == settings.GetHashOfScript(HashOf(1, 0)));
        CHECK(HashOf(50, 51) == settings.GetHashOfScript(HashOf(2, 0)));
        CHECK(!settings.GetHashOfScript(HashOf(3, 0)).IsValid());
        CHECK(!settings.GetHashOfScript(HashOf(1, 1)).IsValid());

        // Written and read again: the same answers.
        dynamic_array<uint8_t> written = WriteObjectToBytes(settings);
        BuildSettings& copy = *NewTestObject<BuildSettings>();
        ObjectAsValue<BuildSettings> copyOf { copy };
        CHECK_EQUAL(written.size(), ReadTypeFromBytes(copyOf, written));
        CHECK(HashOf(30, 31) == copy.GetHashOfType(TypeOf<Transform>()));
        CHECK(HashOf(20, 21) == copy.GetHashOfType(stub));
        CHECK_EQUAL(core::string("Assets/A/Main.ozmar"), copy.GetScenes()[0]);
    }

    TEST_FIXTURE(BuildSettingsFixture, GeneratedTypeTree_ListsTheFieldsInStreamOrder)
    {
        TypeTree tree(kMemTypeTree);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &settings, int(sizeof(BuildSettings)));
        settings.VirtualRedirectTransfer(transfer);
        CHECK_EQUAL("BuildSettings", std::string(tree.Root().Type()));
        CHECK_EQUAL(BuildSettings::kSerializeVersion, int(tree.Root().GetNode()->m_Version));
        const std::vector<std::string> expected = { "scenes:vector", "preloadedPlugins:vector", "enabledVRDevices:vector", "buildTags:vector",
            "buildGUID:GUID", "m_Reserved1:bool", "m_Reserved2:bool", "m_Reserved3:bool", "m_Reserved4:bool", "isEmbedded:bool",
            "m_Reserved5:bool", "m_Reserved6:bool", "hasShadows:bool", "hasSoftShadows:bool", "hasLocalLightShadows:bool", "m_Reserved7:bool",
            "enableDynamicBatching:bool", "isDebugBuild:bool", "usesOnMouseEvents:bool", "hasClusterRendering:bool", "m_Version:string",
            "m_AuthToken:string", "runtimeClassHashes:map", "scriptHashes:map", "m_GraphicsAPIs:vector" };
        CHECK(expected == StoredFieldsTestSupport::ChildrenOf(tree.Root()));
        const TypeTreeIterator pair = tree.Root().FindChild("runtimeClassHashes").Children().FindChild("data");
        const std::vector<std::string> pairFields = { "first:Type*", "second:Hash128" };
        CHECK(pairFields == StoredFieldsTestSupport::ChildrenOf(pair));
    }

    TEST(Version_OlderThan500a1_LogsIncompatibleBuildSettings_AndEndsTheProcessWith1)
    {
        struct Case
        {
            VersionCase read;
            bool ends;
        };
        const Case cases[] = {
            { { R"([{"name":"m_Version","type":"string","value":"4.6.0"}])" }, true },
            { { R"([{"name":"m_Version","type":"string","value":"4.9.9f1"}])" }, true },
            // Without a stored version the default 1.6.0 stays.
            { { R"([{"name":"isDebugBuild","type":"bool","value":false}])" }, true },
            { { R"([{"name":"m_Version","type":"string","value":"5.0.0a1"}])" }, false },
            { { R"([{"name":"m_Version","type":"string","value":"2019.4.1f1"}])" }, false },
        };
        for (const Case& c : cases)
        {
            const ChildProcessResult child = RunInChildProcess(&SafeReadInChild, const_cast<VersionCase*>(&c.read));
            CHECK(child.exited);
            CHECK_EQUAL(c.ends ? 1 : 0, child.exitCode);
            CHECK_EQUAL(c.ends, child.output.find("Incompatible build settings.") != std::string::npos);
            CHECK_EQUAL(!c.ends, child.output.find("read on with") != std::string::npos);
        }
    }
}
