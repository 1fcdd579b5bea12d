#include "Modules/HotReload/AssetHotreload.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <string.h>
#include <string>

namespace HotReloadTestTypes
{
    // Counts its default-mode awakes while counting is on; when armed, its
    // awake destroys its partner first (if the partner still lives).
    class HotReloadProbe : public Object
    {
        DECLARE_OBJECT_CLASS(HotReloadProbe, Object)
    public:
        HotReloadProbe(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            Super::AwakeFromLoad(mode);
            if (!s_Counting || mode != kDefaultAwakeFromLoad)
                return;
            ++awakes;
            if (partnerID != 0)
            {
                if (Object* partner = Object::LookUpInstanceID(partnerID))
                    DestroySingleObject(partner);
                partnerID = 0;
            }
        }

        static bool s_Counting;
        int awakes = 0;
        int partnerID = 0;
    };

    // An unrelated kind that counts its default-mode awakes the same way.
    class HotReloadBystander : public Object
    {
        DECLARE_OBJECT_CLASS(HotReloadBystander, Object)
    public:
        HotReloadBystander(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            Super::AwakeFromLoad(mode);
            if (HotReloadProbe::s_Counting && mode == kDefaultAwakeFromLoad)
                ++awakes;
        }

        int awakes = 0;
    };

    bool HotReloadProbe::s_Counting = false;
}

OZMAR_CLASS_TRAITS(HotReloadTestTypes::HotReloadProbe, "HotReloadTestTypes", "HotReloadProbe", 991011, kTypeFlagNone)
OZMAR_CLASS_TRAITS(HotReloadTestTypes::HotReloadBystander, "HotReloadTestTypes", "HotReloadBystander", 991012, kTypeFlagNone)

namespace
{
    using HotReloadTestTypes::HotReloadBystander;
    using HotReloadTestTypes::HotReloadProbe;

    void RegisterHotReloadTestTypes()
    {
        RegisterOzmarClass<HotReloadProbe>("Core");
        RegisterOzmarClass<HotReloadBystander>("Core");
    }

    StaticClassRegistration gHotReloadTestTypes(&RegisterHotReloadTestTypes);

    // Probes count their awakes only while the fixture lives, after they
    // were made.
    struct HotReloadFixture : TestFixtureBase
    {
        ~HotReloadFixture() { HotReloadProbe::s_Counting = false; }

        void StartCounting() { HotReloadProbe::s_Counting = true; }
    };

    // A resource manager in the manager slot while it lives.
    struct ScopedResourceManager
    {
        ScopedResourceManager()
            : resources(ResourceManagerTestSupport::NewResourceManager())
            , previous(GetManagerPtrFromContext(ManagerContext::kResourceManager))
        {
            SetManagerPtrInContext(ManagerContext::kResourceManager, resources);
        }
        ~ScopedResourceManager()
        {
            SetManagerPtrInContext(ManagerContext::kResourceManager, previous);
            DestroySingleObject(resources);
        }

        ResourceManager* resources;
        Object* previous;
    };
}

INTEGRATION_TEST_SUITE(AssetHotreload)
{
    TEST_FIXTURE(HotReloadFixture, Transforms_WithStorageKeepIt_WithoutGetTheWholeRootRebuilt)
    {
        Transform* kept = NewTestTransform(*this, "kept", true);
        Transform* root = NewTestTransform(*this, "root", true);
        Transform* child = NewTestTransform(*this, "child", true);
        CHECK(child->SetParent(root));
        const TransformHierarchy* keptStorage = kept->GetTransformAccessNoSync().hierarchy;
        root->ClearTransformHierarchyAndApplyToSerializedData();
        CHECK(root->GetTransformAccessNoSync().hierarchy == nullptr);
        CHECK(child->GetTransformAccessNoSync().hierarchy == nullptr);

        AssetHotreloadSteps::RebuildMissingTransformHierarchies();
        CHECK(kept->GetTransformAccessNoSync().hierarchy == keptStorage);
        const TransformHierarchy* rebuilt = root->GetTransformAccessNoSync().hierarchy;
        CHECK(rebuilt != nullptr);
        CHECK(child->GetTransformAccessNoSync().hierarchy == rebuilt);
        CHECK_EQUAL(2u, root->GetHierarchyCount());
        CHECK_EQUAL(root, child->GetParent());
    }

    TEST_FIXTURE(HotReloadFixture, Reawake_AwakesTheListedTypesOnly_AndSkipsAnObjectDestroyedOnTheWay)
    {
        HotReloadProbe* first = NewTestObject<HotReloadProbe>(false);
        HotReloadProbe* second = NewTestObject<HotReloadProbe>(false);
        HotReloadBystander* bystander = NewTestObject<HotReloadBystander>(true);
        HotReloadProbe* plain = NewTestObject<HotReloadProbe>(true);
        // Whichever of the pair awakes first destroys the other.
        first->partnerID = second->GetInstanceID();
        second->partnerID = first->GetInstanceID();
        const int firstID = first->GetInstanceID();
        const int secondID = second->GetInstanceID();
        StartCounting();

        // A null in the list is passed over.
        const Ozmar::Type* types[] = { nullptr, TypeOf<HotReloadProbe>() };
        AssetHotreloadSteps::ReawakeObjectsOfTypes(types, 2);

        HotReloadProbe* survivor = static_cast<HotReloadProbe*>(Object::LookUpInstanceID(firstID));
        if (survivor == nullptr)
            survivor = static_cast<HotReloadProbe*>(Object::LookUpInstanceID(secondID));
        CHECK((Object::LookUpInstanceID(firstID) == nullptr) != (Object::LookUpInstanceID(secondID) == nullptr));
        if (survivor != nullptr)
        {
            CHECK_EQUAL(1, survivor->awakes);
            DestroySingleObject(survivor);
        }
        CHECK_EQUAL(1, plain->awakes);
        CHECK_EQUAL(0, bystander->awakes);

        const Ozmar::Type* both[] = { TypeOf<HotReloadBystander>(), TypeOf<HotReloadProbe>() };
        AssetHotreloadSteps::ReawakeObjectsOfTypes(both, 2);
        CHECK_EQUAL(1, bystander->awakes);
        CHECK_EQUAL(2, plain->awakes);
    }

    TEST_FIXTURE(HotReloadFixture, AssetHotreload_ReawakesNoOtherKind_RaisesTheResourceFlag_AndFinishesRenderingOnce)
    {
        HotReloadProbe* probe = NewTestObject<HotReloadProbe>(true);
        HotReloadBystander* bystander = NewTestObject<HotReloadBystander>(true);
        Transform* transform = NewTestTransform(*this, "loose", true);
        transform->ClearTransformHierarchyAndApplyToSerializedData();
        StartCounting();
        ScopedResourceManager resources;
        RecordingGfxDevice device(kGfxRendererNull);

        AssetHotreload();
        CHECK_EQUAL(0, probe->awakes);
        CHECK_EQUAL(0, bystander->awakes);
        CHECK(transform->GetTransformAccessNoSync().hierarchy != nullptr);
        CHECK(resources.resources->GetAssetsChanged());
        CHECK_EQUAL(std::string("finish rendering\n"), device.GetCalls());
    }

    TEST(ReawakenedTypes_AreTheRegisteredOnesOfTheSixKinds)
    {
        const char* const kinds[] = { "Renderer", "Material", "LightmapSettings", "GUITexture", "ParticleSystem", "Font" };
        const Ozmar::Type* types[AssetHotreloadSteps::kMaxTypes];
        const size_t count = AssetHotreloadSteps::GetReawakenedTypes(types);
        size_t registered = 0;
        for (const char* kind : kinds)
        {
            if (Ozmar::Type::FindTypeByName(kind) != nullptr)
                ++registered;
        }
        CHECK_EQUAL(registered, count);
        for (size_t i = 0; i < AssetHotreloadSteps::kMaxTypes; ++i)
        {
            if (i >= count)
            {
                CHECK_NULL(types[i]);
                continue;
            }
            bool named = false;
            for (const char* kind : kinds)
                named = named || strcmp(types[i]->GetName(), kind) == 0;
            CHECK(named);
        }
    }
}
