// The main-thread and script-constructor checks of the engine's internal
// calls on the real runtime: a call from a managed worker thread, and calls
// from the field initializers of script components and script objects,
// each caught by the script that made it.
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"

#include "Runtime/Mono/MonoTestSupport.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Scripting/ScriptingApiMethods.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using ScriptServicesTesting::ScriptServicesFixture;

namespace
{
    const char kSeeManual[] = ".\nSee \"Script Serialization\" page in the Ozmar Manual for further details.";
}

INTEGRATION_TEST_SUITE(ScriptConstructorCheck)
{
    TEST_FIXTURE(ScriptServicesFixture, SendMessageFromAWorkerThread_RaisesTheMainThreadText)
    {
        CHECK(classes.loaded && image != nullptr);
        ScriptingMethodPtr fromWorker = scripting_class_get_method_from_name(Class("Threads"), "SendMessageFromWorker", 0);
        CHECK(fromWorker != nullptr);
        if (fromWorker == nullptr)
            return;
        CHECK_EQUAL("OzmarException: SendMessage can only be called from the main thread.\n"
                    "Constructors and field initializers will be executed from the loading thread when loading a scene.\n"
                    "Don't use this function in the constructor or field initializers, instead move initialization code to the Awake or Start function.",
            ManagedText(ScriptingInvocation(fromWorker).Invoke().GetBackendPointer()));
        ScriptingMethodPtr onMain = scripting_class_get_method_from_name(Class("CheckedCalls"), "NoteCheckedSendMessage", 0);
        ScriptingInvocation(onMain).Invoke();
        CHECK_EQUAL("(no exception)", Take());
    }

    TEST_FIXTURE(ScriptServicesFixture, FieldInitializers_GetTheConstructorTextOfTheirScriptKind)
    {
        CHECK(classes.loaded);
        AddScript(*NewGameObject("Gun"), "FieldInitializerProbe");
        CHECK_EQUAL(std::string("OzmarException: SendMessage is not allowed to be called from a MonoBehaviour constructor (or instance field initializer), "
                                "call it in Awake or Start instead. Called from MonoBehaviour 'FieldInitializerProbe' on game object 'Gun'") +
                kSeeManual,
            Take());
        AddScript(*NewGameObject(""), "FieldInitializerProbe");
        CHECK_EQUAL(std::string("OzmarException: SendMessage is not allowed to be called from a MonoBehaviour constructor (or instance field initializer), "
                                "call it in Awake or Start instead. Called from MonoBehaviour 'FieldInitializerProbe'") +
                kSeeManual,
            Take());
        NewScriptObject("FieldInitializerData");
        CHECK_EQUAL(std::string("OzmarException: SendMessage is not allowed to be called from a ScriptableObject constructor (or instance field initializer), "
                                "call it in OnEnable instead. Called from ScriptableObject 'FieldInitializerData'") +
                kSeeManual,
            Take());
        CHECK(ThreadAndSerializationSafeCheck::GetObjectConstructorBeingCalled() == nullptr);
        CHECK_EQUAL(int(kThreadSafeCheckMainThread), int(g_ThreadAndSerializationSafeCheckBitField));
    }
}
