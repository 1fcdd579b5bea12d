#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ComponentRequirementTestTypes.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Modules/ModuleSpec.h"
#include "Runtime/Transform/Transform.h"

#include <algorithm>

using namespace ComponentRequirementTestTypes;

OZMAR_CLASS_TRAITS(RequiredBase, "ComponentRequirementTestTypes", "RequiredBase", 990592, kTypeFlagAbstract)
OZMAR_CLASS_TRAITS(A, "ComponentRequirementTestTypes", "A", 990593, kTypeFlagNone)
OZMAR_CLASS_TRAITS(B, "ComponentRequirementTestTypes", "B", 990594, kTypeFlagNone)
OZMAR_CLASS_TRAITS(Needy, "ComponentRequirementTestTypes", "Needy", 990595, kTypeFlagNone)
OZMAR_CLASS_TRAITS(NeedyChild, "ComponentRequirementTestTypes", "NeedyChild", 990596, kTypeFlagNone)
OZMAR_CLASS_TRAITS(ConflictX, "ComponentRequirementTestTypes", "ConflictX", 990597, kTypeFlagNone)
OZMAR_CLASS_TRAITS(ConflictY, "ComponentRequirementTestTypes", "ConflictY", 990598, kTypeFlagNone)
OZMAR_CLASS_TRAITS(ClashingNeeds, "ComponentRequirementTestTypes", "ClashingNeeds", 990599, kTypeFlagNone)
OZMAR_CLASS_TRAITS(MultiBase, "ComponentRequirementTestTypes", "MultiBase", 990600, kTypeFlagNone)
OZMAR_CLASS_TRAITS(MultiChild, "ComponentRequirementTestTypes", "MultiChild", 990601, kTypeFlagNone)
OZMAR_CLASS_TRAITS(SharedTop, "ComponentRequirementTestTypes", "SharedTop", 990602, kTypeFlagNone)
OZMAR_CLASS_TRAITS(SharedLeft, "ComponentRequirementTestTypes", "SharedLeft", 990603, kTypeFlagNone)
OZMAR_CLASS_TRAITS(SharedRight, "ComponentRequirementTestTypes", "SharedRight", 990604, kTypeFlagNone)
OZMAR_CLASS_TRAITS(SharedBottom, "ComponentRequirementTestTypes", "SharedBottom", 990605, kTypeFlagNone)
OZMAR_CLASS_TRAITS(Plain, "ComponentRequirementTestTypes", "Plain", 990606, kTypeFlagNone)

namespace ComponentRequirementTestTypes
{
    namespace
    {
        void RegisterRequirementTestTypes()
        {
            RegisterOzmarClass<RequiredBase>("Core");
            RegisterOzmarClass<A>("Core");
            RegisterOzmarClass<B>("Core");
            RegisterOzmarClass<Needy>("Core");
            RegisterOzmarClass<NeedyChild>("Core");
            RegisterOzmarClass<ConflictX>("Core");
            RegisterOzmarClass<ConflictY>("Core");
            RegisterOzmarClass<ClashingNeeds>("Core");
            RegisterOzmarClass<MultiBase>("Core");
            RegisterOzmarClass<MultiChild>("Core");
            RegisterOzmarClass<SharedTop>("Core");
            RegisterOzmarClass<SharedLeft>("Core");
            RegisterOzmarClass<SharedRight>("Core");
            RegisterOzmarClass<SharedBottom>("Core");
            RegisterOzmarClass<Plain>("Core");
        }

        StaticClassRegistration gRequirementTestTypes(&RegisterRequirementTestTypes);
    }

    RequirementTablesFixture::RequirementTablesFixture()
    {
        const RequireComponentSpec pairs[] = {
            { TypeOf<Needy>(), TypeOf<RequiredBase>() },
            { TypeOf<ClashingNeeds>(), TypeOf<ConflictX>() },
            { TypeOf<ClashingNeeds>(), TypeOf<ConflictY>() },
            { TypeOf<SharedTop>(), TypeOf<SharedLeft>() },
            { TypeOf<SharedTop>(), TypeOf<SharedRight>() },
            { TypeOf<SharedLeft>(), TypeOf<SharedBottom>() },
            { TypeOf<SharedRight>(), TypeOf<SharedBottom>() },
            { TypeOf<SharedRight>(), TypeOf<SharedBottom>() },
            { TypeOf<Needy>(), TypeOf<NeverBuilt>() },
            { TypeOf<NeverBuilt>(), TypeOf<Plain>() },
        };
        const ModuleSpec spec = { pairs, sizeof(pairs) / sizeof(pairs[0]) };
        CleanupComponentRequirements();
        InitComponentRequirements();
        InitComponentRequirementsForModuleSpec(spec);
        AddConflictingClassIMPL(TypeOf<ConflictX>(), TypeOf<ConflictY>());
        AddConflictingClassIMPL(TypeOf<ConflictY>(), TypeOf<ConflictX>());
        AddConflictingClassIMPL(TypeOf<Plain>(), TypeOf<NeverBuilt>());
        AddAllowsMultipleInclusionIMPL(TypeOf<MultiBase>());
        AddAllowsMultipleInclusionIMPL(TypeOf<NeverBuilt>());
    }

    RequirementTablesFixture::~RequirementTablesFixture()
    {
        // Without the refusal rules: a test may leave a game object marked
        // being destroyed.
        for (GameObject* gameObject : gameObjects)
            DestroyObjectHighLevel_Internal(gameObject, false);
        CleanupComponentRequirements();
    }

    GameObject* RequirementTablesFixture::MakeGameObject(const char* name)
    {
        GameObject* gameObject = NewGameObject();
        gameObject->SetName(name);
        gameObject->Activate();
        gameObjects.push_back(gameObject);
        return gameObject;
    }

    core::string RequirementTablesFixture::ComponentNames(const GameObject& gameObject)
    {
        core::string names;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (i != 0)
                names.append(" ");
            names.append(gameObject.GetComponentAtIndex(i).GetType()->GetName());
        }
        return names;
    }
}

namespace
{
    bool Contains(const ComponentTypeSet& set, const Ozmar::Type* type)
    {
        return std::find(set.begin(), set.end(), type) != set.end();
    }
}

UNIT_TEST_SUITE(ComponentRequirementTables)
{
    TEST_FIXTURE(RequirementTablesFixture, Requirement_OfABaseClass_HoldsForEveryDerivedClass)
    {
        const ComponentTypeSet& needy = FindRequiredComponentsForComponent(TypeOf<Needy>());
        CHECK_EQUAL(1u, needy.size());
        CHECK(Contains(needy, TypeOf<RequiredBase>()));
        const ComponentTypeSet& child = FindRequiredComponentsForComponent(TypeOf<NeedyChild>());
        CHECK_EQUAL(1u, child.size());
        CHECK(Contains(child, TypeOf<RequiredBase>()));
        CHECK_EQUAL(0u, FindRequiredComponentsForComponent(TypeOf<A>()).size());
    }

    TEST_FIXTURE(RequirementTablesFixture, Sets_AreInTypeIndexOrder_WithoutDuplicates)
    {
        const ComponentTypeSet& right = FindRequiredComponentsForComponent(TypeOf<SharedRight>());
        CHECK_EQUAL(1u, right.size());
        const ComponentTypeSet& top = FindRequiredComponentsForComponent(TypeOf<SharedTop>());
        CHECK_EQUAL(2u, top.size());
        if (top.size() == 2)
            CHECK(top[0]->GetRuntimeTypeIndex() < top[1]->GetRuntimeTypeIndex());
    }

    TEST_FIXTURE(RequirementTablesFixture, Conflict_OneDirectionPerPair_AndInherited)
    {
        CHECK(Contains(FindConflictingComponents(TypeOf<ConflictX>()), TypeOf<ConflictY>()));
        CHECK(Contains(FindConflictingComponents(TypeOf<ConflictY>()), TypeOf<ConflictX>()));
        CHECK_EQUAL(0u, FindConflictingComponents(TypeOf<ClashingNeeds>()).size());
        AddConflictingClassIMPL(TypeOf<MultiBase>(), TypeOf<Plain>());
        CHECK(Contains(FindConflictingComponents(TypeOf<MultiChild>()), TypeOf<Plain>()));
        CHECK_EQUAL(0u, FindConflictingComponents(TypeOf<Plain>()).size());
    }

    TEST_FIXTURE(RequirementTablesFixture, MultipleInclusion_OnlyForTheExactClass)
    {
        CHECK(DoesComponentAllowMultipleInclusion(TypeOf<MultiBase>()));
        CHECK(!DoesComponentAllowMultipleInclusion(TypeOf<MultiChild>()));
        CHECK(!DoesComponentAllowMultipleInclusion(TypeOf<Plain>()));
        CHECK(!DoesComponentAllowMultipleInclusion(TypeOf<Transform>()));
    }

    TEST_FIXTURE(RequirementTablesFixture, PairsNamingAClassNotBuilt_AreSkippedSilently)
    {
        CHECK(!Contains(FindRequiredComponentsForComponent(TypeOf<Needy>()), TypeOf<NeverBuilt>()));
        CHECK_EQUAL(0u, FindRequiredComponentsForComponent(TypeOf<NeverBuilt>()).size());
        CHECK_EQUAL(0u, FindConflictingComponents(TypeOf<Plain>()).size());
        CHECK(!DoesComponentAllowMultipleInclusion(TypeOf<NeverBuilt>()));
    }

    TEST(TransformRequiresNothing)
    {
        CHECK_EQUAL(0u, FindRequiredComponentsForComponent(TypeOf<Transform>()).size());
        CHECK_EQUAL(0u, FindConflictingComponents(TypeOf<Transform>()).size());
    }

    TEST(Cleanup_ClearsTheTables_AndTheNextQueryFillsThemFromTheBuildsLists)
    {
        {
            RequirementTablesFixture fixture;
            CHECK_EQUAL(1u, FindRequiredComponentsForComponent(TypeOf<Needy>()).size());
        }
        CHECK_EQUAL(0u, FindRequiredComponentsForComponent(TypeOf<Needy>()).size());
        CHECK(!DoesComponentAllowMultipleInclusion(TypeOf<MultiBase>()));
        CleanupComponentRequirements();
    }
}
