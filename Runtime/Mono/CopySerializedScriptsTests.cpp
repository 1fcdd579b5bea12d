// Copying one script object's stored state into another on the real
// runtime: the script layouts decide, not only the native type.
#include "Runtime/Serialize/TransferUtility.h"

#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/SerializationCache.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Testing/Testing.h"

namespace
{
    // Script objects whose fields stream as the player's do: fresh caches and
    // transfer tables for the test.
    struct ScriptedObjectsFixture : ScriptServicesTesting::ScriptServicesFixture
    {
        ScriptedObjectsFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
            AddCommonTransferFunctionsToScriptingTraitsCache();
        }
        ~ScriptedObjectsFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        // A stored script object names its class through its script asset.
        MonoBehaviour* NewScriptObjectWithScript(const char* className)
        {
            MonoBehaviour* behaviour = NewScriptObject(className);
            MonoScript* script = CreateMonoScriptFromScriptingType(Class(className));
            if (script == nullptr)
                return behaviour;
            madeIDs.push_back(script->GetInstanceID());
            behaviour->GetMonoReference().SetScript(behaviour, PPtr<MonoScript>(script), ScriptingObjectPtr());
            return behaviour;
        }
    };
}

INTEGRATION_TEST_SUITE(CopySerializedScripts)
{
    TEST_FIXTURE(ScriptedObjectsFixture, BetweenDifferentScriptLayouts_IsRefused_AndWithinOneLayout_CopiesTheFields)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoBehaviour* source = NewScriptObjectWithScript("CountedData");
        MonoBehaviour* sameLayout = NewScriptObjectWithScript("CountedData");
        MonoBehaviour* otherLayout = NewScriptObjectWithScript("Data");
        const bool made = source->HasInstance() && sameLayout->HasInstance() && otherLayout->HasInstance();
        CHECK(made);
        if (!made)
            return;
        MonoClassField* const count = mono_class_get_field_from_name(Class("CountedData"), "count");
        CHECK(count != nullptr);
        if (count == nullptr)
            return;
        int value = 7;
        mono_field_set_value(source->GetInstance().GetBackendPointer(), count, &value);

        // One native type, two script layouts.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Source and Destination Types do not match");
        CopySerialized(*source, *otherLayout);
        CHECK(otherLayout->GetMonoReference().GetClass() == Class("Data"));

        CopySerialized(*source, *sameLayout);
        int copied = 0;
        mono_field_get_value(sameLayout->GetInstance().GetBackendPointer(), count, &copied);
        CHECK_EQUAL(7, copied);
    }
}
