// The streamed reader and writer against hand-built bytes: values, strings,
// arrays, sets, maps, typeless data and resource records, and stored counts
// that cannot fit the object.

#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"

#include "Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/TypeContainer.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsTypePointer.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/TransferMacros.h"
#include "Runtime/Serialize/WriteTypeToBuffer.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Hash128.h"

#include <stdlib.h>
#include <string.h>
#include <map>

using namespace StreamedBinaryTestSupport;

namespace
{
    struct BasicValues
    {
        DECLARE_SERIALIZE(BasicValues)

        uint8_t byteValue = 0;
        int16_t shortValue = 0;
        int32_t intValue = 0;
        float floatValue = 0;
        bool boolValue = false;
        double doubleValue = 0;
        uint64_t longValue = 0;
    };

    template<class T>
    std::string HexOf(T value)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTypeToVector(value, &bytes);
        return HexFromBytes(bytes);
    }

    struct ByteThenString
    {
        DECLARE_SERIALIZE(ByteThenString)

        uint8_t byteValue = 0;
        core::string text;
    };

    template<class TransferFunction>
    void ByteThenString::Transfer(TransferFunction& transfer)
    {
        TRANSFER(byteValue);
        TRANSFER(text);
    }

    // Typeless data of a chosen length between two words.
    struct TypelessBlock
    {
        DECLARE_SERIALIZE(TypelessBlock)

        uint32_t before = 0;
        dynamic_array<uint8_t> data;
        uint32_t after = 0;
    };

    template<class TransferFunction>
    void TypelessBlock::Transfer(TransferFunction& transfer)
    {
        TRANSFER(before);
        unsigned length = static_cast<unsigned>(data.size());
        transfer.TransferTypeless(&length, "data");
        if (transfer.IsReading())
            data.resize_initialized(length);
        transfer.TransferTypelessData(length, data.data());
        TRANSFER(after);
    }

    struct ResourceRecord
    {
        DECLARE_SERIALIZE(ResourceRecord)

        StreamingInfo info;
        uint32_t after = 0;
    };

    template<class TransferFunction>
    void ResourceRecord::Transfer(TransferFunction& transfer)
    {
        transfer.TransferResourceImage(kStreamingResourceImage, "m_StreamData", info, nullptr, 0, 0, nullptr);
        TRANSFER(after);
    }

    struct MapThenSet
    {
        DECLARE_SERIALIZE(MapThenSet)

        vector_map<int, ConstantString> names;
        vector_set<int> values;
    };

    template<class TransferFunction>
    void MapThenSet::Transfer(TransferFunction& transfer)
    {
        TRANSFER(names);
        TRANSFER(values);
    }

    using AllocatorTestSupport::CountingAllocator;

    // A 64-byte object whose first word is a stored count: room for the
    // count and 60 bytes.
    dynamic_array<uint8_t> ObjectWithCount(int32_t count)
    {
        dynamic_array<uint8_t> bytes(64, uint8_t(0), kMemTempAlloc);
        memcpy(bytes.data(), &count, sizeof(count));
        return bytes;
    }

    void RefusedCounts(Testing::TestCaseEmitter<int32_t>& emitter)
    {
        emitter.WithValues(int32_t(-1));
        emitter.WithValues(int32_t(0x7FFFFFFF));
        emitter.WithValues(int32_t(61));
    }

    template<class TransferFunction>
    void BasicValues::Transfer(TransferFunction& transfer)
    {
        TRANSFER(byteValue);
        TRANSFER(shortValue);
        TRANSFER(intValue);
        TRANSFER(floatValue);
        TRANSFER(boolValue);
        TRANSFER(doubleValue);
        TRANSFER(longValue);
    }
}

UNIT_TEST_SUITE(StreamedBinaryTransfer)
{
    TEST(BasicValues_AreTheirBytesWithoutPadding_AndReadBack)
    {
        BasicValues source;
        source.byteValue = 0x11;
        source.shortValue = -2;
        source.intValue = 0x01020304;
        source.floatValue = 1.0f;
        source.boolValue = true;
        source.doubleValue = 2.0;
        source.longValue = 0x0807060504030201ull;

        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTypeToVector(source, &bytes);
        CHECK_EQUAL("11" "FEFF" "04030201" "0000803F" "01" "0000000000000040" "0102030405060708", HexFromBytes(bytes));

        BasicValues destination;
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(destination, bytes));
        CHECK_EQUAL(0x11, destination.byteValue);
        CHECK_EQUAL(-2, destination.shortValue);
        CHECK_EQUAL(0x01020304, destination.intValue);
        CHECK_EQUAL(1.0f, destination.floatValue);
        CHECK(destination.boolValue);
        CHECK_EQUAL(2.0, destination.doubleValue);
        CHECK(destination.longValue == 0x0807060504030201ull);
    }
    TEST(EmptyString_IsFourZeroBytes)
    {
        CHECK_EQUAL("00000000", HexOf(core::string()));
    }

    TEST(StringOfFiveBytes_IsLengthBytesAndThreePaddingBytes)
    {
        CHECK_EQUAL("05000000" "6162636465" "000000", HexOf(core::string("abcde")));

        dynamic_array<uint8_t> bytes = BytesFromHex("05000000 6162636465 000000");
        core::string text("previous text that is longer", kMemTempAlloc);
        CHECK_EQUAL(12u, ReadTypeFromBytes(text, bytes));
        CHECK_EQUAL("abcde", text.c_str());
        CHECK_EQUAL(5u, text.size());
        CHECK(text.get_memory_label().identifier == kMemTempAlloc.identifier);

        core::string_with_label<kMemTempAllocId> labelled;
        CHECK_EQUAL(12u, ReadTypeFromBytes(labelled, bytes));
        CHECK_EQUAL("abcde", labelled.c_str());
    }

    TEST(VectorOfStrings_PadsAfterEveryString)
    {
        std::vector<core::string> strings;
        strings.push_back(core::string("a"));
        strings.push_back(core::string("bc"));
        CHECK_EQUAL("02000000" "01000000" "61000000" "02000000" "62630000", HexOf(strings));

        dynamic_array<uint8_t> bytes = BytesFromHex("02000000 01000000 61000000 02000000 62630000");
        std::vector<core::string> read;
        CHECK_EQUAL(20u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(2u, read.size());
        CHECK_EQUAL(2u, read.capacity());
        CHECK_EQUAL("a", read[0].c_str());
        CHECK_EQUAL("bc", read[1].c_str());
    }

    TEST(StringAfterAByte_StartsUnaligned_AndOnlyItsEndIsPadded)
    {
        ByteThenString value;
        value.byteValue = 7;
        value.text = "xy";
        CHECK_EQUAL("07" "02000000" "7879" "00", HexOf(value));

        dynamic_array<uint8_t> bytes = BytesFromHex("07 02000000 7879 AA");
        ByteThenString read;
        CHECK_EQUAL(8u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(7, read.byteValue);
        CHECK_EQUAL("xy", read.text.c_str());
    }

    TEST(TypelessData_OfLengthZero_ReadsNothing_AndDoesNotPad)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("11111111 00000000 22222222");
        TypelessBlock read;
        CHECK_EQUAL(12u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(0x11111111u, read.before);
        CHECK_EQUAL(0u, read.data.size());
        CHECK_EQUAL(0x22222222u, read.after);
    }

    TEST(TypelessData_OfLengthFive_ReadsFive_AndSkipsThree)
    {
        TypelessBlock value;
        value.before = 0x11111111;
        const uint8_t data[5] = { 1, 2, 3, 4, 5 };
        value.data.assign(data, data + 5);
        value.after = 0x22222222;
        CHECK_EQUAL("11111111" "05000000" "0102030405" "000000" "22222222", HexOf(value));

        dynamic_array<uint8_t> bytes = BytesFromHex("11111111 05000000 0102030405 AAAAAA 22222222");
        TypelessBlock read;
        CHECK_EQUAL(20u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(5u, read.data.size());
        CHECK_ARRAY_EQUAL(data, read.data.data(), 5);
        CHECK_EQUAL(0x22222222u, read.after);
    }

    TEST(StreamingInfo_WithAThreeBytePath_TakesSixteenBytes)
    {
        ResourceRecord value;
        value.info.offset = 0x100;
        value.info.size = 0x20;
        value.info.path = "a.b";
        value.after = 0x33333333;
        CHECK_EQUAL("00010000" "20000000" "03000000" "612E62" "00" "33333333", HexOf(value));

        dynamic_array<uint8_t> bytes = BytesFromHex("00010000 20000000 03000000 612E62 00 33333333");
        ResourceRecord read;
        CHECK_EQUAL(20u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(0x100u, read.info.offset);
        CHECK_EQUAL(0x20u, read.info.size);
        CHECK_EQUAL("a.b", read.info.path.c_str());
        CHECK_EQUAL(0x33333333u, read.after);
    }

    TEST(DynamicArray_ReadShorter_KeepsCapacity_ReadLonger_ReallocatesToExactlyTheCount)
    {
        dynamic_array<int32_t> numbers(kMemTempAlloc);
        numbers.resize_initialized(10, 9);

        dynamic_array<uint8_t> shorter = BytesFromHex("03000000 01000000 02000000 03000000");
        CHECK_EQUAL(16u, ReadTypeFromBytes(numbers, shorter));
        CHECK_EQUAL(3u, numbers.size());
        CHECK_EQUAL(10u, numbers.capacity());
        const int32_t expectedShort[3] = { 1, 2, 3 };
        CHECK_ARRAY_EQUAL(expectedShort, numbers.data(), 3);

        dynamic_array<uint8_t> longer = BytesFromHex("0B000000 0000000001000000020000000300000004000000050000000600000007000000080000000900000000010000");
        CHECK_EQUAL(48u, ReadTypeFromBytes(numbers, longer));
        CHECK_EQUAL(11u, numbers.size());
        CHECK_EQUAL(11u, numbers.capacity());
        CHECK_EQUAL(9, numbers[9]);
        CHECK_EQUAL(256, numbers[10]);
    }

    TEST(ArrayOfCountZero_EmptiesTheContainer_AndConsumesFourBytes)
    {
        dynamic_array<Vector3f> vectors(kMemTempAlloc);
        vectors.push_back(Vector3f(1, 2, 3));
        dynamic_array<uint8_t> bytes = BytesFromHex("00000000 FFFFFFFF");
        CHECK_EQUAL(4u, ReadTypeFromBytes(vectors, bytes, 4));
        CHECK_EQUAL(0u, vectors.size());
    }

    TEST(ArrayOfVectors_RoundTrips_TwelveBytesEach)
    {
        dynamic_array<Vector3f> vectors(kMemTempAlloc);
        vectors.push_back(Vector3f(1, 2, 3));
        vectors.push_back(Vector3f(4, 5, 6));
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTypeToVector(vectors, &bytes);
        CHECK_EQUAL(28u, bytes.size());

        dynamic_array<Vector3f> read(kMemTempAlloc);
        CHECK_EQUAL(28u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(2u, read.size());
        CHECK(read[1] == Vector3f(4, 5, 6));
    }

    TEST(SetStoredOutOfOrder_ReadsBackInTheStoredOrder)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("03000000 05000000 01000000 03000000");
        vector_set<int> values;
        values.insert(42);
        CHECK_EQUAL(16u, ReadTypeFromBytes(values, bytes));
        CHECK_EQUAL(3u, values.size());
        CHECK_EQUAL(5, values[0]);
        CHECK_EQUAL(1, values[1]);
        CHECK_EQUAL(3, values[2]);
    }

    TEST(MapOfConstantStrings_FollowedByASet_HasNoBytesBetween)
    {
        MapThenSet value;
        value.names.insert(std::make_pair(1, ConstantString()));
        value.names.get_vector()[0].second = "ab";
        value.values.insert(7);
        const char* expected = "01000000" "01000000" "02000000" "61620000" "01000000" "07000000";
        CHECK_EQUAL(expected, HexOf(value));

        dynamic_array<uint8_t> bytes = BytesFromHex(expected);
        MapThenSet read;
        CHECK_EQUAL(24u, ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL(1u, read.names.size());
        CHECK_EQUAL(1, read.names.get_vector()[0].first);
        CHECK_EQUAL("ab", read.names.get_vector()[0].second.c_str());
        CHECK_EQUAL(7, read.values[0]);
    }

    TEST(StringHashMap_WithARepeatedKey_KeepsTheFirstValue_AndLosesWhatItHeld)
    {
        core::hash_map<core::string, core::string> map;
        map.insert(core::string("old"), core::string("entry"));
        // "k" -> "v1", "k" -> "v2", "x" -> "y"
        dynamic_array<uint8_t> bytes = BytesFromHex(
            "03000000"
            "01000000 6B000000 02000000 76310000"
            "01000000 6B000000 02000000 76320000"
            "01000000 78000000 01000000 79000000");
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(map, bytes));
        CHECK_EQUAL(2u, map.size());
        CHECK(map.find(core::string("old")) == map.end());
        CHECK_EQUAL("v1", map.find(core::string("k"))->second.c_str());
        CHECK_EQUAL("y", map.find(core::string("x"))->second.c_str());
    }

    TEST(TypeKeyedVectorMap_MinusOneGivesNull_AnUnknownIdentifierGivesTheStub)
    {
        const int32_t objectID = TypeOf<Object>()->GetPersistentTypeID();
        const int32_t unknownID = 987654;
        CHECK_NULL(Ozmar::Type::FindTypeByPersistentTypeID(unknownID));

        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        const int32_t ids[3] = { -1, objectID, unknownID };
        const int32_t count = 3;
        bytes.append(reinterpret_cast<const uint8_t*>(&count), reinterpret_cast<const uint8_t*>(&count) + 4);
        for (int i = 0; i < 3; ++i)
        {
            bytes.append(reinterpret_cast<const uint8_t*>(&ids[i]), reinterpret_cast<const uint8_t*>(&ids[i]) + 4);
            for (int b = 0; b < 16; ++b)
                bytes.push_back(static_cast<uint8_t>(i * 16 + b));
        }

        vector_map<const Ozmar::Type*, Hash128> map;
        CHECK_EQUAL(4u + 3 * 20, ReadTypeFromBytes(map, bytes));
        CHECK_EQUAL(3u, map.size());
        const auto& pairs = map.get_vector();
        CHECK_NULL(pairs[0].first);
        CHECK_EQUAL(TypeOf<Object>(), pairs[1].first);
        CHECK(pairs[2].first != nullptr);
        CHECK_EQUAL(Ozmar::Type::GetDeserializationStubForPersistentTypeID(unknownID), pairs[2].first);
        CHECK_EQUAL(16, pairs[1].second.hashData.bytes[0]);
        CHECK_EQUAL(47, pairs[2].second.hashData.bytes[15]);

        dynamic_array<uint8_t> written(kMemTempAlloc);
        WriteTypeToVector(map, &written);
        CHECK_EQUAL(HexFromBytes(bytes), HexFromBytes(written));
    }

    // Counts below 0 or beyond the 60 bytes left: nothing allocated, the
    // container empty, one corrupted-file report.
    PARAMETRIC_TEST(StoredCountThatCannotFit_AllocatesNothing_EmptiesAndReportsOnce, RefusedCounts, int32_t count)
    {
        CountingAllocator allocator;
        AllocatorTestSupport::CustomLabelScope label(allocator);
        dynamic_array<uint8_t> bytes = ObjectWithCount(count);

        dynamic_array<uint8_t> byteArray(label.Label());
        std::vector<core::string> strings;
        core::string text(label.Label());
        core::hash_map<core::string, core::string> map(label.Label());
        dynamic_array<uint8_t> bytesAfterFill(label.Label());
        const int before = allocator.m_Allocations;

        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(byteArray, bytes);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(text, bytes);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(map, bytes);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(strings, bytes);
        CHECK_EQUAL(before, allocator.m_Allocations);
        CHECK_EQUAL(0u, byteArray.size());
        CHECK_EQUAL(0u, text.size());
        CHECK_EQUAL(0u, map.size());
        CHECK_EQUAL(0u, strings.size());

        // The allocator does see what the label allocates.
        byteArray.resize_initialized(8);
        CHECK(allocator.m_Allocations > before);
    }

    TEST(StoredCountThatCannotFit_SetsTheReaderOutOfBounds_AndLogsOnce)
    {
        dynamic_array<uint8_t> bytes = ObjectWithCount(0x7FFFFFFF);
        ScopedLogRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        dynamic_array<int32_t> first(kMemTempAlloc);
        core::string second(kMemTempAlloc);
        read.Transfer(first, "first");
        read.Transfer(second, "second");
        read.GetCachedReader().SetPosition(80);
        CHECK(read.GetCachedReader().IsOutOfBounds());
        read.GetCachedReader().End();
        CHECK_EQUAL(1u, log.CountOf(kCorruptedMemoryStream));
        CHECK_EQUAL(0u, first.size());
    }

    // Past a refused count the reader consumes nothing more, so a later
    // count the bytes left could hold is refused too: arrays after it cannot
    // each claim those bytes again.
    TEST(CountAfterARefusedOne_IsRefusedToo_AndNothingIsRead)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("FFFFFFFF 03000000 61626300 03000000 64656600");
        ScopedLogRecorder log;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        core::string first(kMemTempAlloc);
        core::string second(kMemTempAlloc);
        core::string third(kMemTempAlloc);
        read.Transfer(first, "first");
        read.Transfer(second, "second");
        read.Transfer(third, "third");
        read.GetCachedReader().End();
        CHECK_EQUAL(0u, first.size());
        CHECK_EQUAL(0u, second.size());
        CHECK_EQUAL(0u, third.size());
        CHECK_EQUAL(1u, log.CountOf(kCorruptedMemoryStream));
    }

    TEST(CountsThatJustFit_AreRead)
    {
        // 60 bytes left after the count: 60 single bytes, or 15 words.
        dynamic_array<uint8_t> bytes = ObjectWithCount(60);
        dynamic_array<uint8_t> byteArray(kMemTempAlloc);
        CHECK_EQUAL(64u, ReadTypeFromBytes(byteArray, bytes));
        CHECK_EQUAL(60u, byteArray.size());

        bytes = ObjectWithCount(15);
        dynamic_array<int32_t> words(kMemTempAlloc);
        CHECK_EQUAL(64u, ReadTypeFromBytes(words, bytes));
        CHECK_EQUAL(15u, words.size());

        bytes = ObjectWithCount(16);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(words, bytes);
        CHECK_EQUAL(0u, words.size());
    }

    TEST(TypelessLengthBeyondTheObject_IsRefused)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("11111111 FFFFFF7F 00000000");
        TypelessBlock read;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(read, bytes);
        CHECK_EQUAL(0u, read.data.size());
    }

    TEST(MixedObject_RoundTrips)
    {
        MixedStringsObject source;
        source.name = "object";
        source.flag = 1;
        source.tags.push_back(core::string("red"));
        source.tags.push_back(core::string(""));
        source.numbers.push_back(-5);
        source.properties.insert(core::string("key"), core::string("value"));
        source.number = 77;

        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteTypeToVector(source, &bytes);
        MixedStringsObject read;
        CHECK_EQUAL(bytes.size(), ReadTypeFromBytes(read, bytes));
        CHECK_EQUAL("object", read.name.c_str());
        CHECK_EQUAL(1, read.flag);
        CHECK_EQUAL(2u, read.tags.size());
        CHECK_EQUAL("red", read.tags[0].c_str());
        CHECK_EQUAL(1u, read.numbers.size());
        CHECK_EQUAL(-5, read.numbers[0]);
        CHECK_EQUAL("value", read.properties.find(core::string("key"))->second.c_str());
        CHECK_EQUAL(77, read.number);
    }

    TEST(WriteTypeToVector_ReplacesWhatTheBufferHeld)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("AABBCCDDEEFF0011223344");
        int32_t value = 0x01020304;
        WriteTypeToVector(value, &bytes);
        CHECK_EQUAL("04030201", HexFromBytes(bytes));
    }
    TEST(CurveWithAKeyCountBeyondItsData_ReadsNoKeys)
    {
        dynamic_array<uint8_t> bytes = ObjectWithCount(0x10000000);
        AnimationCurve curve;
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        ReadTypeFromBytes(curve, bytes);
        CHECK_EQUAL(0, curve.GetKeyCount());
    }
    TEST(StoredBoolByteOtherThanZeroOrOne_ReadsAsTrue)
    {
        dynamic_array<uint8_t> bytes = BytesFromHex("02 00 01");
        bool values[3] = { false, true, false };
        MemoryCacheReader cache(bytes);
        StreamedBinaryRead read;
        read.Init(kNoTransferInstructionFlags).InitRead(cache, 0, bytes.size());
        for (bool& value : values)
            read.Transfer(value, "value");
        CHECK_EQUAL(3u, read.GetCachedReader().End());
        CHECK(values[0]);
        CHECK(!values[1]);
        CHECK(values[2]);
    }
}
