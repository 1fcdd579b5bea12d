// Storage behaviour of the engine string: the inline buffer, exact and
// geometric capacities, external text, labels, and self-referencing edits.

#include "Runtime/Core/Containers/StringStorageDefault.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>
#include <string.h>
#include <string>

UNIT_TEST_SUITE(StringStorage)
{
    const char* const kLongText = "very long string which does not fit internal buffer"; // 51

    // "name: value", so that a failing row of a table names itself.
    std::string Row(const char* name, unsigned long long value)
    {
        UnitTest::MemoryOutStream stream(64);
        stream << name << ": " << value;
        return stream.GetText();
    }

    // Inline means the characters live inside the string object itself.
    template<typename TString>
    bool IsInline(const TString& text)
    {
        const uintptr_t object = reinterpret_cast<uintptr_t>(&text);
        const uintptr_t characters = reinterpret_cast<uintptr_t>(text.c_str());
        return characters >= object && characters < object + sizeof(text);
    }

    // The narrow literal widened one byte per character, constructed exactly.
    template<typename TChar>
    core::basic_string<TChar> Text(const char* narrow)
    {
        return core::basic_string<TChar>(narrow, narrow + strlen(narrow));
    }

    TEMPLATED_TEST(DefaultString_IsEmptyInlineAndLabelledString, core::string, core::wstring)
    {
        T text;
        CHECK_EQUAL(0, text.size());
        CHECK_EQUAL(kMemStringId, text.get_memory_label().identifier);
        CHECK_EQUAL(T::get_internal_capacity(), text.capacity());
        CHECK(text.owns_data());
        CHECK(IsInline(text));
        CHECK_EQUAL(0, text.c_str()[0]);
    }

    TEST(InternalCapacity_Is15NarrowAnd7Wide)
    {
        CHECK_EQUAL(15, core::string::get_internal_capacity());
        CHECK_EQUAL(7, core::wstring::get_internal_capacity());
        CHECK_EQUAL(18446744073709551614ull, core::string::max_size());
        CHECK_EQUAL(4611686018427387902ull, core::wstring::max_size());
    }

    TEMPLATED_TEST(Construction_FitsInlineOrAllocatesExactly, core::string, core::wstring)
    {
        struct Case
        {
            const char* text;
            size_t narrowCapacity;
            size_t wideCapacity;
        };
        const Case cases[] = {
            { "", 15, 7 },
            { "alamako", 15, 7 }, // 7 characters fill the wide buffer exactly
            { "alamakot", 15, 8 },
            { "alamakotaalamak", 15, 15 }, // 15 fill the narrow buffer exactly
            { "alamakotaalamako", 16, 16 },
            { kLongText, 51, 51 },
        };
        for (const Case& c : cases)
        {
            const T text = Text<typename T::value_type>(c.text);
            const size_t expected = sizeof(typename T::value_type) == 1 ? c.narrowCapacity : c.wideCapacity;
            CHECK_EQUAL(expected, text.capacity());
            CHECK_EQUAL(expected == T::get_internal_capacity(), IsInline(text));
            CHECK_EQUAL(strlen(c.text), text.size());
        }
    }

    TEST(CapacityRules_PerOperation)
    {
        struct Case
        {
            const char* name;
            size_t expectedCapacity;
        };
        const Case cases[] = {
            { "reserve 10 on an empty string", 15 },
            { "reserve 40 on an empty string", 40 },
            { "resize to 128", 128 },
            { "append to a 51-character string", 102 },
            { "append past twice the capacity", 150 },
            { "push_back on a 51-character string", 52 },
            { "assign 20 characters to a 51-character string", 51 },
            { "assign 60 characters to a 51-character string", 60 },
            { "resize to 20 after reserve 40", 40 },
            { "clear after reserve 40", 15 },
        };
        core::string results[sizeof(cases) / sizeof(cases[0])];
        results[0].reserve(10);
        results[1].reserve(40);
        results[2].resize(128);
        results[3] = kLongText;
        results[3].append("x");
        results[4] = kLongText;
        results[4].append(core::string(99, 'y'));
        results[5] = kLongText;
        results[5].push_back('z');
        results[6] = kLongText;
        results[6].assign(20, 'a');
        results[7] = kLongText;
        results[7].assign(60, 'a');
        results[8].reserve(40);
        results[8].resize(20);
        results[9].reserve(40);
        results[9].clear();
        for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        {
            CHECK_EQUAL(Row(cases[i].name, cases[i].expectedCapacity).c_str(), Row(cases[i].name, results[i].capacity()).c_str());
        }
    }

    TEST(Append_GrowsGeometricallyFromTheInlineBuffer)
    {
        const size_t expected[] = { 15, 30, 60, 60, 60, 60, 120, 120 };
        core::string text;
        text.assign(15, 'a');
        for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
        {
            CHECK_EQUAL(expected[i], text.capacity());
            text.append("0123456789", 8);
        }
    }

    TEST(ShrinkingText_KeepsTheHeapBlock)
    {
        core::string text(kLongText);
        text = "short";
        CHECK_EQUAL(51, text.capacity());
        CHECK(!IsInline(text));
        text.resize(2);
        CHECK_EQUAL(51, text.capacity());
        text.erase(0, 1);
        CHECK_EQUAL(51, text.capacity());
        text.clear();
        CHECK_EQUAL(15, text.capacity());
        CHECK(IsInline(text));
    }

    TEST(Resize_FillsNewCharacters)
    {
        core::string text("abc");
        text.resize(20, 'x');
        CHECK_EQUAL("abcxxxxxxxxxxxxxxxxx", text);
        CHECK_EQUAL(20, text.capacity());
        text.resize(25);
        CHECK_EQUAL(25, text.size());
        CHECK_EQUAL(0, text[24]);
        text.resize(2, 'y');
        CHECK_EQUAL("ab", text);
    }

    TEST(ExternalText_IsReferencedUntilChanged)
    {
        const char external[] = "alamakota";
        core::string text = core::string::create_from_external(external);
        CHECK(!text.owns_data());
        CHECK_EQUAL(9, text.capacity());
        CHECK(text.c_str() == external);

        core::string other;
        other = text;
        CHECK(!other.owns_data());
        CHECK(other.c_str() == external);

        core::string copy(text);
        CHECK(copy.c_str() == external);

        text.push_back('!');
        CHECK(text.owns_data());
        CHECK_EQUAL(15, text.capacity());
        CHECK_EQUAL("alamakota!", text);
        CHECK_EQUAL(0, strcmp(external, "alamakota"));
        CHECK(other.c_str() == external);
    }

    TEST(ExternalText_AppendGrowsGeometricallyAndPushBackExactly)
    {
        const char external[] = "alamakota";
        core::string appended = core::string::create_from_external(external);
        appended.append("!");
        CHECK_EQUAL(18, appended.capacity());

        const char longExternal[] = "alamakotaalamakotaalamakota"; // 27
        core::string pushed = core::string::create_from_external(longExternal);
        pushed.push_back('!');
        CHECK_EQUAL(28, pushed.capacity());
        CHECK(pushed.owns_data());
        CHECK_EQUAL(27u, strlen(longExternal));
    }

    TEST(ExternalText_EveryChangeCopiesFirst)
    {
        const char external[] = "alamakota";
        struct Change
        {
            const char* name;
            const char* expected;
        };
        const Change changes[] = {
            { "erase", "lamakota" },
            { "replace", "XYamakota" },
            { "resize", "alam" },
            { "mutable access", "Xlamakota" },
            { "reserve", "alamakota" },
        };
        for (size_t i = 0; i < sizeof(changes) / sizeof(changes[0]); ++i)
        {
            core::string text = core::string::create_from_external(external);
            if (i == 0)
                text.erase(0, 1);
            else if (i == 1)
                text.replace(0, 2, "XY");
            else if (i == 2)
                text.resize(4);
            else if (i == 3)
                text[0] = 'X';
            else
                text.reserve(9);
            CHECK(text.owns_data());
            CHECK_EQUAL(changes[i].expected, text);
            CHECK_EQUAL(0, strcmp(external, "alamakota"));
        }

        // Fewer characters than it holds: the external text stays referenced.
        core::string kept = core::string::create_from_external(external);
        kept.reserve(3);
        CHECK(!kept.owns_data());
    }

    TEST(AssignExternal_ReleasesTheHeapBlock)
    {
        const char external[] = "external";
        core::string text(kLongText);
        text.assign_external(external);
        CHECK(!text.owns_data());
        CHECK(text.c_str() == external);
        CHECK_EQUAL(8, text.capacity());
        text = "short";
        CHECK(text.owns_data());
        CHECK(IsInline(text));
    }

    TEST(Labels_TravelAsConstructionSays)
    {
        const core::string source("text", kMemTempAlloc);
        struct Case
        {
            const char* name;
            MemLabelIdentifier expected;
            MemLabelIdentifier actual;
        };
        const Case cases[] = {
            { "copy", kMemTempAllocId, core::string(source).get_memory_label().identifier },
            { "copy with label", kMemTestId, core::string(source, kMemTest).get_memory_label().identifier },
            { "substring", kMemTempAllocId, core::string(source, 1, 2).get_memory_label().identifier },
            { "substring with label", kMemTestId, core::string(source, 1, 2, kMemTest).get_memory_label().identifier },
            { "view", kMemStringId, core::string(core::string_ref(source)).get_memory_label().identifier },
            { "string_with_label", kMemAnimationId, core::string_with_label<kMemAnimationId>(source).get_memory_label().identifier },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(Row(c.name, c.expected).c_str(), Row(c.name, c.actual).c_str());
        }

        core::string target(kMemTest);
        target = source;
        CHECK_EQUAL(kMemTestId, target.get_memory_label().identifier);
        target = core::string(kLongText, kMemTempAlloc);
        CHECK_EQUAL(kMemTestId, target.get_memory_label().identifier);
        CHECK_EQUAL(kLongText, target);
    }

    TEST(Concatenation_LabelsTheResult)
    {
        const core::string left("left", kMemTest);
        const core::string right("right", kMemDefault);
        const core::string_ref view("view");
        struct Case
        {
            const char* name;
            MemLabelIdentifier expected;
            core::string result;
        };
        const Case cases[] = {
            { "string + string", kMemTestId, left + right },
            { "string + C string", kMemTestId, left + "!" },
            { "string + character", kMemTestId, left + '!' },
            { "C string + string", kMemDefaultId, "!" + right },
            { "character + string", kMemDefaultId, '!' + right },
            { "string + view", kMemTempAllocId, left + view },
            { "view + string", kMemTempAllocId, view + right },
            { "view + view", kMemTempAllocId, view + view },
            { "view + character", kMemTempAllocId, view + '!' },
            { "C string + view", kMemTempAllocId, "!" + view },
        };
        for (const Case& c : cases)
        {
            CHECK_EQUAL(Row(c.name, c.expected).c_str(), Row(c.name, c.result.get_memory_label().identifier).c_str());
        }
        CHECK_EQUAL("leftright", cases[0].result);
        CHECK_EQUAL("!view", cases[9].result);
    }

    TEMPLATED_TEST(Swap_AcrossLabels_KeepsEachLabel, core::string, core::wstring)
    {
        typedef typename T::value_type TChar;
        const char* const texts[][2] = { { "small", "tiny" }, { "small", kLongText }, { kLongText, "another long text that lives on the heap" } };
        for (const auto& pair : texts)
        {
            T a(Text<TChar>(pair[0]), kMemTest);
            T b(Text<TChar>(pair[1]), kMemTempAlloc);
            a.swap(b);
            CHECK(Text<TChar>(pair[1]) == a);
            CHECK(Text<TChar>(pair[0]) == b);
            CHECK_EQUAL(kMemTestId, a.get_memory_label().identifier);
            CHECK_EQUAL(kMemTempAllocId, b.get_memory_label().identifier);
        }
    }

    TEST(Swap_WithSameLabel_ExchangesStorage)
    {
        core::string a(kLongText);
        core::string b("b");
        const char* const block = a.c_str();
        a.swap(b);
        CHECK(b.c_str() == block);
        CHECK_EQUAL("b", a);
        CHECK(IsInline(a));
        a.swap(a);
        CHECK_EQUAL("b", a);
    }

    TEST(SelfReferencingEdits_ReadTheOldText)
    {
        core::string replaced("alamakota");
        replaced.replace(0, 3, replaced.c_str(), replaced.size());
        CHECK_EQUAL("alamakotamakota", replaced);
        CHECK(IsInline(replaced));

        core::string appended("alamakota");
        appended.append(appended);
        appended.append(appended.c_str() + 3, 4);
        CHECK_EQUAL("alamakotaalamakotamako", appended);

        core::string assigned(kLongText);
        assigned.assign(assigned.c_str() + 5, 4);
        CHECK_EQUAL("long", assigned);

        core::string inserted("0123456789");
        inserted.insert(5, inserted);
        CHECK_EQUAL("01234012345678956789", inserted);

        // Larger than the stack scratch: the copy goes through temporary memory.
        core::string large(3000, 'q');
        large.replace(10, 5, large.c_str(), large.size());
        CHECK_EQUAL(5995, large.size());
    }

    TEST(PositionsPastTheEnd_AreClamped)
    {
        core::string text("alamakota");
        text.erase(100, 3);
        CHECK_EQUAL("alamakota", text);
        text.insert(100, "!");
        CHECK_EQUAL("alamakota!", text);
        text.replace(50, 2, "?");
        CHECK_EQUAL("alamakota!?", text);
        CHECK(text.substr(100).empty());
        CHECK(text.substr(5, 100) == "kota!?");
        core::string part(text, 200);
        CHECK(part.empty());
    }

    TEST(SingleCharacterAssignment_GivesOneCharacter)
    {
        core::string text(kLongText);
        text = 'x';
        CHECK_EQUAL(1, text.size());
        CHECK_EQUAL("x", text);
    }

    TEST(Equality_CountsEmbeddedZeros)
    {
        const core::string a("ab\0cd", 5);
        const core::string b("ab\0ce", 5);
        const core::string c("ab", 2);
        CHECK(a != b);
        CHECK(a != c);
        CHECK(a == core::string("ab\0cd", 5));
        CHECK(!(a == "ab"));
        CHECK(c == "ab");
    }

    TEST(Printer_WritesEveryCharacter)
    {
        UnitTest::MemoryOutStream stream(16);
        stream << core::string("a\0b", 3) << core::string_ref("|") << core::wstring(L"\u00e9");
        CHECK_EQUAL(6, stream.GetLength());
        CHECK_EQUAL(0, memcmp(stream.GetText(), "a\0b|\xc3\xa9", 6));
    }
}
