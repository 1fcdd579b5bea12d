#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/Transform.h"

namespace
{
    // A game object "go" with its Transform; destroyed at tear-down.
    struct RendererFixture : public TestFixtureBase
    {
        RendererFixture() : go(CreateGameObject("go", "Transform", NULL)) {}
        ~RendererFixture() { DestroyObjectHighLevel(go, false); }

        MeshRenderer* AddMeshRenderer()
        {
            return static_cast<MeshRenderer*>(AddComponent(*go, "MeshRenderer", NULL));
        }

        GameObject* go;
    };
}

UNIT_TEST_SUITE(Renderer)
{
    TEST(Classes_AreRegistered_TheRendererAbstract_TheMeshRendererDerivedFromIt)
    {
        const Ozmar::Type* renderer = Ozmar::Type::FindTypeByName("Renderer");
        const Ozmar::Type* meshRenderer = Ozmar::Type::FindTypeByName("MeshRenderer");
        CHECK(renderer == TypeOf<Renderer>());
        CHECK(meshRenderer == TypeOf<MeshRenderer>());
        CHECK(renderer->IsAbstract());
        CHECK(!meshRenderer->IsAbstract());
        CHECK(renderer->GetBaseClass() == TypeOf<Ozmar::Component>());
        CHECK(meshRenderer->GetBaseClass() == renderer);
        CHECK(!renderer->IsDerivedFrom<Transform>());
        CHECK_EQUAL(25, renderer->GetPersistentTypeID());
        CHECK_EQUAL(23, meshRenderer->GetPersistentTypeID());
    }

    TEST_FIXTURE(RendererFixture, MeshRendererAddedByName_IsTheSecondEntry_AndBringsNothingElse)
    {
        core::string error;
        Ozmar::Component* component = AddComponent(*go, "MeshRenderer", &error);
        CHECK_EQUAL("", error);
        CHECK(component != NULL && component->Is<MeshRenderer>());
        CHECK_EQUAL(2, go->GetComponentCount());
        CHECK(go->GetComponentPtrAtIndex(0) == go->QueryComponent<Transform>());
        CHECK(go->GetComponentPtrAtIndex(1) == component);
        CHECK(go->QueryComponent<Renderer>() == component);
        CHECK(component->GetGameObjectPtr() == go);
    }

    TEST_FIXTURE(RendererFixture, TheAbstractRenderer_IsRefusedByName_WithItsText)
    {
        core::string error;
        CHECK(AddComponent(*go, "Renderer", &error) == NULL);
        CHECK_EQUAL("Cannot add component of type 'Renderer' because it is abstract. Add component of type that is derived from 'Renderer' instead.", error);
        CHECK_EQUAL(1, go->GetComponentCount());
    }

    TEST_FIXTURE(RendererFixture, MaterialSlots_OfARendererAddedByName_StartAsOneEmptySlot_GrowAndShrinkKeepingTheirReferences)
    {
        MeshRenderer* renderer = AddMeshRenderer();
        CHECK_EQUAL(1, renderer->GetMaterialCount());
        CHECK(renderer->GetMaterial(0).IsNull());

        renderer->SetMaterialCount(3);
        CHECK_EQUAL(3, renderer->GetMaterialCount());
        for (int i = 0; i < 3; ++i)
            CHECK(renderer->GetMaterial(i).IsNull());

        renderer->SetMaterial(PPtr<Material>(1234), 1);
        renderer->SetMaterial(PPtr<Material>(5678), 2);
        CHECK_EQUAL(1234, renderer->GetMaterial(1).GetInstanceID());
        CHECK_EQUAL(5678, renderer->GetMaterial(2).GetInstanceID());

        renderer->SetMaterialCount(2);
        CHECK_EQUAL(2, renderer->GetMaterialCount());
        CHECK(renderer->GetMaterial(0).IsNull());
        CHECK_EQUAL(1234, renderer->GetMaterial(1).GetInstanceID());

        // A slot that comes back is empty, not what it held before.
        renderer->SetMaterialCount(3);
        CHECK(renderer->GetMaterial(2).IsNull());

        renderer->SetMaterialCount(-1);
        CHECK_EQUAL(3, renderer->GetMaterialCount());
    }

    TEST_FIXTURE(RendererFixture, MadeFromCode_HasNoSlot_SmartResetLeavesOneEmptySlot)
    {
        MeshRenderer* renderer = NewTestObject<MeshRenderer>();
        CHECK_EQUAL(0, renderer->GetMaterialCount());
        renderer->SmartReset();
        CHECK_EQUAL(1, renderer->GetMaterialCount());
        CHECK(renderer->GetMaterial(0).IsNull());

        renderer->SetMaterialCount(2);
        renderer->SetMaterial(PPtr<Material>(1234), 0);
        renderer->SetMaterial(PPtr<Material>(5678), 1);
        renderer->SmartReset();
        CHECK_EQUAL(1, renderer->GetMaterialCount());
        CHECK(renderer->GetMaterial(0).IsNull());
    }
}
