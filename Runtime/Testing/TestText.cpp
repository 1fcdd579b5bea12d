#include "Runtime/Testing/TestText.h"

#include <stdio.h>
#include <string.h>

namespace Testing
{
    namespace detail
    {
        namespace
        {
            char FoldCase(char c)
            {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }

            // Length of the valid UTF-8 sequence starting at text, 0 when there is none.
            size_t ValidUtf8SequenceLength(unsigned char const* text)
            {
                const unsigned char lead = text[0];
                size_t length;
                unsigned int codePoint;
                if (lead >= 0xC2 && lead <= 0xDF)
                {
                    length = 2;
                    codePoint = lead & 0x1Fu;
                }
                else if (lead >= 0xE0 && lead <= 0xEF)
                {
                    length = 3;
                    codePoint = lead & 0x0Fu;
                }
                else if (lead >= 0xF0 && lead <= 0xF4)
                {
                    length = 4;
                    codePoint = lead & 0x07u;
                }
                else
                    return 0;

                for (size_t i = 1; i < length; ++i)
                {
                    // A terminating zero is not a continuation byte, so this never reads past it.
                    if ((text[i] & 0xC0u) != 0x80u)
                        return 0;
                    codePoint = (codePoint << 6) | (text[i] & 0x3Fu);
                }

                const bool overlong = (length == 3 && codePoint < 0x800u) || (length == 4 && codePoint < 0x10000u);
                const bool surrogate = codePoint >= 0xD800u && codePoint <= 0xDFFFu;
                if (overlong || surrogate || codePoint > 0x10FFFFu)
                    return 0;
                return length;
            }
        }

        core::string EscapeTestName(char const* text)
        {
            static char const kHexDigits[] = "0123456789ABCDEF";
            core::string escaped;
            unsigned char const* c = reinterpret_cast<unsigned char const*>(text);
            while (*c != '\0')
            {
                if (*c >= 32 && *c <= 126)
                {
                    escaped += static_cast<char>(*c++);
                    continue;
                }
                const size_t sequence = ValidUtf8SequenceLength(c);
                if (sequence != 0)
                {
                    escaped.append(reinterpret_cast<char const*>(c), sequence);
                    c += sequence;
                    continue;
                }
                escaped += '%';
                escaped += kHexDigits[*c >> 4];
                escaped += kHexDigits[*c & 0xF];
                ++c;
            }
            return escaped;
        }

        core::string ToLowerText(core::string const& text)
        {
            core::string lower(text);
            for (size_t i = 0; i < lower.size(); ++i)
                lower[i] = FoldCase(lower[i]);
            return lower;
        }

        bool BeginsWithIgnoringCase(char const* text, char const* prefix)
        {
            for (; *prefix != '\0'; ++text, ++prefix)
            {
                if (FoldCase(*text) != FoldCase(*prefix))
                    return false;
            }
            return true;
        }

        bool BeginsWith(char const* text, char const* prefix)
        {
            return strncmp(text, prefix, strlen(prefix)) == 0;
        }

        core::string FormatTextV(char const* format, va_list arguments)
        {
            va_list measure;
            va_copy(measure, arguments);
            const int length = vsnprintf(nullptr, 0, format, measure);
            va_end(measure);
            if (length < 0)
                return core::string(format);

            core::string text;
            text.resize(static_cast<size_t>(length));
            vsnprintf(&*text.begin(), static_cast<size_t>(length) + 1, format, arguments);
            return text;
        }

        core::string FormatText(char const* format, ...)
        {
            va_list arguments;
            va_start(arguments, format);
            core::string text = FormatTextV(format, arguments);
            va_end(arguments);
            return text;
        }
    }
}
