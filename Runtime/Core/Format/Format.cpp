#include "Runtime/Core/Format/Format.h"

#include "Runtime/Core/Format/FormatLimits.h"
#include "Runtime/Core/Format/FormatOutput.h"
#include "Runtime/Core/Format/NumberConversion.h"

#include <string.h>

namespace core
{
    namespace
    {
        inline bool IsBrace(char c) { return c == '{' || c == '}'; }
        inline bool IsIndexDigit(char c) { return c >= '0' && c <= '9'; }

        // Each doubled brace becomes one, scanning from the end.
        void ReduceDoubledBraces(core::string& text)
        {
            char* const data = text.begin();
            size_t size = text.size();
            size_t i = size;
            while (i > 1)
            {
                if (IsBrace(data[i - 1]) && data[i - 2] == data[i - 1])
                {
                    memmove(data + i - 1, data + i, size - i);
                    --size;
                    i -= 2;
                }
                else
                    --i;
            }
            text.resize(size);
        }

        int FindArgument(core::string_ref name, const FormatArgs& arguments)
        {
            const int count = arguments.Count();
            if (!name.empty() && IsIndexDigit(name[0]))
            {
                // StringToInt of a text that starts with a digit, wrapping alike.
                unsigned int value = 0;
                for (size_t i = 0; i < name.size() && IsIndexDigit(name[i]); ++i)
                    value = value * 10u + unsigned(name[i] - '0');
                const int index = int(value);
                return index >= 0 && index < count ? index : -1;
            }
            if (!arguments.ContainsNamedArguments())
                return -1;
            for (int i = 0; i < count; ++i)
            {
                const NamedFormatArg* const named = arguments.GetAsNamedArgument(i);
                if (named != nullptr && named->name != nullptr && name == named->name)
                    return i;
            }
            return -1;
        }

        // Spaces before (positive alignment) or after (negative) the text
        // appended from start on, up to the alignment's width.
        void Align(core::string& output, size_t start, int alignment)
        {
            const size_t width = alignment < 0 ? size_t(-int64_t(alignment)) : size_t(alignment);
            const size_t written = output.size() - start;
            if (written >= width)
                return;
            const size_t padding = width - written;
            char* const end = format_detail::AppendUninitialized(output, padding);
            if (alignment < 0)
            {
                memset(end, ' ', padding);
                return;
            }
            char* const text = end - written;
            memmove(text + padding, text, written);
            memset(text, ' ', padding);
        }

        // placeholder is the text between the braces, doubled braces reduced.
        void FormatPlaceholder(core::string& output, core::string_ref placeholder, const FormatArgs& arguments)
        {
            // name[,alignment][:format]; a ':' before the first ','
            // belongs to the name.
            const char* const text = placeholder.data();
            const size_t size = placeholder.size();
            const size_t npos = core::string_ref::npos;
            size_t comma = npos;
            size_t colon = npos;
            for (size_t i = 0; i < size; ++i)
            {
                if (text[i] == ',' && comma == npos)
                {
                    comma = i;
                    colon = npos;
                }
                else if (text[i] == ':' && colon == npos)
                {
                    colon = i;
                    if (comma != npos)
                        break;
                }
            }

            const size_t nameEnd = comma != npos ? comma : (colon != npos ? colon : size);
            const core::string_ref name(text, nameEnd);
            int alignment = 0;
            bool malformed = false;
            if (comma != npos)
            {
                const size_t alignmentEnd = colon != npos ? colon : size;
                const core::string_ref alignmentText(text + comma + 1, alignmentEnd - comma - 1);
                malformed = IsFormatWidthOutOfRange(alignmentText);
                alignment = StringToInt(alignmentText);
            }
            const core::string_ref valueFormat = colon != npos ? core::string_ref(text + colon + 1, size - colon - 1) : core::string_ref();
            // The precision after the format letter falls under the same bound.
            malformed = malformed || (valueFormat.size() > 1 && IsFormatWidthOutOfRange(valueFormat.substr(1)));

            const int index = malformed ? -1 : FindArgument(name, arguments);
            if (index < 0)
            {
                // Unresolved or malformed: stays visible as written.
                format_detail::AppendText(output, "{", 1);
                format_detail::AppendText(output, placeholder.data(), placeholder.size());
                format_detail::AppendText(output, "}", 1);
                return;
            }

            const size_t start = output.size();
            arguments.FormatArgTo(output, index, valueFormat);
            if (alignment != 0)
                Align(output, start, alignment);
        }
    }

    namespace detail
    {
        core::string FormatInternal(core::string_ref format, const FormatArgs& arguments)
        {
            core::string result(kMemTempAlloc);
            FormatToInternal(result, format, arguments);
            return result;
        }

        void FormatToInternal(core::string& output, core::string_ref format, const FormatArgs& arguments)
        {
            const char* const text = format.data();
            const size_t length = format.size();
            if (output.capacity() <= length)
                output.reserve(length);
            if (length == 0)
                return;

            // Literal runs are appended whole, whenever a brace interrupts them.
            size_t literal = 0;
            size_t i = 0;
            while (i < length)
            {
                const char c = text[i];
                if (!IsBrace(c))
                {
                    ++i;
                    continue;
                }
                format_detail::AppendText(output, text + literal, i - literal);

                if (i + 1 < length && text[i + 1] == c)
                {
                    format_detail::AppendText(output, text + i, 1);
                    i += 2;
                }
                else if (c == '}' || i + 1 == length)
                {
                    format_detail::AppendText(output, text + i, 1);
                    ++i;
                }
                else
                {
                    // The placeholder ends at the first '}' that is not doubled;
                    // doubled braces inside it are skipped as pairs.
                    size_t end = i + 1;
                    bool hasDoubledBraces = false;
                    while (end < length)
                    {
                        if (IsBrace(text[end]) && end + 1 < length && text[end + 1] == text[end])
                        {
                            hasDoubledBraces = true;
                            end += 2;
                        }
                        else if (text[end] == '}')
                            break;
                        else
                            ++end;
                    }
                    if (end >= length)
                    {
                        // Never closed: the rest of the format as it is.
                        format_detail::AppendText(output, text + i, length - i);
                        return;
                    }
                    const core::string_ref placeholder(text + i + 1, end - i - 1);
                    if (hasDoubledBraces)
                    {
                        // Only a placeholder with escaped braces needs a copy of its own.
                        core::string reduced(placeholder, kMemTempAlloc);
                        ReduceDoubledBraces(reduced);
                        FormatPlaceholder(output, core::string_ref(reduced.data(), reduced.size()), arguments);
                    }
                    else
                        FormatPlaceholder(output, placeholder, arguments);
                    i = end + 1;
                }
                literal = i;
            }
            format_detail::AppendText(output, text + literal, length - literal);
        }
    }

    void FormatValueTo(core::string& output, const NamedFormatArg& argument, core::string_ref valueFormat)
    {
        argument.formatter(output, valueFormat, argument.value.bytes);
    }
}
