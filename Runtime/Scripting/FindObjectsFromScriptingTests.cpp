// Finding every loaded object of a type on the real runtime and object
// model: the modes' filters, the order, and the errors for types that are
// not engine object types.
#include "Runtime/Scripting/FindObjectsFromScripting.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/LogRecordRecorder.h"
#include "Runtime/Scripting/ObjectSearchTestFixture.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <vector>

using namespace ObjectSearchTesting;

namespace
{
    // The instance identifiers of the array's wrappers, in array order; -1
    // for a null array.
    std::vector<int> IdentifiersOf(ScriptingArrayPtr array)
    {
        if (array.IsNull())
            return { -1 };
        std::vector<int> identifiers;
        for (intptr_t i = 0; i < scripting_array_length(array); ++i)
            identifiers.push_back(Scripting::GetInstanceIDFor(Scripting::GetScriptingArrayObjectElementNoRefImpl(array, int32_t(i))));
        return identifiers;
    }

    std::vector<int> Sorted(std::vector<int> identifiers)
    {
        std::sort(identifiers.begin(), identifiers.end());
        return identifiers;
    }
}

INTEGRATION_TEST_SUITE(FindObjectsFromScripting)
{
    TEST_FIXTURE(ObjectSearchFixture, ScriptClass_ActiveSceneObjects_AscendingIdentifiers_DisabledKept_InactiveGameObjectLeftOut)
    {
        CHECK(ready);
        GameObject* first = Make("first");
        GameObject* inactive = Make("inactive", nullptr, false);
        GameObject* second = Make("second");
        const int enabled = AddScript(*first, "Marker")->GetInstanceID();
        AddScript(*inactive, "Marker");
        const int disabled = AddScript(*second, "Marker", false)->GetInstanceID();
        AddScript(*second, "BaseScript");

        const ScriptingArrayPtr found = Scripting::FindObjectsOfType(TypeObject(Script("Marker")), Scripting::kFindActiveSceneObjects);
        CHECK(!found.IsNull());
        CHECK(scripting_array_class_get(Script("Marker"), 1) == scripting_object_get_class(found.ToScriptingObject()));
        CHECK(Sorted({ enabled, disabled }) == IdentifiersOf(found));
        CHECK_EQUAL(2u, IdentifiersOf(found).size());
    }

    TEST_FIXTURE(ObjectSearchFixture, ScriptObjects_ActiveSceneObjectsLeaveOutAssets_IncludingAssetsAndAnythingKeepThem_EditorOnlyOnlyInAnything)
    {
        CHECK(ready);
        const int madeAtRunTime = NewScriptObject("Settings")->GetInstanceID();
        MonoBehaviour* loaded = NewScriptObject("Settings");
        loaded->SetIsPersistent(true);
        MonoBehaviour* editorOnly = NewScriptObject("Settings");
        editorOnly->SetHideFlags(Object::kEditorOnlyHideFlag);
        struct Case
        {
            Scripting::FindMode mode;
            std::vector<int> expected;
        };
        const Case cases[] = {
            { Scripting::kFindActiveSceneObjects, { madeAtRunTime } },
            { Scripting::kFindIncludingAssets, Sorted({ madeAtRunTime, loaded->GetInstanceID() }) },
            { Scripting::kFindAnything, Sorted({ madeAtRunTime, loaded->GetInstanceID(), editorOnly->GetInstanceID() }) },
        };
        for (const Case& c : cases)
            CHECK(c.expected == IdentifiersOf(Scripting::FindObjectsOfType(TypeObject(Script("Settings")), c.mode)));
    }

    TEST_FIXTURE(ObjectSearchFixture, EngineType_GameObjectsByHierarchyActivity_ComponentsByTheirGameObject_AssetsOnlyWithAssets)
    {
        CHECK(ready);
        GameObject* root = Make("root");
        GameObject* child = Make("child", root);
        GameObject* off = Make("off", nullptr, false);
        GameObject* underOff = Make("underOff", off);
        GameObject* asset = Make("asset");
        asset->SetIsPersistent(true);
        const int rootShape = AddShape(*root)->GetInstanceID();
        AddShape(*underOff);
        ShapeComponent* assetShape = AddShape(*asset);
        assetShape->SetIsPersistent(true);

        const ScriptingSystemTypeObjectPtr gameObjectType = TypeObject(ScriptingManagerTesting::CoreModuleClass("OzmarEngine", "GameObject"));
        const ScriptingSystemTypeObjectPtr shapeType = TypeObject(Class("OzmarEngine", "ShapeComponent"));
        const std::vector<int> sceneObjects = IdentifiersOf(Scripting::FindObjectsOfType(gameObjectType, Scripting::kFindActiveSceneObjects));
        CHECK(Sorted({ root->GetInstanceID(), child->GetInstanceID() }) == sceneObjects);
        CHECK(Sorted({ rootShape }) == IdentifiersOf(Scripting::FindObjectsOfType(shapeType, Scripting::kFindActiveSceneObjects)));
        CHECK_EQUAL(3u, IdentifiersOf(Scripting::FindObjectsOfType(shapeType, Scripting::kFindIncludingAssets)).size());
        CHECK_EQUAL(5u, IdentifiersOf(Scripting::FindObjectsOfType(gameObjectType, Scripting::kFindIncludingAssets)).size());
    }

    TEST_FIXTURE(ObjectSearchFixture, MoreObjectsThanTheStackBufferHolds_AreAllReturnedInOrder)
    {
        CHECK(ready);
        std::vector<int> expected;
        for (int i = 0; i < 300; ++i)
            expected.push_back(NewScriptObject("Settings")->GetInstanceID());
        CHECK(Sorted(expected) == IdentifiersOf(Scripting::FindObjectsOfType(TypeObject(Script("Settings")), Scripting::kFindActiveSceneObjects)));
    }

    TEST_FIXTURE(ObjectSearchFixture, NullTypeAndTypesOutsideTheEngineObjects_LogTheirErrorAndGiveNull)
    {
        CHECK(ready);
        struct Case
        {
            ScriptingSystemTypeObjectPtr type;
            const char* message;
        };
        const Case cases[] = {
            { ScriptingSystemTypeObjectPtr(), "FindAllObjectsOfType: Invalid Type" },
            { TypeObject(Class("OzmarEngine", "IShape")), "FindAllObjectsOfType: The type has to be derived from OzmarEngine.Object. Type is IShape." },
            { TypeObject(Class("ObjectSearchFixture", "Lists")), "FindAllObjectsOfType: The type has to be derived from OzmarEngine.Object. Type is Lists." },
        };
        for (const Case& c : cases)
        {
            ScopedLogRecordRecorder records;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, c.message);
            CHECK(Scripting::FindObjectsOfType(c.type, Scripting::kFindAnything).IsNull());
            CHECK_EQUAL(1u, records.Records().size());
            if (records.Records().size() == 1)
            {
                CHECK_EQUAL(c.message, records.Records()[0].message);
                CHECK_EQUAL(1u, records.Records()[0].mode);
            }
        }
    }
}
