// Engine messages reaching script components on the real runtime, the
// supported-message mask, and the guarded call with its argument
// conversions, count errors and managed fall-back.
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/ScriptHooksTestFixture.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/Testing.h"

#include <limits>
#include <string>

class Collision;
class Collision2D;

using ScriptHooksTesting::ScriptHooksFixture;

namespace
{
    MessageIdentifier gCollisionEnter("OnCollisionEnter", MessageIdentifier::kSendToScriptsFastLookup, TypeOf<Collision>());
    MessageIdentifier gPreRender("OnPreRender", MessageIdentifier::kSendToScriptsNotDisabled);
    MessageIdentifier gRoutineMessage("OnOzmarTestRoutine", MessageIdentifier::kSendToScripts);
    MessageIdentifier gFloatMessage("OnOzmarTestFloat", MessageIdentifier::kSendToScripts, TypeOf<float>());
    MessageIdentifier gBoolMessage("OnOzmarTestBool", MessageIdentifier::kSendToScripts, TypeOf<bool>());
    MessageIdentifier gCollision2DMessage("OnOzmarTestCollision2D", MessageIdentifier::kSendToScripts, TypeOf<Collision2D>());
    MessageIdentifier gObjectMessage("OnOzmarTestObject", MessageIdentifier::kSendToScripts, TypeOf<GameObject>());
    MessageIdentifier gManagedMessage("OnOzmarTestManaged", MessageIdentifier::kSendToScripts, ManagedObjectArgumentType());

    const char kStartCannotTakeParameters[] = "Start() can not take parameters.";

    // Converts a contact into a managed text naming it.
    struct RecordingPhysics : IPhysics
    {
        ScriptingObjectPtr ConvertContactToMono(Collision* contact) override
        {
            converted = contact;
            return ScriptingObjectPtr(reinterpret_cast<MonoObject*>(scripting_string_new("contact").GetBackendPointer()));
        }
        Collision* converted = nullptr;
    };

    struct RecordingPhysics2D : IPhysics2D
    {
        ScriptingObjectPtr ConvertCollision2DToScripting(Collision2D* contact) override
        {
            converted = contact;
            return ScriptingObjectPtr(reinterpret_cast<MonoObject*>(scripting_string_new("contact2D").GetBackendPointer()));
        }
        Collision2D* converted = nullptr;
    };

    struct ScopedPhysics2D
    {
        explicit ScopedPhysics2D(IPhysics2D* physics) : previous(GetIPhysics2D()) { SetIPhysics2D(physics); }
        ~ScopedPhysics2D() { SetIPhysics2D(previous); }
        IPhysics2D* previous;
    };

    struct ScopedPhysics
    {
        explicit ScopedPhysics(IPhysics* physics) : previous(GetIPhysics()) { SetIPhysics(physics); }
        ~ScopedPhysics() { SetIPhysics(previous); }
        IPhysics* previous;
    };

    struct MessagesFixture : ScriptHooksFixture
    {
        // A boxed value made by the fixture's Values class.
        ScriptingObjectPtr Boxed(const char* kind, double number, const char* text = nullptr) const
        {
            ScriptingInvocation invocation(Method("Values", kind));
            if (strcmp(kind, "Single") == 0)
                invocation.AddFloat(float(number));
            else if (strcmp(kind, "Double") == 0)
                invocation.AddDouble(number);
            else if (strcmp(kind, "Int") == 0)
                invocation.AddInt(int(number));
            else if (strcmp(kind, "Text") == 0)
                invocation.AddString(text);
            else if (strcmp(kind, "Point") == 0)
            {
                invocation.AddInt(int(number));
                invocation.AddInt(int(number) + 1);
            }
            return invocation.Invoke();
        }

        MonoBehaviour* LoadProbe()
        {
            // Once for each of the two slots Start fills.
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, kStartCannotTakeParameters);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, kStartCannotTakeParameters);
            return Load("Probe");
        }
    };

    size_t CountMessagesLogged(const ScopedLogRecordRecorder& log, const std::string& message)
    {
        size_t count = 0;
        for (const RecordedLogEntry& entry : log.Records())
            count += entry.message == message ? 1 : 0;
        return count;
    }
}

INTEGRATION_TEST_SUITE(MonoBehaviourMessages)
{
    TEST_FIXTURE(MessagesFixture, DisabledBehaviour_ReceivesMessagesWithoutTheNotToDisabledOption_AndCollisionsGoThroughThePhysicsModule)
    {
        CHECK(classes.loaded && image != nullptr);
        MonoBehaviour* behaviour = Load("Dispatch");
        Collision* contact = reinterpret_cast<Collision*>(uintptr_t(0x1000));
        MessageData collision;
        collision.SetData<Collision*>(contact, TypeOf<Collision>());
        MessageData none;

        behaviour->SendMessageAny(gCollisionEnter, collision);
        behaviour->SendMessageAny(gPreRender, none);
        CHECK_EQUAL("OnCollisionEnter null OnPreRender", Take());

        RecordingPhysics physics;
        ScopedPhysics installed(&physics);
        behaviour->SetEnabled(false);
        behaviour->SendMessageAny(gCollisionEnter, collision);
        behaviour->SendMessageAny(gPreRender, none);
        CHECK_EQUAL("OnCollisionEnter contact", Take());
        CHECK(physics.converted == contact);
    }

    TEST_FIXTURE(MessagesFixture, MessageArguments_ReachTheMethodByTheMessagesParameterType_AManagedObjectOfTheWrongClassIsRefused)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Dispatch");
        RecordingPhysics2D physics;
        ScopedPhysics2D installed(&physics);
        Collision2D* contact = reinterpret_cast<Collision2D*>(uintptr_t(0x2000));
        const ScriptingObjectPtr square = ScriptingInvocation(Method("Values", "Square")).Invoke();
        const ScriptingObjectPtr text = Boxed("Text", 0, "hi");
        const char* const kMismatch = "OnOzmarTestManaged couldn't be called because the expected parameter Shape doesn't match String.";
        struct Case
        {
            MessageIdentifier& message;
            uint64_t word; // the value word; for engine objects 1 means the fixture's game object
            ScriptingObjectPtr managed;
            const char* expected;
            const char* error;
        };
        const float twoAndAHalf = 2.5f;
        uint64_t floatWord = 0;
        memcpy(&floatWord, &twoAndAHalf, sizeof(twoAndAHalf));
        const Case cases[] = {
            { gFloatMessage, floatWord, ScriptingObjectPtr(), "float 2500", nullptr },
            { gBoolMessage, 1, ScriptingObjectPtr(), "bool True", nullptr },
            { gBoolMessage, 2, ScriptingObjectPtr(), "bool True", nullptr }, // any nonzero value
            { gBoolMessage, 0, ScriptingObjectPtr(), "bool False", nullptr },
            { gCollision2DMessage, uintptr_t(contact), ScriptingObjectPtr(), "2D contact2D", nullptr },
            { gObjectMessage, 1, ScriptingObjectPtr(), "object GameObject", nullptr },
            { gObjectMessage, 0, ScriptingObjectPtr(), "object null", nullptr },
            { gManagedMessage, 0, square, "managed Square", nullptr },
            { gManagedMessage, 0, ScriptingObjectPtr(), "managed null", nullptr },
            { gManagedMessage, 0, text, "", kMismatch },
        };
        for (const Case& testCase : cases)
        {
            MessageData data;
            if (&testCase.message == &gObjectMessage)
                data.SetData<Object*>(testCase.word != 0 ? gameObject : nullptr, TypeOf<GameObject>());
            else
            {
                data.data = testCase.word;
                data.type = testCase.message.GetParameterType();
            }
            data.SetScriptingObjectData(testCase.managed);
            ScopedLogRecordRecorder log;
            if (testCase.error != nullptr)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, testCase.error);
            behaviour->SendMessageAny(testCase.message, data);
            CHECK_EQUAL(testCase.expected, Take());
            CHECK_EQUAL(testCase.error != nullptr ? 1u : 0u, log.Records().size());
            for (const RecordedLogEntry& entry : log.Records())
            {
                CHECK_EQUAL(1u, entry.mode);
                CHECK_EQUAL(behaviour->GetInstanceID(), entry.instanceID);
            }
        }
        CHECK(physics.converted == contact);
    }

    TEST_FIXTURE(MessagesFixture, SupportedMessages_HaveTheBitsOfTheFastLookupMessagesTheScriptImplements_AndNoneWithoutAnInstance)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Dispatch");
        const uint32_t mask = behaviour->CalculateSupportedMessages();
        CHECK(gCollisionEnter.GetMessageID() >= 0 && gCollisionEnter.GetMessageID() < MessageIdentifier::GetOptimizedMessageCount());
        CHECK_EQUAL(1u << (gCollisionEnter.GetMessageID() & 31), mask);

        MonoBehaviour* empty = static_cast<MonoBehaviour*>(BaseObjectInternal::NewObject<MonoBehaviour>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(empty);
        GameObject::AddComponentInternal(*gameObject, *empty);
        CHECK_EQUAL(0u, empty->CalculateSupportedMessages());
    }

    TEST_FIXTURE(MessagesFixture, MessageMethodReturningAnEnumerator_StartsACoroutine)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = Load("Dispatch");
        MessageData none;
        behaviour->SendMessageAny(gRoutineMessage, none);
        CHECK_EQUAL("routine 0", Take());
        CHECK_EQUAL(1u, behaviour->GetCoroutines().size());
        CHECK_EQUAL("routine 1|", Frames(1));
        CHECK(behaviour->GetCoroutines().empty());
    }

    TEST_FIXTURE(MessagesFixture, GuardedCallWithOneArgument_PassesItConvertedWhereItCan_AndOtherwiseThroughTheManagedInvokeMember)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = LoadProbe();
        Take();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        struct Case
        {
            const char* method;
            const char* kind;
            double number;
            const char* text;
            const char* expected;
        };
        const Case cases[] = {
            { "M", "Single", 2.9, nullptr, "M 2" },
            { "M", "Single", -2.9, nullptr, "M -2" },
            { "M", "Double", 2147483646.9, nullptr, "M 2147483646" },
            { "M", "Single", nan, nullptr, "M 0" },
            { "M", "Single", 1e10, nullptr, "M 2147483647" },
            { "M", "Double", -1e300, nullptr, "M -2147483648" },
            { "M", "Int", 7, nullptr, "M 7" },
            { "F", "Int", 7, nullptr, "F 7000" },
            { "F", "Double", 0.5, nullptr, "F 500" },
            { "D", "Int", 3, nullptr, "D 3000" },
            { "D", "Single", 0.25, nullptr, "D 250" },
            { "P", "Point", 1, nullptr, "P 1,2" },
            { "T", "Text", 0, "hi", "T hi" },
            { "O", "Int", 5, nullptr, "O 5" },
            { "L", "Int", 5, nullptr, "L 5" }, // Int32 to Int64: only the managed binder widens it
            { "None", "Int", 5, nullptr, "None" },
        };
        for (const Case& testCase : cases)
        {
            ScriptingExceptionPtr exception = nullptr;
            behaviour->InvokeMethodOrCoroutineChecked(Method("Probe", testCase.method), Boxed(testCase.kind, testCase.number, testCase.text), &exception);
            const std::string actual = std::string(exception == nullptr ? "" : "threw ") + Take();
            CHECK_EQUAL(testCase.expected, actual);
        }

        ScriptingObjectPtr square = ScriptingInvocation(Method("Values", "Square")).Invoke();
        ScriptingExceptionPtr exception = nullptr;
        behaviour->InvokeMethodOrCoroutineChecked(Method("Probe", "S"), square, &exception);
        CHECK_EQUAL("S Square", Take());
    }

    TEST_FIXTURE(MessagesFixture, GuardedCallWithAStringForAnInt_GoesThroughInvokeMember_WhoseFailureIsHandedBackUnlogged)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = LoadProbe();
        ScopedLogRecordRecorder log;
        ScriptingExceptionPtr exception = nullptr;
        behaviour->InvokeMethodOrCoroutineChecked(Method("Probe", "M"), Boxed("Text", 0, "42"), &exception);
        CHECK(exception != nullptr);
        if (exception != nullptr)
            CHECK_EQUAL("MissingMethodException", std::string(scripting_class_get_name(scripting_object_get_class(ScriptingObjectPtr(reinterpret_cast<MonoObject*>(exception.GetBackendPointer()))))));
        CHECK_EQUAL("", Take());
        CHECK(log.Records().empty());
    }

    TEST_FIXTURE(MessagesFixture, GuardedCallWithTheWrongCount_LogsOneErrorRecordWithTheBehaviourAsContext_AndCallsNothing)
    {
        CHECK(classes.loaded);
        MonoBehaviour* behaviour = LoadProbe();
        Take();
        struct Case
        {
            const char* method;
            bool withArgument;
            const char* message;
        };
        const Case cases[] = {
            { "Start", false, "Failed to call function Start of class Probe\nCalling function Start with no parameters but the function requires 1." },
            { "Two", true, "Failed to call function Two of class Probe\nCalling function Two with 1 parameter but the function requires 2." },
            { "Two", false, "Failed to call function Two of class Probe\nCalling function Two with no parameters but the function requires 2." },
        };
        for (const Case& testCase : cases)
        {
            ScopedLogRecordRecorder log;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, testCase.message);
            CHECK(behaviour->InvokeMethodOrCoroutineChecked(Method("Probe", testCase.method), testCase.withArgument ? Boxed("Int", 1) : ScriptingObjectPtr()) == nullptr);
            CHECK_EQUAL(1u, log.Records().size());
            CHECK_EQUAL(1u, CountMessagesLogged(log, testCase.message));
            for (const RecordedLogEntry& entry : log.Records())
            {
                CHECK_EQUAL(1u, entry.mode);
                CHECK_EQUAL(behaviour->GetInstanceID(), entry.instanceID);
                CHECK(entry.file.find("MonoBehaviourInvocation.cpp") != std::string::npos);
            }
            CHECK_EQUAL("", Take());
        }
    }
}
