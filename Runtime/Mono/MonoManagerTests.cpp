// The runtime manager: its stored form against bytes laid out from its field
// table (corrupt data included), the assembly paths and symbol-file rules,
// the assembly search, loading over the real runtime, the lookups and the
// reload with the log preprocessor.
#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/MonoAssemblyLoader.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoPathContainer.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/Profiler/ProfilerInstance.h"
#include "Runtime/Scripting/CallStaticMonoMethod.h"
#include "Runtime/Scripting/ManagedReference/ScriptHostTestObject.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingProfiler.h"
#include "Runtime/Scripting/StackTraceInfo.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <stdint.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
    using namespace StreamedBinaryTestSupport;

    // A manager that is neither awoken nor loaded: only its lists.
    struct UnloadedManager
    {
        UnloadedManager()
            : manager(*static_cast<MonoManager*>(BaseObjectInternal::NewObject<MonoManager>(kMemBaseObject, kObjectCreationDefault)))
        {
            Object::AllocateAndAssignInstanceID(&manager);
            manager.Reset();
        }
        ~UnloadedManager() { DestroySingleObject(&manager); }

        size_t Read(dynamic_array<uint8_t>& bytes)
        {
            ObjectAsValue<MonoManager> of { manager };
            return ReadTypeFromBytes(of, bytes);
        }

        MonoManager& manager;
    };

    // The stored bytes of this class's fields.
    struct LaidOutBytes : LaidOutBytesBase<LaidOutBytes>
    {
        // A script reference in a memory pass: instance identifier, then 0.
        LaidOutBytes& Script(int32_t instanceID) { return Int(instanceID).Int(0).Int(0); }
        // Names, then the kinds.
        LaidOutBytes& Assemblies(const std::vector<const char*>& names, const std::vector<int32_t>& kinds)
        {
            Int(int32_t(names.size()));
            for (const char* name : names)
                String(name);
            Int(int32_t(kinds.size()));
            for (int32_t kind : kinds)
                Int(kind);
            return *this;
        }
    };

    std::string Names(const MonoManager& manager)
    {
        std::string text;
        for (const core::string& name : manager.GetAssemblyNames())
            text += std::string(text.empty() ? "" : ",") + name.c_str();
        return text;
    }

    std::string Mask(const dynamic_bitset& mask)
    {
        std::string text;
        for (size_t i = 0; i < mask.size(); ++i)
            text += mask.test(i) ? '1' : '0';
        return text;
    }

    class DoublingRemapper : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int oldInstanceID, TransferMetaFlags) override
        {
            ++calls;
            return oldInstanceID * 2;
        }
        int calls = 0;
    };

    // Makes the folder the file system's current folder while it lives.
    struct ScopedCurrentDirectory
    {
        explicit ScopedCurrentDirectory(const std::string& folder)
            : previous(GetFileSystem().CurrentDirectory())
        {
            GetFileSystem().SetCurrentDirectory(core::string(folder.c_str()));
        }
        ~ScopedCurrentDirectory() { GetFileSystem().SetCurrentDirectory(previous); }

        core::string previous;
    };

    // One boot key set while it lives; the whole store is put back after.
    struct ScopedBootKey
    {
        ScopedBootKey(const char* key, const char* value)
        {
            BootConfig::Data& config = BootConfig::GetGlobalConfig();
            for (size_t i = 0; i < config.GetKeyCount(); ++i)
            {
                const char* name = config.GetKey(i);
                const size_t count = config.GetValueCount(name);
                for (size_t v = 0; v < std::max<size_t>(count, 1); ++v)
                {
                    const char* text = v < count ? config.GetValue(name, v) : nullptr;
                    saved.push_back(std::make_pair(std::string(name), text != nullptr ? std::string(text) : std::string()));
                }
            }
            config.Set(key, value);
        }
        ~ScopedBootKey()
        {
            BootConfig::Data& config = BootConfig::GetGlobalConfig();
            config.RemoveAll();
            for (const std::pair<std::string, std::string>& entry : saved)
                config.Append(entry.first.c_str(), entry.second.c_str());
        }

        std::vector<std::pair<std::string, std::string>> saved;
    };

    size_t CountOf(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    bool CopyFile(const std::string& from, const std::string& to, size_t keep = SIZE_MAX)
    {
        if (!PathExists(from))
            return false;
        std::string bytes = ReadTextFile(from);
        if (bytes.empty())
            return false;
        if (keep < bytes.size())
            bytes.resize(keep);
        return WriteTextFile(to, bytes);
    }

    // Search folders for the length of a test, the previous ones put back.
    struct ScopedSearchFolders
    {
        explicit ScopedSearchFolders(const std::vector<core::string>& folders)
            : previous(MonoPathContainer::GetMonoPaths())
        {
            MonoPathContainer::StaticInitialize();
            MonoPathContainer::SetMonoPaths(folders);
        }
        ~ScopedSearchFolders()
        {
            // No folders before: the list did not exist either.
            if (previous.empty())
                MonoPathContainer::StaticDestroy();
            else
                MonoPathContainer::SetMonoPaths(previous);
        }

        std::vector<core::string> previous;
    };

    // The command line for the length of a test; its texts live in the scope.
    struct ScopedArguments
    {
        explicit ScopedArguments(const std::vector<std::string>& arguments)
            : texts(arguments)
            , previousCount(GetArgc())
            , previousArguments(GetArgv())
        {
            for (const std::string& text : texts)
                pointers.push_back(text.c_str());
            pointers.push_back(nullptr);
            SetupArgv(int(texts.size()), pointers.data());
        }
        ~ScopedArguments() { SetupArgv(previousCount, previousArguments); }

        std::vector<std::string> texts;
        std::vector<const char*> pointers;
        int previousCount;
        const char** previousArguments;
    };

    // What the reload tells didReloadMonoDomain, and what a script's log
    // record carries once dispatched.
    struct ReloadRecord
    {
        std::vector<bool> reloads;
        std::string stackTrace;
        std::string file;
        int line = 0;
        int records = 0;
    };
    ReloadRecord* gReloadRecord = nullptr;

    void RecordReload(bool failed)
    {
        if (gReloadRecord != nullptr)
            gReloadRecord->reloads.push_back(failed);
    }

    void RecordLog(const DebugStringToFileData& data, LogType, bool)
    {
        if (gReloadRecord == nullptr || strcmp(data.message, "from script") != 0)
            return;
        gReloadRecord->stackTrace = data.stacktrace != nullptr ? data.stacktrace : "";
        gReloadRecord->file = data.file != nullptr ? data.file : "";
        gReloadRecord->line = data.line;
        ++gReloadRecord->records;
    }

    // The internal call of the game fixture's logger.
    void WriteLogFromScript(int mode)
    {
        DebugStringToFile("from script", "Assets/Game.cs", 12, -1, LogMessageFlags(uint32_t(mode)));
    }

    // A data folder of the engine assemblies and the game fixture, made the
    // current folder, with a manager that lists them; the reload's callbacks
    // are recorded and all console text with them.
    struct ReloadFixture
    {
        ReloadFixture()
            : current(data.Path())
        {
            gReloadRecord = &record;
            GlobalCallbacks::Get().didReloadMonoDomain.Register(&RecordReload);
            GlobalCallbacks::Get().logCallback.Register(&RecordLog);
        }
        ~ReloadFixture()
        {
            GlobalCallbacks::Get().logCallback.Unregister(&RecordLog);
            GlobalCallbacks::Get().didReloadMonoDomain.Unregister(&RecordReload);
            gReloadRecord = nullptr;
            // The reload made the loading manager to wait on; nothing else here uses it.
            ReleasePreloadManager();
        }

        // Engine assemblies of kind 2, the game's of kind 16; keep cuts a file.
        bool Place(size_t cutEngine = SIZE_MAX, size_t cutGame = SIZE_MAX)
        {
            return MonoLayerRuntime().domain != nullptr
                && CopyFile(ENGINE_MANAGED_FOLDER "/OzmarEngine.CoreModule.dll", data.Join("Managed/OzmarEngine.CoreModule.dll"), cutEngine)
                && CopyFile(ENGINE_MANAGED_FOLDER "/OzmarEngine.dll", data.Join("Managed/OzmarEngine.dll"))
                && CopyFile(MONO_MANAGER_GAME_ASSEMBLY, data.Join("Managed/Game.dll"), cutGame);
        }

        void List(MonoManager& manager)
        {
            LaidOutBytes stored;
            stored.Int(0).Assemblies({ "OzmarEngine.CoreModule.dll", "OzmarEngine.dll", "Game.dll" }, { 2, 2, 16 });
            ObjectAsValue<MonoManager> of { manager };
            ReadTypeFromBytes(of, stored.bytes);
        }

        ScopedTemporaryFolder data;
        ScopedCurrentDirectory current;
        ReloadRecord record;
    };
}

UNIT_TEST_SUITE(MonoManager)
{
    TEST(StreamedForm_HandBuiltBytes_NoScriptsOneNameOneKind_ReadsAndWritesBackTheSameBytes)
    {
        UnloadedManager scope;
        dynamic_array<uint8_t> bytes = BytesFromHex("00000000 01000000 05000000 412E646C 6C000000 01000000 02000000");
        CHECK_EQUAL(bytes.size(), scope.Read(bytes));
        CHECK_EQUAL(0u, scope.manager.GetScripts().size());
        CHECK_EQUAL("A.dll", Names(scope.manager));
        CHECK_EQUAL(1u, scope.manager.GetAssemblyTypes().size());
        CHECK_EQUAL(2, scope.manager.GetAssemblyTypes()[0]);
        CHECK_EQUAL(HexFromBytes(bytes), WriteObjectAsHex(scope.manager));
    }

    TEST(StreamedForm_ScriptsAndSeveralAssemblies_KeepTheStoredOrderAndUnknownKindBits)
    {
        UnloadedManager scope;
        LaidOutBytes stored;
        stored.Int(2).Script(9).Script(7).Assemblies({ "OzmarEngine.dll", "Assembly-CSharp.dll", "" }, { 2, 16, 0x7F00 });
        CHECK_EQUAL(stored.bytes.size(), scope.Read(stored.bytes));
        CHECK_EQUAL(2u, scope.manager.GetScripts().size());
        CHECK_EQUAL(9, scope.manager.GetScripts()[0].instanceID);
        CHECK_EQUAL(7, scope.manager.GetScripts()[1].instanceID);
        // Script lookups see the game's scripts, in identifier order.
        const dynamic_array<int>& runtimeScripts = scope.manager.GetMonoScriptManager().GetRuntimeScripts();
        CHECK(runtimeScripts.size() == 2u && runtimeScripts[0] == 7 && runtimeScripts[1] == 9);
        CHECK_EQUAL("OzmarEngine.dll,Assembly-CSharp.dll,", Names(scope.manager));
        CHECK_EQUAL(0x7F00, scope.manager.GetAssemblyTypes()[2]);
        CHECK_EQUAL(HexFromBytes(stored.bytes), WriteObjectAsHex(scope.manager));
    }

    TEST(CorruptStreams_ReportTheReader_AndLeaveNoEntries)
    {
        struct Case
        {
            const char* what;
            LaidOutBytes bytes;
        };
        Case cases[6] = {
            { "script count beyond the data", {} },
            { "name count beyond the data", {} },
            { "negative name length", {} },
            { "name length beyond the data", {} },
            { "kind count beyond the data", {} },
            { "stream cut inside the kinds", {} },
        };
        cases[0].bytes.Int(0x10000000).Script(1);
        cases[1].bytes.Int(0).Int(0x7FFFFFFF).String("A.dll");
        cases[2].bytes.Int(0).Int(1).Int(-4).Int(0x41414141);
        cases[3].bytes.Int(0).Int(1).Int(1000).Int(0x41414141);
        cases[4].bytes.Int(0).Int(1).String("A.dll").Int(1000000).Int(2);
        cases[5].bytes.Int(0).Int(1).String("A.dll").Int(3).Int(2);
        for (Case& c : cases)
        {
            UnloadedManager scope;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            scope.Read(c.bytes.bytes);
            CHECK_EQUAL(std::string(c.what) + ": 0", std::string(c.what) + ": " + std::to_string(scope.manager.GetScripts().size()));
            // No index ever goes past either list.
            dynamic_bitset mask(0, 0, kMemTempAlloc);
            scope.manager.GetAvailableDllAssemblyMask(false, mask);
            CHECK_EQUAL(scope.manager.GetAssemblyCount(), mask.size());
        }
    }

    TEST(TypeTree_IsVersion3_WithTheSetOfScriptReferencesAndTheTwoVectors)
    {
        UnloadedManager scope;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &scope.manager, int(sizeof(MonoManager)));
        scope.manager.VirtualRedirectTransfer(transfer);
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintName | kDebugPrintType));
        CHECK_EQUAL(3, int(tree.Root().GetNode()->m_Version));
        CHECK_EQUAL(
            "Base Type:MonoManager\n"
            "\tm_Scripts Type:set\n"
            "\t\tArray Type:Array\n"
            "\t\t\tsize Type:int\n"
            "\t\t\tdata Type:PPtr<MonoScript>\n"
            "\t\t\t\tm_FileID Type:int\n"
            "\t\t\t\tm_PathID Type:SInt64\n"
            "\tm_AssemblyNames Type:vector\n"
            "\t\tArray Type:Array\n"
            "\t\t\tsize Type:int\n"
            "\t\t\tdata Type:string\n"
            "\t\t\t\tArray Type:Array\n"
            "\t\t\t\t\tsize Type:int\n"
            "\t\t\t\t\tdata Type:char\n"
            "\tm_AssemblyTypes Type:vector\n"
            "\t\tArray Type:Array\n"
            "\t\t\tsize Type:int\n"
            "\t\t\tdata Type:int\n",
            text.c_str());
    }

    TEST(Remap_VisitsEveryScript_AndRewritesOnlyWithWriteBack)
    {
        UnloadedManager scope;
        LaidOutBytes stored;
        stored.Int(2).Script(3).Script(5).Assemblies({}, {});
        scope.Read(stored.bytes);
        DoublingRemapper remapper;
        RemapPPtrTransfer look(kNoTransferInstructionFlags, false);
        look.SetGenerateIDFunctor(&remapper);
        scope.manager.VirtualRedirectTransfer(look);
        CHECK_EQUAL(2, remapper.calls);
        CHECK_EQUAL(3, scope.manager.GetScripts()[0].instanceID);

        RemapPPtrTransfer rewrite(kNoTransferInstructionFlags, true);
        rewrite.SetGenerateIDFunctor(&remapper);
        scope.manager.VirtualRedirectTransfer(rewrite);
        CHECK_EQUAL(6, scope.manager.GetScripts()[0].instanceID);
        CHECK_EQUAL(10, scope.manager.GetScripts()[1].instanceID);
    }

    TEST(AssemblyPaths_AreManagedJoinedWithTheName_AndTheSymbolFileRules)
    {
        UnloadedManager scope;
        LaidOutBytes stored;
        stored.Int(0).Assemblies({ "A.dll", "Game.Scripts.dll" }, { 2, 0 });
        scope.Read(stored.bytes);
        CHECK_EQUAL(core::string("Managed/A.dll"), scope.manager.GetAssemblyPath(0, -1));
        CHECK_EQUAL(core::string("Managed/Game.Scripts.dll"), scope.manager.GetAssemblyPath(1));
        CHECK_EQUAL(core::string("Managed"), scope.manager.GetAssemblyPath(2, -1));

        struct Case
        {
            const char* assembly;
            const char* oldFormat;
            const char* newFormat;
        };
        const Case cases[] = {
            { "Managed/A.dll", "Managed/A.dll.mdb", "Managed/A.pdb" },
            { "Managed/A.exe", "Managed/A.exe.mdb", "Managed/A.exe.pdb" },
            { "Managed/A.dll.x.dll", "Managed/A.dll.x.dll.mdb", "Managed/A.pdb" },
            { "Game.Scripts.dll", "Game.Scripts.dll.mdb", "Game.Scripts.pdb" },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(core::string(c.oldFormat), GetOldFormatSymbolFilePath(core::string(c.assembly)));
            CHECK_EQUAL(core::string(c.newFormat), GetNewFormatSymbolFilePath(core::string(c.assembly)));
        }
    }

    TEST(AssemblySearch_InManaged_FewerKindsThanNamesReadAs0_AndNamesLeavingTheFolderAreRefused)
    {
        ScopedTemporaryFolder data;
        CHECK(WriteTextFile(data.Join("Managed/A.dll"), "a"));
        CHECK(WriteTextFile(data.Join("Managed/B.dll"), "b"));
        CHECK(WriteTextFile(data.Join("x.dll"), "outside"));
        CHECK(WriteTextFile(data.Join("Managed/sub/c.dll"), "c"));
        ScopedCurrentDirectory current(data.Path());

        UnloadedManager scope;
        LaidOutBytes stored;
        stored.Int(0).Assemblies({ "A.dll", "../x.dll", "sub/c.dll", "sub\\c.dll", "..", "B.dll", "Missing.dll" }, { 2, 2, 4 });
        scope.Read(stored.bytes);
        // The recorder keeps the errors from the test runner.
        ScopedConsoleTextRecorder console;
        scope.manager.ResetAssemblySearch();
        CHECK_EQUAL(4u, CountOf(console.GetText(), "is not loaded: its name is not a plain file name"));
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Assembly \"../x.dll\" is not loaded"));

        dynamic_bitset mask(0, 0, kMemTempAlloc);
        scope.manager.GetAvailableDllAssemblyMask(false, mask);
        CHECK_EQUAL("1000010", Mask(mask));
        scope.manager.GetAvailableDllAssemblyMask(true, mask);
        CHECK_EQUAL("1000000", Mask(mask));
        CHECK_EQUAL(4u, CountOf(console.GetText(), "is not loaded"));
    }

    TEST(LoadAssembly_OverTheRealRuntime_LoadsAFileWithItsSymbols_AndReportsBadOrMissingFiles)
    {
        if (MonoLayerRuntime().domain == nullptr)
            return;
        ScopedTemporaryFolder data;
        CHECK(CopyFile(ENGINE_MANAGED_FOLDER "/OzmarEngine.dll", data.Join("Managed/OzmarEngine.dll")));
        CHECK(WriteTextFile(data.Join("Managed/OzmarEngine.dll.mdb"), "not a symbol file"));
        CHECK(CopyFile(ENGINE_MANAGED_FOLDER "/OzmarEngine.CoreModule.dll", data.Join("Managed/Cut.dll"), 200));
        ScopedCurrentDirectory current(data.Path());

        UnloadedManager scope;
        ScopedConsoleTextRecorder console;
        CHECK(scope.manager.LoadAssembly(core::string("Managed/OzmarEngine.dll"), 0));
        CHECK_NOT_NULL(scope.manager.GetAssemblyImage(0));
        CHECK_EQUAL(0, scope.manager.GetAssemblyIndexFromImage(scope.manager.GetAssemblyImage(0)));
        CHECK_EQUAL(-1, scope.manager.GetAssemblyIndexFromImage(scripting_get_corlib()));

        CHECK(!scope.manager.LoadAssembly(core::string("Managed/Cut.dll"), 3));
        CHECK_NULL(scope.manager.GetAssemblyImage(3));
        CHECK_NULL(scope.manager.GetAssemblyImage(2));
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Failed loading assembly Managed/Cut.dll\n"));
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Loading assembly failed: \"Managed/Cut.dll\""));

        // A missing file is only the caller's error.
        CHECK(!scope.manager.LoadAssembly(core::string("Managed/None.dll"), 1));
        CHECK_EQUAL(0u, CountOf(console.GetText(), "Failed loading assembly Managed/None.dll"));
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Loading assembly failed: \"Managed/None.dll\""));
    }

    TEST(LoadAssembly_WithNatgenCodegen_CountsAMissingFileAsLoaded_WithoutAnError)
    {
        ScopedBootKey natgen("mono-codegen", "NatGen");
        UnloadedManager scope;
        ScopedConsoleTextRecorder console;
        CHECK(scope.manager.LoadAssembly(core::string("Managed/None.dll"), 0));
        CHECK_NULL(scope.manager.GetAssemblyImage(0));
        CHECK_EQUAL("", console.GetText());
    }

    TEST(AssemblySearch_WithAnOverrideFolder_FindsEachFileInTheFirstFolderHoldingIt_OnceAReload)
    {
        ScopedTemporaryFolder data;
        CHECK(WriteTextFile(data.Join("Override/B.dll"), "b"));
        CHECK(WriteTextFile(data.Join("Managed/A.dll"), "a"));
        CHECK(WriteTextFile(data.Join("Managed/B.dll"), "b"));
        const std::string overrideFolder = data.Join("Override");
        const std::string managed = data.Join("Managed");
        ScopedArguments arguments({ "player", "-overrideMonoSearchPath", overrideFolder });
        ScopedSearchFolders folders({ core::string(overrideFolder.c_str()), core::string(managed.c_str()) });

        UnloadedManager scope;
        LaidOutBytes stored;
        stored.Int(0).Assemblies({ "A.dll", "B.dll", "C.dll" }, { 2, 0, 0 });
        scope.Read(stored.bytes);
        ScopedConsoleTextRecorder console;
        for (int reload = 0; reload < 2; ++reload)
        {
            scope.manager.ResetAssemblySearch();
            for (int pass = 0; pass < 2; ++pass)
            {
                CHECK(scope.manager.IsAssemblyCreated(0));
                CHECK(scope.manager.IsAssemblyCreated(1));
                CHECK(!scope.manager.IsAssemblyCreated(2));
            }
        }
        CHECK_EQUAL(core::string((managed + "/A.dll").c_str()), scope.manager.GetAssemblyPath(0));
        CHECK_EQUAL(core::string((overrideFolder + "/B.dll").c_str()), scope.manager.GetAssemblyPath(1));
        CHECK_EQUAL(2u, CountOf(console.GetText(), "Found Assembly:" + managed + "/A.dll\n"));
        CHECK_EQUAL(2u, CountOf(console.GetText(), "Found Assembly:" + overrideFolder + "/B.dll\n"));
        CHECK_EQUAL(4u, CountOf(console.GetText(), "Found Assembly:"));
    }

    TEST_FIXTURE(ReloadFixture, NormalStart_LoadsEveryAssembly_ReportsOnce_AndGivesScriptLogsTheirTrace)
    {
        if (!Place())
            return;
        mono_add_internal_call("MonoManagerGame.Logger::WriteLog", reinterpret_cast<const void*>(&WriteLogFromScript));
        UnloadedManager scope;
        List(scope.manager);
        const StackTraceLogType previousLogTrace = GetStackTraceLogType(LogType_Log);
        {
            ScopedConsoleTextRecorder console;
            scope.manager.AwakeFromLoad(kDefaultAwakeFromLoad);
            const std::string text = console.GetText();
            CHECK_EQUAL(1u, CountOf(text, "Begin MonoManager ReloadAssembly\n"));
            const size_t completed = text.find("- Completed reload, in ");
            CHECK(completed != std::string::npos && text.find(" seconds\n", completed) == completed + 23 + 6);
            CHECK_EQUAL(0u, CountOf(text, "may not be called"));
            CHECK_EQUAL(0u, CountOf(text, "Loading assembly failed"));
            CHECK_EQUAL(0u, CountOf(text, "Calling C# code failed"));
            for (int i = 0; i < 3; ++i)
                CHECK_NOT_NULL(scope.manager.GetAssemblyImage(i));
            CHECK_EQUAL(1u, record.reloads.size());
            CHECK(record.reloads.size() == 1 && !record.reloads[0]);
            CHECK(!scope.manager.GetNativeTypeToScriptingClass().empty());

            // Lookups over the loaded lists.
            CHECK_NOT_NULL(scope.manager.GetMonoClass("String", "System"));
            CHECK_NOT_NULL(scope.manager.GetMonoClass("Logger", "MonoManagerGame"));
            CHECK_NOT_NULL(scope.manager.FindStaticMonoMethod("ScriptingUtility", "IsManagedCodeWorking"));
            CHECK_NULL(scope.manager.FindStaticMonoMethod("Logger", "Log"));
            CHECK_NOT_NULL(scope.manager.GetMonoClassWithAssemblyName(core::string("Object"), core::string("OzmarEngine"), core::string("OzmarEngine.CoreModule.dll")));

            // The managed stack-trace utility was told the current folder.
            ScriptingClassPtr utility = scope.manager.GetMonoClass("StackTraceUtility", "OzmarEngine");
            MonoProperty* folder = utility != nullptr ? mono_class_get_property_from_name(utility, "ProjectFolder") : nullptr;
            CHECK_NOT_NULL(folder);
            if (folder != nullptr)
            {
                ScriptingInvocation get(mono_property_get_get_method(folder));
                CHECK_EQUAL(data.Path() + "/", std::string(scripting_cpp_string_for(get.Invoke<ScriptingStringPtr>()).c_str()));
            }

            SetStackTraceLogType(LogType_Log, kStackTraceLogScriptOnly);
            ScriptingClassPtr logger = scope.manager.GetMonoClass("Logger", "MonoManagerGame");
            ScriptingMethodPtr log = logger != nullptr ? scripting_class_get_method_from_name(logger, "Log", 1) : nullptr;
            CHECK_NOT_NULL(log);
            struct Case
            {
                uint32_t mode;
                bool located;
                bool traced;
            };
            const Case cases[] = {
                { kLog, true, true },
                { kLog | kFromScript, false, true },
                { kLog | kNoStacktrace, false, false },
            };
            for (const Case& c : cases)
            {
                if (log == nullptr)
                    break;
                record.stackTrace.clear();
                ScriptingInvocation invocation(log);
                invocation.AddInt(int(c.mode));
                invocation.Invoke<void>();
                const std::string label = "mode " + std::to_string(c.mode) + ": ";
                const std::string suffix = "\n[Assets/Game.cs line 12]";
                const bool located = record.stackTrace.size() > suffix.size()
                    && record.stackTrace.compare(record.stackTrace.size() - suffix.size(), suffix.size(), suffix) == 0;
                CHECK_EQUAL(label + (c.located ? "located" : "not located"), label + (located ? "located" : "not located"));
                CHECK_EQUAL(label + (c.traced ? "traced" : "no trace"), label + (!record.stackTrace.empty() ? "traced" : "no trace"));
                CHECK(record.stackTrace.find("MonoManagerGame.Logger") != std::string::npos || !c.traced);
            }
            // Engine code with no managed frame: the record is left alone.
            DebugStringToFile("from script", "Engine.cpp", 3, -1, kLog);
            CHECK_EQUAL("", record.stackTrace);
            CHECK_EQUAL("Engine.cpp", record.file);
            CHECK_EQUAL(3, record.line);
            SetStackTraceLogType(LogType_Log, previousLogTrace);

            // A second reload is reported and goes on.
            CHECK_EQUAL(0, scope.manager.ReloadAssembly());
            CHECK_EQUAL(1u, CountOf(console.GetText(), "Reload Assembly may not be called multiple times in the player"));
        }
    }

    TEST_FIXTURE(ReloadFixture, LoadedManager_ServesCallsByName_AndExceptionTextsUntilItsThreadedCleanup)
    {
        if (!Place())
            return;
        UnloadedManager scope;
        List(scope.manager);
        {
            ScopedConsoleTextRecorder console;
            scope.manager.AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        // The load filled the executor tables of the built-in transfer functions.
        CHECK_EQUAL(8u, GetTransferFunctionScriptingTraitsCacheSize());
        CHECK_NOT_NULL(GetScriptingTraitsForTransferType(kRemapPPtrTransfer));

        ScriptingInvocation byName("OzmarEngine.CoreModule.dll", "OzmarEngine", "ScriptingUtility", "IsManagedCodeWorking");
        CHECK_NOT_NULL(byName.method);
        CHECK(byName.Invoke<bool>());
        struct Case
        {
            const char* assembly;
            const char* className;
            const char* methodName;
        };
        const Case missing[] = {
            { "OzmarEngine.CoreModule.dll", "NoSuchClass", "IsManagedCodeWorking" },
            { "OzmarEngine.CoreModule.dll", "ScriptingUtility", "NoSuchMethod" },
            { "Game.dll", "ScriptingUtility", "IsManagedCodeWorking" },
            { "NotListed.dll", "ScriptingUtility", "IsManagedCodeWorking" },
        };
        for (const Case& c : missing)
            CHECK_NULL(ScriptingInvocation(c.assembly, "OzmarEngine", c.className, c.methodName).method);

        const ScriptingObjectPtr boxed = CallStaticMonoMethod("ScriptingUtility", "IsManagedCodeWorking", nullptr);
        CHECK(!boxed.IsNull() && *static_cast<bool*>(scripting_object_unbox(boxed)));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Couldn't call method Run because the class Logger or method couldn't be found.");
        CHECK(CallStaticMonoMethod("Logger", "Run", nullptr).IsNull());

        // An exception never thrown has no trace; the manager's extractor gives its text.
        const ScriptingExceptionPtr exception = Scripting::CreateArgumentException("%s", "bad value");
        StackTraceInfo info;
        info.line = 7;
        scripting_stack_trace_info_for(exception, info);
        CHECK_EQUAL(std::string("ArgumentException: bad value"), std::string(info.message.c_str()));
        CHECK_EQUAL(std::string(""), std::string(info.stackTrace.c_str()));
        CHECK_EQUAL(std::string(""), std::string(info.strippedStackTrace.c_str()));
        CHECK_EQUAL(std::string(""), std::string(info.file.c_str()));
        CHECK_EQUAL(-1, info.line);
        CHECK_EQUAL(-1, info.column);

        // Once the threaded clean-up began, no managed code runs for it.
        scope.manager.ThreadedCleanup();
        StackTraceInfo after;
        after.message = "(before)";
        scripting_stack_trace_info_for(exception, after);
        CHECK_EQUAL(std::string(""), std::string(after.message.c_str()));
        CHECK_EQUAL(-1, after.line);
        CHECK_EQUAL(-1, after.column);
    }

    TEST_FIXTURE(ReloadFixture, CutEngineAssembly_FailsTheBeginPhase_AndLoadsNoGameAssembly)
    {
        if (!Place(400))
            return;
        UnloadedManager scope;
        List(scope.manager);
        // Hosts of managed instances are backed up before anything is loaded.
        ManagedReferenceTestTypes::ScriptHostTestObject* host = static_cast<ManagedReferenceTestTypes::ScriptHostTestObject*>(
            BaseObjectInternal::NewObject<ManagedReferenceTestTypes::ScriptHostTestObject>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(host);
        ScopedConsoleTextRecorder console;
        CHECK_EQUAL(2, scope.manager.ReloadAssembly());
        CHECK_EQUAL(1, host->deflatedWith);
        DestroySingleObject(host);
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Failed loading assembly Managed/OzmarEngine.CoreModule.dll\n"));
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Loading assembly failed: \"Managed/OzmarEngine.CoreModule.dll\""));
        for (int i = 0; i < 3; ++i)
            CHECK_NULL(scope.manager.GetAssemblyImage(i));
        CHECK(scope.manager.GetNativeTypeToScriptingClass().empty());
        CHECK_EQUAL(0u, record.reloads.size());
        CHECK_EQUAL(0u, CountOf(console.GetText(), "- Completed reload"));
    }

    TEST_FIXTURE(ReloadFixture, BeginPhase_LetsTheScriptingProfilerSelectItsEventsAndCallFilterAgain)
    {
        if (!Place())
            return;
        profiling::ScriptingProfiler* const profiler = profiling::GetScriptingProfiler();
        CHECK(profiler != nullptr);
        if (profiler == nullptr)
            return;
        // An engine profiler, so that the call filter is chosen too.
        profiling::Profiler engineProfiler(kMemTest);
        profiling::Profiler* const previousProfiler = profiling::Profiler::s_ProfilerInstance.exchange(&engineProfiler);
        const bool deep = profiler->IsDeepProfilerEnabled();
        profiler->SetDeepProfilerEnabled(true);
        void (*const setEvents)(int) = mono_profiler_set_events;
        void (*const setFilter)(MonoProfilerHandle, MonoProfilerCallInstrumentationFilterCallback) =
            mono_profiler_set_call_instrumentation_filter_callback;
        mono_profiler_set_events = &RecordProfilerEvents;
        mono_profiler_set_call_instrumentation_filter_callback = &RecordProfilerCallFilter;
        gRecordedProfilerSelection.events = -1;
        gRecordedProfilerSelection.filter = nullptr;

        UnloadedManager scope;
        List(scope.manager);
        ScopedConsoleTextRecorder console;
        DomainReloadingData reloading;
        CHECK_EQUAL(0, scope.manager.BeginReloadAssembly(reloading));
        const int events = gRecordedProfilerSelection.events;
        const MonoProfilerCallInstrumentationFilterCallback filter = gRecordedProfilerSelection.filter;

        mono_profiler_set_events = setEvents;
        mono_profiler_set_call_instrumentation_filter_callback = setFilter;
        profiler->SetDeepProfilerEnabled(deep);
        profiling::Profiler::s_ProfilerInstance.store(previousProfiler);
        CHECK_EQUAL(0x380, events);
        CHECK(filter == &profiling::ScriptingProfiler::AllMethodsFilter);
    }

    TEST_FIXTURE(ReloadFixture, CutGameAssembly_FailsTheEndPhase_AndTellsTheCallbacks)
    {
        if (!Place(SIZE_MAX, 300))
            return;
        UnloadedManager scope;
        List(scope.manager);
        ScopedConsoleTextRecorder console;
        CHECK_EQUAL(1, scope.manager.ReloadAssembly());
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Failed loading assembly Managed/Game.dll\n"));
        CHECK_EQUAL(1u, CountOf(console.GetText(), "Loading assembly failed: \"Managed/Game.dll\""));
        CHECK_NOT_NULL(scope.manager.GetAssemblyImage(0));
        CHECK_NULL(scope.manager.GetAssemblyImage(2));
        CHECK(record.reloads.size() == 1 && record.reloads[0]);
    }

    TEST(ClassLookup_WithAnAssemblyName_FallsBackToLaterEngineAssembliesForIndex0_AndFindsLoadedUnlistedAssemblies)
    {
        if (MonoLayerRuntime().domain == nullptr)
            return;
        ScopedTemporaryFolder data;
        CHECK(CopyFile(ENGINE_MANAGED_FOLDER "/OzmarEngine.dll", data.Join("Managed/OzmarEngine.dll")));
        CHECK(CopyFile(ENGINE_MANAGED_FOLDER "/OzmarEngine.CoreModule.dll", data.Join("Managed/OzmarEngine.CoreModule.dll")));
        CHECK(CopyFile(MONO_MANAGER_GAME_ASSEMBLY, data.Join("Managed/Game.dll")));
        ScopedCurrentDirectory current(data.Path());
        UnloadedManager scope;
        LaidOutBytes stored;
        stored.Int(0).Assemblies({ "OzmarEngine.dll", "Game.dll", "Other.dll", "OzmarEngine.CoreModule.dll" }, { 2, 16, 0, 2 });
        scope.Read(stored.bytes);
        CHECK(scope.manager.LoadAssembly(core::string("Managed/OzmarEngine.dll"), 0));
        CHECK(scope.manager.LoadAssembly(core::string("Managed/Game.dll"), 1));
        CHECK(scope.manager.LoadAssembly(core::string("Managed/Game.dll"), 2));
        CHECK(scope.manager.LoadAssembly(core::string("Managed/OzmarEngine.CoreModule.dll"), 3));

        const core::string object("Object"), engine("OzmarEngine");
        CHECK_NOT_NULL(scope.manager.GetMonoClassWithAssemblyName(object, engine, core::string("OzmarEngine.dll")));
        CHECK_NULL(scope.manager.GetMonoClassWithAssemblyName(object, engine, core::string("Other.dll")));
        CHECK_NOT_NULL(scope.manager.GetMonoClassWithAssemblyName(core::string("String"), core::string("System"), core::string("mscorlib.dll")));
        CHECK_NOT_NULL(LoadTestAssembly("/usr/lib/mono/4.5/System.dll"));
        CHECK_NOT_NULL(scope.manager.GetMonoClassWithAssemblyName(core::string("Uri"), core::string("System"), core::string("System.dll")));
        CHECK_NULL(scope.manager.GetMonoClassWithAssemblyName(core::string("Uri"), core::string("System"), core::string("System.DLL")));
    }
}
