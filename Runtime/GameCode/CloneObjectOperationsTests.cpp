// Cloning beyond the built-in suite: names and component lists, references
// inside and outside the copied set, identifiers, hide flags and scenes of
// the clones, parents that are refused, the hierarchy reports and messages
// around a parented clone, a clone that destroys itself in its awake, assets
// cloned alone, the script class a host's clone takes, and the hierarchy
// validation the suites rely on.

#include "Runtime/GameCode/CloneObject.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/ProfilerManager.h"
#include "Runtime/Profiler/Recorder.h"
#include "Runtime/Profiler/TimeHelper.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"
#include "Runtime/Scripting/ScriptingApiClasses.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/GameObjectChecks.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/Transform/TransformTestFixture.h"

#include <map>

namespace CloneObjectTestTypes
{
    // A component with a value and two references.
    class ReferenceHolder : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(ReferenceHolder, Ozmar::Component)
        DECLARE_OBJECT_SERIALIZE()
    public:
        ReferenceHolder(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        int32_t value = 0;
        PPtr<Object> first;
        PPtr<Object> second;
    };

    template<typename TransferFunction>
    void ReferenceHolder::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(value, "value");
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }

    // Destroys itself when it is awoken as a clone; remembers its game object.
    class SelfDestroyingComponent : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(SelfDestroyingComponent, Ozmar::Component)
    public:
        SelfDestroyingComponent(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            Super::AwakeFromLoad(mode);
            if (mode != kInstantiateOrCreateFromCodeAwakeFromLoad)
                return;
            gClonedGameObject = GetGameObjectPtr();
            DestroyObjectHighLevel(this);
        }

        static GameObject* gClonedGameObject;
    };
    GameObject* SelfDestroyingComponent::gClonedGameObject = nullptr;

    // Counts the children-changed messages its game object receives.
    class ChildrenChangedCounter : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(ChildrenChangedCounter, Ozmar::Component)
    public:
        ChildrenChangedCounter(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        int received = 0;

        static void OnChildrenChanged(void* receiver, int, MessageData&) { ++static_cast<ChildrenChangedCounter*>(receiver)->received; }
        static void InitializeClass()
        {
            MessageHandler::Get().RegisterMessageCallback(TypeOf<ChildrenChangedCounter>(), kTransformChildrenChanged, &OnChildrenChanged, nullptr);
        }
    };

    // An asset with a value and a reference.
    class CloneTestAsset : public NamedObject
    {
        DECLARE_OBJECT_CLASS(CloneTestAsset, NamedObject)
        DECLARE_OBJECT_SERIALIZE()
    public:
        CloneTestAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

        int32_t value = 0;
        PPtr<Object> reference;
    };

    template<typename TransferFunction>
    void CloneTestAsset::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(value, "value");
        transfer.Transfer(reference, "reference");
    }

    class TestManagedRef : public SerializableManagedRef
    {
    public:
        ~TestManagedRef() { ReleaseScriptCache(); }

        bool IsNull(Object*) const override { return GetClass() == nullptr; }
        bool IsNotNull(Object*) const override { return GetClass() != nullptr; }
        ScriptingObjectPtr GetInstance(Object*) const override { return ScriptingObjectPtr(); }
        void SetInstance(Object*, ScriptingObjectPtr) override {}
        core::string FormatScriptTypeError() const override { return core::string(); }
        // The class is recorded, never instantiated.
        void RebuildMonoInstanceFromScriptChange(Object*, ScriptingClassPtr klass, ScriptingObjectPtr) override { SetClassForTest(klass); }
        void SetClassForTest(ScriptingClassPtr klass)
        {
            ReleaseScriptCache();
            m_ScriptCache = NewMonoScriptCache(klass);
        }
    };

    // A component that hosts a managed reference, as script components do.
    class ManagedHostComponent : public Ozmar::Component, public IManagedObjectHost
    {
        DECLARE_OBJECT_CLASS(ManagedHostComponent, Ozmar::Component)
    public:
        ManagedHostComponent(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        SerializableManagedRef* GetManagedReference() override { return &reference; }
        void BackupAndDeflateManagedReferences(bool) override {}

        static IManagedObjectHost* CastAsIManagedObjectHost(const Object* object)
        {
            return object == nullptr ? nullptr : const_cast<ManagedHostComponent*>(static_cast<const ManagedHostComponent*>(object));
        }

        TestManagedRef reference;
    };
}

using namespace CloneObjectTestTypes;

OZMAR_CLASS_TRAITS(CloneObjectTestTypes::ReferenceHolder, "CloneObjectTestTypes", "ReferenceHolder", 990851, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(CloneObjectTestTypes::ReferenceHolder)
OZMAR_CLASS_TRAITS(CloneObjectTestTypes::SelfDestroyingComponent, "CloneObjectTestTypes", "SelfDestroyingComponent", 990852, kTypeFlagNone)
OZMAR_CLASS_TRAITS_WITH_HOOKS(CloneObjectTestTypes::ChildrenChangedCounter, "CloneObjectTestTypes", "ChildrenChangedCounter", 990853, kTypeFlagNone,
    &CloneObjectTestTypes::ChildrenChangedCounter::InitializeClass, nullptr, nullptr)
OZMAR_CLASS_TRAITS(CloneObjectTestTypes::CloneTestAsset, "CloneObjectTestTypes", "CloneTestAsset", 990854, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(CloneObjectTestTypes::CloneTestAsset)
OZMAR_CLASS_TRAITS(CloneObjectTestTypes::ManagedHostComponent, "CloneObjectTestTypes", "ManagedHostComponent", 990855, kTypeFlagNone)

template<>
const ConstVariantRef* RegisterAttributes<CloneObjectTestTypes::ManagedHostComponent>(size_t& count)
{
    static const ManagedObjectHostAttribute attribute(&CloneObjectTestTypes::ManagedHostComponent::CastAsIManagedObjectHost);
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

namespace
{
    void RegisterCloneObjectTestTypes()
    {
        RegisterOzmarClass<ReferenceHolder>("Core");
        RegisterOzmarClass<SelfDestroyingComponent>("Core");
        RegisterOzmarClass<ChildrenChangedCounter>("Core");
        RegisterOzmarClass<CloneTestAsset>("Core");
        RegisterOzmarClass<ManagedHostComponent>("Core");
    }

    StaticClassRegistration gCloneObjectTestTypes(&RegisterCloneObjectTestTypes);

    GameObject* AsGameObject(Object* object)
    {
        return object != nullptr && object->Is<GameObject>() ? static_cast<GameObject*>(object) : nullptr;
    }

    // Named transforms at (10, 10, 10); clones go to the clean-up list
    // through Keep and are destroyed with their hierarchy first.
    struct CloneFixture : public TransformFixture
    {
        ~CloneFixture()
        {
            for (size_t i = clones.size(); i > 0; --i)
                DestroyObjectHighLevel(clones[i - 1]);
        }

        Transform* Make(const char* name, Transform* parent = nullptr)
        {
            Transform* transform = MakeTransform(name);
            transform->SetPosition(Vector3f(10.0f, 10.0f, 10.0f));
            if (parent != nullptr)
                transform->SetParent(parent, Transform::kKeepWorldPose);
            return transform;
        }

        template<typename T>
        T* AddTo(Transform* transform)
        {
            T* component = NewTestObject<T>();
            transform->GetGameObject().AddComponentInternal(component);
            return component;
        }

        GameObject* Keep(Object* clone)
        {
            GameObject* gameObject = AsGameObject(clone);
            if (gameObject == nullptr && clone != nullptr && clone->Is<Ozmar::Component>())
                gameObject = static_cast<Ozmar::Component*>(clone)->GetGameObjectPtr();
            if (gameObject != nullptr)
                clones.push_back(gameObject);
            return gameObject;
        }

        std::vector<GameObject*> clones;
    };

    // Counts the child-hierarchy reports per game object.
    struct ChildHierarchyRecorder
    {
        ChildHierarchyRecorder()
        {
            gCurrent = this;
            system = gTransformHierarchyChangeDispatch->RegisterSystem("CloneChildHierarchy", TransformHierarchyChangeDispatch::kInterestChildHierarchy, &Record);
        }
        ~ChildHierarchyRecorder()
        {
            gTransformHierarchyChangeDispatch->UnregisterSystem(system);
            Transform::RemoveDeregisteredChangeSystemsFromAllTransforms();
            gCurrent = nullptr;
        }

        static void Record(const TransformAccess* transforms, uint32_t count)
        {
            for (uint32_t i = 0; i < count; ++i)
                ++gCurrent->reports[transforms[i].hierarchy->transformPointers[transforms[i].index]];
        }

        TransformHierarchyChangeSystemHandle system;
        std::map<const Transform*, int> reports;
        static ChildHierarchyRecorder* gCurrent;
    };
    ChildHierarchyRecorder* ChildHierarchyRecorder::gCurrent = nullptr;
}

UNIT_TEST_SUITE(CloneObjectOperations)
{
    TEST_FIXTURE(CloneFixture, CloneOfGameObject_CarriesSuffix_AndAsManyComponentsInTheSameOrder)
    {
        Transform* source = Make("New GameObject");
        AddTo<ReferenceHolder>(source)->value = 7;
        AddTo<ChildrenChangedCounter>(source);
        GameObject* clone = Keep(CloneObject(source->GetGameObject()));
        CHECK(clone != nullptr);
        CHECK(clone != source->GetGameObjectPtr());
        CHECK_EQUAL("New GameObject(Clone)", clone->GetName());
        CHECK_EQUAL("New GameObject", source->GetName());
        CHECK_EQUAL(3, clone->GetComponentCount());
        CHECK(clone->GetComponentAtIndex(0).Is<Transform>());
        CHECK(clone->GetComponentAtIndex(1).Is<ReferenceHolder>());
        CHECK(clone->GetComponentAtIndex(2).Is<ChildrenChangedCounter>());
        CHECK_EQUAL(7, static_cast<ReferenceHolder&>(clone->GetComponentAtIndex(1)).value);
        for (int i = 0; i < clone->GetComponentCount(); ++i)
            CHECK_EQUAL(clone, clone->GetComponentAtIndex(i).GetGameObjectPtr());
        CHECK_GAMEOBJECT_PARENT(nullptr, clone);
        CHECK_GAMEOBJECT_POSITION(Vector3f(10.0f, 10.0f, 10.0f), clone, testing::kGameObjectWorldSpace);
    }

    TEST_FIXTURE(CloneFixture, CloneOfComponent_ReturnsTheSameTypeOnACopyOfTheWholeGameObject)
    {
        Transform* parent = Make("New GameObject");
        Make("child", parent);
        ReferenceHolder* holder = AddTo<ReferenceHolder>(parent);
        Object* result = CloneObject(*holder);
        GameObject* clone = Keep(result);
        CHECK(result != nullptr && result->Is<ReferenceHolder>());
        CHECK(result != holder);
        CHECK(clone != nullptr && clone != parent->GetGameObjectPtr());
        CHECK_EQUAL("New GameObject(Clone)", clone->GetName());
        CHECK_EQUAL(2, clone->GetComponentCount());
        CHECK_EQUAL(result, clone->QueryComponent<ReferenceHolder>());
        Transform* cloneTransform = clone->QueryComponent<Transform>();
        CHECK_EQUAL(1, cloneTransform->GetChildrenCount());
        CHECK_EQUAL("child", cloneTransform->GetChild(0).GetName());
        CHECK(cloneTransform->ValidateHierarchy(*cloneTransform->GetTransformAccess().hierarchy));
    }

    TEST_FIXTURE(CloneFixture, References_InsideTheCopiedSetPointAtCopies_OutsideKeepTheirTargets)
    {
        Transform* outside = Make("outside");
        Transform* root = Make("root");
        Transform* child = Make("child", root);
        ReferenceHolder* holder = AddTo<ReferenceHolder>(child);
        holder->first = PPtr<Object>(root->GetGameObjectPtr());
        holder->second = PPtr<Object>(outside);
        GameObject* clone = Keep(CloneObject(root->GetGameObject()));
        Transform* cloneChild = &clone->QueryComponent<Transform>()->GetChild(0);
        ReferenceHolder* cloneHolder = cloneChild->GetGameObject().QueryComponent<ReferenceHolder>();
        CHECK(cloneHolder != nullptr && cloneHolder != holder);
        CHECK_EQUAL(static_cast<Object*>(clone), static_cast<Object*>(cloneHolder->first));
        CHECK_EQUAL(static_cast<Object*>(outside), static_cast<Object*>(cloneHolder->second));
        // The source keeps its own references.
        CHECK_EQUAL(static_cast<Object*>(root->GetGameObjectPtr()), static_cast<Object*>(holder->first));
    }

    TEST_FIXTURE(CloneFixture, Clones_HaveFreshRuntimeIdentifiers_NoHideFlags_AndJoinTheSourceScene)
    {
        Transform* root = Make("root");
        Make("child", root);
        root->GetGameObject().SetHideFlags(Object::HideFlags(1));
        GameObject* clone = Keep(CloneObject(root->GetGameObject()));
        root->GetGameObject().SetHideFlags(Object::kHideFlagsNone);
        Transform* cloneRoot = clone->QueryComponent<Transform>();
        const Object* clones[] = { clone, cloneRoot, &cloneRoot->GetChild(0), cloneRoot->GetChild(0).GetGameObjectPtr() };
        for (const Object* object : clones)
        {
            CHECK(object->GetInstanceID() < 0);
            CHECK(!object->IsPersistent());
            CHECK_EQUAL(int(Object::kHideFlagsNone), int(object->GetHideFlags()));
        }
        CHECK(cloneRoot->GetInstanceID() != root->GetInstanceID());
        CHECK_EQUAL(root->GetScene(), cloneRoot->GetScene());
    }

    TEST_FIXTURE(CloneFixture, ParentedClone_IsTheParentsLastChild_InAValidBlock_WithItsLocalValuesOrWorldPose)
    {
        struct Case
        {
            bool worldPositionStays;
            Vector3f world;
        };
        const Case cases[] = { { true, Vector3f(10.0f, 10.0f, 10.0f) }, { false, Vector3f(20.0f, 20.0f, 20.0f) } };
        for (const Case& testCase : cases)
        {
            Transform* parent = Make("parent");
            Make("first", parent);
            Transform* source = Make("source");
            Make("sourceChild", source);
            GameObject* clone = Keep(CloneObject(source->GetGameObject(), *parent, testCase.worldPositionStays));
            CHECK_EQUAL(2, parent->GetChildrenCount());
            CHECK_EQUAL(clone->QueryComponent<Transform>(), &parent->GetChild(parent->GetChildrenCount() - 1));
            CHECK_GAMEOBJECT_PARENT(parent, clone);
            CHECK_GAMEOBJECT_POSITION(testCase.world, clone, testing::kGameObjectWorldSpace);
            CHECK_EQUAL(4u, parent->GetHierarchyCount());
            CHECK(parent->ValidateHierarchy(*parent->GetTransformAccess().hierarchy));
        }
    }

    TEST_FIXTURE(CloneFixture, InstantiateObject_PlacesTheCloneAtTheWorldPose_WithOrWithoutParent)
    {
        Transform* parent = Make("parent");
        Transform* source = Make("source");
        const Quaternionf rotation(0.0f, 0.70710677f, 0.0f, 0.70710677f);
        GameObject* root = Keep(InstantiateObject(source->GetGameObject(), Vector3f(1.0f, 2.0f, 3.0f), rotation));
        CHECK_GAMEOBJECT_PARENT(nullptr, root);
        CHECK_GAMEOBJECT_POSITION(Vector3f(1.0f, 2.0f, 3.0f), root, testing::kGameObjectWorldSpace);
        CHECK_EQUAL("source(Clone)", root->GetName());
        GameObject* child = Keep(InstantiateObject(source->GetGameObject(), *parent, Vector3f(1.0f, 2.0f, 3.0f), rotation));
        CHECK_GAMEOBJECT_PARENT(parent, child);
        CHECK_GAMEOBJECT_POSITION(Vector3f(1.0f, 2.0f, 3.0f), child, testing::kGameObjectWorldSpace);
        CHECK_GAMEOBJECT_POSITION(Vector3f(-9.0f, -8.0f, -7.0f), child, testing::kGameObjectLocalSpace);
        const Quaternionf actual = child->QueryComponent<Transform>()->GetRotation();
        CHECK_CLOSE(rotation.y, actual.y, 1e-5f);
        CHECK_CLOSE(rotation.w, actual.w, 1e-5f);
    }

    TEST_FIXTURE(CloneFixture, PersistentParent_IsRefusedOnce_AndTheCloneIsARoot)
    {
        Transform* parent = Make("parent");
        Transform* source = Make("source");
        parent->SetIsPersistent(true);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Cannot instantiate objects with a parent which is persistent. New object will be created without a parent.");
        GameObject* clone = Keep(CloneObject(source->GetGameObject(), *parent, true));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Cannot instantiate objects with a parent which is persistent. New object will be created without a parent.");
        GameObject* placed = Keep(InstantiateObject(source->GetGameObject(), *parent, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity()));
        parent->SetIsPersistent(false);
        CHECK_GAMEOBJECT_PARENT(nullptr, clone);
        CHECK_GAMEOBJECT_PARENT(nullptr, placed);
        CHECK_EQUAL(0, parent->GetChildrenCount());
    }

    TEST_FIXTURE(CloneFixture, ParentBeingDestroyed_IsRefusedByThePlacingForm_AndTheCloneIsARoot)
    {
        Transform* parent = Make("parent");
        Transform* source = Make("source");
        parent->GetGameObject().WillDestroyGameObject();
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Cannot instantiate objects with a parent which is being destroyed. New object will be created without a parent.");
        GameObject* clone = Keep(InstantiateObject(source->GetGameObject(), *parent, Vector3f(1.0f, 1.0f, 1.0f), Quaternionf::identity()));
        CHECK_GAMEOBJECT_PARENT(nullptr, clone);
        CHECK_GAMEOBJECT_POSITION(Vector3f(1.0f, 1.0f, 1.0f), clone, testing::kGameObjectWorldSpace);
        CHECK_EQUAL(0, parent->GetChildrenCount());
    }

    TEST_FIXTURE(CloneFixture, ParentedClone_ReportsTheParentAndItsAncestorsOnce_AndMessagesTheParent)
    {
        ChildHierarchyRecorder recorder;
        Transform* grandparent = Make("grandparent");
        Transform* parent = Make("parent", grandparent);
        Transform* source = Make("source");
        Transform* sourceChild = Make("sourceChild", source);
        ChildrenChangedCounter* counter = AddTo<ChildrenChangedCounter>(parent);
        for (Transform* transform : { grandparent, parent, source, sourceChild })
            transform->SetIsHierarchyDispatchInterested(recorder.system, true);
        recorder.reports.clear();

        GameObject* clone = Keep(CloneObject(source->GetGameObject(), *parent, false));
        CHECK_EQUAL(2u, recorder.reports.size());
        CHECK_EQUAL(1, recorder.reports[grandparent]);
        CHECK_EQUAL(1, recorder.reports[parent]);
        CHECK_EQUAL(1, counter->received);
        // The clone does not inherit the source's interest.
        Transform* cloneTransform = clone->QueryComponent<Transform>();
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(cloneTransform->GetTransformAccess(), recorder.system));
        CHECK(!TransformHierarchyChangeDispatch::GetSystemInterested(cloneTransform->GetChild(0).GetTransformAccess(), recorder.system));

        recorder.reports.clear();
        Keep(InstantiateObject(source->GetGameObject(), *parent, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity()));
        CHECK_EQUAL(2u, recorder.reports.size());
        CHECK_EQUAL(1, recorder.reports[parent]);
        CHECK_EQUAL(2, counter->received);
    }

    TEST_FIXTURE(CloneFixture, CloneDestroyedInItsOwnAwake_ReturnsNull_AndLeavesTheOtherClones)
    {
        Transform* source = Make("source");
        SelfDestroyingComponent* component = AddTo<SelfDestroyingComponent>(source);
        SelfDestroyingComponent::gClonedGameObject = nullptr;
        Object* result = CloneObject(*component);
        CHECK(result == nullptr);
        GameObject* clone = SelfDestroyingComponent::gClonedGameObject;
        CHECK(clone != nullptr && clone != source->GetGameObjectPtr());
        if (clone == nullptr)
            return;
        Keep(clone);
        CHECK_EQUAL("source(Clone)", clone->GetName());
        CHECK_EQUAL(1, clone->GetComponentCount());
        CHECK(clone->QueryComponent<Transform>() != nullptr);
        CHECK_EQUAL(2, source->GetGameObject().GetComponentCount());
    }

    TEST_FIXTURE(CloneFixture, Asset_IsClonedAlone_IgnoringTheParent_AndKeepsItsReference)
    {
        Transform* parent = Make("parent");
        CloneTestAsset* asset = NewTestObject<CloneTestAsset>();
        asset->SetName("asset");
        asset->value = 42;
        asset->reference = PPtr<Object>(parent);
        Object* result = CloneObject(*asset, *parent, false);
        CHECK(result != nullptr && result->Is<CloneTestAsset>() && result != asset);
        if (result == nullptr || !result->Is<CloneTestAsset>())
            return;
        CloneTestAsset* clone = static_cast<CloneTestAsset*>(result);
        CHECK_EQUAL("asset(Clone)", clone->GetName());
        CHECK_EQUAL(42, clone->value);
        CHECK_EQUAL(static_cast<Object*>(parent), static_cast<Object*>(clone->reference));
        CHECK_EQUAL(0, parent->GetChildrenCount());
        DestroyObjectHighLevel(clone);
    }

    TEST_FIXTURE(CloneFixture, ScriptHostClone_TakesTheSourcesScriptClass_BeforeItIsRead)
    {
        CHECK(MonoLayerRuntime().domain != nullptr);
        if (MonoLayerRuntime().domain == nullptr)
            return;
        ScriptingClassPtr klass = scripting_class_from_name(scripting_get_corlib(), "System", "Version");
        CHECK(klass != nullptr);
        Transform* source = Make("host");
        ManagedHostComponent* host = AddTo<ManagedHostComponent>(source);
        host->reference.SetClassForTest(klass);
        GameObject* clone = Keep(CloneObject(source->GetGameObject()));
        ManagedHostComponent* cloneHost = clone->QueryComponent<ManagedHostComponent>();
        CHECK(cloneHost != nullptr && cloneHost != host);
        CHECK(cloneHost->reference.GetClass() == klass);
        CHECK_EQUAL("System.Version", cloneHost->reference.GetScriptFullClassName());
    }

    TEST_FIXTURE(CloneFixture, CloneUnderItsOwnDescendant_CopiesTheSourceSubtreeOnce_InAValidBlock)
    {
        Transform* root = Make("root");
        Transform* child = Make("child", root);
        Make("grandchild", child);
        GameObject* clone = Keep(CloneObject(root->GetGameObject(), *child, false));
        Transform* cloneRoot = clone->QueryComponent<Transform>();
        CHECK_GAMEOBJECT_PARENT(child, clone);
        CHECK_EQUAL(2, child->GetChildrenCount());
        CHECK_EQUAL(3, cloneRoot->CountNodesDeep());
        CHECK_EQUAL(6u, root->GetHierarchyCount());
        CHECK(root->ValidateHierarchy(*root->GetTransformAccess().hierarchy));
        CHECK_EQUAL("child", cloneRoot->GetChild(0).GetName());
        CHECK_EQUAL(1, cloneRoot->GetChild(0).GetChildrenCount());
    }

    TEST_FIXTURE(CloneFixture, LargeHierarchy_KeepsEveryNodesParentAndLocalPosition)
    {
        // Beyond the size whose scratch arrays fit on the stack.
        const int kCount = 300;
        std::vector<Transform*> nodes;
        for (int i = 0; i < kCount; ++i)
        {
            Transform* node = MakeTransform("node");
            node->SetLocalPosition(Vector3f(float(i), 0.0f, 0.0f));
            if (i > 0)
                node->SetParent(nodes[(i - 1) / 3], Transform::kKeepLocalPose);
            nodes.push_back(node);
        }
        Transform* parent = Make("parent");
        GameObject* clone = Keep(CloneObject(nodes[0]->GetGameObject(), *parent, false));
        Transform* cloneRoot = clone->QueryComponent<Transform>();
        CHECK(parent->ValidateHierarchy(*parent->GetTransformAccess().hierarchy));
        CHECK_EQUAL(kCount, cloneRoot->CountNodesDeep());
        // The clone's pre-order mirrors the source's, node for node.
        const TransformAccess sourceAccess = nodes[0]->GetTransformAccess();
        const TransformAccess cloneAccess = cloneRoot->GetTransformAccess();
        int32_t sourceSlot = int32_t(sourceAccess.index);
        int32_t cloneSlot = int32_t(cloneAccess.index);
        for (int i = 0; i < kCount; ++i)
        {
            Transform* sourceNode = sourceAccess.hierarchy->transformPointers[sourceSlot];
            Transform* cloneNode = cloneAccess.hierarchy->transformPointers[cloneSlot];
            CHECK(sourceNode->GetLocalPosition() == cloneNode->GetLocalPosition());
            CHECK_EQUAL(sourceNode->GetChildrenCount(), cloneNode->GetChildrenCount());
            if (i > 0)
                CHECK_EQUAL(sourceNode->GetParent()->GetLocalPosition().x, cloneNode->GetParent()->GetLocalPosition().x);
            sourceSlot = sourceAccess.hierarchy->nextIndices[sourceSlot];
            cloneSlot = cloneAccess.hierarchy->nextIndices[cloneSlot];
        }
        for (size_t i = nodes.size(); i > 1; --i)
            nodes[i - 1]->SetParent(nullptr, Transform::kKeepLocalPose);
    }

    TEST_FIXTURE(CloneFixture, APublicCall_SamplesEachOfItsFourMarkersOnce_InCategoryOther)
    {
        profiling::ProfilerManager* manager = profiling::GetProfilerManagerPtr();
        CHECK(manager != nullptr);
        if (manager == nullptr)
            return;
        const char* const names[] = { "Instantiate", "Instantiate.Produce", "Instantiate.Copy", "Instantiate.Awake" };
        profiling::Recorder* recorders[4] = {};
        for (int i = 0; i < 4; ++i)
        {
            profiling::Marker* marker = manager->GetMarker(core::string(names[i]));
            CHECK(marker != nullptr);
            if (marker == nullptr)
                continue;
            CHECK_EQUAL(int(profiling::kOther), int(marker->GetCategory()));
            recorders[i] = manager->CreateRecorder(marker);
            recorders[i]->FilterToCurrentThread();
            recorders[i]->SetEnabled(true);
        }
        Transform* parent = Make("parent");
        Transform* source = Make("source");
        Make("child", source);
        Keep(CloneObject(source->GetGameObject(), *parent, true));
        const uint64_t now = GetProfilerTime();
        for (int i = 0; i < 4; ++i)
        {
            if (recorders[i] == nullptr)
                continue;
            recorders[i]->NewFrame(now);
            CHECK_EQUAL(1u, recorders[i]->GetSampleBlockCount());
            recorders[i]->SetEnabled(false);
            manager->DisposeRecorder(recorders[i]);
        }
    }

    TEST_FIXTURE(CloneFixture, ValidateHierarchy_FindsABrokenParentLink_AndAForeignBlock)
    {
        Transform* root = Make("root");
        Transform* child = Make("child", root);
        Transform* other = Make("other");
        TransformHierarchy& hierarchy = *root->GetTransformAccess().hierarchy;
        CHECK(root->ValidateHierarchy(hierarchy));
        CHECK(child->ValidateHierarchy(hierarchy));
        CHECK(!other->ValidateHierarchy(hierarchy));
        const uint32_t childSlot = child->GetTransformAccess().index;
        hierarchy.parentIndices[childSlot] = int32_t(childSlot);
        CHECK(!root->ValidateHierarchy(hierarchy));
        hierarchy.parentIndices[childSlot] = int32_t(root->GetTransformAccess().index);
        CHECK(root->ValidateHierarchy(hierarchy));
    }
}
