#include "Runtime/Misc/BuiltinResourceManager.h"

#include "Runtime/BaseClasses/NamedObject.h"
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
}

UNIT_TEST_SUITE(BuiltinResourceManager)
{
    TEST_FIXTURE(BuiltinFixture, BeforeInitializeResources_OnlyTheMustLoadNamesMayLoad)
    {
        // Any other name is refused silently.
        CHECK(manager.GetResource(TypeOf<EmptyObject>(), "Cube.fbx") == nullptr);
        // The two may be asked for; nothing is registered yet.
        for (const char* name : { "Soft.psd", "Default-Material.mat" })
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
                (std::string("The resource ") + name + " could not be loaded from the resource file!").c_str());
            CHECK(manager.GetResource(TypeOf<EmptyObject>(), name) == nullptr);
        }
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
}
