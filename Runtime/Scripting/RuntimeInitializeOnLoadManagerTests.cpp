// The run-on-load manager: its stored form against bytes laid out from its
// field tables (corrupt data included) and as the data-folder builder writes
// it, its place in the first loading step of the global managers, and the
// methods it runs on the real runtime over the C# fixture: order, skipped
// records, throwers, the scene-load modes and the start-up callbacks.
#include "Runtime/Scripting/RuntimeInitializeOnLoadManager.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/SceneManager/SceneLoadingMode.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/RuntimeInitializeOnLoadManagerTestSupport.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTreeTransfer.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/TransformTestFixture.h"
#include "Tools/DataFolderBuilder/StoredFieldsTestSupport.h"

#include <string>
#include <vector>

namespace
{
    using namespace RuntimeInitializeOnLoadTesting;
    using namespace StreamedBinaryTestSupport;

    const char kFixtureAssembly[] = "RuntimeInitializeOnLoadFixture.dll";

    struct ScopedManager
    {
        ScopedManager() : manager(*NewManager()) {}
        ~ScopedManager() { DestroySingleObject(&manager); }
        RuntimeInitializeOnLoadManager& manager;
    };

    std::string Joined(const dynamic_array<int32_t>& values)
    {
        std::string text;
        for (int32_t value : values)
            text += std::string(text.empty() ? "" : ",") + std::to_string(value);
        return text;
    }

    // The ten order lists in stored order, each as "a,b".
    std::vector<std::string> StoredOrderLists(const RuntimeInitializeOnLoadManager& manager)
    {
        const RuntimeInitializeLoadType types[] = { kBeforeSceneLoad, kAfterSceneLoad, kAfterAssembliesLoaded, kBeforeSplashScreen, kSubsystemRegistration };
        std::vector<std::string> lists;
        for (RuntimeInitializeLoadType type : types)
        {
            if (type == kBeforeSceneLoad || type == kAfterSceneLoad)
            {
                // Both engine lists come before both game lists.
                continue;
            }
            lists.push_back(Joined(*manager.GetExecutionOrders(type, true)));
            lists.push_back(Joined(*manager.GetExecutionOrders(type, false)));
        }
        lists.insert(lists.begin(), { Joined(*manager.GetExecutionOrders(kBeforeSceneLoad, true)), Joined(*manager.GetExecutionOrders(kAfterSceneLoad, true)),
                                        Joined(*manager.GetExecutionOrders(kBeforeSceneLoad, false)), Joined(*manager.GetExecutionOrders(kAfterSceneLoad, false)) });
        return lists;
    }

    // Two assemblies, one namespace, one class, two methods, the ten lists.
    LaidOutBytes SampleBytes()
    {
        LaidOutBytes bytes;
        bytes.Strings({ "OzmarEngine.CoreModule.dll", "Assembly-CSharp.dll" }).Strings({ "Game.Boot" });
        bytes.Int(1).ClassInfo(1, 0, "Starter", 2, 0, false);
        bytes.Int(2).ClassMethodInfo(0, "Early", 0).ClassMethodInfo(0, "Late", 1);
        bytes.Ints({}).Ints({}).Ints({ 0 }).Ints({ 1 }).Ints({}).Ints({ 1, 0 }).Ints({}).Ints({ 0 }).Ints({}).Ints({ 1 });
        return bytes;
    }

    void CheckSampleValues(const RuntimeInitializeOnLoadManager& manager)
    {
        CHECK_EQUAL(2u, manager.GetAssemblyNames().size());
        if (manager.GetAssemblyNames().size() == 2)
        {
            CHECK_EQUAL(core::string("OzmarEngine.CoreModule.dll"), manager.GetAssemblyNames()[0]);
            CHECK_EQUAL(core::string("Assembly-CSharp.dll"), manager.GetAssemblyNames()[1]);
        }
        CHECK_EQUAL(1u, manager.GetNamespaceNames().size());
        CHECK_EQUAL(1u, manager.GetClassInfos().size());
        CHECK_EQUAL(2u, manager.GetClassMethodInfos().size());
        if (manager.GetNamespaceNames().size() != 1 || manager.GetClassInfos().size() != 1 || manager.GetClassMethodInfos().size() != 2)
            return;
        CHECK_EQUAL(core::string("Game.Boot"), manager.GetNamespaceNames()[0]);
        const RuntimeInitializeOnLoadManager::ClassInfo& klass = manager.GetClassInfos()[0];
        CHECK_EQUAL(1, klass.m_AssemblyNameIndex);
        CHECK_EQUAL(0, klass.m_NamespaceIndex);
        CHECK_EQUAL(core::string("Starter"), klass.m_ClassName);
        CHECK_EQUAL(2, klass.m_NumOfMethods);
        CHECK_EQUAL(0, klass.m_MethodIndex);
        CHECK(!klass.m_IsOzmarClass);
        CHECK_EQUAL(core::string("Early"), manager.GetClassMethodInfos()[0].m_MethodName);
        CHECK_EQUAL(0, manager.GetClassMethodInfos()[0].m_ClassIndex);
        CHECK_EQUAL(core::string("Late"), manager.GetClassMethodInfos()[1].m_MethodName);
        CHECK_EQUAL(1, manager.GetClassMethodInfos()[1].m_OrderNumber);
        const std::vector<std::string> expected = { "", "", "0", "1", "", "1,0", "", "0", "", "1" };
        CHECK(expected == StoredOrderLists(manager));
    }

    // The engine's assemblies and the fixture's in a scripting manager, a
    // manager in slot 16 with the fixture's methods as records 0 to 3, and
    // the record of what ran.
    struct RunFixture : TestFixtureBase
    {
        RunFixture()
            : loaded(ScriptingManagerTesting::AddEngineAssemblies(*scope.manager))
            , table(scope.manager->GetCommonScriptingClassesTable())
            , image(LoadTestAssembly(RUN_ON_LOAD_FIXTURE_ASSEMBLY))
            , saved(GetManagerPtrFromContext(ManagerContext::kRuntimeInitializeOnLoadManager))
            , manager(*NewManager())
        {
            CHECK(loaded && image != nullptr);
            if (loaded)
                FillCommonScriptingClasses(table);
            if (image != nullptr)
                scope.manager->AddAssembly(kFixtureAssembly, 0, image);
            manager.AssemblyNames().push_back(core::string("OzmarEngine.CoreModule.dll"));
            manager.AssemblyNames().push_back(core::string(kFixtureAssembly));
            manager.NamespaceNames().push_back(core::string("RunOnLoadFixture"));
            AddClass(1, "EngineSide");
            AddClass(1, "GameSide");
            AddClass(1, "Removed");
            AddMethod(0, "First");  // 0
            AddMethod(1, "Run");    // 1
            AddMethod(1, "Throw");  // 2
            AddMethod(2, "Run");    // 3: its class is not in the assembly
            AddMethod(1, "Again");  // 4
            SetManagerPtrInContext(ManagerContext::kRuntimeInitializeOnLoadManager, &manager);
            Taken();
        }

        ~RunFixture()
        {
            SetManagerPtrInContext(ManagerContext::kRuntimeInitializeOnLoadManager, saved);
            DestroySingleObject(&manager);
            if (loaded)
                ClearCommonScriptingClasses(table);
        }

        void AddClass(int32_t assembly, const char* name)
        {
            RuntimeInitializeOnLoadManager::ClassInfo info;
            info.m_AssemblyNameIndex = assembly;
            info.m_ClassName = name;
            manager.ClassInfos().push_back(info);
        }

        void AddMethod(int32_t klass, const char* name)
        {
            RuntimeInitializeOnLoadManager::ClassMethodInfo info;
            info.m_ClassIndex = klass;
            info.m_MethodName = name;
            manager.ClassMethodInfos().push_back(info);
        }

        void Set(RuntimeInitializeLoadType type, bool engine, const std::vector<int32_t>& orders)
        {
            manager.GetExecutionOrders(type, engine)->assign(orders.data(), orders.data() + orders.size());
        }

        // What ran since the last call.
        std::string Taken()
        {
            ScriptingInvocation take(kFixtureAssembly, "RunOnLoadFixture", "Record", "Take");
            return scripting_cpp_string_for(take.Invoke<ScriptingStringPtr>()).c_str();
        }

        ScriptingManagerTesting::ScopedScriptingManager scope;
        bool loaded;
        CommonScriptingClasses& table;
        ScriptingImagePtr image;
        Object* saved;
        RuntimeInitializeOnLoadManager& manager;
    };
}

UNIT_TEST_SUITE(RuntimeInitializeOnLoadManager)
{
    TEST(StreamedForm_HandBuiltVersion1Bytes_ReadIntoExactlyTheListedValues_AndWriteBackAlike)
    {
        ScopedManager scope;
        LaidOutBytes stored = SampleBytes();
        CHECK_EQUAL(stored.bytes.size(), ReadStreamed(scope.manager, stored.bytes));
        CheckSampleValues(scope.manager);
        CHECK_EQUAL(HexFromBytes(stored.bytes), WriteObjectAsHex(scope.manager));
    }

    TEST(StreamedForm_EngineClassFlag_IsOneBytePaddedToFour)
    {
        ScopedManager scope;
        LaidOutBytes stored;
        stored.Strings({ "A.dll" }).Strings({ "" }).Int(1).ClassInfo(0, 0, "Boot", 1, 0, true).Int(0);
        for (int list = 0; list < 10; ++list)
            stored.Ints({});
        CHECK_EQUAL(stored.bytes.size(), ReadStreamed(scope.manager, stored.bytes));
        CHECK_EQUAL(1u, scope.manager.GetClassInfos().size());
        if (scope.manager.GetClassInfos().size() == 1)
            CHECK(scope.manager.GetClassInfos()[0].m_IsOzmarClass);
        CHECK_EQUAL(HexFromBytes(stored.bytes), WriteObjectAsHex(scope.manager));
    }

    TEST(CorruptStreams_FailCleanly_WithNoListLongerThanTheBytes)
    {
        struct Case
        {
            const char* what;
            LaidOutBytes bytes;
        };
        Case cases[5] = {
            { "assembly count 0x7FFFFFFF", {} },
            { "string length past the end", {} },
            { "stream cut inside a class record", {} },
            { "method count 0x7FFFFFFF", {} },
            { "order count past the end", {} },
        };
        cases[0].bytes.Int(0x7FFFFFFF).String("A.dll");
        cases[1].bytes.Int(1).Int(1000).Int(0x41414141);
        cases[2].bytes.Strings({ "A.dll" }).Strings({ "N" }).Int(1).Int(0).Int(0).String("Starter").Int(1);
        cases[3].bytes.Strings({}).Strings({}).Int(0).Int(0x7FFFFFFF).ClassMethodInfo(0, "M", 0);
        cases[4].bytes.Strings({}).Strings({}).Int(0).Int(0).Int(1000).Int(1);
        for (Case& c : cases)
        {
            ScopedManager scope;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            ReadStreamed(scope.manager, c.bytes.bytes);
            const size_t size = c.bytes.bytes.size();
            const RuntimeInitializeOnLoadManager& m = scope.manager;
            const bool bounded = m.GetAssemblyNames().size() <= size / 4 && m.GetClassInfos().size() <= size / 4 && m.GetClassMethodInfos().size() <= size / 4
                && m.GetExecutionOrders(kBeforeSceneLoad, true)->size() <= size / 4;
            CHECK_EQUAL(std::string(c.what) + ": bounded", std::string(c.what) + (bounded ? ": bounded" : ": too long"));
            // Whatever was read runs without touching a missing record.
            scope.manager.ExecuteInitializeOnLoad(kBeforeSceneLoad);
        }
    }

    TEST(TypeTree_IsVersion1_WithTheRecordsNamedClassInfoAndClassMethodInfo)
    {
        ScopedManager scope;
        TypeTree tree(kMemTypeTree, false);
        GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, &scope.manager, int(sizeof(RuntimeInitializeOnLoadManager)));
        scope.manager.VirtualRedirectTransfer(transfer);
        CHECK_EQUAL(1, int(tree.Root().GetNode()->m_Version));
        const std::vector<std::string> expected = { "m_AssemblyNames:vector", "m_NamespaceNames:vector", "m_ClassInfos:vector", "m_ClassMethodInfos:vector",
            "m_BeforeOzmarMethodExecutionOrders:vector", "m_AfterOzmarMethodExecutionOrders:vector", "m_BeforeMethodExecutionOrders:vector",
            "m_AfterMethodExecutionOrders:vector", "m_AfterAssembliesLoadedOzmarMethodExecutionOrders:vector",
            "m_AfterAssembliesLoadedMethodExecutionOrders:vector", "m_BeforeSplashScreenOzmarMethodExecutionOrders:vector",
            "m_BeforeSplashScreenMethodExecutionOrders:vector", "m_SubsystemRegistrationOzmarMethodExecutionOrders:vector",
            "m_SubsystemRegistrationMethodExecutionOrders:vector" };
        CHECK(expected == StoredFieldsTestSupport::ChildrenOf(tree.Root()));
        core::string text(kMemString);
        tree.Root().DebugPrint(text, 0, DebugPrintInstructions(kDebugPrintName | kDebugPrintType));
        const std::string printed(text.c_str());
        CHECK(printed.find("\t\t\tdata Type:ClassInfo\n"
                           "\t\t\t\tm_AssemblyNameIndex Type:int\n"
                           "\t\t\t\tm_NamespaceIndex Type:int\n"
                           "\t\t\t\tm_ClassName Type:string\n"
                           "\t\t\t\t\tArray Type:Array\n"
                           "\t\t\t\t\t\tsize Type:int\n"
                           "\t\t\t\t\t\tdata Type:char\n"
                           "\t\t\t\tm_NumOfMethods Type:int\n"
                           "\t\t\t\tm_MethodIndex Type:int\n"
                           "\t\t\t\tm_IsOzmarClass Type:bool\n")
            != std::string::npos);
        CHECK(printed.find("\t\t\tdata Type:ClassMethodInfo\n"
                           "\t\t\t\tm_ClassIndex Type:int\n"
                           "\t\t\t\tm_MethodName Type:string\n"
                           "\t\t\t\t\tArray Type:Array\n"
                           "\t\t\t\t\t\tsize Type:int\n"
                           "\t\t\t\t\t\tdata Type:char\n"
                           "\t\t\t\tm_OrderNumber Type:int\n")
            != std::string::npos);
    }

    TEST(DataFolderBuilderOutput_ReadByTheTypeTreeReader_GivesTheStoredLists)
    {
        ScopedManager scope;
        const char kFields[] = R"([
            {"name":"m_AssemblyNames","type":"vector","element":{"type":"string"},"value":["OzmarEngine.CoreModule.dll","Assembly-CSharp.dll"]},
            {"name":"m_NamespaceNames","type":"vector","element":{"type":"string"},"value":["Game.Boot"]},
            {"name":"m_ClassInfos","type":"vector","element":{"type":"ClassInfo","fields":[
                {"name":"m_AssemblyNameIndex","type":"int"},{"name":"m_NamespaceIndex","type":"int"},{"name":"m_ClassName","type":"string"},
                {"name":"m_NumOfMethods","type":"int"},{"name":"m_MethodIndex","type":"int"},{"name":"m_IsOzmarClass","type":"bool","align":true}]},
             "value":[{"m_AssemblyNameIndex":1,"m_NamespaceIndex":0,"m_ClassName":"Starter","m_NumOfMethods":2,"m_MethodIndex":0,"m_IsOzmarClass":false}]},
            {"name":"m_ClassMethodInfos","type":"vector","element":{"type":"ClassMethodInfo","fields":[
                {"name":"m_ClassIndex","type":"int"},{"name":"m_MethodName","type":"string"},{"name":"m_OrderNumber","type":"int"}]},
             "value":[{"m_ClassIndex":0,"m_MethodName":"Early","m_OrderNumber":0},{"m_ClassIndex":0,"m_MethodName":"Late","m_OrderNumber":1}]},
            {"name":"m_BeforeMethodExecutionOrders","type":"vector","element":{"type":"int"},"value":[0]},
            {"name":"m_AfterMethodExecutionOrders","type":"vector","element":{"type":"int"},"value":[1]},
            {"name":"m_AfterAssembliesLoadedMethodExecutionOrders","type":"vector","element":{"type":"int"},"value":[1,0]},
            {"name":"m_BeforeSplashScreenMethodExecutionOrders","type":"vector","element":{"type":"int"},"value":[0]},
            {"name":"m_SubsystemRegistrationMethodExecutionOrders","type":"vector","element":{"type":"int"},"value":[1]}])";
        StoredFieldsTestSupport::SafeReadFields(scope.manager, "RuntimeInitializeOnLoadManager", kFields, 1);
        CheckSampleValues(scope.manager);
    }

    TEST_FIXTURE(RunFixture, EngineMethod_RunsBeforeTheGameMethodOfTheSameLoadType)
    {
        Set(kBeforeSplashScreen, false, { 1 });
        Set(kBeforeSplashScreen, true, { 0 });
        manager.ExecuteInitializeOnLoad(kBeforeSplashScreen);
        CHECK_EQUAL("engine,game", Taken());
    }

    TEST_FIXTURE(RunFixture, MissingClassesMethodsAndIndexesOutsideTheirArrays_AreSkippedSilently_AndTheFollowingMethodsRun)
    {
        AddMethod(1, "NoSuchMethod"); // 5
        AddMethod(7, "Run");          // 6: class index outside
        AddMethod(-1, "Run");         // 7
        manager.ClassInfos().push_back(manager.GetClassInfos()[1]);
        manager.ClassInfos().back().m_AssemblyNameIndex = 9;
        AddMethod(3, "Run");          // 8: assembly index outside
        manager.ClassInfos().push_back(manager.GetClassInfos()[1]);
        manager.ClassInfos().back().m_NamespaceIndex = -2;
        AddMethod(4, "Run");          // 9: namespace index outside
        Set(kAfterAssembliesLoaded, false, { 3, 1, 5, 6, 7, 8, 9, 99, -1, 4 });
        manager.ExecuteInitializeOnLoad(kAfterAssembliesLoaded);
        CHECK_EQUAL("game,again", Taken());
    }

    TEST_FIXTURE(RunFixture, Thrower_IsLoggedOnce_AndTheFollowingMethodsRun)
    {
        Set(kSubsystemRegistration, false, { 2, 1 });
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: thrown on load");
        manager.ExecuteInitializeOnLoad(kSubsystemRegistration);
        CHECK_EQUAL("throw,game", Taken());
    }

    TEST_FIXTURE(RunFixture, LoadTypeFive_RunsNothing)
    {
        const RuntimeInitializeLoadType types[] = { kAfterSceneLoad, kBeforeSceneLoad, kAfterAssembliesLoaded, kBeforeSplashScreen, kSubsystemRegistration };
        for (RuntimeInitializeLoadType type : types)
        {
            Set(type, true, { 0 });
            Set(type, false, { 1 });
        }
        manager.ExecuteInitializeOnLoad(RuntimeInitializeLoadType(5));
        manager.ExecuteInitializeOnLoad(RuntimeInitializeLoadType(-1));
        CHECK_EQUAL("", Taken());
        CHECK(manager.GetExecutionOrders(RuntimeInitializeLoadType(5), false) == nullptr);
    }

    TEST_FIXTURE(RunFixture, FirstScene_BuildsTransformHierarchiesAheadOfAwake_OnlyWithGameBeforeSceneLoadMethods)
    {
        Transform* transform = NewTestTransform(*this, "loaded", true);
        transform->ClearTransformHierarchyAndApplyToSerializedData();
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(*transform);

        Set(kBeforeSceneLoad, true, { 0 });
        RuntimeInitializeOnSceneLoadedBeforeAwake(0, queue, kSceneLoadFirstScene);
        CHECK_EQUAL("engine", Taken());
        CHECK(transform->GetTransformAccessNoSync().hierarchy == nullptr);

        Set(kBeforeSceneLoad, false, { 1 });
        RuntimeInitializeOnSceneLoadedBeforeAwake(0, queue, kSceneLoadFirstScene);
        CHECK_EQUAL("engine,game", Taken());
        CHECK(transform->GetTransformAccessNoSync().hierarchy != nullptr);
    }

    TEST_FIXTURE(RunFixture, SceneLoadTypes_RunOnlyInTheFirstSceneModes_ModeFourRunningTheStartUpTypesFirst)
    {
        Set(kSubsystemRegistration, false, { 0 });
        Set(kAfterAssembliesLoaded, false, { 4 });
        Set(kBeforeSplashScreen, false, { 1 });
        Set(kBeforeSceneLoad, false, { 1 });
        Set(kAfterSceneLoad, false, { 4 });
        AwakeFromLoadQueue queue(kMemTempAlloc);
        const SceneLoadingMode quiet[] = { kSceneLoadSingle, kSceneLoadAdditive, kSceneOpenEditor, kSceneOpenAdditiveEditor, kSceneLoadPreview };
        for (SceneLoadingMode mode : quiet)
        {
            RuntimeInitializeOnSceneLoadedBeforeAwake(0, queue, mode);
            RuntimeInitializeOnSceneIntegrated(mode);
        }
        CHECK_EQUAL("", Taken());
        RuntimeInitializeOnSceneLoadedBeforeAwake(0, queue, kSceneLoadFirstScene);
        RuntimeInitializeOnSceneIntegrated(kSceneLoadFirstScene);
        CHECK_EQUAL("game,again", Taken());
        RuntimeInitializeOnSceneLoadedBeforeAwake(0, queue, kSceneOpenEditorPlayMode);
        CHECK_EQUAL("engine,again,game,game", Taken());
    }

    TEST_FIXTURE(RunFixture, StartUpCallbacks_AreRegisteredByTheClass_AndRunTheirLoadTypes)
    {
        Set(kSubsystemRegistration, false, { 0 });
        Set(kAfterAssembliesLoaded, false, { 4 });
        Set(kBeforeSplashScreen, false, { 1 });
        INVOKE_GLOBAL_CALLBACK(doneInitializingEngineGraphics);
        CHECK_EQUAL("engine,again", Taken());
        INVOKE_GLOBAL_CALLBACK(playerLoadFirstScenePreAwake);
        CHECK_EQUAL("game", Taken());

        RuntimeInitializeOnLoadManager::CleanupClass();
        INVOKE_GLOBAL_CALLBACK(doneInitializingEngineGraphics);
        INVOKE_GLOBAL_CALLBACK(playerLoadFirstScenePreAwake);
        CHECK_EQUAL("", Taken());
        RuntimeInitializeOnLoadManager::InitializeClass();
    }

    TEST_FIXTURE(RunFixture, WithoutAManagerInItsSlot_NothingRuns)
    {
        Set(kAfterSceneLoad, false, { 1 });
        SetManagerPtrInContext(ManagerContext::kRuntimeInitializeOnLoadManager, nullptr);
        RuntimeInitializeOnSceneIntegrated(kSceneLoadFirstScene);
        CHECK_EQUAL("", Taken());
        SetManagerPtrInContext(ManagerContext::kRuntimeInitializeOnLoadManager, &manager);
    }
}
