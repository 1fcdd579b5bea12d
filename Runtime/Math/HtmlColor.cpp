#include "Runtime/Math/HtmlColor.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/Word.h"

const char* const kFormattingHTMLColorStrings[kFormattingHTMLColorCount] =
{
    "red", "cyan", "blue", "darkblue", "lightblue", "purple", "yellow", "lime", "fuchsia", "white", "silver", "grey",
    "black", "orange", "brown", "maroon", "green", "olive", "navy", "teal", "aqua", "magenta", "transparent"
};

const ColorRGBA32 kFormattingHTMLColorValues[kFormattingHTMLColorCount] =
{
    ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 255, 255), ColorRGBA32(0, 0, 255, 255), ColorRGBA32(0, 0, 160, 255),
    ColorRGBA32(173, 216, 230, 255), ColorRGBA32(128, 0, 128, 255), ColorRGBA32(255, 255, 0, 255), ColorRGBA32(0, 255, 0, 255),
    ColorRGBA32(255, 0, 255, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(192, 192, 192, 255), ColorRGBA32(128, 128, 128, 255),
    ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 165, 0, 255), ColorRGBA32(165, 42, 42, 255), ColorRGBA32(128, 0, 0, 255),
    ColorRGBA32(0, 128, 0, 255), ColorRGBA32(128, 128, 0, 255), ColorRGBA32(0, 0, 128, 255), ColorRGBA32(0, 128, 128, 255),
    ColorRGBA32(0, 255, 255, 255), ColorRGBA32(255, 0, 255, 255), ColorRGBA32(0, 0, 0, 0)
};

namespace
{
    // ASCII letters folded to lower case, other bytes as they are.
    bool EqualsIgnoringCase(const char* a, size_t length, const char* b)
    {
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        size_t i = 0;
        for (; i < length && b[i] != '\0'; ++i)
        {
            if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
                return false;
        }
        return i == length && b[i] == '\0';
    }
}

bool TryParseHtmlColor(const core::string& text, ColorRGBA32& out)
{
    out = ColorRGBA32(255, 255, 255, 255);
    const char* chars = text.c_str();
    const size_t length = text.size();

    if (length == 0 || chars[0] != '#')
    {
        for (int i = 0; i < kFormattingHTMLColorCount; ++i)
        {
            if (EqualsIgnoringCase(chars, length, kFormattingHTMLColorStrings[i]))
            {
                out = kFormattingHTMLColorValues[i];
                return true;
            }
        }
        return false;
    }

    if (length > 9)
        return false;
    int digits[8];
    for (size_t i = 1; i < length; ++i)
    {
        digits[i - 1] = HexDigitValue(chars[i]);
        if (digits[i - 1] < 0)
            return false;
    }

    // Short forms stand for every digit written twice: F0A is FF00AA.
    uint8_t bytes[4] = { 255, 255, 255, 255 };
    int byteCount;
    if (length == 4 || length == 5)
    {
        byteCount = static_cast<int>(length) - 1;
        for (int i = 0; i < byteCount; ++i)
            bytes[i] = static_cast<uint8_t>(digits[i] * 16 + digits[i]);
    }
    else if (length == 7 || length == 9)
    {
        byteCount = static_cast<int>(length - 1) / 2;
        for (int i = 0; i < byteCount; ++i)
            bytes[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    else
    {
        return false;
    }

    out = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
