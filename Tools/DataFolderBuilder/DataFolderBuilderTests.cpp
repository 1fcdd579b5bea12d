// The data-folder builder: descriptions, the serialized-file writer against
// hand-written bytes and the engine's reader, the fixture lint, and the
// executable run as a child process on real folders.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/File/AsyncReadManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/DataFolderBuilder.h"
#include "Tools/DataFolderBuilder/FixtureLint.h"
#include "Tools/DataFolderBuilder/SerializedFileWriter.h"

#include <ctype.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
    // One of each file kind the player opens, with fields the tests read
    // back, external references and the managed runtime.
    const char kSliceDescription[] = R"({
  "bootConfig": { "force-gfx-direct": "1", "scripting-runtime-version": "latest" },
  "appInfo": { "company": "Ozmar Tests", "product": "Slice" },
  "monoRuntime": true,
  "managed": { "systemAssemblies": true, "assemblies": [ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll" ] },
  "files": [
    { "path": "globalgamemanagers", "objects": [
      { "localId": 9, "class": "TimeManager", "fields": [
        { "name": "Fixed Timestep", "type": "float", "value": 0.25 },
        { "name": "m_TimeScale", "type": "float", "value": 2 } ] },
      { "localId": 1, "class": "PlayerSettings", "classID": 129 } ],
      "externals": [ { "path": "globalgamemanagers.assets", "kind": 0 } ] },
    { "path": "globalgamemanagers.assets", "objects": [ { "localId": 1, "class": "PreloadData", "classID": 150 } ] },
    { "path": "level0", "objects": [
      { "localId": 1, "class": "GameObject", "version": 6, "fields": [
        { "name": "m_Component", "type": "vector",
          "element": { "type": "ComponentPair", "fields": [ { "name": "component", "type": "PPtr<Component>" } ] },
          "value": [ { "component": { "fileID": 0, "pathID": 2 } } ] },
        { "name": "m_Layer", "type": "unsigned int", "value": 5 },
        { "name": "m_Name", "type": "string", "value": "Camera" },
        { "name": "m_Tag", "type": "UInt16", "value": 7 },
        { "name": "m_IsActive", "type": "bool", "value": false } ] },
      { "localId": 2, "class": "Transform", "fields": [
        { "name": "m_GameObject", "type": "PPtr<GameObject>", "value": { "fileID": 0, "pathID": 1 } },
        { "name": "m_LocalPosition", "type": "Vector3f", "fields": [
          { "name": "x", "type": "float", "value": 0 }, { "name": "y", "type": "float", "value": 0 }, { "name": "z", "type": "float", "value": -5 } ] } ] } ],
      "externals": [ { "path": "sharedassets0.assets", "kind": 0 } ] },
    { "path": "sharedassets0.assets", "objects": [
      { "localId": 1, "class": "PreloadData", "classID": 150 },
      { "localId": 2, "class": "Material", "classID": 21 } ],
      "externals": [ { "path": "library/ozmar default resources", "guid": "0000000000000000e000000000000000", "kind": 0 } ] },
    { "path": "Resources/ozmar default resources", "objects": [
      { "localId": 17, "class": "Shader", "classID": 48 },
      { "localId": 68, "class": "Shader", "classID": 48 } ] }
  ]
})";

    std::string BuilderExecutable()
    {
        return GetExecutableFolder() + "/DataFolderBuilder";
    }

    // Runs the executable on the description text written beside the output.
    ChildProcessResult RunBuilder(const ScopedTemporaryFolder& folder, const std::string& description, const std::string& outFolder)
    {
        const std::string path = folder.Join("description.json");
        CHECK(WriteTextFile(path, description));
        return RunExecutable(BuilderExecutable(), { path, outFolder });
    }

    DataFolderDescription Parsed(const std::string& text)
    {
        DataFolderDescription description;
        std::string error;
        CHECK(ParseDataFolderDescription(text, description, error));
        CHECK_EQUAL("", error);
        return description;
    }

    // Serialized files opened through the file cacher.
    struct ReaderFixture
    {
        ReaderFixture() : ownsManager(GetAsyncReadManager() == nullptr) { InitializeAsyncReadManager(); }
        ~ReaderFixture()
        {
            Close();
            if (ownsManager)
                CleanupAsyncReadManager();
        }

        SerializedFileLoadError Open(const std::string& path)
        {
            Close();
            file = OZMAR_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
            ResourceImageGroup images;
            return file->InitializeRead(core::string(path.c_str()), images, 4096, false, kNoTransferInstructionFlags);
        }

        void Close()
        {
            if (file != nullptr)
                file->Release();
            file = nullptr;
        }

        template<typename T>
        T* Read(int64_t localIdentifier, bool& safeLoaded)
        {
            Object* object = Object::Produce(TypeOf<Object>(), TypeOf<T>(), 0, kMemBaseObject, kObjectCreationDefault);
            file->ReadObject(localIdentifier, kObjectCreationDefault, false, nullptr, &safeLoaded, *object);
            return static_cast<T*>(object);
        }

        std::vector<int64_t> Identifiers() const
        {
            std::vector<int64_t> identifiers;
            for (const SerializedFile::ObjectEntry& entry : file->GetObjects())
                identifiers.push_back(entry.localIdentifier);
            return identifiers;
        }

        int32_t ClassOf(int64_t localIdentifier) const
        {
            for (const SerializedFile::ObjectEntry& entry : file->GetObjects())
            {
                if (entry.localIdentifier == localIdentifier)
                    return file->GetTypes()[entry.info.typeID].GetPersistentTypeID();
            }
            return -1;
        }

        uint32_t ByteSizeOf(int64_t localIdentifier) const
        {
            for (const SerializedFile::ObjectEntry& entry : file->GetObjects())
            {
                if (entry.localIdentifier == localIdentifier)
                    return entry.info.byteSize;
            }
            return 0;
        }

        bool ownsManager;
        SerializedFile* file = nullptr;
        ScopedTemporaryFolder folder;
    };

    bool IsLinkTo(const std::string& path, const std::string& target)
    {
        char buffer[4096];
        const ssize_t length = readlink(path.c_str(), buffer, sizeof(buffer));
        return length > 0 && std::string(buffer, size_t(length)) == target;
    }
}

UNIT_TEST_SUITE(DataFolderBuilder)
{
    TEST(Parse_MalformedText_IsRefusedWithItsPosition)
    {
        DataFolderDescription description;
        std::string error;
        CHECK(!ParseDataFolderDescription("{\n  \"files\": [\n", description, error));
        CHECK_EQUAL("line 3, column 1: Invalid value.", error);
        CHECK(!ParseDataFolderDescription("{\"files\": [ {\"path\": \"level0\"} ]", description, error));
        CHECK_EQUAL("line 1, column 33: Missing a comma or '}' after an object member.", error);
    }

    TEST(Parse_RefusesWhatItCannotWriteSafely_WithTheMemberAndReason)
    {
        struct Case
        {
            const char* text;
            const char* error;
        };
        const Case cases[] = {
            { R"({"files":[{"path":"level0","objects":[{"localId":1,"class":"GameObject","fields":[{"name":"m_Name","type":"strnig","value":"x"}]}]}]})",
                "files[0].objects[0].fields[0] m_Name: unknown stored type \"strnig\" (a struct needs \"fields\", an array \"element\")" },
            { R"({"files":[{"path":"../level0"}]})", "files[0].path: \"../level0\" is not a plain relative path inside the data folder" },
            { R"({"files":[{"path":"/tmp/level0"}]})", "files[0].path: \"/tmp/level0\" is not a plain relative path inside the data folder" },
            { R"({"files":[{"path":"Resources/../../x"}]})", "files[0].path: \"Resources/../../x\" is not a plain relative path inside the data folder" },
            { R"({"files":[{"path":"Resources//x"}]})", "files[0].path: \"Resources//x\" is not a plain relative path inside the data folder" },
            { R"({"files":[{"path":"level0"},{"path":"level0"}]})", "files[1]: repeats the file \"level0\"" },
            { R"({"file":[]})", "description: unknown member \"file\"" },
            { R"({"files":[{"path":"level0","objects":[{"localId":1,"class":"NoSuchClass"}]}]})",
                "files[0].objects[0]: unknown class \"NoSuchClass\" (give its \"classID\")" },
            { R"({"files":[{"path":"level0","objects":[{"localId":1,"class":"GameObject","fields":[{"name":"m_Tag","type":"UInt16","value":70000}]}]}]})",
                "files[0].objects[0].fields[0] m_Tag: needs a whole number that fits UInt16" },
            { R"({"files":[{"path":"level0","objects":[{"localId":1,"class":"GameObject","fields":[{"name":"m_Layer","type":"int"}]}]}]})",
                "files[0].objects[0].fields[0]: has no \"value\"" },
            { R"({"files":[{"path":"level0","objects":[{"class":"GameObject"}]}]})", "files[0].objects[0]: needs \"localId\"" },
            { R"({"files":[{"path":"level0","objects":[{"localId":1,"class":"GameObject","version":0}]}]})",
                "files[0].objects[0].version: must be a whole number from 1 to 32767" },
            { R"({"bootConfig":{"a":"1\nb=2"}})", "bootConfig.a: a key is one line without '=', a value one line" },
            { R"({"files":[{"path":"level0","externals":[{"path":"x","guid":"12"}]}]})", "files[0].externals[0].guid: must be 32 hexadecimal digits" },
        };
        for (const Case& c : cases)
        {
            DataFolderDescription description;
            std::string error;
            CHECK(!ParseDataFolderDescription(c.text, description, error));
            CHECK_EQUAL(c.error, error);
        }
    }

    // Two objects described out of order, one external: every byte from the
    // format's tables (header big-endian, metadata and data little-endian).
    TEST(WriteSerializedFile_TwoObjectFile_MatchesTheFormatTablesByteForByte)
    {
        const DataFolderDescription description = Parsed(R"({"files":[{"path":"two","versionText":"t","objects":[
            {"localId":7,"class":"HexProbe","classID":1000,"fields":[{"name":"hexValue","type":"int","value":287454020}]},
            {"localId":3,"class":"HexProbe","classID":1000,"fields":[{"name":"hexValue","type":"int","value":85}]}],
            "externals":[{"path":"other.assets","kind":3}]}]})");
        std::vector<uint8_t> bytes;
        std::string error;
        CHECK(WriteSerializedFile(description.files[0], bytes, error));
        const std::string expected =
            // Header: metadata size 215, file size 252, version 20, data offset 240, little-endian, 3 reserved.
            "000000d7" "000000fc" "00000014" "000000f0" "00" "000000"
            // Version text "t", target platform 24, type-tree flag 1, one type.
            "7400" "18000000" "01" "01000000"
            // Type 1000, not stripped, script type index -1, old type hash 0.
            "e8030000" "00" "ffff" "00000000000000000000000000000000"
            // Tree: 2 nodes, 18 string bytes.
            "02000000" "12000000"
            // Root: version 1, level 0, flags 0, "HexProbe" (local 0), "Base" (common 55), size 4, index 0, meta 0, hash 0.
            "0100" "00" "00" "00000000" "37000080" "04000000" "00000000" "00000000" "0000000000000000"
            // Field: version 1, level 1, flags 0, "int" (common 222), "hexValue" (local 9), size 4, index 1, meta 0, hash 0.
            "0100" "01" "00" "de000080" "09000000" "04000000" "01000000" "00000000" "0000000000000000"
            "48657850726f626500" "68657856616c756500"
            // Two objects, each record on a multiple of 4: local 3 at 0, local 7 at 8, 4 bytes each, type 0.
            "02000000"
            "0300000000000000" "00000000" "04000000" "00000000"
            "0700000000000000" "08000000" "04000000" "00000000"
            // No script types; one external: empty text, zero identifier, kind 3, "other.assets".
            "00000000" "01000000" "00" "00000000000000000000000000000000" "03000000" "6f746865722e61737365747300"
            // No reference types, empty user text, padding to the data offset.
            "00000000" "00" "0000000000"
            // Object 3 (85), padding to 8, object 7 (0x11223344).
            "55000000" "00000000" "44332211";
        std::string upper = expected;
        for (char& digit : upper)
            digit = char(toupper(digit));
        dynamic_array<uint8_t> written(kMemTempAlloc);
        written.assign(bytes.data(), bytes.data() + bytes.size());
        CHECK_EQUAL(upper, StreamedBinaryTestSupport::HexFromBytes(written));
    }

    TEST(WriteSerializedFile_RepeatedLocalIdentifierOrScriptTypeOutOfRange_IsRefused)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        DataFolderDescription description = Parsed(R"({"files":[{"path":"x","objects":[{"localId":4,"class":"GameObject"},{"localId":4,"class":"Transform"}]}]})");
        CHECK(!WriteSerializedFile(description.files[0], bytes, error));
        CHECK_EQUAL("x: two objects with local identifier 4", error);
        description = Parsed(R"({"files":[{"path":"x","objects":[{"localId":4,"class":"MonoBehaviour","classID":114,"scriptTypeIndex":0}]}]})");
        CHECK(!WriteSerializedFile(description.files[0], bytes, error));
        CHECK_EQUAL("x: object 4 names script type 0 of 0", error);
    }

    TEST_FIXTURE(ReaderFixture, Executable_WritesEveryFileKind_TheReaderOpensEach_ObjectsReadBack)
    {
        const std::string out = folder.Join("Data");
        const ChildProcessResult result = RunBuilder(folder, kSliceDescription, out);
        CHECK(result.exited);
        CHECK_EQUAL(0, result.exitCode);

        CHECK_EQUAL("force-gfx-direct=1\nscripting-runtime-version=latest\n", ReadTextFile(out + "/boot.config"));
        CHECK_EQUAL("Ozmar Tests\nSlice", ReadTextFile(out + "/app.info"));

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/globalgamemanagers"));
        CHECK(file->HasTypeTrees());
        CHECK_EQUAL(24, file->GetTargetPlatform());
        CHECK(Identifiers() == std::vector<int64_t>({ 1, 9 }));
        CHECK_EQUAL(129, ClassOf(1));
        CHECK_EQUAL(5, ClassOf(9));
        CHECK_EQUAL(1u, file->GetExternalRefs().size());
        CHECK_EQUAL("globalgamemanagers.assets", file->GetExternalRefs()[0].pathName);
        bool safe = false;
        TimeManager* time = Read<TimeManager>(9, safe);
        CHECK(safe);
        CHECK_EQUAL(0.25f, time->GetFixedDeltaTime());
        CHECK_EQUAL(2.0f, time->GetTimeScale());
        // Not described: keeps its reset value.
        TimeManager* fresh = static_cast<TimeManager*>(Object::Produce(TypeOf<Object>(), TypeOf<TimeManager>(), 0, kMemBaseObject, kObjectCreationDefault));
        CHECK_EQUAL(fresh->GetMaximumDeltaTime(), time->GetMaximumDeltaTime());
        DestroySingleObject(fresh);
        DestroySingleObject(time);

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/globalgamemanagers.assets"));
        CHECK(Identifiers() == std::vector<int64_t>({ 1 }));
        CHECK_EQUAL(150, ClassOf(1));
        CHECK_EQUAL(0u, ByteSizeOf(1));

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/level0"));
        CHECK(Identifiers() == std::vector<int64_t>({ 1, 2 }));
        CHECK_EQUAL(1, ClassOf(1));
        CHECK_EQUAL(4, ClassOf(2));
        CHECK_EQUAL("sharedassets0.assets", file->GetExternalRefs()[0].pathName);
        GameObject* camera = Read<GameObject>(1, safe);
        // Every field in the engine's own layout and version: read as it is, no conversion.
        CHECK(!safe);
        CHECK_EQUAL("Camera", core::string(camera->GetName()));
        CHECK_EQUAL(5, camera->GetLayer());
        CHECK_EQUAL(7, camera->GetTag());
        CHECK(!camera->IsSelfActive());
        // Read in the component list's current layout, which its version names.
        CHECK_EQUAL(1, camera->GetComponentCount());
        DestroySingleObject(camera);

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/sharedassets0.assets"));
        CHECK(Identifiers() == std::vector<int64_t>({ 1, 2 }));
        CHECK_EQUAL(21, ClassOf(2));
        CHECK_EQUAL("library/ozmar default resources", file->GetExternalRefs()[0].pathName);
        CHECK_EQUAL("0000000000000000e000000000000000", GUIDToString(file->GetExternalRefs()[0].guid));

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/Resources/ozmar default resources"));
        CHECK(Identifiers() == std::vector<int64_t>({ 17, 68 }));
        CHECK_EQUAL(48, ClassOf(17));
        // Two objects of one class and layout share one type record.
        CHECK_EQUAL(1u, file->GetTypes().size());
        Close();

        // The runtime and the assemblies.
        CHECK(PathExists(out + "/MonoBleedingEdge/x86_64/libmonobdwgc-2.0.so"));
        CHECK(IsLinkTo(out + "/MonoBleedingEdge/etc/mono", "/etc/mono"));
        CHECK(IsLinkTo(out + "/Managed/mscorlib.dll", "/usr/lib/mono/4.5/mscorlib.dll"));
        CHECK(IsLinkTo(out + "/Managed/System.dll", "/usr/lib/mono/4.5/System.dll"));
        CHECK(IsLinkTo(out + "/Managed/System.Core.dll", "/usr/lib/mono/4.5/System.Core.dll"));
        CHECK(IsLinkTo(out + "/lib/libmono-native.so", "/usr/lib/libmono-native.so"));
        CHECK(PathExists(out + "/Managed/OzmarEngine.CoreModule.dll"));
        CHECK(PathExists(out + "/Managed/OzmarEngine.dll"));
    }

    // The forgiving reader would skip a misspelt or mistyped field; the lint
    // does not.
    TEST(FixtureLint_EveryWrittenFieldIsInTheEnginesTypeTree_AMisspeltOneFails)
    {
        CHECK(LintDataFolderDescription(Parsed(kSliceDescription)).empty());

        struct Case
        {
            const char* className;
            const char* fields;
            const char* problem; // "" when the fields pass
        };
        const Case cases[] = {
            { "GameObject", R"([{"name":"m_Name","type":"string","value":"a"},{"name":"m_IsActive","type":"bool","value":true}])", "" },
            { "Transform", R"([{"name":"m_LocalScale","type":"Vector3f","fields":[{"name":"x","type":"float","value":1}]}])", "" },
            { "TimeManager", R"([{"name":"Maximum Allowed Timestep","type":"float","value":0.5}])", "" },
            { "GameObject", R"([{"name":"m_Nmae","type":"string","value":"a"}])",
                "GameObject: field m_Nmae (string) is not in the engine's type tree" },
            { "GameObject", R"([{"name":"m_Layer","type":"int","value":1}])",
                "GameObject: field m_Layer is stored as int, the engine's type tree has unsigned int" },
            { "Transform", R"([{"name":"m_LocalPosition","type":"Vector3f","fields":[{"name":"w","type":"float","value":1}]}])",
                "Transform: field m_LocalPosition.w (float) is not in the engine's type tree" },
            { "TimeManager", R"([{"name":"Fixed TimeStep","type":"float","value":0.5}])",
                "TimeManager: field Fixed TimeStep (float) is not in the engine's type tree" },
            { "PlayerSettings", R"([{"name":"m_ShowOzmarSplashScreen","type":"bool","value":false}])", "" },
            { "InputManager", R"([{"name":"m_Axes","type":"bool","value":false}])",
                "InputManager: class InputManager is not in the build, its fields cannot be checked" },
        };
        for (const Case& c : cases)
        {
            const DataFolderDescription description = Parsed(std::string(R"({"files":[{"path":"x","objects":[{"localId":1,"class":")") + c.className
                + R"(","classID":1,"fields":)" + c.fields + "}]}]}");
            const std::vector<std::string> problems = LintObjectFields(c.className, description.files[0].objects[0].fields);
            CHECK_EQUAL(c.problem, problems.empty() ? std::string() : problems[0]);
            CHECK(problems.size() <= 1);
        }
    }

    // The start-up failure tables of the player need broken files too.
    TEST_FIXTURE(ReaderFixture, BadFiles_WrongClass_MissingField_WrongByteSize_NewerVersion_AreExpressible)
    {
        const DataFolderDescription description = Parsed(R"({"files":[
            {"path":"wrongclass","objects":[{"localId":1,"class":"Transform"}]},
            {"path":"missingfield","objects":[{"localId":1,"class":"GameObject","fields":[{"name":"m_Layer","type":"unsigned int","value":3}]}]},
            {"path":"bytesize","objects":[{"localId":1,"class":"GameObject","byteSize":3,"fields":[{"name":"m_Layer","type":"unsigned int","value":3}]}]},
            {"path":"newer","headerVersion":21,"objects":[{"localId":1,"class":"GameObject"}]}]})");
        const std::string out = folder.Join("Data");
        std::string error;
        CHECK(BuildDataFolder(description, out, DefaultDataFolderSources(), error));

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/wrongclass"));
        CHECK_EQUAL(TypeOf<Transform>(), file->GetType(1));

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/missingfield"));
        bool safe = false;
        GameObject* object = Read<GameObject>(1, safe);
        CHECK_EQUAL(3, object->GetLayer());
        CHECK_EQUAL("", core::string(object->GetName()));
        DestroySingleObject(object);

        CHECK_EQUAL(kSerializedFileLoadError_None, Open(out + "/bytesize"));
        CHECK_EQUAL(3u, ByteSizeOf(1));

        const std::string newer = out + "/newer";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            Format("Failed to load '%s' because it was serialized with a newer version of Ozmar. (Has a higher SerializedFile version)", newer.c_str()).c_str());
        CHECK_EQUAL(kSerializedFileLoadError_HigherSerializedFileVersion, Open(newer));
    }

    TEST(Executable_RefusesABadDescription_WithItsMessage_AndWritesNothing)
    {
        struct Case
        {
            const char* text;
            const char* message;
        };
        const Case cases[] = {
            { "{\"files\": [ {\"path\": \"level0\"} ]", "description.json: line 1, column 33: Missing a comma or '}' after an object member." },
            { R"({"files":[{"path":"level0","objects":[{"localId":1,"class":"GameObject","fields":[{"name":"m_Name","type":"Strng","value":"x"}]}]}]})",
                "files[0].objects[0].fields[0] m_Name: unknown stored type \"Strng\"" },
            { R"({"files":[{"path":"level0"},{"path":"../outside"}]})",
                "files[1].path: \"../outside\" is not a plain relative path inside the data folder" },
        };
        for (const Case& c : cases)
        {
            ScopedTemporaryFolder folder;
            const std::string out = folder.Join("Data");
            const ChildProcessResult result = RunBuilder(folder, c.text, out);
            CHECK(result.exited);
            CHECK_EQUAL(1, result.exitCode);
            CHECK(result.output.find(c.message) != std::string::npos);
            CHECK(!PathExists(out));
            CHECK(!PathExists(folder.Join("outside")));
        }
        // Wrong arguments.
        const ChildProcessResult usage = RunExecutable(BuilderExecutable(), { "only-one" });
        CHECK_EQUAL(2, usage.exitCode);
        CHECK(usage.output.find("usage: DataFolderBuilder <description.json> <out folder>") != std::string::npos);
    }

    // A link inside the output folder would lead a write elsewhere.
    TEST(Build_RefusesToWriteThroughALinkInTheOutputFolder_AndALeavingPath)
    {
        ScopedTemporaryFolder folder;
        ScopedTemporaryFolder elsewhere;
        const std::string out = folder.Join("Data");
        CHECK_EQUAL(0, mkdir(out.c_str(), 0755));
        CHECK_EQUAL(0, symlink(elsewhere.Path().c_str(), (out + "/Resources").c_str()));
        const DataFolderDescription description = Parsed(R"({"files":[{"path":"Resources/ozmar default resources"}]})");
        std::string error;
        CHECK(!BuildDataFolder(description, out, DefaultDataFolderSources(), error));
        CHECK_EQUAL(out + "/Resources exists and is not a folder", error);
        CHECK(!PathExists(elsewhere.Join("ozmar default resources")));

        // A description made in code is checked as well.
        DataFolderDescription leaving;
        leaving.files.resize(1);
        leaving.files[0].path = "../level0";
        CHECK(!BuildDataFolder(leaving, out, DefaultDataFolderSources(), error));
        CHECK_EQUAL("\"../level0\" is not a plain relative path inside the data folder", error);
        CHECK(!PathExists(folder.Join("level0")));
    }

    TEST(Build_MissingAssemblyOrRuntime_IsRefusedBeforeAnythingIsWritten)
    {
        ScopedTemporaryFolder folder;
        const std::string out = folder.Join("Data");
        std::string error;
        DataFolderDescription description = Parsed(R"({"bootConfig":{"a":"1"},"managed":{"assemblies":["NoSuch.dll"]}})");
        DataFolderSources sources = DefaultDataFolderSources();
        CHECK(!BuildDataFolder(description, out, sources, error));
        CHECK_EQUAL("no assembly at " + sources.engineAssemblyFolder + "/NoSuch.dll", error);
        CHECK(!PathExists(out));

        description = Parsed(R"({"monoRuntime":true})");
        sources.monoRuntimeLibrary = folder.Join("missing.so");
        CHECK(!BuildDataFolder(description, out, sources, error));
        CHECK_EQUAL("no runtime library at " + sources.monoRuntimeLibrary, error);
        CHECK(!PathExists(out));
    }
}
