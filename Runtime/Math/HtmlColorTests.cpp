#include "Runtime/Math/HtmlColor.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(HtmlColor)
{
    TEST(TryParseHtmlColor_AcceptsTheHexFormsAndNames)
    {
        struct Case { const char* text; ColorRGBA32 expected; };
        const Case cases[] =
        {
            { "#F0A", ColorRGBA32(255, 0, 170, 255) },
            { "#F0A8", ColorRGBA32(255, 0, 170, 136) },
            { "#ff00", ColorRGBA32(255, 255, 0, 0) },
            { "#12aB56", ColorRGBA32(0x12, 0xAB, 0x56, 255) },
            { "#FF000080", ColorRGBA32(255, 0, 0, 128) },
            { "RED", ColorRGBA32(255, 0, 0, 255) },
            { "Red", ColorRGBA32(255, 0, 0, 255) },
            { "darkblue", ColorRGBA32(0, 0, 160, 255) },
            { "grey", ColorRGBA32(128, 128, 128, 255) },
            { "Transparent", ColorRGBA32(0, 0, 0, 0) },
        };
        for (const Case& c : cases)
        {
            ColorRGBA32 out(1, 2, 3, 4);
            CHECK(TryParseHtmlColor(core::string(c.text), out));
            CHECK(c.expected == out);
        }
    }

    TEST(TryParseHtmlColor_RejectsOtherTexts_AndLeavesWhite)
    {
        const char* const texts[] = { "", "#", "#1", "#12", "#12345", "#1234567", "#GG0000", "#1234567890", "gray", "red ", "#12 456" };
        for (const char* text : texts)
        {
            ColorRGBA32 out(1, 2, 3, 4);
            CHECK(!TryParseHtmlColor(core::string(text), out));
            CHECK(ColorRGBA32(255, 255, 255, 255) == out);
        }
    }

    TEST(NamedColours_AreTwentyThreeInLookupOrder)
    {
        CHECK_EQUAL("red", kFormattingHTMLColorStrings[0]);
        CHECK_EQUAL("transparent", kFormattingHTMLColorStrings[22]);
        CHECK(kFormattingHTMLColorValues[20] == kFormattingHTMLColorValues[1]);   // aqua is cyan
        CHECK(kFormattingHTMLColorValues[21] == kFormattingHTMLColorValues[8]);   // magenta is fuchsia
    }
}
