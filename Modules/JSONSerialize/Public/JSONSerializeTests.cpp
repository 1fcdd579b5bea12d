#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <limits>
#include <map>
#include <set>
#include <stdint.h>
#include <stdio.h>

// A map key of its own: ordered by number, then suffix; its text is both.
struct CustomKeyType
{
    int a;
    core::string b;

    bool operator<(const CustomKeyType& other) const { return a != other.a ? a < other.a : b < other.b; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
    }
};

core::string JSONMapKeyText(const CustomKeyType& key)
{
    return Format("%i%s", key.a, key.b.c_str());
}

// The first character is the number's one digit, the rest the suffix.
void JSONMapKeyFromText(const char* text, CustomKeyType& key)
{
    if (text[0] == '\0')
    {
        key = CustomKeyType{ 0, core::string() };
        return;
    }
    key.a = text[0] - '0';
    key.b.assign(text + 1);
}

namespace JSONSerializeTestsDetail
{
    bool IsPlusInf(double value) { return value == std::numeric_limits<double>::infinity(); }
    bool IsMinusInf(double value) { return value == -std::numeric_limits<double>::infinity(); }

    // Writes one member by hand: a node of its own under the enclosing
    // level's meta flags, filled by writeValue, then appended under name.
    template<class WriteValue>
    void WriteMemberByHand(JSONWrite& writer, const char* name, WriteValue writeValue)
    {
        JSONValue* parent = writer.GetCurrentNode();
        writer.PushMetaFlag(kNoTransferFlags);
        JSONValue node(Ozmar::rapidjson::kObjectType);
        writer.SetCurrentNode(&node);
        writeValue(writer);
        writer.SetCurrentNode(parent);
        if (parent != nullptr)
            writer.AppendToNode(*parent, name, node);
        writer.PopMetaFlag();
    }
}

using namespace JSONSerializeTestsDetail;

UNIT_TEST_SUITE(JSONSerialize)
{
    const core::string basicFieldsJson = core::string::create_from_external("{\"intField\":5,\"stringField\":\"Hello\"}");
    const core::string integerTypesJson = core::string::create_from_external(
        "{\"u8\":10,\"u16\":42000,\"u32\":70000,\"u64\":10000000000000000,\"s8\":-10,\"s16\":-32000,\"s32\":-70000,\"s64\":-1000000000000000}");
    const core::string realTypesJson = core::string::create_from_external("{\"floatVal\":1.25,\"doubleVal\":1.23456789}");
    const core::string boolTypesJson = core::string::create_from_external("{\"boolOne\":true,\"boolTwo\":true}");
    const core::string nanAndInfValuesJson = core::string::create_from_external(
        "{\"doubleNaNValue\":NaN,\"doublePositiveInfinityValue\":Infinity,\"doubleMinusInfinityValue\":-Infinity,"
        "\"floatNaNValue\":NaN,\"floatPositiveInfinityValue\":Infinity,\"floatMinusInfinityValue\":-Infinity}");
    const core::string nullValuedField = core::string::create_from_external("{\"nullField\":null}");
    const core::string complexTypeJson = core::string::create_from_external("{\"inner\":{\"x\":1,\"y\":2},\"z\":3}");
    const core::string arrayJson = core::string::create_from_external("{\"a\":1,\"b\":[1,2,3,4,5]}");
    const core::string boolArrayJson = core::string::create_from_external("{\"bools\":[true,false,true,false]}");
    const core::string manualArrayJson = core::string::create_from_external("{\"array\":[1,2,3],\"mem2\":4}");
    const core::string setJson = core::string::create_from_external("{\"set\":[1,2,3]}");
    const core::string mapWithSimpleKeyJson = core::string::create_from_external(
        "{\"map\":[{\"first\":1,\"second\":\"one\"},{\"first\":2,\"second\":\"two\"}]}");
    const core::string mapWithComplexKeyJson = core::string::create_from_external("{\"map\":[{\"first\":{\"instanceID\":0},\"second\":\"one\"}]}");
    const core::string mapAsObjectWithStringKey = core::string::create_from_external("{\"aaa\":1,\"bbb\":2,\"ccc\":3}");
    const core::string mapAsObjectWithIntKey = core::string::create_from_external("{\"1\":\"aaa\",\"2\":\"bbb\",\"3\":\"ccc\"}");
    const core::string mapAsObjectWithCustomKey = core::string::create_from_external("{\"1st\":\"aaa\",\"2nd\":\"bbb\",\"3rd\":\"ccc\"}");
    const core::string dateTimeJson = core::string::create_from_external("{\"dt\":\"2016-03-07T17:05:28Z\"}");
    const core::string serializedVersionJson_String = core::string::create_from_external("{\"serializedVersion\":\"2\"}");
    const core::string serializedVersionJson_Double = core::string::create_from_external("{\"serializedVersion\":2.0}");
    const core::string serializedVersionJson_Int = core::string::create_from_external("{\"serializedVersion\":2}");
    const core::string writtenConstantString = core::string::create_from_external("{\"key\":\"value\"}");

    const DateTime dateTimeObj(2016, 3, 7, 17, 5, 28, 0);

    struct ComplexInnerType
    {
        int x;
        int y;
    };

    struct ComplexOuterType
    {
        ComplexInnerType inner;
        int z;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };

    template<>
    void ComplexOuterType::Transfer(JSONRead& transfer)
    {
        const JSONValue* node = transfer.GetCurrentNode();
        if (node != nullptr && node->IsObject())
        {
            const JSONValue* innerNode = transfer.GetValueForKeyWithNameConversion("ComplexInnerType", node, "inner");
            if (innerNode != nullptr)
            {
                transfer.SetCurrentNode(innerNode);
                transfer.Transfer(inner.x, "x");
                transfer.Transfer(inner.y, "y");
                transfer.SetCurrentNode(node);
            }
        }
        transfer.Transfer(z, "z");
    }

    template<>
    void ComplexOuterType::Transfer(JSONWrite& transfer)
    {
        WriteMemberByHand(transfer, "inner", [this](JSONWrite& writer) {
            writer.Transfer(inner.x, "x");
            writer.Transfer(inner.y, "y");
        });
        transfer.Transfer(z, "z");
    }

    // The reader of the reader tests: flags 0, a copying parse.
    struct Reader : JSONRead
    {
        explicit Reader(const core::string& text) : JSONRead(text.c_str(), kNoTransferInstructionFlags, kMemTempAlloc, false, nullptr, 0) {}
    };

    // The string-key map "aaa" 1, "bbb" 2, "ccc" 3, read in either form.
    void CheckStringKeyMap(std::map<core::string, int>& map)
    {
        CHECK_EQUAL(3u, map.size());
        CHECK_EQUAL(1, map["aaa"]);
        CHECK_EQUAL(2, map["bbb"]);
        CHECK_EQUAL(3, map["ccc"]);
    }

    // The custom-key map (1, "st") "aaa", (2, "nd") "bbb", (3, "rd") "ccc".
    void CheckCustomKeyMap(std::map<CustomKeyType, core::string>& map)
    {
        CHECK_EQUAL(3u, map.size());
        CHECK_EQUAL("aaa", map[(CustomKeyType{ 1, "st" })]);
        CHECK_EQUAL("bbb", map[(CustomKeyType{ 2, "nd" })]);
        CHECK_EQUAL("ccc", map[(CustomKeyType{ 3, "rd" })]);
    }

    core::string Output(const JSONWrite& writer)
    {
        core::string text(kMemString);
        writer.OutputToString(text, false);
        return text;
    }

    TEST_FIXTURE(JSONWrite, Transfer_BasicFields_CanWrite)
    {
        int intField = 5;
        core::string stringField("Hello");
        Transfer(intField, "intField");
        Transfer(stringField, "stringField");
        CHECK_EQUAL(basicFieldsJson, Output(*this));
    }

    TEST(Transfer_BasicFields_CanRead)
    {
        Reader reader(basicFieldsJson);
        int intField = 0;
        core::string stringField;
        reader.Transfer(intField, "intField");
        reader.Transfer(stringField, "stringField");
        CHECK_EQUAL(5, intField);
        CHECK_EQUAL("Hello", stringField);
    }

    TEST_FIXTURE(JSONWrite, Transfer_IntegerTypes_CanWrite)
    {
        uint8_t u8 = 10;
        uint16_t u16 = 42000;
        uint32_t u32 = 70000;
        uint64_t u64 = 10000000000000000ULL;
        int8_t s8 = -10;
        int16_t s16 = -32000;
        int s32 = -70000;
        int64_t s64 = -1000000000000000LL;
        Transfer(u8, "u8");
        Transfer(u16, "u16");
        Transfer(u32, "u32");
        Transfer(u64, "u64");
        Transfer(s8, "s8");
        Transfer(s16, "s16");
        Transfer(s32, "s32");
        Transfer(s64, "s64");
        CHECK_EQUAL(integerTypesJson, Output(*this));
    }

    TEST(Transfer_IntegerTypes_CanRead)
    {
        Reader reader(integerTypesJson);
        uint8_t u8 = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        int8_t s8 = 0;
        int16_t s16 = 0;
        int s32 = 0;
        int64_t s64 = 0;
        reader.Transfer(u8, "u8");
        reader.Transfer(u16, "u16");
        reader.Transfer(u32, "u32");
        reader.Transfer(u64, "u64");
        reader.Transfer(s8, "s8");
        reader.Transfer(s16, "s16");
        reader.Transfer(s32, "s32");
        reader.Transfer(s64, "s64");
        CHECK_EQUAL(10, u8);
        CHECK_EQUAL(42000, u16);
        CHECK_EQUAL(70000u, u32);
        CHECK_EQUAL(10000000000000000ULL, u64);
        CHECK_EQUAL(-10, s8);
        CHECK_EQUAL(-32000, s16);
        CHECK_EQUAL(-70000, s32);
        CHECK_EQUAL(-1000000000000000LL, s64);
    }

    TEST_FIXTURE(JSONWrite, Transfer_RealTypes_CanWrite)
    {
        float floatVal = 1.25f;
        double doubleVal = 1.23456789;
        Transfer(floatVal, "floatVal");
        Transfer(doubleVal, "doubleVal");
        CHECK_EQUAL(realTypesJson, Output(*this));
    }

    TEST(Transfer_RealTypes_CanRead)
    {
        Reader reader(realTypesJson);
        float floatVal = 0.0f;
        double doubleVal = 0.0;
        reader.Transfer(floatVal, "floatVal");
        reader.Transfer(doubleVal, "doubleVal");
        CHECK_CLOSE(1.25f, floatVal, 0.00001f);
        CHECK_CLOSE(1.23456789, doubleVal, 0.0000001);
    }

    TEST_FIXTURE(JSONWrite, Transfer_BoolTypes_CanWrite)
    {
        bool boolOne = true;
        uint8_t boolTwo = 1;
        Transfer(boolOne, "boolOne");
        Transfer(boolTwo, "boolTwo", static_cast<TransferMetaFlags>(256));
        CHECK_EQUAL(boolTypesJson, Output(*this));
    }

    TEST_FIXTURE(JSONWrite, Transfer_ComplexType_CanWrite)
    {
        ComplexOuterType outer = { { 1, 2 }, 3 };
        outer.Transfer(static_cast<JSONWrite&>(*this));
        CHECK_EQUAL(complexTypeJson, Output(*this));
    }

    TEST(Transfer_ComplexType_CanRead)
    {
        Reader reader(complexTypeJson);
        ComplexOuterType outer = { { 0, 0 }, 0 };
        outer.Transfer(static_cast<JSONRead&>(reader));
        CHECK_EQUAL(1, outer.inner.x);
        CHECK_EQUAL(2, outer.inner.y);
        CHECK_EQUAL(3, outer.z);
    }

    TEST_FIXTURE(JSONWrite, Transfer_Array_CanWrite)
    {
        int a = 1;
        dynamic_array<int> b;
        for (int i = 1; i <= 5; ++i)
            b.push_back(i);
        Transfer(a, "a");
        Transfer(b, "b");
        CHECK_EQUAL(arrayJson, Output(*this));
    }

    TEST(Transfer_Array_CanRead)
    {
        Reader reader(arrayJson);
        int a = 0;
        dynamic_array<int> b;
        reader.Transfer(a, "a");
        reader.Transfer(b, "b");
        CHECK_EQUAL(1, a);
        CHECK_EQUAL(5u, b.size());
        for (size_t i = 0; i < b.size(); ++i)
            CHECK_EQUAL(static_cast<int>(i) + 1, b[i]);
    }

    TEST_FIXTURE(JSONWrite, Transfer_BoolArray_DoesWriteBooleanLiterals)
    {
        dynamic_array<bool> bools;
        bools.push_back(true);
        bools.push_back(false);
        bools.push_back(true);
        bools.push_back(false);
        Transfer(bools, "bools");
        CHECK_EQUAL(boolArrayJson, Output(*this));
    }

    TEST(Transfer_BoolArray_CanReadBooleanLiterals)
    {
        Reader reader(boolArrayJson);
        dynamic_array<bool> bools;
        reader.Transfer(bools, "bools");
        CHECK_EQUAL(4u, bools.size());
        CHECK(bools[0]);
        CHECK(!bools[1]);
        CHECK(bools[2]);
        CHECK(!bools[3]);
    }

    TEST_FIXTURE(JSONWrite, Transfer_MapWithSimpleKey_CanWrite)
    {
        std::map<int, core::string> map;
        map[1] = "one";
        map[2] = "two";
        Transfer(map, "map");
        CHECK_EQUAL(mapWithSimpleKeyJson, Output(*this));
    }

    TEST(Transfer_MapWithSimpleKey_CanRead)
    {
        Reader reader(mapWithSimpleKeyJson);
        std::map<int, core::string> map;
        reader.Transfer(map, "map");
        CHECK_EQUAL(2u, map.size());
        CHECK_EQUAL("one", map[1]);
        CHECK_EQUAL("two", map[2]);
    }

    TEST_FIXTURE(JSONWrite, Transfer_MapWithComplexKey_CanWrite)
    {
        std::map<PPtr<Object>, core::string> map;
        map[PPtr<Object>()] = "one";
        Transfer(map, "map");
        CHECK_EQUAL(mapWithComplexKeyJson, Output(*this));
    }

    TEST(Transfer_MapWithComplexKey_CanRead)
    {
        Reader reader(mapWithComplexKeyJson);
        std::map<PPtr<Object>, core::string> map;
        reader.Transfer(map, "map");
        CHECK_EQUAL(1u, map.size());
        CHECK_EQUAL("one", map[PPtr<Object>()]);
    }

    TEST_FIXTURE(JSONWrite, Transfer_MapAsObject_WithStringKey_CanWrite)
    {
        std::map<core::string, int> map;
        map["aaa"] = 1;
        map["bbb"] = 2;
        map["ccc"] = 3;
        TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CHECK_EQUAL(mapAsObjectWithStringKey, Output(*this));
    }

    TEST(Transfer_MapAsObject_WithStringKey_CanRead)
    {
        Reader reader(mapAsObjectWithStringKey);
        std::map<core::string, int> map;
        reader.TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CheckStringKeyMap(map);
    }

    TEST_FIXTURE(JSONWrite, Transfer_MapAsObject_WithIntKey_CanWrite)
    {
        std::map<int, core::string> map;
        map[1] = "aaa";
        map[2] = "bbb";
        map[3] = "ccc";
        TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CHECK_EQUAL(mapAsObjectWithIntKey, Output(*this));
    }

    TEST(Transfer_MapAsObject_WithIntKey_CanRead)
    {
        Reader reader(mapAsObjectWithIntKey);
        std::map<int, core::string> map;
        reader.TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CHECK_EQUAL(3u, map.size());
        CHECK_EQUAL("aaa", map[1]);
        CHECK_EQUAL("bbb", map[2]);
        CHECK_EQUAL("ccc", map[3]);
    }

    TEST_FIXTURE(JSONWrite, Transfer_MapAsObject_WithCustomKey_CanWrite)
    {
        std::map<CustomKeyType, core::string> map;
        map[CustomKeyType{ 1, "st" }] = "aaa";
        map[CustomKeyType{ 2, "nd" }] = "bbb";
        map[CustomKeyType{ 3, "rd" }] = "ccc";
        TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CHECK_EQUAL(mapAsObjectWithCustomKey, Output(*this));
    }

    TEST(Transfer_MapAsObject_WithCustomKey_CanRead)
    {
        Reader reader(mapAsObjectWithCustomKey);
        std::map<CustomKeyType, core::string> map;
        reader.TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CheckCustomKeyMap(map);
    }

    TEST(Transfer_MapAsObject_CanReadMapAsArray)
    {
        Reader reader(core::string("[{\"first\":\"aaa\",\"second\":1},{\"first\":\"bbb\",\"second\":2},{\"first\":\"ccc\",\"second\":3}]"));
        std::map<core::string, int> map;
        reader.TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CheckStringKeyMap(map);
    }

    TEST(Transfer_MapAsObject_CanReadMapAsArray_WithComplexKeyType)
    {
        Reader reader(core::string(
            "[{\"first\":{\"a\":1,\"b\":\"st\"},\"second\":\"aaa\"},{\"first\":{\"a\":2,\"b\":\"nd\"},\"second\":\"bbb\"},"
            "{\"first\":{\"a\":3,\"b\":\"rd\"},\"second\":\"ccc\"}]"));
        std::map<CustomKeyType, core::string> map;
        reader.TransferSTLStyleMapAsObject(map, kNoTransferFlags);
        CheckCustomKeyMap(map);
    }

    TEST_FIXTURE(JSONWrite, Transfer_Set_CanWrite)
    {
        std::set<int> set;
        set.insert(1);
        set.insert(2);
        set.insert(3);
        Transfer(set, "set");
        CHECK_EQUAL(setJson, Output(*this));
    }

    TEST(Transfer_Set_CanRead)
    {
        Reader reader(setJson);
        std::set<int> s;
        reader.Transfer(s, "set");
        CHECK_EQUAL(3u, s.size());
        CHECK(s.find(1) != s.end());
        CHECK(s.find(2) != s.end());
        CHECK(s.find(3) != s.end());
    }

    TEST(Transfer_StringWithNullValue_CanRead)
    {
        Reader reader(nullValuedField);
        core::string field("Test");
        reader.Transfer(field, "nullField");
        CHECK_EQUAL(0u, field.length());
    }

    TEST(Transfer_FloatWithNullValue_CanRead)
    {
        Reader reader(nullValuedField);
        float field = 1.0f;
        reader.Transfer(field, "nullField");
        CHECK_EQUAL(0.0f, field);
    }

    TEST(Transfer_IntWithNullValue_CanRead)
    {
        Reader reader(nullValuedField);
        int field = 1;
        reader.Transfer(field, "nullField");
        CHECK_EQUAL(0, field);
    }

    TEST(Transfer_ArrayWithNullValue_CanRead)
    {
        Reader reader(nullValuedField);
        dynamic_array<int> field;
        field.push_back(1);
        reader.Transfer(field, "nullField");
        CHECK_EQUAL(0u, field.size());
    }

    TEST_FIXTURE(JSONWrite, Transfer_NaNAndInfFields_CanWrite)
    {
        double doubleNaNValue = std::numeric_limits<double>::quiet_NaN();
        double doublePositiveInfinityValue = std::numeric_limits<double>::infinity();
        double doubleMinusInfinityValue = -std::numeric_limits<double>::infinity();
        float floatNaNValue = std::numeric_limits<float>::quiet_NaN();
        float floatPositiveInfinityValue = std::numeric_limits<float>::infinity();
        float floatMinusInfinityValue = -std::numeric_limits<float>::infinity();
        Transfer(doubleNaNValue, "doubleNaNValue");
        Transfer(doublePositiveInfinityValue, "doublePositiveInfinityValue");
        Transfer(doubleMinusInfinityValue, "doubleMinusInfinityValue");
        Transfer(floatNaNValue, "floatNaNValue");
        Transfer(floatPositiveInfinityValue, "floatPositiveInfinityValue");
        Transfer(floatMinusInfinityValue, "floatMinusInfinityValue");
        CHECK_EQUAL(nanAndInfValuesJson, Output(*this));
    }

    TEST(Transfer_NaNAndInfFields_CanRead)
    {
        Reader reader(nanAndInfValuesJson);
        double doubleNaNValue = 0.0, doublePositiveInfinityValue = 0.0, doubleMinusInfinityValue = 0.0;
        float floatNaNValue = 0.0f, floatPositiveInfinityValue = 0.0f, floatMinusInfinityValue = 0.0f;
        reader.Transfer(doubleNaNValue, "doubleNaNValue");
        reader.Transfer(doublePositiveInfinityValue, "doublePositiveInfinityValue");
        reader.Transfer(doubleMinusInfinityValue, "doubleMinusInfinityValue");
        reader.Transfer(floatNaNValue, "floatNaNValue");
        reader.Transfer(floatPositiveInfinityValue, "floatPositiveInfinityValue");
        reader.Transfer(floatMinusInfinityValue, "floatMinusInfinityValue");
        CHECK(IsNAN(doubleNaNValue));
        CHECK(IsPlusInf(doublePositiveInfinityValue));
        CHECK(IsMinusInf(doubleMinusInfinityValue));
        CHECK(IsNAN(floatNaNValue));
        CHECK(IsPlusInf(floatPositiveInfinityValue));
        CHECK(IsMinusInf(floatMinusInfinityValue));
    }

    TEST(Transfer_FloatEncoding_IntoString)
    {
        Reader reader(core::string("{\"field\":1.2345}"));
        core::string field(kMemString);
        reader.Transfer(field, "field");
        CHECK(field.length() >= 6);
        CHECK_EQUAL("1.2345", field.substr(0, 6));
    }

    TEST(Transfer_IntEncoding_IntoString)
    {
        Reader reader(core::string("{\"field\":1}"));
        core::string field(kMemString);
        reader.Transfer(field, "field");
        CHECK_EQUAL("1", field);
    }

    TEST(Transfer_BoolEncoding_IntoString)
    {
        Reader reader(core::string("{\"trueField\":true,\"falseField\":false}"));
        core::string trueField(kMemString);
        core::string falseField(kMemString);
        reader.Transfer(trueField, "trueField");
        reader.Transfer(falseField, "falseField");
        CHECK_EQUAL("true", trueField);
        CHECK_EQUAL("false", falseField);
    }

    TEST_FIXTURE(JSONWrite, Transfer_Char_CanWrite)
    {
        char ch = 'A';
        Transfer(ch, "ch");
        CHECK_EQUAL("{\"ch\":65}", Output(*this));
    }

    TEST(Transfer_StringEncoding_IntoFloat)
    {
        Reader reader(core::string("{\"field\":\"1.0\"}"));
        float field = 0.0f;
        reader.Transfer(field, "field");
        CHECK_EQUAL(1.0f, field);
    }

    TEST(Transfer_StringEncoding_IntoInt)
    {
        Reader reader(core::string("{\"field\":\"1\"}"));
        int field = 0;
        reader.Transfer(field, "field");
        CHECK_EQUAL(1, field);
    }

    TEST(Transfer_StringEncoding_IntoInt64)
    {
        Reader reader(core::string("{\"field\":\"1\"}"));
        uint64_t field = 0;
        reader.Transfer(field, "field");
        CHECK_EQUAL(1u, field);
    }

    TEST(Transfer_StringEncoding_IntoBool)
    {
        Reader reader(core::string("{\"trueField\":\"true\",\"falseField\":\"false\"}"));
        bool trueField = false;
        bool falseField = true;
        reader.Transfer(trueField, "trueField");
        reader.Transfer(falseField, "falseField");
        CHECK(trueField);
        CHECK(!falseField);
    }

    TEST(Transfer_StringEncoding_IntoBoolAsInteger)
    {
        Reader reader(core::string("{\"trueField\":\"true\",\"falseField\":\"false\"}"));
        uint32_t trueField = 5;
        uint32_t falseField = 5;
        reader.Transfer(trueField, "trueField", kTreatIntegerValueAsBoolean);
        reader.Transfer(falseField, "falseField", kTreatIntegerValueAsBoolean);
        CHECK_EQUAL(1u, trueField);
        CHECK_EQUAL(0u, falseField);
    }

    TEST(Transfer_StringEncoding_IntoChar)
    {
        Reader reader(core::string("{\"numEncoding\":1,\"strEncoding\":\"s\"}"));
        char numEncoding = 0;
        char strEncoding = 0;
        reader.Transfer(numEncoding, "numEncoding");
        reader.Transfer(strEncoding, "strEncoding");
        CHECK_EQUAL(1, numEncoding);
        CHECK_EQUAL('s', strEncoding);
    }

    TEST_FIXTURE(JSONWrite, Transfer_ManualArray_CanWrite)
    {
        BeginMetaGroup("array");
        StartSequence(3);
        for (int value = 1; value <= 3; ++value)
            Transfer(value, "");
        EndMetaGroup();
        int mem2 = 4;
        Transfer(mem2, "mem2");
        CHECK_EQUAL(manualArrayJson, Output(*this));
    }

    TEST(Transfer_ManualArray_CanRead)
    {
        Reader reader(manualArrayJson);
        int field = 0;
        reader.BeginMetaGroup("array");
        CHECK_EQUAL(3, reader.StartSequence());
        reader.Transfer(field, nullptr);
        CHECK_EQUAL(1, field);
        reader.Transfer(field, nullptr);
        CHECK_EQUAL(2, field);
        reader.Transfer(field, nullptr);
        CHECK_EQUAL(3, field);
        reader.EndMetaGroup();
        reader.Transfer(field, "mem2");
        CHECK_EQUAL(4, field);
    }

    TEST_FIXTURE(JSONWrite, Transfer_BoolValue_AsLiteral)
    {
        bool trueValue = true;
        bool falseValue = false;
        Transfer(trueValue, "trueValue");
        Transfer(falseValue, "falseValue");
        CHECK_EQUAL("{\"trueValue\":true,\"falseValue\":false}", Output(*this));
    }

    TEST_FIXTURE(JSONWrite, Writer_UnwrappingWithName_Works)
    {
        ComplexOuterType outer = { { 1, 2 }, 3 };
        Transfer(outer, "test");
        Unwrap("test");
        CHECK_EQUAL("{\"inner\":{\"x\":1,\"y\":2},\"z\":3}", Output(*this));
    }

    TEST_FIXTURE(JSONWrite, Writer_UnwrappingWithoutName_Works)
    {
        ComplexOuterType outer = { { 1, 2 }, 3 };
        Transfer(outer, "test");
        Unwrap();
        CHECK_EQUAL("{\"inner\":{\"x\":1,\"y\":2},\"z\":3}", Output(*this));
    }

    TEST_FIXTURE(JSONWrite, DateTime_WritesAsISO8601)
    {
        DateTime dt = dateTimeObj;
        Transfer(dt, "dt");
        CHECK_EQUAL(dateTimeJson, Output(*this));
    }

    TEST(DateTime_ReadsFromISO8601)
    {
        Reader reader(dateTimeJson);
        DateTime dt;
        reader.Transfer(dt, "dt");
        CHECK_EQUAL(dateTimeObj, dt);
    }

    TEST_FIXTURE(JSONWrite, SerializedVersion_CanWrite)
    {
        JSONWrite::SetVersion(2);
        CHECK_EQUAL(serializedVersionJson_String, Output(*this));
    }

    TEST(SerializedVersion_CurrentVersion_String)
    {
        Reader instanceUnderTest(serializedVersionJson_String);
        instanceUnderTest.SetVersion(2);
        CHECK(instanceUnderTest.IsCurrentVersion());
    }

    TEST(SerializedVersion_CurrentVersion_Double)
    {
        Reader instanceUnderTest(serializedVersionJson_Double);
        instanceUnderTest.SetVersion(2);
        CHECK(instanceUnderTest.IsCurrentVersion());
    }

    TEST(SerializedVersion_CurrentVersion_Int)
    {
        Reader instanceUnderTest(serializedVersionJson_Int);
        instanceUnderTest.SetVersion(2);
        CHECK(instanceUnderTest.IsCurrentVersion());
    }

    TEST(SerializedVersion_CurrentVersion_None)
    {
        Reader instanceUnderTest(core::string("{}"));
        instanceUnderTest.SetVersion(1);
        CHECK(instanceUnderTest.IsCurrentVersion());
    }

    TEST_FIXTURE(JSONWrite, JSONWrite_CanTransfer_StringLiteralAsValue)
    {
        WriteMemberByHand(*this, "key", [](JSONWrite& writer) { JSONSerializeTraits<const char*>::Transfer("value", writer); });
        CHECK_EQUAL(writtenConstantString, Output(*this));
    }

    TEST_FIXTURE(JSONWrite, JSONWrite_CanTransfer_ConstCharPointerAsValue)
    {
        const char* value = "value";
        WriteMemberByHand(*this, "key", [value](JSONWrite& writer) { JSONSerializeTraits<const char*>::Transfer(value, writer); });
        CHECK_EQUAL(writtenConstantString, Output(*this));
    }
}

STRESS_TEST_SUITE(JSONSerializeStress)
{
    const int kLargeArraySize = 400000;

    // The compact text of 0 to kLargeArraySize - 1 under "arr"; with values,
    // the array beside it.
    core::string LargeArrayText(dynamic_array<int>* values)
    {
        core::string text(kMemString);
        text.append("{\"arr\":[0");
        if (values != nullptr)
            values->push_back(0);
        char number[16];
        for (int value = 1; value < kLargeArraySize; ++value)
        {
            if (values != nullptr)
                values->push_back(value);
            snprintf(number, sizeof(number), ",%i", value);
            text.append(number);
        }
        text.append("]}");
        return text;
    }

    TEST_FIXTURE(JSONWrite, Transfer_LargeArray_CanWrite)
    {
        dynamic_array<int> arr;
        const core::string expected = LargeArrayText(&arr);
        Transfer(arr, "arr");
        core::string actual(kMemString);
        OutputToString(actual, false);
        CHECK_EQUAL(expected, actual);
    }

    TEST(Transfer_LargeArray_CanRead)
    {
        const core::string text = LargeArrayText(nullptr);
        JSONRead reader(text.c_str(), kNoTransferInstructionFlags, kMemTempAlloc, false, nullptr, 0);
        dynamic_array<int> arr;
        reader.Transfer(arr, "arr");
        CHECK_EQUAL(static_cast<size_t>(kLargeArraySize), arr.size());
        for (size_t i = 0; i < arr.size(); ++i)
            CHECK_EQUAL(static_cast<int>(i), arr[i]);
    }
}
