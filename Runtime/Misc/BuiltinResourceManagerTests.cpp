#include "Runtime/Misc/BuiltinResourceManager.h"

#include "Generated/CoreScriptingClasses.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ObjectSearchTestFixture.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/StackTraceInfo.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <string>

namespace
{
    // A manager of its own, so the process's stays as start-up left it.
    struct BuiltinFixture
    {
        ~BuiltinFixture()
        {
            manager.DestroyAllResources();
        }

        BuiltinResourceManager manager;
    };

    const char* const kTestName = "Test-Builtin.asset";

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

UNIT_TEST_SUITE(BuiltinResourceManager)
{
    TEST_FIXTURE(BuiltinFixture, BeforeInitializeResources_OnlyTheMustLoadNamesMayLoad)
    {
        // Any other name is refused silently.
        CHECK(manager.GetResource(TypeOf<EmptyObject>(), "Cube.fbx") == nullptr);
        // "Soft.psd" may be asked for; nothing is registered yet.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The resource Soft.psd could not be loaded from the resource file!");
        CHECK(manager.GetResource(TypeOf<EmptyObject>(), "Soft.psd") == nullptr);
    }

    TEST_FIXTURE(BuiltinFixture, ARegisteredName_GivesItsObject_AndAnotherTypeLogsAndGivesNull)
    {
        manager.InitializeResources();
        CHECK_EQUAL("Library/ozmar default resources", manager.GetBuiltinFilePath().c_str());
        const int instanceID = manager.RegisterResource(990001, kTestName, TypeOf<EmptyObject>());
        CHECK(instanceID != 0);
        CHECK_EQUAL(instanceID, manager.GetResourceInstanceID(TypeOf<EmptyObject>(), kTestName));
        CHECK_EQUAL(0, manager.GetResourceInstanceID(TypeOf<NamedObject>(), kTestName));

        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), instanceID, kMemBaseObject, kObjectCreationDefault);
        CHECK(object != nullptr);
        CHECK(manager.GetResource(TypeOf<EmptyObject>(), kTestName) == object);
        CHECK(manager.GetBuiltinResource<EmptyObject>(kTestName) == object);

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The resource Test-Builtin.asset could not be loaded from the resource file!");
        CHECK(manager.GetResource(TypeOf<NamedObject>(), kTestName) == nullptr);

        // Unloading keeps the entry.
        manager.UnloadResource(TypeOf<EmptyObject>(), kTestName);
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
        CHECK_EQUAL(instanceID, manager.GetResourceInstanceID(TypeOf<EmptyObject>(), kTestName));
    }

    TEST_FIXTURE(BuiltinFixture, DestroyAllResources_DestroysTheLiveObjects_AndForgetsTheEntries)
    {
        manager.InitializeResources();
        const int instanceID = manager.RegisterResource(990002, kTestName, TypeOf<EmptyObject>());
        Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), instanceID, kMemBaseObject, kObjectCreationDefault);
        manager.DestroyAllResources();
        CHECK(Object::LookUpInstanceID(instanceID) == nullptr);
        CHECK(manager.GetEntries().empty());
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The resource Test-Builtin.asset could not be loaded from the resource file!");
        CHECK(manager.GetResource(TypeOf<EmptyObject>(), kTestName) == nullptr);
    }

    TEST_FIXTURE(BuiltinFixture, EveryTableRowOfARegisteredClass_IsRegistered_InLookupOrder)
    {
        manager.InitializeResources();
        size_t count = 0;
        const BuiltinResourceManager::TableRow* table = BuiltinResourceManager::GetTable(count);
        CHECK_EQUAL(size_t(69), count);
        size_t registered = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const Ozmar::Type* type = Ozmar::Type::FindTypeByName(table[i].className);
            if (type == nullptr)
                continue;
            ++registered;
            CHECK(manager.GetResourceInstanceID(type, table[i].name) != 0);
        }
        CHECK_EQUAL(registered, manager.GetEntries().size());
        const std::vector<BuiltinResourceManager::Resource>& entries = manager.GetEntries();
        for (size_t i = 1; i < entries.size(); ++i)
            CHECK(strcmp(entries[i - 1].name, entries[i].name) <= 0);
        // The GUI skin textures follow the skin in file order.
        CHECK_EQUAL(std::string("GameSkin/box.png"), std::string(table[31].name));
        CHECK_EQUAL(11001, int(table[31].fileID));
        CHECK_EQUAL(std::string("GameSkin/textfield hover.png"), std::string(table[56].name));
        CHECK_EQUAL(11026, int(table[56].fileID));
    }

    TEST_FIXTURE(ScriptingBuiltinFixture, GetScriptingBuiltinResource_GivesTheManagedObject_OfTheTypeOrABaseOfIt)
    {
        CHECK(ready);
        if (!ready)
            return;
        const ScriptingClassPtr gameObjectClass = ScriptingManagerTesting::EngineClass("OzmarEngine", "GameObject");
        CHECK(Ask(gameObjectClass, "Test-Builtin.prefab") == gameObject);
        // The script class or one of its bases; the engine base finds the script object too.
        CHECK(Ask(Script("DerivedScript"), "Test-Builtin-Script.asset") == script);
        CHECK(Ask(Script("BaseScript"), "Test-Builtin-Script.asset") == script);
        CHECK(Ask(GetCoreScriptingClasses().MonoBehaviour, "Test-Builtin-Script.asset") == script);
        // Another script class: the object loads, but is not of it.
        CHECK(Ask(Script("Marker"), "Test-Builtin-Script.asset") == nullptr);
    }

    TEST_FIXTURE(ScriptingBuiltinFixture, GetScriptingBuiltinResource_AnotherEngineType_LogsAndGivesNull_AnEmptyPathRaises)
    {
        CHECK(ready);
        if (!ready)
            return;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The resource Test-Builtin.prefab could not be loaded from the resource file!");
        CHECK(Ask(GetCoreScriptingClasses().Component, "Test-Builtin.prefab") == nullptr);

        ScriptingExceptionPtr exception;
        CHECK(manager.GetScriptingBuiltinResource(TypeObject(ScriptingManagerTesting::EngineClass("OzmarEngine", "GameObject")), core::string(), &exception).IsNull());
        CHECK(!exception.IsNull());
        StackTraceInfo info;
        scripting_stack_trace_info_for(exception, info);
        CHECK_EQUAL("ArgumentException: Invalid path", std::string(info.message.c_str()));
    }
}
