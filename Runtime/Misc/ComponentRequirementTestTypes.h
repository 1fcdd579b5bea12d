#pragma once
// Test component classes of the requirement and add-component suites and
// the fixture that puts their rules into the requirement tables:
//
//   RequiredBase (abstract) <- A, B        Needy requires RequiredBase; NeedyChild derives from Needy
//   ConflictX <-> ConflictY                ClashingNeeds requires ConflictX and ConflictY
//   MultiBase (several allowed) <- MultiChild (not allowed twice)
//   SharedTop requires SharedLeft and SharedRight; both require SharedBottom
//   Plain has no rules
//
// plus two pairs naming a class this build never registers. The tables are
// refilled from the build's own lists after each test.

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Misc/GameObjectUtilityTestFixture.h"

#include <vector>

namespace ComponentRequirementTestTypes
{
#define REQUIREMENT_TEST_COMPONENT(NAME, BASE)                                     \
    class NAME : public BASE                                                       \
    {                                                                              \
        DECLARE_OBJECT_CLASS(NAME, BASE)                                           \
    public:                                                                        \
        NAME(MemLabelId label, ObjectCreationMode mode) : BASE(label, mode) {}     \
    };

    REQUIREMENT_TEST_COMPONENT(RequiredBase, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(A, RequiredBase)
    REQUIREMENT_TEST_COMPONENT(B, RequiredBase)
    REQUIREMENT_TEST_COMPONENT(Needy, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(NeedyChild, Needy)
    REQUIREMENT_TEST_COMPONENT(ConflictX, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(ConflictY, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(ClashingNeeds, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(MultiBase, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(MultiChild, MultiBase)
    REQUIREMENT_TEST_COMPONENT(SharedTop, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(SharedLeft, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(SharedRight, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(SharedBottom, Ozmar::Component)
    REQUIREMENT_TEST_COMPONENT(Plain, Ozmar::Component)

#undef REQUIREMENT_TEST_COMPONENT

    // Never registered: its type record has no runtime type index.
    class NeverBuilt;

    // The test rules on top of the build's own; game objects made through
    // it are destroyed at tear-down, components first.
    struct RequirementTablesFixture : public GameObjectUtilityFixture
    {
        RequirementTablesFixture();
        ~RequirementTablesFixture();

        // Named, activated, tracked for tear-down.
        GameObject* MakeGameObject(const char* name = "go");
        // Type names of the component list, in order, space-separated.
        static core::string ComponentNames(const GameObject& gameObject);

        std::vector<GameObject*> gameObjects;
    };
}
