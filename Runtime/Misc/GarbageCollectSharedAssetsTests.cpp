// The unused-asset collection over real objects of test classes. Every
// object alive before a test is kept by an asset reference, so a collection
// only ever weighs what the test made.

#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Interfaces/AssetBundleTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/AssetReference.h"
#include "Runtime/Misc/CollectionTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/HighLevelDestruction.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <stdio.h>
#include <string>
#include <vector>

namespace CollectionTestTypes
{
    class CollectedAsset : public NamedObject
    {
        DECLARE_OBJECT_CLASS(CollectedAsset, NamedObject)
        DECLARE_OBJECT_SERIALIZE()
    public:
        CollectedAsset(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

        PPtr<Object> m_Uses;
    };

    template<typename TransferFunction>
    void CollectedAsset::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Uses);
    }

    class SceneHolder : public Ozmar::Component
    {
        DECLARE_OBJECT_CLASS(SceneHolder, Ozmar::Component)
        DECLARE_OBJECT_SERIALIZE()
    public:
        SceneHolder(MemLabelId label, ObjectCreationMode mode) : Ozmar::Component(label, mode) {}

        PPtr<Object> m_Asset;
    };

    template<typename TransferFunction>
    void SceneHolder::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        TRANSFER(m_Asset);
    }
}

OZMAR_CLASS_TRAITS(CollectionTestTypes::CollectedAsset, "CollectionTestTypes", "CollectedAsset", 995711, kTypeFlagNone)
OZMAR_CLASS_TRAITS(CollectionTestTypes::SceneHolder, "CollectionTestTypes", "SceneHolder", 995712, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(CollectionTestTypes::CollectedAsset)
IMPLEMENT_OBJECT_SERIALIZE(CollectionTestTypes::SceneHolder)

namespace
{
    using namespace CollectionTestTypes;

    void RegisterCollectionTestTypes()
    {
        RegisterOzmarClass<CollectedAsset>("Core");
        RegisterOzmarClass<SceneHolder>("Core");
    }

    StaticClassRegistration gCollectionTestTypes(&RegisterCollectionTestTypes);

    struct CollectionFixture : KeepExistingObjects
    {
        static bool Alive(int instanceID) { return Object::LookUpInstanceID(instanceID) != nullptr; }

        // The console text of one collection.
        static std::string Collect()
        {
            ScopedConsoleTextRecorder recorder;
            GarbageCollectSharedAssets(true, false);
            return recorder.GetText();
        }

        // An inactive game object with a transform and a holder component;
        // it and its components made persistent as when read from a file.
        GameObject* MakePersistentPrefabPart(const char* name)
        {
            GameObject* gameObject = CreateGameObjectWithHideFlags(core::string(name), false, Object::HideFlags(0), "Transform", nullptr);
            core::string error;
            AddComponent(*gameObject, TypeOf<SceneHolder>(), nullptr, &error);
            CHECK_EQUAL(core::string(""), error);
            gameObject->SetIsPersistent(true);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                gameObject->GetComponentPtrAtIndex(i)->SetIsPersistent(true);
            return gameObject;
        }

        // The game object and its components.
        static std::vector<int> PartIDs(const GameObject& gameObject)
        {
            std::vector<int> ids(1, gameObject.GetInstanceID());
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                ids.push_back(gameObject.GetComponentPtrAtIndex(i)->GetInstanceID());
            return ids;
        }

        static int CountAlive(const std::vector<int>& ids)
        {
            return int(std::count_if(ids.begin(), ids.end(), &Alive));
        }
    };

    // Keeps what the profiler path reports.
    class RecordingReferencesInfo : public ObjectReferencesInfo
    {
    public:
        RecordingReferencesInfo() : ObjectReferencesInfo(kMemDefault) {}

        bool reportSize(uint32_t objectCount, uint32_t categoryCount) override
        {
            reportedObjects = objectCount;
            reportedCategories = categoryCount;
            return true;
        }
        bool reportObjectReferences(const ObjectRefInfo& info) override
        {
            objects.push_back(info.object);
            references.push_back(std::vector<uint32_t>(info.references, info.references + info.referenceCount));
            return acceptObjects;
        }
        bool reportAdditionalCategory(const AdditionalCategoryInfo& info) override
        {
            categoryNames.push_back(info.name);
            categories.push_back(std::vector<uint32_t>(info.indices, info.indices + info.count));
            return true;
        }

        size_t IndexOf(const Object* object) const
        {
            return size_t(std::find(objects.begin(), objects.end(), object) - objects.begin());
        }

        uint32_t reportedObjects = 0;
        uint32_t reportedCategories = 99;
        bool acceptObjects = true;
        std::vector<Object*> objects;
        std::vector<std::vector<uint32_t> > references;
        std::vector<std::string> categoryNames;
        std::vector<std::vector<uint32_t> > categories;
    };
}

UNIT_TEST_SUITE(GarbageCollectSharedAssets)
{
    TEST_FIXTURE(CollectionFixture, AnAssetReferencedOnlyByASceneComponent_Survives_AndIsUnloadedOnceTheComponentIsGone)
    {
        CollectedAsset* asset = Make<CollectedAsset>(true);
        CollectedAsset* usedByAsset = Make<CollectedAsset>(true);
        asset->m_Uses = usedByAsset;
        SceneHolder* component = Make<SceneHolder>(false);
        component->m_Asset = asset;
        const int assetID = asset->GetInstanceID();
        const int usedID = usedByAsset->GetInstanceID();
        const int componentID = component->GetInstanceID();

        Collect();
        CHECK(Alive(assetID));
        CHECK(Alive(usedID));
        CHECK(Alive(componentID));

        DestroySingleObject(component);
        Collect();
        CHECK(!Alive(assetID));
        CHECK(!Alive(usedID));
    }

    TEST_FIXTURE(CollectionFixture, HideFlag32_IsNeverUnloaded_WhileUnreferencedAssetsAre)
    {
        CollectedAsset* kept32 = Make<CollectedAsset>(true);
        kept32->SetHideFlags(Object::HideFlags(32));
        CollectedAsset* persistent = Make<CollectedAsset>(true);
        // Made at run time: non-persistent objects are roots only when asked.
        CollectedAsset* runtime = Make<CollectedAsset>(false);
        const int keptID = kept32->GetInstanceID();
        const int persistentID = persistent->GetInstanceID();
        const int runtimeID = runtime->GetInstanceID();
        const std::string console = Collect();
        CHECK(Alive(keptID));
        CHECK(!Alive(persistentID));
        CHECK(!Alive(runtimeID));
        CHECK(console.find("\nUnloading 2 unused Assets to reduce memory usage.") != std::string::npos);
    }

    TEST_FIXTURE(CollectionFixture, TheAssetBundleModulesObjects_AreNeitherUnloadedNorFollowed_AndListedWithTheManagers)
    {
        // A persistent holder stands for the bundle type; what it references is not kept by it.
        AssetBundleTesting::AssetBundleOfType bundles(TypeOf<SceneHolder>());
        SceneHolder* bundle = Make<SceneHolder>(true);
        CollectedAsset* asset = Make<CollectedAsset>(true);
        bundle->m_Asset = asset;
        const int bundleID = bundle->GetInstanceID();
        const int assetID = asset->GetInstanceID();

        RecordingReferencesInfo info;
        CHECK(info.Calculate(ObjectReferencesInfo::kCalculateCategories));
        CHECK_EQUAL(size_t(6), info.categories.size());
        if (info.categories.size() == 6)
        {
            const uint32_t bundleIndex = uint32_t(info.IndexOf(bundle));
            CHECK(std::count(info.categories[4].begin(), info.categories[4].end(), bundleIndex) == 1);
            CHECK(std::count(info.categories[3].begin(), info.categories[3].end(), bundleIndex) == 0);
        }

        Collect();
        CHECK(Alive(bundleID));
        CHECK(!Alive(assetID));
    }

    TEST_FIXTURE(CollectionFixture, AnAssetReference_KeepsItsAsset)
    {
        CollectedAsset* asset = Make<CollectedAsset>(true);
        const int assetID = asset->GetInstanceID();
        {
            AssetReference reference((PPtr<Object>(asset)));
            Collect();
            CHECK(Alive(assetID));
        }
        Collect();
        CHECK(!Alive(assetID));
    }

    TEST_FIXTURE(CollectionFixture, WithEverythingReferenced_ReportsNoUnloadedAsset_AndDestroysNothing)
    {
        CollectedAsset* asset = Make<CollectedAsset>(true);
        SceneHolder* component = Make<SceneHolder>(false);
        component->m_Asset = asset;
        const size_t before = Object::GetRegisteredObjectCount();
        const std::string console = Collect();
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
        char expected[160];
        snprintf(expected, sizeof(expected), "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: %d.\n", int(before));
        CHECK(console.find(expected) != std::string::npos);
        CHECK(console.find("System memory in use before: ") == 0);
        CHECK(console.find("System memory in use after: ") != std::string::npos);
        CHECK(console.find("Total: ") != std::string::npos);
    }

    TEST_FIXTURE(CollectionFixture, ASnapshotWithCategories_GetsSixInOrder_SelectionAndTheLastEmpty)
    {
        CollectedAsset* asset = Make<CollectedAsset>(true);
        SceneHolder* component = Make<SceneHolder>(false);
        component->m_Asset = asset;
        CollectedAsset* kept32 = Make<CollectedAsset>(true);
        kept32->SetHideFlags(Object::HideFlags(32));

        RecordingReferencesInfo info;
        CHECK(info.Calculate(ObjectReferencesInfo::kCalculateReferences | ObjectReferencesInfo::kCalculateCategories));
        CHECK_EQUAL(6u, info.reportedCategories);
        CHECK_EQUAL(size_t(info.reportedObjects), info.objects.size());
        const char* const names[] = { "ManagedStaticReferences", "Managers", "Selection", "Scene Object",
            "HideAndDontSave, Manager or AssetBundle", "Asset has been edited and not yet saved to disk" };
        CHECK_EQUAL(size_t(6), info.categoryNames.size());
        for (size_t i = 0; i < 6 && i < info.categoryNames.size(); ++i)
            CHECK_EQUAL(std::string(names[i]), info.categoryNames[i]);
        if (info.categories.size() != 6)
            return;
        CHECK(info.categories[2].empty());
        CHECK(info.categories[5].empty());

        const uint32_t componentIndex = uint32_t(info.IndexOf(component));
        const uint32_t assetIndex = uint32_t(info.IndexOf(asset));
        const uint32_t keptIndex = uint32_t(info.IndexOf(kept32));
        CHECK(std::count(info.categories[3].begin(), info.categories[3].end(), componentIndex) == 1);
        CHECK(std::count(info.categories[4].begin(), info.categories[4].end(), keptIndex) == 1);
        CHECK(std::count(info.categories[4].begin(), info.categories[4].end(), assetIndex) == 0);
        CHECK(std::count(info.references[componentIndex].begin(), info.references[componentIndex].end(), assetIndex) == 1);
        CHECK(info.references[assetIndex].empty());
    }

    TEST_FIXTURE(CollectionFixture, AllObjectReferences_ListEachObjectsReferences_ThenTheSixCategories)
    {
        CollectedAsset* asset = Make<CollectedAsset>(true);
        SceneHolder* component = Make<SceneHolder>(false);
        component->m_Asset = asset;

        dynamic_array<Object*> objects(kMemTempAlloc);
        dynamic_array<const char*> names(kMemTempAlloc);
        dynamic_array<uint32_t> counts(kMemTempAlloc);
        dynamic_array<uint32_t> references(kMemTempAlloc);
        CalculateAllObjectReferences(objects, names, counts, references, true);
        CHECK_EQUAL(size_t(6), names.size());
        CHECK_EQUAL(objects.size() + 6, counts.size());
        size_t offset = 0;
        bool componentListsAsset = false;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            for (uint32_t j = 0; j < counts[i]; ++j)
                componentListsAsset |= objects[i] == component && objects[references[offset + j]] == asset;
            offset += counts[i];
        }
        CHECK(componentListsAsset);

        CalculateAllObjectReferences(objects, names, counts, references, false);
        CHECK(names.empty());
        CHECK(references.empty());
        CHECK_EQUAL(objects.size(), counts.size());
    }

    TEST_FIXTURE(CollectionFixture, ARefusedObjectReport_StopsTheSnapshot)
    {
        Make<CollectedAsset>(true);
        RecordingReferencesInfo info;
        info.acceptObjects = false;
        CHECK(!info.Calculate(ObjectReferencesInfo::kCalculateCategories));
        CHECK_EQUAL(size_t(1), info.objects.size());
        CHECK(info.categoryNames.empty());
    }

    TEST_FIXTURE(CollectionFixture, APersistentPrefab_IsUnloadedWhole_UnlessOneOfItsObjectsIsReferenced)
    {
        // A root with a child; the root's holder uses an asset.
        GameObject* root = MakePersistentPrefabPart("Prefab Root");
        GameObject* child = MakePersistentPrefabPart("Prefab Child");
        Transform* rootTransform = root->QueryComponent<Transform>();
        Transform* childTransform = child->QueryComponent<Transform>();
        CHECK(rootTransform != nullptr && childTransform != nullptr);
        if (rootTransform == nullptr || childTransform == nullptr)
            return;
        childTransform->SetParent(rootTransform);
        CollectedAsset* asset = Make<CollectedAsset>(true);
        root->QueryComponent<SceneHolder>()->m_Asset = asset;
        std::vector<int> prefab = PartIDs(*root);
        const std::vector<int> childIDs = PartIDs(*child);
        prefab.insert(prefab.end(), childIDs.begin(), childIDs.end());
        prefab.push_back(asset->GetInstanceID());
        CHECK_EQUAL(7, CountAlive(prefab));

        // The child's transform reaches its parent, each transform its game
        // object, each game object its components.
        {
            AssetReference reference((PPtr<Object>(childTransform)));
            Collect();
            CHECK_EQUAL(7, CountAlive(prefab));
        }
        Collect();
        CHECK_EQUAL(0, CountAlive(prefab));
        if (CountAlive(prefab) != 0 && Alive(prefab[0]))
            DestroyObjectHighLevel(root);
    }

    TEST_FIXTURE(CollectionFixture, WhileTheRootsAreGathered_TheCollectingThreadMayNotAllocate_AndMayAgainAfterwards)
    {
        AllocationsWhileMarkingProbe probe;
        Collect();
        CHECK_EQUAL(1, probe.calls);
        CHECK(!probe.allowed);
        CHECK(MemoryManager::AreAllocationsAllowedOnThisThread());
    }

    TEST_FIXTURE(CollectionFixture, AnObjectMadeWhileMarking_IsReported_AndNotDestroyed)
    {
        struct MakesAnObject
        {
            static void Make(CollectionFixture* fixture, GarbageCollectorThreadState&) { fixture->Make<CollectedAsset>(true); }
        };
        CollectedAsset* unused = Make<CollectedAsset>(true);
        const int unusedID = unused->GetInstanceID();
        GlobalCallbacks::Get().garbageCollectSharedAssets.Register(&MakesAnObject::Make, static_cast<CollectionFixture*>(this));
        std::string console;
        {
            ScopedConsoleTextRecorder recorder;
            GarbageCollectSharedAssets(false, false);
            console = recorder.GetText();
        }
        GlobalCallbacks::Get().garbageCollectSharedAssets.Unregister(&MakesAnObject::Make, static_cast<CollectionFixture*>(this));
        CHECK(console.find("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.") != std::string::npos);
        CHECK(!Alive(unusedID));
        CHECK_EQUAL(size_t(2), made.size());
        CHECK(made.size() == 2 && Alive(made[1]));
    }
}
