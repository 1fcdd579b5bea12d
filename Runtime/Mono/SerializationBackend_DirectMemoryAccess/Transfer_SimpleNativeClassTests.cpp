// Curve, gradient and inset fields of real fixture objects through each
// transfer function, the executor called directly as a running queue calls
// it: hand-laid streamed bytes, stored trees, type trees, the remapping pass,
// and wrappers without a native value.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_SimpleNativeClass.h"

#include "Modules/IMGUI/RectOffset.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/EngineValueFieldTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/FieldExecutorTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>

using namespace EngineValueFieldTesting;
using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;

    template<class TransferFunction, class T>
    SerializationCommandExecutor NativeClassFieldExecutor()
    {
        return &Transfer_SimpleNativeClass<TransferFunction, T, false>;
    }

    template<class TransferFunction, class T>
    SerializationCommandExecutor NativeClassArrayExecutor()
    {
        return &Transfer_SimpleNativeClass<TransferFunction, T, true>;
    }

    std::string Repeat(const std::string& text, int times)
    {
        std::string result;
        for (int i = 0; i < times; ++i)
            result += text;
        return result;
    }

    // A default gradient's stream: eight keys of four floats (white, white,
    // then zeros), eight colour times (0, 65535, zeros), eight alpha times
    // the same, the blend mode, two and two keys, and the padding.
    std::string DefaultGradientHex()
    {
        const std::string white = Repeat("0000803F", 4);
        const std::string times = "0000FFFF" + Repeat("0000", 6);
        return white + white + Repeat("00", 16 * 6) + times + times + "00000000" + "0202" + "0000";
    }

    ScriptingObjectPtr Offset(ScriptingClassPtr klass, int32_t l, int32_t r, int32_t t, int32_t b)
    {
        ScriptingObjectPtr wrapper = NewInstance(klass);
        if (RectOffset* native = GetNativeValueOfWrapper<RectOffset>(wrapper))
            *native = RectOffset(l, r, t, b);
        return wrapper;
    }
}

UNIT_TEST_SUITE(Transfer_SimpleNativeClass)
{
    TEST_FIXTURE(EngineValueFixture, StreamedWrite_OfANullGradient_IsTheDefaultGradient_AndTheFieldStaysNull)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        FieldCommand gradient(object, "gradient", gradientClass);
        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { gradient.RunField(NativeClassFieldExecutor<StreamedBinaryWrite, Gradient>(), writer); });
        CHECK_EQUAL(168u, bytes.size());
        CHECK_EQUAL(DefaultGradientHex(), HexFromBytes(bytes).c_str());
        CHECK(ReadReferenceField(object, "gradient").IsNull());
    }

    TEST_FIXTURE(EngineValueFixture, StreamedRead_IntoANullField_MakesAWrapperWhoseConstructorRan_IntoAWrapper_KeepsThatWrapper)
    {
        if (!loaded)
            return;
        WriteReferenceField(object, "offset", Offset(offsetClass, 1, 2, 3, 4));
        FieldCommand offset(object, "offset", offsetClass);
        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { offset.RunField(NativeClassFieldExecutor<StreamedBinaryWrite, RectOffset>(), writer); });
        CHECK_EQUAL("01000000020000000300000004000000", HexFromBytes(bytes));

        auto read = [&](StreamedBinaryRead& reader) { offset.RunField(NativeClassFieldExecutor<StreamedBinaryRead, RectOffset>(), reader); };
        WriteReferenceField(object, "offset", ScriptingObjectPtr());
        CHECK_EQUAL(16u, ReadStreamed(bytes, read).end);
        const ScriptingObjectPtr made = ReadReferenceField(object, "offset");
        CHECK(!made.IsNull() && scripting_object_get_class(made) == offsetClass);
        CHECK_EQUAL("1,2,3,4", OffsetOf(made));

        // Another reference to the wrapper sees the value the next read gives.
        ScopedHandle held(made, false);
        dynamic_array<uint8_t> next = BytesFromHex("05000000 06000000 07000000 08000000");
        ReadStreamed(next, read);
        CHECK(SameReference(held.Target(), ReadReferenceField(object, "offset")));
        CHECK_EQUAL("5,6,7,8", OffsetOf(held.Target()));

        // Members absent from older data are defaults, not what the wrapper held.
        Gradient threeKeys;
        const Gradient::ColorKey colors[] = { Gradient::ColorKey(ColorRGBAf(1, 0, 0, 1), 0), Gradient::ColorKey(ColorRGBAf(0, 1, 0, 1), 0.5f),
            Gradient::ColorKey(ColorRGBAf(0, 0, 1, 1), 1) };
        threeKeys.SetColorKeys(colors, 3);
        dynamic_array<uint8_t> gradientBytes = WriteStreamed([&](StreamedBinaryWrite& writer) { threeKeys.Transfer(writer); });
        FieldCommand gradient(object, "gradient", gradientClass);
        ReadStreamed(gradientBytes, [&](StreamedBinaryRead& reader) { gradient.RunField(NativeClassFieldExecutor<StreamedBinaryRead, Gradient>(), reader); });
        const Gradient* read3 = GetNativeValueOfWrapper<Gradient>(ReadReferenceField(object, "gradient"));
        CHECK(read3 != nullptr && *read3 == threeKeys);
    }

    TEST_FIXTURE(EngineValueFixture, StreamedArrays_TheSameCountKeepsArrayAndWrappers_AnotherCountGivesNewOnes_AndTheOldAreUnchanged)
    {
        if (!loaded)
            return;
        const ScriptingObjectPtr first = Offset(offsetClass, 9, 9, 9, 9);
        SetArray("offsets", offsetClass, { first, ScriptingObjectPtr() });
        FieldCommand offsets(object, "offsets", offsetClass);
        // A null element is written as the default value.
        dynamic_array<uint8_t> written = WriteStreamed([&](StreamedBinaryWrite& writer) { offsets.RunArray(NativeClassArrayExecutor<StreamedBinaryWrite, RectOffset>(), writer); });
        CHECK_EQUAL("02000000" "09000000090000000900000009000000" "00000000000000000000000000000000", HexFromBytes(written));

        auto read = [&](StreamedBinaryRead& reader) { offsets.RunArray(NativeClassArrayExecutor<StreamedBinaryRead, RectOffset>(), reader); };
        const ScriptingArrayPtr before = Array("offsets");
        dynamic_array<uint8_t> two = BytesFromHex("02000000 01000000 02000000 03000000 04000000 05000000 06000000 07000000 08000000");
        ReadStreamed(two, read);
        CHECK(before.GetBackendPointer() == Array("offsets").GetBackendPointer());
        CHECK(SameReference(first, Element("offsets", 0)));
        CHECK_EQUAL("1,2,3,4 5,6,7,8", OffsetsText("offsets"));

        dynamic_array<uint8_t> one = BytesFromHex("01000000 0A000000 0B000000 0C000000 0D000000");
        ReadStreamed(one, read);
        CHECK(before.GetBackendPointer() != Array("offsets").GetBackendPointer());
        CHECK(!SameReference(first, Element("offsets", 0)));
        CHECK_EQUAL("10,11,12,13", OffsetsText("offsets"));
        CHECK_EQUAL(2, int(scripting_array_length(before)));
        CHECK(SameReference(first, ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(before, 0))));
        CHECK_EQUAL("1,2,3,4", OffsetOf(first));

        // A null array read with no elements becomes an empty one.
        WriteReferenceField(object, "offsets", ScriptingObjectPtr());
        dynamic_array<uint8_t> none = BytesFromHex("00000000");
        ReadStreamed(none, read);
        CHECK(!Array("offsets").IsNull());
        CHECK_EQUAL(0, int(scripting_array_length_safe(Array("offsets"))));
    }

    TEST_FIXTURE(EngineValueFixture, StreamedRead_CountsBeyondTheBytesLeft_SizeNothing_AndGiveAnEmptyCollection_TheOldUnchanged)
    {
        if (!loaded)
            return;
        const char* const cases[] = { "00010000 01000000 02000000 03000000", "FFFFFF7F", "FFFFFFFF 01000000" };
        for (const char* hex : cases)
        {
            const ScriptingObjectPtr kept = NewInstance(gradientClass);
            SetArray("gradients", gradientClass, { kept });
            const ScriptingArrayPtr before = Array("gradients");
            FieldCommand gradients(object, "gradients", gradientClass);
            dynamic_array<uint8_t> bytes = BytesFromHex(hex);
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, SafeBinaryReadTestSupport::kCorruptedMemoryStream);
            const StreamedReadResult result
                = ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { gradients.RunArray(NativeClassArrayExecutor<StreamedBinaryRead, Gradient>(), reader); });
            const std::string row(hex);
            CHECK_EQUAL(row + ": out of bounds", row + (result.outOfBounds ? ": out of bounds" : ": in bounds"));
            CHECK_EQUAL(row + ": 0", row + ": " + std::to_string(scripting_array_length_safe(Array("gradients"))));
            CHECK_EQUAL(1, int(scripting_array_length(before)));
            CHECK(SameReference(kept, ScriptingObjectPtr(*Scripting::GetScriptingArrayObjectElementImpl(before, 0))));
        }
    }

    TEST_FIXTURE(EngineValueFixture, SafeRead_AnAbsentFieldMakesNoWrapper_AStoredOneIsReadWhateverItsTypeName)
    {
        if (!loaded)
            return;
        FieldCommand offset(object, "offset", offsetClass);
        auto read = [&](SafeBinaryRead& reader) { offset.RunField(NativeClassFieldExecutor<SafeBinaryRead, RectOffset>(), reader); };
        auto storedOffset = [](SafeBinaryReadTestSupport::StoredObject& stored, const char* typeName) {
            const TypeTreeIterator node = stored.Add(stored.root, typeName, "offset", 16);
            for (const char* member : { "m_Left", "m_Right", "m_Top", "m_Bottom" })
                stored.Add(node, "int", member, 4);
            for (uint32_t value : { 1u, 2u, 3u, 4u })
                stored.bytes.U32(value);
        };
        {
            SafeBinaryReadTestSupport::StoredObject stored("EngineValueFields");
            stored.Add(stored.root, "int", "other", 4);
            stored.bytes.U32(7);
            stored.Read(read);
            CHECK(ReadReferenceField(object, "offset").IsNull());
        }
        {
            SafeBinaryReadTestSupport::StoredObject stored("EngineValueFields");
            storedOffset(stored, "RenamedOffset");
            stored.Read(read);
            CHECK_EQUAL("1,2,3,4", OffsetOf(ReadReferenceField(object, "offset")));
        }

        // An absent array stays null; a stored one of another count is new.
        FieldCommand offsets(object, "offsets", offsetClass);
        auto readArray = [&](SafeBinaryRead& reader) { offsets.RunArray(NativeClassArrayExecutor<SafeBinaryRead, RectOffset>(), reader); };
        {
            SafeBinaryReadTestSupport::StoredObject stored("EngineValueFields");
            storedOffset(stored, "RectOffset");
            stored.Read(readArray);
            CHECK(Array("offsets").IsNull());
        }
        {
            SafeBinaryReadTestSupport::StoredObject stored("EngineValueFields");
            const TypeTreeIterator vector = stored.Add(stored.root, "vector", "offsets", -1);
            const TypeTreeIterator element = stored.AddArray(vector, "RectOffset", 16);
            for (const char* member : { "m_Left", "m_Right", "m_Top", "m_Bottom" })
                stored.Add(element, "int", member, 4);
            stored.bytes.U32(2);
            for (uint32_t value : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u })
                stored.bytes.U32(value);
            stored.Read(readArray);
            CHECK_EQUAL("1,2,3,4 5,6,7,8", OffsetsText("offsets"));
        }
    }

    TEST_FIXTURE(EngineValueFixture, TypeTree_OfAGradientDoesNotDependOnItsValue_AndACurveArrayIsAVectorOfCurves)
    {
        if (!loaded)
            return;
        FieldCommand gradient(object, "gradient", gradientClass);
        auto describe = [&](GenerateTypeTreeTransfer& transfer) { gradient.RunField(NativeClassFieldExecutor<GenerateTypeTreeTransfer, Gradient>(), transfer); };
        const core::string ofNull = TypeTreeText(describe);
        ScriptingObjectPtr threeKeys = NewInstance(gradientClass);
        if (Gradient* native = GetNativeValueOfWrapper<Gradient>(threeKeys))
        {
            const Gradient::ColorKey colors[] = { Gradient::ColorKey(ColorRGBAf(1, 0, 0, 1), 0), Gradient::ColorKey(ColorRGBAf(0, 1, 0, 1), 0.5f),
                Gradient::ColorKey(ColorRGBAf(0, 0, 1, 1), 1) };
            native->SetColorKeys(colors, 3);
        }
        WriteReferenceField(object, "gradient", threeKeys);
        CHECK_EQUAL(ofNull.c_str(), TypeTreeText(describe).c_str());

        std::string expected = "Base Type:Fixture ByteSize:166 MetaFlag:32768\n\tgradient Type:Gradient ByteSize:166 MetaFlag:32768\n";
        for (int i = 0; i < 8; ++i)
        {
            expected += "\t\tkey" + std::to_string(i) + " Type:ColorRGBA ByteSize:16 MetaFlag:2097153\n";
            for (const char* channel : { "r", "g", "b", "a" })
                expected += std::string("\t\t\t") + channel + " Type:float ByteSize:4 MetaFlag:2097153\n";
        }
        for (const char* times : { "ctime", "atime" })
        {
            for (int i = 0; i < 8; ++i)
                expected += std::string("\t\t") + times + std::to_string(i) + " Type:UInt16 ByteSize:2 MetaFlag:1\n";
        }
        expected += "\t\tm_Mode Type:int ByteSize:4 MetaFlag:1\n";
        expected += "\t\tm_NumColorKeys Type:UInt8 ByteSize:1 MetaFlag:1\n";
        expected += "\t\tm_NumAlphaKeys Type:UInt8 ByteSize:1 MetaFlag:16385\n";
        CHECK_EQUAL(expected.c_str(), ofNull.c_str());
        {
            TypeTree tree(kMemTypeTree, false);
            GenerateTypeTreeTransfer transfer(tree, kNoTransferInstructionFlags, nullptr, 0);
            transfer.BeginTransfer("Base", "Fixture", nullptr, kNoTransferFlags);
            describe(transfer);
            transfer.EndTransfer();
            CHECK_EQUAL(2, int(tree.Root().Children().GetNode()->m_Version));
        }

        FieldCommand curves(object, "curves", curveClass);
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\tcurves Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:49152\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:AnimationCurve ByteSize:-1 MetaFlag:32768\n"
            "\t\t\t\tm_Curve Type:vector ByteSize:-1 MetaFlag:49153\n"
            "\t\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\tdata Type:Keyframe ByteSize:28 MetaFlag:1\n"
            "\t\t\t\t\t\t\ttime Type:float ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\t\tvalue Type:float ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\t\tinSlope Type:float ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\t\toutSlope Type:float ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\t\tweightedMode Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\t\tinWeight Type:float ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\t\t\toutWeight Type:float ByteSize:4 MetaFlag:1\n"
            "\t\t\t\tm_PreInfinity Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\tm_PostInfinity Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\tm_RotationOrder Type:int ByteSize:4 MetaFlag:1\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { curves.RunArray(NativeClassArrayExecutor<GenerateTypeTreeTransfer, AnimationCurveTpl<float>>(), transfer); }).c_str());
    }

    TEST_FIXTURE(EngineValueFixture, RemapPass_LeavesAWrapperInEveryFieldAndElement_KeepingValuesAndWrappers)
    {
        if (!loaded)
            return;
        const ScriptingObjectPtr kept = Offset(offsetClass, 1, 2, 3, 4);
        WriteReferenceField(object, "offset", kept);
        SetArray("gradients", gradientClass, { ScriptingObjectPtr(), NewInstance(gradientClass) });
        SetArray("curves", curveClass, { ScriptingObjectPtr() });
        SetArray("offsets", offsetClass, { kept, ScriptingObjectPtr() });
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        FieldCommand(object, "gradient", gradientClass).RunField(NativeClassFieldExecutor<RemapPPtrTransfer, Gradient>(), remap);
        FieldCommand(object, "curve", curveClass).RunField(NativeClassFieldExecutor<RemapPPtrTransfer, AnimationCurveTpl<float>>(), remap);
        FieldCommand(object, "offset", offsetClass).RunField(NativeClassFieldExecutor<RemapPPtrTransfer, RectOffset>(), remap);
        const ScriptingArrayPtr gradientsBefore = Array("gradients");
        FieldCommand(object, "gradients", gradientClass).RunArray(NativeClassArrayExecutor<RemapPPtrTransfer, Gradient>(), remap);
        FieldCommand(object, "curves", curveClass).RunArray(NativeClassArrayExecutor<RemapPPtrTransfer, AnimationCurveTpl<float>>(), remap);
        FieldCommand(object, "offsets", offsetClass).RunArray(NativeClassArrayExecutor<RemapPPtrTransfer, RectOffset>(), remap);

        CHECK(GetNativeValueOfWrapper<Gradient>(ReadReferenceField(object, "gradient")) != nullptr);
        const AnimationCurve* curve = GetNativeValueOfWrapper<AnimationCurve>(ReadReferenceField(object, "curve"));
        CHECK(curve != nullptr && curve->GetKeyCount() == 0 && curve->m_PreInfinity == 2 && curve->m_PostInfinity == 2 && curve->m_RotationOrder == 4);
        CHECK(SameReference(kept, ReadReferenceField(object, "offset")));
        CHECK_EQUAL("1,2,3,4", OffsetOf(kept));
        CHECK(gradientsBefore.GetBackendPointer() == Array("gradients").GetBackendPointer());
        CHECK(GetNativeValueOfWrapper<Gradient>(Element("gradients", 0)) != nullptr);
        CHECK(GetNativeValueOfWrapper<Gradient>(Element("gradients", 1)) != nullptr);
        CHECK(GetNativeValueOfWrapper<AnimationCurve>(Element("curves", 0)) != nullptr);
        CHECK_EQUAL("1,2,3,4 0,0,0,0", OffsetsText("offsets"));
    }

    TEST_FIXTURE(EngineValueFixture, WrappersWithoutANativeValue_AreWrittenAsTheDefault_AndSkippedByReadersAndTheRemapPass)
    {
        if (!loaded)
            return;
        // Made without its constructor: no native value, as after a throw.
        const ScriptingObjectPtr empty = scripting_object_new(offsetClass);
        CHECK(GetNativeValueOfWrapper<RectOffset>(empty) == nullptr);
        WriteReferenceField(object, "offset", empty);
        SetArray("offsets", offsetClass, { empty, Offset(offsetClass, 1, 2, 3, 4) });
        FieldCommand offset(object, "offset", offsetClass);
        FieldCommand offsets(object, "offsets", offsetClass);

        dynamic_array<uint8_t> field = WriteStreamed([&](StreamedBinaryWrite& writer) { offset.RunField(NativeClassFieldExecutor<StreamedBinaryWrite, RectOffset>(), writer); });
        CHECK_EQUAL(Repeat("00000000", 4), HexFromBytes(field).c_str());
        dynamic_array<uint8_t> array = WriteStreamed([&](StreamedBinaryWrite& writer) { offsets.RunArray(NativeClassArrayExecutor<StreamedBinaryWrite, RectOffset>(), writer); });
        CHECK_EQUAL("02000000" + Repeat("00000000", 4) + "01000000020000000300000004000000", HexFromBytes(array).c_str());

        dynamic_array<uint8_t> values = BytesFromHex("05000000 06000000 07000000 08000000");
        ReadStreamed(values, [&](StreamedBinaryRead& reader) { offset.RunField(NativeClassFieldExecutor<StreamedBinaryRead, RectOffset>(), reader); });
        CHECK(SameReference(empty, ReadReferenceField(object, "offset")));
        dynamic_array<uint8_t> two = BytesFromHex("02000000 05000000 06000000 07000000 08000000 09000000 0A000000 0B000000 0C000000");
        ReadStreamed(two, [&](StreamedBinaryRead& reader) { offsets.RunArray(NativeClassArrayExecutor<StreamedBinaryRead, RectOffset>(), reader); });
        CHECK(SameReference(empty, Element("offsets", 0)));
        CHECK_EQUAL("none 9,10,11,12", OffsetsText("offsets"));

        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        offset.RunField(NativeClassFieldExecutor<RemapPPtrTransfer, RectOffset>(), remap);
        offsets.RunArray(NativeClassArrayExecutor<RemapPPtrTransfer, RectOffset>(), remap);
        CHECK(SameReference(empty, ReadReferenceField(object, "offset")));
        CHECK_EQUAL("none 9,10,11,12", OffsetsText("offsets"));
        CHECK(GetNativeValueOfWrapper<RectOffset>(empty) == nullptr);
    }

    TEST_FIXTURE(EngineValueFixture, AConstructorThatThrows_IsLogged_AndItsWrapperIsNotKept)
    {
        if (!loaded)
            return;
        ScriptingClassPtr broken = FixtureClass("BrokenStyle");
        ScriptingObjectPtr holder = NewInstance(FixtureClass("BrokenStyleFields"));
        CHECK(broken != nullptr && !holder.IsNull());
        if (broken == nullptr || holder.IsNull())
            return;
        FieldCommand style(holder, "style", broken);
        dynamic_array<uint8_t> bytes = BytesFromHex("01000000 02000000 03000000 04000000");
        {
            ScopedLogRecordRecorder records;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "");
            ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { style.RunField(NativeClassFieldExecutor<StreamedBinaryRead, RectOffset>(), reader); });
            CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        }
        CHECK(ReadReferenceField(holder, "style").IsNull());

        FieldCommand styles(holder, "styles", broken);
        dynamic_array<uint8_t> one = BytesFromHex("01000000 01000000 02000000 03000000 04000000");
        {
            ScopedLogRecordRecorder records;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "");
            ReadStreamed(one, [&](StreamedBinaryRead& reader) { styles.RunArray(NativeClassArrayExecutor<StreamedBinaryRead, RectOffset>(), reader); });
            CHECK_EQUAL(1u, records.CountOfType(LogType_Exception));
        }
        const ScriptingArrayPtr array(reinterpret_cast<MonoArray*>(ReadReferenceField(holder, "styles").GetBackendPointer()));
        CHECK_EQUAL(1, int(scripting_array_length_safe(array)));
        CHECK(!array.IsNull() && Scripting::GetScriptingArrayObjectElementNoRefImpl(array, 0) == nullptr);
    }
}
