// The quality settings: the stored form against bytes laid out from its
// field table, the generated tree, the built-in levels, the repairs of
// stored values, the older stored forms the type-tree reader converts, and
// (in child processes with their own preferences) the remembered level and
// what a change of level sets up again.
#include "Runtime/Testing/Testing.h"

#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Utilities/PlayerPrefs.h"
#include "Tools/DataFolderBuilder/StoredFieldsTestSupport.h"

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace
{
    using namespace StreamedBinaryTestSupport;

    // Made as the loader makes it, never awoken: awaking reads the
    // preferences, which this process must not load.
    struct QualitySettingsFixture
    {
        QualitySettingsFixture() : settings(*NewUnawokenObject<QualitySettings>()) {}
        ~QualitySettingsFixture() { DestroySingleObject(&settings); }

        QualitySettings& settings;
    };

    // One level with a value of its own in every field, then the stripped
    // maximum LOD level.
    const char kStoredQualitySettings[] =
        "00000000" // m_CurrentQuality
        "01000000" // one level
        "03000000 4D6964 00" // name "Mid"
        "03000000 01000000 02000000 00000000 04000000" // pixel lights 3, shadows 1, resolution 2, projection 0, cascades 4
        "00005E42 00000040 0000803E" // shadow distance 55.5, near-plane offset 2, two-cascade split 0.25
        "0000003E 0000003F 0000403F" // four-cascade splits 0.125, 0.5, 0.75
        "01000000 04000000 02000000 01000000 08000000" // shadow mask 1, skin weights 4, texture quality 2, anisotropic 1, anti-aliasing 8
        "01 00 01 00" // soft particles, no soft vegetation, reflection probes, no camera-facing billboards
        "02000000 0000A03F 03000000 80000000" // vsync 2, LOD bias 1.25, maximum LOD 3, raycast budget 128
        "01 00 0000" // streaming on, not all cameras, align
        "00008043 40000000 03000000 08000000" // streaming budget 256, 64 renderers, reduction 3, 8 file requests
        "04000000 20000000 00 000000" // upload slice 4, buffer 32, not persistent, align
        "0000C03F" // DPI factor 1.5
        "02000000"; // m_StrippedMaximumLODLevel

    std::string Describe(const QualitySetting& level)
    {
        char text[512];
        snprintf(text, sizeof(text),
            "%s: lights %d shadows %d/%d/%d cascades %d distance %g near %g split %g (%g %g %g) mask %d skin %d texture %d aniso %d aa %d "
            "bools %d%d%d%d vsync %d bias %g lod %d budget %d streaming %d%d %g %d %d %d upload %d %d %d dpi %g",
            level.name.c_str(), level.pixelLightCount, level.shadows, level.shadowResolution, level.shadowProjection, level.shadowCascades,
            level.shadowDistance, level.shadowNearPlaneOffset, level.shadowCascade2Split, level.shadowCascade4Split.x,
            level.shadowCascade4Split.y, level.shadowCascade4Split.z, level.shadowmaskMode, level.skinWeights, level.textureQuality,
            level.anisotropicTextures, level.antiAliasing, level.softParticles, level.softVegetation, level.realtimeReflectionProbes,
            level.billboardsFaceCameraPosition, level.vSyncCount, level.lodBias, level.maximumLODLevel, level.particleRaycastBudget,
            level.streamingMipmapsActive, level.streamingMipmapsAddAllCameras, level.streamingMipmapsMemoryBudget,
            level.streamingMipmapsRenderersPerFrame, level.streamingMipmapsMaxLevelReduction, level.streamingMipmapsMaxFileIORequests,
            level.asyncUploadTimeSlice, level.asyncUploadBufferSize, level.asyncUploadPersistentBuffer, level.resolutionScalingFixedDPIFactor);
        return text;
    }

    // The preferences load once per process: each case body runs in a child
    // whose preferences live in its own folder.
    struct PreferenceChild
    {
        const char* folder;
        void (*body)();
    };

    void RunWithOwnPreferences(void* userData)
    {
        const PreferenceChild& child = *static_cast<const PreferenceChild*>(userData);
        SetLogEntryHandler(nullptr);
        setenv("HOME", child.folder, 1);
        setenv("XDG_CONFIG_HOME", (std::string(child.folder) + "/config").c_str(), 1);
        // What loading the preferences logs comes before the results.
        PlayerPrefs::DeleteAll();
        printf("results:\n");
        child.body();
        fflush(stdout);
    }

    std::string RunChild(void (*body)())
    {
        ScopedTemporaryFolder folder;
        PreferenceChild child = { folder.Path().c_str(), body };
        std::string output = ChildOutputOrFailure(RunInChildProcess(&RunWithOwnPreferences, &child));
        const size_t results = output.find("results:\n");
        if (results != std::string::npos && output.compare(0, 14, "child failed: ") != 0)
            output = output.substr(results + 9);
        return output;
    }

    // Four levels: the second differs from the first in anti-aliasing, the
    // third from the second only in LOD bias, the fourth from the first in
    // vertical sync.
    std::vector<QualitySetting> ThreeLevels()
    {
        std::vector<QualitySetting> levels(4);
        levels[0].name = "Plain";
        levels[1].name = "Smooth";
        levels[1].antiAliasing = 2;
        levels[2].name = "Smooth, far";
        levels[2].antiAliasing = 2;
        levels[2].lodBias = 2.0f;
        levels[3].name = "Synced";
        levels[3].vSyncCount = 1;
        return levels;
    }

    const char kQualityKey[] = "OzmarGraphicsQuality";

    void RememberedLevels()
    {
        struct Case
        {
            const char* stored; // "" for none
            int loaded;
            int expected;
        };
        const Case cases[] = {
            { "", 2, 2 },
            { "1", 2, 1 },
            { "99", 0, 3 },
            { "-4", 2, 0 },
            // Not an integer: as if none were stored.
            { "2.5f", 3, 3 },
        };
        for (const Case& c : cases)
        {
            PlayerPrefs::DeleteAll();
            if (std::string(c.stored) == "2.5f")
                PlayerPrefs::SetFloat(core::string(kQualityKey), 2.5f);
            else if (c.stored[0] != '\0')
                PlayerPrefs::SetInt(core::string(kQualityKey), atoi(c.stored));
            QualitySettings* settings = NewUnawokenObject<QualitySettings>();
            settings->SetLevels(ThreeLevels(), c.loaded);
            settings->AwakeFromLoad(kDidLoadFromDisk);
            ReportLine("stored '%s', loaded %d: level %d", c.stored, c.loaded, settings->GetCurrentIndex());
            DestroySingleObject(settings);
        }

        QualitySettings* settings = NewUnawokenObject<QualitySettings>();
        settings->SetLevels(ThreeLevels(), 0);
        const int requests[] = { -3, 99, 2 };
        for (int request : requests)
        {
            settings->SetCurrentIndex(request, false);
            ReportLine("set %d: level %d, remembered %d", request, settings->GetCurrentIndex(), PlayerPrefs::GetInt(core::string(kQualityKey), -1));
        }
        DestroySingleObject(settings);
    }

    struct RecordingVRDevice : IVRDevice
    {
        void ApplyExpensiveQualitySettings() override { ++expensiveCalls; }
        int expensiveCalls = 0;
    };

    void LevelChanges()
    {
        InitScreenManager();
        ScreenManager& screen = GetScreenManager();
        screen.SetResolutionImmediate(640, 480, kWindowed, 0);
        RecordingVRDevice device;
        SetIVRDevice(&device);
        QualitySettings* settings = NewUnawokenObject<QualitySettings>();
        settings->SetLevels(ThreeLevels(), 0);
        struct Change
        {
            int index;
            bool applyExpensiveChanges;
        };
        const Change changes[] = { { 1, true }, { 2, true }, { 0, false }, { 1, false }, { 0, true }, { 3, true }, { 3, true } };
        for (const Change& change : changes)
        {
            settings->SetCurrentIndex(change.index, change.applyExpensiveChanges);
            // A re-applied resolution is a request the screen carries out after the frame.
            const bool reapplied = screen.SetRequestedResolution();
            ReportLine("to %d %s: screen %s, VR device %d", change.index, change.applyExpensiveChanges ? "at once" : "later",
                reapplied ? "set up again" : "kept", device.expensiveCalls);
        }
        DestroySingleObject(settings);
        SetIVRDevice(nullptr);
        ReleaseScreenManager();
    }
}

UNIT_TEST_SUITE(QualitySettings)
{
    TEST_FIXTURE(QualitySettingsFixture, StoredForm_LaidOutFromTheFieldTable_ReadsEveryField_AndWritesTheSameBytes)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex(kStoredQualitySettings);
        ObjectAsValue<QualitySettings> of { settings };
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(of, bytes));
        CHECK_EQUAL(1, settings.GetLevelCount());
        CHECK_EQUAL(0, settings.GetCurrentIndex());
        CHECK_EQUAL(2, settings.GetStrippedMaximumLODLevel());
        CHECK_EQUAL("Mid: lights 3 shadows 1/2/0 cascades 4 distance 55.5 near 2 split 0.25 (0.125 0.5 0.75) mask 1 skin 4 texture 2 aniso 1 aa 8 "
                    "bools 1010 vsync 2 bias 1.25 lod 3 budget 128 streaming 10 256 64 3 8 upload 4 32 0 dpi 1.5",
            Describe(settings.GetLevel(0)));
        CHECK_EQUAL(HexFromBytes(bytes), WriteObjectAsHex(settings));
    }

    TEST_FIXTURE(QualitySettingsFixture, GeneratedTypeTree_ListsTheFieldsInStreamOrder)
    {
        TypeTree tree(kMemTypeTree);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &settings, int(sizeof(QualitySettings)));
        settings.VirtualRedirectTransfer(transfer);
        CHECK_EQUAL("QualitySettings", std::string(tree.Root().Type()));
        CHECK_EQUAL(QualitySettings::kSerializeVersion, int(tree.Root().GetNode()->m_Version));
        const std::vector<std::string> expected = { "m_CurrentQuality:int", "m_QualitySettings:vector", "m_StrippedMaximumLODLevel:int" };
        CHECK(expected == StoredFieldsTestSupport::ChildrenOf(tree.Root()));
        const TypeTreeIterator level = tree.Root().FindChild("m_QualitySettings").Children().FindChild("data");
        CHECK_EQUAL("QualitySetting", std::string(level.Type()));
        CHECK_EQUAL(QualitySetting::kSerializeVersion, int(level.GetNode()->m_Version));
        const std::vector<std::string> fields = { "name:string", "pixelLightCount:int", "shadows:int", "shadowResolution:int",
            "shadowProjection:int", "shadowCascades:int", "shadowDistance:float", "shadowNearPlaneOffset:float", "shadowCascade2Split:float",
            "shadowCascade4Split:Vector3f", "shadowmaskMode:int", "skinWeights:int", "textureQuality:int", "anisotropicTextures:int",
            "antiAliasing:int", "softParticles:bool", "softVegetation:bool", "realtimeReflectionProbes:bool",
            "billboardsFaceCameraPosition:bool", "vSyncCount:int", "lodBias:float", "maximumLODLevel:int", "particleRaycastBudget:int",
            "streamingMipmapsActive:bool", "streamingMipmapsAddAllCameras:bool", "streamingMipmapsMemoryBudget:float",
            "streamingMipmapsRenderersPerFrame:int", "streamingMipmapsMaxLevelReduction:int", "streamingMipmapsMaxFileIORequests:int",
            "asyncUploadTimeSlice:int", "asyncUploadBufferSize:int", "asyncUploadPersistentBuffer:bool",
            "resolutionScalingFixedDPIFactor:float" };
        CHECK(fields == StoredFieldsTestSupport::ChildrenOf(level));
    }

    TEST_FIXTURE(QualitySettingsFixture, Reset_GivesTheSixBuiltInLevels_WithUltraInForce)
    {
        CHECK_EQUAL(QualitySettings::kDefaultLevelCount, settings.GetLevelCount());
        CHECK_EQUAL(5, settings.GetCurrentIndex());
        const char* const expected[] = {
            "Very Low: lights 0 shadows 0/0/1 cascades 1 distance 15 near 3 split 0.333333 (0.0666667 0.2 0.466667) mask 0 skin 1 texture 1 "
            "aniso 0 aa 0 bools 0000 vsync 0 bias 0.3 lod 0 budget 4 streaming 01 512 512 2 1024 upload 2 16 1 dpi 1",
            "Low: lights 0 shadows 0/0/1 cascades 1 distance 20 near 3 split 0.333333 (0.0666667 0.2 0.466667) mask 0 skin 2 texture 0 "
            "aniso 0 aa 0 bools 0000 vsync 0 bias 0.4 lod 0 budget 16 streaming 01 512 512 2 1024 upload 2 16 1 dpi 1",
            "Medium: lights 1 shadows 1/0/1 cascades 1 distance 20 near 3 split 0.333333 (0.0666667 0.2 0.466667) mask 0 skin 2 texture 0 "
            "aniso 1 aa 0 bools 0000 vsync 1 bias 0.7 lod 0 budget 64 streaming 01 512 512 2 1024 upload 2 16 1 dpi 1",
            "High: lights 2 shadows 2/1/1 cascades 2 distance 40 near 3 split 0.333333 (0.0666667 0.2 0.466667) mask 1 skin 2 texture 0 "
            "aniso 1 aa 0 bools 0111 vsync 1 bias 1 lod 0 budget 256 streaming 01 512 512 2 1024 upload 2 16 1 dpi 1",
            "Very High: lights 3 shadows 2/2/1 cascades 2 distance 70 near 3 split 0.333333 (0.0666667 0.2 0.466667) mask 1 skin 4 texture 0 "
            "aniso 2 aa 2 bools 1111 vsync 1 bias 1.5 lod 0 budget 1024 streaming 01 512 512 2 1024 upload 2 16 1 dpi 1",
            "Ultra: lights 4 shadows 2/2/1 cascades 4 distance 150 near 3 split 0.333333 (0.0666667 0.2 0.466667) mask 1 skin 255 texture 0 "
            "aniso 2 aa 2 bools 1111 vsync 1 bias 2 lod 0 budget 4096 streaming 01 512 512 2 1024 upload 2 16 1 dpi 1",
        };
        for (int i = 0; i < QualitySettings::kDefaultLevelCount && i < settings.GetLevelCount(); ++i)
            CHECK_EQUAL(expected[i], Describe(settings.GetLevel(i)));
    }

    TEST_FIXTURE(QualitySettingsFixture, CheckConsistency_KeepsEveryStoredValueWithinItsRange)
    {
        struct Case
        {
            const char* field;
            void (*store)(QualitySetting&, float);
            float (*read)(const QualitySetting&);
            float stored;
            float expected;
        };
#define QUALITY_FIELD(member) \
    #member, [](QualitySetting& level, float value) { level.member = decltype(level.member)(value); }, [](const QualitySetting& level) { return float(level.member); }
        const Case cases[] = {
            { QUALITY_FIELD(antiAliasing), 1, 0 },
            { QUALITY_FIELD(antiAliasing), 3, 2 },
            { QUALITY_FIELD(antiAliasing), 5, 4 },
            { QUALITY_FIELD(antiAliasing), 16, 8 },
            { QUALITY_FIELD(skinWeights), -1, 0 },
            { QUALITY_FIELD(skinWeights), 2, 2 },
            { QUALITY_FIELD(skinWeights), 3, 4 },
            { QUALITY_FIELD(skinWeights), 7, 255 },
            { QUALITY_FIELD(shadowCascades), 0, 1 },
            { QUALITY_FIELD(shadowCascades), 3, 2 },
            { QUALITY_FIELD(shadowCascades), 9, 4 },
            { QUALITY_FIELD(pixelLightCount), -2, 0 },
            { QUALITY_FIELD(shadows), 3, 2 },
            { QUALITY_FIELD(shadowResolution), -1, 0 },
            { QUALITY_FIELD(shadowProjection), 2, 1 },
            { QUALITY_FIELD(shadowDistance), -1, 0 },
            { QUALITY_FIELD(shadowDistance), NAN, 0 },
            { QUALITY_FIELD(shadowNearPlaneOffset), -0.5f, 0 },
            { QUALITY_FIELD(textureQuality), 11, 10 },
            { QUALITY_FIELD(lodBias), 0, 0.01f },
            { QUALITY_FIELD(lodBias), 0.5f, 0.5f },
            { QUALITY_FIELD(anisotropicTextures), 3, 2 },
            { QUALITY_FIELD(vSyncCount), 5, 4 },
            { QUALITY_FIELD(vSyncCount), -1, 0 },
            { QUALITY_FIELD(maximumLODLevel), 8, 7 },
            { QUALITY_FIELD(streamingMipmapsMaxLevelReduction), 0, 1 },
            { QUALITY_FIELD(streamingMipmapsMaxLevelReduction), 9, 7 },
            { QUALITY_FIELD(streamingMipmapsRenderersPerFrame), 0, 1 },
            { QUALITY_FIELD(streamingMipmapsMaxFileIORequests), -3, 1 },
        };
#undef QUALITY_FIELD
        for (const Case& c : cases)
        {
            std::vector<QualitySetting> levels(1);
            c.store(levels[0], c.stored);
            settings.SetLevels(levels, 0);
            CHECK_EQUAL(std::string(c.field) + " " + std::to_string(c.stored) + " -> " + std::to_string(c.expected),
                std::string(c.field) + " " + std::to_string(c.stored) + " -> " + std::to_string(c.read(settings.GetLevel(0))));
        }

        // The index stays inside the levels.
        settings.SetLevels(std::vector<QualitySetting>(3), -2);
        CHECK_EQUAL(0, settings.GetCurrentIndex());
        settings.SetLevels(std::vector<QualitySetting>(3), 9);
        CHECK_EQUAL(2, settings.GetCurrentIndex());

        // No level at all: one copy of "High".
        settings.SetLevels(std::vector<QualitySetting>(), 4);
        CHECK_EQUAL(1, settings.GetLevelCount());
        CHECK_EQUAL(0, settings.GetCurrentIndex());
        CHECK_EQUAL(core::string("High"), settings.GetLevelName(0));
        CHECK_EQUAL(2, settings.GetCurrent().pixelLightCount);
        CHECK_EQUAL(40.0f, settings.GetCurrent().shadowDistance);
        CHECK_EQUAL(2, settings.GetCurrent().shadowCascades);
        CHECK_EQUAL(core::string(""), settings.GetLevelName(1));
        CHECK_EQUAL(core::string(""), settings.GetLevelName(-1));
    }

    TEST_FIXTURE(QualitySettingsFixture, OlderStoredForms_AreConvertedByTheTypeTreeReader)
    {
        using StoredFieldsTestSupport::SafeReadFields;
        // A level without the sync count or the skin-weight name.
        SafeReadFields(settings, "QualitySettings", R"([
            {"name":"m_CurrentQuality","type":"int","value":0},
            {"name":"m_QualitySettings","type":"vector",
                "element":{"type":"QualitySetting","fields":[{"name":"name","type":"string"},{"name":"blendWeights","type":"int"},
                    {"name":"syncToVBL","type":"bool","align":true}]},
                "value":[{"name":"Old","blendWeights":4,"syncToVBL":true},{"name":"Older","blendWeights":1,"syncToVBL":false}]}])",
            QualitySettings::kSerializeVersion, StoredFieldsTestSupport::kOldFieldNames);
        CHECK_EQUAL(2, settings.GetLevelCount());
        CHECK_EQUAL(4, settings.GetLevel(0).skinWeights);
        CHECK_EQUAL(1, settings.GetLevel(0).vSyncCount);
        CHECK_EQUAL(1, settings.GetLevel(1).skinWeights);
        CHECK_EQUAL(0, settings.GetLevel(1).vSyncCount);

        // Version 4: the standalone default is the level in force; six levels take today's names.
        SafeReadFields(settings, "QualitySettings", R"([
            {"name":"m_CurrentQuality","type":"int","value":0},
            {"name":"m_QualitySettings","type":"vector","element":{"type":"QualitySetting","fields":[{"name":"name","type":"string"}]},
                "value":[{"name":"a"},{"name":"b"},{"name":"c"},{"name":"d"},{"name":"e"},{"name":"f"}]},
            {"name":"m_DefaultStandaloneQuality","type":"int","value":3},
            {"name":"m_DefaultMobileQuality","type":"int","value":1}])",
            4, StoredFieldsTestSupport::kOldFieldNames);
        CHECK_EQUAL(3, settings.GetCurrentIndex());
        std::string names;
        for (int i = 0; i < settings.GetLevelCount(); ++i)
            names += std::string(settings.GetLevelName(i).c_str()) + ";";
        CHECK_EQUAL("Very Low;Low;Medium;High;Very High;Ultra;", names);
        // Another count keeps its names.
        SafeReadFields(settings, "QualitySettings", R"([
            {"name":"m_QualitySettings","type":"vector","element":{"type":"QualitySetting","fields":[{"name":"name","type":"string"}]},
                "value":[{"name":"a"},{"name":"b"}]}])",
            4, StoredFieldsTestSupport::kOldFieldNames);
        CHECK_EQUAL(core::string("b"), settings.GetLevelName(1));
        CHECK_EQUAL(3, settings.GetCurrentIndex());

        // Version 3 and 2: six named levels, each read over the built-in one.
        const char kNamedLevels[] = R"([
            {"name":"Good","type":"QualitySetting","fields":[{"name":"pixelLightCount","type":"int","value":7}]},
            {"name":"Fantastic","type":"QualitySetting","fields":[{"name":"shadowProjection","type":"int","value":1}]}])";
        SafeReadFields(settings, "QualitySettings", kNamedLevels, 3, StoredFieldsTestSupport::kOldFieldNames);
        CHECK_EQUAL(6, settings.GetLevelCount());
        CHECK_EQUAL(7, settings.GetLevel(3).pixelLightCount);
        CHECK_EQUAL(core::string("High"), settings.GetLevelName(3));
        CHECK_EQUAL(3, settings.GetCurrentIndex());
        CHECK_EQUAL(150.0f, settings.GetLevel(5).shadowDistance);
        CHECK_EQUAL(1, settings.GetLevel(0).shadowProjection);
        SafeReadFields(settings, "QualitySettings", kNamedLevels, 2, StoredFieldsTestSupport::kOldFieldNames);
        CHECK_EQUAL(7, settings.GetLevel(3).pixelLightCount);
        for (int i = 0; i < settings.GetLevelCount(); ++i)
            CHECK_EQUAL(0, settings.GetLevel(i).shadowProjection);
    }

    TEST(AwakeAndSetCurrentIndex_TakeAndRememberTheLevel_ClampedIntoTheLevels)
    {
        const std::string expected =
            "stored '', loaded 2: level 2\n"
            "stored '1', loaded 2: level 1\n"
            "stored '99', loaded 0: level 3\n"
            "stored '-4', loaded 2: level 0\n"
            "stored '2.5f', loaded 3: level 3\n"
            "set -3: level 0, remembered 0\n"
            "set 99: level 3, remembered 3\n"
            "set 2: level 2, remembered 2\n";
        const std::string actual = RunChild(&RememberedLevels);
        if (actual != expected)
            printf("Child output:\n%s<end>\n", actual.c_str());
        CHECK_EQUAL(expected, actual);
    }

    TEST(SetCurrentIndex_AtOnce_SetsTheScreenUpAgain_OnlyForAnotherAntiAliasingOrSyncCount)
    {
        const std::string expected =
            "to 1 at once: screen set up again, VR device 1\n"
            "to 2 at once: screen kept, VR device 1\n"
            "to 0 later: screen kept, VR device 1\n"
            "to 1 later: screen kept, VR device 1\n"
            "to 0 at once: screen set up again, VR device 2\n"
            "to 3 at once: screen set up again, VR device 3\n"
            "to 3 at once: screen kept, VR device 3\n";
        const std::string output = RunChild(&LevelChanges);
        // Only the lines the body reports, not the screen's own.
        const std::string actual = LinesStartingWith(output, { "to " });
        if (actual != expected)
            printf("Child output:\n%s<end>\n", output.c_str());
        CHECK_EQUAL(expected, actual);
    }
}
