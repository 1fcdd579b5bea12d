// String fields and string arrays of real fixture objects through each
// transfer function, the executor called directly as a running queue calls
// it: hand-laid streamed bytes, stored trees, type trees, and corrupt counts.
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/Transfer_String.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/FieldExecutorTestSupport.h"
#include "Runtime/Scripting/ScriptingApiStrings.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryReadTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <string>
#include <vector>

using namespace FieldExecutorTesting;
using namespace SerializationTesting;

namespace
{
    using StreamedBinaryTestSupport::BytesFromHex;
    using StreamedBinaryTestSupport::HexFromBytes;

    template<class TransferFunction>
    SerializationCommandExecutor StringFieldExecutor()
    {
        return &Transfer_String<TransferFunction, false>;
    }

    template<class TransferFunction>
    SerializationCommandExecutor StringArrayExecutor()
    {
        return &Transfer_String<TransferFunction, true>;
    }

    struct StringFixture
    {
        StringFixture()
            : loaded(scripts.loaded)
            , stringClass(CoreLibraryClass("System", "String"))
            , object(loaded ? NewInstance(FixtureClass("StringFields")) : ScriptingObjectPtr())
        {
        }

        ScriptingArrayPtr Texts() const
        {
            return ScriptingArrayPtr(reinterpret_cast<MonoArray*>(ReadReferenceField(object, "texts").GetBackendPointer()));
        }

        void SetTexts(const std::vector<const char*>& texts)
        {
            ScriptingArrayPtr array = scripting_array_new(stringClass, sizeof(void*), uint32_t(texts.size()));
            for (size_t i = 0; i < texts.size(); ++i)
            {
                if (texts[i] != nullptr)
                    Scripting::SetScriptingArrayStringElementImpl(array, int32_t(i), scripting_string_new(texts[i]));
            }
            WriteReferenceField(object, "texts", array.ToScriptingObject());
        }

        // Each element's text; "(null)" for a null element.
        std::vector<std::string> TextsAsStrings() const
        {
            std::vector<std::string> result;
            ScriptingArrayPtr array = Texts();
            for (intptr_t i = 0; !array.IsNull() && i < scripting_array_length(array); ++i)
            {
                MonoString* element = *Scripting::GetScriptingArrayStringElementImpl(array, int32_t(i));
                result.push_back(element == nullptr ? "(null)" : scripting_cpp_string_for(ScriptingStringPtr(element)).c_str());
            }
            return result;
        }

        bool TextIsNull() const { return ReadReferenceField(object, "text").IsNull(); }

        ScopedSerializationScripts scripts;
        bool loaded;
        ScriptingClassPtr stringClass;
        ScriptingObjectPtr object;
    };
}

UNIT_TEST_SUITE(Transfer_String)
{
    TEST_FIXTURE(StringFixture, StreamedWrite_NullFieldIsAnEmptyString_AndTextIsCountBytesAndPadding)
    {
        CHECK(loaded);
        if (!loaded)
            return;
        FieldCommand text(object, "text", stringClass);
        auto write = [&](StreamedBinaryWrite& writer) { text.RunField(StringFieldExecutor<StreamedBinaryWrite>(), writer); };
        CHECK_EQUAL("00000000", HexFromBytes(WriteStreamed(write)));
        WriteStringField(object, "text", "hi");
        CHECK_EQUAL("0200000068690000", HexFromBytes(WriteStreamed(write)));
        // A character beyond ASCII is its UTF-8 bytes.
        WriteStringField(object, "text", "\xC3\xA9");
        CHECK_EQUAL("02000000C3A90000", HexFromBytes(WriteStreamed(write)));
    }

    TEST_FIXTURE(StringFixture, StreamedRead_AssignsTheFieldOnEveryRead_AndEmptyTextGivesTheEmptyStringNotNull)
    {
        if (!loaded)
            return;
        FieldCommand text(object, "text", stringClass);
        auto read = [&](StreamedBinaryRead& reader) { text.RunField(StringFieldExecutor<StreamedBinaryRead>(), reader); };

        dynamic_array<uint8_t> hi = BytesFromHex("02000000 68690000");
        const StreamedReadResult first = ReadStreamed(hi, read);
        CHECK_EQUAL(8u, first.end);
        CHECK_EQUAL("hi", ReadStringField(object, "text"));

        dynamic_array<uint8_t> empty = BytesFromHex("00000000");
        ReadStreamed(empty, read);
        CHECK(!TextIsNull());
        CHECK_EQUAL("", ReadStringField(object, "text"));

        // A null field read from an empty stored string is not left null.
        WriteReferenceField(object, "text", ScriptingObjectPtr());
        ReadStreamed(empty, read);
        CHECK(!TextIsNull());
    }

    TEST_FIXTURE(StringFixture, StringArray_NullElementIsWrittenEmpty_AndReadsBackAsEmptyString)
    {
        if (!loaded)
            return;
        SetTexts({ "a", nullptr });
        FieldCommand texts(object, "texts", stringClass);
        dynamic_array<uint8_t> bytes = WriteStreamed([&](StreamedBinaryWrite& writer) { texts.RunArray(StringArrayExecutor<StreamedBinaryWrite>(), writer); });
        CHECK_EQUAL("02000000010000006100000000000000", HexFromBytes(bytes));

        const std::vector<std::string> expected { "a", "" };
        ReadStreamed(bytes, [&](StreamedBinaryRead& reader) { texts.RunArray(StringArrayExecutor<StreamedBinaryRead>(), reader); });
        CHECK(expected == TextsAsStrings());
    }

    TEST_FIXTURE(StringFixture, StreamedRead_OfAStringArray_KeepsTheArrayOfTheSameLength_AndReplacesOneOfAnother)
    {
        if (!loaded)
            return;
        FieldCommand texts(object, "texts", stringClass);
        auto read = [&](StreamedBinaryRead& reader) { texts.RunArray(StringArrayExecutor<StreamedBinaryRead>(), reader); };

        SetTexts({ "x", "y" });
        ScriptingArrayPtr before = Texts();
        dynamic_array<uint8_t> two = BytesFromHex("02000000 01000000 61000000 02000000 62630000");
        ReadStreamed(two, read);
        CHECK(before.GetBackendPointer() == Texts().GetBackendPointer());
        CHECK((std::vector<std::string> { "a", "bc" }) == TextsAsStrings());

        dynamic_array<uint8_t> one = BytesFromHex("01000000 01000000 7A000000");
        ReadStreamed(one, read);
        CHECK(before.GetBackendPointer() != Texts().GetBackendPointer());
        CHECK((std::vector<std::string> { "z" }) == TextsAsStrings());

        // A null array read from an empty stored one becomes empty, not null.
        WriteReferenceField(object, "texts", ScriptingObjectPtr());
        dynamic_array<uint8_t> none = BytesFromHex("00000000");
        ReadStreamed(none, read);
        CHECK(!Texts().IsNull());
        CHECK_EQUAL(0, int(scripting_array_length_safe(Texts())));
    }

    TEST_FIXTURE(StringFixture, StoredLengthsAndCountsBeyondTheBytesLeft_SizeNothing_AndSetTheReaderOutOfBounds)
    {
        if (!loaded)
            return;
        struct Case
        {
            const char* what;
            const char* hex;
            bool isArray;
            int elements; // what an array holds afterwards
        };
        const Case cases[] = {
            { "a length one past the bytes left", "05000000 68690000", false, 0 },
            { "the largest length", "FFFFFF7F 68690000", false, 0 },
            { "a length of -1", "FFFFFFFF 68690000", false, 0 },
            { "a count beyond four bytes a string", "03000000 00000000 00000000", true, 0 },
            { "the largest count", "FFFFFF7F 00000000", true, 0 },
            { "a count of -1", "FFFFFFFF 00000000", true, 0 },
            // The count fits; its one string does not and stays empty.
            { "an element length beyond the bytes left", "01000000 FFFFFF7F", true, 1 },
        };
        for (const Case& test : cases)
        {
            WriteStringField(object, "text", "old");
            SetTexts({ "old" });
            FieldCommand command(object, test.isArray ? "texts" : "text", stringClass);
            dynamic_array<uint8_t> bytes = BytesFromHex(test.hex);
            ScopedLogRecorder log;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, SafeBinaryReadTestSupport::kCorruptedMemoryStream);
            const StreamedReadResult result = ReadStreamed(bytes, [&](StreamedBinaryRead& reader) {
                if (test.isArray)
                    command.RunArray(StringArrayExecutor<StreamedBinaryRead>(), reader);
                else
                    command.RunField(StringFieldExecutor<StreamedBinaryRead>(), reader);
            });
            // The case's name goes with every value, to tell a failing row.
            const std::string row(test.what);
            CHECK_EQUAL(row + ": out of bounds", row + (result.outOfBounds ? ": out of bounds" : ": in bounds"));
            CHECK_EQUAL(row + ": 1", row + ": " + std::to_string(log.CountOf(SafeBinaryReadTestSupport::kCorruptedMemoryStream)));
            if (test.isArray)
                CHECK_EQUAL(row + ": " + std::to_string(test.elements), row + ": " + std::to_string(TextsAsStrings().size()));
            else
                CHECK_EQUAL(row + ": ''", row + ": '" + ReadStringField(object, "text") + "'");
        }
    }

    TEST_FIXTURE(StringFixture, SafeRead_AbsentFieldIsUntouched_IntWithoutConverterGivesEmpty_StoredStringIsRead)
    {
        if (!loaded)
            return;
        FieldCommand text(object, "text", stringClass);
        auto read = [&](SafeBinaryRead& reader) { text.RunField(StringFieldExecutor<SafeBinaryRead>(), reader); };

        {
            WriteStringField(object, "text", "kept");
            SafeBinaryReadTestSupport::StoredObject stored("StringFields");
            stored.AddString(stored.root, "other");
            stored.StoreString("no");
            stored.Read(read);
            CHECK_EQUAL("kept", ReadStringField(object, "text"));
        }
        {
            SafeBinaryReadTestSupport::StoredObject stored("StringFields");
            stored.Add(stored.root, "int", "text", 4);
            stored.bytes.U32(7);
            stored.Read(read);
            CHECK(!TextIsNull());
            CHECK_EQUAL("", ReadStringField(object, "text"));
        }
        {
            SafeBinaryReadTestSupport::StoredObject stored("StringFields");
            stored.AddString(stored.root, "other");
            stored.AddString(stored.root, "text");
            stored.StoreString("no");
            stored.StoreString("yes");
            stored.Read(read);
            CHECK_EQUAL("yes", ReadStringField(object, "text"));
        }
    }

    TEST_FIXTURE(StringFixture, SafeRead_OfAStringArray_RefillsOneOfTheStoredLength_ReplacesAnother_AndLeavesAnAbsentOneNull)
    {
        if (!loaded)
            return;
        FieldCommand texts(object, "texts", stringClass);
        auto read = [&](SafeBinaryRead& reader) { texts.RunArray(StringArrayExecutor<SafeBinaryRead>(), reader); };
        auto storedArray = [](SafeBinaryReadTestSupport::StoredObject& stored, const std::vector<const char*>& elements) {
            const TypeTreeIterator vector = stored.Add(stored.root, "vector", "texts", -1, kAnyChildUsesAlignBytesFlag);
            const TypeTreeIterator element = stored.AddArray(vector, "string", -1, kAlignBytesFlag);
            stored.AddArray(element, "char", 1, kAlignBytesFlag);
            stored.bytes.U32(uint32_t(elements.size()));
            for (const char* text : elements)
                stored.StoreString(text);
        };

        SetTexts({ "x", "y" });
        ScriptingArrayPtr before = Texts();
        {
            SafeBinaryReadTestSupport::StoredObject stored("StringFields");
            storedArray(stored, { "a", "bc" });
            stored.Read(read);
        }
        CHECK(before.GetBackendPointer() == Texts().GetBackendPointer());
        CHECK((std::vector<std::string> { "a", "bc" }) == TextsAsStrings());
        {
            SafeBinaryReadTestSupport::StoredObject stored("StringFields");
            storedArray(stored, { "one", "two", "three" });
            stored.Read(read);
        }
        CHECK(before.GetBackendPointer() != Texts().GetBackendPointer());
        CHECK((std::vector<std::string> { "one", "two", "three" }) == TextsAsStrings());

        WriteReferenceField(object, "texts", ScriptingObjectPtr());
        {
            SafeBinaryReadTestSupport::StoredObject stored("StringFields");
            stored.AddString(stored.root, "text");
            stored.StoreString("t");
            stored.Read(read);
        }
        CHECK(Texts().IsNull());
    }

    TEST_FIXTURE(StringFixture, TypeTree_OfAStringField_AndOfAStringArray)
    {
        if (!loaded)
            return;
        FieldCommand text(object, "text", stringClass);
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\ttext Type:string ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\tdata Type:char ByteSize:1 MetaFlag:1\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { text.RunField(StringFieldExecutor<GenerateTypeTreeTransfer>(), transfer); }).c_str());

        FieldCommand texts(object, "texts", stringClass);
        CHECK_EQUAL(
            "Base Type:Fixture ByteSize:-1 MetaFlag:32768\n"
            "\ttexts Type:vector ByteSize:-1 MetaFlag:32768\n"
            "\t\tArray Type:Array ByteSize:-1 MetaFlag:49152\n"
            "\t\t\tsize Type:int ByteSize:4 MetaFlag:0\n"
            "\t\t\tdata Type:string ByteSize:-1 MetaFlag:32768\n"
            "\t\t\t\tArray Type:Array ByteSize:-1 MetaFlag:16385\n"
            "\t\t\t\t\tsize Type:int ByteSize:4 MetaFlag:1\n"
            "\t\t\t\t\tdata Type:char ByteSize:1 MetaFlag:1\n",
            TypeTreeText([&](GenerateTypeTreeTransfer& transfer) { texts.RunArray(StringArrayExecutor<GenerateTypeTreeTransfer>(), transfer); }).c_str());
    }

    TEST_FIXTURE(StringFixture, RemapPass_LeavesStringsAlone)
    {
        if (!loaded)
            return;
        WriteStringField(object, "text", "same");
        SetTexts({ "a" });
        ScriptingArrayPtr before = Texts();
        RemapPPtrTransfer remap(kNoTransferInstructionFlags, true);
        FieldCommand text(object, "text", stringClass);
        text.RunField(StringFieldExecutor<RemapPPtrTransfer>(), remap);
        FieldCommand texts(object, "texts", stringClass);
        texts.RunArray(StringArrayExecutor<RemapPPtrTransfer>(), remap);
        CHECK_EQUAL("same", ReadStringField(object, "text"));
        CHECK(before.GetBackendPointer() == Texts().GetBackendPointer());
    }
}
