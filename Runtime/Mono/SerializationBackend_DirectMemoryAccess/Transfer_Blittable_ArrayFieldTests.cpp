// Arrays and lists of blittable elements of real fixture objects through
// each transfer function, the element executor called directly as the
// collection command calls it: hand-laid streamed bytes, stored trees,
// type trees, and stored counts that cannot fit.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_Blittable.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/FieldExecutorTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/ManagedObjectLayout.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferFunctionScriptingTraits.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/TransferScriptingObject.h"
#include "Runtime/Scripting/ScriptingApiObjects.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

#include <string>
#include <vector>

using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    using SafeBinaryReadTestSupport::kCorruptedMemoryStream;
    using SafeBinaryReadTestSupport::StoredObject;
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;

    template<class TransferFunction, class T>
    SerializationCommandExecutor Elements()
    {
        return &Transfer_Blittable<TransferFunction, true, T>;
    }

    ScriptingArrayPtr ArrayIn(ScriptingObjectPtr object)
    {
        return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(object.GetBackendPointer()));
    }

    template<class T>
    std::vector<T> ElementsOf(ScriptingArrayPtr array)
    {
        std::vector<T> elements;
        const intptr_t length = array.IsNull() ? 0 : scripting_array_length(array);
        if (length > 0)
        {
            const T* first = static_cast<const T*>(scripting_array_element_ptr(array, 0, int(sizeof(T))));
            elements.assign(first, first + length);
        }
        return elements;
    }

    // Counts the temporary memory the memory manager hands out (the error
    // message's text and records have labels of their own).
    struct ScopedAllocationCounter
    {
        ScopedAllocationCounter()
        {
            GetMemoryManager().GetAllocationLogCallbacks().Register(&Count, this);
            GetMemoryManager().StartLoggingAllocations(0, true);
        }
        ~ScopedAllocationCounter()
        {
            GetMemoryManager().StopLoggingAllocations();
            GetMemoryManager().GetAllocationLogCallbacks().Unregister(&Count, this);
        }
        static void Count(ScopedAllocationCounter* counter, const MemoryManager::AllocationLogDetails& details)
        {
            if (details.label.identifier == kMemTempAllocId)
                ++counter->allocations;
        }

        int allocations = 0;
    };

    struct ArraysFixture
    {
        ArraysFixture()
            : loaded(scripts.loaded)
            , object(loaded ? NewInstance(FixtureClass("BlittableArrays")) : ScriptingObjectPtr())
        {
        }

        ScriptingClassPtr Int32Class() const { return CoreLibraryClass("System", "Int32"); }
        ScriptingClassPtr ByteClass() const { return CoreLibraryClass("System", "Byte"); }
        ScriptingClassPtr Vector3Class() const { return EngineClass("OzmarEngine", "Vector3"); }
        ScriptingClassPtr Color32Class() const { return EngineClass("OzmarEngine", "Color32"); }

        ScriptingArrayPtr Field(const char* name) const { return ArrayIn(ReadReferenceField(object, name)); }

        template<class T>
        ScriptingArrayPtr SetField(const char* name, ScriptingClassPtr elementClass, const std::vector<T>& elements)
        {
            ScriptingArrayPtr array = scripting_array_new(elementClass, int(sizeof(T)), uint32_t(elements.size()));
            if (!elements.empty())
                memcpy(scripting_array_element_ptr(array, 0, int(sizeof(T))), elements.data(), elements.size() * sizeof(T));
            WriteReferenceField(object, name, array.ToScriptingObject());
            return array;
        }

        ScopedSerializationScripts scripts;
        bool loaded;
        ScriptingObjectPtr object;
    };

    // With the built-in executor tables of the domain: whole objects go
    // through their class's queue and its collection commands.
    struct WholeObjectFixture : ArraysFixture
    {
        WholeObjectFixture()
        {
            ClearTransferFunctionScriptingTraitsCache();
            if (loaded)
                AddCommonTransferFunctionsToScriptingTraitsCache();
        }
        ~WholeObjectFixture()
        {
            SerializationCache::Reset();
            ClearTransferFunctionScriptingTraitsCache();
        }

        template<class TransferFunction>
        void TransferWhole(TransferFunction& transfer, ScriptingObjectPtr target)
        {
            TransferScriptingObject(transfer, target, scripting_object_get_class(target), static_cast<MonoScriptCache*>(nullptr));
        }
    };

    // The list field's backing array and size as the collection command
    // hands them over and stores them back.
    struct ListCommand
    {
        ListCommand(ScriptingObjectPtr owner, const char* name, ScriptingClassPtr elementClass)
            : command(owner, name, elementClass)
            , list(ReadReferenceField(owner, name))
        {
        }

        char* ListBytes() const { return reinterpret_cast<char*>(list.GetBackendPointer()); }
        ScriptingArrayPtr Items() const
        {
            return ScriptingArrayPtr(*reinterpret_cast<MonoArray**>(ListBytes() + GetManagedObjectLayout().listItemsOffset));
        }
        int32_t Size() const
        {
            int32_t size;
            memcpy(&size, ListBytes() + GetManagedObjectLayout().listSizeOffset, sizeof(size));
            return size;
        }

        template<class TransferFunction>
        void Run(SerializationCommandExecutor executor, TransferFunction& transfer)
        {
            const ManagedObjectLayout& layout = GetManagedObjectLayout();
            command.arrayInfo.array = Items();
            command.arrayInfo.count = Size();
            command.info.transfer = &transfer;
            command.info.arrayInfo = &command.arrayInfo;
            executor(command.arguments, command.info);
            command.info.arrayInfo = nullptr;
            Scripting::StoreReferenceWithWriteBarrier(reinterpret_cast<void**>(ListBytes() + layout.listItemsOffset), command.arrayInfo.array.GetBackendPointer());
            memcpy(ListBytes() + layout.listSizeOffset, &command.arrayInfo.count, sizeof(int32_t));
        }

        FieldCommand command;
        ScriptingObjectPtr list;
    };

    std::string Row(const char* what, const std::string& value)
    {
        return std::string(what) + ": " + value;
    }
}

UNIT_TEST_SUITE(Transfer_Blittable_ArrayField)
{
    TEST_FIXTURE(ArraysFixture, StreamedWrite_IsTheCountThenTheElementBytes_PaddedTo4_AndReadsBack)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        SetField<Vector3f>("vectors", Vector3Class(), { Vector3f(1, 2, 3), Vector3f(4, 5, 6) });
        SetField<uint8_t>("bytes", ByteClass(), { 1, 2, 3 });
        FieldCommand vectors(object, "vectors", Vector3Class());
        FieldCommand bytes(object, "bytes", ByteClass());

        dynamic_array<uint8_t> vectorStream = WriteStreamed([&](StreamedBinaryWrite& writer) { vectors.RunArray(Elements<StreamedBinaryWrite, Vector3f>(), writer); });
        CHECK_EQUAL(28u, vectorStream.size());
        CHECK_EQUAL("02000000" "0000803F00000040" "00004040" "000080400000A040" "0000C040", HexFromBytes(vectorStream));
        dynamic_array<uint8_t> byteStream = WriteStreamed([&](StreamedBinaryWrite& writer) { bytes.RunArray(Elements<StreamedBinaryWrite, uint8_t>(), writer); });
        CHECK_EQUAL("0300000001020300", HexFromBytes(byteStream));

        // Into fresh fields: the same elements come back.
        WriteReferenceField(object, "vectors", ScriptingObjectPtr());
        WriteReferenceField(object, "bytes", ScriptingObjectPtr());
        CHECK_EQUAL(28u, ReadStreamed(vectorStream, [&](StreamedBinaryRead& reader) { vectors.RunArray(Elements<StreamedBinaryRead, Vector3f>(), reader); }).end);
        CHECK_EQUAL(8u, ReadStreamed(byteStream, [&](StreamedBinaryRead& reader) { bytes.RunArray(Elements<StreamedBinaryRead, uint8_t>(), reader); }).end);
        const std::vector<Vector3f> readVectors = ElementsOf<Vector3f>(Field("vectors"));
        CHECK_EQUAL(2u, readVectors.size());
        if (readVectors.size() == 2)
            CHECK(readVectors[1] == Vector3f(4, 5, 6));
        CHECK((std::vector<uint8_t> { 1, 2, 3 }) == ElementsOf<uint8_t>(Field("bytes")));
    }

    TEST_FIXTURE(ArraysFixture, StreamedWrite_OfAMatrix_IsRowByRow_SoTheTranslationIsFloats4_8And12)
    {
        if (!loaded)
            return;
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 3) = 5;
        matrix.Get(1, 3) = 6;
        matrix.Get(2, 3) = 7;
        SetField<Matrix4x4f>("matrices", EngineClass("OzmarEngine", "Matrix4x4"), { matrix });
        FieldCommand matrices(object, "matrices", EngineClass("OzmarEngine", "Matrix4x4"));
        dynamic_array<uint8_t> stream = WriteStreamed([&](StreamedBinaryWrite& writer) { matrices.RunArray(Elements<StreamedBinaryWrite, Matrix4x4f>(), writer); });
        CHECK_EQUAL(68u, stream.size());
        float floats[16];
        memcpy(floats, stream.data() + 4, sizeof(floats));
        CHECK_EQUAL(5.0f, floats[3]);
        CHECK_EQUAL(6.0f, floats[7]);
        CHECK_EQUAL(7.0f, floats[11]);

        WriteReferenceField(object, "matrices", ScriptingObjectPtr());
        ReadStreamed(stream, [&](StreamedBinaryRead& reader) { matrices.RunArray(Elements<StreamedBinaryRead, Matrix4x4f>(), reader); });
        const std::vector<Matrix4x4f> read = ElementsOf<Matrix4x4f>(Field("matrices"));
        CHECK_EQUAL(1u, read.size());
        if (read.size() == 1)
            CHECK_EQUAL(0, memcmp(&matrix, &read[0], sizeof(matrix)));
    }

    TEST_FIXTURE(ArraysFixture, StreamedRead_OfAList_KeepsTheBackingArrayForTheSameCount_AndGivesAnExactOneForAnother)
    {
        if (!loaded)
            return;
        ListCommand list(object, "list", Int32Class());
        CHECK(GetManagedObjectLayout().HasListLayout());
        if (!GetManagedObjectLayout().HasListLayout())
            return;
        ScriptingArrayPtr backing = list.Items();
        CHECK_EQUAL(8, int(scripting_array_length(backing)));
        int32_t* elements = static_cast<int32_t*>(scripting_array_element_ptr(backing, 0, 4));
        for (int i = 3; i < 8; ++i)
            elements[i] = 100 + i;

        dynamic_array<uint8_t> three = BytesFromHex("03000000 07000000 08000000 09000000");
        ReadStreamed(three, [&](StreamedBinaryRead& reader) { list.Run(Elements<StreamedBinaryRead, int32_t>(), reader); });
        CHECK(backing.GetBackendPointer() == list.Items().GetBackendPointer());
        CHECK_EQUAL(3, list.Size());
        CHECK((std::vector<int32_t> { 7, 8, 9, 103, 104, 105, 106, 107 }) == ElementsOf<int32_t>(list.Items()));

        dynamic_array<uint8_t> five = BytesFromHex("05000000 01000000 02000000 03000000 04000000 05000000");
        ReadStreamed(five, [&](StreamedBinaryRead& reader) { list.Run(Elements<StreamedBinaryRead, int32_t>(), reader); });
        CHECK(backing.GetBackendPointer() != list.Items().GetBackendPointer());
        CHECK_EQUAL(5, list.Size());
        CHECK((std::vector<int32_t> { 1, 2, 3, 4, 5 }) == ElementsOf<int32_t>(list.Items()));

        // The writer stops at the list's size, whatever the backing array holds beyond.
        backing = list.Items();
        memcpy(list.ListBytes() + GetManagedObjectLayout().listSizeOffset, "\x02\x00\x00\x00", 4);
        dynamic_array<uint8_t> written = WriteStreamed([&](StreamedBinaryWrite& writer) { list.Run(Elements<StreamedBinaryWrite, int32_t>(), writer); });
        CHECK_EQUAL("020000000100000002000000", HexFromBytes(written));
        CHECK(backing.GetBackendPointer() == list.Items().GetBackendPointer());
    }

    TEST_FIXTURE(ArraysFixture, StreamedRead_OfANullArrayFromCount0_GivesAnEmptyArrayNotNull)
    {
        if (!loaded)
            return;
        FieldCommand ints(object, "ints", Int32Class());
        CHECK(Field("ints").IsNull());
        dynamic_array<uint8_t> none = BytesFromHex("00000000");
        CHECK_EQUAL(4u, ReadStreamed(none, [&](StreamedBinaryRead& reader) { ints.RunArray(Elements<StreamedBinaryRead, int32_t>(), reader); }).end);
        CHECK(!Field("ints").IsNull());
        CHECK_EQUAL(0, int(scripting_array_length_safe(Field("ints"))));
    }

    TEST_FIXTURE(ArraysFixture, StreamedRead_StoredCountsThatCannotFit_AllocateNothing_KeepTheArray_AndSetOutOfBounds)
    {
        if (!loaded)
            return;
        struct Case
        {
            const char* what;
            const char* hex;
        };
        const Case cases[] = {
            { "a count of -1", "FFFFFFFF 0000803F 00000040 00004040" },
            { "the largest count", "FFFFFF7F 0000803F 00000040 00004040" },
            { "one vector more than the bytes left", "02000000 0000803F 00000040 00004040" },
        };
        FieldCommand vectors(object, "vectors", Vector3Class());
        for (const Case& test : cases)
        {
            ScriptingArrayPtr before = SetField<Vector3f>("vectors", Vector3Class(), { Vector3f(9, 9, 9) });
            dynamic_array<uint8_t> bytes = BytesFromHex(test.hex);
            ScopedLogRecorder log;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
            StreamedReadResult result;
            int allocations = 0;
            {
                ScopedAllocationCounter counter;
                result = ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { vectors.RunArray(Elements<StreamedBinaryRead, Vector3f>(), reader); });
                allocations = counter.allocations;
            }
            CHECK_EQUAL(Row(test.what, "out of bounds"), Row(test.what, result.outOfBounds ? "out of bounds" : "in bounds"));
            CHECK_EQUAL(Row(test.what, "0 allocations"), Row(test.what, std::to_string(allocations) + " allocations"));
            CHECK_EQUAL(Row(test.what, "kept"), Row(test.what, before.GetBackendPointer() == Field("vectors").GetBackendPointer() ? "kept" : "replaced"));
            const std::vector<Vector3f> kept = ElementsOf<Vector3f>(Field("vectors"));
            CHECK(kept.size() == 1 && kept[0] == Vector3f(9, 9, 9));
            CHECK_EQUAL(1, log.CountOf(kCorruptedMemoryStream));
        }

        // The counter does see the temporary array of a count that fits.
        dynamic_array<uint8_t> one = BytesFromHex("01000000 0000803F 00000040 00004040");
        ScopedAllocationCounter counter;
        ReadStreamed(one, [&](StreamedBinaryRead& reader) { vectors.RunArray(Elements<StreamedBinaryRead, Vector3f>(), reader); });
        CHECK(counter.allocations > 0);
    }

    TEST_FIXTURE(ArraysFixture, StreamedRead_ACountLargerThanItsArray_GetsANewArray_NeverWritesPastTheOldOne)
    {
        if (!loaded)
            return;
        ScriptingArrayPtr shortArray = SetField<int32_t>("ints", Int32Class(), { 1, 2 });
        FieldCommand ints(object, "ints", Int32Class());
        ints.arrayInfo.array = shortArray;
        ints.arrayInfo.count = 3; // a list whose size says more than its backing array holds
        ints.info.arrayInfo = &ints.arrayInfo;
        dynamic_array<uint8_t> three = BytesFromHex("03000000 07000000 08000000 09000000");
        ReadStreamed(three, [&](StreamedBinaryRead& reader) {
            ints.info.transfer = &reader;
            Elements<StreamedBinaryRead, int32_t>()(ints.arguments, ints.info);
        });
        CHECK(shortArray.GetBackendPointer() != ints.arrayInfo.array.GetBackendPointer());
        CHECK_EQUAL(3, ints.arrayInfo.count);
        CHECK((std::vector<int32_t> { 7, 8, 9 }) == ElementsOf<int32_t>(ints.arrayInfo.array));
        CHECK((std::vector<int32_t> { 1, 2 }) == ElementsOf<int32_t>(shortArray));
    }

    TEST_FIXTURE(ArraysFixture, SafeRead_ConvertsSInt16Elements_ReadsMatchingOnesByIndex_AndEmptiesAFieldThatHoldsNoArray)
    {
        if (!loaded)
            return;
        FieldCommand ints(object, "ints", Int32Class());
        auto read = [&](SafeBinaryRead& reader) { ints.RunArray(Elements<SafeBinaryRead, int32_t>(), reader); };
        {
            StoredObject stored("BlittableArrays");
            const TypeTreeIterator vector = stored.Add(stored.root, "vector", "ints", -1, kAnyChildUsesAlignBytesFlag);
            stored.AddArray(vector, "SInt16", 2, kAlignBytesFlag);
            stored.bytes.U32(3).U16(uint16_t(-2)).U16(7).U16(300).U16(0);
            stored.Read(read);
            CHECK((std::vector<int32_t> { -2, 7, 300 }) == ElementsOf<int32_t>(Field("ints")));
        }
        {
            StoredObject stored("BlittableArrays");
            const TypeTreeIterator vector = stored.Add(stored.root, "vector", "ints", -1, kAnyChildUsesAlignBytesFlag);
            stored.AddArray(vector, "int", 4, kAlignBytesFlag);
            stored.Add(stored.root, "int", "after", 4);
            stored.bytes.U32(2).U32(0x01020304).U32(uint32_t(-5)).U32(77);
            int32_t after = 0;
            stored.Read([&](SafeBinaryRead& reader) {
                read(reader);
                reader.Transfer(after, "after");
            });
            CHECK((std::vector<int32_t> { 0x01020304, -5 }) == ElementsOf<int32_t>(Field("ints")));
            CHECK_EQUAL(77, after);
        }
        {
            SetField<int32_t>("ints", Int32Class(), { 1, 2 });
            StoredObject stored("BlittableArrays");
            stored.Add(stored.root, "int", "ints", 4);
            stored.bytes.U32(5);
            stored.Read(read);
            CHECK(!Field("ints").IsNull());
            CHECK_EQUAL(0, int(scripting_array_length_safe(Field("ints"))));
        }
    }

    TEST_FIXTURE(ArraysFixture, SafeRead_AnAbsentFieldStaysNull_AndAKeptOneKeepsItsElements)
    {
        if (!loaded)
            return;
        FieldCommand ints(object, "ints", Int32Class());
        StoredObject stored("BlittableArrays");
        stored.Add(stored.root, "int", "other", 4);
        stored.bytes.U32(5);
        stored.Read([&](SafeBinaryRead& reader) { ints.RunArray(Elements<SafeBinaryRead, int32_t>(), reader); });
        CHECK(Field("ints").IsNull());

        SetField<int32_t>("ints", Int32Class(), { 4, 5 });
        StoredObject again("BlittableArrays");
        again.Add(again.root, "int", "other", 4);
        again.bytes.U32(5);
        again.Read([&](SafeBinaryRead& reader) { ints.RunArray(Elements<SafeBinaryRead, int32_t>(), reader); });
        CHECK((std::vector<int32_t> { 4, 5 }) == ElementsOf<int32_t>(Field("ints")));
    }

    TEST_FIXTURE(ArraysFixture, SafeRead_SwappedByteOrder_SwapsIntElements_AndColor32ElementsKeepRGBA)
    {
        if (!loaded)
            return;
        FieldCommand ints(object, "ints", Int32Class());
        FieldCommand colors(object, "colors", Color32Class());
        StoredObject stored("BlittableArrays", true);
        const TypeTreeIterator intVector = stored.Add(stored.root, "vector", "ints", -1, kAnyChildUsesAlignBytesFlag);
        stored.AddArray(intVector, "int", 4, kAlignBytesFlag);
        const TypeTreeIterator colorVector = stored.Add(stored.root, "vector", "colors", -1, kAnyChildUsesAlignBytesFlag);
        const TypeTreeIterator color = stored.AddArray(colorVector, "ColorRGBA", 4, kAlignBytesFlag);
        stored.Add(color, "unsigned int", "rgba", 4, 1);
        stored.bytes.U32(1).U32(0x01020304);
        // Stored big-endian: the word whose lowest byte is r = 1.
        stored.bytes.U32(2).U32(0x04030201).U32(0x08070605);
        stored.Read([&](SafeBinaryRead& reader) {
            ints.RunArray(Elements<SafeBinaryRead, int32_t>(), reader);
            colors.RunArray(Elements<SafeBinaryRead, ColorRGBA32>(), reader);
        }, kSwapEndianess);
        CHECK((std::vector<int32_t> { 0x01020304 }) == ElementsOf<int32_t>(Field("ints")));
        const std::vector<ColorRGBA32> read = ElementsOf<ColorRGBA32>(Field("colors"));
        CHECK_EQUAL(2u, read.size());
        if (read.size() == 2)
        {
            CHECK(ColorRGBA32(4, 3, 2, 1) == read[0]);
            CHECK(ColorRGBA32(8, 7, 6, 5) == read[1]);
        }
    }

    TEST_FIXTURE(ArraysFixture, SafeRead_VectorElementsLackingZ_HaveZ0InEveryNewElement)
    {
        if (!loaded)
            return;
        SetField<Vector3f>("vectors", Vector3Class(), { Vector3f(9, 9, 9) });
        FieldCommand vectors(object, "vectors", Vector3Class());
        StoredObject stored("BlittableArrays");
        const TypeTreeIterator vector = stored.Add(stored.root, "vector", "vectors", -1);
        const TypeTreeIterator element = stored.AddArray(vector, "Vector3f", 8);
        stored.Add(element, "float", "x", 4);
        stored.Add(element, "float", "y", 4);
        stored.bytes.U32(3);
        for (int i = 0; i < 3; ++i)
        {
            const float x = float(i + 1);
            const float y = float(10 * (i + 1));
            stored.bytes.U32(SafeBinaryReadTestSupport::BitsOf(x)).U32(SafeBinaryReadTestSupport::BitsOf(y));
        }
        stored.Read([&](SafeBinaryRead& reader) { vectors.RunArray(Elements<SafeBinaryRead, Vector3f>(), reader); });
        const std::vector<Vector3f> read = ElementsOf<Vector3f>(Field("vectors"));
        CHECK_EQUAL(3u, read.size());
        for (size_t i = 0; i < read.size(); ++i)
            CHECK(read[i] == Vector3f(float(i + 1), float(10 * (i + 1)), 0));
    }

    TEST_FIXTURE(ArraysFixture, SafeRead_ARefusedStoredCount_KeepsTheArray)
    {
        if (!loaded)
            return;
        ScriptingArrayPtr before = SetField<int32_t>("ints", Int32Class(), { 1, 2 });
        FieldCommand ints(object, "ints", Int32Class());
        StoredObject stored("BlittableArrays");
        const TypeTreeIterator vector = stored.Add(stored.root, "vector", "ints", -1, kAnyChildUsesAlignBytesFlag);
        stored.AddArray(vector, "int", 4, kAlignBytesFlag);
        stored.bytes.U32(0x7FFFFFFF).U32(1);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, kCorruptedMemoryStream);
        stored.Read([&](SafeBinaryRead& reader) { ints.RunArray(Elements<SafeBinaryRead, int32_t>(), reader); });
        CHECK(before.GetBackendPointer() == Field("ints").GetBackendPointer());
        CHECK((std::vector<int32_t> { 1, 2 }) == ElementsOf<int32_t>(Field("ints")));
    }

    TEST_FIXTURE(ArraysFixture, TypeTree_OfAByteArray_AlignsTheFieldAndArray_OfAnIntArrayOnlyTheArray_AndValueElementsHaveComponents)
    {
        if (!loaded)
            return;
        FieldCommand bytes(object, "bytes", ByteClass());
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tbytes Type:vector ByteSize:-1 MetaFlag:49152\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16384\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:UInt8 ByteSize:1 MetaFlag:0\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { bytes.RunArray(Elements<GenerateTypeTreeTransfer, uint8_t>(), transfer); }).c_str());

        FieldCommand ints(object, "ints", Int32Class());
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tints Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16384\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:int ByteSize:4 MetaFlag:0\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { ints.RunArray(Elements<GenerateTypeTreeTransfer, int32_t>(), transfer); }).c_str());

        // A boolean array's field carries the group's flag, which its nodes
        // inherit; the element is a byte.
        FieldCommand flags(object, "flags", CoreLibraryClass("System", "Boolean"), TransferMetaFlags(0x100));
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tflags Type:vector ByteSize:-1 MetaFlag:49408\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16640\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:256\n"
            "\t\t\tdata Type:UInt8 ByteSize:1 MetaFlag:256\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { flags.RunArray(Elements<GenerateTypeTreeTransfer, uint8_t>(), transfer); }).c_str());

        FieldCommand vectors(object, "vectors", Vector3Class());
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tvectors Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16384\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:Vector3f ByteSize:12 MetaFlag:2097152\n"
            "\t\t\t\tx Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\t\ty Type:float ByteSize:4 MetaFlag:2097152\n"
            "\t\t\t\tz Type:float ByteSize:4 MetaFlag:2097152\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { vectors.RunArray(Elements<GenerateTypeTreeTransfer, Vector3f>(), transfer); }).c_str());
    }

    TEST_FIXTURE(WholeObjectFixture, WholeObject_StreamsEveryArrayAndTheList_InFieldOrder_AndReadsBackIntoAFreshObject)
    {
        if (!loaded)
            return;
        SetField<int32_t>("ints", Int32Class(), { 1, 2, 3 });
        SetField<uint8_t>("bytes", ByteClass(), { 9 });
        dynamic_array<uint8_t> stream = WriteStreamed([&](StreamedBinaryWrite& writer) { TransferWhole(writer, object); });
        // vectors (null: empty), bytes, ints, flags, floats, colors,
        // matrices, names, bounds (all null), then the list of three.
        CHECK_EQUAL(
            "00000000" "0100000009000000" "03000000010000000200000003000000" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000"
            "03000000010000000200000003000000",
            HexFromBytes(stream));

        ScriptingObjectPtr fresh = NewInstance(FixtureClass("BlittableArrays"));
        CHECK_EQUAL(stream.size(), ReadStreamed(stream, [&](StreamedBinaryRead& reader) { TransferWhole(reader, fresh); }).end);
        CHECK((std::vector<int32_t> { 1, 2, 3 }) == ElementsOf<int32_t>(ArrayIn(ReadReferenceField(fresh, "ints"))));
        CHECK((std::vector<uint8_t> { 9 }) == ElementsOf<uint8_t>(ArrayIn(ReadReferenceField(fresh, "bytes"))));
        CHECK(!ReadReferenceField(fresh, "vectors").IsNull());
        ListCommand list(fresh, "list", Int32Class());
        CHECK_EQUAL(3, list.Size());
    }

    TEST_FIXTURE(WholeObjectFixture, WholeObject_FixedBuffersInAStructField_StreamAsArraysBetweenTheOtherFields)
    {
        if (!loaded)
            return;
        ScriptingObjectPtr host = NewInstance(FixtureClass("FixedBufferHost"));
        char* buffers = static_cast<char*>(FieldAddress(host, "buffers"));
        ScriptingClassPtr buffersClass = FixtureClass("FixedBuffers");
        auto member = [&](const char* name) {
            return buffers + scripting_field_get_offset(scripting_class_get_field_from_name(buffersClass, name)) - kManagedObjectHeaderSize;
        };
        const int32_t four[4] = { 1, 2, 3, 4 };
        memcpy(member("four"), four, sizeof(four));
        memcpy(member("three"), "\x0A\x0B\x0C", 3);
        const int32_t after = 42;
        memcpy(member("after"), &after, sizeof(after));
        dynamic_array<uint8_t> stream = WriteStreamed([&](StreamedBinaryWrite& writer) { TransferWhole(writer, host); });
        CHECK_EQUAL(
            "04000000" "01000000020000000300000004000000" "030000000A0B0C00" "020000000000000000000000" "020000000000" "0000" "2A000000",
            HexFromBytes(stream));
    }

    TEST_FIXTURE(ArraysFixture, RemapPass_LeavesBlittableArraysAlone)
    {
        if (!loaded)
            return;
        ScriptingArrayPtr before = SetField<int32_t>("ints", Int32Class(), { 1 });
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        FieldCommand ints(object, "ints", Int32Class());
        ints.RunArray(Elements<RemapPPtrTransfer, int32_t>(), remap);
        CHECK(before.GetBackendPointer() == Field("ints").GetBackendPointer());
        CHECK((std::vector<int32_t> { 1 }) == ElementsOf<int32_t>(Field("ints")));
    }
}
