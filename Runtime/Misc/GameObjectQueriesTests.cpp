#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/GameObjectQueries.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Testing/TestFixtures.h"
#include "Runtime/Transform/Transform.h"

#include <string>
#include <vector>

namespace QueryTestTypes
{
    MessageIdentifier gQueryTestMessage("OnGameObjectQueryTestMessage", MessageIdentifier::kNoOptions, TypeOf<int>());

    // Records the instance identifier of its game object and the argument.
    class QueryMessageReceiver : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(QueryMessageReceiver, Ozmar::Component)
    public:
        QueryMessageReceiver(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        static std::vector<int>& Received()
        {
            static std::vector<int> received;
            return received;
        }
        static void OnMessage(void* receiver, int, MessageData& data)
        {
            QueryMessageReceiver& self = *static_cast<QueryMessageReceiver*>(receiver);
            Received().push_back(self.GetGameObjectPtr()->GetInstanceID());
            Received().push_back(data.GetData<int>());
        }
        static void InitializeClass()
        {
            MessageHandler::Get().RegisterMessageCallback(TypeOf<QueryMessageReceiver>(), gQueryTestMessage, &OnMessage, TypeOf<int>());
        }
    };
}

OZMAR_CLASS_TRAITS_WITH_HOOKS(QueryTestTypes::QueryMessageReceiver, "QueryTestTypes", "QueryMessageReceiver", 990562, kTypeFlagNone,
    &QueryTestTypes::QueryMessageReceiver::InitializeClass, nullptr, nullptr)

namespace
{
    using namespace QueryTestTypes;

    void RegisterQueryTestTypes()
    {
        RegisterOzmarClass<QueryMessageReceiver>("Core");
    }

    StaticClassRegistration gQueryTestTypes(&RegisterQueryTestTypes);

    // Game objects with transforms under a parent, destroyed deepest first.
    struct QueriesFixture : public TestFixtureBase
    {
        ~QueriesFixture()
        {
            for (size_t i = gameObjects.size(); i-- > 0;)
            {
                // Components first, as their game object's list still names them.
                GameObject* gameObject = gameObjects[i];
                for (int c = gameObject->GetComponentCount(); c-- > 0;)
                    DestroySingleObject(gameObject->GetComponentPtrAtIndex(c));
                DestroySingleObject(gameObject);
            }
        }

        GameObject* Make(const char* name, GameObject* parent = nullptr)
        {
            Transform* transform = NewTestObject<Transform>(false);
            GameObject* gameObject = NewTestObject<GameObject>(false);
            gameObject->SetName(name);
            gameObject->AddComponentInternal(transform);
            if (parent != nullptr)
                transform->SetParent(parent->QueryComponent<Transform>());
            gameObjects.push_back(gameObject);
            return gameObject;
        }

        template<typename T>
        T* Add(GameObject& gameObject)
        {
            T* component = NewTestObject<T>(false);
            gameObject.AddComponentInternal(component);
            return component;
        }

        std::vector<GameObject*> gameObjects;
    };

    std::vector<std::string> NamesOf(const dynamic_array<Ozmar::Component*>& components)
    {
        std::vector<std::string> names;
        for (Ozmar::Component* component : components)
            names.push_back(component->GetName());
        return names;
    }
}

UNIT_TEST_SUITE(GameObjectQueries)
{
    TEST_FIXTURE(QueriesFixture, FindGameObjectWithTag_ReturnsTheOneActivatedFirst_ThenTheOther)
    {
        GameObject* first = Make("First");
        GameObject* second = Make("Second");
        first->SetTag(6);
        second->SetTag(6);
        CHECK_NULL(FindGameObjectWithTag(6));
        first->Activate();
        second->Activate();
        CHECK_EQUAL(first, FindGameObjectWithTag(6));
        first->Deactivate(kDeactivateNormal);
        CHECK_EQUAL(second, FindGameObjectWithTag(6));
        first->Activate();
        CHECK_EQUAL(second, FindGameObjectWithTag(6));
        CHECK_NULL(FindGameObjectWithTag(7));
        CHECK_NULL(FindGameObjectWithTag(6 + 65536));

        GameObject* untagged = Make("Untagged");
        untagged->Activate();
        CHECK_NULL(FindGameObjectWithTag(0));
    }

    TEST_FIXTURE(QueriesFixture, FindMainCamera_SkipsADisabledCamera_AndAMainCameraWithoutOne)
    {
        GameObject* noCamera = Make("NoCamera");
        GameObject* disabled = Make("Disabled");
        GameObject* enabled = Make("Enabled");
        GameObject* untagged = Make("Untagged");
        Add<Camera>(*disabled)->SetEnabled(false);
        Camera* mainCamera = Add<Camera>(*enabled);
        Add<Camera>(*untagged);
        for (GameObject* gameObject : { noCamera, disabled, enabled })
            gameObject->SetTag(5);
        for (GameObject* gameObject : { noCamera, disabled, enabled, untagged })
            gameObject->Activate();
        CHECK_EQUAL(mainCamera, FindMainCamera());

        enabled->Deactivate(kDeactivateNormal);
        CHECK_NULL(FindMainCamera());
    }

    TEST(ExtractTagErroringObject_ReportsEmptyAndUndefinedNames)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Tag: tag name is null or empty.");
        CHECK_EQUAL(-1, ExtractTagErroringObject(core::string(""), nullptr));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Tag: Nope is not defined.");
        CHECK_EQUAL(-1, ExtractTagErroringObject(core::string("Nope"), nullptr));
        CHECK_EQUAL(0, ExtractTagErroringObject(core::string("Untagged"), nullptr));
        CHECK_EQUAL(int(GetTagManager().StringToTag(core::string("Player"))), ExtractTagErroringObject(core::string("Player"), nullptr));
    }

    TEST_FIXTURE(QueriesFixture, SceneHierarchyPath_JoinsTheNamesFromTheRoot)
    {
        GameObject* root = Make("Root");
        GameObject* mid = Make("Mid", root);
        GameObject* go = Make("Go", mid);
        Transform* transform = go->QueryComponent<Transform>();
        CHECK_EQUAL(core::string("Root/Mid/Go"), GetSceneHierarchyPath(transform));
        CHECK_EQUAL(core::string("Root/Mid/Go"), GetSceneHierarchyPath(go));
        CHECK_EQUAL(core::string("Root"), GetSceneHierarchyPath(root));
        CHECK_EQUAL(core::string("Scene hierarchy path \"Root/Mid/Go\""), GetSceneHierarchyPathDescriptive(transform));

        EmptyObject* asset = NewTestObject<EmptyObject>();
        GameObject* bare = NewTestObject<GameObject>();
        bare->SetName("Bare");
        Transform* loose = NewTestObject<Transform>();
        const Object* empties[] = { nullptr, asset, bare, loose };
        for (const Object* object : empties)
        {
            CHECK_EQUAL(core::string(""), GetSceneHierarchyPath(object));
            CHECK_EQUAL(core::string(""), GetSceneHierarchyPathDescriptive(object));
        }
    }

    TEST_FIXTURE(QueriesFixture, TransformFromComponentOrGameObject)
    {
        GameObject* go = Make("Go");
        Transform* transform = go->QueryComponent<Transform>();
        QueryMessageReceiver* receiver = Add<QueryMessageReceiver>(*go);
        CHECK_EQUAL(transform, GetTransformFromComponentOrGameObject(go));
        CHECK_EQUAL(transform, GetTransformFromComponentOrGameObject(transform));
        CHECK_EQUAL(transform, GetTransformFromComponentOrGameObject(receiver));
        CHECK_NULL(GetTransformFromComponentOrGameObject(nullptr));
        CHECK_NULL(GetTransformFromComponentOrGameObject(NewTestObject<EmptyObject>()));
        CHECK_NULL(GetTransformFromComponentOrGameObject(NewTestObject<QueryMessageReceiver>()));
    }

    TEST_FIXTURE(QueriesFixture, OzmarObjectToString_IsTheNameAndTheEngineType)
    {
        GameObject* go = Make("Go");
        CHECK_EQUAL(core::string("null"), OzmarObjectToString(nullptr));
        CHECK_EQUAL(core::string("Go (OzmarEngine.GameObject)"), OzmarObjectToString(go));
        CHECK_EQUAL(core::string("Go (OzmarEngine.Transform)"), OzmarObjectToString(go->QueryComponent<Transform>()));
    }

    TEST_FIXTURE(QueriesFixture, GetComponentsInChildren_IsPreOrder_AndSkipsInactiveUnlessAsked)
    {
        GameObject* root = Make("Root");
        GameObject* a = Make("A", root);
        Make("A1", a);
        GameObject* b = Make("B", root);
        Make("B1", b);
        Make("A2", a);
        root->SetSelfActive(true);
        a->SetSelfActive(true);
        b->SetSelfActive(true);
        for (GameObject* gameObject : gameObjects)
            gameObject->SetSelfActive(true);
        b->SetSelfActive(false);

        const std::vector<std::string> all = { "Root", "A", "A1", "A2", "B", "B1" };
        const std::vector<std::string> active = { "Root", "A", "A1", "A2" };
        dynamic_array<Ozmar::Component*> found(kMemTempAlloc);
        GetComponentsInChildren(*root, true, TypeOf<Transform>(), found);
        CHECK(all == NamesOf(found));
        found.resize_uninitialized(0);
        GetComponentsInChildren(*root, false, TypeOf<Transform>(), found);
        CHECK(active == NamesOf(found));
        found.resize_uninitialized(0);
        GetComponentsInChildrenImpl<false>(*root, TypeOf<Transform>(), found);
        CHECK(all == NamesOf(found));

        // An inactive root gives nothing, whatever its descendants' own flags.
        root->SetSelfActive(false);
        found.resize_uninitialized(0);
        GetComponentsInChildren(*root, false, TypeOf<Ozmar::Component>(), found);
        CHECK_EQUAL(0u, found.size());
    }

    TEST_FIXTURE(QueriesFixture, FindAncestorComponent_LooksAtTheObjectThenUpToTheRoot)
    {
        GameObject* root = Make("Root");
        GameObject* mid = Make("Mid", root);
        GameObject* leaf = Make("Leaf", mid);
        CHECK_NULL(FindAncestorComponentImpl(*leaf, TypeOf<QueryMessageReceiver>()));
        QueryMessageReceiver* onRoot = Add<QueryMessageReceiver>(*root);
        CHECK_EQUAL(onRoot, FindAncestorComponentImpl(*leaf, TypeOf<QueryMessageReceiver>()));
        QueryMessageReceiver* onMid = Add<QueryMessageReceiver>(*mid);
        CHECK_EQUAL(onMid, FindAncestorComponentImpl(*leaf, TypeOf<QueryMessageReceiver>()));
        CHECK_EQUAL(onMid, FindAncestorComponentImpl(*mid, TypeOf<QueryMessageReceiver>()));
        CHECK_EQUAL(leaf->QueryComponent<Transform>(), FindAncestorComponentImpl(*leaf, TypeOf<Transform>()));
        GameObject* bare = NewTestObject<GameObject>();
        CHECK_NULL(FindAncestorComponentImpl(*bare, TypeOf<Transform>()));
    }

    TEST_FIXTURE(QueriesFixture, HierarchyTwoThousandDeep_IsWalkedInOrder)
    {
        const int kDepth = 2000;
        GameObject* root = Make("Level");
        GameObject* deepest = root;
        for (int i = 1; i < kDepth; ++i)
            deepest = Make("Level", deepest);
        QueryMessageReceiver* onRoot = Add<QueryMessageReceiver>(*root);

        dynamic_array<Ozmar::Component*> found(kMemTempAlloc);
        GetComponentsInChildren(*root, true, TypeOf<Transform>(), found);
        CHECK_EQUAL(size_t(kDepth), found.size());
        bool inOrder = found.size() == gameObjects.size();
        for (size_t i = 0; inOrder && i < found.size(); ++i)
            inOrder = found[i]->GetGameObjectPtr() == gameObjects[i];
        CHECK(inOrder);
        CHECK_EQUAL(onRoot, FindAncestorComponentImpl(*deepest, TypeOf<QueryMessageReceiver>()));
        CHECK_EQUAL(size_t(kDepth * 6 - 1), GetSceneHierarchyPath(deepest).size());
    }

    TEST_FIXTURE(QueriesFixture, SendMessageToEveryone_ReachesActiveGameObjectsOnly)
    {
        GameObject* active = Make("Active");
        GameObject* inactive = Make("Inactive");
        GameObject* child = Make("Child", inactive);
        Add<QueryMessageReceiver>(*active);
        Add<QueryMessageReceiver>(*inactive);
        Add<QueryMessageReceiver>(*child);
        active->Activate();
        child->SetSelfActive(true);
        QueryMessageReceiver::Received().clear();

        MessageData data;
        data.SetData(42, TypeOf<int>());
        SendMessageToEveryone(gQueryTestMessage, data);
        const std::vector<int> expected = { active->GetInstanceID(), 42 };
        CHECK(expected == QueryMessageReceiver::Received());

        inactive->Activate();
        QueryMessageReceiver::Received().clear();
        SendMessageToEveryone(gQueryTestMessage, data);
        CHECK_EQUAL(6u, QueryMessageReceiver::Received().size());
        std::vector<int>().swap(QueryMessageReceiver::Received());
    }
}
