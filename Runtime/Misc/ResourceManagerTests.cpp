// The Resources catalogue against bytes built by hand from its stored
// layout, read by both readers; path lookups; the dependency walks, long
// chains included; and the reference pass over it.

#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/PersistentManagerTestDouble.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/ResourceManagerTestSupport.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTreeCache.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>
#include <string>
#include <vector>

namespace
{
    using namespace ResourceManagerTestSupport;

    // The streamed layout: little-endian counts, strings padded to 4 bytes,
    // a reference as a 32-bit identifier and a 64-bit zero.
    struct StoredBytes
    {
        StoredBytes() : data(kMemTempAlloc) {}

        StoredBytes& Int(int32_t value)
        {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
            data.append(bytes, bytes + 4);
            return *this;
        }
        StoredBytes& Long(int64_t value)
        {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
            data.append(bytes, bytes + 8);
            return *this;
        }
        StoredBytes& Text(const char* text)
        {
            const size_t length = strlen(text);
            Int(int32_t(length));
            data.append(reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + length);
            while (data.size() % 4 != 0)
                data.push_back(0);
            return *this;
        }
        StoredBytes& Reference(int instanceID) { return Int(instanceID).Long(0); }

        dynamic_array<uint8_t> data;
    };

    // Three entries (two share a path), then two dependency records stored
    // out of order.
    StoredBytes SampleManagerBytes()
    {
        StoredBytes bytes;
        bytes.Int(3);
        bytes.Text("sounds/bar").Reference(14);
        bytes.Text("textures/foo").Reference(10);
        bytes.Text("textures/foo").Reference(12);
        bytes.Int(2);
        bytes.Reference(22).Int(2).Reference(24).Reference(26);
        bytes.Reference(20).Int(0);
        return bytes;
    }

    struct ManagerFixture
    {
        ManagerFixture() : manager(NewResourceManager()) {}
        ~ManagerFixture() { DestroySingleObject(manager); }

        size_t CountInRange(const char* path) const
        {
            const ResourceManager::Range range = manager->GetPathRange(core::string(path));
            return size_t(std::distance(range.first, range.second));
        }

        void CheckSampleWasRead()
        {
            const ResourceManager::Range all = manager->GetAll();
            CHECK_EQUAL(3, int(std::distance(all.first, all.second)));
            CHECK_EQUAL(size_t(2), CountInRange("Textures/Foo"));
            CHECK_EQUAL(size_t(1), CountInRange("SOUNDS/BAR"));
            const ResourceManager::Range textures = manager->GetPathRange(core::string("textures/foo"));
            std::vector<int> ids;
            for (ResourceManager::Range::first_type it = textures.first; it != textures.second; ++it)
                ids.push_back(it->second.GetInstanceID());
            CHECK(ids == std::vector<int>({ 10, 12 }));
            // Sorted by the object's identifier after the read.
            const dynamic_array<ResourceManager::Dependency>& records = manager->GetDependentAssets();
            CHECK_EQUAL(size_t(2), records.size());
            if (records.size() != 2)
                return;
            CHECK_EQUAL(20, records[0].m_Object.GetInstanceID());
            CHECK_EQUAL(22, records[1].m_Object.GetInstanceID());
            CHECK_EQUAL(size_t(2), records[1].m_Dependencies.size());
            CHECK_EQUAL(26, records[1].m_Dependencies[1].GetInstanceID());
        }

        void SetChain(const std::vector<std::vector<int> >& needs, int firstID)
        {
            dynamic_array<ResourceManager::Dependency> records(kMemTempAlloc);
            for (size_t i = 0; i < needs.size(); ++i)
            {
                ResourceManager::Dependency record;
                record.m_Object = PPtr<Object>(firstID + int(i));
                for (int need : needs[i])
                    record.m_Dependencies.push_back(PPtr<Object>(need));
                records.push_back(record);
            }
            manager->SetDependencies(records);
        }

        ResourceManager* manager;
    };

    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int instanceID, TransferMetaFlags) override
        {
            visits.push_back(instanceID);
            return instanceID + 1000;
        }
        std::vector<int> visits;
    };
}

UNIT_TEST_SUITE(ResourceManager)
{
    TEST_FIXTURE(ManagerFixture, StreamedRead_OfHandBuiltBytes_FillsTheCatalogue)
    {
        StoredBytes bytes = SampleManagerBytes();
        ReadObjectFromVector(*manager, bytes.data, kNoTransferInstructionFlags);
        CheckSampleWasRead();
    }

    TEST_FIXTURE(ManagerFixture, TypeTreeDrivenRead_OfTheSameBytes_FillsTheCatalogue)
    {
        StoredBytes bytes = SampleManagerBytes();
        CHECK_EQUAL(bytes.data.size(), ReadWithTypeTree(*manager, bytes.data));
        CheckSampleWasRead();
    }

    TEST_FIXTURE(ManagerFixture, Write_GivesTheStoredLayoutBack)
    {
        StoredBytes bytes = SampleManagerBytes();
        ReadObjectFromVector(*manager, bytes.data, kNoTransferInstructionFlags);
        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteObjectToVector(*manager, written, kNoTransferInstructionFlags);
        // The records come back in their sorted order.
        StoredBytes expected;
        expected.Int(3);
        expected.Text("sounds/bar").Reference(14);
        expected.Text("textures/foo").Reference(10);
        expected.Text("textures/foo").Reference(12);
        expected.Int(2);
        expected.Reference(20).Int(0);
        expected.Reference(22).Int(2).Reference(24).Reference(26);
        CHECK(written.size() == expected.data.size() && memcmp(written.data(), expected.data.data(), written.size()) == 0);
    }

    TEST_FIXTURE(ManagerFixture, TheTypeTree_NamesTheStoredFields)
    {
        TypeTree tree(kMemTypeTree, false);
        TypeTreeCache::GetTypeTree(manager, kNoTransferInstructionFlags, tree);
        const TypeTreeIterator container = tree.Root().FindChild("m_Container");
        CHECK_EQUAL("map", container.Type());
        const TypeTreeIterator pair = container.FindChild("Array").FindChild("data");
        CHECK_EQUAL("pair", pair.Type());
        CHECK_EQUAL("string", pair.FindChild("first").Type());
        CHECK_EQUAL("PPtr<Object>", pair.FindChild("second").Type());
        const TypeTreeIterator assets = tree.Root().FindChild("m_DependentAssets");
        CHECK_EQUAL("vector", assets.Type());
        // The padding is marked on the array inside the field.
        CHECK((assets.FindChild("Array").GetNode()->m_MetaFlag & kAlignBytesFlag) != 0);
        const TypeTreeIterator record = assets.FindChild("Array").FindChild("data");
        CHECK_EQUAL("ResourceManager_Dependency", record.Type());
        CHECK_EQUAL("PPtr<Object>", record.FindChild("m_Object").Type());
        const TypeTreeIterator needs = record.FindChild("m_Dependencies");
        CHECK_EQUAL("vector", needs.Type());
        CHECK((needs.FindChild("Array").GetNode()->m_MetaFlag & kAlignBytesFlag) != 0);
    }

    TEST_FIXTURE(ManagerFixture, CorruptContainerCounts_FailWithTheReadersError_AndAllocateNothingLarge)
    {
        const int32_t counts[] = { -1, 0x7FFFFFFF, 0x10000000 };
        for (int32_t count : counts)
        {
            StoredBytes bytes;
            bytes.Int(count).Text("a").Reference(2);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The file 'MemoryStream' is corrupted!");
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error while reading serialized data.");
            ReadObjectFromVector(*manager, bytes.data, kNoTransferInstructionFlags);
            const ResourceManager::Range all = manager->GetAll();
            CHECK(all.first == all.second);
        }
    }

    TEST_FIXTURE(ManagerFixture, PathLookups_LowerCaseTheQueryOnly_AndNeverMatchAPrefix)
    {
        manager->AddEntry("textures/foo", PPtr<Object>(10));
        manager->AddEntry("textures/foo", PPtr<Object>(12));
        manager->AddEntry("Textures/Upper", PPtr<Object>(14));
        CHECK_EQUAL(size_t(2), CountInRange("Textures/Foo"));
        CHECK_EQUAL(size_t(0), CountInRange("textures"));
        CHECK_EQUAL(size_t(0), CountInRange("textures/fo"));
        // Only entries stored lower-case can be found.
        CHECK_EQUAL(size_t(0), CountInRange("Textures/Upper"));
        CHECK_EQUAL(size_t(0), CountInRange(""));
    }

    TEST_FIXTURE(ManagerFixture, TheReferencePass_VisitsTheEntriesThenEachRecord_AndStoresTheAnswers)
    {
        StoredBytes bytes = SampleManagerBytes();
        ReadObjectFromVector(*manager, bytes.data, kNoTransferInstructionFlags);
        RecordingFunctor functor;
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        remap.SetGenerateIDFunctor(&functor);
        manager->VirtualRedirectTransfer(remap);
        CHECK(functor.visits == std::vector<int>({ 14, 10, 12, 20, 22, 24, 26 }));
        CHECK_EQUAL(size_t(2), CountInRange("textures/foo"));
        CHECK_EQUAL(1010, manager->GetPathRange(core::string("textures/foo")).first->second.GetInstanceID());
        CHECK_EQUAL(1024, manager->GetDependentAssets()[1].m_Dependencies[0].GetInstanceID());
    }

    TEST_FIXTURE(ManagerFixture, FindDependencies_OfACycle_ListsEachOnce_ResourceFirst)
    {
        // 100 needs 101, 101 needs 100 and 102; 102 has no record.
        SetChain({ { 101 }, { 100, 102 } }, 100);
        dynamic_array<int> found(kMemTempAlloc);
        manager->FindDependencies(100, found);
        CHECK(std::vector<int>(found.begin(), found.end()) == std::vector<int>({ 100, 101, 102 }));
        dynamic_array<int> fromB(kMemTempAlloc);
        manager->FindDependencies(101, fromB);
        CHECK(std::vector<int>(fromB.begin(), fromB.end()) == std::vector<int>({ 101, 100, 102 }));
    }

    TEST_FIXTURE(ManagerFixture, FindDependencies_IsDepthFirst_InRecordOrder)
    {
        // 10 needs 11 and 14; 11 needs 12 and 13.
        SetChain({ { 11, 14 }, { 12, 13 } }, 10);
        dynamic_array<int> found(kMemTempAlloc);
        found.push_back(13); // already listed: kept, not listed again
        manager->FindDependencies(10, found);
        CHECK(std::vector<int>(found.begin(), found.end()) == std::vector<int>({ 13, 10, 11, 12, 14 }));
    }

    TEST_FIXTURE(ManagerFixture, AChainOfAHundredThousandRecords_IsWalkedByBothWalks)
    {
        const int kLength = 100000;
        dynamic_array<ResourceManager::Dependency> records(kMemTempAlloc);
        records.resize_initialized(kLength);
        for (int i = 0; i < kLength; ++i)
        {
            records[i].m_Object = PPtr<Object>(2 * (i + 1));
            records[i].m_Dependencies.push_back(PPtr<Object>(2 * (i + 2)));
        }
        manager->SetDependencies(records);
        dynamic_array<int> found(kMemTempAlloc);
        manager->FindDependencies(2, found);
        CHECK_EQUAL(size_t(kLength + 1), found.size());
        CHECK_EQUAL(2 * (kLength + 1), found.back());
        // No persistent manager answers: nothing loads, every record is visited.
        ScopedIPersistentManager none(nullptr);
        manager->PreloadDependencies(2);
    }

    TEST_FIXTURE(ManagerFixture, PreloadDependencies_LoadsTheClosure_ButNotTheResource)
    {
        PersistentManagerTestDouble files(1, TypeOf<EmptyObject>());
        const int resource = PersistentManagerTestDouble::InstanceIDOf(0, 1);
        const int texture = PersistentManagerTestDouble::InstanceIDOf(0, 2);
        const int shader = PersistentManagerTestDouble::InstanceIDOf(0, 3);
        // The resource needs the texture, the texture the shader and the resource.
        dynamic_array<ResourceManager::Dependency> records(kMemTempAlloc);
        records.resize_initialized(2);
        records[0].m_Object = PPtr<Object>(resource);
        records[0].m_Dependencies.push_back(PPtr<Object>(texture));
        records[1].m_Object = PPtr<Object>(texture);
        records[1].m_Dependencies.push_back(PPtr<Object>(shader));
        manager->SetDependencies(records);
        manager->PreloadDependencies(resource);
        Object* loadedTexture = Object::LookUpInstanceID(texture);
        Object* loadedShader = Object::LookUpInstanceID(shader);
        CHECK(loadedTexture != nullptr);
        CHECK(loadedShader != nullptr);
        CHECK(Object::LookUpInstanceID(resource) == nullptr);
        CHECK_EQUAL(2, files.readCalls);
        DestroySingleObject(loadedTexture);
        DestroySingleObject(loadedShader);
    }

    TEST_FIXTURE(ManagerFixture, IsMarkedButNeverWalkedByTheCollection)
    {
        CHECK(manager->ShouldIgnoreInGarbageDependencyTracking());
        CHECK(TypeOf<ResourceManager>()->HasAttribute<HasNoReferencesAttribute>());
    }
}
