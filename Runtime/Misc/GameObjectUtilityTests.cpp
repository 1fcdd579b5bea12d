#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GameObjectUtilityTestFixture.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

UNIT_TEST_SUITE(GameObjectUtility)
{
    TEST(CreateGameObjectTest)
    {
        GameObject* go = CreateGameObject("TestGameObject", "Transform", "MeshRenderer", NULL);
        CHECK_EQUAL("TestGameObject", go->GetName());
        CHECK_EQUAL(2, go->GetComponentCount());
        CHECK(go->IsActive());
        DestroyObjectHighLevel(go, false);
    }

    TEST(CreateGameObjectWithFlagsTest)
    {
        GameObject* go = CreateGameObjectWithHideFlags("TestGameObject", true, Object::HideFlags(2), NULL);
        CHECK(go->IsActive());
        CHECK_EQUAL(2, int(go->GetHideFlags()));
        DestroyObjectHighLevel(go, false);

        GameObject* go1 = CreateGameObjectWithHideFlags("TestGameObject", false, Object::HideFlags(2), NULL);
        CHECK(!go1->IsActive());
        CHECK_EQUAL(2, int(go1->GetHideFlags()));
        DestroyObjectHighLevel(go1, false);
    }

    TEST_FIXTURE(GameObjectUtilityFixture, FindWithTagTest)
    {
        const uint32_t tag = 2;
        GameObject* go1 = NewGameObject();
        CHECK(FindGameObjectWithTag(tag) == NULL);
        go1->SetTag(tag);
        CHECK(FindGameObjectWithTag(tag) == NULL);
        go1->Activate();
        CHECK(FindGameObjectWithTag(tag) != NULL);

        GameObject* go2 = NewGameObject();
        go2->Activate();
        go2->SetTag(tag);

        // Every active game object sits on one of the manager's two lists.
        dynamic_array<GameObject*> tagged(kMemTempAlloc);
        GameObjectManager& manager = GetGameObjectManager();
        GameObjectManager::GameObjectList* lists[] = { &manager.m_TaggedNodes, &manager.m_ActiveNodes };
        for (GameObjectManager::GameObjectList* list : lists)
        {
            for (GameObjectManager::GameObjectList::iterator it = list->begin(); it != list->end(); ++it)
            {
                if (uint32_t((*it).GetData()->GetTag()) == tag)
                    tagged.push_back((*it).GetData());
            }
        }
        CHECK_EQUAL(2u, tagged.size());

        DestroyObjectHighLevel(go1, false);
        DestroyObjectHighLevel(go2, false);
    }

    TEST(CanRemoveComponent_WithTransform_WithNoDependencies_ReturnsFalse)
    {
        GameObject* go = CreateGameObject("go", "Transform", NULL);
        CHECK(!CanRemoveComponent(*go->QueryComponent<Transform>(), NULL));
        DestroyObjectHighLevel(go, false);
    }

    TEST(CanRemoveComponent_WithRectTransform_WithNoDependencies_ReturnsTrue)
    {
        GameObject* go = CreateGameObject("go", "RectTransform", NULL);
        CHECK(CanRemoveComponent(*go->QueryComponent<UI::RectTransform>(), NULL));
        DestroyObjectHighLevel(go, false);
    }

    TEST(CanRemoveComponent_WithRectTransform_WithTransformDependency_ReturnsTrue)
    {
        GameObject* go = CreateGameObject("go", "RectTransform", "MeshRenderer", NULL);
        CHECK(CanRemoveComponent(*go->QueryComponent<UI::RectTransform>(), NULL));
        DestroyObjectHighLevel(go, false);
    }

    TEST(CanRemoveComponent_WithMeshRenderer_WithNoDependencies_ReturnsTrue)
    {
        GameObject* go = CreateGameObject("go", "Transform", "MeshRenderer", NULL);
        CHECK(CanRemoveComponent(*go->QueryComponent<MeshRenderer>(), NULL));
        DestroyObjectHighLevel(go, false);
    }
}
