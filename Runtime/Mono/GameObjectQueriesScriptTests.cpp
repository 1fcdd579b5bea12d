// The game-object queries that need the real runtime: finding a script
// component by its script asset (the class or one derived from it), the
// tag lookup that hands its failure back as a managed exception, and a
// script component's descriptive name.
#include "Runtime/Misc/GameObjectQueries.h"

#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoFunctions.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoUtility.h"
#include "Runtime/Mono/ScriptServicesTestFixture.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"

#include <string>
#include <vector>

using ScriptServicesTesting::ScriptServicesFixture;

namespace
{
    std::string ExceptionClass(ScriptingExceptionPtr exception)
    {
        MonoObject* object = reinterpret_cast<MonoObject*>(exception.GetBackendPointer());
        if (object == nullptr)
            return "(none)";
        MonoClass* const klass = mono_object_get_class(object);
        return std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass);
    }

    // Script assets of fixture classes, destroyed with the fixture.
    struct QueryFixture : ScriptServicesFixture
    {
        ~QueryFixture()
        {
            for (MonoScript* script : scripts)
                DestroySingleObject(script);
        }

        MonoScript* Script(const char* className)
        {
            MonoScript* script = CreateMonoScriptFromScriptingType(Class(className));
            if (script != nullptr)
                scripts.push_back(script);
            return script;
        }

        std::vector<MonoScript*> scripts;
    };
}

INTEGRATION_TEST_SUITE(GameObjectQueriesScripts)
{
    TEST_FIXTURE(QueryFixture, GetComponentWithScript_FindsTheFirstHostOfTheClassOrADerivedOne_InListOrder)
    {
        CHECK(classes.loaded && image != nullptr);
        GameObject* gameObject = NewGameObject("Go");
        MonoBehaviour* other = AddScript(*gameObject, "PingB");
        MonoBehaviour* derived = AddScript(*gameObject, "PingADerived");
        MonoBehaviour* exact = AddScript(*gameObject, "PingA");
        MonoBehaviour* classless = AddScriptOfClass(*gameObject, nullptr);
        MonoScript* pingA = Script("PingA");
        MonoScript* pingADerived = Script("PingADerived");
        MonoScript* pingC = Script("PingC");
        CHECK(pingA != nullptr && pingADerived != nullptr && pingC != nullptr);
        if (pingA == nullptr || pingADerived == nullptr || pingC == nullptr)
            return;
        // As the loader makes one before reading: no class yet.
        MonoScript* classlessScript = StreamedBinaryTestSupport::NewUnawokenObject<MonoScript>();
        scripts.push_back(classlessScript);

        const Ozmar::Type* script = TypeOf<MonoBehaviour>();
        struct Case
        {
            const char* what;
            const Ozmar::Type* type;
            MonoScript* script;
            Ozmar::Component* expected;
        };
        const Case cases[] = {
            { "a derived instance comes before the exact one", script, pingA, derived },
            { "a base instance does not answer for a derived script", script, pingADerived, derived },
            { "no component of the script", script, pingC, nullptr },
            { "no script", script, nullptr, nullptr },
            { "a script without a class", script, classlessScript, nullptr },
            { "another type: the script is not used", TypeOf<Transform>(), pingC, gameObject->QueryComponent<Transform>() },
            { "a base type of script components is not the script rule", TypeOf<Behaviour>(), pingC, other },
        };
        for (const Case& c : cases)
        {
            const Ozmar::Component* found = GetComponentWithScript(*gameObject, c.type, c.script);
            const std::string what(c.what);
            CHECK_EQUAL(what + ": " + std::to_string(c.expected != nullptr ? c.expected->GetInstanceID() : 0),
                what + ": " + std::to_string(found != nullptr ? found->GetInstanceID() : 0));
        }
        CHECK(exact != nullptr && classless != nullptr);
    }

    TEST_FIXTURE(QueryFixture, ExtractTagThrowing_EmptyIsAnArgumentException_UndefinedAnEngineException_KnownTagsNone)
    {
        CHECK(classes.loaded);
        struct Case
        {
            const char* name;
            int tag;
            const char* exceptionClass;
            const char* message;
        };
        const Case cases[] = {
            { "", -1, "System.ArgumentException", "Tag: tag name is null or empty." },
            { "Nope", -1, "OzmarEngine.OzmarException", "Tag: Nope is not defined." },
            { "Untagged", 0, "(none)", "" },
            { "Player", 6, "(none)", "" },
        };
        for (const Case& c : cases)
        {
            ScriptingExceptionPtr exception;
            CHECK_EQUAL(c.tag, ExtractTagThrowing(core::string(c.name), &exception));
            CHECK_EQUAL(std::string(c.exceptionClass), ExceptionClass(exception));
            if (!exception.IsNull())
                CHECK_EQUAL(std::string(c.message), std::string(MonoExceptionMessage(exception).c_str()));
        }
    }

    TEST_FIXTURE(QueryFixture, OzmarObjectToString_OfAScriptComponent_NamesTheScriptsClassWithItsNamespace)
    {
        CHECK(classes.loaded && image != nullptr);
        GameObject* gameObject = NewGameObject("Go");
        MonoBehaviour* behaviour = AddScript(*gameObject, "PingA");
        CHECK_EQUAL("Go (ScriptServicesFixture.PingA)", std::string(OzmarObjectToString(behaviour).c_str()));
        CHECK_EQUAL("Go (OzmarEngine.GameObject)", std::string(OzmarObjectToString(gameObject).c_str()));
    }
}
