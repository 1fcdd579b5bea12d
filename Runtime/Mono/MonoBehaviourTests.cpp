// The script component on the real runtime, driven through whole frames of
// the player loop: the order of its life-cycle calls, the delayed start,
// failing scripts, destruction and script objects; and its stored native
// header against hand-laid bytes, corrupt ones included.
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptableObjectCreation.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/EngineCleanup.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>

using namespace ScriptingManagerTesting;

namespace
{
    MessageIdentifier gTestIntMessage("OnOzmarTestIntMessage", MessageIdentifier::kSendToScripts, TypeOf<int>());
    MessageIdentifier gTestDisabledMessage("OnOzmarTestDisabledMessage", MessageIdentifier::kSendToScriptsNotDisabled);

    const char kDestroyImmediateInOnDestroy[] = "DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour";

    void DestroyGameObjectImmediateFromScript(MonoObject* component)
    {
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(ScriptingObjectPtr(component));
        if (object != nullptr && object->Is<Ozmar::Component>())
            DestroyObjectHighLevel(static_cast<Ozmar::Component*>(object)->GetGameObjectPtr());
    }

    size_t CountMessages(const ScopedLogRecordRecorder& log, const std::string& message)
    {
        size_t count = 0;
        for (const RecordedLogEntry& entry : log.Records())
            count += entry.message == message ? 1 : 0;
        return count;
    }

    // A script component not yet awoken, of the fixture class, with its
    // cache and a fresh instance (no constructor of its own runs).
    MonoBehaviour* NewScriptComponent(ScriptingClassPtr klass)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        behaviour->GetMonoReference().SetClass(behaviour, klass, ScriptingObjectPtr());
        return behaviour;
    }

    // Whole player-loop frames with the scripting manager, the engine's
    // class tables and the fixture scripts.
    struct LifeCycleFixture : PlayerFrameTesting::PlayerFrameFixture
    {
        LifeCycleFixture()
            : classes(*scope.manager)
            , image(LoadTestAssembly(MONO_BEHAVIOUR_FIXTURE_ASSEMBLY))
        {
            static bool registered = false;
            if (!registered)
            {
                mono_add_internal_call("MonoBehaviourFixture.Native::DestroyGameObjectImmediate",
                    reinterpret_cast<const void*>(&DestroyGameObjectImmediateFromScript));
                registered = true;
            }
            gameObject = NewTestObject<GameObject>(false);
            gameObject->Activate();
            gameObjectID = gameObject->GetInstanceID();
            Take();
        }

        ~LifeCycleFixture()
        {
            if (Object::LookUpInstanceID(gameObjectID) != nullptr)
                DestroyObjectHighLevel(gameObject);
            for (int id : scriptObjectIDs)
            {
                if (Object* object = Object::LookUpInstanceID(id))
                    DestroyObjectHighLevel(object);
            }
        }

        ScriptingClassPtr Class(const char* name) const
        {
            return image != nullptr ? scripting_class_from_name(image, "MonoBehaviourFixture", name) : nullptr;
        }

        // On the fixture's game object, awoken as a load awakes it.
        MonoBehaviour* Load(const char* className, bool enabled = true)
        {
            MonoBehaviour* behaviour = NewScriptComponent(Class(className));
            if (!enabled)
                behaviour->SetEnabled(false);
            GameObject::AddComponentInternal(*gameObject, *behaviour);
            behaviour->AwakeFromLoad(kDidLoadFromDisk);
            return behaviour;
        }

        // The calls noted since the last time, cleared.
        std::string Take() const { return TakeFixtureCalls(image); }

        std::string Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame();
            return Take();
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        MonoImage* image;
        GameObject* gameObject;
        int gameObjectID;
        std::vector<int> scriptObjectIDs;
    };
}

INTEGRATION_TEST_SUITE(MonoBehaviourLifeCycle)
{
    TEST(MonoBehaviourClass_IsRegisteredSealedWithPersistentTypeID114_AndHostsAManagedObject)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName("MonoBehaviour");
        CHECK(type == TypeOf<MonoBehaviour>());
        CHECK_EQUAL(114, type->GetPersistentTypeID());
        CHECK(type->IsSealed());
        CHECK(type->GetBaseClass() == TypeOf<Behaviour>());
        CHECK(TypeHostsManagedObject(*type));
    }

    TEST_FIXTURE(LifeCycleFixture, AwakeOnEnableAndStartOnce_ThenUpdateOnEachOfFiveFrames_InThatOrder)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoBehaviour* behaviour = Load("LifeCycle");
        CHECK_EQUAL("Awake OnEnable", Take());
        CHECK_EQUAL("Start Update Update Update Update Update", Frames(5));
        CHECK(behaviour->GetDidAwake() && behaviour->GetDidStart());
        DestroyObjectHighLevel(gameObject);
        CHECK_EQUAL("OnDisable OnDestroy", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, StartWithoutUpdate_JoinsNoUpdateList_AndStartsAtTheNextDelayedCallPoint)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("StartOnly");
        CHECK_EQUAL("Awake OnEnable", Take());
        CHECK(!behaviour->GetDidStart());
        CHECK_EQUAL(1u, delayedCalls->GetCallCount());
        CHECK_EQUAL("Start", Frames(1));
        CHECK_EQUAL(0u, delayedCalls->GetCallCount());
        CHECK_EQUAL("", Frames(2));
    }

    TEST_FIXTURE(LifeCycleFixture, EnabledAndDisabledBeforeTheDelayedStart_CancelsTheStart_EnablingAgainSchedulesIt)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("StartOnly");
        behaviour->SetEnabled(false);
        CHECK_EQUAL("Awake OnEnable OnDisable", Take());
        CHECK_EQUAL(0u, delayedCalls->GetCallCount());
        CHECK_EQUAL("", Frames(1));
        CHECK(!behaviour->GetDidStart());
        behaviour->SetEnabled(true);
        CHECK_EQUAL("OnEnable", Take());
        CHECK_EQUAL(1u, delayedCalls->GetCallCount());
        CHECK_EQUAL("Start", Frames(1));
    }

    TEST_FIXTURE(LifeCycleFixture, AwakeThrowing_DisablesTheBehaviour_OnDisableRuns_OnEnableDoesNot)
    {
        CHECK(classes.loaded);
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: awake failed");
        MonoBehaviour* behaviour = Load("ThrowingAwake");
        CHECK_EQUAL("Awake OnDisable", Take());
        CHECK(!behaviour->GetEnabled());
        CHECK(!behaviour->IsAddedToManager());
        CHECK_EQUAL(1u, CountMessages(log, "InvalidOperationException: awake failed"));
        CHECK_EQUAL("", Frames(2));
    }

    TEST_FIXTURE(LifeCycleFixture, DisabledBehaviourOnAnActiveGameObject_GetsAwakeAtLoad_ButNotOnEnable)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("LifeCycle", false);
        CHECK_EQUAL("Awake", Take());
        CHECK_EQUAL("", Frames(2));
        behaviour->SetEnabled(true);
        CHECK_EQUAL("OnEnable", Take());
        CHECK_EQUAL("Start Update", Frames(1));
    }

    TEST_FIXTURE(LifeCycleFixture, BehaviourOnAnInactiveGameObject_GetsNothingUntilItActivates)
    {
        CHECK(classes.loaded);
        gameObject->Deactivate(kDeactivateNormal);
        Load("LifeCycle");
        CHECK_EQUAL("", Frames(1));
        gameObject->Activate();
        CHECK_EQUAL("Awake OnEnable", Take());
        CHECK_EQUAL("Start Update", Frames(1));
        gameObject->Deactivate(kDeactivateNormal);
        CHECK_EQUAL("OnDisable", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, StartThrowing_IsLoggedWithTheBehavioursIdentifier_AndUpdatesGoOn)
    {
        CHECK(classes.loaded);
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "InvalidOperationException: start failed");
        MonoBehaviour* behaviour = Load("ThrowingStart");
        CHECK_EQUAL("Start Update Update", Frames(2));
        CHECK_EQUAL(1u, CountMessages(log, "InvalidOperationException: start failed"));
        for (const RecordedLogEntry& entry : log.Records())
        {
            if (entry.message == "InvalidOperationException: start failed")
                CHECK_EQUAL(behaviour->GetInstanceID(), entry.instanceID);
        }
    }

    TEST_FIXTURE(LifeCycleFixture, DestroyImmediateOfItsGameObjectFromItsOwnOnDestroy_LogsTheErrorOnce_AndNoSecondOnDestroyRuns)
    {
        CHECK(classes.loaded);
        ScopedLogRecordRecorder log;
        MonoBehaviour* behaviour = Load("DestroysItsGameObjectInOnDestroy");
        Take();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kDestroyImmediateInOnDestroy);
        DestroyObjectHighLevel(behaviour);
        CHECK_EQUAL("OnDestroy", Take());
        CHECK_EQUAL(1u, CountMessages(log, kDestroyImmediateInOnDestroy));
        CHECK(Object::LookUpInstanceID(gameObjectID) == nullptr);
    }

    TEST_FIXTURE(LifeCycleFixture, ScriptObject_GetsAwakeAndOnEnableAtLoad_OnDisableOnDisableInternalAndOnDestroyAtDestruction)
    {
        CHECK(classes.loaded);
        MonoBehaviour* scriptObject = NewScriptComponent(Class("ScriptObject"));
        scriptObjectIDs.push_back(scriptObject->GetInstanceID());
        CHECK(scriptObject->IsScriptableObject());
        scriptObject->AwakeFromLoad(kDidLoadFromDisk);
        CHECK_EQUAL("Awake OnEnable", Take());
        CHECK_EQUAL("", Frames(1));
        DestroyObjectHighLevel(scriptObject);
        CHECK_EQUAL("OnDisable OnDisableINTERNAL OnDestroy", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, UnusedScriptObject_ToldItWillBeDestroyed_GetsItsDisableNotices)
    {
        CHECK(classes.loaded);
        MonoBehaviour* scriptObject = NewScriptComponent(Class("ScriptObject"));
        scriptObjectIDs.push_back(scriptObject->GetInstanceID());
        scriptObject->AwakeFromLoad(kDidLoadFromDisk);
        Take();
        SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(scriptObject);
        CHECK(reference == &scriptObject->GetMonoReference());
        reference->WillBeDestroyed(scriptObject);
        CHECK_EQUAL("OnDisable OnDisableINTERNAL", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, CleanupScriptPass_TellsScriptObjectsOutsideTheManagers_AndPassesOverAddedBehaviours)
    {
        CHECK(classes.loaded);
        Load("LifeCycle");
        MonoBehaviour* scriptObject = NewScriptComponent(Class("ScriptObject"));
        scriptObjectIDs.push_back(scriptObject->GetInstanceID());
        scriptObject->AwakeFromLoad(kDidLoadFromDisk);
        CHECK_EQUAL("Awake OnEnable Awake OnEnable", Take());
        TellRemainingScriptsOfDestruction();
        CHECK_EQUAL("OnDisable OnDisableINTERNAL", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, CleanupScriptPass_TellsScriptObjectsInScriptExecutionOrder)
    {
        CHECK(classes.loaded);
        struct Made
        {
            const char* className;
            int order;
        };
        // Made out of order.
        const Made made[] = { { "OrderedThird", 40 }, { "OrderedSecond", 0 }, { "OrderedFirst", -40 } };
        dynamic_array<int> ids;
        for (const Made& m : made)
        {
            MonoBehaviour* scriptObject = NewScriptComponent(Class(m.className));
            scriptObjectIDs.push_back(scriptObject->GetInstanceID());
            ids.push_back(scriptObject->GetInstanceID());
            MonoScriptCache* cache = const_cast<MonoScriptCache*>(scriptObject->GetMonoReference().GetScriptCache());
            CHECK_NOT_NULL(cache);
            if (cache == nullptr)
                return;
            cache->SetExecutionOrder(m.order);
        }
        // A disabled component on a game object: its destruction notices are the root passes'.
        Load("LifeCycle", false);
        Take();

        CHECK(SortBehaviourByExecutionOrder(ids[2], ids[1]));
        CHECK(!SortBehaviourByExecutionOrder(ids[1], ids[2]));
        CHECK(!SortBehaviourByExecutionOrder(ids[1], ids[1]));
        CHECK(!SortBehaviourByExecutionOrder(0, 0));

        TellRemainingScriptsOfDestruction();
        CHECK_EQUAL("First Second Third", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, Messages_ReachTheScriptWithTheirArgument_AndNotDisabledOnesSkipADisabledBehaviour)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Messages");
        MessageData data;
        data.SetData<int>(42, TypeOf<int>());
        behaviour->SendMessageAny(gTestIntMessage, data);
        MessageData none;
        behaviour->SendMessageAny(gTestDisabledMessage, none);
        CHECK_EQUAL("Int 42 NotToDisabled", Take());
        behaviour->SetEnabled(false);
        behaviour->SendMessageAny(gTestIntMessage, data);
        behaviour->SendMessageAny(gTestDisabledMessage, none);
        CHECK_EQUAL("Int 42", Take());
    }

    // A state machine behaviour runs its own life cycle only where the
    // animators cannot: shared between them, or made at run time.
    TEST_FIXTURE(LifeCycleFixture, StateMachineBehaviour_AwakesAndEnablesWhenShared_OrNotPersistent_AndIsToldOfUnloading)
    {
        CHECK(classes.loaded);
        struct Case
        {
            bool enabled;
            bool persistent;
            bool shared;
            const char* atLoad;
            const char* atUnload;
        };
        const Case cases[] = {
            { true, false, false, "Awake OnEnableINTERNAL OnEnable", "OnDisable OnDisableINTERNAL" },
            { true, true, true, "Awake OnEnableINTERNAL OnEnable", "OnDisable OnDisableINTERNAL" },
            { false, false, false, "", "OnDisable OnDisableINTERNAL" },
            { true, true, false, "", "" },
        };
        for (const Case& c : cases)
        {
            MonoBehaviour* behaviour = NewScriptComponent(Class("StateMachineProbe"));
            scriptObjectIDs.push_back(behaviour->GetInstanceID());
            MonoScriptCache* cache = const_cast<MonoScriptCache*>(behaviour->GetMonoReference().GetScriptCache());
            CHECK_NOT_NULL(cache);
            if (cache == nullptr)
                continue;
            cache->SetIsStateMachineBehaviour(true);
            cache->SetIsSharedBetweenAnimators(c.shared);
            behaviour->SetEnabled(c.enabled);
            behaviour->SetIsPersistent(c.persistent);
            CHECK(behaviour->IsStateMachineBehaviour() && !behaviour->ShouldRunBehaviour() && !behaviour->ShouldRunScriptableObject());

            behaviour->AwakeFromLoad(kDidLoadFromDisk);
            CHECK_EQUAL(c.atLoad, Take());
            CHECK(!behaviour->IsAddedToManager());
            CHECK(behaviour->WillUnloadScriptableObject());
            CHECK_EQUAL(c.atUnload, Take());
            behaviour->SetIsPersistent(false);
            cache->SetIsStateMachineBehaviour(false);
            cache->SetIsSharedBetweenAnimators(false);
        }
    }

    TEST_FIXTURE(LifeCycleFixture, ScriptWithoutCacheOrInstance_CallsNothing)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(behaviour);
        GameObject::AddComponentInternal(*gameObject, *behaviour);
        behaviour->AwakeFromLoad(kDidLoadFromDisk);
        CHECK(behaviour->IsAddedToManager());
        CHECK(behaviour->GetMonoReference().GetMethodTable() == nullptr);
        CHECK_EQUAL(0u, behaviour->CalculateSupportedMessages());
        CHECK_EQUAL("", Frames(1));
        CHECK(!behaviour->GetDidAwake());
    }
}

INTEGRATION_TEST_SUITE(ScriptableObjectCreation)
{
    TEST_FIXTURE(LifeCycleFixture, CreateScriptableObject_ByTheNameOfNoScriptOrOfAComponentScript_LogsWhyAndGivesNull)
    {
        CHECK(classes.loaded);
        MonoScript* componentScript = CreateMonoScriptFromScriptingType(Class("LifeCycle"));
        CHECK(componentScript != nullptr);
        ScopedLogRecordRecorder log;
        const char kNoScript[] = "Instance of Nowhere.Nothing couldn't be created because there is no script with that name.";
        const char kComponent[] = "Instance of MonoBehaviourFixture.LifeCycle couldn't be created. The the script class needs to derive from ScriptableObject.";
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kNoScript);
        CHECK(Scripting::CreateScriptableObject("Nowhere.Nothing").IsNull());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kComponent);
        CHECK(Scripting::CreateScriptableObject("MonoBehaviourFixture.LifeCycle").IsNull());
        CHECK_EQUAL(1u, CountMessages(log, kNoScript));
        CHECK_EQUAL(1u, CountMessages(log, kComponent));
        CHECK_EQUAL("", Take());
        DestroySingleObject(componentScript);
    }

    TEST_FIXTURE(LifeCycleFixture, CreateScriptableObject_ByTheNameOfAScriptObjectScript_GivesAnAwokenObjectWithANewNegativeEvenIdentifier)
    {
        CHECK(classes.loaded);
        MonoScript* script = CreateMonoScriptFromScriptingType(Class("ScriptObject"));
        CHECK(script != nullptr);
        const int before = AllocateNextLowestInstanceID();
        ScriptingObjectPtr instance = Scripting::CreateScriptableObject("MonoBehaviourFixture.ScriptObject");
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(instance);
        CHECK(object != nullptr && object->Is<MonoBehaviour>());
        if (object != nullptr)
        {
            scriptObjectIDs.push_back(object->GetInstanceID());
            CHECK(object->GetInstanceID() < before && object->GetInstanceID() % 2 == 0);
            CHECK_EQUAL(script->GetInstanceID(), static_cast<MonoBehaviour*>(object)->GetMonoReference().GetScript().GetInstanceID());
            CHECK_EQUAL("Awake OnEnable", Take());
            DestroyObjectHighLevel(object);
        }
        DestroySingleObject(script);
    }

    TEST_FIXTURE(LifeCycleFixture, CreateScriptableObjectWithType_GivesAnAwokenObjectWithANewNegativeEvenIdentifier)
    {
        CHECK(classes.loaded);
        ScriptingMethodPtr typeOf = scripting_class_get_method_from_name(Class("Creation"), "ScriptObjectType", 0);
        ScriptingObjectPtr type = ScriptingInvocation(typeOf).Invoke();
        ScriptingObjectPtr instance = Scripting::CreateScriptableObjectWithType(ScriptingSystemTypeObjectPtr(reinterpret_cast<_MonoReflectionType*>(type.GetBackendPointer())), true);
        CHECK(!instance.IsNull());
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(instance);
        CHECK(object != nullptr && object->Is<MonoBehaviour>());
        if (object == nullptr)
            return;
        scriptObjectIDs.push_back(object->GetInstanceID());
        CHECK(object->GetInstanceID() < 0 && object->GetInstanceID() % 2 == 0);
        CHECK(object->GetCachedScriptingObject() == instance);
        CHECK_EQUAL("Awake OnEnable", Take());
        DestroyObjectHighLevel(object);
        CHECK_EQUAL("OnDisable OnDisableINTERNAL OnDestroy", Take());
        CHECK_EQUAL(0, Scripting::GetInstanceIDFor(instance));
    }

    TEST_FIXTURE(LifeCycleFixture, NewOfAScriptObjectOnTheMainThread_WarnsOnce_AndBindsANewNativeObject)
    {
        CHECK(classes.loaded);
        ScopedLogRecordRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "MonoBehaviourFixture.ScriptObject must be instantiated");
        ScriptingMethodPtr create = scripting_class_get_method_from_name(Class("Creation"), "NewOnMainThread", 0);
        ScriptingObjectPtr instance = ScriptingInvocation(create).Invoke();
        Object* object = Scripting::GetCachedPtrFromScriptingWrapper(instance);
        CHECK(object != nullptr && object->Is<MonoBehaviour>());
        if (object == nullptr)
            return;
        scriptObjectIDs.push_back(object->GetInstanceID());
        CHECK(static_cast<MonoBehaviour*>(object)->IsScriptableObject());
        CHECK_EQUAL(1u, CountMessages(log, "MonoBehaviourFixture.ScriptObject must be instantiated using the ScriptableObject.CreateInstance method instead of new ScriptObject."));
        CHECK_EQUAL("Awake OnEnable", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, NewOfAScriptObjectOnAWorkerThread_RaisesTheMainThreadError)
    {
        CHECK(classes.loaded);
        ScriptingMethodPtr create = scripting_class_get_method_from_name(Class("Creation"), "NewOnWorkerThread", 0);
        CHECK_EQUAL("OzmarException: ScriptableObject.ctor can only be called from the main thread.\n"
                    "Constructors and field initializers will be executed from the loading thread when loading a scene.\n"
                    "Don't use this function in the constructor or field initializers, instead move initialization code to the Awake or Start function.",
            ManagedText(ScriptingInvocation(create).Invoke().GetBackendPointer()));
        CHECK_EQUAL("", Take());
    }

    TEST_FIXTURE(LifeCycleFixture, ResetAndApplyDefaultInstances_AwakesAScriptComponent_AndLeavesOtherObjectsAlone)
    {
        CHECK(classes.loaded);
        MonoBehaviour* scriptObject = NewScriptComponent(Class("ScriptObject"));
        scriptObjectIDs.push_back(scriptObject->GetInstanceID());
        Scripting::ResetAndApplyDefaultInstances(*scriptObject);
        CHECK_EQUAL("Awake OnEnable", Take());
        Scripting::ResetAndApplyDefaultInstances(*gameObject);
        CHECK_EQUAL("", Take());
    }
}

namespace
{
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;
    using StreamedBinaryTestSupport::WriteObjectAsHex;

    // The component's game object (file and path identifier), the enabled
    // byte padded to four, the script (file and path identifier), the name.
    const char kHeaderBeforeName[] = "00000000" "0000000000000000" "01000000" "00000000" "0000000000000000";

    struct StoredFormFixture
    {
        // Not playing: a behaviour read without a script would warn that it
        // is missing.
        StoredFormFixture()
            : behaviour(static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault)))
            , wasPlaying(IsWorldPlaying())
        {
            Object::AllocateAndAssignInstanceID(behaviour);
            SetIsWorldPlaying(false);
        }

        ~StoredFormFixture()
        {
            SetIsWorldPlaying(wasPlaying);
            DestroySingleObject(behaviour);
        }

        // Where the read ended.
        size_t Read(const std::string& hex)
        {
            dynamic_array<uint8_t> bytes = BytesFromHex(hex.c_str());
            MemoryCacheReader cache(bytes);
            StreamedBinaryRead read;
            read.Init(kReadWriteFromSerializedFile).InitRead(cache, 0, bytes.size());
            behaviour->VirtualRedirectTransfer(read);
            return size_t(read.GetCachedReader().End());
        }

        MonoBehaviour* behaviour;
        bool wasPlaying;
    };
}

UNIT_TEST_SUITE(MonoBehaviourStoredForm)
{
    TEST_FIXTURE(StoredFormFixture, NativeHeader_IsTheBehavioursFieldsThenScriptThenNamePaddedToFour)
    {
        behaviour->SetName("t");
        CHECK_EQUAL(std::string(kHeaderBeforeName) + "01000000" "74000000", WriteObjectAsHex(*behaviour, kReadWriteFromSerializedFile));
        behaviour->SetName("");
        behaviour->SetEnabled(false);
        CHECK_EQUAL(std::string("00000000" "0000000000000000" "00000000" "00000000" "0000000000000000") + "00000000",
            WriteObjectAsHex(*behaviour, kReadWriteFromSerializedFile));
    }

    TEST_FIXTURE(StoredFormFixture, HandLaidHeader_ReadsTheEnabledByteAndTheName)
    {
        const std::string hex = std::string("00000000" "0000000000000000" "00000000" "00000000" "0000000000000000") + "05000000" "68656C6C" "6F000000";
        CHECK_EQUAL(hex.size() / 2, Read(hex));
        CHECK(!behaviour->GetEnabled());
        CHECK_EQUAL("hello", behaviour->GetOwnName());
        CHECK_EQUAL("hello", std::string(behaviour->GetName()));
    }

    TEST_FIXTURE(StoredFormFixture, CorruptHeaders_EndWithinTheBytes_AndLeaveNoNameLongerThanTheInput)
    {
        struct Case
        {
            const char* what;
            const char* nameBytes;
            bool reportsCorruption;
        };
        const Case cases[] = {
            { "a length beyond the data", "FFFFFF7F" "61626364", true },
            { "a negative length", "FFFFFFFF" "61626364", true },
            { "a name cut short", "08000000" "6162", true },
            { "no name at all", "", true },
            { "a length cut short", "0500", true },
            { "a script reference cut short", "", true },
        };
        for (const Case& testCase : cases)
        {
            std::string hex = std::string(kHeaderBeforeName) + testCase.nameBytes;
            if (strcmp(testCase.what, "a script reference cut short") == 0)
                hex.resize(hex.size() - 8);
            if (testCase.reportsCorruption)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The file 'MemoryStream' is corrupted!");
            CHECK(Read(hex) <= hex.size() / 2);
            CHECK(behaviour->GetOwnName().size() <= hex.size() / 2);
        }
    }
}
