#include "Runtime/Testing/Testing.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializationCaching/StreamingInfo.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"

#include <string.h>

#include <functional>
#include <vector>

// Classes whose names key the renames: a base with two concrete children and
// a class outside that family.
namespace SafeBinaryReadTestTypes
{
    class RenameBase : public Object
    {
        DECLARE_OBJECT_CLASS(RenameBase, Object)
    public:
        RenameBase(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };

    class RenameChildA : public RenameBase
    {
        DECLARE_OBJECT_CLASS(RenameChildA, RenameBase)
    public:
        RenameChildA(MemLabelId label, ObjectCreationMode mode) : RenameBase(label, mode) {}
    };

    class RenameChildB : public RenameBase
    {
        DECLARE_OBJECT_CLASS(RenameChildB, RenameBase)
    public:
        RenameChildB(MemLabelId label, ObjectCreationMode mode) : RenameBase(label, mode) {}
    };

    class RenameUnrelated : public Object
    {
        DECLARE_OBJECT_CLASS(RenameUnrelated, Object)
    public:
        RenameUnrelated(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(SafeBinaryReadTestTypes::RenameBase, "SafeBinaryReadTestTypes", "RenameBase", 990371, kTypeFlagAbstract)
OZMAR_CLASS_TRAITS(SafeBinaryReadTestTypes::RenameChildA, "SafeBinaryReadTestTypes", "RenameChildA", 990372, kTypeFlagNone)
OZMAR_CLASS_TRAITS(SafeBinaryReadTestTypes::RenameChildB, "SafeBinaryReadTestTypes", "RenameChildB", 990373, kTypeFlagNone)
OZMAR_CLASS_TRAITS(SafeBinaryReadTestTypes::RenameUnrelated, "SafeBinaryReadTestTypes", "RenameUnrelated", 990374, kTypeFlagNone)

namespace
{
    using namespace TypeTreeTestSupport;
    using namespace SafeBinaryReadTestSupport;
    using namespace SafeBinaryReadTestTypes;

    void RegisterSafeBinaryReadTestTypes()
    {
        RegisterOzmarClass<RenameBase>("Core");
        RegisterOzmarClass<RenameChildA>("Core");
        RegisterOzmarClass<RenameChildB>("Core");
        RegisterOzmarClass<RenameUnrelated>("Core");
    }

    StaticClassRegistration gSafeBinaryReadTestTypes(&RegisterSafeBinaryReadTestTypes);

    // One field "v" stored as storedType (its bytes little-endian from
    // storedBits), read as currentType into a variable starting as initial.
    template<class Current>
    Current ReadAs(const char* storedType, int32_t storedSize, uint64_t storedBits, const char* currentType, Current initial,
        TransferInstructionFlags flags = kNoTransferInstructionFlags)
    {
        InitializeStdConverters();
        StoredObject object("Holder");
        object.Add(object.root, storedType, "v", storedSize);
        for (int32_t i = 0; i < storedSize; ++i)
            object.bytes.U8(static_cast<uint8_t>(storedBits >> (8 * i)));
        Current value = initial;
        object.Read([&](SafeBinaryRead& reader) { reader.TransferWithTypeString(value, "v", currentType); }, flags);
        return value;
    }

    // A structure whose reading records whether it ran.
    struct Nested
    {
        static const char* GetTypeString() { return "Nested"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            ran = true;
            transfer.Transfer(inner, "inner");
            innerFound = transfer.DidReadLastProperty();
            transfer.Transfer(missing, "missing");
        }

        int inner = 5;
        int missing = 6;
        bool ran = false;
        bool innerFound = false;
    };
}

UNIT_TEST_SUITE(SafeBinaryReadBehaviour)
{
    TEST(Converters_StoredToCurrentType_FollowTheConversionTable)
    {
        CHECK_EQUAL(-56, ReadAs<int8_t>("UInt8", 1, 200, "SInt8", 0));
        CHECK_EQUAL(4294967294u, ReadAs<uint32_t>("SInt16", 2, 0xFFFE, "unsigned int", 0));
        CHECK_EQUAL(true, ReadAs<bool>("UInt64", 8, 256, "bool", false));
        CHECK_EQUAL(0, ReadAs<uint8_t>("UInt64", 8, 256, "UInt8", 7));
        CHECK_EQUAL(18446744073709551615ull, ReadAs<uint64_t>("SInt8", 1, 0xFF, "UInt64", 0));
        CHECK_EQUAL(-1, ReadAs<int32_t>("unsigned int", 4, 0xFFFFFFFF, "int", 0));
        CHECK_EQUAL(1, ReadAs<int32_t>("bool", 1, 1, "int", 0));
        CHECK_EQUAL(-1, ReadAs<int64_t>("int", 4, 0xFFFFFFFF, "SInt64", 0));
        CHECK_EQUAL(0.1f, ReadAs<float>("double", 8, BitsOf(0.1), "float", 0.0f));
        CHECK_EQUAL(double(1.5f), ReadAs<double>("float", 4, BitsOf(1.5f), "double", 0.0));
        CHECK_EQUAL(16777216.0f, ReadAs<float>("int", 4, 16777217, "float", 0.0f));

        const Ozmar::Type* const someType = TypeOf<Object>();
        CHECK_NULL(ReadAs<const Ozmar::Type*>("int", 4, 0xFFFFFFFF, "Type*", someType));
        CHECK_NULL(ReadAs<const Ozmar::Type*>("UInt16", 2, 65535, "Type*", someType));
        CHECK_NULL(ReadAs<const Ozmar::Type*>("SInt16", 2, 0xFFFF, "Type*", someType));
        const int objectID = TypeOf<Object>()->GetPersistentTypeID();
        CHECK_EQUAL(TypeOf<Object>(), ReadAs<const Ozmar::Type*>("SInt16", 2, static_cast<uint64_t>(objectID), "Type*", nullptr));
        CHECK_EQUAL(TypeOf<RenameChildB>(), ReadAs<const Ozmar::Type*>("unsigned int", 4, 990373, "Type*", nullptr));
        const Ozmar::Type* const stub = ReadAs<const Ozmar::Type*>("int", 4, 987654, "Type*", nullptr);
        CHECK_NOT_NULL(stub);
        CHECK_EQUAL(Ozmar::Type::GetDeserializationStubForPersistentTypeID(987654), stub);

        // No converter: the variable keeps its value.
        CHECK_EQUAL(42, ReadAs<int32_t>("float", 4, BitsOf(1.5f), "int", 42));
        CHECK_EQUAL(42, ReadAs<int32_t>("SInt64", 8, 3, "int", 42));

        // Stored bytes 12 34 byte-reversed are 0x1234; its low byte is 0x34.
        CHECK_EQUAL(0x34, ReadAs<uint8_t>("UInt16", 2, 0x3412, "UInt8", 0, kSwapEndianess));
    }

    TEST(InitializeStdConverters_RegistersAll79Once_AndALaterRegistrationReplacesItsPair)
    {
        CleanupStdConverters();
        CHECK_EQUAL(0u, SafeBinaryRead::GetConverterCount());
        InitializeStdConverters();
        CHECK_EQUAL(79u, SafeBinaryRead::GetConverterCount());
        InitializeStdConverters();
        CHECK_EQUAL(79u, SafeBinaryRead::GetConverterCount());

        CHECK_NOT_NULL(FindConverter("UInt8", "UInt8"));
        CHECK_NULL(FindConverter("SInt64", "int"));
        CHECK_NULL(FindConverter("float", "int"));
        CHECK_NULL(FindConverter("uint8", "UInt16"));

        FieldConverterFunction* const standard = FindConverter("int", "float");
        struct Replacement
        {
            static bool Convert(void* destination, SafeBinaryRead&)
            {
                *static_cast<float*>(destination) = -7.0f;
                return true;
            }
        };
        SafeBinaryRead::RegisterConverter("int", "float", &Replacement::Convert);
        CHECK_EQUAL(79u, SafeBinaryRead::GetConverterCount());
        CHECK_EQUAL(-7.0f, ReadAs<float>("int", 4, 3, "float", 0.0f));
        SafeBinaryRead::RegisterConverter("int", "float", standard);
        CHECK_EQUAL(3.0f, ReadAs<float>("int", 4, 3, "float", 0.0f));
    }

    TEST(Walk_StringBetweenTwoFields_FindsTheFieldAfterItPastThePadding_AndAnEarlierFieldAgain)
    {
        // Data at stream position 8: a, then s of 5 characters, then c at
        // 8 + 4 + 4 + 5 rounded up to a multiple of 4.
        StoredObject object("Holder", false, 8);
        object.Add(object.root, "int", "a", 4);
        object.AddString(object.root, "s");
        object.Add(object.root, "int", "c", 4);
        object.bytes.U32(11);
        object.StoreString("hello");
        object.bytes.U32(33);
        CHECK_EQUAL(8u + 4 + 4 + 8 + 4, object.bytes.bytes.size());

        int a = 0;
        int c = 0;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(c, "c");
            reader.Transfer(a, "a");
        });
        CHECK_EQUAL(33, c);
        CHECK_EQUAL(11, a);
    }

    TEST(Fields_ReadInStoredOrder_StepOverEachChildOnce_AndInReverseOrderStillAllRead)
    {
        StoredObject object("Holder");
        const char* const names[] = { "f0", "f1", "f2", "f3", "f4", "f5" };
        for (const char* name : names)
            object.Add(object.root, "int", name, 4);
        for (uint32_t i = 0; i < 6; ++i)
            object.bytes.U32(10 + i);

        int values[6] = {};
        object.Read([&](SafeBinaryRead& reader) {
            for (int i = 0; i < 6; ++i)
                reader.Transfer(values[i], names[i]);
        });
        for (int i = 0; i < 6; ++i)
            CHECK_EQUAL(10 + i, values[i]);
        CHECK_EQUAL(5u, object.reader.GetSteppedNodeCount());

        int reversed[6] = {};
        object.Read([&](SafeBinaryRead& reader) {
            for (int i = 5; i >= 0; --i)
                reader.Transfer(reversed[i], names[i]);
        });
        for (int i = 0; i < 6; ++i)
            CHECK_EQUAL(10 + i, reversed[i]);
    }

    TEST(MissingFields_KeepTheirValues_AndDidReadLastPropertySaysWhatWasFound)
    {
        StoredObject object("Holder");
        object.Add(object.root, "float", "m_Float", 4);
        const TypeTreeIterator nested = object.Add(object.root, "Nested", "nested", 4);
        object.Add(nested, "int", "inner", 4);
        object.bytes.U32(BitsOf(2.5f)).U32(77);

        float found = 0.0f;
        int missing = 5;
        Nested present;
        Nested absent;
        bool afterFound = false, afterMissing = true, afterNested = false, afterAbsent = true, afterTwoMissing = true;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(found, "m_Float");
            afterFound = reader.DidReadLastProperty();
            reader.Transfer(missing, "m_FloatMissing");
            afterMissing = reader.DidReadLastProperty();
            reader.Transfer(missing, "m_Flo");
            afterTwoMissing = reader.DidReadLastProperty();
            reader.Transfer(present, "nested");
            afterNested = reader.DidReadLastProperty();
            reader.Transfer(absent, "nested2");
            afterAbsent = reader.DidReadLastProperty();
        });
        CHECK_EQUAL(2.5f, found);
        CHECK(afterFound);
        CHECK_EQUAL(5, missing);
        CHECK(!afterMissing);
        CHECK(!afterTwoMissing);
        CHECK(present.ran);
        CHECK_EQUAL(77, present.inner);
        CHECK(present.innerFound);
        CHECK_EQUAL(6, present.missing);
        // Its own last request missed, yet the structure itself was found.
        CHECK(afterNested);
        CHECK(!absent.ran);
        CHECK(!afterAbsent);
    }

    TEST(StructureWhoseStoredTypeNameChanged_IsStillReadFieldByField)
    {
        StoredObject object("Holder");
        const TypeTreeIterator nested = object.Add(object.root, "OldNestedName", "nested", 4);
        object.Add(nested, "int", "inner", 4);
        object.bytes.U32(91);

        Nested value;
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(value, "nested"); });
        CHECK_EQUAL(91, value.inner);
    }

    TEST(ByteSwap_ReversesMultiByteValuesAndArrayCounts_ButNotBoolsOrBytes_StringsOrColourChannels)
    {
        StoredObject object("Holder", true);
        object.Add(object.root, "UInt16", "u16", 2);
        object.Add(object.root, "bool", "flag", 1);
        object.Add(object.root, "UInt8", "byte", 1);
        object.Add(object.root, "int", "i32", 4);
        object.Add(object.root, "SInt64", "i64", 8);
        object.Add(object.root, "double", "real", 8);
        const TypeTreeIterator list = object.Add(object.root, "vector", "list", -1);
        object.AddArray(list, "int", 4);
        const TypeTreeIterator unsignedList = object.Add(object.root, "vector", "unsignedList", -1);
        object.AddArray(unsignedList, "unsigned int", 4);
        const TypeTreeIterator floatList = object.Add(object.root, "vector", "floatList", -1);
        object.AddArray(floatList, "float", 4);
        const TypeTreeIterator colours = object.Add(object.root, "vector", "colours", -1);
        const TypeTreeIterator colour = object.AddArray(colours, "ColorRGBA", 4);
        object.Add(colour, "unsigned int", "rgba", 4);
        object.AddString(object.root, "name");
        object.bytes.U16(0x1234).U8(1).U8(0xAB).U32(0x01020304);
        for (int i = 7; i >= 0; --i)
            object.bytes.U8(static_cast<uint8_t>(0x10 + i));
        const uint64_t realBits = BitsOf(-2.25);
        for (int i = 7; i >= 0; --i)
            object.bytes.U8(static_cast<uint8_t>(realBits >> (8 * i)));
        object.bytes.U32(2).U32(0xA0B0C0D0).U32(5);
        object.bytes.U32(1).U32(0xFFFFFFFE);
        object.bytes.U32(2).U32(BitsOf(-3.5f)).U32(BitsOf(1e-3f));
        // Channel bytes r, g, b, a as stored.
        object.bytes.U32(2).Raw("\x01\x02\x03\x04\xF0\xE0\xD0\xC0", 8);
        object.bytes.U32(3).Raw("abc", 3).U8(0);

        uint16_t u16 = 0;
        bool flag = false;
        uint8_t byte = 0;
        int32_t i32 = 0;
        int64_t i64 = 0;
        double real = 0;
        dynamic_array<int32_t> ints(kMemTempAlloc);
        dynamic_array<uint32_t> unsignedInts(kMemTempAlloc);
        dynamic_array<float> floats(kMemTempAlloc);
        dynamic_array<ColorRGBA32> colourValues(kMemTempAlloc);
        core::string name;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(u16, "u16");
            reader.Transfer(flag, "flag");
            reader.Transfer(byte, "byte");
            reader.Transfer(i32, "i32");
            reader.Transfer(i64, "i64");
            reader.Transfer(real, "real");
            reader.Transfer(ints, "list");
            reader.Transfer(unsignedInts, "unsignedList");
            reader.Transfer(floats, "floatList");
            reader.Transfer(colourValues, "colours");
            reader.Transfer(name, "name");
        }, kSwapEndianess);
        CHECK_EQUAL(0x1234, u16);
        CHECK(flag);
        CHECK_EQUAL(0xAB, byte);
        CHECK_EQUAL(0x01020304, i32);
        CHECK_EQUAL(0x1716151413121110ll, i64);
        CHECK_EQUAL(-2.25, real);
        CHECK_EQUAL(2u, ints.size());
        CHECK_EQUAL(int32_t(0xA0B0C0D0), ints[0]);
        CHECK_EQUAL(5, ints[1]);
        CHECK_EQUAL(1u, unsignedInts.size());
        CHECK_EQUAL(0xFFFFFFFEu, unsignedInts.empty() ? 0u : unsignedInts[0]);
        CHECK_EQUAL(2u, floats.size());
        if (floats.size() == 2)
        {
            CHECK_EQUAL(-3.5f, floats[0]);
            CHECK_EQUAL(1e-3f, floats[1]);
        }
        CHECK_EQUAL(2u, colourValues.size());
        if (colourValues.size() == 2)
        {
            CHECK_EQUAL(ColorRGBA32(1, 2, 3, 4), colourValues[0]);
            CHECK_EQUAL(ColorRGBA32(0xF0, 0xE0, 0xD0, 0xC0), colourValues[1]);
        }
        CHECK_EQUAL("abc", name.c_str());
    }

    TEST(Renames_RegisteredForABaseClass_ApplyToEachDerivedClass_CaseSensitively)
    {
        RegisterAllowNameConversionInDerivedTypes("RenameBase", "m_OldCount", "m_Count");
        struct Case
        {
            const char* rootType;
            const char* storedName;
            int expected;
        };
        const Case cases[] = {
            { "RenameChildA", "m_OldCount", 9 },
            { "RenameChildB", "m_OldCount", 9 },
            { "RenameUnrelated", "m_OldCount", -1 },
            { "RenameChildA", "m_oldCount", -1 },
            { "RenameChildA", "m_Count", 9 },
        };
        for (const Case& testCase : cases)
        {
            StoredObject object(testCase.rootType);
            object.Add(object.root, "int", "before", 4);
            object.Add(object.root, "int", testCase.storedName, 4);
            object.bytes.U32(1).U32(9);
            int count = -1;
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(count, "m_Count"); });
            CHECK_EQUAL(testCase.expected, count);
        }
        // The abstract base itself is left out.
        CHECK_NULL(GetAllowNameConversions(GetGlobalAllowNameConversions(), "RenameBase", "m_Count"));
    }

    TEST(Renames_CurrentNameBeforeTheCachedChild_FullSearchTakesTheFirstInStoredOrder)
    {
        RegisterAllowNameConversion("RenameHolder", "m_Legacy", "m_Current");
        StoredObject object("RenameHolder");
        object.Add(object.root, "int", "m_Current", 4);
        object.Add(object.root, "int", "m_Middle", 4);
        object.Add(object.root, "int", "m_Legacy", 4);
        object.bytes.U32(1).U32(2).U32(3);

        int middle = 0;
        int current = 0;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(middle, "m_Middle");
            reader.Transfer(current, "m_Current");
        });
        CHECK_EQUAL(2, middle);
        CHECK_EQUAL(1, current);
    }

    TEST(Renames_PerReaderTable_AndOverrideRootTypeName_ChooseTheNamesAccepted)
    {
        StoredObject object("EngineHolder");
        object.Add(object.root, "int", "m_Stored", 4);
        object.bytes.U32(12);

        AllowNameConversions perReader(true);
        RegisterAllowNameConversion(&perReader, "EngineHolder", "m_Stored", "m_Wanted");
        RegisterAllowNameConversion("ManagedHolder", "m_Stored", "m_Other");

        int wanted = 0;
        int other = 0;
        object.reader.SetAllowNameConversions(&perReader);
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(wanted, "m_Wanted");
            reader.Transfer(other, "m_Other");
            reader.OverrideRootTypeName("ManagedHolder");
            reader.Transfer(other, "m_Other");
        });
        object.reader.SetAllowNameConversions(nullptr);
        CHECK_EQUAL(12, wanted);
        CHECK_EQUAL(12, other);
    }

    TEST(Arrays_VariableSizeElements_ReadInOrder_WithOneWalkPerElement)
    {
        StoredObject object("Holder");
        const TypeTreeIterator list = object.Add(object.root, "vector", "names", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = object.Add(list, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        object.Add(array, "int", "size", 4);
        object.AddString(array, "data");
        object.bytes.U32(4);
        const char* const texts[] = { "a", "bcdef", "", "ghij" };
        for (const char* text : texts)
            object.StoreString(text);

        std::vector<core::string> names;
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(names, "names"); });
        CHECK_EQUAL(4u, names.size());
        for (size_t i = 0; i < 4 && i < names.size(); ++i)
            CHECK_EQUAL(texts[i], names[i].c_str());
        // One step over the array's "size"; elements 1 to 3 each walk only
        // the one before them (the string and its character array); each
        // string that has characters steps over its own "size".
        CHECK_EQUAL(1u + 3u * 2u + 3u, object.reader.GetSteppedNodeCount());
    }

    TEST(Arrays_ConvertEachElement_OrKeepOldElementsWhenNoConverterExists)
    {
        InitializeStdConverters();
        StoredObject object("Holder");
        const TypeTreeIterator bytes = object.Add(object.root, "vector", "bytes", -1, kAnyChildUsesAlignBytesFlag);
        object.AddArray(bytes, "UInt8", 1, kAlignBytesFlag);
        const TypeTreeIterator floats = object.Add(object.root, "vector", "floats", -1);
        object.AddArray(floats, "float", 4);
        object.bytes.U32(3).U8(1).U8(2).U8(250).U8(0);
        object.bytes.U32(3).U32(BitsOf(1.0f)).U32(BitsOf(2.0f)).U32(BitsOf(3.0f));

        dynamic_array<uint16_t> wide(kMemTempAlloc);
        dynamic_array<int32_t> ints(kMemTempAlloc);
        ints.push_back(40);
        ints.push_back(41);
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(wide, "bytes");
            reader.Transfer(ints, "floats");
        });
        CHECK_EQUAL(3u, wide.size());
        if (wide.size() == 3)
        {
            CHECK_EQUAL(1, wide[0]);
            CHECK_EQUAL(2, wide[1]);
            CHECK_EQUAL(250, wide[2]);
        }
        CHECK_EQUAL(3u, ints.size());
        if (ints.size() == 3)
        {
            CHECK_EQUAL(40, ints[0]);
            CHECK_EQUAL(41, ints[1]);
            CHECK_EQUAL(0, ints[2]);
        }
    }

    TEST(Maps_KeepTheFirstValueOfARepeatedKey_AndRefuseACountThatCannotFit)
    {
        struct Case
        {
            uint32_t count;
            bool refused;
        };
        const Case cases[] = { { 3, false }, { 0x7FFFFFFF, true } };
        for (const Case& testCase : cases)
        {
            if (testCase.refused)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            StoredObject object("Holder");
            const TypeTreeIterator map = object.Add(object.root, "map", "m_Map", -1, kAnyChildUsesAlignBytesFlag);
            const TypeTreeIterator array = object.Add(map, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
            object.Add(array, "int", "size", 4);
            const TypeTreeIterator pair = object.Add(array, "pair", "data", -1, kAnyChildUsesAlignBytesFlag);
            object.AddString(pair, "first");
            object.Add(pair, "int", "second", 4);
            object.bytes.U32(testCase.count);
            const char* const keys[] = { "a", "b", "a" };
            for (uint32_t i = 0; i < 3; ++i)
            {
                object.StoreString(keys[i]);
                object.bytes.U32(i + 1);
            }

            core::hash_map<core::string, int> values;
            values[core::string("old")] = 9;
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(values, "m_Map"); });
            // A refused count leaves the map as it was.
            CHECK_EQUAL(testCase.refused ? 1u : 2u, values.size());
            if (testCase.refused)
            {
                CHECK_EQUAL(9, values[core::string("old")]);
            }
            else
            {
                CHECK_EQUAL(1, values[core::string("a")]);
                CHECK_EQUAL(2, values[core::string("b")]);
            }
        }
    }

    TEST(Hardening_HugeCountOfStringsInA32ByteObject_StopsAtTheObjectsEnd)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        StoredObject object("Holder");
        const TypeTreeIterator list = object.Add(object.root, "vector", "names", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = object.Add(list, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        object.Add(array, "int", "size", 4);
        object.AddString(array, "data");
        object.Add(object.root, "int", "after", 4);
        object.bytes.U32(0x7FFFFFFF);
        for (int i = 0; i < 7; ++i)
            object.bytes.U32(0);
        CHECK_EQUAL(32u, object.bytes.bytes.size());

        int after = 5;
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(after, "after"); });
        // Seven empty strings fit; the eighth lies past the end.
        CHECK(object.reader.GetSteppedNodeCount() < 40u);
        CHECK_EQUAL(0, after);

        std::vector<core::string> names(2);
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(names, "names"); });
        CHECK(names.empty());
        CHECK_EQUAL(0u, names.capacity());
    }

    TEST(Hardening_NegativeCountsAndElementsOfNoBytes_EndTheWalkAtOnce)
    {
        struct Case
        {
            uint32_t count;
            bool emptyElement;
            bool corrupt; // a negative count; elements of no bytes are merely stepped over
        };
        const Case cases[] = { { 0xFFFFFFFF, false, true }, { 0x80000000, true, true }, { 0x7FFFFFFF, true, false } };
        for (const Case& testCase : cases)
        {
            if (testCase.corrupt)
                ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            StoredObject object("Holder");
            const TypeTreeIterator array = object.Add(object.root, "Array", "list", -1, 0, TypeTreeNode::kFlagIsArray);
            object.Add(array, "int", "size", 4);
            if (testCase.emptyElement)
                object.Add(array, "Empty", "data", -1);
            else
                object.AddString(array, "data");
            object.Add(object.root, "int", "after", 4);
            object.bytes.U32(testCase.count).U32(8);

            int after = 0;
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(after, "after"); });
            CHECK(object.reader.GetSteppedNodeCount() < 8u);
            if (!testCase.corrupt)
                CHECK_EQUAL(8, after);
        }
    }

    TEST(TransferTypeless_MissingBlockIsEmpty_ZeroReadsNothing_AndACountPastTheEndIsRefused)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        StoredObject object("Holder");
        object.AddArray(object.root, "UInt8", 1).GetNode();
        object.bytes.U32(5).Raw("abcde", 5).U8(0).U8(0).U8(0);
        // Rename the array node so the block has a field name.
        object.tree.AssignNameString(object.root.Children(), "image");
        object.tree.AssignTypeString(object.root.Children(), "TypelessData");

        unsigned size = 99;
        char data[8] = {};
        unsigned missingSize = 99;
        object.Read([&](SafeBinaryRead& reader) {
            reader.TransferTypeless(&size, "image");
            reader.TransferTypelessData(size, data);
            reader.TransferTypeless(&missingSize, "absent");
            reader.TransferTypelessData(0, data + 6);
        });
        CHECK_EQUAL(5u, size);
        CHECK_EQUAL(std::string("abcde"), std::string(data, 5));
        CHECK_EQUAL(0u, missingSize);
        CHECK_EQUAL(0, data[6]);

        StoredObject tooLong("Holder");
        tooLong.AddArray(tooLong.root, "UInt8", 1);
        tooLong.tree.AssignNameString(tooLong.root.Children(), "image");
        tooLong.bytes.U32(1000).U32(0);
        unsigned refused = 99;
        tooLong.Read([&](SafeBinaryRead& reader) { reader.TransferTypeless(&refused, "image"); });
        CHECK_EQUAL(0u, refused);
    }

    TEST(Versions_AnswerForTheStoredVersionOfTheOpenLevel)
    {
        StoredObject object("Holder");
        object.tree.GetNode(object.root).m_Version = 3;
        bool current = true, old2 = true, old3 = false, upTo2 = true, upTo3 = false, afterSet = false;
        object.Read([&](SafeBinaryRead& reader) {
            reader.SetVersion(4);
            current = reader.IsCurrentVersion();
            old2 = reader.IsOldVersion(2);
            old3 = reader.IsOldVersion(3);
            upTo2 = reader.IsVersionSmallerOrEqual(2);
            upTo3 = reader.IsVersionSmallerOrEqual(3);
            reader.SetVersion(3);
            afterSet = reader.IsCurrentVersion();
        });
        CHECK(!current);
        CHECK(!old2);
        CHECK(old3);
        CHECK(!upTo2);
        CHECK(upTo3);
        CHECK(afterSet);
    }

    TEST(RootNameThatDiffers_IsLoggedAndTheStoredRootRead)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "name != m_OldBaseType.Name()");
        TypeTree tree(kMemTypeTree);
        SetRoot(tree, "Holder", "SomethingElse", 4);
        AddChild(tree, tree.Root(), "int", "v", 4);
        dynamic_array<uint8_t> data(kMemTempAlloc);
        data.resize_initialized(4);
        data[0] = 8;
        MemoryCacheReader source(data);
        SafeBinaryRead reader;
        reader.Init(tree.Root(), 0, 4, kNoTransferInstructionFlags, kMemDefault).InitRead(source, 0, 4);
        int value = 0;
        CHECK_EQUAL(SafeBinaryRead::kMatchesType, reader.BeginTransfer("Base", "Holder", nullptr, true));
        reader.Transfer(value, "v");
        reader.EndTransfer();
        reader.GetCachedReader().End();
        CHECK_EQUAL(8, value);
    }

    TEST(TransferResourceImage_ReadsTheStreamingRecordOnly)
    {
        StoredObject object("Holder");
        const TypeTreeIterator info = object.Add(object.root, "StreamingInfo", "m_StreamData", -1, kAnyChildUsesAlignBytesFlag);
        object.Add(info, "unsigned int", "offset", 4);
        object.Add(info, "unsigned int", "size", 4);
        object.AddString(info, "path");
        object.bytes.U32(64).U32(128);
        object.StoreString("abc");

        StreamingInfo streaming;
        char buffer[4] = { 1, 2, 3, 4 };
        object.Read([&](SafeBinaryRead& reader) {
            reader.TransferResourceImage(kStreamingResourceImage, "m_StreamData", streaming, buffer, sizeof(buffer), 0, nullptr);
        });
        CHECK_EQUAL(64u, streaming.offset);
        CHECK_EQUAL(128u, streaming.size);
        CHECK_EQUAL("abc", streaming.path.c_str());
        CHECK_EQUAL(1, buffer[0]);
    }

    TEST(RemapPersistentTypeID_NegativeIsMinusOne_UnknownIsItself_AndARemapIsFollowed)
    {
        CHECK_EQUAL(-1, RemapPersistentTypeIDToNewPersistentTypeID(-5));
        CHECK_EQUAL(1234, RemapPersistentTypeIDToNewPersistentTypeID(1234));
        AddPersistentTypeIDRemap(1234, 4321);
        CHECK_EQUAL(4321, RemapPersistentTypeIDToNewPersistentTypeID(1234));
        CHECK_EQUAL(1235, RemapPersistentTypeIDToNewPersistentTypeID(1235));
        ClearPersistentTypeIDRemaps();
        CHECK_EQUAL(1234, RemapPersistentTypeIDToNewPersistentTypeID(1234));
    }

    TEST(PPtr_ReadByFieldName_InMemoryAndInAFilePass)
    {
        PPtr<Object> reference;
        // In memory the file identifier is the instance identifier.
        StoredObject inMemory("Holder");
        const TypeTreeIterator field = inMemory.Add(inMemory.root, "PPtr<Object>", "m_Target", 12);
        inMemory.Add(field, "int", "m_FileID", 4);
        inMemory.Add(field, "SInt64", "m_PathID", 8);
        inMemory.bytes.U32(static_cast<uint32_t>(-14)).U32(5).U32(0);
        inMemory.Read([&](SafeBinaryRead& reader) { reader.Transfer(reference, "m_Target"); });
        CHECK_EQUAL(-14, reference.GetInstanceID());

        // A file pass without a path identifier, and without a persistent
        // manager, gives a null reference.
        StoredObject inFile("Holder");
        const TypeTreeIterator fileField = inFile.Add(inFile.root, "PPtr<Object>", "m_Target", 4);
        inFile.Add(fileField, "int", "m_FileID", 4);
        inFile.bytes.U32(1);
        inFile.Read([&](SafeBinaryRead& reader) { reader.Transfer(reference, "m_Target"); }, kReadWriteFromSerializedFile);
        CHECK_EQUAL(0, reference.GetInstanceID());
    }
}

