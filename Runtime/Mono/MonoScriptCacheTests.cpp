// The script method cache on the real runtime: the slots of fixture script
// classes and what their wrong signatures log, script types, the registry's
// reference counting, claimed slots; the lazy method cache on the real
// runtime and, where runtime calls are counted, on the recording one.
#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/hash_functions.h"
#include "Runtime/Mono/FakeMonoRuntime.h"
#include "Runtime/Mono/LazyScriptCache.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/SceneManager/LoadSceneOperation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ManagedAttributeManager.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>
#include <thread>
#include <vector>

class Collision;

using namespace ScriptingManagerTesting;

namespace
{
    // Errors written at log level (the console and the test reporter see Log).
    const uint32_t kScriptMethodErrorMode = 0x804;
    const uint32_t kWarningMode = 0x200;

    // Messages of the table tests: their own list, message i in slot 28 + i.
    struct TestMessages
    {
        enum
        {
            kCollisionEnter,
            kApplicationPause,
            kLevelWasLoaded,
            kApplicationQuit,
            kTestComponent,
            kNotForScripts,
            kCount
        };

        MessageIdentifier collisionEnter{ "OnCollisionEnter", MessageIdentifier::kSendToScriptsFastLookup, TypeOf<Collision>() };
        MessageIdentifier applicationPause{ "OnApplicationPause", MessageIdentifier::kSendToScripts, TypeOf<bool>() };
        MessageIdentifier levelWasLoaded{ "OnLevelWasLoaded", MessageIdentifier::kSendToScripts, TypeOf<int>() };
        MessageIdentifier applicationQuit{ "OnApplicationQuit", MessageIdentifier::kSendToScripts };
        MessageIdentifier testComponent{ "OnOzmarTestComponent", MessageIdentifier::kSendToScripts, TypeOf<Ozmar::Component>() };
        MessageIdentifier notForScripts{ "OnOzmarNotForScripts", MessageIdentifier::kNoOptions };
        MessageIdentifier* list[kCount] = { &collisionEnter, &applicationPause, &levelWasLoaded, &applicationQuit, &testComponent, &notForScripts };
    };

    int MessageSlot(int message)
    {
        return kFixedScriptMethodCount + message;
    }

    // A scripting manager with the engine's assemblies, the class tables and
    // the native type map; the fixture assembly; a context object.
    struct ScriptCacheFixture
    {
        ScriptCacheFixture()
            : classes(*scope.manager)
            , loaded(classes.loaded)
            , table(classes.table)
            , image(LoadTestAssembly(MONO_SCRIPT_CACHE_FIXTURE_ASSEMBLY))
            , context(CreateObjectFromCode<GameObject>())
        {
        }

        ~ScriptCacheFixture()
        {
            DestroySingleObject(context);
            if (LazyScriptCache* lazy = LazyScriptCache::Get())
                lazy->ClearCache();
        }

        ScriptingClassPtr Class(const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, "MonoScriptCacheFixture", name) : nullptr;
        }

        MonoScriptCache* Build(const char* className)
        {
            return CreateMonoScriptCacheForMessages(Class(className), context, 0, messages.list, TestMessages::kCount);
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        bool loaded;
        CommonScriptingClasses& table;
        MonoImage* image;
        GameObject* context;
        TestMessages messages;
    };

    std::string DeclaringClass(ScriptingMethodPtr method)
    {
        return method != nullptr ? scripting_class_get_name(scripting_method_get_class(method)) : "(empty)";
    }

    // Classes whose caches log nothing, built by two threads at once.
    const char* const kQuietClasses[] = { "PlainStart", "CoroutineStart", "DerivedWithUpdate", "RightPause", "AudioFilter", "RenderImageTwo" };

    void RetainQuietCaches(const ScriptCacheFixture& fixture, std::vector<MonoScriptCache*>& retained)
    {
        for (int round = 0; round < 60; ++round)
        {
            for (const char* name : kQuietClasses)
            {
                MonoScriptCacheLock lock;
                MonoScriptCache* cache = FindOrCreateMonoScriptCache(fixture.Class(name), nullptr, 0);
                cache->Retain();
                retained.push_back(cache);
            }
        }
    }

    int gCreatedCaches = 0;
    void CountCreatedCache(MonoScriptCache*)
    {
        ++gCreatedCaches;
    }

    ScriptingMethodPtr gClaimedMethod = nullptr;
    ScriptingMethodPtr ClaimStateEnter(ScriptingMethodPtr method, ScriptingClassPtr, Object*)
    {
        gClaimedMethod = method;
        return method;
    }
}

INTEGRATION_TEST_SUITE(MonoScriptCache)
{
    TEST_FIXTURE(ScriptCacheFixture, MethodTable_SlotsAndWhatWrongSignaturesLog)
    {
        CHECK(loaded && image != nullptr);
        struct Case
        {
            const char* className;
            int slot;
            const char* filledFrom; // the declaring class, or "(empty)"
            LogType logType;
            const char* logged; // nullptr: nothing
        };
        const Case cases[] = {
            { "UpdateWithParameter", kScriptMethodUpdate, "(empty)", LogType_Error, "Script error (UpdateWithParameter): Update() can not take parameters." },
            { "CoroutineStart", kScriptMethodCoroutineStart, "CoroutineStart", LogType_Log, nullptr },
            { "CoroutineStart", kScriptMethodStart, "(empty)", LogType_Log, nullptr },
            { "PlainStart", kScriptMethodStart, "PlainStart", LogType_Log, nullptr },
            { "PlainStart", kScriptMethodCoroutineStart, "PlainStart", LogType_Log, nullptr },
            { "CoroutineUpdate", kScriptMethodUpdate, "(empty)", LogType_Error, "Script error (CoroutineUpdate): Update() can not be a coroutine." },
            { "DerivedWithUpdate", kScriptMethodUpdate, "DerivedWithUpdate", LogType_Log, nullptr },
            { "DerivedWithUpdate", kScriptMethodLateUpdate, "BaseWithUpdate", LogType_Log, nullptr },
            { "OverloadsParameterlessFirst", kScriptMethodUpdate, "OverloadsParameterlessFirst", LogType_Log, nullptr },
            { "OverloadsWithParameterFirst", kScriptMethodUpdate, "(empty)", LogType_Error,
                "Script error (OverloadsWithParameterFirst): Update() can not take parameters." },
            { "StaticUpdate", kScriptMethodUpdate, "(empty)", LogType_Log, nullptr },
            { "TwoParameterCollision", MessageSlot(TestMessages::kCollisionEnter), "(empty)", LogType_Error,
                "Script error: OnCollisionEnter\nThe message must have 0 or 1 parameters.\nThe message will be ignored." },
            { "ObjectParameters", MessageSlot(TestMessages::kCollisionEnter), "ObjectParameters", LogType_Log, nullptr },
            { "ObjectParameters", MessageSlot(TestMessages::kApplicationPause), "ObjectParameters", LogType_Log, nullptr },
            { "ObjectParameters", MessageSlot(TestMessages::kTestComponent), "ObjectParameters", LogType_Log, nullptr },
            { "LevelLoaded", MessageSlot(TestMessages::kLevelWasLoaded), "LevelLoaded", LogType_Warning,
                "OnLevelWasLoaded was found on LevelLoaded\nThis message has been deprecated and will be removed in a later version of Ozmar" },
            { "RefPause", MessageSlot(TestMessages::kApplicationPause), "(empty)", LogType_Error,
                "Script error: OnApplicationPause\nref keyword is not allowed in bool parameter.\nThe message will be ignored." },
            { "OutPause", MessageSlot(TestMessages::kApplicationPause), "(empty)", LogType_Error,
                "Script error: OnApplicationPause\nout keyword is not allowed in bool parameter.\nThe message will be ignored." },
            { "WrongPause", MessageSlot(TestMessages::kApplicationPause), "(empty)", LogType_Error,
                "Script error: OnApplicationPause\nThis message parameter has to be of type: bool\nThe message will be ignored." },
            { "RightPause", MessageSlot(TestMessages::kApplicationPause), "RightPause", LogType_Log, nullptr },
            { "RightPause", MessageSlot(TestMessages::kApplicationQuit), "RightPause", LogType_Log, nullptr },
            { "QuitWithParameter", MessageSlot(TestMessages::kApplicationQuit), "(empty)", LogType_Error,
                "Script error: OnApplicationQuit\nThe message may not have any parameters.\nThe message will be ignored." },
            { "ComponentAsObject", MessageSlot(TestMessages::kTestComponent), "ComponentAsObject", LogType_Log, nullptr },
            { "ComponentAsTransform", MessageSlot(TestMessages::kTestComponent), "(empty)", LogType_Error,
                "Script error: OnOzmarTestComponent\nThis message parameter has to be of type: Component\nThe message will be ignored." },
            { "NotForScripts", MessageSlot(TestMessages::kNotForScripts), "(empty)", LogType_Log, nullptr },
            { "RenderImageOne", kScriptMethodRenderImageFilter, "(empty)", LogType_Error,
                "Script error (RenderImageOne): OnRenderImage.\nThe function must have exactly 2 parameters.\nThe function will be ignored." },
            { "RenderImageTwo", kScriptMethodRenderImageFilter, "RenderImageTwo", LogType_Log, nullptr },
            { "RenderImageWrongType", kScriptMethodRenderImageFilter, "(empty)", LogType_Error,
                "Script error(RenderImageWrongType): OnRenderImage.\nThe function parameters have to be of type: RenderTexture and RenderTexture.\nThe function will be ignored." },
            { "AudioFilter", kScriptMethodAudioFilterRead, "AudioFilter", LogType_Log, nullptr },
        };
        for (const Case& testCase : cases)
        {
            const std::string what = std::string(testCase.className) + " slot " + std::to_string(testCase.slot);
            if (testCase.logged != nullptr)
                ExpectFailureTriggeredByTest(testCase.logType == LogType_Warning ? Testing::kExpectFailureWarning : Testing::kExpectFailureLog, testCase.logged);
            ScopedLogRecordRecorder recorder;
            MonoScriptCache* cache = Build(testCase.className);
            CHECK_EQUAL(what + ": type 0", what + ": type " + std::to_string(int(cache->GetScriptType())));
            CHECK_EQUAL(size_t(kFixedScriptMethodCount + TestMessages::kCount), cache->GetMethods().size());
            CHECK_EQUAL(what + ": " + testCase.filledFrom, what + ": " + DeclaringClass(cache->GetMethod(testCase.slot)));

            const std::vector<RecordedLogEntry>& records = recorder.Records();
            CHECK_EQUAL(what + ": " + std::to_string(testCase.logged != nullptr ? 1 : 0) + " records", what + ": " + std::to_string(records.size()) + " records");
            if (testCase.logged != nullptr && records.size() == 1)
            {
                CHECK_EQUAL(std::string(testCase.logged), records[0].message);
                CHECK_EQUAL(testCase.logType == LogType_Warning ? kWarningMode : kScriptMethodErrorMode, records[0].mode);
                CHECK_EQUAL(context->GetInstanceID(), records[0].instanceID);
            }
            cache->Release();
        }
    }

    TEST_FIXTURE(ScriptCacheFixture, ScriptType_ErrorTypesGetNoMethodTable)
    {
        CHECK(loaded && image != nullptr);
        struct Case
        {
            const char* className;
            MonoScriptType type;
        };
        const Case cases[] = {
            { "PlainStart", kScriptTypeMonoBehaviourDerived },
            { "ScriptObject", kScriptTypeScriptableObjectDerived },
            { "AbstractScript", kScriptTypeClassIsAbstract },
            { "GenericScript`1", kScriptTypeClassIsGeneric },
            { "NotAScript", kScriptTypeClassNotDerivedFromMonoBehaviour },
        };
        for (const Case& testCase : cases)
        {
            CHECK_NOT_NULL(Class(testCase.className));
            MonoScriptCache* cache = Build(testCase.className);
            const std::string what(testCase.className);
            CHECK_EQUAL(what + ": " + std::to_string(int(testCase.type)), what + ": " + std::to_string(int(cache->GetScriptType())));
            CHECK_EQUAL(what + (IsValidScriptType(testCase.type) ? ": table" : ": no table"), what + (cache->GetMethods().empty() ? ": no table" : ": table"));
            CHECK_EQUAL(1, cache->RefCount());
            cache->Release();
        }

        MonoScriptCache* nothing = CreateMonoScriptCache(nullptr, context, 5);
        CHECK_EQUAL(int(kScriptTypeNothing), int(nothing->GetScriptType()));
        CHECK(nothing->GetMethods().empty());
        CHECK_NULL(nothing->GetMethod(kScriptMethodUpdate));
        CHECK_NULL(nothing->GetClass());
        CHECK_EQUAL(5, nothing->GetExecutionOrder());
        CHECK_NULL(nothing->GetSerializationData());
        CHECK(!nothing->IsStateMachineBehaviour() && !nothing->IsSharedBetweenAnimators());
        nothing->Release();

        CHECK(!IsValidScriptType(kScriptTypeNotInitialized));
        CHECK(IsValidScriptType(kScriptTypeEditorScriptableObjectDerived));
    }

    TEST_FIXTURE(ScriptCacheFixture, Registry_HoldsOneReference_TheLastUserReleaseFreesTheCache_AndTheNextRequestBuildsANewOne)
    {
        CHECK(loaded && image != nullptr);
        gCreatedCaches = 0;
        GlobalCallbacks::Get().createMonoScriptCache.Register(&CountCreatedCache);
        const ScriptingClassPtr klass = Class("PlainStart");
        const int64_t key = MonoScriptCache::KeyForClass(klass);

        MonoScriptCache* cache = FindOrCreateMonoScriptCache(klass, context, 0);
        CHECK_EQUAL(1, gCreatedCaches);
        CHECK_EQUAL(1, cache->RefCount());
        CHECK_NULL(scope.manager->GetMonoScriptCache(key));
        cache->Retain(); // the first user's reference; the registry keeps the first
        CHECK_EQUAL(2, cache->RefCount());
        CHECK_EQUAL(cache, scope.manager->GetMonoScriptCache(key));

        // Found again: no reference is taken, a nonzero order overwrites.
        CHECK_EQUAL(cache, FindOrCreateMonoScriptCache(klass, context, 7));
        CHECK_EQUAL(7, cache->GetExecutionOrder());
        CHECK_EQUAL(cache, FindOrCreateMonoScriptCache(klass, context, 0));
        CHECK_EQUAL(7, cache->GetExecutionOrder());
        CHECK_EQUAL(1, gCreatedCaches);
        CHECK_EQUAL(2, cache->RefCount());

        cache->Retain();
        cache->Release();
        CHECK_EQUAL(cache, scope.manager->GetMonoScriptCache(key));
        cache->Release(); // the last user's: the registry lets go too
        CHECK_NULL(scope.manager->GetMonoScriptCache(key));

        MonoScriptCache* rebuilt = FindOrCreateMonoScriptCache(klass, context, 0);
        CHECK_EQUAL(2, gCreatedCaches);
        CHECK_EQUAL(0, rebuilt->GetExecutionOrder());
        rebuilt->Release();

        // Error types skip the creation callbacks.
        MonoScriptCache* nothing = FindOrCreateMonoScriptCache(nullptr, context, 0);
        CHECK_EQUAL(2, gCreatedCaches);
        nothing->Release();
        GlobalCallbacks::Get().createMonoScriptCache.Unregister(&CountCreatedCache);
    }

    TEST_FIXTURE(ScriptCacheFixture, CachesBuiltOnALoadingThread_AndTheMainThread_AreOnePerClass)
    {
        CHECK(loaded && image != nullptr);
        std::vector<MonoScriptCache*> loadingRetained;
        std::vector<MonoScriptCache*> mainRetained;
        MonoDomain* const domain = mono_domain_get();
        const ScriptCacheFixture& fixture = *this;
        std::thread loading([&fixture, &loadingRetained, domain] {
            MonoThread* const thread = mono_thread_attach(domain);
            RetainQuietCaches(fixture, loadingRetained);
            mono_thread_detach(thread);
        });
        RetainQuietCaches(fixture, mainRetained);
        loading.join();

        for (const char* name : kQuietClasses)
        {
            MonoScriptCache* registered = scope.manager->GetMonoScriptCache(MonoScriptCache::KeyForClass(Class(name)));
            CHECK_NOT_NULL(registered);
            CHECK_EQUAL(int(kScriptTypeMonoBehaviourDerived), int(registered->GetScriptType()));
            CHECK_EQUAL(1 + 2 * 60, registered->RefCount());
        }
        CHECK_EQUAL(std::string("DerivedWithUpdate"),
            DeclaringClass(scope.manager->GetMonoScriptCache(MonoScriptCache::KeyForClass(Class("DerivedWithUpdate")))->GetMethod(kScriptMethodUpdate)));
        for (MonoScriptCache* cache : loadingRetained)
            cache->Release();
        for (MonoScriptCache* cache : mainRetained)
            cache->Release();
        for (const char* name : kQuietClasses)
            CHECK_NULL(scope.manager->GetMonoScriptCache(MonoScriptCache::KeyForClass(Class(name))));
    }

    TEST_FIXTURE(ScriptCacheFixture, ExecutionOrder_ZeroTakesTheClassesDefaultExecutionOrder_AnotherStays)
    {
        CHECK(loaded && image != nullptr);
        const bool ownsManager = GetManagedAttributeManager() == nullptr;
        if (ownsManager)
            ManagedAttributeManager::InitializeClass();
        struct Case
        {
            const char* className;
            int given;
            int expected;
        };
        const Case cases[] = { { "OrderedScript", 0, -20 }, { "OrderedScript", 5, 5 }, { "PlainStart", 0, 0 } };
        for (const Case& testCase : cases)
        {
            MonoScriptCache* cache = CreateMonoScriptCache(Class(testCase.className), context, testCase.given);
            const std::string what = std::string(testCase.className) + " given " + std::to_string(testCase.given);
            CHECK_EQUAL(what + ": " + std::to_string(testCase.expected), what + ": " + std::to_string(cache->GetExecutionOrder()));
            cache->Release();
        }
        ManagedAttributeManager::ClearCaches();
        if (ownsManager)
            ManagedAttributeManager::CleanupClass();
    }

    TEST_FIXTURE(ScriptCacheFixture, EngineMessages_GetTheSlotsAfterTheFixedOnes)
    {
        CHECK(loaded && image != nullptr);
        const int levelSlot = kFixedScriptMethodCount + kLevelWasLoaded.GetMessageID();
        CHECK(kLevelWasLoaded.GetMessageID() >= 0);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "OnLevelWasLoaded was found on LevelLoaded\n");
        MonoScriptCache* cache = CreateMonoScriptCache(Class("LevelLoaded"), context, 0);
        CHECK_EQUAL(size_t(kFixedScriptMethodCount) + MessageHandler::Get().GetMessageCount(), cache->GetMethods().size());
        CHECK_EQUAL(std::string("LevelLoaded"), DeclaringClass(cache->GetMethod(levelSlot)));
        cache->Release();
    }

    TEST_FIXTURE(ScriptCacheFixture, RegisterValidateMethodCallback_NamesAnEmptySlot_ForCachesBuiltAfterwards)
    {
        CHECK(loaded && image != nullptr);
        const int slot = kScriptMethodFirstRegistered;
        CHECK_EQUAL(std::string(""), std::string(GetScriptMethodName(slot)));
        MonoScriptCache* before = Build("StateEnter");
        CHECK_NULL(before->GetMethod(slot));

        gClaimedMethod = nullptr;
        RegisterValidateMethodCallback(slot, &ClaimStateEnter, "OnStateEnter");
        MonoScriptCache* after = Build("StateEnter");
        RegisterValidateMethodCallback(slot, nullptr, nullptr);
        CHECK_EQUAL(std::string("StateEnter"), DeclaringClass(after->GetMethod(slot)));
        CHECK(gClaimedMethod == after->GetMethod(slot));
        CHECK_NULL(before->GetMethod(slot));
        CHECK_EQUAL(std::string(""), std::string(GetScriptMethodName(slot)));
        CHECK_EQUAL(std::string("OnRenderImage"), std::string(GetScriptMethodName(kScriptMethodRenderImageFilter)));
        before->Release();
        after->Release();
    }

    TEST_FIXTURE(ScriptCacheFixture, CheckMethodParameters_CountsThenClasses)
    {
        CHECK(loaded && image != nullptr);
        const ScriptingClassPtr klass = Class("AudioFilter");
        const ScriptingMethodPtr method = scripting_class_get_method_from_name(klass, "OnAudioFilterRead", -1);
        CHECK(Check2MethodParameters(method, klass, table.singleArray, table.int32, context, *scope.manager));

        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog,
            "Script error (AudioFilter): OnAudioFilterRead.\nThe function must have exactly 3 parameters.\nThe function will be ignored.");
        CHECK(!Check3MethodParameters(method, klass, table.singleArray, table.int32, table.int32, context, *scope.manager));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog,
            "Script error(AudioFilter): OnAudioFilterRead.\nThe function parameters have to be of type: Int32 and Int32.\nThe function will be ignored.");
        CHECK(!Check2MethodParameters(method, klass, table.int32, table.int32, context, *scope.manager));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "The function must have exactly 4 parameters.");
        CHECK(!Check4MethodParameters(method, klass, table.int32, table.int32, table.int32, table.int32, nullptr, *scope.manager));

        // System.Object as the parameter accepts any class.
        const ScriptingClassPtr objects = Class("ObjectParameters");
        const ScriptingMethodPtr takesObject = scripting_class_get_method_from_name(objects, "OnCollisionEnter", -1);
        const ScriptingClassPtr expected[] = { table.string };
        CHECK(CheckMethodParameters(takesObject, objects, expected, 1, context, *scope.manager));
    }

    TEST_FIXTURE(ScriptCacheFixture, FindMethodCached_TwoNamesOfOneHash_EachGiveTheirOwnMethod)
    {
        CHECK(loaded && image != nullptr);
        const char* const first = "Method16992";
        const char* const second = "Method120989";
        CHECK_EQUAL(core::detail::hash_bytes(first, strlen(first)), core::detail::hash_bytes(second, strlen(second)));
        const ScriptingClassPtr klass = Class("HashTwins");
        const ScriptingMethodPtr firstMethod = Scripting::FindMethodCached(klass, first);
        const ScriptingMethodPtr secondMethod = Scripting::FindMethodCached(klass, second);
        CHECK(firstMethod != nullptr && secondMethod != nullptr);
        CHECK_EQUAL(std::string(first), std::string(scripting_method_get_name(firstMethod)));
        CHECK_EQUAL(std::string(second), std::string(scripting_method_get_name(secondMethod)));
        CHECK(firstMethod == Scripting::FindMethodCached(klass, first));
        CHECK(secondMethod == Scripting::FindMethodCached(klass, second));
        // Instance methods of the bases too; misses are kept as well.
        CHECK_EQUAL(std::string("BaseWithUpdate"), DeclaringClass(Scripting::FindMethodCached(Class("DerivedWithUpdate"), "LateUpdate")));
        CHECK_NULL(Scripting::FindMethodCached(klass, "NoSuchMethod"));
        CHECK_EQUAL(size_t(4), LazyScriptCache::Get()->GetEntryCount());
    }
}

UNIT_TEST_SUITE(LazyScriptCache)
{
    TEST(FindMethodCached_ASecondLookupMakesNoRuntimeCall_AndADomainReloadEmptiesTheCache)
    {
        ScopedFakeMonoRuntime fake;
        CHECK(fake.IsBound());
        LazyScriptCache* cache = LazyScriptCache::Get();
        CHECK_NOT_NULL(cache);
        MonoClass* const klass = reinterpret_cast<MonoClass*>(uintptr_t(0x4000));
        fake.Reset("mono_class_get_methods,mono_class_get_parent");
        CHECK_NULL(Scripting::FindMethodCached(klass, "Missing"));
        CHECK(fake.CountCalls("mono_class_get_methods") > 0);
        fake.Reset("mono_class_get_methods,mono_class_get_parent");
        CHECK_NULL(Scripting::FindMethodCached(klass, "Missing"));
        CHECK_EQUAL(std::string(""), fake.Log());
        CHECK_EQUAL(size_t(1), cache->GetEntryCount());

        GlobalCallbacks::Get().didReloadMonoDomain.Invoke(false);
        CHECK_EQUAL(size_t(0), cache->GetEntryCount());
        CHECK_NULL(Scripting::FindMethodCached(klass, "Missing"));
        CHECK(fake.CountCalls("mono_class_get_methods") > 0);
        cache->ClearCache();
    }
}
