#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GameObjectUtilityTestFixture.h"

UNIT_TEST_SUITE(GameObjectUtility)
{
    TEST(CreateGameObjectWithFlagsTest)
    {
        GameObject* go = CreateGameObjectWithHideFlags("TestGameObject", true, Object::HideFlags(2), NULL);
        CHECK(go->IsActive());
        CHECK_EQUAL(2, int(go->GetHideFlags()));
        DestroyGameObjectAndComponents(go);

        GameObject* go1 = CreateGameObjectWithHideFlags("TestGameObject", false, Object::HideFlags(2), NULL);
        CHECK(!go1->IsActive());
        CHECK_EQUAL(2, int(go1->GetHideFlags()));
        DestroyGameObjectAndComponents(go1);
    }
}
