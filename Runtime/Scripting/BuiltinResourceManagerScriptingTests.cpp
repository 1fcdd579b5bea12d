// Built-in resources asked for by scripts, by managed type and name, on the
// real runtime with the object-search fixture's script classes.
#include "Runtime/Misc/BuiltinResourceManager.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ObjectSearchTestFixture.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/StackTraceInfo.h"
#include "Runtime/Testing/Testing.h"

#include <string>

namespace
{
    // Built-in objects scripts ask for: a game object and a script object of
    // a derived script class, under fixed identifiers of the built-in file.
    struct ScriptingBuiltinFixture : ObjectSearchTesting::ObjectSearchFixture
    {
        ScriptingBuiltinFixture()
        {
            manager.InitializeResources();
            gameObject = Produce(990003, "Test-Builtin.prefab", TypeOf<GameObject>());
            script = static_cast<MonoBehaviour*>(Produce(990004, "Test-Builtin-Script.asset", TypeOf<MonoBehaviour>()));
            if (ready)
                script->GetMonoReference().SetClass(script, Script("DerivedScript"), ScriptingObjectPtr());
        }
        ~ScriptingBuiltinFixture() { manager.DestroyAllResources(); }

        Object* Produce(int64_t fileID, const char* name, const Ozmar::Type* type)
        {
            const int instanceID = manager.RegisterResource(fileID, name, type);
            return Object::Produce(TypeOf<Object>(), type, instanceID, kMemBaseObject, kObjectCreationDefault);
        }

        Object* Ask(ScriptingClassPtr klass, const char* path, ScriptingExceptionPtr* exception = nullptr)
        {
            return Scripting::GetCachedPtrFromScriptingWrapper(manager.GetScriptingBuiltinResource(TypeObject(klass), core::string(path), exception));
        }

        BuiltinResourceManager manager;
        Object* gameObject;
        MonoBehaviour* script;
    };
}

UNIT_TEST_SUITE(BuiltinResourceManagerScripting)
{
    TEST_FIXTURE(ScriptingBuiltinFixture, GivesTheManagedObject_OfTheTypeOrABaseOfIt)
    {
        CHECK(ready);
        if (!ready)
            return;
        const ScriptingClassPtr gameObjectClass = ScriptingManagerTesting::CoreModuleClass("OzmarEngine", "GameObject");
        CHECK(Ask(gameObjectClass, "Test-Builtin.prefab") == gameObject);
        // The script class or one of its bases; the engine base finds the script object too.
        CHECK(Ask(Script("DerivedScript"), "Test-Builtin-Script.asset") == script);
        CHECK(Ask(Script("BaseScript"), "Test-Builtin-Script.asset") == script);
        CHECK(Ask(GetCoreScriptingClasses().MonoBehaviour, "Test-Builtin-Script.asset") == script);
        // Another script class: the object loads, but is not of it.
        CHECK(Ask(Script("Marker"), "Test-Builtin-Script.asset") == nullptr);
    }

    TEST_FIXTURE(ScriptingBuiltinFixture, AnotherEngineType_LogsAndGivesNull_AnEmptyPathRaises)
    {
        CHECK(ready);
        if (!ready)
            return;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The resource Test-Builtin.prefab could not be loaded from the resource file!");
        CHECK(Ask(GetCoreScriptingClasses().Component, "Test-Builtin.prefab") == nullptr);

        ScriptingExceptionPtr exception;
        CHECK(manager.GetScriptingBuiltinResource(TypeObject(ScriptingManagerTesting::CoreModuleClass("OzmarEngine", "GameObject")), core::string(), &exception).IsNull());
        CHECK(!exception.IsNull());
        StackTraceInfo info;
        scripting_stack_trace_info_for(exception, info);
        CHECK_EQUAL("ArgumentException: Invalid path", std::string(info.message.c_str()));
    }
}
