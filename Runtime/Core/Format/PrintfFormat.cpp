#include "Runtime/Core/Format/PrintfFormat.h"

#include "Runtime/Core/Format/FormatLimits.h"
#include "Runtime/Core/Format/FormatScratchBuffer.h"
#include "Runtime/Core/Format/ScopedCLocale.h"

#include <stdio.h>
#include <string.h>

namespace
{
    const int kFormatBufferSize = 10240;
    const int kFormatStringBufferSize = kFormatBufferSize + 1;

    // One walk over the format: measures when output is null, writes
    // otherwise. Returns the output length without the terminator.
    size_t ExpandOrdered(const char* format, const FormatOrderedData& data, char* output)
    {
        size_t written = 0;
        const auto emit = [&](const char* text, size_t count) {
            if (output != nullptr && count != 0)
                memcpy(output + written, text, count);
            written += count;
        };

        const char* p = format;
        while (*p != 0)
        {
            const char c = *p;
            if ((c == '{' || c == '}') && p[1] == c)
            {
                emit(p, 1);
                p += 2;
                continue;
            }
            if (c != '{')
            {
                emit(p, 1);
                ++p;
                continue;
            }

            // The placeholder runs to the next '}', or to the end without one.
            const char* close = strchr(p + 1, '}');
            const char* const end = close != nullptr ? close + 1 : p + strlen(p);
            const char digit = p[1];
            if (digit >= '0' && digit <= '9')
            {
                const int index = digit - '0';
                if (index < data.count)
                    emit(data.arguments[index], data.lengths[index]);
                else
                    emit(p, size_t(end - p));
            }
            p = end;
        }
        return written;
    }
}

// A format asking for a width or precision past the bound is malformed: it
// fails like an output error of the C library, before any output is made.
core::string VFormat(const char* format, va_list arguments)
{
    if (core::HasOutOfRangePrintfWidth(format))
        return core::string();
    char buffer[kFormatBufferSize];
    int length;
    {
        ScopedCLocale cLocale;
        length = vsnprintf(buffer, sizeof(buffer), format, arguments);
    }
    if (length < 0)
        return core::string();
    // A "%c" of zero ends the text early, as it would for any C string.
    return core::string(buffer, strnlen(buffer, sizeof(buffer) - 1));
}

core::string Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    core::string result = VFormat(format, arguments);
    va_end(arguments);
    return result;
}

int FormatBuffer(char* buffer, int size, const char* format, va_list arguments)
{
    if (buffer == nullptr || size < 1)
        return 0;
    if (core::HasOutOfRangePrintfWidth(format))
    {
        buffer[0] = 0;
        return -1;
    }

    va_list copy;
    va_copy(copy, arguments);
    int length;
    {
        ScopedCLocale cLocale;
        length = vsnprintf(buffer, size_t(size), format, copy);
    }
    va_end(copy);

    // After an output error the buffer's contents are unspecified.
    buffer[size - 1] = 0;
    if (length < 0)
        return length;
    return length < size ? length : size;
}

int FormatBuffer(char* buffer, int size, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = FormatBuffer(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

int FormatLength(const char* format, va_list arguments)
{
    if (core::HasOutOfRangePrintfWidth(format))
        return -1;
    va_list copy;
    va_copy(copy, arguments);
    int length;
    {
        ScopedCLocale cLocale;
        length = vsnprintf(nullptr, 0, format, copy);
    }
    va_end(copy);
    return length < 0 ? -1 : length;
}

core::string FormatString(const char* format, ...)
{
    char buffer[kFormatStringBufferSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatBuffer(buffer, kFormatStringBufferSize, format, arguments);
    va_end(arguments);

    if (length <= 0)
        return core::string();
    return core::string(buffer, size_t(length < kFormatBufferSize ? length : kFormatBufferSize), kMemTempAlloc);
}

core::string FormatStringUnlimited(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    core::string result(kMemTempAlloc);
    const int length = FormatLength(format, arguments);
    if (length > 0)
    {
        result.resize(size_t(length));
        // The string keeps room for its terminator behind the characters.
        FormatBuffer(result.begin(), length + 1, format, arguments);
    }
    va_end(arguments);
    return result;
}

core::string FormatOrdered(const char* format, ...)
{
    FormatOrderedData data;
    data.count = 0;
    data.size = 0;

    va_list arguments;
    va_start(arguments, format);
    while (data.count < FormatOrderedData::kMaxArguments)
    {
        const char* const argument = va_arg(arguments, const char*);
        if (argument == nullptr)
            break;
        data.arguments[data.count] = argument;
        data.lengths[data.count] = strlen(argument);
        ++data.count;
    }
    va_end(arguments);

    if (format == nullptr)
        return core::string();
    if (data.count == 0)
        return core::string(format);

    data.size = ExpandOrdered(format, data, nullptr) + 1;
    FormatScratchBuffer scratch(data.size);
    const size_t length = ExpandOrdered(format, data, scratch.Get());
    return core::string(scratch.Get(), length);
}
