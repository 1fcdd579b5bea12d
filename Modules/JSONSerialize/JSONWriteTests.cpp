#include "Modules/Input/JoystickFeatureDefinition.h"
#include "Modules/JSONSerialize/Public/JSONWrite.h"
#include "Modules/XR/Subsystems/Input/Public/XRInputFeatureDefinition.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/SerializationBackend_DirectMemoryAccess/MonoPPtr.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <limits>
#include <map>
#include <stdint.h>
#include <string.h>

namespace JSONWriteTestsDetail
{
    core::string Print(const JSONWrite& writer, bool pretty)
    {
        core::string text(kMemString);
        writer.OutputToString(text, pretty);
        return text;
    }

    struct NumberCase
    {
        bool isFloat;
        double value;
        const char* text;
    };

    void NumberCases(Testing::TestCaseEmitter<NumberCase>& emitter)
    {
        const double inf = std::numeric_limits<double>::infinity();
        emitter.WithName("FloatTenth").WithValues(NumberCase{ true, 0.1, "0.10000000149011612" });
        emitter.WithName("Two").WithValues(NumberCase{ false, 2.0, "2.0" });
        emitter.WithName("NegativeZero").WithValues(NumberCase{ false, -0.0, "0.0" });
        emitter.WithName("FloatNegativeZero").WithValues(NumberCase{ true, -0.0, "0.0" });
        emitter.WithName("OneE21").WithValues(NumberCase{ false, 1e21, "1e21" });
        emitter.WithName("OneE20").WithValues(NumberCase{ false, 1e20, "100000000000000000000.0" });
        emitter.WithName("Millionth").WithValues(NumberCase{ false, 0.000001, "0.000001" });
        emitter.WithName("TenMillionth").WithValues(NumberCase{ false, 0.0000001, "1e-7" });
        emitter.WithName("OnePointFiveEMinus7").WithValues(NumberCase{ false, 1.5e-7, "1.5e-7" });
        emitter.WithName("SmallFraction").WithValues(NumberCase{ false, 0.001234, "0.001234" });
        emitter.WithName("LargeExponent").WithValues(NumberCase{ false, 1.234e100, "1.234e100" });
        emitter.WithName("Negative").WithValues(NumberCase{ false, -1.25, "-1.25" });
        emitter.WithName("NaN").WithValues(NumberCase{ false, std::numeric_limits<double>::quiet_NaN(), "NaN" });
        emitter.WithName("FloatNaN").WithValues(NumberCase{ true, std::numeric_limits<double>::quiet_NaN(), "NaN" });
        emitter.WithName("Infinity").WithValues(NumberCase{ false, inf, "Infinity" });
        emitter.WithName("MinusInfinity").WithValues(NumberCase{ false, -inf, "-Infinity" });
        emitter.WithName("FloatMinusInfinity").WithValues(NumberCase{ true, -inf, "-Infinity" });
    }

    struct StringCase
    {
        const char* value;
        const char* text;
    };

    void StringCases(Testing::TestCaseEmitter<StringCase>& emitter)
    {
        emitter.WithName("Byte01").WithValues(StringCase{ "\x01", "\"\\u0001\"" });
        emitter.WithName("Byte1F").WithValues(StringCase{ "\x1F", "\"\\u001F\"" });
        emitter.WithName("VerticalTab").WithValues(StringCase{ "\x0B", "\"\\u000B\"" });
        emitter.WithName("NamedControls").WithValues(StringCase{ "\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\"" });
        emitter.WithName("QuoteAndBackslash").WithValues(StringCase{ "a\"b\\c", "\"a\\\"b\\\\c\"" });
        emitter.WithName("SlashCopied").WithValues(StringCase{ "a/b", "\"a/b\"" });
        emitter.WithName("Utf8Copied").WithValues(StringCase{ "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "\"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\"" });
        emitter.WithName("InvalidUtf8Copied").WithValues(StringCase{ "\xFF\xC3", "\"\xFF\xC3\"" });
        emitter.WithName("DeleteCopied").WithValues(StringCase{ "\x7F", "\"\x7F\"" });
    }

    // A struct whose second field is not for text and holds fields of its own.
    struct Inner
    {
        int deep = 7;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(deep, "deep");
        }
    };

    struct WithExcludedField
    {
        int kept = 1;
        Inner excluded;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(kept, "kept");
            transfer.Transfer(excluded, "excluded", kExcludeFromJSONMask);
        }
    };

    struct HexHolder
    {
        uint64_t value = 1;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(value, "value");
        }
    };
}

using namespace JSONWriteTestsDetail;

UNIT_TEST_SUITE(JSONWrite)
{
    PARAMETRIC_TEST(NumberText_IsTheShortestRoundTripInBothForms, NumberCases, NumberCase testCase)
    {
        JSONWrite writer;
        if (testCase.isFloat)
        {
            float value = static_cast<float>(testCase.value);
            writer.Transfer(value, "v");
        }
        else
        {
            double value = testCase.value;
            writer.Transfer(value, "v");
        }
        CHECK_EQUAL(core::string("{\"v\":") + testCase.text + "}", Print(writer, false));
        CHECK_EQUAL(core::string("{\n    \"v\": ") + testCase.text + "\n}", Print(writer, true));
    }

    PARAMETRIC_TEST(StringText_EscapesQuotesBackslashesAndControlBytesOnly, StringCases, StringCase testCase)
    {
        JSONWrite writer;
        core::string value(testCase.value);
        writer.Transfer(value, "s");
        CHECK_EQUAL(core::string("{\"s\":") + testCase.text + "}", Print(writer, false));
        CHECK_EQUAL(core::string("{\n    \"s\": ") + testCase.text + "\n}", Print(writer, true));
    }

    TEST(StringWithNul_PrintsTheTextBeforeIt)
    {
        JSONWrite writer;
        core::string value("ab\0cd", 5);
        CHECK_EQUAL(5u, value.size());
        writer.Transfer(value, "s");
        CHECK_EQUAL("{\"s\":\"ab\"}", Print(writer, false));
    }

    TEST(MemberNames_AreEscapedAndNotComparedWithEachOther)
    {
        JSONWrite writer;
        int one = 1, two = 2;
        writer.Transfer(one, "a\"b");
        writer.Transfer(two, "a\"b");
        CHECK_EQUAL("{\"a\\\"b\":1,\"a\\\"b\":2}", Print(writer, false));
    }

    TEST(Char_IsTakenAsSignedAndPrintedAsUnsigned32Bit)
    {
        JSONWrite writer;
        char byte = static_cast<char>(0xFF);
        writer.Transfer(byte, "c");
        CHECK_EQUAL("{\"c\":4294967295}", Print(writer, false));
    }

    TEST(EmptyDocument_PrintsEmptyObjectInBothForms)
    {
        JSONWrite writer;
        CHECK_EQUAL("{}", Print(writer, false));
        CHECK_EQUAL("{}", Print(writer, true));
    }

    TEST(Pretty_PutsEveryMemberOnALineOfItsOwn)
    {
        JSONWrite writer;
        int a = 1;
        dynamic_array<int> b;
        writer.Transfer(a, "a");
        writer.Transfer(b, "b");
        CHECK_EQUAL("{\n    \"a\": 1,\n    \"b\": []\n}", Print(writer, true));
    }

    TEST(Pretty_IndentsNestedContainersByFourSpacesPerLevel)
    {
        JSONWrite writer;
        Vector3f position(1, 2, 3);
        dynamic_array<int> values;
        values.push_back(4);
        values.push_back(5);
        std::map<int, core::string> empty;
        writer.Transfer(position, "p");
        writer.Transfer(values, "v");
        writer.BeginMetaGroup("g");
        writer.TransferSTLStyleMapAsObject(empty);
        writer.EndMetaGroup();
        CHECK_EQUAL("{\n    \"p\": {\n        \"x\": 1.0,\n        \"y\": 2.0,\n        \"z\": 3.0\n    },\n"
                    "    \"v\": [\n        4,\n        5\n    ],\n    \"g\": {}\n}",
            Print(writer, true));
    }

    TEST(Printing_TwiceGivesTheSameText)
    {
        JSONWrite writer;
        int a = 1;
        writer.Transfer(a, "a");
        const core::string compact = Print(writer, false);
        const core::string pretty = Print(writer, true);
        CHECK_EQUAL(compact, Print(writer, false));
        CHECK_EQUAL(pretty, Print(writer, true));
        CHECK_EQUAL("{\"a\":1}", compact);
    }

    TEST(OutputToString_ReplacesTheTextAndKeepsTheLabel)
    {
        JSONWrite writer;
        core::string out("previous text", kMemTempAlloc);
        writer.OutputToString(out, false);
        CHECK_EQUAL("{}", out);
        CHECK_EQUAL(kMemTempAlloc.identifier, out.get_memory_label().identifier);
    }

    TEST(ExcludeFlag_LeavesOutTheFieldAndWhatIsInsideOnlyWhenTheWriteAsks)
    {
        WithExcludedField value;
        JSONWrite skipping(kSkipExcludedFromJSONFields);
        skipping.Transfer(value, "v");
        CHECK_EQUAL("{\"v\":{\"kept\":1}}", Print(skipping, false));

        JSONWrite keeping;
        keeping.Transfer(value, "v");
        CHECK_EQUAL("{\"v\":{\"kept\":1,\"excluded\":{\"deep\":7}}}", Print(keeping, false));
    }

    TEST(ArrayWithExcludeFlag_SkipsItsElements)
    {
        JSONWrite writer(kSkipExcludedFromJSONFields);
        dynamic_array<int> values;
        values.push_back(1);
        writer.TransferSTLStyleArray(values, kExcludeFromJSONMask);
        CHECK_EQUAL("[]", Print(writer, false));
    }

    TEST(UInt8WithBooleanFlag_PrintsTrueOrFalse)
    {
        JSONWrite writer;
        uint8_t one = 1, zero = 0, seven = 7;
        writer.Transfer(one, "one", kTreatIntegerValueAsBoolean);
        writer.Transfer(zero, "zero", kTreatIntegerValueAsBoolean);
        writer.Transfer(seven, "seven", kTreatIntegerValueAsBoolean);
        writer.Transfer(one, "number");
        CHECK_EQUAL("{\"one\":true,\"zero\":false,\"seven\":true,\"number\":1}", Print(writer, false));
    }

    TEST(SixtyFourBitWithHexFlag_PrintsItsBytesInMemoryOrder)
    {
        JSONWrite writer;
        uint64_t one = 1;
        int64_t minusTwo = -2;
        uint64_t pattern = 0x0123456789ABCDEFULL;
        writer.Transfer(one, "one", kTransferAsHexStringInJSON);
        writer.Transfer(minusTwo, "minusTwo", kTransferAsHexStringInJSON);
        writer.Transfer(pattern, "pattern", kTransferAsHexStringInJSON);
        writer.Transfer(one, "plain");
        CHECK_EQUAL("{\"one\":\"0100000000000000\",\"minusTwo\":\"feffffffffffffff\",\"pattern\":\"efcdab8967452301\",\"plain\":1}",
            Print(writer, false));
    }

    TEST(HexFlag_OfAnEnclosingLevelHoldsForTheValuesInside)
    {
        JSONWrite writer;
        HexHolder holder;
        writer.Transfer(holder, "holder", kTransferAsHexStringInJSON);
        core::hash_map<core::string, uint64_t> counts;
        counts[core::string("n")] = 1;
        writer.BeginMetaGroup("counts");
        writer.PushMetaFlag(kTransferAsHexStringInJSON);
        writer.TransferSTLStyleMapAsObject(counts);
        writer.PopMetaFlag();
        writer.EndMetaGroup();
        CHECK_EQUAL("{\"holder\":{\"value\":\"0100000000000000\"},\"counts\":{\"n\":\"0100000000000000\"}}", Print(writer, false));
    }

    TEST(MonoPPtr_WithoutFileIdentifiers_HoldsTheInstanceIdentifier)
    {
        JSONWrite writer;
        MonoPPtr reference;
        reference.m_InstanceID = 5;
        writer.Transfer(reference, "ref");
        CHECK_EQUAL("{\"ref\":{\"m_FileID\":5,\"m_PathID\":0}}", Print(writer, false));
    }

    TEST(PPtr_IsItsInstanceIdentifierWhateverTheFlags)
    {
        JSONWrite writer(kReadWriteFromSerializedFile);
        PPtr<Object> reference(12);
        writer.Transfer(reference, "ref");
        CHECK_EQUAL("{\"ref\":{\"instanceID\":12}}", Print(writer, false));
    }

    TEST(ValueTypes_WriteTheirMembers)
    {
        JSONWrite writer;
        ColorRGBA32 color(1, 2, 3, 4);
        Rectf rect(1, 2, 3, 4);
        RectT<int> intRect(1, 2, 3, 4);
        AABB box(Vector3f(0, 1, 2), Vector3f(0.5f, 0.5f, 0.5f));
        writer.Transfer(color, "color");
        writer.Transfer(rect, "rect");
        writer.Transfer(intRect, "intRect");
        writer.Transfer(box, "box");
        CHECK_EQUAL("{\"color\":{\"r\":1,\"g\":2,\"b\":3,\"a\":4},"
                    "\"rect\":{\"serializedVersion\":\"2\",\"x\":1.0,\"y\":2.0,\"width\":3.0,\"height\":4.0},"
                    "\"intRect\":{\"x\":1,\"y\":2,\"width\":3,\"height\":4},"
                    "\"box\":{\"m_Center\":{\"x\":0.0,\"y\":1.0,\"z\":2.0},\"m_Extent\":{\"x\":0.5,\"y\":0.5,\"z\":0.5}}}",
            Print(writer, false));
    }

    TEST(AnimationCurve_WritesItsVersionsBeforeItsMembers)
    {
        JSONWrite writer;
        AnimationCurve curve;
        Keyframe key(1.0f, 2.0f);
        key.inWeight = 0.5f;
        key.outWeight = 0.25f;
        curve.AddKey(key);
        curve.m_PreInfinity = 2;
        curve.m_PostInfinity = 8;
        curve.m_RotationOrder = 4;
        writer.Transfer(curve, "curve");
        CHECK_EQUAL("{\"curve\":{\"serializedVersion\":\"2\",\"m_Curve\":[{\"serializedVersion\":\"3\",\"time\":1.0,\"value\":2.0,"
                    "\"inSlope\":0.0,\"outSlope\":0.0,\"weightedMode\":0,\"inWeight\":0.5,\"outWeight\":0.25}],"
                    "\"m_PreInfinity\":2,\"m_PostInfinity\":8,\"m_RotationOrder\":4}}",
            Print(writer, false));
    }

    TEST(JoystickFeatures_WriteTheMembersOfTheirFeatureType)
    {
        JSONWrite writer;
        dynamic_array<JoystickFeatureDefinition> features;
        JoystickFeatureDefinition feature;
        feature.offset = 8;
        feature.featureSize = 2;
        feature.bit = 3;
        feature.usageHint = 4;
        feature.min = -5;
        feature.max = 6;
        for (int32_t type : { 1, 3, 4, 2 })
        {
            feature.featureType = type;
            features.push_back(feature);
        }
        writer.Transfer(features, "features");
        CHECK_EQUAL("{\"features\":["
                    "{\"offset\":8,\"featureSize\":2,\"featureType\":1,\"usageHint\":4,\"min\":-5,\"max\":6},"
                    "{\"offset\":8,\"featureSize\":2,\"featureType\":3,\"usageHint\":4,\"bit\":3},"
                    "{\"offset\":8,\"featureSize\":2,\"featureType\":4,\"usageHint\":4,\"min\":-5,\"max\":6},"
                    "{\"offset\":8,\"featureSize\":2,\"featureType\":2}]}",
            Print(writer, false));
    }

    TEST(XRInputFeature_WritesNameUsagesTypeAndSize)
    {
        JSONWrite writer;
        XRInputFeatureDefinition feature;
        feature.name = "trigger";
        XRInputFeatureUsageId usage;
        usage.content = "Trigger";
        usage.id = 4000000000u;
        feature.usageHints.push_back(usage);
        feature.featureType = 3;
        feature.customSize = 16;
        writer.Transfer(feature, "feature");
        CHECK_EQUAL("{\"feature\":{\"name\":\"trigger\",\"usageHints\":[{\"content\":\"Trigger\",\"id\":4000000000}],"
                    "\"featureType\":3,\"customSize\":16}}",
            Print(writer, false));
    }

    TEST(MapsAsObjects_OfUnsignedKeysAndEmptyMaps)
    {
        JSONWrite writer;
        core::hash_map<unsigned int, unsigned int> counts;
        counts[4000000000u] = 2;
        std::map<core::string, int> empty;
        writer.BeginMetaGroup("counts");
        writer.TransferSTLStyleMapAsObject(counts);
        writer.EndMetaGroup();
        writer.BeginMetaGroup("empty");
        writer.TransferSTLStyleMapAsObject(empty);
        writer.EndMetaGroup();
        CHECK_EQUAL("{\"counts\":{\"4000000000\":2},\"empty\":{}}", Print(writer, false));
    }

    TEST(MapInPairForm_WithStringKeys)
    {
        JSONWrite writer;
        std::map<core::string, unsigned int> map;
        map["a"] = 1;
        writer.Transfer(map, "map");
        CHECK_EQUAL("{\"map\":[{\"first\":\"a\",\"second\":1}]}", Print(writer, false));
    }

    TEST(Unwrap_WithAnUnknownNameOrANonObjectRoot_ChangesNothing)
    {
        JSONWrite writer;
        int a = 1;
        writer.Transfer(a, "a");
        writer.Unwrap("b");
        writer.Unwrap("");
        CHECK_EQUAL("{\"a\":1}", Print(writer, false));
        writer.Unwrap("a");
        CHECK_EQUAL("1", Print(writer, false));
        writer.Unwrap(nullptr);
        CHECK_EQUAL("1", Print(writer, false));
    }

    TEST(Unwrap_TakesTheFirstMemberOfThatName)
    {
        JSONWrite writer;
        int one = 1, two = 2;
        writer.Transfer(one, "ab");
        writer.Transfer(two, "a");
        writer.Transfer(one, "a");
        writer.Unwrap("a");
        CHECK_EQUAL("2", Print(writer, false));
    }

    TEST(UnnamedGroup_IsAnElementInASequenceAndAnEmptyNameInAnObject)
    {
        JSONWrite writer;
        int x = 1;
        writer.BeginMetaGroup("list");
        writer.StartSequence(1);
        writer.BeginMetaGroup(nullptr);
        writer.Transfer(x, "x");
        writer.EndMetaGroup();
        writer.EndMetaGroup();
        writer.BeginMetaGroup(nullptr);
        writer.EndMetaGroup();
        CHECK_EQUAL("{\"list\":[{\"x\":1}],\"\":{}}", Print(writer, false));
    }

    TEST(Groups_NestedDeeperThanTheReservedStack_KeepTheirContent)
    {
        JSONWrite writer;
        const int depth = 100;
        core::string expected(kMemString);
        for (int i = 0; i < depth; ++i)
        {
            writer.BeginMetaGroup("g");
            expected.append("{\"g\":");
        }
        int leaf = 3;
        writer.Transfer(leaf, "leaf");
        for (int i = 0; i < depth; ++i)
            writer.EndMetaGroup();
        expected.append("{\"leaf\":3}");
        for (int i = 0; i < depth; ++i)
            expected.append("}");
        CHECK_EQUAL(expected, Print(writer, false));
    }

    TEST(GroupLeftOpen_IsNotPrinted)
    {
        JSONWrite writer;
        int x = 1;
        writer.Transfer(x, "x");
        writer.BeginMetaGroup("open");
        writer.Transfer(x, "inside");
        CHECK_EQUAL("{\"x\":1}", Print(writer, false));
    }

    TEST(ValueAppendedToAStringNode_IsDroppedWithAnError)
    {
        JSONWrite writer;
        writer.TransferStringToCurrentNode("text");
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Unexpected node type.");
        int x = 1;
        writer.Transfer(x, "x");
        CHECK_EQUAL("\"text\"", Print(writer, false));
    }

    TEST(SetVersion_WritesEveryCallAsAString)
    {
        JSONWrite writer;
        writer.SetVersion(-3);
        writer.SetVersion(12);
        CHECK_EQUAL("{\"serializedVersion\":\"-3\",\"serializedVersion\":\"12\"}", Print(writer, false));
    }
}
