#include "Runtime/Utilities/UTF16String.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

UNIT_TEST_SUITE(UTF16String)
{
    // "h", U+00E9, U+20AC, U+1F600: one, two, three and four UTF-8 bytes.
    const char kMixedText[] = "h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const UTF16 kMixedUnits[] = { 0x0068, 0x00E9, 0x20AC, 0xD83D, 0xDE00 };

    void CheckUnits(const UTF16String& text, const UTF16* expected, int count)
    {
        CHECK_EQUAL(count, text.GetLength());
        if (text.GetLength() == count && count != 0)
            CHECK_ARRAY_EQUAL(expected, text.GetText(), count);
    }

    TEST(FromEmptyText_IsEmpty_AndOwnsNothing)
    {
        const UTF16String text("", kMemUTF16String);
        CHECK_NULL(text.GetText());
        CHECK_EQUAL(0, text.GetLength());
        CHECK(!text.OwnsText());

        const UTF16String copy(text, kMemUTF16String);
        CHECK_NULL(copy.GetText());
        CHECK(!copy.OwnsText());
    }

    TEST(FromUTF8_ConvertsEveryCodePoint)
    {
        const UTF16String text(kMixedText, kMemUTF16String);
        CHECK(text.OwnsText());
        CheckUnits(text, kMixedUnits, 5);
    }

    TEST(Copy_TakesItsOwnLabel_AndFreesEverything)
    {
        const size_t before = GetMemoryManager().GetAllocatedMemory(kMemString);
        {
            const UTF16String source(kMixedText, kMemUTF16String);
            UTF16String copy(kMemString);
            copy = source;
            CHECK(copy.OwnsText());
            CHECK(copy.GetText() != source.GetText());
            CheckUnits(copy, kMixedUnits, 5);
            CHECK(before < GetMemoryManager().GetAllocatedMemory(kMemString));

            // Through a reference, so the self-assignment is the test's and not a slip.
            const UTF16String& itself = copy;
            copy = itself;
            CheckUnits(copy, kMixedUnits, 5);
        }
        CHECK_EQUAL(before, GetMemoryManager().GetAllocatedMemory(kMemString));
    }

    TEST(Assign_ZeroBytes_GivesTheEmptyString)
    {
        UTF16String text(kMixedText, kMemUTF16String);
        text.assign(kMixedText, 0);
        CHECK_NULL(text.GetText());
        CHECK(!text.OwnsText());
        text.assign(kMixedText, 1);
        const UTF16 h = 0x0068;
        CheckUnits(text, &h, 1);
    }

    TEST(GetScriptingString_OfEmptyString_IsNull)
    {
        const UTF16String text(kMemUTF16String);
        CHECK_NULL(text.GetScriptingString());
    }

    TEST(GetScriptingString_AndBorrowString_RoundTrip)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain); // the strings are the real runtime's
        const UTF16String text(kMixedText, kMemUTF16String);
        const ScriptingStringPtr managed = text.GetScriptingString();
        CHECK_NOT_NULL(managed);
        CHECK_EQUAL(5, scripting_string_length(managed));

        UTF16String borrowed(kMemUTF16String);
        borrowed.BorrowString(managed);
        CHECK(!borrowed.OwnsText());
        CHECK_EQUAL((const void*)scripting_string_chars(managed), (const void*)borrowed.GetText());
        CheckUnits(borrowed, kMixedUnits, 5);
    }

    TEST(BorrowString_NullOrEmpty_GivesTheEmptyString)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain); // the strings are the real runtime's
        UTF16String text(kMixedText, kMemUTF16String);
        text.BorrowString(nullptr);
        CHECK_NULL(text.GetText());
        CHECK(!text.OwnsText());

        text.BorrowString(scripting_string_new(""));
        CHECK_NULL(text.GetText());
        CHECK_EQUAL(0, text.GetLength());
    }

    TEST(UTF8ToUTF16String_HandsTheBufferOver)
    {
        UTF16String out(kMemUTF16String);
        UTF8ToUTF16String(kMixedText, out);
        CHECK(out.OwnsText());
        CheckUnits(out, kMixedUnits, 5);

        UTF8ToUTF16String("", out);
        CHECK_NULL(out.GetText());
        CHECK(!out.OwnsText());
    }
}
