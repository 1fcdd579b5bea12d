// Containers, strings and maps under the type-tree-driven reader, against
// hand-built trees and bytes: counts, resizing, the fast element loop against
// the element-by-element loop, map entries, "Type*" keys and refused counts.

#include "Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Hash128.h"

#include <stdio.h>

#include <string>
#include <vector>

namespace
{
    using namespace SafeBinaryReadTestSupport;

    // An element whose reading counts how often it ran.
    struct CountedElement
    {
        static const char* GetTypeString() { return "CountedElement"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            ++s_Opened;
            transfer.Transfer(value, "value");
        }

        bool operator<(const CountedElement& other) const { return value < other.value; }

        int value = 0;
        static int s_Opened;
    };
    int CountedElement::s_Opened = 0;

    // How "size" is stored.
    enum SizeForm
    {
        kSizeInt,
        kSizeUInt16,
        kSizeMissing
    };

    // A holder with the field "list": a vector whose elements are stored as
    // elementType with a child "value" (int), elementSize bytes each.
    void AddList(StoredObject& object, SizeForm sizeForm, const char* elementType = "CountedElement", int32_t elementSize = 4,
        uint32_t elementMeta = 0)
    {
        const TypeTreeIterator list = object.Add(object.root, "vector", "list", -1);
        const TypeTreeIterator array = object.Add(list, "Array", "Array", -1, 0, TypeTreeNode::kFlagIsArray);
        if (sizeForm == kSizeInt)
            object.Add(array, "int", "size", 4);
        else if (sizeForm == kSizeUInt16)
            object.Add(array, "UInt16", "size", 2);
        const TypeTreeIterator element = object.Add(array, elementType, "data", elementSize, elementMeta);
        object.Add(element, "int", "value", 4);
    }

    void StoreList(StoredObject& object, SizeForm sizeForm, uint32_t count, const std::vector<int>& values)
    {
        if (sizeForm == kSizeInt)
            object.bytes.U32(count);
        else if (sizeForm == kSizeUInt16)
            object.bytes.U16(static_cast<uint16_t>(count));
        for (int value : values)
            object.bytes.U32(static_cast<uint32_t>(value));
    }

    template<class Container>
    std::vector<int> ValuesOf(Container& container)
    {
        std::vector<int> values;
        for (const CountedElement& element : container)
            values.push_back(element.value);
        return values;
    }

    template<class Container>
    void Fill(Container& container, int count);

    template<>
    void Fill(dynamic_array<CountedElement>& container, int count)
    {
        container.resize_initialized(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            container[i].value = 100 + i;
    }

    template<>
    void Fill(std::vector<CountedElement>& container, int count)
    {
        container.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            container[i].value = 100 + i;
    }

    template<>
    void Fill(vector_set<CountedElement>& container, int count)
    {
        container.get_vector().resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            container.get_vector()[i].value = 100 + i;
    }

    struct ContainerCase
    {
        const char* what;
        bool fieldStored;
        SizeForm sizeForm;
        uint32_t storedCount;
        std::vector<int> storedValues;
        int initialCount;
        std::vector<int> expected;
        int expectedOpened;
    };

    template<class Container>
    void RunContainerCase(const ContainerCase& testCase, const char* containerName)
    {
        // "after" comes first: walking past an array needs its 32-bit count.
        StoredObject object("Holder");
        object.Add(object.root, "int", "after", 4);
        object.bytes.U32(77);
        if (testCase.fieldStored)
        {
            AddList(object, testCase.sizeForm);
            StoreList(object, testCase.sizeForm, testCase.storedCount, testCase.storedValues);
        }

        Container container;
        Fill(container, testCase.initialCount);
        int after = 0;
        CountedElement::s_Opened = 0;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(after, "after");
            reader.Transfer(container, "list");
        });
        const std::vector<int> values = ValuesOf(container);
        CHECK_EQUAL(testCase.expected.size(), values.size());
        CHECK(testCase.expected == values);
        CHECK_EQUAL(testCase.expectedOpened, CountedElement::s_Opened);
        CHECK_EQUAL(77, after);
        if (testCase.expected != values || testCase.expectedOpened != CountedElement::s_Opened)
            printf("  case: %s, container: %s\n", testCase.what, containerName);
    }

    // A holder with one "vector" field "list" of 16-byte "Hash128" values.
    void AddHash128(StoredObject& object, const TypeTreeIterator& parent, const char* name)
    {
        const TypeTreeIterator hash = object.Add(parent, "Hash128", name, 16);
        for (int i = 0; i < 16; ++i)
            object.Add(hash, "UInt8", (std::string("bytes[") + std::to_string(i) + "]").c_str(), 1);
    }

    // A "map" of string pairs under field "m_Map"; without a "data" node when
    // asked.
    void AddStringMap(StoredObject& object, bool withData)
    {
        const TypeTreeIterator map = object.Add(object.root, "map", "m_Map", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = object.Add(map, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        object.Add(array, "int", "size", 4);
        if (!withData)
            return;
        const TypeTreeIterator pair = object.Add(array, "pair", "data", -1, kAnyChildUsesAlignBytesFlag);
        object.AddString(pair, "first");
        object.AddString(pair, "second");
    }

    typedef core::hash_map<core::string, core::string> StringMap;

    core::string Lookup(StringMap& map, const char* key)
    {
        StringMap::iterator found = map.find(core::string(key));
        return found == map.end() ? core::string("<none>") : found->second;
    }
}

UNIT_TEST_SUITE(SafeBinaryReadContainers)
{
    TEST(ContainerCases_CountsSizesAndMissingNodes_GiveTheStoredElementsOrKeepTheOldOnes)
    {
        InitializeStdConverters();
        const ContainerCase cases[] = {
            { "count 3 into 5", true, kSizeInt, 3, { 7, 8, 9 }, 5, { 7, 8, 9 }, 3 },
            { "count 0 empties", true, kSizeInt, 0, {}, 5, {}, 0 },
            { "UInt16 size", true, kSizeUInt16, 2, { 4, 5 }, 0, { 4, 5 }, 2 },
            { "size missing", true, kSizeMissing, 0, { 1, 2, 3 }, 2, { 1, 2 }, 2 },
            { "array missing", false, kSizeInt, 0, {}, 2, { 100, 101 }, 0 },
        };
        for (const ContainerCase& testCase : cases)
        {
            RunContainerCase<dynamic_array<CountedElement> >(testCase, "dynamic_array");
            RunContainerCase<std::vector<CountedElement> >(testCase, "std::vector");
            RunContainerCase<vector_set<CountedElement> >(testCase, "vector_set");
        }
    }

    TEST(ContainerFieldWithoutArrayNode_IsLeftAsItWas)
    {
        StoredObject object("Holder");
        object.Add(object.root, "vector", "list", 0);
        dynamic_array<int> values(kMemTempAlloc);
        values.push_back(3);
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(values, "list"); });
        CHECK_EQUAL(1u, values.size());
        CHECK_EQUAL(3, values[0]);
    }

    TEST(FastAndElementLoops_ReadTheSameStoredElements_AlsoUnderARenamedStructureType)
    {
        struct Case
        {
            const char* storedType;
            int32_t elementSize;
            uint32_t elementMeta;
            bool fastLoop;
        };
        const Case cases[] = {
            { "CountedElement", 4, 0, true },
            { "RenamedElement", 4, 0, true },
            { "RenamedElement", -1, 0, false },
            { "CountedElement", 4, kAlignBytesFlag, false },
        };
        for (const Case& testCase : cases)
        {
            StoredObject object("Holder");
            AddList(object, kSizeInt, testCase.storedType, testCase.elementSize, testCase.elementMeta);
            StoreList(object, kSizeInt, 4, { 11, -12, 13, 14 });

            std::vector<CountedElement> elements(1);
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(elements, "list"); });
            CHECK(std::vector<int>({ 11, -12, 13, 14 }) == ValuesOf(elements));
            // The fast loop steps over "size" once and finds each element's
            // field at once; the element loop walks to every element.
            if (testCase.fastLoop)
                CHECK_EQUAL(1u, object.reader.GetSteppedNodeCount());
            else
                CHECK(object.reader.GetSteppedNodeCount() > 1u);
        }
    }

    TEST(Fields_ReadTwiceGiveTheSameBytes_AndStringsStoredAsIntKeepTheirText)
    {
        StoredObject object("Holder");
        object.Add(object.root, "int", "number", 4);
        object.Add(object.root, "int", "text", 4);
        object.Add(object.root, "int", "labelled", 4);
        object.bytes.U32(41).U32(42).U32(43);

        int first = 0;
        int second = 0;
        core::string text("kept");
        core::string_with_label<kMemStringId> labelled("also kept");
        bool textCountsAsRead = false;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(first, "number");
            reader.Transfer(text, "text");
            textCountsAsRead = reader.DidReadLastProperty();
            reader.Transfer(labelled, "labelled");
            reader.Transfer(second, "number");
        });
        CHECK_EQUAL(41, first);
        CHECK_EQUAL(41, second);
        CHECK_EQUAL("kept", text.c_str());
        CHECK_EQUAL("also kept", labelled.c_str());
        CHECK(textCountsAsRead);
    }

    TEST(StringsOfEveryKind_ReadTheStoredCharacters)
    {
        StoredObject object("Holder");
        object.AddString(object.root, "labelled");
        const TypeTreeIterator list = object.Add(object.root, "vector", "constants", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator array = object.Add(list, "Array", "Array", -1, kAnyChildUsesAlignBytesFlag, TypeTreeNode::kFlagIsArray);
        object.Add(array, "int", "size", 4);
        object.AddString(array, "data");
        object.StoreString("a label that needs the heap");
        object.bytes.U32(2);
        object.StoreString("first");
        object.StoreString("");

        core::string_with_label<kMemStringId> labelled;
        std::vector<ConstantString> constants;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(labelled, "labelled");
            reader.Transfer(constants, "constants");
        });
        CHECK_EQUAL("a label that needs the heap", labelled.c_str());
        CHECK_EQUAL(27u, labelled.size());
        CHECK_EQUAL(2u, constants.size());
        if (constants.size() == 2)
        {
            CHECK_EQUAL("first", constants[0].c_str());
            CHECK_EQUAL("", constants[1].c_str());
        }
    }

    TEST(StringMaps_KeepTheFirstValueOfARepeatedKey_HoldOnlyStoredEntries_AndInsertNothingWithoutEntries)
    {
        struct Case
        {
            bool withData;
            size_t expectedSize;
        };
        const Case cases[] = { { true, 2 }, { false, 0 } };
        for (const Case& testCase : cases)
        {
            StoredObject object("Holder");
            AddStringMap(object, testCase.withData);
            object.bytes.U32(3);
            if (testCase.withData)
            {
                const char* const texts[] = { "a", "x", "b", "y", "a", "z" };
                for (const char* text : texts)
                    object.StoreString(text);
            }
            else
            {
                // Room for the count, so only the missing pairs matter.
                object.bytes.U32(0).U32(0).U32(0);
            }

            StringMap map;
            map[core::string("old")] = core::string("value");
            object.Read([&](SafeBinaryRead& reader) { reader.Transfer(map, "m_Map"); });
            CHECK_EQUAL(testCase.expectedSize, map.size());
            CHECK_EQUAL("<none>", Lookup(map, "old").c_str());
            CHECK_EQUAL("<none>", Lookup(map, "").c_str());
            if (testCase.withData)
            {
                CHECK_EQUAL("x", Lookup(map, "a").c_str());
                CHECK_EQUAL("y", Lookup(map, "b").c_str());
            }
        }
    }

    TEST(TypeKeyedMap_MinusOneIsNull_AKnownIdentifierItsType_AnUnknownOneItsStub)
    {
        InitializeStdConverters();
        StoredObject object("Holder");
        const TypeTreeIterator map = object.Add(object.root, "map", "m_Hashes", -1);
        const TypeTreeIterator array = object.Add(map, "Array", "Array", -1, 0, TypeTreeNode::kFlagIsArray);
        object.Add(array, "int", "size", 4);
        const TypeTreeIterator pair = object.Add(array, "pair", "data", 20);
        object.Add(pair, "int", "first", 4);
        AddHash128(object, pair, "second");
        const int32_t keys[] = { -1, TypeOf<Object>()->GetPersistentTypeID(), 987655 };
        object.bytes.U32(3);
        for (int i = 0; i < 3; ++i)
        {
            object.bytes.U32(static_cast<uint32_t>(keys[i]));
            for (int b = 0; b < 16; ++b)
                object.bytes.U8(static_cast<uint8_t>(i * 16 + b));
        }

        vector_map<const Ozmar::Type*, Hash128> hashes;
        object.Read([&](SafeBinaryRead& reader) { reader.Transfer(hashes, "m_Hashes"); });
        CHECK_EQUAL(3u, hashes.size());
        if (hashes.size() != 3)
            return;
        // Stored order is kept: nothing is sorted after the read.
        CHECK_NULL(hashes.get_vector()[0].first);
        CHECK_EQUAL(TypeOf<Object>(), hashes.get_vector()[1].first);
        CHECK_EQUAL(Ozmar::Type::GetDeserializationStubForPersistentTypeID(987655), hashes.get_vector()[2].first);
        CHECK_NOT_NULL(hashes.get_vector()[2].first);
        for (int i = 0; i < 3; ++i)
        {
            CHECK_EQUAL(i * 16, hashes.get_vector()[i].second.hashData.bytes[0]);
            CHECK_EQUAL(i * 16 + 15, hashes.get_vector()[i].second.hashData.bytes[15]);
        }
    }

    TEST(Hardening_RefusedCounts_AllocateNothing_LeaveTheContainerAsItWas_AndReportOnce)
    {
        // Each int object holds four ints after the count: a count of 4 fits.
        struct Case
        {
            uint32_t count;
            SizeForm sizeForm;
        };
        const Case cases[] = { { 0xFFFFFFFF, kSizeInt }, { 0x7FFFFFFF, kSizeInt }, { 5, kSizeInt }, { 0xFFFF, kSizeUInt16 } };
        AllocatorTestSupport::CountingAllocator allocator;
        AllocatorTestSupport::CustomLabelScope label(allocator);
        for (const Case& testCase : cases)
        {
            dynamic_array<int> ints(label.Label());
            ints.push_back(1);
            ints.push_back(2);
            core::string text("held before the read, long enough for the heap", label.Label());
            StringMap map(label.Label());
            map[core::string("k")] = core::string("v");
            const int before = allocator.m_Allocations;

            StoredObject intObject("Holder");
            const TypeTreeIterator list = intObject.Add(intObject.root, "vector", "list", -1);
            const TypeTreeIterator array = intObject.Add(list, "Array", "Array", -1, 0, TypeTreeNode::kFlagIsArray);
            intObject.Add(array, testCase.sizeForm == kSizeInt ? "int" : "UInt16", "size", testCase.sizeForm == kSizeInt ? 4 : 2);
            intObject.Add(array, "int", "data", 4);
            if (testCase.sizeForm == kSizeInt)
                intObject.bytes.U32(testCase.count);
            else
                intObject.bytes.U16(static_cast<uint16_t>(testCase.count));
            for (int i = 0; i < 4; ++i)
                intObject.bytes.U32(9);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            intObject.Read([&](SafeBinaryRead& reader) { reader.Transfer(ints, "list"); });

            // 16 characters fit, and 32 map entries at one byte each (the
            // least a variable-size entry is taken to need); one more does not.
            StoredObject textObject("Holder");
            textObject.AddString(textObject.root, "text");
            textObject.bytes.U32(testCase.count == 5 ? 17 : testCase.count).Raw("0123456789abcdef", 16);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            textObject.Read([&](SafeBinaryRead& reader) { reader.Transfer(text, "text"); });

            StoredObject mapObject("Holder");
            AddStringMap(mapObject, true);
            mapObject.bytes.U32(testCase.count == 5 ? 33 : testCase.count);
            for (int i = 0; i < 8; ++i)
                mapObject.bytes.U32(0);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            mapObject.Read([&](SafeBinaryRead& reader) { reader.Transfer(map, "m_Map"); });

            CHECK_EQUAL(before, allocator.m_Allocations);
            CHECK_EQUAL(2u, ints.size());
            CHECK_EQUAL(1, ints[0]);
            CHECK_EQUAL(2, ints[1]);
            CHECK_EQUAL("held before the read, long enough for the heap", text.c_str());
            CHECK_EQUAL(1u, map.size());
            CHECK_EQUAL("v", Lookup(map, "k").c_str());
            CHECK(intObject.reader.GetCachedReader().IsOutOfBounds());
        }
    }

    TEST(Hardening_CountsThatJustFit_AreRead)
    {
        StoredObject object("Holder");
        const TypeTreeIterator list = object.Add(object.root, "vector", "list", -1);
        object.AddArray(list, "int", 4);
        object.AddString(object.root, "text");
        object.bytes.U32(4).U32(1).U32(2).U32(3).U32(4);
        object.StoreString("0123456789abcdef");

        dynamic_array<int> ints(kMemTempAlloc);
        core::string text;
        object.Read([&](SafeBinaryRead& reader) {
            reader.Transfer(ints, "list");
            reader.Transfer(text, "text");
        });
        CHECK_EQUAL(4u, ints.size());
        CHECK_EQUAL(4, ints.empty() ? 0 : ints.back());
        CHECK_EQUAL("0123456789abcdef", text.c_str());
        CHECK(!object.reader.GetCachedReader().IsOutOfBounds());
    }
}
