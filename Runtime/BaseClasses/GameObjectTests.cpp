#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Transform/Transform.h"

#include <stdarg.h>

// The game object and component basics, on the engine's own Transform.
namespace GameObjectSuite
{
    // Creates the objects a test needs and destroys, at tear-down, what is
    // still alive: game objects first (a component attached to one goes with
    // it), then the components.
    class GameObjectFixture
    {
    public:
        GameObjectFixture() : m_FixtureGameObject(NewGameObject()) {}

        ~GameObjectFixture()
        {
            for (const PPtr<GameObject>& reference : m_CreatedGameObjects)
            {
                GameObject* gameObject = reference;
                if (gameObject != nullptr && !gameObject->IsDestroying())
                    DestroyObjectHighLevel(gameObject, false);
            }
            for (const PPtr<Ozmar::Component>& reference : m_CreatedComponents)
            {
                if (Ozmar::Component* component = reference)
                    DestroyObjectHighLevel(component, false);
            }
        }

        // Never activated, no components.
        GameObject* NewGameObject()
        {
            GameObject* gameObject = CreateObjectFromCode<GameObject>(kDefaultAwakeFromLoad);
            m_CreatedGameObjects.push_back(PPtr<GameObject>(gameObject));
            return gameObject;
        }

        // A plain component on no game object.
        Ozmar::Component* NewComponent()
        {
            Ozmar::Component* component = CreateObjectFromCode<Ozmar::Component>(kDefaultAwakeFromLoad);
            m_CreatedComponents.push_back(PPtr<Ozmar::Component>(component));
            return component;
        }

        // Named, activated, with the listed components (null-terminated).
        GameObject* CreateGameObject(const char* name, const char* className, ...)
        {
            va_list names;
            va_start(names, className);
            GameObject* gameObject = CreateGameObjectWithVAList(name, className, names);
            va_end(names);
            m_CreatedGameObjects.push_back(PPtr<GameObject>(gameObject));
            return gameObject;
        }

        std::vector<PPtr<GameObject>> m_CreatedGameObjects;
        std::vector<PPtr<Ozmar::Component>> m_CreatedComponents;
        GameObject* m_FixtureGameObject;
    };

    Transform* T(GameObject* gameObject)
    {
        return gameObject->QueryComponent<Transform>();
    }

    // A boolean check that reports its message instead of its condition.
    void CheckWithMessage(bool condition, const char* message, UnitTest::CheckSite site)
    {
        if (!condition)
        {
            UnitTest::detail::ReportCheckFailure(site, message);
            UNITTEST_BREAK_ON_FAILURE();
        }
    }
}

#define CHECK_MSG(condition, message) GameObjectSuite::CheckWithMessage((condition), message, UNITTEST_CHECK_SITE())

UNIT_TEST_SUITE(GameObject)
{
    using GameObjectSuite::GameObjectFixture;
    using GameObjectSuite::T;

    TEST_FIXTURE(GameObjectFixture, AddComponentInternal_CalledOnce_IncreasesComponentCount)
    {
        GameObject* go = m_FixtureGameObject;
        Ozmar::Component* c = NewComponent();
        go->AddComponentInternal(c);
        CHECK_EQUAL(go->GetComponentCount(), 1);
    }

    TEST_FIXTURE(GameObjectFixture, RemoveComponentFromGameObjectInternal_CalledOnce_DecreasesComponentCount)
    {
        GameObject* go = m_FixtureGameObject;
        Ozmar::Component* c = NewComponent();
        go->AddComponentInternal(c);
        GameObject::RemoveComponentFromGameObjectInternal(*c);
        CHECK_EQUAL(go->GetComponentCount(), 0);
    }

    TEST_FIXTURE(GameObjectFixture, RemoveComponentAtIndex_CalledOnce_DecreasesComponentCount)
    {
        GameObject* go = m_FixtureGameObject;
        Ozmar::Component* c = NewComponent();
        go->AddComponentInternal(c);
        go->RemoveComponentAtIndex(0);
        CHECK_EQUAL(go->GetComponentCount(), 0);
    }

    TEST_FIXTURE(GameObjectFixture, GetHideFlags_OnGameObject_ReturnsDefaultFlags)
    {
        GameObject* go = m_FixtureGameObject;
        CHECK_EQUAL(0, int(go->GetHideFlags()));
    }

    TEST_FIXTURE(GameObjectFixture, GetHideFlags_OnGameObjectWithCustomFlag_ReturnsCustomFlag)
    {
        GameObject* go = m_FixtureGameObject;
        go->SetHideFlags(Object::HideFlags(1));
        CHECK_EQUAL(1, int(go->GetHideFlags()));
    }

    TEST_FIXTURE(GameObjectFixture, SetHideFlagsObjectOnly_OnGameObjectWithComponent_SetsTheFlagOnlyOnGameObject)
    {
        GameObject* go = m_FixtureGameObject;
        Ozmar::Component* c = NewComponent();
        go->AddComponentInternal(c);
        go->SetHideFlags(Object::HideFlags(1));
        go->SetHideFlagsObjectOnly(Object::HideFlags(2));
        CHECK_EQUAL(2, int(go->GetHideFlags()));
        CHECK_EQUAL(1, int(go->GetComponentAtIndex(0).GetHideFlags()));
    }

    TEST_FIXTURE(GameObjectFixture, SetHideFlags_OnGameObjectWithCustomFlag_AlsoSetsFlagsOnComponents)
    {
        GameObject* go = m_FixtureGameObject;
        go->AddComponentInternal(NewComponent());
        go->AddComponentInternal(NewComponent());
        go->SetHideFlags(Object::HideFlags(2));
        CHECK_EQUAL(2, int(go->GetComponentAtIndex(0).GetHideFlags()));
        CHECK_EQUAL(2, int(go->GetComponentAtIndex(1).GetHideFlags()));
    }

    TEST_FIXTURE(GameObjectFixture, GetName_FromObject_ReturnsGameObjectName)
    {
        GameObject* go = m_FixtureGameObject;
        go->SetName("Test");
        CHECK_EQUAL("Test", go->GetName());
    }

    TEST_FIXTURE(GameObjectFixture, GetName_ForNewComponent_ReturnsComponentClassName)
    {
        Ozmar::Component* component = NewComponent();
        CHECK_EQUAL(component->GetType()->GetName(), component->GetName());
    }

    TEST_FIXTURE(GameObjectFixture, GetName_FromComponents_ReturnsGameObjectName)
    {
        GameObject* go = m_FixtureGameObject;
        AddComponents(*go, "Transform", "MeshRenderer", NULL);
        go->SetName("Test");
        CHECK_EQUAL("Test", go->GetComponentAtIndex(0).GetName());
        CHECK_EQUAL("Test", go->GetComponentAtIndex(1).GetName());
    }

    TEST_FIXTURE(GameObjectFixture, QueryComponent_WithSpecificComponent_ReturnsIt)
    {
        GameObject* go = m_FixtureGameObject;
        AddComponents(*go, "Transform", "MeshRenderer", NULL);
        Transform* transform = go->QueryComponent<Transform>();
        CHECK(transform != NULL);
    }

    TEST_FIXTURE(GameObjectFixture, SwapComponents_WithDifferentComponents_SwapsThem)
    {
        GameObject* go = m_FixtureGameObject;
        AddComponents(*go, "Transform", "MeshRenderer", NULL);
        Ozmar::Component* c0 = go->GetComponentPtrAtIndex(0);
        Ozmar::Component* c1 = go->GetComponentPtrAtIndex(1);
        go->SwapComponents(0, 1);
        CHECK_EQUAL(1, go->GetComponentIndex(c0));
        CHECK_EQUAL(0, go->GetComponentIndex(c1));
    }

    TEST_FIXTURE(GameObjectFixture, ActiveState_OnReparenting_UpdatesAccordingly)
    {
        GameObject* go1 = CreateGameObject("GO1", "Transform", NULL);
        GameObject* go2 = CreateGameObject("GO2", "Transform", NULL);
        go1->SetSelfActive(false);
        CHECK_MSG(!go1->IsActive(), "isActiveBeforeReparenting go1");
        CHECK_MSG(go2->IsActive(), "isActiveBeforeReparenting go2");

        T(go2)->SetParent(T(go1), Transform::kKeepWorldPose);
        CHECK_MSG(!go2->IsActive(), "isActiveAfterReparenting");

        T(go2)->SetParent(NULL, Transform::kKeepWorldPose);
        CHECK_MSG(go2->IsActive(), "isActiveAfterUnparenting");
    }

    TEST_FIXTURE(GameObjectFixture, ActiveState_OnReparenting_UpdatesAccordinglyDeep)
    {
        GameObject* go1 = CreateGameObject("GO1", "Transform", NULL);
        GameObject* go2 = CreateGameObject("GO2", "Transform", NULL);
        GameObject* go3 = CreateGameObject("GO3", "Transform", NULL);
        go1->SetSelfActive(false);
        CHECK(!go1->IsActive());
        CHECK(go2->IsActive());
        CHECK(go3->IsActive());

        T(go3)->SetParent(T(go2), Transform::kKeepWorldPose);
        CHECK(!go1->IsActive());
        CHECK(go2->IsActive());
        CHECK(go3->IsActive());

        T(go2)->SetParent(T(go1), Transform::kKeepWorldPose);
        CHECK(!go1->IsActive());
        CHECK(!go2->IsActive());
        CHECK(!go3->IsActive());

        T(go2)->SetParent(NULL, Transform::kKeepWorldPose);
        CHECK(!go1->IsActive());
        CHECK(go2->IsActive());
        CHECK(go3->IsActive());
    }

    TEST_FIXTURE(GameObjectFixture, GetGameObjectPtr_OnComponent_ReturnsGameObjectToWhichComponentIsAttachedTo)
    {
        GameObject* g = CreateGameObject("TestGameObject", "Transform", "MeshRenderer", NULL);
        Ozmar::Component* c = g->GetComponentPtrAtIndex(0);
        CHECK_EQUAL(g, c->GetGameObjectPtr());
    }

    TEST_FIXTURE(GameObjectFixture, IsActive_OnNewComponent_ReturnsFalse)
    {
        m_FixtureGameObject->Activate();
        Ozmar::Component* component = NewComponent();
        CHECK(!component->IsActive());
    }

    TEST_FIXTURE(GameObjectFixture, IsActive_OnNewComponentAddedToGameObject_ReturnsTrue)
    {
        GameObject* go = m_FixtureGameObject;
        go->Activate();
        Ozmar::Component* component = NewComponent();
        go->AddComponentInternal(component);
        CHECK(component->IsActive());
    }

    TEST_FIXTURE(GameObjectFixture, GetSupportedMessages_OnNewGameObject_ReturnsNoMessages)
    {
        CHECK_EQUAL(0u, m_FixtureGameObject->GetSupportedMessages());
    }
}

OZMAR_CLASS_TRAITS(GameObjectTestTypes::RecordingComponent, "GameObjectTestTypes", "RecordingComponent", 990411, kTypeFlagNone)
OZMAR_CLASS_TRAITS(GameObjectTestTypes::HierarchyComponent, "GameObjectTestTypes", "HierarchyComponent", 990412, kTypeFlagNone)

namespace GameObjectTestTypes
{
    std::vector<CallRecord>& Calls()
    {
        static std::vector<CallRecord> calls;
        return calls;
    }

    namespace
    {
        bool gRecordingCalls = false;
        void RegisterGameObjectTestTypes()
        {
            RegisterOzmarClass<RecordingComponent>("Core");
            RegisterOzmarClass<HierarchyComponent>("Core");
        }

        StaticClassRegistration gGameObjectTestTypes(&RegisterGameObjectTestTypes);

        GameObject* ParentGameObject(Ozmar::Component& transform)
        {
            HierarchyComponent* parent = static_cast<HierarchyComponent&>(transform).parent;
            return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }

        int ChildCount(Ozmar::Component& transform)
        {
            return int(static_cast<HierarchyComponent&>(transform).children.size());
        }

        GameObject* ChildGameObject(Ozmar::Component& transform, int index)
        {
            return static_cast<HierarchyComponent&>(transform).children[size_t(index)]->GetGameObjectPtr();
        }

        // No replacement or repair hooks: the list operations stay plain.
        const TransformHierarchyAccess kTestHierarchyAccess = { TypeOf<HierarchyComponent>(), &ParentGameObject, &ChildCount, &ChildGameObject,
            nullptr, nullptr, nullptr };
    }

    bool IsRecordingCalls()
    {
        return gRecordingCalls;
    }

    CallRecordingScope::CallRecordingScope()
    {
        Calls().clear();
        gRecordingCalls = true;
    }

    CallRecordingScope::~CallRecordingScope()
    {
        gRecordingCalls = false;
        std::vector<CallRecord>().swap(Calls());
    }

    GameObjectFixture::GameObjectFixture() : m_PreviousHierarchyAccess(GetTransformHierarchyAccess())
    {
        SetTransformHierarchyAccess(&kTestHierarchyAccess);
    }

    GameObjectFixture::~GameObjectFixture()
    {
        SetTransformHierarchyAccess(m_PreviousHierarchyAccess);
    }

    GameObject* GameObjectFixture::MakeGameObject(const char* name, GameObject* parent, bool destroyAtTearDown)
    {
        GameObject* gameObject = NewTestObject<GameObject>(destroyAtTearDown);
        gameObject->SetName(name);
        HierarchyComponent* links = AddComponent<HierarchyComponent>(*gameObject, destroyAtTearDown);
        if (parent != nullptr)
            links->SetParentLink(&Links(*parent));
        return gameObject;
    }

    HierarchyComponent& GameObjectFixture::Links(GameObject& gameObject)
    {
        return static_cast<HierarchyComponent&>(gameObject.GetComponentAtIndex(0));
    }

    std::vector<int> GameObjectFixture::InstanceIDsOf(CallRecord::Kind kind)
    {
        std::vector<int> result;
        for (const CallRecord& call : Calls())
        {
            if (call.kind == kind)
                result.push_back(call.instanceID);
        }
        return result;
    }
}

namespace
{
    using namespace GameObjectTestTypes;

    struct MarkerEventCounter
    {
        explicit MarkerEventCounter(const char* name)
            : marker(profiler_create_marker(name, profiling::kScripts, 0))
            , record(&OnEvent, this)
        {
            profiling::GetProfilerManagerPtr()->RegisterMarkerCallback(&record, marker);
        }
        ~MarkerEventCounter() { profiling::GetProfilerManagerPtr()->UnregisterMarkerCallback(&record, marker); }

        static void OnEvent(const profiling::Marker*, uint16_t eventType, uint16_t, const profiling::ProfilerMarkerData*, void* userData)
        {
            MarkerEventCounter* counter = static_cast<MarkerEventCounter*>(userData);
            if (eventType == profiling::kProfilerMarkerEventBegin)
                ++counter->begins;
            else if (eventType == profiling::kProfilerMarkerEventEnd)
                ++counter->ends;
        }

        profiling::Marker* marker;
        profiling::MarkerCallbackRecord record;
        int begins = 0;
        int ends = 0;
    };

    // A parent, a child and a grandchild, each with one recording component.
    struct ThreeLevelsFixture : public GameObjectFixture
    {
        ThreeLevelsFixture()
        {
            parent = MakeGameObject("Parent");
            child = MakeGameObject("Child", parent);
            grandchild = MakeGameObject("Grandchild", child);
            parentComponent = AddComponent<RecordingComponent>(*parent);
            childComponent = AddComponent<RecordingComponent>(*child);
            grandchildComponent = AddComponent<RecordingComponent>(*grandchild);
            grandchild->Activate();
            child->Activate();
            parent->Activate();
            Calls().clear();
        }

        GameObject* parent;
        GameObject* child;
        GameObject* grandchild;
        RecordingComponent* parentComponent;
        RecordingComponent* childComponent;
        RecordingComponent* grandchildComponent;
    };

    void ReactivateOwnGameObject(RecordingComponent& component)
    {
        component.GetGameObject().SetSelfActive(true);
    }

    // Every game object of the chain is idle and active when a component awakes.
    bool gWholeChainReadyAtAwake = true;
    void CheckChainAtAwake(RecordingComponent& component)
    {
        for (GameObject* gameObject = &component.GetGameObject(); gameObject != nullptr;)
        {
            gWholeChainReadyAtAwake = gWholeChainReadyAtAwake && gameObject->GetActivationState() == 0 && gameObject->IsActive();
            HierarchyComponent* parent = GameObjectFixture::Links(*gameObject).parent;
            gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }
    }
}

UNIT_TEST_SUITE(GameObjectComponentList)
{
    TEST_FIXTURE(GameObjectFixture, NewGameObject_IsInactiveUnnamedAndWithoutComponents)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        CHECK_EQUAL(0, gameObject->GetComponentCount());
        CHECK(!gameObject->IsSelfActive());
        CHECK(!gameObject->IsActive());
        CHECK_EQUAL("", gameObject->GetName());
        CHECK_EQUAL(0, gameObject->GetLayer());
        CHECK_EQUAL(0, gameObject->GetTag());
        CHECK_EQUAL(0u, gameObject->GetSupportedMessages());
        CHECK_EQUAL(0u, gameObject->GetActivationState());
        CHECK_EQUAL(~uint64_t(0), gameObject->GetCullSceneMask());
    }

    TEST_FIXTURE(GameObjectFixture, ComponentClass_IsRegisteredAsOzmarComponent_AndGameObjectWithIdentifier1)
    {
        const Ozmar::Type* component = TypeOf<Ozmar::Component>();
        CHECK_EQUAL("Component", component->GetName());
        CHECK_EQUAL("Ozmar", component->GetNamespace());
        CHECK_EQUAL(2, component->GetPersistentTypeID());
        CHECK(!component->IsAbstract());
        CHECK_EQUAL(1, TypeOf<GameObject>()->GetPersistentTypeID());
        CHECK_EQUAL("GameObject", TypeOf<GameObject>()->GetName());
        CHECK(GetGameObjectManagerPtr() != nullptr);
    }

    TEST_FIXTURE(GameObjectFixture, DetachedComponent_HasNoGameObject_AndAddingToActiveGameObjectAwakesInMode8)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->Activate();
        RecordingComponent* component = NewTestObject<RecordingComponent>();
        CHECK(component->GetGameObjectPtr() == nullptr);
        CHECK(!component->IsActive());
        Calls().clear();

        gameObject->AddComponentInternal(component);

        CHECK(component->GetGameObjectPtr() == gameObject);
        CHECK(component->IsActive());
        CHECK_EQUAL(1u, Calls().size());
        if (Calls().size() == 1)
        {
            CHECK_EQUAL(CallRecord::kAwake, Calls()[0].kind);
            CHECK_EQUAL(int64_t(kActivateAwakeFromLoad), Calls()[0].value);
        }
    }

    TEST_FIXTURE(GameObjectFixture, AddingToInactiveGameObject_AwakesInMode0)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        AddComponent<RecordingComponent>(*gameObject);
        CHECK_EQUAL(1u, Calls().size());
        if (Calls().size() == 1)
            CHECK_EQUAL(int64_t(kDefaultAwakeFromLoad), Calls()[0].value);
    }

    TEST_FIXTURE(GameObjectFixture, ComponentList_KeepsOrder_AndQueriesFindTheFirstOfASubtree)
    {
        GameObject* gameObject = MakeGameObject("Cube");
        RecordingComponent* first = AddComponent<RecordingComponent>(*gameObject);
        RecordingComponent* second = AddComponent<RecordingComponent>(*gameObject);

        CHECK_EQUAL(3, gameObject->GetComponentCount());
        CHECK_EQUAL(1, gameObject->GetComponentIndex(first));
        CHECK_EQUAL(2, gameObject->GetComponentIndex(second));
        CHECK_EQUAL(-1, gameObject->GetComponentIndex(nullptr));
        CHECK_EQUAL(TypeOf<RecordingComponent>()->GetRuntimeTypeIndex(), gameObject->GetComponentTypeIndexAtIndex(1));
        // Component's subtree holds both test classes; the hierarchy component is first.
        CHECK(gameObject->QueryComponentByType(TypeOf<Ozmar::Component>()) == gameObject->GetComponentPtrAtIndex(0));
        CHECK(gameObject->QueryComponentByType(TypeOf<RecordingComponent>()) == first);
        CHECK(gameObject->QueryComponentByExactType(TypeOf<RecordingComponent>()) == first);
        CHECK(gameObject->QueryComponentByExactType(TypeOf<Ozmar::Component>()) == nullptr);
        CHECK(gameObject->QueryComponent<HierarchyComponent>() == &Links(*gameObject));
    }

    TEST_FIXTURE(GameObjectFixture, WithoutTheTransformClass_NoComponentIsATransform)
    {
        SetTransformHierarchyAccess(nullptr);
        GameObject* gameObject = MakeGameObject("Cube");
        CHECK(gameObject->QueryTransformComponent() == nullptr);
    }

    TEST_FIXTURE(GameObjectFixture, RemoveComponentAtIndex_KeepsOrder_ClearsBackPointer_AndSendsDidRemoveComponent)
    {
        GameObject* gameObject = MakeGameObject("Cube");
        RecordingComponent* a = AddComponent<RecordingComponent>(*gameObject);
        RecordingComponent* b = AddComponent<RecordingComponent>(*gameObject);
        RecordingComponent* c = AddComponent<RecordingComponent>(*gameObject);

        gameObject->RemoveComponentAtIndex(2);

        CHECK_EQUAL(3, gameObject->GetComponentCount());
        CHECK(gameObject->GetComponentPtrAtIndex(1) == a);
        CHECK(gameObject->GetComponentPtrAtIndex(2) == c);
        CHECK(b->GetGameObjectPtr() == nullptr);

        GameObject::RemoveComponentFromGameObjectInternal(*a);
        CHECK(a->GetGameObjectPtr() == nullptr);
        CHECK_EQUAL(2, gameObject->GetComponentCount());
        // Detached already: nothing happens.
        GameObject::RemoveComponentFromGameObjectInternal(*a);
        CHECK_EQUAL(2, gameObject->GetComponentCount());
    }

    TEST_FIXTURE(GameObjectFixture, StaticAddComponentInternal_OnlyAppendsAndSetsTheBackPointer)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->Activate();
        RecordingComponent* component = NewTestObject<RecordingComponent>();
        component->supportedMessages = 2;
        Calls().clear();

        GameObject::AddComponentInternal(*gameObject, *component);

        CHECK(component->GetGameObjectPtr() == gameObject);
        CHECK_EQUAL(1, gameObject->GetComponentCount());
        CHECK_EQUAL(0u, gameObject->GetSupportedMessages());
        CHECK(Calls().empty());
    }

    TEST_FIXTURE(GameObjectFixture, FirstTransformComponent_GoesToIndex0)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        RecordingComponent* other = AddComponent<RecordingComponent>(*gameObject);
        HierarchyComponent* transform = NewTestObject<HierarchyComponent>();
        gameObject->AddFirstTransformComponentInternal(transform);
        CHECK(gameObject->GetComponentPtrAtIndex(0) == transform);
        CHECK(gameObject->GetComponentPtrAtIndex(1) == other);
        CHECK(transform->GetGameObjectPtr() == gameObject);

        HierarchyComponent* replacement = NewTestObject<HierarchyComponent>();
        gameObject->ReplaceTransformComponentInternal(replacement);
        CHECK(gameObject->GetComponentPtrAtIndex(0) == replacement);
        CHECK_EQUAL(2, gameObject->GetComponentCount());
    }

    TEST_FIXTURE(GameObjectFixture, SwapComponents_ExchangesPositions)
    {
        GameObject* gameObject = MakeGameObject("Cube");
        RecordingComponent* a = AddComponent<RecordingComponent>(*gameObject);
        RecordingComponent* b = AddComponent<RecordingComponent>(*gameObject);
        gameObject->SwapComponents(1, 2);
        CHECK(gameObject->GetComponentPtrAtIndex(1) == b);
        CHECK(gameObject->GetComponentPtrAtIndex(2) == a);
    }

    TEST_FIXTURE(GameObjectFixture, SupportedMessages_AppearOnAdd_AlsoWhenInactive_AndGoOnRemove)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        CHECK_EQUAL(0u, gameObject->GetSupportedMessages());
        RecordingComponent* component = NewTestObject<RecordingComponent>();
        component->supportedMessages = 0x5;
        RecordingComponent* listener = AddComponent<RecordingComponent>(*gameObject);
        Calls().clear();

        gameObject->AddComponentInternal(component);
        CHECK(!gameObject->IsActive());
        CHECK_EQUAL(0x5u, gameObject->GetSupportedMessages());
        // Both components heard the new mask, in list order, before the awake.
        CHECK_EQUAL(3u, Calls().size());
        if (Calls().size() == 3)
        {
            CHECK_EQUAL(CallRecord::kSupportedMessagesDidChange, Calls()[0].kind);
            CHECK_EQUAL(listener->GetInstanceID(), Calls()[0].instanceID);
            CHECK_EQUAL(0x5, Calls()[0].value);
            CHECK_EQUAL(component->GetInstanceID(), Calls()[1].instanceID);
            CHECK_EQUAL(CallRecord::kAwake, Calls()[2].kind);
        }

        gameObject->Activate();
        CHECK_EQUAL(0x5u, gameObject->GetSupportedMessages());
        gameObject->RemoveComponentAtIndex(1);
        CHECK_EQUAL(0u, gameObject->GetSupportedMessages());
    }

    TEST_FIXTURE(GameObjectFixture, SupportedMessages_StayZeroWhileBeingDestroyed)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        RecordingComponent* component = AddComponent<RecordingComponent>(*gameObject);
        component->supportedMessages = 1;
        gameObject->SetSupportedMessagesDirty();
        CHECK_EQUAL(1u, gameObject->GetSupportedMessages());

        Calls().clear();
        gameObject->WillDestroyGameObject();
        CHECK_EQUAL(16u, gameObject->GetActivationState());
        CHECK_EQUAL(1u, Calls().size());
        if (!Calls().empty())
            CHECK_EQUAL(CallRecord::kWillDestroy, Calls()[0].kind);
        gameObject->SetSupportedMessagesDirty();
        CHECK_EQUAL(0u, gameObject->GetSupportedMessages());
    }

    TEST_FIXTURE(GameObjectFixture, ComponentName_IsClassNameWhileDetached_AndTheGameObjectsWhenAttached)
    {
        RecordingComponent* component = NewTestObject<RecordingComponent>();
        CHECK_EQUAL("RecordingComponent", component->GetName());
        component->SetName("Ignored");
        CHECK_EQUAL("RecordingComponent", component->GetName());

        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->SetName("Cube");
        gameObject->AddComponentInternal(component);
        CHECK_EQUAL("Cube", component->GetName());
        component->SetName("Sphere");
        CHECK_EQUAL("Sphere", gameObject->GetName());
    }

    TEST_FIXTURE(GameObjectFixture, HideFlags_ReachEveryComponent_UnlessSetOnTheGameObjectAlone)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        RecordingComponent* a = AddComponent<RecordingComponent>(*gameObject);
        RecordingComponent* b = AddComponent<RecordingComponent>(*gameObject);
        gameObject->SetHideFlags(Object::HideFlags(0x23));
        CHECK_EQUAL(0x23, int(a->GetHideFlags()));
        CHECK_EQUAL(0x23, int(b->GetHideFlags()));

        gameObject->Object::SetHideFlags(Object::HideFlags(0x1));
        CHECK_EQUAL(0x1, int(gameObject->GetHideFlags()));
        CHECK_EQUAL(0x23, int(a->GetHideFlags()));

        // A component added later takes the game object's flags.
        RecordingComponent* c = AddComponent<RecordingComponent>(*gameObject);
        CHECK_EQUAL(0x1, int(c->GetHideFlags()));
    }

    TEST_FIXTURE(GameObjectFixture, SetLayer_RefusesOutsideTheRange_AndAccepts31)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->SetLayer(5);
        const int refused[] = { 32, -1 };
        for (int layer : refused)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "A game object can only be in one layer. The layer needs to be in the range [0...31]");
            gameObject->SetLayer(layer);
            CHECK_EQUAL(5, gameObject->GetLayer());
        }
        gameObject->SetLayer(31);
        CHECK_EQUAL(31, gameObject->GetLayer());
        CHECK_EQUAL(0x80000000u, gameObject->GetLayerMask());
    }

    TEST_FIXTURE(GameObjectFixture, ResetAndCopyProperties)
    {
        GameObject* source = NewTestObject<GameObject>();
        source->SetLayer(7);
        source->SetTag(3);
        source->SetName("Source");
        source->Activate();
        GameObject* target = NewTestObject<GameObject>();
        source->CopyProperties(*target);
        CHECK_EQUAL(7, target->GetLayer());
        CHECK_EQUAL(3, target->GetTag());
        CHECK_EQUAL("Source", target->GetName());
        CHECK(target->IsSelfActive());
        CHECK_EQUAL(-1, int(target->GetActiveInHierarchyCache()));

        source->Reset();
        CHECK_EQUAL(0, source->GetLayer());
        CHECK_EQUAL(0, source->GetTag());
        CHECK_EQUAL("Source", source->GetName());
    }

    // A failed read leaves null entries; everything that walks the list skips them.
    TEST_FIXTURE(GameObjectFixture, NullEntries_AreSkippedByEveryWalk)
    {
        GameObject* parent = MakeGameObject("Parent");
        GameObject* child = MakeGameObject("Child", parent);
        RecordingComponent* component = AddComponent<RecordingComponent>(*child);
        ComponentPair broken = { 0, nullptr };
        child->GetComponentContainerInternal().push_back(broken);
        ComponentPair defaultIndex;
        defaultIndex.SetComponentPtr(nullptr);
        CHECK_EQUAL(0x80000000u, defaultIndex.typeIndex);
        child->GetComponentContainerInternal().push_back(defaultIndex);

        child->SetSelfActive(true);
        parent->SetSelfActive(true);
        CHECK(child->IsActive());
        child->SetHideFlags(Object::HideFlags(2));
        child->SetSupportedMessagesDirty();
        MessageData data;
        child->SendMessageAny(kLayerChanged, data);
        CHECK(!child->WillHandleMessage(kLayerChanged));
        parent->SetSelfActive(false);
        child->WillDestroyGameObject();
        CHECK_EQUAL(2, int(component->GetHideFlags()));
        CHECK_EQUAL(1u, InstanceIDsOf(CallRecord::kDeactivate).size());
    }

    // Stored data can leave a component pointing at a game object whose list
    // does not hold it.
    TEST_FIXTURE(GameObjectFixture, ComponentCheckConsistency_UnlistedByItsGameObject_IsAppendedAndAwoken_ADetachedOneIsLeftAlone)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->Activate();
        RecordingComponent* listed = AddComponent<RecordingComponent>(*gameObject);
        RecordingComponent* lost = NewTestObject<RecordingComponent>();
        lost->SetGameObjectInternal(gameObject);
        RecordingComponent* detached = NewTestObject<RecordingComponent>();
        Calls().clear();

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "CheckConsistency: GameObject does not reference component RecordingComponent. Fixing.");
        lost->CheckConsistency();
        CHECK_EQUAL(2, gameObject->GetComponentCount());
        CHECK(gameObject->GetComponentPtrAtIndex(0) == listed);
        CHECK(gameObject->GetComponentPtrAtIndex(1) == lost);
        CHECK(InstanceIDsOf(CallRecord::kAwake) == std::vector<int>{ lost->GetInstanceID() });
        for (const CallRecord& record : Calls())
        {
            if (record.kind == CallRecord::kAwake)
                CHECK_EQUAL(int64_t(kActivateAwakeFromLoad), record.value);
        }

        // Listed now, and a listed or detached component has nothing to fix.
        Calls().clear();
        lost->CheckConsistency();
        listed->CheckConsistency();
        detached->CheckConsistency();
        CHECK_EQUAL(2, gameObject->GetComponentCount());
        CHECK(detached->GetGameObjectPtr() == nullptr);
        CHECK(Calls().empty());
    }
}

UNIT_TEST_SUITE(GameObjectActivation)
{
    TEST_FIXTURE(ThreeLevelsFixture, DeactivatingTheParent_DeactivatesGrandchildThenChildThenParent)
    {
        parent->Deactivate(kDeactivateNormal);

        const std::vector<int> expected = { grandchildComponent->GetInstanceID(), childComponent->GetInstanceID(), parentComponent->GetInstanceID() };
        CHECK(InstanceIDsOf(CallRecord::kDeactivate) == expected);
        for (const CallRecord& call : Calls())
            CHECK_EQUAL(int64_t(kDeactivateNormal), call.value);
        CHECK(!grandchild->IsActive());
        CHECK(grandchild->IsSelfActive());
        CHECK(!parent->IsSelfActive());
        CHECK_EQUAL(0u, grandchild->GetActivationState());
    }

    TEST_FIXTURE(ThreeLevelsFixture, DeactivatingAnInactiveGameObject_OnlyClearsItsOwnFlag)
    {
        parent->SetSelfActive(false);
        Calls().clear();
        CHECK(!child->IsActive());
        CHECK(child->IsSelfActive());

        MarkerEventCounter walks("GameObject.ActivateAwakeRecursively");
        child->Deactivate(kDeactivateNormal);

        CHECK(!child->IsSelfActive());
        CHECK(grandchild->IsSelfActive());
        CHECK(Calls().empty());
        CHECK_EQUAL(0, walks.begins);
    }

    TEST_FIXTURE(ThreeLevelsFixture, ActivateOnAnActiveGameObject_OpensNoProfilerSample)
    {
        MarkerEventCounter activations("GameObject.Activate");
        parent->Activate();
        CHECK_EQUAL(0, activations.begins);
        CHECK_EQUAL(0, activations.ends);
        CHECK(Calls().empty());

        parent->SetSelfActive(false);
        parent->Activate();
        CHECK_EQUAL(1, activations.begins);
        CHECK_EQUAL(1, activations.ends);
    }

    TEST_FIXTURE(ThreeLevelsFixture, ActivatingTheParent_AwakesEveryComponentInMode8_AfterTheWholeWalk)
    {
        parent->SetSelfActive(false);
        Calls().clear();
        gWholeChainReadyAtAwake = true;
        grandchildComponent->onAwake = &CheckChainAtAwake;

        parent->SetSelfActive(true);

        CHECK(gWholeChainReadyAtAwake);
        std::vector<int> awoken = InstanceIDsOf(CallRecord::kAwake);
        CHECK_EQUAL(3u, awoken.size());
        for (const CallRecord& call : Calls())
            CHECK_EQUAL(int64_t(kActivateAwakeFromLoad), call.value);
        CHECK(grandchild->IsActive());
    }

    TEST_FIXTURE(ThreeLevelsFixture, SetSelfActiveTrue_FromInsideDeactivate_IsRefused_AndTheDeactivationCompletes)
    {
        childComponent->onDeactivate = &ReactivateOwnGameObject;

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GameObject is already being activated or deactivated.");
        child->SetSelfActive(false);

        const std::vector<int> expected = { grandchildComponent->GetInstanceID(), childComponent->GetInstanceID() };
        CHECK(InstanceIDsOf(CallRecord::kDeactivate) == expected);
        CHECK(InstanceIDsOf(CallRecord::kAwake).empty());
        CHECK(child->IsSelfActive());
        CHECK(!child->IsActive());
        CHECK(!grandchild->IsActive());
        CHECK(parent->IsActive());
        CHECK_EQUAL(0u, child->GetActivationState());
        CHECK_EQUAL(0u, grandchild->GetActivationState());
    }

    TEST_FIXTURE(GameObjectFixture, ChildUnderInactiveParent_BecomesActiveWhenReparentedUnderAnActiveOne)
    {
        GameObject* inactiveRoot = MakeGameObject("InactiveRoot");
        GameObject* activeRoot = MakeGameObject("ActiveRoot");
        activeRoot->Activate();
        GameObject* child = MakeGameObject("Child", inactiveRoot);
        GameObject* grandchild = MakeGameObject("Grandchild", child);
        GameObject* leaf = MakeGameObject("Leaf", grandchild);
        RecordingComponent* leafComponent = AddComponent<RecordingComponent>(*leaf);
        leaf->Activate();
        grandchild->Activate();
        child->Activate();
        CHECK(child->IsSelfActive());
        CHECK(!child->IsActive());
        CHECK(!leaf->IsActive());
        CHECK(leaf->IsActiveIgnoreImplicitPrefab() == false);
        Calls().clear();

        Links(*child).SetParentLink(&Links(*activeRoot));
        child->TransformParentHasChanged();

        CHECK(child->IsActive());
        CHECK(leaf->IsActive());
        CHECK(leaf->IsActiveIgnoreImplicitPrefab());
        CHECK(InstanceIDsOf(CallRecord::kAwake) == std::vector<int>{ leafComponent->GetInstanceID() });
    }

    TEST_FIXTURE(GameObjectFixture, PersistentGameObject_IsNeverActive_ButIgnoringPrefabsFollowsTheFlags)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->SetIsPersistent(true);
        gameObject->Activate();
        CHECK(gameObject->IsSelfActive());
        CHECK(!gameObject->IsActive());
        CHECK(gameObject->IsActiveIgnoreImplicitPrefab());
        gameObject->SetIsPersistent(false);
    }

    TEST_FIXTURE(GameObjectFixture, ActivationWhileBeingDestroyed_IsRefused)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        gameObject->WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GameObjects can not be made active when they are being destroyed.");
        gameObject->Activate();
        CHECK(!gameObject->IsSelfActive());
        CHECK(!gameObject->IsActive());
    }

    TEST_FIXTURE(GameObjectFixture, SetActiveRecursively_SetsEveryOwnFlag)
    {
        GameObject* root = MakeGameObject("Root");
        GameObject* child = MakeGameObject("Child", root);
        GameObject* grandchild = MakeGameObject("Grandchild", child);
        root->SetActiveRecursivelyDeprecated(true);
        CHECK(grandchild->IsActive());
        CHECK(child->IsSelfActive());
        root->SetActiveRecursivelyDeprecated(false);
        CHECK(!grandchild->IsSelfActive());
        CHECK(!root->IsActive());
    }

    TEST_FIXTURE(GameObjectFixture, ActiveLists_HoldActiveGameObjects_ByTag)
    {
        GameObjectManager& manager = GetGameObjectManager();
        const size_t untaggedBefore = manager.m_ActiveNodes.size();
        const size_t taggedBefore = manager.m_TaggedNodes.size();
        GameObject* gameObject = NewTestObject<GameObject>();
        CHECK(!gameObject->GetActiveListNode().IsInList());

        gameObject->Activate();
        CHECK_EQUAL(untaggedBefore + 1, manager.m_ActiveNodes.size());
        gameObject->SetTag(5);
        CHECK_EQUAL(untaggedBefore, manager.m_ActiveNodes.size());
        CHECK_EQUAL(taggedBefore + 1, manager.m_TaggedNodes.size());
        CHECK(gameObject->GetActiveListNode().IsInList());
        gameObject->SetTag(0x10000);
        CHECK_EQUAL(0, gameObject->GetTag());
        CHECK_EQUAL(untaggedBefore + 1, manager.m_ActiveNodes.size());

        gameObject->Deactivate(kDeactivateNormal);
        CHECK(!gameObject->GetActiveListNode().IsInList());
        CHECK_EQUAL(untaggedBefore, manager.m_ActiveNodes.size());
        CHECK_EQUAL(taggedBefore, manager.m_TaggedNodes.size());
    }

    TEST_FIXTURE(GameObjectFixture, DestroyingAnActiveGameObject_LeavesItsList)
    {
        GameObjectManager& manager = GetGameObjectManager();
        const size_t before = manager.m_ActiveNodes.size();
        GameObject* gameObject = NewTestObject<GameObject>(false);
        gameObject->Activate();
        CHECK_EQUAL(before + 1, manager.m_ActiveNodes.size());
        DestroySingleObject(gameObject);
        CHECK_EQUAL(before, manager.m_ActiveNodes.size());
    }

    TEST_FIXTURE(GameObjectFixture, AwakeFromLoadInMode3_RecomputesTheCacheAndJoinsTheList)
    {
        GameObject* source = NewTestObject<GameObject>();
        source->Activate();
        GameObject* loaded = NewTestObject<GameObject>();
        CHECK_EQUAL(0, int(loaded->GetActiveInHierarchyCache()));
        // As a reader leaves it: the own flag set, the cache stale.
        source->CopyProperties(*loaded);
        CHECK(!loaded->GetActiveListNode().IsInList());

        loaded->AwakeFromLoad(kDidLoadFromDisk);

        CHECK_EQUAL(1, int(loaded->GetActiveInHierarchyCache()));
        CHECK(loaded->GetActiveListNode().IsInList());
    }

    // Hierarchies read from files can be thousands of levels deep.
    TEST_FIXTURE(GameObjectFixture, DeepHierarchy_ActivatesAndDeactivatesWithoutRecursion)
    {
        const int kDepth = 3000;
        std::vector<GameObject*> chain;
        chain.reserve(kDepth);
        for (int i = 0; i < kDepth; ++i)
            chain.push_back(MakeGameObject("Level", i == 0 ? nullptr : chain.back()));
        RecordingComponent* deepest = AddComponent<RecordingComponent>(*chain.back());
        Calls().clear();
        chain.front()->SetActiveRecursivelyDeprecated(true);
        CHECK(chain.back()->IsActive());
        CHECK(chain.back()->IsActiveIgnoreImplicitPrefab());
        CHECK(InstanceIDsOf(CallRecord::kAwake) == std::vector<int>{ deepest->GetInstanceID() });
        Calls().clear();

        chain.front()->SetSelfActive(false);
        CHECK(!chain.back()->IsActive());
        CHECK(InstanceIDsOf(CallRecord::kDeactivate) == std::vector<int>{ deepest->GetInstanceID() });
        chain.front()->SetSelfActive(true);
        CHECK(chain.back()->IsActive());
        CHECK_EQUAL(2u, InstanceIDsOf(CallRecord::kAwake).size() + InstanceIDsOf(CallRecord::kDeactivate).size());
    }

    // Untrusted links: A's child is B and B's child is A.
    TEST_FIXTURE(GameObjectFixture, CyclicLinks_EndWithAnError_InsteadOfLoopingForever)
    {
        GameObject* a = MakeGameObject("A");
        GameObject* b = MakeGameObject("B", a);
        b->SetSelfActive(true);
        Links(*b).children.push_back(&Links(*a));

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "GameObject is already being activated or deactivated.");
        a->SetSelfActive(true);
        CHECK_EQUAL(0u, a->GetActivationState());
        CHECK_EQUAL(0u, b->GetActivationState());
        CHECK(b->IsActive());
        CHECK(a->IsActiveIgnoreImplicitPrefab());
        Links(*b).children.clear();
    }
}

UNIT_TEST_SUITE(AwakeFromLoadQueue)
{
    TEST_FIXTURE(GameObjectFixture, Objects_GoToTheQueueOfTheirKind)
    {
        GameObject* gameObject = NewTestObject<GameObject>();
        RecordingComponent* component = NewTestObject<RecordingComponent>();
        AwakeFromLoadQueue queue(kMemTempAlloc);
        CHECK_EQUAL(1, AwakeFromLoadQueue::DetermineQueueIndex(TypeOf<GameObject>(), *gameObject));
        CHECK_EQUAL(16, AwakeFromLoadQueue::DetermineQueueIndex(TypeOf<RecordingComponent>(), *component));
        CHECK_EQUAL(16, AwakeFromLoadQueue::DetermineQueueIndex(TypeOf<Ozmar::Component>(), *component));
        CHECK_EQUAL(0, AwakeFromLoadQueue::DetermineQueueIndex(TypeOf<GlobalGameManager>(), *component));
        CHECK_EQUAL(7, AwakeFromLoadQueue::DetermineQueueIndex(TypeOf<Object>(), *component));

        queue.Add(*component);
        queue.Add(*gameObject);
        CHECK_EQUAL(1u, queue.GetQueueSize(1));
        CHECK_EQUAL(1u, queue.GetQueueSize(16));
        CHECK(queue.GetItem(16, 0).object == component);
        CHECK_EQUAL(component->GetInstanceID(), queue.GetItem(16, 0).instanceID);
        CHECK(queue.GetItem(16, 0).type == TypeOf<RecordingComponent>());
        queue.Clear();
        CHECK_EQUAL(0u, queue.GetQueueSize(16));
    }

    TEST_FIXTURE(GameObjectFixture, AwakeFromLoad_GoesQueueByQueue_InAddOrder_AndSkipsDestroyedObjects)
    {
        RecordingComponent* first = NewTestObject<RecordingComponent>();
        RecordingComponent* destroyed = NewTestObject<RecordingComponent>(false);
        RecordingComponent* last = NewTestObject<RecordingComponent>();
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Reserve(4);
        queue.Add(*last);
        queue.Add(*destroyed);
        queue.Add(*first);
        DestroySingleObject(destroyed);
        Calls().clear();

        queue.AwakeFromLoad(kActivateAwakeFromLoad, false);

        CHECK(InstanceIDsOf(CallRecord::kAwake) == (std::vector<int>{ last->GetInstanceID(), first->GetInstanceID() }));
    }
}
