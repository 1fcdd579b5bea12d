// Destroying and unloading objects for scripts on the real runtime, object
// model and player loop: what stops at once, what waits for the delayed
// call, and the refusals with their messages.
#include "Runtime/Scripting/DestroyFromScripting.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Interfaces/AssetBundleTestSupport.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ObjectSearchTestFixture.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Testing/Testing.h"

#include <math.h>

#include <string>

using namespace ObjectSearchTesting;

using AssetBundleTesting::AssetBundleOfType;

namespace
{
    const char kMayOnlyUnloadAssets[] =
        "UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components / AssetBundles or GameManagers";

    bool Alive(int instanceID)
    {
        return Object::LookUpInstanceID(instanceID) != nullptr;
    }

    // The delayed calls' clock, moved by the tests: the player loop's other
    // systems stay out of these tests.
    double gNow = 0.0;
    int32_t gFrame = 0;
    double Now() { return gNow; }
    int32_t FrameCount() { return gFrame; }
    const DelayedCallTimeSource kTestClock = { &Now, &Now, &Now, &FrameCount };

    struct DestroyFixture : ObjectSearchFixture
    {
        DestroyFixture()
        {
            gNow = 0.0;
            gFrame = 0;
            SetDelayedCallTimeSource(&kTestClock);
        }

        ~DestroyFixture()
        {
            SetDelayedCallTimeSource(nullptr);
            for (int id : assets)
            {
                if (Object* object = Object::LookUpInstanceID(id))
                {
                    object->SetIsPersistent(false);
                    DestroySingleObject(object);
                }
            }
        }

        // The next frame's delayed calls, the given time later.
        void Advance(double seconds)
        {
            gNow += seconds;
            ++gFrame;
            delayedCalls->Update(DelayedCallManager::kRunDynamicFrameRate);
        }

        TextAsset* NewTextAsset(bool persistent)
        {
            TextAsset* asset = CreateObjectFromCode<TextAsset>(kDefaultAwakeFromLoad);
            asset->SetIsPersistent(persistent);
            assets.push_back(asset->GetInstanceID());
            return asset;
        }

        std::vector<int> assets;
    };
}

INTEGRATION_TEST_SUITE(DestroyFromScripting)
{
    TEST_FIXTURE(DestroyFixture, DestroyGameObjectWithoutDelay_DisablesItsAndItsChildrensBehavioursAtOnce_NotTheGrandchildrens)
    {
        CHECK(ready);
        GameObject* root = Make("root");
        GameObject* child = Make("child", root);
        GameObject* grandchild = Make("grandchild", child);
        MonoBehaviour* own = AddScript(*root, "Marker");
        MonoBehaviour* childs = AddScript(*child, "Marker");
        MonoBehaviour* grandchilds = AddScript(*grandchild, "Marker");
        const int rootID = root->GetInstanceID();
        const int grandchildScriptID = grandchilds->GetInstanceID();

        Scripting::DestroyObjectFromScripting(PPtr<Object>(root), 0.0f, nullptr);
        CHECK(Alive(rootID));
        CHECK(!own->GetEnabled());
        CHECK(!childs->GetEnabled());
        CHECK(grandchilds->GetEnabled());
        Advance(0.1);
        CHECK(!Alive(rootID));
        CHECK(!Alive(grandchildScriptID));
    }

    TEST_FIXTURE(DestroyFixture, DestroyBehaviourAfterTwoSeconds_StaysEnabledUntilTheCallRuns_ANotANumberDelayDisablesNothing)
    {
        CHECK(ready);
        GameObject* gameObject = Make("holder");
        MonoBehaviour* later = AddScript(*gameObject, "Marker");
        MonoBehaviour* notANumber = AddScript(*gameObject, "BaseScript");
        const int laterID = later->GetInstanceID();
        Scripting::DestroyObjectFromScripting(PPtr<Object>(later), 2.0f, nullptr);
        Scripting::DestroyObjectFromScripting(PPtr<Object>(notANumber), NAN, nullptr);
        CHECK(later->GetEnabled());
        CHECK(notANumber->GetEnabled());
        Advance(1.9);
        CHECK(Alive(laterID));
        CHECK(later->GetEnabled());
        Advance(0.2);
        CHECK(!Alive(laterID));
        CHECK(Alive(gameObject->GetInstanceID()));
    }

    TEST_FIXTURE(DestroyFixture, DestroyOfAnIdentifierThatNoLongerResolves_DoesNothingAndLogsNothing)
    {
        CHECK(ready);
        GameObject* gameObject = Make("gone");
        const int id = gameObject->GetInstanceID();
        DestroyObjectHighLevel(gameObject);
        const size_t calls = delayedCalls->GetCallCount();
        ScopedLogRecordRecorder records;
        Scripting::DestroyObjectFromScripting(PPtr<Object>(id), 0.0f, nullptr);
        Scripting::DestroyObjectFromScripting(PPtr<Object>(), 0.0f, nullptr);
        CHECK_EQUAL(0u, records.Records().size());
        CHECK_EQUAL(calls, delayedCalls->GetCallCount());
    }

    TEST_FIXTURE(DestroyFixture, DestroyOutsidePlayMode_AndOfAnObjectThatForbidsIt_LogTheirErrors_AndScheduleNothing)
    {
        CHECK(ready);
        GameObject* gameObject = Make("kept");
        MonoBehaviour* script = AddScript(*gameObject, "Marker");
        const size_t calls = delayedCalls->GetCallCount();
        {
            ScopedLogRecordRecorder records;
            SetIsWorldPlaying(false);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Destroy may not be called from edit mode! Use DestroyImmediate instead.");
            Scripting::DestroyObjectFromScripting(PPtr<Object>(script), 0.0f, nullptr);
            SetIsWorldPlaying(true);
            CHECK(script->GetEnabled());
            CHECK_EQUAL(1u, records.Records().size());
            if (records.Records().size() == 1)
                CHECK_EQUAL("Destroy may not be called from edit mode! Use DestroyImmediate instead.\nDestroying an object in edit mode destroys it permanently.",
                    records.Records()[0].message);
        }
        gameObject->SetHideFlags(Object::HideFlags(64));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Destroying object \"kept\" is not allowed at this time.");
        Scripting::DestroyObjectFromScripting(PPtr<Object>(gameObject), 0.0f, nullptr);
        CHECK_EQUAL(calls, delayedCalls->GetCallCount());
        Advance(0.1);
        CHECK(Alive(gameObject->GetInstanceID()));
        gameObject->SetHideFlags(Object::kHideFlagsNone);
    }

    TEST_FIXTURE(DestroyFixture, DestroyImmediate_ClearsTheExceptionSlot_AndDestroysNowUnlessForbidden)
    {
        CHECK(ready);
        GameObject* gameObject = Make("now");
        const int id = gameObject->GetInstanceID();
        ScriptingExceptionPtr exception = Scripting::CreateArgumentException("%s", "left over");
        Scripting::DestroyObjectFromScriptingImmediate(gameObject, false, &exception);
        CHECK(exception.IsNull());
        CHECK(!Alive(id));

        GameObject* forbidden = Make("forbidden");
        forbidden->SetHideFlags(Object::HideFlags(64));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Destroying object \"forbidden\" is not allowed at this time.");
        Scripting::DestroyObjectFromScriptingImmediate(forbidden, true, &exception);
        CHECK(Alive(forbidden->GetInstanceID()));
        forbidden->SetHideFlags(Object::kHideFlagsNone);
        Scripting::DestroyObjectFromScriptingImmediate(nullptr, false, &exception);
    }

    TEST_FIXTURE(DestroyFixture, UnloadAsset_OfAnAssetUnloadsIt_EverythingElseIsRefusedWithItsMessage)
    {
        CHECK(ready);
        const int asset = NewTextAsset(true)->GetInstanceID();
        MonoBehaviour* scriptObject = NewScriptObject("Settings");
        scriptObject->SetIsPersistent(true);
        const int scriptObjectID = scriptObject->GetInstanceID();
        {
            ScopedLogRecordRecorder records;
            Scripting::UnloadAssetFromScripting(Object::LookUpInstanceID(asset));
            Scripting::UnloadAssetFromScripting(scriptObject);
            Scripting::UnloadAssetFromScripting(nullptr);
            CHECK_EQUAL(0u, records.Records().size());
            CHECK(!Alive(asset));
            CHECK(!Alive(scriptObjectID));
        }

        GameObject* prefab = Make("prefab");
        prefab->SetIsPersistent(true);
        ShapeComponent* component = AddShape(*prefab);
        component->SetIsPersistent(true);
        MonoBehaviour* script = AddScript(*prefab, "Marker");
        script->SetIsPersistent(true);
        TextAsset* bundle = NewTextAsset(true);
        AssetBundleOfType bundles(TypeOf<TextAsset>());
        scope.manager->SetIsPersistent(true);
        struct Case
        {
            const char* what;
            Object* object;
            const char* message;
        };
        const Case cases[] = {
            { "made at run time", NewTextAsset(false), "UnloadAsset can only be used on assets;" },
            { "a game object", prefab, kMayOnlyUnloadAssets },
            { "a component", component, kMayOnlyUnloadAssets },
            { "a script component", script, kMayOnlyUnloadAssets },
            { "an asset bundle", bundle, kMayOnlyUnloadAssets },
            { "a global manager", scope.manager, kMayOnlyUnloadAssets },
        };
        for (const Case& c : cases)
        {
            ScopedLogRecordRecorder records;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, c.message);
            Scripting::UnloadAssetFromScripting(c.object);
            CHECK(Alive(c.object->GetInstanceID()));
            CHECK_EQUAL(1u, records.Records().size());
            if (records.Records().size() == 1)
            {
                CHECK_EQUAL(std::string(c.what) + ": " + c.message, std::string(c.what) + ": " + records.Records()[0].message);
                CHECK_EQUAL(c.object->GetInstanceID(), records.Records()[0].instanceID);
                CHECK_EQUAL(1u, records.Records()[0].mode);
            }
        }
        scope.manager->SetIsPersistent(false);
        prefab->SetIsPersistent(false);
        component->SetIsPersistent(false);
        script->SetIsPersistent(false);
    }

    TEST_FIXTURE(DestroyFixture, DisableBehaviours_SwitchesOffEveryBehaviour_AndLeavesOtherComponents)
    {
        CHECK(ready);
        GameObject* gameObject = Make("many");
        MonoBehaviour* first = AddScript(*gameObject, "Marker");
        AddShape(*gameObject);
        MonoBehaviour* second = AddScript(*gameObject, "BaseScript");
        Scripting::DisableBehaviours(gameObject);
        Scripting::DisableBehaviours(nullptr);
        CHECK(!first->GetEnabled());
        CHECK(!second->GetEnabled());
        CHECK_EQUAL(4, gameObject->GetComponentCount());
    }
}
