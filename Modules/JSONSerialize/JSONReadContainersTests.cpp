#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/BoundsInt.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Simd/vec-types.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/vector_map.h"

#include <map>
#include <set>
#include <stdint.h>
#include <vector>

namespace JSONReadContainersTestsDetail
{
    // A copying reader with no instruction flags.
    struct ContainerReader : JSONRead
    {
        explicit ContainerReader(const char* text, TransferInstructionFlags flags = kNoTransferInstructionFlags)
            : JSONRead(text, flags, kMemTempAlloc, false, nullptr, 0) {}
    };

    template<class Container>
    void ReadField(const char* text, Container& container, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        ContainerReader reader(text);
        reader.Transfer(container, "v", metaFlags);
    }

    // Container members of a kind the container's form does not take.
    void WrongKindTexts(Testing::TestCaseEmitter<const char*>& emitter)
    {
        emitter.WithName("Object").WithValues("{\"v\":{\"a\":1}}");
        emitter.WithName("Number").WithValues("{\"v\":1}");
        emitter.WithName("String").WithValues("{\"v\":\"[1]\"}");
        emitter.WithName("Boolean").WithValues("{\"v\":true}");
    }

    dynamic_array<int> Ints(std::initializer_list<int> values)
    {
        dynamic_array<int> array;
        for (int value : values)
            array.push_back(value);
        return array;
    }

    // Reads a map written as an object from the whole document.
    template<class Map>
    void ReadMapAsObject(const char* text, Map& map)
    {
        ContainerReader reader(text);
        reader.TransferSTLStyleMapAsObject(map);
    }
}

using namespace JSONReadContainersTestsDetail;

UNIT_TEST_SUITE(JSONReadContainers)
{
    PARAMETRIC_TEST(Array_GivenAnotherKind_LogsAndKeepsItsElements, WrongKindTexts, const char* text)
    {
        dynamic_array<int> array = Ints({ 7, 8 });
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        ReadField(text, array);
        CHECK_EQUAL(2u, array.size());
        CHECK_EQUAL(7, array[0]);
        CHECK_EQUAL(8, array[1]);
    }

    PARAMETRIC_TEST(Set_GivenAnotherKind_LogsAndKeepsItsElements, WrongKindTexts, const char* text)
    {
        std::set<int> set = { 4 };
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        ReadField(text, set);
        CHECK_EQUAL(1u, set.size());
        CHECK_EQUAL(1u, set.count(4));
    }

    PARAMETRIC_TEST(Map_GivenAnotherKind_LogsAndKeepsItsEntries, WrongKindTexts, const char* text)
    {
        std::map<int, int> map = { { 1, 2 } };
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        ReadField(text, map);
        CHECK_EQUAL(1u, map.size());
        CHECK_EQUAL(2, map[1]);
    }

    TEST(MapAsObject_GivenANumber_LogsAndKeepsItsEntries)
    {
        ContainerReader reader("{\"v\":1}");
        std::map<core::string, int> map = { { "a", 1 } };
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        reader.BeginMetaGroup("v");
        reader.TransferSTLStyleMapAsObject(map);
        reader.EndMetaGroup();
        CHECK_EQUAL(1u, map.size());
        CHECK_EQUAL(1, map["a"]);
    }

    TEST(Containers_GivenNull_BecomeEmpty)
    {
        std::vector<int> vector = { 1, 2 };
        std::set<int> set = { 1 };
        std::map<int, int> map = { { 1, 1 } };
        std::map<core::string, int> objectMap = { { "a", 1 } };
        ReadField("{\"v\":null}", vector);
        ReadField("{\"v\":null}", set);
        ReadField("{\"v\":null}", map);
        ReadMapAsObject("null", objectMap);
        CHECK_EQUAL(0u, vector.size());
        CHECK_EQUAL(0u, vector.capacity());
        CHECK(set.empty());
        CHECK(map.empty());
        // A root that is not an object still reads as a container.
        CHECK(objectMap.empty());
    }

    TEST(Array_ReadsOverExistingElementsInPlace_AndIsSizedExactly)
    {
        std::vector<Vector2f> points = { Vector2f(1.0f, 2.0f), Vector2f(3.0f, 4.0f), Vector2f(5.0f, 6.0f) };
        ReadField("{\"v\":[{\"x\":9},{\"y\":8}]}", points);
        CHECK_EQUAL(2u, points.size());
        CHECK_EQUAL(2u, points.capacity());
        CHECK_EQUAL(9.0f, points[0].x);
        CHECK_EQUAL(2.0f, points[0].y);
        CHECK_EQUAL(3.0f, points[1].x);
        CHECK_EQUAL(8.0f, points[1].y);

        dynamic_array<int> grown = Ints({ 5 });
        ReadField("{\"v\":[\"6\",{},2.5]}", grown);
        CHECK_EQUAL(3u, grown.size());
        CHECK_EQUAL(6, grown[0]);
        CHECK_EQUAL(0, grown[1]);
        CHECK_EQUAL(2, grown[2]);
    }

    TEST(Array_NewKeyframes_StartFromTheDefaultKey)
    {
        dynamic_array<KeyframeTpl<float>> keys;
        ReadField("{\"v\":[{\"time\":1,\"value\":2,\"weightedMode\":3},{\"outWeight\":0.5}]}", keys);
        CHECK_EQUAL(2u, keys.size());
        CHECK_EQUAL(1.0f, keys[0].time);
        CHECK_EQUAL(2.0f, keys[0].value);
        CHECK_EQUAL(0.0f, keys[0].inSlope);
        CHECK_EQUAL(3, keys[0].weightedMode);
        CHECK_EQUAL(0.33333334f, keys[0].inWeight);
        CHECK_EQUAL(0.33333334f, keys[0].outWeight);
        CHECK_EQUAL(0.0f, keys[1].time);
        CHECK_EQUAL(0.33333334f, keys[1].inWeight);
        CHECK_EQUAL(0.5f, keys[1].outWeight);
    }

    TEST(Array_ValueTypeElements_ReadTheirMembers)
    {
        dynamic_array<AABB> boxes;
        dynamic_array<BoundsInt> bounds;
        dynamic_array<math::int2_storage> cells;
        ReadField("{\"v\":[{\"m_Center\":{\"x\":1,\"y\":2,\"z\":3},\"m_Extent\":{\"x\":4,\"y\":5,\"z\":6}}]}", boxes);
        ReadField("{\"v\":[{\"m_Position\":{\"x\":-1,\"y\":-2,\"z\":-3},\"m_Size\":{\"x\":7,\"y\":8,\"z\":9}}]}", bounds);
        ReadField("{\"v\":[{\"x\":10,\"y\":11},{\"y\":12}]}", cells);
        CHECK_EQUAL(1u, boxes.size());
        CHECK_EQUAL(Vector3f(1.0f, 2.0f, 3.0f), boxes[0].m_Center);
        CHECK_EQUAL(Vector3f(4.0f, 5.0f, 6.0f), boxes[0].m_Extent);
        CHECK_EQUAL(1u, bounds.size());
        CHECK_EQUAL(-3, bounds[0].m_Position.z);
        CHECK_EQUAL(8, bounds[0].m_Size.y);
        CHECK_EQUAL(2u, cells.size());
        CHECK_EQUAL(10, cells[0].x);
        CHECK_EQUAL(11, cells[0].y);
        CHECK_EQUAL(0, cells[1].x);
        CHECK_EQUAL(12, cells[1].y);
    }

    TEST(Array_ElementsTakeTheContainerFieldsMetaFlags)
    {
        dynamic_array<uint8_t> flags;
        ReadField("{\"v\":[true,false,\"true\",2]}", flags, kTreatIntegerValueAsBoolean);
        CHECK_EQUAL(4u, flags.size());
        CHECK_EQUAL(1, flags[0]);
        CHECK_EQUAL(0, flags[1]);
        CHECK_EQUAL(1, flags[2]);
        CHECK_EQUAL(2, flags[3]);

        dynamic_array<uint64_t> hex;
        ReadField("{\"v\":[\"0100000000000000\",\"ffffffffffffffff\"]}", hex, kTransferAsHexStringInJSON);
        CHECK_EQUAL(2u, hex.size());
        CHECK_EQUAL(1u, hex[0]);
        CHECK_EQUAL(UINT64_MAX, hex[1]);

        std::vector<bool> bits = { false };
        ReadField("{\"v\":[1,0,\"TRUE\"]}", bits);
        CHECK_EQUAL(3u, bits.size());
        CHECK(bits[0]);
        CHECK(!bits[1]);
        CHECK(bits[2]);
    }

    TEST(Array_OfScriptReferences_TakesTheFileIdentifierAsInstanceID)
    {
        std::vector<MonoPPtr> references(1);
        references[0].m_InstanceID = 9;
        ReadField("{\"v\":[{\"m_FileID\":5,\"m_PathID\":0},{\"m_PathID\":3},7]}", references);
        CHECK_EQUAL(3u, references.size());
        CHECK_EQUAL(5, references[0].m_InstanceID);
        CHECK_EQUAL(0, references[1].m_InstanceID);
        CHECK_EQUAL(0, references[2].m_InstanceID);
    }

    TEST(Set_EqualElementsCollapse_AndEarlierContentIsDropped)
    {
        std::set<int> set = { 9 };
        ReadField("{\"v\":[1,1]}", set);
        CHECK_EQUAL(1u, set.size());
        CHECK_EQUAL(1u, set.count(1));

        std::set<core::string> names;
        ReadField("{\"v\":[\"b\",\"a\",\"b\",3]}", names);
        CHECK_EQUAL(3u, names.size());
        CHECK_EQUAL(1u, names.count("3"));
    }

    TEST(MapAsPairs_FirstOfEqualKeysWins)
    {
        std::map<int, core::string> map = { { 5, "old" } };
        ReadField("{\"v\":[{\"first\":1,\"second\":\"a\"},{\"first\":1,\"second\":\"b\"}]}", map);
        CHECK_EQUAL(1u, map.size());
        CHECK_EQUAL("a", map[1]);
    }

    TEST(MapAsPairs_MissingPartsAndOtherElementsReadAsNull)
    {
        std::map<int, core::string> map;
        ReadField("{\"v\":[{\"first\":1},{\"second\":\"x\"},5,{\"second\":\"y\"}]}", map);
        CHECK_EQUAL(2u, map.size());
        CHECK_EQUAL("", map[1]);
        CHECK_EQUAL("x", map[0]);
    }

    TEST(MapAsObject_LastOfEqualKeysWins_WithAFreshValue)
    {
        std::map<int, dynamic_array<int>> map;
        ReadMapAsObject("{\"1\":[1,2,3],\"01\":[4],\"2\":[]}", map);
        CHECK_EQUAL(2u, map.size());
        CHECK_EQUAL(1u, map[1].size());
        CHECK_EQUAL(4, map[1][0]);
        CHECK_EQUAL(0u, map[2].size());

        std::map<core::string, int> names = { { "gone", 1 } };
        ReadMapAsObject("{\"a\":1,\"a\":2,\"\":3}", names);
        CHECK_EQUAL(2u, names.size());
        CHECK_EQUAL(2, names["a"]);
        CHECK_EQUAL(3, names[""]);
    }

    TEST(SortedVectorMap_ReadsAsAnArrayOfPairs)
    {
        vector_map<int, core::string> map;
        ReadField("{\"v\":[{\"first\":2,\"second\":\"b\"},{\"first\":1,\"second\":\"a\"}]}", map);
        CHECK_EQUAL(2u, map.size());
        CHECK_EQUAL(2, map.get_vector()[0].first);
        CHECK_EQUAL("a", map.get_vector()[1].second);
    }

    TEST(Pair_WithoutANode_ReadsOnlyAnObjectWithBothParts)
    {
        std::pair<int, core::string> pair(7, "seven");
        ContainerReader partial("{\"first\":1}");
        partial.TransferPair(pair);
        CHECK_EQUAL(7, pair.first);
        CHECK_EQUAL("seven", pair.second);

        ContainerReader both("{\"first\":1,\"second\":\"one\"}");
        both.TransferPair(pair);
        CHECK_EQUAL(1, pair.first);
        CHECK_EQUAL("one", pair.second);
        // The current node is given back.
        CHECK(both.GetCurrentNode() == both.GetRoot());

        const JSONValue* node = both.GetValueNodeForKey("first");
        both.TransferPair(pair, kNoTransferFlags, node);
        CHECK_EQUAL(0, pair.first);
        CHECK_EQUAL("", pair.second);
    }

    TEST(Containers_AfterTheirRead_LeaveTheReaderAtTheEnclosingObject)
    {
        ContainerReader reader("{\"a\":[1,2],\"m\":[{\"first\":1,\"second\":2}],\"s\":[3],\"z\":4}");
        dynamic_array<int> array;
        std::map<int, int> map;
        std::set<int> set;
        int z = 0;
        reader.Transfer(array, "a");
        reader.Transfer(map, "m");
        reader.Transfer(set, "s");
        reader.Transfer(z, "z");
        CHECK(reader.DidReadLastProperty());
        CHECK_EQUAL(4, z);
        CHECK_EQUAL(2u, array.size());
        CHECK_EQUAL(2, map[1]);
        CHECK_EQUAL(1u, set.count(3));
    }
}
