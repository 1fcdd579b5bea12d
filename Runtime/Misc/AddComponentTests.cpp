#include "Runtime/Testing/Testing.h"

#include "Runtime/Misc/ComponentRequirementTestTypes.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"

using namespace ComponentRequirementTestTypes;

UNIT_TEST_SUITE(AddComponentRules)
{
    TEST_FIXTURE(RequirementTablesFixture, SecondInstanceOfAOneInstanceClass_IsRefusedWithItsText)
    {
        GameObject* go = MakeGameObject();
        core::string error;
        CHECK(AddComponent(*go, TypeOf<Plain>(), nullptr, &error) != nullptr);
        CHECK_EQUAL("", error);
        CHECK(AddComponent(*go, TypeOf<Plain>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add component 'Plain' to go because such a component is already added to the game object!", error);
        CHECK_EQUAL("Plain", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, MultipleInclusion_AllowsTheListedClassOnly)
    {
        GameObject* go = MakeGameObject();
        CHECK(AddComponent(*go, TypeOf<MultiBase>(), nullptr, nullptr) != nullptr);
        CHECK(CanAddComponent(*go, TypeOf<MultiBase>()));
        CHECK(AddComponent(*go, TypeOf<MultiBase>(), nullptr, nullptr) != nullptr);
        CHECK(AddComponent(*go, TypeOf<MultiChild>(), nullptr, nullptr) != nullptr);
        CHECK(!CanAddComponent(*go, TypeOf<MultiChild>()));
        CHECK(AddComponent(*go, TypeOf<MultiChild>(), nullptr, nullptr) == nullptr);
        CHECK_EQUAL(3u, CountDerivedComponents(*go, TypeOf<MultiBase>()));
        CHECK(!CanAddComponent(*go, nullptr));
    }

    TEST_FIXTURE(RequirementTablesFixture, AbstractClass_IsRefusedWithItsText)
    {
        GameObject* go = MakeGameObject();
        core::string error;
        CHECK(AddComponent(*go, TypeOf<RequiredBase>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Cannot add component of type 'RequiredBase' because it is abstract. Add component of type that is derived from 'RequiredBase' instead.", error);
        CHECK_EQUAL(0, go->GetComponentCount());
    }

    TEST_FIXTURE(RequirementTablesFixture, AbstractRequirement_ListsItsConcreteClassesInTypeIndexOrder_AndAddsNothing)
    {
        GameObject* go = MakeGameObject();
        core::string error;
        CHECK(AddComponent(*go, TypeOf<NeedyChild>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Adding component failed. Add required component of type 'A' or 'B' to the game object 'go' first.", error);
        CHECK_EQUAL(0, go->GetComponentCount());
        CHECK(!CheckForAbstractClass(*go, TypeOf<RequiredBase>(), nullptr));
        CHECK(CheckForAbstractClass(*go, TypeOf<A>(), nullptr));
    }

    TEST_FIXTURE(RequirementTablesFixture, SatisfiedAbstractRequirement_AddsTheComponent)
    {
        GameObject* go = MakeGameObject();
        CHECK(AddComponent(*go, "B", nullptr) != nullptr);
        CHECK(AddComponent(*go, "Needy", nullptr) != nullptr);
        CHECK_EQUAL("B Needy", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, Names_WithTheEnginePrefix_UnknownClassesAndNonComponents)
    {
        GameObject* go = MakeGameObject();
        core::string error;
        CHECK(AddComponent(*go, "OzmarEngine.Plain", &error) != nullptr);
        CHECK_EQUAL("Plain", ComponentNames(*go));
        CHECK(AddComponent(*go, "Nope", &error) == nullptr);
        CHECK_EQUAL("Can't add component because class 'Nope' doesn't exist!", error);
        CHECK(AddComponent(*go, "OzmarEngine.Nope", &error) == nullptr);
        CHECK_EQUAL("Can't add component because class 'Nope' doesn't exist!", error);
        CHECK(AddComponent(*go, "GameObject", &error) == nullptr);
        CHECK_EQUAL("Can't add component because 'GameObject' is not derived from Component.", error);
        CHECK(AddComponent(*go, TypeOf<GameObject>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add component because 'GameObject' is not derived from Component.", error);
        CHECK_EQUAL(1, go->GetComponentCount());
    }

    TEST_FIXTURE(RequirementTablesFixture, ConflictWithAnExistingComponent_IsRefused)
    {
        GameObject* go = MakeGameObject();
        CHECK(AddComponent(*go, TypeOf<ConflictX>(), nullptr, nullptr) != nullptr);
        CHECK(FindConflictingComponent(*go, TypeOf<ConflictY>()) == go->GetComponentPtrAtIndex(0));
        CHECK(!CanAddComponent(*go, TypeOf<ConflictY>()));
        core::string error;
        CHECK(AddComponent(*go, TypeOf<ConflictY>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add component 'ConflictY' to go because it conflicts with the existing 'ConflictX' derived component!", error);
        CHECK_EQUAL("ConflictX", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, FailedCollection_LeavesTheListUnchanged)
    {
        GameObject* go = MakeGameObject();
        CHECK(AddComponent(*go, TypeOf<Plain>(), nullptr, nullptr) != nullptr);
        core::string error;
        CHECK(AddComponent(*go, TypeOf<ClashingNeeds>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add component 'ConflictY' to go because it conflicts with the 'ConflictX' derived component!", error);
        CHECK_EQUAL("Plain", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, SharedRequirement_IsCreatedOnce_BeforeBothComponentsThatNeedIt)
    {
        GameObject* go = MakeGameObject();
        Ozmar::Component* top = AddComponent(*go, TypeOf<SharedTop>(), nullptr, nullptr);
        CHECK(top != nullptr && top->GetType() == TypeOf<SharedTop>());
        CHECK_EQUAL("SharedBottom SharedLeft SharedRight SharedTop", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, AddComponents_LogsEachFailure_AndGoesOn)
    {
        GameObject* go = MakeGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Can't add component 'Plain' to go because such a component is already added");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Can't add component because class 'Nope' doesn't exist!");
        AddComponents(*go, "Plain", "Plain", "Nope", "ConflictX", NULL);
        CHECK_EQUAL("Plain ConflictX", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, Transform_OnlyOnce_AndAlwaysFirst)
    {
        GameObject* go = MakeGameObject();
        CHECK(AddComponent(*go, "Plain", nullptr) != nullptr);
        CHECK(AddComponent(*go, "Transform", nullptr) != nullptr);
        CHECK_EQUAL("Transform Plain", ComponentNames(*go));
        CHECK(go->QueryTransformComponent() == go->GetComponentPtrAtIndex(0));
        CHECK(!CanAddComponent(*go, TypeOf<Transform>()));
        core::string error;
        CHECK(AddComponent(*go, TypeOf<Transform>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add component 'Transform' to go because such a component is already added to the game object!", error);
        CHECK(AddComponentUnchecked(*go, TypeOf<Transform>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add a Transform component because one is already added.", error);
        CHECK_EQUAL(2, go->GetComponentCount());
    }

    TEST_FIXTURE(RequirementTablesFixture, BeingDestroyed_RefusesEveryAddition)
    {
        GameObject* go = MakeGameObject();
        go->WillDestroyGameObject();
        core::string error;
        CHECK(AddComponent(*go, TypeOf<Plain>(), nullptr, &error) == nullptr);
        CHECK_EQUAL("Can't add component to object that is being destroyed.", error);
        CHECK_EQUAL(0, go->GetComponentCount());
    }

    TEST_FIXTURE(RequirementTablesFixture, ProduceComponentFromCode_OfAnAbstractType_FailsWithItsText)
    {
        core::string error;
        CHECK(ProduceComponentFromCode(TypeOf<RequiredBase>(), &error) == nullptr);
        CHECK_EQUAL("Failure to create component of type 'RequiredBase' (0x000F1D80)", error);
    }

    TEST_FIXTURE(RequirementTablesFixture, CreatePrimitive_OutsideTheSixKinds_CreatesNothing)
    {
        const size_t before = Object::GetRegisteredObjectCount();
        CHECK(CreatePrimitive(7) == nullptr);
        CHECK(CreatePrimitive(-1) == nullptr);
        CHECK(CreatePrimitive("named", 6) == nullptr);
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
    }

    TEST_FIXTURE(RequirementTablesFixture, CreatePrimitive_WithoutTheMeshAndColliderClasses_StillCreatesTheNamedGameObject)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Can't add component because class 'MeshFilter' doesn't exist!");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Can't add component because class 'CapsuleCollider' doesn't exist!");
        GameObject* go = CreatePrimitive(kPrimitiveCylinder);
        gameObjects.push_back(go);
        CHECK_EQUAL("Cylinder", core::string(go->GetName()));
        CHECK(go->IsActive());
        // The classes that exist are added all the same.
        CHECK_EQUAL("MeshRenderer", ComponentNames(*go));
    }

    TEST_FIXTURE(RequirementTablesFixture, CreateGameObject_NamesActivatesAndAddsInOrder)
    {
        GameObject* go = CreateGameObject("made", "Transform", "SharedRight", NULL);
        gameObjects.push_back(go);
        CHECK_EQUAL("made", core::string(go->GetName()));
        CHECK(go->IsActive());
        CHECK_EQUAL("Transform SharedBottom SharedRight", ComponentNames(*go));

        GameObject* hidden = CreateGameObjectWithHideFlags("hidden", false, Object::HideFlags(1), "Plain", NULL);
        gameObjects.push_back(hidden);
        CHECK(!hidden->IsActive());
        CHECK_EQUAL("hidden", core::string(hidden->GetName()));
        CHECK_EQUAL(1, int(hidden->GetComponentAtIndex(0).GetHideFlags()));
    }
}
