// The core binding table as game scripts reach it, on the real runtime
// (which registers the table when it starts) with the engine's assemblies:
// script log records, a component's transform and its world position.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ScriptBindings/ComponentBindings.h"
#include "Runtime/Logging/ScriptBindings/DebugLogBindings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingManagerTestFixture.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <stdio.h>

#include <string>
#include <vector>

using namespace ScriptingManagerTesting;

namespace
{
    struct LoggedEntry
    {
        LogType type;
        std::string text;
    };

    std::vector<LoggedEntry>* gLoggedEntries = nullptr;

    bool RecordEntry(LogType type, const char* format, va_list arguments)
    {
        char text[512];
        vsnprintf(text, sizeof(text), format, arguments);
        if (gLoggedEntries != nullptr)
            gLoggedEntries->push_back(LoggedEntry { type, text });
        return true;
    }

    // Every record the clean handlers get while it lives.
    struct ScopedRecords
    {
        ScopedRecords()
        {
            gLoggedEntries = &records;
            AddCleanLogEntryHandler(&RecordEntry);
        }

        ~ScopedRecords()
        {
            RemoveCleanLogEntryHandler(&RecordEntry);
            gLoggedEntries = nullptr;
        }

        std::vector<LoggedEntry> records;
    };

    struct CoreBindingsFixture
    {
        CoreBindingsFixture()
            : classes(*scope.manager)
            , image(LoadTestAssembly(CORE_BINDINGS_FIXTURE_ASSEMBLY))
            , calls(image != nullptr ? mono_class_from_name(image, "CoreBindingsFixture", "Calls") : nullptr)
        {
        }

        // The fixture method's result; the type name of what it threw, if it threw.
        MonoObject* Call(const char* name, std::vector<void*> arguments, std::string& thrown)
        {
            MonoMethod* const method = calls != nullptr ? mono_class_get_method_from_name(calls, name, int(arguments.size())) : nullptr;
            CHECK(method != nullptr);
            if (method == nullptr)
                return nullptr;
            MonoObject* exception = nullptr;
            MonoObject* const result = mono_runtime_invoke(method, nullptr, arguments.data(), &exception);
            thrown = exception != nullptr ? mono_class_get_name(mono_object_get_class(exception)) : "";
            return result;
        }

        ScopedMonoHandles handles;
        ScopedScriptingManager scope;
        ScopedEngineScriptingClasses classes;
        MonoImage* image;
        MonoClass* calls;
    };
}

INTEGRATION_TEST_SUITE(CoreBindings)
{
    TEST_FIXTURE(CoreBindingsFixture, DebugLog_FromAScript_IsOneLogRecordOfItsText_NullGivesAnEmptyText)
    {
        CHECK(classes.loaded && calls != nullptr);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Awake");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "42");
        ScopedRecords recorded;
        std::string thrown;
        _MonoString* const text = scripting_string_new("Awake").GetBackendPointer();
        Call("Log", { text }, thrown);
        CHECK_EQUAL("", thrown);
        Call("LogNull", {}, thrown);
        CHECK_EQUAL("", thrown);
        Call("LogNumber", {}, thrown);
        CHECK_EQUAL("", thrown);

        std::string seen;
        for (const LoggedEntry& record : recorded.records)
            seen += std::to_string(int(record.type)) + " [" + record.text + "]\n";
        // Each message with the two line ends of every record.
        CHECK_EQUAL(std::to_string(int(LogType_Log)) + " [Awake\n\n]\n" + std::to_string(int(LogType_Log)) + " [\n\n]\n" + std::to_string(int(LogType_Log)) + " [42\n\n]\n",
            seen);
    }

    TEST_FIXTURE(CoreBindingsFixture, InternalLog_WithAWarningLevel_IsAWarningRecord)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureWarning, "careful");
        ScopedRecords recorded;
        DebugLogHandler_CUSTOM_Internal_Log(LogType_Warning, kLogOptionNone, scripting_string_new("careful").GetBackendPointer(), nullptr);
        CHECK_EQUAL(1u, recorded.records.size());
        if (recorded.records.size() == 1)
        {
            CHECK_EQUAL(int(LogType_Warning), int(recorded.records[0].type));
            CHECK_EQUAL("careful\n\n", recorded.records[0].text);
        }
    }

    TEST_FIXTURE(CoreBindingsFixture, TransformPosition_FromAComponentsScript_MovesItsGameObjectInWorldSpace)
    {
        CHECK(classes.loaded && calls != nullptr);
        GameObject* const parent = CreateGameObject(core::string("Parent"), "Transform", nullptr);
        GameObject* const child = CreateGameObject(core::string("Child"), "Transform", nullptr);
        Transform* const parentTransform = parent->QueryComponent<Transform>();
        Transform* const childTransform = child->QueryComponent<Transform>();
        childTransform->SetParent(parentTransform);
        parentTransform->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
        childTransform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));

        float distance = 0.5f;
        std::string thrown;
        MonoObject* const result = Call("MoveAlongX", { Scripting::ScriptingWrapperFor(childTransform).GetBackendPointer(), &distance }, thrown);
        CHECK_EQUAL("", thrown);
        // The transform's one wrapper comes back.
        CHECK_EQUAL(Scripting::ScriptingWrapperFor(childTransform).GetBackendPointer(), result);
        const Vector3f local = childTransform->GetLocalPosition();
        CHECK_EQUAL(1.5f, local.x);
        CHECK_EQUAL(2.0f, local.y);
        CHECK_EQUAL(3.0f, local.z);
        CHECK_EQUAL(10.0f, parentTransform->GetPosition().x);

        DestroyObjectHighLevel(child);
        DestroyObjectHighLevel(parent);
    }

    TEST_FIXTURE(CoreBindingsFixture, ComponentTransform_OfADetachedWrapper_RaisesANullReference)
    {
        CHECK(classes.loaded && calls != nullptr);
        GameObject* const gameObject = CreateGameObject(core::string("Gone"), "Transform", nullptr);
        MonoObject* const wrapper = Scripting::ScriptingWrapperFor(gameObject->QueryComponent<Transform>()).GetBackendPointer();
        const uint32_t handle = mono_gchandle_new(wrapper, 1);
        DestroyObjectHighLevel(gameObject);

        std::string thrown;
        CHECK(Call("TransformOf", { mono_gchandle_get_target(handle) }, thrown) == nullptr);
        CHECK_EQUAL("NullReferenceException", thrown);
        mono_gchandle_free(handle);
    }
}
