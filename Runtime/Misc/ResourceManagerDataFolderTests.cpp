// The Resources catalogue as the data-folder builder writes it: its bytes
// against bytes built by hand, then a built folder read the way the player
// reads it (the managers file's slot, the resources file beside it), path
// lookups and a load of a path's assets and everything they need.

#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GlobalManagerLoading.h"
#include "Runtime/BaseClasses/GlobalManagerLoadingTestSupport.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Misc/LoadResourceOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Testing/Testing.h"
#include "Tools/DataFolderBuilder/StoredFieldsTestSupport.h"

#include <string>
#include <vector>

namespace ResourceLoadOrderTestTypes
{
    // On being awoken after a load, notes which of the watched objects are
    // live already.
    class LoadOrderProbe : public NamedObject
    {
        DECLARE_OBJECT_CLASS(LoadOrderProbe, NamedObject)
        DECLARE_OBJECT_SERIALIZE()
    public:
        LoadOrderProbe(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            Super::AwakeFromLoad(mode);
            for (int watched : s_Watched)
                s_LiveWhenAwoken.push_back(Object::LookUpInstanceID(watched) != nullptr);
        }

        static std::vector<int> s_Watched;
        static std::vector<bool> s_LiveWhenAwoken;
    };

    std::vector<int> LoadOrderProbe::s_Watched;
    std::vector<bool> LoadOrderProbe::s_LiveWhenAwoken;

    template<typename TransferFunction>
    void LoadOrderProbe::Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
}

OZMAR_CLASS_TRAITS(ResourceLoadOrderTestTypes::LoadOrderProbe, "ResourceLoadOrderTestTypes", "LoadOrderProbe", 995731, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(ResourceLoadOrderTestTypes::LoadOrderProbe)

namespace
{
    void RegisterResourceLoadOrderTestTypes()
    {
        RegisterOzmarClass<ResourceLoadOrderTestTypes::LoadOrderProbe>("Core");
    }

    StaticClassRegistration gResourceLoadOrderTestTypes(&RegisterResourceLoadOrderTestTypes);
}

namespace
{
    // The catalogue's stored fields; every reference is into the first
    // external file.
    const char kCatalogueLayout[] = R"([
        {"name":"m_Container","type":"map",
            "element":{"type":"pair","fields":[{"name":"first","type":"string"},{"name":"second","type":"PPtr<Object>"}]},
            "value":[{"first":"sounds/bar","second":{"fileID":1,"pathID":5}},
                {"first":"textures/foo","second":{"fileID":1,"pathID":1}},
                {"first":"textures/foo","second":{"fileID":1,"pathID":2}}]},
        {"name":"m_DependentAssets","type":"vector",
            "element":{"type":"ResourceManager_Dependency","fields":[{"name":"m_Object","type":"PPtr<Object>"},
                {"name":"m_Dependencies","type":"vector","element":{"type":"PPtr<Object>"}}]},
            "value":[{"m_Object":{"fileID":1,"pathID":3},"m_Dependencies":[{"fileID":1,"pathID":4}]},
                {"m_Object":{"fileID":1,"pathID":1},"m_Dependencies":[{"fileID":1,"pathID":3}]}]}])";

    // Little-endian, strings padded to 4, a reference as a 32-bit file index
    // and a 64-bit identifier.
    struct HandBuilt
    {
        HandBuilt& Int(int32_t value) { return Put(uint64_t(uint32_t(value)), 4); }
        HandBuilt& Text(const std::string& text)
        {
            Int(int32_t(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
            while (bytes.size() % 4 != 0)
                bytes.push_back(0);
            return *this;
        }
        HandBuilt& Reference(int32_t fileID, int64_t pathID) { return Int(fileID).Put(uint64_t(pathID), 8); }
        HandBuilt& Put(uint64_t value, int width)
        {
            for (int i = 0; i < width; ++i)
                bytes.push_back(uint8_t(value >> (8 * i)));
            return *this;
        }

        std::vector<uint8_t> bytes;
    };

    std::string NamedAsset(int localId, const char* name, const char* className = "PreloadData")
    {
        return R"({"localId":)" + std::to_string(localId) + R"(,"class":")" + className + R"(","fields":[{"name":"m_Name","type":"string","value":")" + name
            + R"("}]})";
    }

    // A built folder: the catalogue as object 13 (slot 12) of the managers
    // file, the assets it names in "resources.assets".
    struct BuiltFolderFixture : BuiltDataFolderScope
    {
        int ResourceID(int64_t localId) const { return GetPersistentManager().GetInstanceIDFromPathAndFileID(Path("resources.assets"), localId); }

        // The catalogue the read put in its slot; null (a failure) without one.
        ResourceManager* BuildAndLoad()
        {
            return BuildAndLoad(kCatalogueLayout,
                NamedAsset(1, "foo texture") + "," + NamedAsset(2, "foo material") + "," + NamedAsset(3, "needed by foo") + ","
                    + NamedAsset(4, "needed by that") + "," + NamedAsset(5, "bar"));
        }

        ResourceManager* BuildAndLoad(const char* catalogueLayout, const std::string& resourceObjects)
        {
            const std::string catalogue = std::string(R"({"localId":13,"class":"ResourceManager","fields":)") + catalogueLayout + "}";
            BuildFolder(std::string(R"({"path":"globalgamemanagers","externals":[{"path":")") + Path("resources.assets").c_str() + R"("}],"objects":[)"
                    + catalogue + R"(]},
                {"path":"globalgamemanagers.assets","objects":[{"localId":1,"class":"PreloadData"}]},
                {"path":"resources.assets","objects":[)" + resourceObjects + "]}",
                { "globalgamemanagers", "globalgamemanagers.assets", "resources.assets" });
            CHECK_EQUAL(core::string(""), PlayerLoadGlobalManagers(Path("globalgamemanagers"), Path("globalgamemanagers.assets"), 1u << ManagerContext::kResourceManager));
            CHECK_NOT_NULL(GetResourceManagerPtr());
            return GetResourceManagerPtr();
        }

        std::vector<int> IDsAt(const ResourceManager& resources, const char* path) const
        {
            std::vector<int> ids;
            const ResourceManager::Range range = resources.GetPathRange(core::string(path));
            for (ResourceManager::Range::first_type it = range.first; it != range.second; ++it)
                ids.push_back(it->second.GetInstanceID());
            return ids;
        }
    };
}

UNIT_TEST_SUITE(ResourceManagerDataFolder)
{
    TEST(TheBuildersCatalogue_IsTheStoredLayout_ByteForByte)
    {
        TypeTree tree(kMemTypeTree);
        std::vector<uint8_t> built;
        BuildObjectTreeAndBytes("ResourceManager", StoredFieldsTestSupport::ParseFields("ResourceManager", kCatalogueLayout), tree, built);
        HandBuilt expected;
        expected.Int(3);
        expected.Text("sounds/bar").Reference(1, 5);
        expected.Text("textures/foo").Reference(1, 1);
        expected.Text("textures/foo").Reference(1, 2);
        expected.Int(2);
        expected.Reference(1, 3).Int(1).Reference(1, 4);
        expected.Reference(1, 1).Int(1).Reference(1, 3);
        CHECK(expected.bytes == built);
        CHECK(std::vector<std::string>({ "m_Container:map", "m_DependentAssets:vector" }) == StoredFieldsTestSupport::ChildrenOf(tree.Root()));
    }

    TEST_FIXTURE(BuiltFolderFixture, ABuiltFolder_FillsTheSlot_AndAnswersPathLookupsWithTheResourcesFilesObjects)
    {
        ResourceManager* resources = BuildAndLoad();
        if (resources == nullptr)
            return;
        CHECK_EQUAL(GetPersistentManager().GetInstanceIDFromPathAndFileID(Path("globalgamemanagers"), 13), resources->GetInstanceID());
        CHECK(std::vector<int>({ ResourceID(1), ResourceID(2) }) == IDsAt(*resources, "Textures/Foo"));
        CHECK(std::vector<int>({ ResourceID(5) }) == IDsAt(*resources, "sounds/BAR"));
        CHECK(IDsAt(*resources, "textures").empty());
        // Sorted by the object's identifier, so found by binary search whatever the stored order.
        const ResourceManager::Dependency* foo = resources->FindDependency(ResourceID(1));
        CHECK_NOT_NULL(foo);
        CHECK(foo != nullptr && foo->m_Dependencies.size() == 1 && foo->m_Dependencies[0].GetInstanceID() == ResourceID(3));
        CHECK_NOT_NULL(resources->FindDependency(ResourceID(3)));
        // Nothing of the resources file is loaded by the read.
        for (int64_t localId = 1; localId <= 5; ++localId)
            CHECK_NULL(Object::LookUpInstanceID(ResourceID(localId)));
    }

    TEST_FIXTURE(BuiltFolderFixture, ALoadOfABuiltPath_ReadsItsAssetsAndWhatTheyNeed_FromTheResourcesFile)
    {
        ResourceManager* resources = BuildAndLoad();
        if (resources == nullptr)
            return;
        PreloadManager preload;
        LoadResourceOperation* op = LoadResourceOperation::LoadResource(core::string("Textures/Foo"), resources, preload);
        const dynamic_array<int>& ids = op->GetInstanceIDs();
        CHECK((std::vector<int>(ids.begin(), ids.end()) == std::vector<int>{ ResourceID(1), ResourceID(3), ResourceID(4), ResourceID(2) }));
        preload.WaitForAllAsyncOperationsToComplete();
        preload.Stop();
        CHECK(op->IsDone());
        CHECK_EQUAL(1.0f, op->GetProgress());
        const char* const names[] = { "foo texture", "foo material", "needed by foo", "needed by that" };
        for (int64_t localId = 1; localId <= 4; ++localId)
        {
            Object* object = Object::LookUpInstanceID(ResourceID(localId));
            PreloadData* asset = object != nullptr && object->Is<PreloadData>() ? static_cast<PreloadData*>(object) : nullptr;
            CHECK_NOT_NULL(asset);
            CHECK_EQUAL(std::string(names[localId - 1]), asset != nullptr ? std::string(asset->GetName()) : std::string());
        }
        CHECK_NULL(Object::LookUpInstanceID(ResourceID(5)));
        op->Release();
    }

    TEST_FIXTURE(BuiltFolderFixture, PreloadDependencies_LoadsTheClosuresScriptsBeforeAnythingElse_ButNotTheResource)
    {
        // The resource (1) needs a probe (2) and a script (3); the probe needs another script (4).
        const char kScriptsLayout[] = R"([
            {"name":"m_Container","type":"map",
                "element":{"type":"pair","fields":[{"name":"first","type":"string"},{"name":"second","type":"PPtr<Object>"}]},
                "value":[{"first":"prefabs/spawner","second":{"fileID":1,"pathID":1}}]},
            {"name":"m_DependentAssets","type":"vector",
                "element":{"type":"ResourceManager_Dependency","fields":[{"name":"m_Object","type":"PPtr<Object>"},
                    {"name":"m_Dependencies","type":"vector","element":{"type":"PPtr<Object>"}}]},
                "value":[{"m_Object":{"fileID":1,"pathID":1},"m_Dependencies":[{"fileID":1,"pathID":2},{"fileID":1,"pathID":3}]},
                    {"m_Object":{"fileID":1,"pathID":2},"m_Dependencies":[{"fileID":1,"pathID":4}]}]}])";
        ResourceManager* resources = BuildAndLoad(kScriptsLayout,
            NamedAsset(1, "spawner") + "," + NamedAsset(2, "probe", "LoadOrderProbe") + "," + NamedAsset(3, "SpawnerScript", "MonoScript") + ","
                + NamedAsset(4, "ProbeScript", "MonoScript"));
        if (resources == nullptr)
            return;
        using ResourceLoadOrderTestTypes::LoadOrderProbe;
        LoadOrderProbe::s_Watched = { ResourceID(3), ResourceID(4) };
        LoadOrderProbe::s_LiveWhenAwoken.clear();
        resources->PreloadDependencies(ResourceID(1));
        std::vector<bool> liveWhenAwoken;
        liveWhenAwoken.swap(LoadOrderProbe::s_LiveWhenAwoken);
        std::vector<int>().swap(LoadOrderProbe::s_Watched);
        // The probe was read last, both scripts already there.
        CHECK(liveWhenAwoken == std::vector<bool>({ true, true }));
        const Ozmar::Type* const types[] = { nullptr, TypeOf<LoadOrderProbe>(), Ozmar::Type::FindTypeByName("MonoScript"),
            Ozmar::Type::FindTypeByName("MonoScript") };
        for (int64_t localId = 2; localId <= 4; ++localId)
        {
            Object* object = Object::LookUpInstanceID(ResourceID(localId));
            CHECK(object != nullptr && object->GetType() == types[localId - 1]);
        }
        CHECK_NULL(Object::LookUpInstanceID(ResourceID(1)));
    }
}
