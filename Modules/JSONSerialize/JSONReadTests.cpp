#include "Modules/JSONSerialize/Public/JSONParseError.h"
#include "Modules/JSONSerialize/Public/JSONRead.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/AllowNameConversions.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"

#include <limits>
#include <stdint.h>
#include <string.h>

namespace JSONReadTestsDetail
{
    // A copying reader with no instruction flags.
    struct Reader : JSONRead
    {
        explicit Reader(const char* text, TransferInstructionFlags flags = kNoTransferInstructionFlags)
            : JSONRead(text, flags, kMemTempAlloc, false, nullptr, 0) {}
    };

    // What CreateReaderFromString reports for text, or "" when it made a reader.
    core::string CreationError(const char* text)
    {
        core::string buffer(text);
        core::string error;
        JSONRead* reader = CreateReaderFromString(buffer.begin(), error, kNoTransferInstructionFlags);
        if (reader != nullptr)
            DeleteJSONReader(reader);
        return reader != nullptr ? core::string() : error;
    }

    struct CreationCase
    {
        const char* text;
        const char* error;
    };

    void CreationCases(Testing::TestCaseEmitter<CreationCase>& emitter)
    {
        emitter.WithName("Empty").WithValues(CreationCase{ "", "JSON parse error: The document is empty." });
        emitter.WithName("ArrayRoot").WithValues(CreationCase{ "[1]", "JSON must represent an object type." });
        emitter.WithName("TextAfterRoot").WithValues(CreationCase{ "{} x", "JSON parse error: The document root must not follow by other values." });
        emitter.WithName("PlusInf").WithValues(CreationCase{ "{\"a\":+Inf}", "JSON parse error: Invalid value." });
        emitter.WithName("TrailingComma").WithValues(CreationCase{ "{\"a\":1,}", "JSON parse error: Missing a name for object member." });
        emitter.WithName("Comment").WithValues(CreationCase{ "{/*c*/}", "JSON parse error: Missing a name for object member." });
        emitter.WithName("MissingColon").WithValues(CreationCase{ "{\"a\" 1}", "JSON parse error: Missing a colon after a name of object member." });
        emitter.WithName("UnclosedString").WithValues(CreationCase{ "{\"a\":\"b}", "JSON parse error: Missing a closing quotation mark in string." });
        emitter.WithName("NonFiniteLiterals").WithValues(CreationCase{ "{\"a\":[NaN,-NaN,Inf,-Inf,Infinity,-Infinity]}", "" });
        emitter.WithName("Object").WithValues(CreationCase{ " {\"a\":{}} ", "" });
    }

    // Conversions of one member into a field of type T that held before.
    template<class T>
    T ReadMember(const char* text, T before, TransferMetaFlags metaFlags = kNoTransferFlags)
    {
        Reader reader(text);
        T field = before;
        reader.Transfer(field, "v", metaFlags);
        return field;
    }

    // Old names of a field "newName" of the type "RenamedFieldsHolder".
    struct RenamedFieldsHolder
    {
        int value = 0;

        static const char* GetTypeString() { return "RenamedFieldsHolder"; }

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(value, "newName");
        }
    };

    int ReadRenamed(const char* text)
    {
        AllowNameConversions conversions(false);
        RegisterAllowNameConversion(&conversions, "RenamedFieldsHolder", "oldNameB", "newName");
        RegisterAllowNameConversion(&conversions, "RenamedFieldsHolder", "oldNameA", "newName");
        Reader reader(text);
        reader.SetAllowNameConversions(&conversions);
        RenamedFieldsHolder holder;
        reader.Transfer(holder, "holder");
        return holder.value;
    }

    // Records the data version its transfer sees.
    struct Versioned
    {
        int version = 0;
        bool smallerOrEqual = false;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            version = transfer.GetDataVersion();
            smallerOrEqual = transfer.IsVersionSmallerOrEqual(2);
        }
    };

    // Arrays nested depth deep (the root counts) around the number 7.
    core::string NestedArrays(int depth)
    {
        core::string text;
        text.append(static_cast<size_t>(depth), '[');
        text.append("7");
        text.append(static_cast<size_t>(depth), ']');
        return text;
    }

    // An object whose member "a" nests objects down to depth.
    core::string NestedObjects(int depth)
    {
        core::string text;
        for (int level = 1; level < depth; ++level)
            text.append("{\"a\":");
        text.append("{}");
        text.append(static_cast<size_t>(depth - 1), '}');
        return text;
    }

    const char* const kHandlerError = "JSON parse error: Terminate parsing due to Handler error.";

    struct DeepParse
    {
        core::string text;
        core::string error;
    };

    void* ParseDeepText(void* userData)
    {
        DeepParse& parse = *static_cast<DeepParse*>(userData);
        parse.error = CreationError(parse.text.c_str());
        return nullptr;
    }
}

using namespace JSONReadTestsDetail;

UNIT_TEST_SUITE(JSONRead)
{
    PARAMETRIC_TEST(CreateReaderFromString_ReportsWhyTheTextIsRefused, CreationCases, CreationCase testCase)
    {
        CHECK_EQUAL(testCase.error, CreationError(testCase.text));
    }

    TEST(ParseErrorMessages_CoverEveryCodeOfTheParser)
    {
        CHECK_EQUAL("Unknown error.", GetJSONParseErrorMessage(0));
        CHECK_EQUAL("The document is empty.", GetJSONParseErrorMessage(1));
        CHECK_EQUAL("Number too big to be stored in double.", GetJSONParseErrorMessage(13));
        CHECK_EQUAL("Terminate parsing due to Handler error.", GetJSONParseErrorMessage(16));
        CHECK_EQUAL("Unspecific syntax error.", GetJSONParseErrorMessage(17));
        CHECK_EQUAL("Unknown error.", GetJSONParseErrorMessage(18));
        CHECK_EQUAL("Unknown error.", GetJSONParseErrorMessage(-1));
    }

    TEST(CreateReaderFromString_ParsesInPlaceAndMarksTheRead)
    {
        char text[] = "{\"s\":\"a\\nb\"}";
        core::string error;
        JSONRead* reader = CreateReaderFromString(text, error, kNoTransferInstructionFlags);
        CHECK(reader != nullptr);
        if (reader == nullptr)
            return;
        core::string field;
        reader->Transfer(field, "s");
        CHECK_EQUAL("a\nb", field);
        CHECK(reader->HasFlag(static_cast<TransferInstructionFlags>(0x4000)));
        CHECK_EQUAL(kMemDefault.identifier, reader->GetMemLabel().identifier);
        DeleteJSONReader(reader);
    }

    TEST(Conversions_FollowTheTableOfFieldKinds)
    {
        CHECK_EQUAL(4294967295u, ReadMember<uint32_t>("{\"v\":-1}", 7u));
        CHECK_EQUAL(3, ReadMember<int>("{\"v\":3.9}", 7));
        CHECK_EQUAL(-3, ReadMember<int>("{\"v\":-3.9}", 7));
        CHECK_EQUAL(5000000000LL, ReadMember<int64_t>("{\"v\":5000000000.0}", 7));
        CHECK_EQUAL(7, ReadMember<int64_t>("{\"v\":null}", 7));
        CHECK_EQUAL(7, ReadMember<int64_t>("{\"v\":true}", 7));
        CHECK_EQUAL(7u, ReadMember<uint64_t>("{\"v\":{}}", 7u));
        CHECK(ReadMember<bool>("{\"v\":\"TRUE\"}", false));
        CHECK(ReadMember<bool>("{\"v\":NaN}", false));
        CHECK(!ReadMember<bool>("{\"v\":\"yes\"}", true));
        CHECK_EQUAL(3u, ReadMember<uint64_t>("{\"v\":3.75}", 7u));
        CHECK_EQUAL(12u, ReadMember<uint64_t>("{\"v\":\"12\"}", 7u));
        CHECK_EQUAL(0.10000000149011612, ReadMember<double>("{\"v\":\"0.1\"}", 7.0));
        CHECK_EQUAL(0, ReadMember<int16_t>("{\"v\":true}", 7));
        CHECK_EQUAL(0, ReadMember<int>("{\"v\":[1]}", 7));
        CHECK_EQUAL(0, ReadMember<uint8_t>("{\"v\":true}", 7));
        CHECK_EQUAL(1, ReadMember<uint8_t>("{\"v\":true}", 7, kTreatIntegerValueAsBoolean));
        CHECK_EQUAL(0, ReadMember<uint16_t>("{\"v\":\"False\"}", 7, kTreatIntegerValueAsBoolean));
        CHECK_EQUAL(0, ReadMember<uint16_t>("{\"v\":\"true\"}", 7));
        CHECK_EQUAL(0x5678, ReadMember<uint16_t>("{\"v\":305419896}", 7));
        CHECK_EQUAL(0, ReadMember<char>("{\"v\":\"\"}", 7));
        CHECK_EQUAL(12, ReadMember<char>("{\"v\":\"12\"}", 7));
    }

    TEST(Conversions_OfNaNAndOutOfRangeDoubles_AreDefined)
    {
        CHECK_EQUAL(0, ReadMember<int>("{\"v\":NaN}", 7));
        CHECK_EQUAL(0, ReadMember<int64_t>("{\"v\":NaN}", 7));
        // Saturated to 64 bits, then cut to the field's width.
        CHECK_EQUAL(-1, ReadMember<int>("{\"v\":1e300}", 7));
        CHECK_EQUAL(0, ReadMember<int>("{\"v\":-1e300}", 7));
        CHECK_EQUAL(std::numeric_limits<int64_t>::max(), ReadMember<int64_t>("{\"v\":1e300}", 7));
        CHECK_EQUAL(std::numeric_limits<int64_t>::min(), ReadMember<int64_t>("{\"v\":-Infinity}", 7));
        CHECK_EQUAL(std::numeric_limits<uint64_t>::max(), ReadMember<uint64_t>("{\"v\":1e300}", 7u));
        CHECK_EQUAL(15000000000000000000ULL, ReadMember<uint64_t>("{\"v\":1.5e19}", 7u));
        CHECK_EQUAL(0, ReadMember<int16_t>("{\"v\":NaN}", 7));
    }

    TEST(SixtyFourBitWithHexFlag_ReadsSixteenDigitsAndKeepsItsValueOtherwise)
    {
        CHECK_EQUAL(0x0807060504030201ULL, ReadMember<uint64_t>("{\"v\":\"0102030405060708\"}", 7u, kTransferAsHexStringInJSON));
        CHECK_EQUAL(-1, ReadMember<int64_t>("{\"v\":\"ffffffffFFFFFFFF\"}", 7, kTransferAsHexStringInJSON));
        CHECK_EQUAL(7u, ReadMember<uint64_t>("{\"v\":\"abc\"}", 7u, kTransferAsHexStringInJSON));
        CHECK_EQUAL(7u, ReadMember<uint64_t>("{\"v\":\"010203040506070x\"}", 7u, kTransferAsHexStringInJSON));
        CHECK_EQUAL(7u, ReadMember<uint64_t>("{\"v\":12}", 7u, kTransferAsHexStringInJSON));
    }

    TEST(OldNames_AreFoundWhenTheCurrentNameIsMissing)
    {
        CHECK_EQUAL(1, ReadRenamed("{\"holder\":{\"oldNameB\":1}}"));
        CHECK_EQUAL(2, ReadRenamed("{\"holder\":{\"oldNameB\":1,\"oldNameA\":2}}"));
        CHECK_EQUAL(3, ReadRenamed("{\"holder\":{\"oldNameA\":2,\"newName\":3}}"));
        CHECK_EQUAL(4, ReadRenamed("{\"holder\":{\"newName\":4,\"newName\":5}}"));
        CHECK_EQUAL(0, ReadRenamed("{\"holder\":{\"NEWNAME\":4}}"));
    }

    TEST(OldNames_AreScopedByTheEnclosingType)
    {
        AllowNameConversions conversions(false);
        RegisterAllowNameConversion(&conversions, "RenamedFieldsHolder", "oldName", "newName");
        Reader reader("{\"oldName\":1}");
        reader.SetAllowNameConversions(&conversions);
        int field = 0;
        reader.Transfer(field, "newName");
        CHECK_EQUAL(0, field);
        CHECK(!reader.DidReadLastProperty());
    }

    TEST(MissingMember_LeavesTheFieldAndReportsItNotRead)
    {
        Reader reader("{\"a\":1}");
        int field = 7;
        reader.Transfer(field, "a");
        CHECK(reader.DidReadLastProperty());
        reader.Transfer(field, "b");
        CHECK(!reader.DidReadLastProperty());
        CHECK_EQUAL(1, field);
    }

    TEST(ExcludedField_IsSkippedOnlyWhenTheReadAsks)
    {
        int field = 7;
        Reader skipping("{\"a\":1}", kSkipExcludedFromJSONFields);
        skipping.Transfer(field, "a", kExcludeFromJSONMask);
        CHECK_EQUAL(7, field);
        CHECK(!skipping.DidReadLastProperty());
        Reader reading("{\"a\":1}");
        reading.Transfer(field, "a", kExcludeFromJSONMask);
        CHECK_EQUAL(1, field);
    }

    TEST(TextThatDoesNotParse_LeavesANullRootAndEveryField)
    {
        Reader reader("{\"a\":1");
        CHECK_EQUAL(6, reader.GetParseErrorCode());
        CHECK_EQUAL(6u, reader.GetParseErrorOffset());
        CHECK(reader.GetRoot()->IsNull());
        int field = 7;
        reader.Transfer(field, "a");
        CHECK_EQUAL(7, field);
        CHECK_EQUAL(0, reader.StartSequence());
        CHECK_EQUAL(1, reader.GetDataVersion());
    }

    TEST(ValueTypes_ReadTheirMembersAndKeepThoseMissing)
    {
        Reader reader("{\"c\":{\"r\":1,\"g\":2,\"a\":4},\"p\":{\"instanceID\":5},\"q\":{},\"n\":null}");
        ColorRGBA32 color(9, 9, 9, 9);
        reader.Transfer(color, "c");
        CHECK_EQUAL(1, color.r);
        CHECK_EQUAL(2, color.g);
        CHECK_EQUAL(9, color.b);
        CHECK_EQUAL(4, color.a);
        PPtr<Object> p;
        reader.Transfer(p, "p");
        CHECK_EQUAL(5, p.GetInstanceID());
        reader.Transfer(p, "q");
        CHECK_EQUAL(0, p.GetInstanceID());
        ColorRGBA32 untouched(9, 9, 9, 9);
        reader.Transfer(untouched, "n");
        CHECK_EQUAL(9, untouched.r);
    }

    TEST(DataVersion_IsLookedUpPerLevelAndInOpenGroups)
    {
        Reader reader("{\"serializedVersion\":\"3\",\"group\":{\"inner\":{}},\"versioned\":{\"serializedVersion\":2.9}}");
        CHECK_EQUAL(3, reader.GetDataVersion());
        reader.BeginMetaGroup("group");
        reader.PushMetaFlag(kNoTransferFlags);
        // The group's node has none; the root, saved by the group, has.
        CHECK_EQUAL(3, reader.GetDataVersion());
        reader.PopMetaFlag();
        reader.EndMetaGroup();
        Versioned versioned;
        reader.Transfer(versioned, "versioned");
        CHECK_EQUAL(2, versioned.version);
        CHECK(versioned.smallerOrEqual);
    }

    TEST(Sequence_PastTheEndFindsNothing)
    {
        Reader reader("{\"array\":[1]}");
        reader.BeginMetaGroup("array");
        int field = 0;
        reader.Transfer(field, nullptr);
        reader.Transfer(field, nullptr);
        CHECK(!reader.DidReadLastProperty());
        CHECK_EQUAL(1, field);
        reader.Transfer(field, "named");
        CHECK(!reader.DidReadLastProperty());
        reader.EndMetaGroup();
        reader.Transfer(field, nullptr);
        CHECK(!reader.DidReadLastProperty());
    }

    TEST(Nesting_OfTheLimitReadsAndOneLevelMoreFails)
    {
        Reader arrays(NestedArrays(kJSONMaxNestingDepth).c_str());
        CHECK_EQUAL(0, arrays.GetParseErrorCode());
        // Down to the innermost array, whose one element is the number.
        for (int level = 1; level < kJSONMaxNestingDepth; ++level)
            arrays.BeginMetaGroup(nullptr);
        int innermost = 0;
        arrays.Transfer(innermost, nullptr);
        CHECK_EQUAL(7, innermost);
        for (int level = 1; level < kJSONMaxNestingDepth; ++level)
            arrays.EndMetaGroup();
        Reader objects(NestedObjects(kJSONMaxNestingDepth).c_str());
        CHECK_EQUAL(0, objects.GetParseErrorCode());
        CHECK_EQUAL("", CreationError(NestedObjects(kJSONMaxNestingDepth).c_str()));

        Reader deeperArrays(NestedArrays(kJSONMaxNestingDepth + 1).c_str());
        CHECK_EQUAL(16, deeperArrays.GetParseErrorCode());
        CHECK(deeperArrays.GetRoot()->IsNull());
        CHECK_EQUAL(kHandlerError, CreationError(NestedObjects(kJSONMaxNestingDepth + 1).c_str()));
    }

    TEST(Nesting_AHundredThousandDeep_FailsOnTheMainThread)
    {
        CHECK_EQUAL(kHandlerError, CreationError(NestedArrays(100000).c_str()));
    }

    TEST(Nesting_AHundredThousandDeep_FailsOnALoadingThreadStack)
    {
        DeepParse parse;
        parse.text = NestedArrays(100000);
        Thread thread;
        thread.Run(ParseDeepText, &parse, 512 * 1024);
        thread.WaitForExit(false);
        CHECK_EQUAL(kHandlerError, parse.error);
    }
}
