#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Misc/PlayerFrameSystemsTestSupport.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/TestFixtures.h"

#include <string>
#include <vector>

namespace BehaviourTestTypes
{
    // Joins the three managers with one order; records each call by its
    // label and runs an optional action from inside its Update.
    class TestBehaviour : public Behaviour
    {
        DECLARE_OBJECT_CLASS(TestBehaviour, Behaviour)
    public:
        typedef void Action(TestBehaviour& self);

        TestBehaviour(MemLabelId label, ObjectCreationMode mode)
            : Behaviour(label, mode)
            , m_UpdateNode(this)
            , m_FixedUpdateNode(this)
            , m_LateUpdateNode(this)
        {
        }

        void Update() override;
        void FixedUpdate() override { Calls().push_back("fixed " + name); }
        void LateUpdate() override { Calls().push_back("late " + name); }
        void AddToManager() override
        {
            ++addCount;
            GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
            GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
            GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
        }
        void RemoveFromManager() override
        {
            ++removeCount;
            GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
            GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
            GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
        }

        static std::vector<std::string>& Calls()
        {
            static std::vector<std::string> calls;
            return calls;
        }

        std::string name;
        int executionOrder = 0;
        int addCount = 0;
        int removeCount = 0;
        Action* onUpdate = nullptr;
        TestBehaviour* other = nullptr;

    private:
        BehaviourListNode m_UpdateNode;
        BehaviourListNode m_FixedUpdateNode;
        BehaviourListNode m_LateUpdateNode;
    };

    void TestBehaviour::Update()
    {
        Calls().push_back(name);
        if (onUpdate != nullptr)
            onUpdate(*this);
    }
}

OZMAR_CLASS_TRAITS(BehaviourTestTypes::TestBehaviour, "BehaviourTestTypes", "TestBehaviour", 990591, kTypeFlagNone)

namespace
{
    using BehaviourTestTypes::TestBehaviour;
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::WriteObjectAsHex;

    void RegisterBehaviourTestTypes()
    {
        RegisterOzmarClass<TestBehaviour>("Core");
    }

    StaticClassRegistration gBehaviourTestTypes(&RegisterBehaviourTestTypes);

    std::string Joined(const std::vector<std::string>& calls)
    {
        std::string text;
        for (const std::string& call : calls)
            text += (text.empty() ? "" : " ") + call;
        return text;
    }

    struct BehaviourFixture : public TestFixtureBase
    {
        BehaviourFixture()
        {
            TestBehaviour::Calls().clear();
            gameObject = NewTestObject<GameObject>(false);
            gameObject->Activate();
        }

        ~BehaviourFixture()
        {
            // Those a test destroyed are gone from the registry.
            for (size_t i = 0; i < behaviours.size(); ++i)
            {
                if (Object::LookUpInstanceID(behaviourIDs[i]) != nullptr)
                    DestroySingleObject(behaviours[i]);
            }
            DestroySingleObject(gameObject);
            // The record's memory too: the run ends with no test's allocation left.
            std::vector<std::string>().swap(TestBehaviour::Calls());
        }

        TestBehaviour* Add(const char* name, int order = 0, GameObject* target = nullptr)
        {
            TestBehaviour* behaviour = NewTestObject<TestBehaviour>(false);
            behaviour->name = name;
            behaviour->executionOrder = order;
            (target != nullptr ? target : gameObject)->AddComponentInternal(behaviour);
            behaviours.push_back(behaviour);
            behaviourIDs.push_back(behaviour->GetInstanceID());
            return behaviour;
        }

        std::string Pass()
        {
            TestBehaviour::Calls().clear();
            GetBehaviourManager().Update();
            return Joined(TestBehaviour::Calls());
        }

        // Detached from its game object, then destroyed.
        static void DestroyBehaviour(TestBehaviour& behaviour)
        {
            GameObject::RemoveComponentFromGameObjectInternal(behaviour);
            DestroySingleObject(&behaviour);
        }

        GameObject* gameObject;
        std::vector<TestBehaviour*> behaviours;
        std::vector<int> behaviourIDs;
    };
}

UNIT_TEST_SUITE(BehaviourUpdateManagers)
{
    TEST(BehaviourClass_IsRegisteredAbstract_WithPersistentTypeID8)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName("Behaviour");
        CHECK(type == TypeOf<Behaviour>());
        CHECK(type->IsAbstract());
        CHECK_EQUAL(8, type->GetPersistentTypeID());
        CHECK(TypeOf<TestBehaviour>()->IsDerivedFrom(TypeOf<Ozmar::Component>()));
    }

    TEST_FIXTURE(BehaviourFixture, NewBehaviour_IsEnabledAndNotAdded)
    {
        TestBehaviour* behaviour = NewTestObject<TestBehaviour>();
        CHECK(behaviour->HasEnabled());
        CHECK(behaviour->GetEnabled());
        CHECK(!behaviour->IsAddedToManager());
    }

    TEST_FIXTURE(BehaviourFixture, Pass_RunsOrdersAscending_AndEqualOrdersInAddOrder)
    {
        Add("a", 100);
        Add("b", -100);
        Add("c", 0);
        Add("d", 0);
        CHECK_EQUAL("b c d a", Pass());
        CHECK_EQUAL("b c d a", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, DisablingALaterBehaviourOfTheBucketInsideUpdate_PreventsItsCallInThisPass)
    {
        TestBehaviour* first = Add("first");
        TestBehaviour* second = Add("second");
        Add("third");
        first->other = second;
        first->onUpdate = [](TestBehaviour& self) { self.other->SetEnabled(false); };
        CHECK_EQUAL("first third", Pass());
        CHECK_EQUAL(1, second->removeCount);
    }

    TEST_FIXTURE(BehaviourFixture, BehaviourEnabledDuringThePass_FirstRunsInTheNextPass)
    {
        TestBehaviour* first = Add("first");
        TestBehaviour* later = Add("later", -5);
        later->SetEnabled(false);
        first->other = later;
        first->onUpdate = [](TestBehaviour& self) {
            self.other->SetEnabled(true);
            self.onUpdate = nullptr;
        };
        CHECK_EQUAL("first", Pass());
        CHECK_EQUAL("later first", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, BehaviourThatDestroysItself_IsNotCalledAgain_AndThePassGoesOn)
    {
        TestBehaviour* doomed = Add("doomed");
        Add("next");
        Add("last", 1);
        doomed->onUpdate = [](TestBehaviour& self) { BehaviourFixture::DestroyBehaviour(self); };
        CHECK_EQUAL("doomed next last", Pass());
        CHECK_EQUAL("next last", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, BehaviourDeletedWhileAdded_LeavesItsManagers)
    {
        TestBehaviour* unloaded = Add("unloaded");
        Add("kept");
        DestroyBehaviour(*unloaded);
        CHECK_EQUAL("kept", Pass());
        TestBehaviour::Calls().clear();
        GetFixedBehaviourManager().Update();
        GetLateBehaviourManager().Update();
        CHECK_EQUAL("fixed kept late kept", Joined(TestBehaviour::Calls()));
    }

    TEST_FIXTURE(BehaviourFixture, ReAdding_MovesABehaviourToTheEndOfItsBucket)
    {
        TestBehaviour* a = Add("a");
        Add("b");
        Add("c");
        Add("other", 7);
        CHECK_EQUAL("a b c other", Pass());
        a->SetEnabled(false);
        a->SetEnabled(true);
        CHECK_EQUAL("b c a other", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, SwappingComponents_RejoinsTheManagersInTheNewOrder)
    {
        Add("a");
        Add("b");
        CHECK_EQUAL("a b", Pass());
        gameObject->SwapComponents(0, 1);
        CHECK_EQUAL("b a", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, SetEnabled_OnAnEnabledBehaviour_DoesNothing)
    {
        TestBehaviour* behaviour = Add("a");
        CHECK_EQUAL(1, behaviour->addCount);
        behaviour->SetEnabled(true);
        CHECK_EQUAL(1, behaviour->addCount);
        CHECK_EQUAL(0, behaviour->removeCount);
    }

    TEST_FIXTURE(BehaviourFixture, SetEnabledTrue_UnderAnInactiveGameObject_SetsTheSwitchOnly_ActivationAddsIt)
    {
        GameObject* inactive = NewTestObject<GameObject>();
        TestBehaviour* behaviour = Add("a", 0, inactive);
        behaviour->SetEnabled(false);
        behaviour->SetEnabled(true);
        CHECK(behaviour->GetEnabled());
        CHECK(!behaviour->IsAddedToManager());
        CHECK_EQUAL("", Pass());

        inactive->Activate();
        CHECK(behaviour->IsAddedToManager());
        CHECK_EQUAL("a", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, Deactivation_RemovesEachBehaviourOnce_ReactivationAddsThemAtTheEndOfTheirBuckets)
    {
        GameObject* second = NewTestObject<GameObject>();
        second->Activate();
        TestBehaviour* a = Add("a");
        TestBehaviour* b = Add("b");
        Add("c", 0, second);
        gameObject->Deactivate(kDeactivateNormal);
        CHECK_EQUAL(1, a->removeCount);
        CHECK_EQUAL(1, b->removeCount);
        CHECK_EQUAL("c", Pass());
        gameObject->Activate();
        CHECK_EQUAL(2, a->addCount);
        CHECK_EQUAL("c a b", Pass());
    }

    TEST_FIXTURE(BehaviourFixture, PlayerLoopSlots_RunTheThreePasses)
    {
        Add("a");
        PlayerLoopCallbacks::UpdateFunction update = gPlayerLoopCallbacks.systems[kPlayerLoopUpdateScriptRunBehaviourUpdate];
        PlayerLoopCallbacks::UpdateFunction fixedUpdate = gPlayerLoopCallbacks.systems[kPlayerLoopFixedUpdateScriptRunBehaviourFixedUpdate];
        PlayerLoopCallbacks::UpdateFunction lateUpdate = gPlayerLoopCallbacks.systems[kPlayerLoopPreLateUpdateScriptRunBehaviourLateUpdate];
        CHECK(update != nullptr && fixedUpdate != nullptr && lateUpdate != nullptr);
        if (update == nullptr || fixedUpdate == nullptr || lateUpdate == nullptr)
            return;
        TestBehaviour::Calls().clear();
        update();
        fixedUpdate();
        lateUpdate();
        CHECK_EQUAL("a fixed a late a", Joined(TestBehaviour::Calls()));
    }

    // Whole frames of the player's loop over the fixture's behaviours.
    struct BehaviourFrameFixture : BehaviourFixture, PlayerFrameTesting::PlayerFrameFixture
    {
        std::string Frame()
        {
            TestBehaviour::Calls().clear();
            PlayerFrameFixture::Frame();
            return Joined(TestBehaviour::Calls());
        }
    };

    TEST_FIXTURE(BehaviourFrameFixture, PlayerFrames_RunTheFixedUpdateListOnlyWhileTheWorldPlays)
    {
        BehaviourFixture::Add("a");
        // The first frame after the time reset may run no fixed step.
        Frame();
        CHECK_EQUAL("fixed a a late a", Frame());
        SetIsWorldPlaying(false);
        CHECK_EQUAL("a late a", Frame());
        SetIsWorldPlaying(true);
        CHECK_EQUAL("fixed a a late a", Frame());
    }

    TEST_FIXTURE(BehaviourFixture, StoredForm_IsTheComponentsFieldThenEnabledPaddedToFour)
    {
        TestBehaviour* behaviour = NewTestObject<TestBehaviour>();
        CHECK_EQUAL(std::string("00000000") + "0000000000000000" + "01000000", WriteObjectAsHex(*behaviour, kReadWriteFromSerializedFile));
        CHECK_EQUAL("01000000", WriteObjectAsHex(*behaviour, kIsCloningObject));
        behaviour->SetEnabled(false);
        CHECK_EQUAL("00000000", WriteObjectAsHex(*behaviour, kIsCloningObject));

        dynamic_array<uint8_t> bytes = BytesFromHex("07000000");
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kIsCloningObject).InitRead(cache, 0, bytes.size());
        behaviour->VirtualRedirectTransfer(read);
        CHECK_EQUAL(4u, size_t(read.GetCachedReader().End()));
        CHECK(behaviour->GetEnabled());
        // The byte is kept as read.
        CHECK_EQUAL("07000000", WriteObjectAsHex(*behaviour, kIsCloningObject));
    }
}
