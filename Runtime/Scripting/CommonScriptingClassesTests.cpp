// The common scripting classes, the lookups module tables are built with and
// the fill and clear of module tables, on the real runtime with the engine's
// assemblies; the recording runtime for a core library that lacks a class.
#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <list>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace ScriptingManagerTesting;

namespace
{
    // Two module tables of the test module: one built by the tests, one
    // nobody asks for.
    struct FixtureScriptingClasses
    {
        ScriptingClassPtr base;
        ScriptingClassPtr deep;
        ScriptingMethodPtr touch;
    };

    FixtureScriptingClasses* s_AskedFixtureClasses = nullptr;
    FixtureScriptingClasses* s_NeverAskedFixtureClasses = nullptr;

    void FillFixtureTable(FixtureScriptingClasses*& table)
    {
        OZMAR_DELETE(table, kMemScriptManager);
        table = OZMAR_NEW(FixtureScriptingClasses, kMemScriptManager)();
        table->base = RequireType(kFixtureModuleAssembly, "OzmarEngine", "Base");
        table->deep = RequireType(kFixtureModuleAssembly, "OzmarEngine", "Outer/Inner/Deep");
        table->touch = RequireMethod(kFixtureModuleAssembly, "OzmarEngine", "Outer/Inner/Deep", "Touch");
    }

    void InitializeAskedFixtureClasses() { FillFixtureTable(s_AskedFixtureClasses); }
    void CleanupAskedFixtureClasses() { OZMAR_DELETE(s_AskedFixtureClasses, kMemScriptManager); }
    void InitializeNeverAskedFixtureClasses() { FillFixtureTable(s_NeverAskedFixtureClasses); }
    void CleanupNeverAskedFixtureClasses() { OZMAR_DELETE(s_NeverAskedFixtureClasses, kMemScriptManager); }

    FixtureScriptingClasses& GetAskedFixtureClasses()
    {
        if (s_AskedFixtureClasses == nullptr)
        {
            InitializeAskedFixtureClasses();
            SetupModuleScriptingClasses(&InitializeAskedFixtureClasses, &CleanupAskedFixtureClasses);
        }
        return *s_AskedFixtureClasses;
    }

    // Never called: the table must stay absent.
    [[maybe_unused]] FixtureScriptingClasses& GetNeverAskedFixtureClasses()
    {
        if (s_NeverAskedFixtureClasses == nullptr)
        {
            InitializeNeverAskedFixtureClasses();
            SetupModuleScriptingClasses(&InitializeNeverAskedFixtureClasses, &CleanupNeverAskedFixtureClasses);
        }
        return *s_NeverAskedFixtureClasses;
    }

    int gCountingFills = 0;
    int gCountingClears = 0;
    void CountingFill() { ++gCountingFills; }
    void CountingClear() { ++gCountingClears; }

    size_t CountFilledEntries(const CommonScriptingClasses& table)
    {
        const void* entries[kCommonScriptingClassesEntryCount];
        memcpy(entries, &table, sizeof(entries));
        size_t filled = 0;
        for (const void* entry : entries)
            filled += entry != nullptr ? 1 : 0;
        return filled;
    }

    // A scripting manager with the engine's assemblies; its table and every
    // module table are cleared at the end.
    struct EngineAssembliesFixture
    {
        EngineAssembliesFixture()
            : loaded(AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
        {
        }

        ~EngineAssembliesFixture()
        {
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
    };

    // The lines of the file but empty ones and "#" comments.
    std::vector<std::string> ReadLines(const char* path)
    {
        std::vector<std::string> lines;
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);)
        {
            if (!line.empty() && line[0] != '#')
                lines.push_back(line);
        }
        return lines;
    }

    std::string Describe(ScriptingClassPtr klass)
    {
        if (klass == nullptr)
            return "(null)";
        std::string name = scripting_class_get_name(klass);
        for (ScriptingClassPtr outer = scripting_class_get_declaring_type(klass); outer != nullptr; outer = scripting_class_get_declaring_type(outer))
            name = std::string(scripting_class_get_name(outer)) + "/" + name;
        return name;
    }

    // The recording runtime as a runtime that knows exactly the classes and
    // methods the tables name, nested ones included, and no
    // System.Collections.Hashtable. Classes and methods are records of this
    // test; the entry points that read them are swapped in.
    namespace FakeCatalogue
    {
        struct FakeClass
        {
            std::string name;
            std::vector<FakeClass*> nested;
            std::vector<std::string*> methods;
        };

        std::list<FakeClass> gClasses;
        std::list<std::string> gMethodNames;
        std::map<std::string, FakeClass*> gByFullName;

        FakeClass* ClassNamed(const std::string& nameSpace, const std::string& path)
        {
            const std::string key = nameSpace + ":" + path;
            std::map<std::string, FakeClass*>::iterator found = gByFullName.find(key);
            if (found != gByFullName.end())
                return found->second;
            const size_t slash = path.rfind('/');
            gClasses.push_back(FakeClass{ slash == std::string::npos ? path : path.substr(slash + 1), {}, {} });
            FakeClass* const klass = &gClasses.back();
            gByFullName[key] = klass;
            if (slash != std::string::npos)
                ClassNamed(nameSpace, path.substr(0, slash))->nested.push_back(klass);
            return klass;
        }

        void AddMethod(const std::string& nameSpace, const std::string& path, const char* method)
        {
            gMethodNames.push_back(method);
            ClassNamed(nameSpace, path)->methods.push_back(&gMethodNames.back());
        }

        MonoClass* ClassFromName(MonoImage*, const char* nameSpace, const char* name)
        {
            if (strcmp(nameSpace, "System.Collections") == 0 && strcmp(name, "Hashtable") == 0)
                return nullptr;
            return reinterpret_cast<MonoClass*>(ClassNamed(nameSpace, name));
        }

        const char* ClassGetName(MonoClass* klass) { return reinterpret_cast<FakeClass*>(klass)->name.c_str(); }
        MonoClass* ClassGetParent(MonoClass*) { return nullptr; }

        MonoClass* ClassGetNestedTypes(MonoClass* klass, void** iterator)
        {
            const std::vector<FakeClass*>& nested = reinterpret_cast<FakeClass*>(klass)->nested;
            const size_t index = reinterpret_cast<uintptr_t>(*iterator);
            if (index >= nested.size())
                return nullptr;
            *iterator = reinterpret_cast<void*>(index + 1);
            return reinterpret_cast<MonoClass*>(nested[index]);
        }

        MonoMethod* ClassGetMethods(MonoClass* klass, void** iterator)
        {
            const std::vector<std::string*>& methods = reinterpret_cast<FakeClass*>(klass)->methods;
            const size_t index = reinterpret_cast<uintptr_t>(*iterator);
            if (index >= methods.size())
                return nullptr;
            *iterator = reinterpret_cast<void*>(index + 1);
            return reinterpret_cast<MonoMethod*>(methods[index]);
        }

        const char* MethodGetName(MonoMethod* method) { return reinterpret_cast<std::string*>(method)->c_str(); }

        // Gives the records' memory back; the swapped entry points go with
        // the recording runtime.
        void Release()
        {
            gClasses.clear();
            gMethodNames.clear();
            gByFullName.clear();
        }

        void Install()
        {
            Release();
#define CORE_SCRIPTING_CLASS(member, kind, nameSpace, className) ClassNamed(nameSpace, className);
#define CORE_SCRIPTING_METHOD(member, kind, nameSpace, className, methodName) AddMethod(nameSpace, className, methodName);
#include "Generated/CoreScriptingClassesList.h"
#undef CORE_SCRIPTING_CLASS
#undef CORE_SCRIPTING_METHOD
            ClassNamed("OzmarEngine", "Base");
            AddMethod("OzmarEngine", "Outer/Inner/Deep", "Touch");
            AddMethod("System.Collections", "IEnumerator", "MoveNext");
            AddMethod("System.Collections", "IEnumerator", "get_Current");
            AddMethod("System", "IDisposable", "Dispose");
            mono_class_from_name = &ClassFromName;
            mono_class_get_name = &ClassGetName;
            mono_class_get_parent = &ClassGetParent;
            mono_class_get_nested_types = &ClassGetNestedTypes;
            mono_class_get_methods = &ClassGetMethods;
            mono_method_get_name = &MethodGetName;
        }
    }
}

INTEGRATION_TEST_SUITE(CommonScriptingClasses)
{
    TEST_FIXTURE(EngineAssembliesFixture, NestedNames_OneSegmentPerNestingLevel_EachMatchedExactly)
    {
        CHECK(loaded);
        struct Case
        {
            const char* name;
            const char* found;
        };
        const Case cases[] = {
            { "Outer", "Outer" },
            { "Outer/Inner", "Outer/Inner" },
            { "Outer/inner", "(null)" },
            { "Outer/Inner/Deep", "Outer/Inner/Deep" },
            { "Outer/", "Outer" },
            { "Outer/Inner/", "Outer/Inner" },
            { "Outer//Inner", "(null)" },
            { "Outer//", "(null)" },
            { "/Outer", "(null)" },
            { "Missing/Inner", "(null)" },
            { "Outer/Missing", "(null)" },
            { "", "(null)" },
        };
        for (const Case& c : cases)
        {
            const std::string label = std::string("\"") + c.name + "\": ";
            CHECK_EQUAL(label + c.found, label + Describe(OptionalType(kFixtureModuleAssembly, "OzmarEngine", c.name)));
        }
        CHECK_NULL(OptionalType(kFixtureModuleAssembly, "OzmarEngine", nullptr));
    }

    TEST_FIXTURE(EngineAssembliesFixture, RequiredLookups_LogWhatTheyMiss_OptionalOnesStaySilent)
    {
        CHECK(loaded);
        ScopedLogRecorder log;
        CHECK_NULL(OptionalType(kFixtureModuleAssembly, "OzmarEngine", "Missing/Inner"));
        CHECK_NULL(OptionalMethod(kFixtureModuleAssembly, "OzmarEngine", "Outer", "Missing"));
        CHECK_EQUAL(0u, log.Messages().size());

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to find type [OzmarEngine.ScriptingManagerFixtureModule.dll]OzmarEngine.Missing/Inner");
        CHECK_NULL(RequireType(kFixtureModuleAssembly, "OzmarEngine", "Missing/Inner"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to find method Missing in [OzmarEngine.ScriptingManagerFixtureModule.dll]OzmarEngine.Outer");
        CHECK_NULL(RequireMethod(kFixtureModuleAssembly, "OzmarEngine", "Outer", "Missing"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to find corlib type System.NoSuchType");
        CHECK_NULL(RequireCorLibType("System", "NoSuchType"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to find method NoSuchMethod in corlib System.Object");
        CHECK_NULL(RequireCorLibMethod("System", "Object", "NoSuchMethod"));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to find method ToString in corlib System.NoSuchType");
        CHECK_NULL(RequireCorLibMethod("System", "NoSuchType", "ToString"));
        CHECK_EQUAL(5u, log.Messages().size());

        // A method found in a base class, whatever its parameter count.
        ScriptingMethodPtr touch = RequireMethod(kFixtureModuleAssembly, "OzmarEngine", "Outer/Inner/Deep", "Touch");
        CHECK_NOT_NULL(touch);
        CHECK_NOT_NULL(RequireMethod(kFixtureModuleAssembly, "OzmarEngine", "Base", "ToString"));
        CHECK_EQUAL(5u, log.Messages().size());
    }

    TEST_FIXTURE(EngineAssembliesFixture, SetupModuleScriptingClasses_TheSamePairTwice_IsOneEntryInEachArray)
    {
        CHECK(loaded);
        SetupModuleScriptingClasses(&CountingFill, &CountingClear);
        SetupModuleScriptingClasses(&CountingFill, &CountingClear);
        const int fills = gCountingFills;
        const int clears = gCountingClears;
        ClearCommonScriptingClasses(table);
        CHECK_EQUAL(fills, gCountingFills);
        CHECK_EQUAL(clears + 1, gCountingClears);
        FillCommonScriptingClasses(table);
        CHECK_EQUAL(fills + 1, gCountingFills);
        CHECK_EQUAL(clears + 1, gCountingClears);
    }

    TEST_FIXTURE(EngineAssembliesFixture, ClearThenFill_EmptiesEveryEntryAndTable_ThenRebuildsOnlyTheTablesBuiltBefore)
    {
        CHECK(loaded);
        FillCommonScriptingClasses(table);
        CHECK_EQUAL(size_t(kCommonScriptingClassesEntryCount), CountFilledEntries(table));
        CHECK_NOT_NULL(GetAskedFixtureClasses().touch);
        CHECK_NULL(s_NeverAskedFixtureClasses);

        ClearCommonScriptingClasses(table);
        CHECK_EQUAL(0u, CountFilledEntries(table));
        CHECK_NULL(s_AskedFixtureClasses);
        CHECK_NULL(s_NeverAskedFixtureClasses);

        FillCommonScriptingClasses(table);
        CHECK_EQUAL(size_t(kCommonScriptingClassesEntryCount), CountFilledEntries(table));
        CHECK_NOT_NULL(s_AskedFixtureClasses);
        if (s_AskedFixtureClasses != nullptr)
        {
            CHECK_EQUAL(FixtureClass("OzmarEngine", "Base"), s_AskedFixtureClasses->base);
            CHECK_EQUAL(std::string("Outer/Inner/Deep"), Describe(s_AskedFixtureClasses->deep));
            CHECK_NOT_NULL(s_AskedFixtureClasses->touch);
        }
        CHECK_NULL(s_NeverAskedFixtureClasses);
    }

    TEST_FIXTURE(EngineAssembliesFixture, Fill_TakesTheEngineImageFromTheCoreTable_AndTheCoreLibraryEntriesInPlace)
    {
        CHECK(loaded);
        FillCommonScriptingClasses(table);
        ScriptingClassPtr engineObject = CoreModuleClass("OzmarEngine", "Object");
        CHECK_EQUAL(engineObject, GetCoreScriptingClasses().Object);
        CHECK_EQUAL(scripting_class_get_image(engineObject), table.engineImage);
        CHECK_EQUAL(mono_get_enum_class(), table.enumClass);
        CHECK_EQUAL(mono_get_string_class(), table.string);
        CHECK_EQUAL(mono_get_int32_class(), table.int32);
        CHECK_EQUAL(mono_get_single_class(), table.single);
        CHECK_EQUAL(mono_get_boolean_class(), table.boolean);
        CHECK_EQUAL(scripting_array_class_get(table.single, 1), table.singleArray);
        CHECK_EQUAL(std::string("Hashtable"), std::string(scripting_class_get_name(table.hashtable)));
        CHECK_EQUAL(std::string("FixedBufferAttribute"), std::string(scripting_class_get_name(table.fixedBufferAttribute)));
        CHECK_EQUAL(std::string("get_Current"), std::string(scripting_method_get_name(table.iEnumeratorGetCurrent)));
        CHECK_EQUAL(std::string("Dispose"), std::string(scripting_method_get_name(table.iDisposableDispose)));
        CHECK_EQUAL(&GetCommonScriptingClasses(), &table);
    }

    TEST_FIXTURE(EngineAssembliesFixture, FillOverTheEngineAssemblies_MissesExactlyTheCommittedList)
    {
        CHECK(loaded);
        const std::vector<std::string> expected = ReadLines(COMMON_SCRIPTING_CLASSES_EXPECTED_MISSES);
        for (const std::string& line : expected)
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, line.c_str());
        ScopedLogRecorder log;
        ClearCommonScriptingClasses(table);
        FillCommonScriptingClasses(table);
        std::vector<std::string> misses;
        for (const std::string& message : log.Messages())
        {
            if (message.compare(0, 15, "Unable to find ") == 0)
                misses.push_back(message);
        }
        std::string expectedText, actualText;
        for (const std::string& line : expected)
            expectedText += line + "\n";
        for (const std::string& line : misses)
            actualText += line + "\n";
        CHECK_EQUAL(expectedText, actualText);
    }

    TEST_FIXTURE(EngineAssembliesFixture, CoreTable_AskedTwice_IsOneTable_WithThePlayerLoopTypesNestedInTheirPhases)
    {
        CHECK(loaded);
        FillCommonScriptingClasses(table);
        CoreScriptingClasses* core = GetCoreScriptingClassesPtr();
        CHECK_EQUAL(core, GetCoreScriptingClassesPtr());
        CHECK_EQUAL(std::string("EarlyUpdate/PollPlayerConnection"), Describe(core->EarlyUpdate_PollPlayerConnection));
        CHECK_EQUAL(std::string("PreLateUpdate/UpdateNetworkManager"), Describe(core->PreLateUpdate_UpdateNetworkManager));
        CHECK_NOT_NULL(core->SetupCoroutine_InvokeMoveNext);
        CHECK_NOT_NULL(core->ExcludeFromCoverageAttribute);
        CHECK_NOT_NULL(core->RenderTexture);
        CHECK_NOT_NULL(core->ImageEffectOpaque);
    }

    TEST_FIXTURE(EngineAssembliesFixture, PlayerLoopCallbacks_InitializeScriptingClasses_TakesAll110SystemTypesFromTheCoreTable)
    {
        CHECK(loaded);
        FillCommonScriptingClasses(table);
        ScriptingClassPtr saved[kPlayerLoopSystemCount];
        memcpy(saved, gPlayerLoopCallbacks.managedTypes, sizeof(saved));
        GetCoreScriptingClasses();
        gPlayerLoopCallbacks.InitializeScriptingClasses();
        for (int i = 0; i < kPlayerLoopSystemCount; ++i)
        {
            const PlayerLoopSystemInfo& system = kPlayerLoopSystems[i];
            CHECK_EQUAL(std::string(system.managedTypeName), Describe(gPlayerLoopCallbacks.managedTypes[i]));
            ScriptingClassPtr phase = gPlayerLoopCallbacks.managedTypes[i] != nullptr ? scripting_class_get_declaring_type(gPlayerLoopCallbacks.managedTypes[i]) : nullptr;
            CHECK(phase != nullptr && strcmp(scripting_class_get_namespace(phase), kPlayerLoopManagedNamespace) == 0);
        }
        memcpy(gPlayerLoopCallbacks.managedTypes, saved, sizeof(saved));
    }

    TEST(CoreLibraryWithoutHashtable_LogsOneError_AndFillsEveryOtherEntry)
    {
        ScopedFakeMonoRuntime runtime;
        CHECK(runtime.IsBound());
        if (!runtime.IsBound())
            return;
        FakeCatalogue::Install();
        ScopedScriptingManager scope;
        CommonScriptingClasses& table = scope.manager->GetCommonScriptingClassesTable();
        ScopedLogRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unable to find corlib type System.Collections.Hashtable");
        FillCommonScriptingClasses(table);
        CHECK_EQUAL(1u, log.CountOf("Unable to find corlib type System.Collections.Hashtable"));
        CHECK_EQUAL(1u, log.Messages().size());
        CHECK_NULL(table.hashtable);
        CHECK_EQUAL(size_t(kCommonScriptingClassesEntryCount - 1), CountFilledEntries(table));
        ClearCommonScriptingClasses(table);
        CHECK_EQUAL(0u, CountFilledEntries(table));
        FakeCatalogue::Release();
    }
}
