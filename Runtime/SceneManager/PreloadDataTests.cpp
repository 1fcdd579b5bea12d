// The preload list: its streamed file form against hand-built bytes, the
// identifiers it hands out, its class registration and the sort of an
// empty or script-free list.

#include "Runtime/SceneManager/PreloadData.h"

#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/PersistentManagerTestDouble.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Testing/Testing.h"

using namespace StreamedBinaryTestSupport;

namespace
{
    struct PreloadDataFixture
    {
        PreloadDataFixture()
            : manager(2, TypeOf<ObjectProduceTestTypes::Derived>())
            , data(static_cast<PreloadData*>(
                Object::Produce(TypeOf<Object>(), TypeOf<PreloadData>(), 0, kMemBaseObject, kObjectCreationDefault)))
        {
            data->Reset();
        }
        ~PreloadDataFixture() { DestroySingleObject(data); }

        std::string WrittenFileFormHex()
        {
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            WriteObjectToVector(*data, bytes, kReadWriteFromSerializedFile);
            return HexFromBytes(bytes);
        }

        void ReadFileForm(const char* hex)
        {
            dynamic_array<uint8_t> bytes = BytesFromHex(hex);
            ReadObjectFromVector(*data, bytes, kReadWriteFromSerializedFile);
        }

        PersistentManagerTestDouble manager;
        PreloadData* data;
    };

    const char kOneAssetNoDependencies[] = "00000000 01000000 00000000 0500000000000000 00000000 00";
}

UNIT_TEST_SUITE(PreloadData)
{
    TEST_FIXTURE(PreloadDataFixture, FileForm_OfOneAssetWithoutDependencies_Is25Bytes)
    {
        data->GetAssets().push_back(PPtr<Object>(PersistentManagerTestDouble::InstanceIDOf(0, 5)));
        CHECK_EQUAL(HexFromBytes(BytesFromHex(kOneAssetNoDependencies)), WrittenFileFormHex());
    }

    TEST_FIXTURE(PreloadDataFixture, FileForm_Read_GivesTheAssetsInstanceIdentifiers)
    {
        ReadFileForm(kOneAssetNoDependencies);
        dynamic_array<int> ids(kMemTempAlloc);
        ids.push_back(99);
        ids.push_back(98);
        data->GetInstanceIDArray(ids);
        CHECK_EQUAL(size_t(1), ids.size());
        CHECK_EQUAL(PersistentManagerTestDouble::InstanceIDOf(0, 5), ids[0]);
        CHECK_EQUAL("", std::string(data->GetName()));
        CHECK(data->GetDependencies().empty());
        CHECK(!data->GetExplicitDataLayout());
    }

    TEST_FIXTURE(PreloadDataFixture, FileForm_AlignsTheNameAndEachDependency_AndEndsWithTheFlagByte)
    {
        // "ab" padded to 4; two assets in files 1 and 2; dependency "abc" padded; flag true.
        const char bytes[] = "02000000 61620000"
                             " 02000000 01000000 0700000000000000 02000000 0100000000000000"
                             " 01000000 03000000 61626300"
                             " 01";
        ReadFileForm(bytes);
        CHECK_EQUAL("ab", std::string(data->GetName()));
        dynamic_array<int> ids(kMemTempAlloc);
        data->GetInstanceIDArray(ids);
        CHECK_EQUAL(size_t(2), ids.size());
        CHECK_EQUAL(PersistentManagerTestDouble::InstanceIDOf(1, 7), ids[0]);
        CHECK_EQUAL(PersistentManagerTestDouble::InstanceIDOf(2, 1), ids[1]);
        CHECK_EQUAL(size_t(1), data->GetDependencies().size());
        CHECK_EQUAL("abc", std::string(data->GetDependencies()[0].c_str()));
        CHECK(data->GetExplicitDataLayout());
        CHECK_EQUAL(HexFromBytes(BytesFromHex(bytes)), WrittenFileFormHex());
    }

    TEST_FIXTURE(PreloadDataFixture, CorruptFileForm_FailsWithTheReadersError_AndAllocatesNothingLarge)
    {
        // The list comes from a game file: a count past the data, a negative
        // dependency count and a name running past the end.
        const char* const cases[] = {
            "00000000 FFFFFF7F 00000000 0500000000000000",
            "00000000 00000000 FFFFFFFF",
            "40000000 6162",
        };
        for (const char* hex : cases)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "The file 'MemoryStream' is corrupted!");
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Error while reading serialized data.");
            ReadFileForm(hex);
            CHECK(data->GetAssets().size() <= 1);
            CHECK(data->GetDependencies().empty());
        }
    }

    TEST(Class_IsRegistered_WithNoReferencesToFollow)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName("PreloadData");
        CHECK_EQUAL(TypeOf<PreloadData>(), type);
        CHECK(type->HasAttribute<HasNoReferencesAttribute>());
        CHECK(type->IsDerivedFrom(TypeOf<NamedObject>()));
        Object* object = Object::Produce(TypeOf<Object>(), type, 0, kMemBaseObject, kObjectCreationDefault);
        object->Reset();
        CHECK(object->ShouldIgnoreInGarbageDependencyTracking());
        DestroySingleObject(object);
    }

    TEST(SortPreloadObjects_OfAnEmptyList_LeavesItEmpty)
    {
        for (bool scriptsOnly : { false, true })
        {
            dynamic_array<int> ids(kMemTempAlloc);
            SortPreloadObjects(ids, scriptsOnly);
            CHECK(ids.empty());
        }
    }

    TEST(SortPreloadObjects_ScriptsOnly_OfAListWithoutScripts_EmptiesIt_AndOtherwiseKeepsUnfiledObjectsInOrder)
    {
        dynamic_array<int> ids(kMemTempAlloc);
        ids.push_back(-40);
        ids.push_back(-20);
        ids.push_back(-30);
        SortPreloadObjects(ids, false);
        CHECK_EQUAL(size_t(3), ids.size());
        CHECK_EQUAL(-40, ids[0]);
        CHECK_EQUAL(-20, ids[1]);
        CHECK_EQUAL(-30, ids[2]);
        SortPreloadObjects(ids, true);
        CHECK(ids.empty());
    }
}
