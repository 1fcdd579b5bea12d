#include "Runtime/Utilities/Base64.h"

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>

namespace
{
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // Decoder classes beside the values 0 to 63.
    const unsigned char kInvalid = 0xFF;
    const unsigned char kSkip = 0xFE;
    const unsigned char kEndOfGroup = 0xFD;

    struct DecodeTable
    {
        unsigned char classes[256];
    };

    constexpr DecodeTable MakeDecodeTable()
    {
        DecodeTable table{};
        for (int i = 0; i < 256; ++i)
            table.classes[i] = kInvalid;
        for (int i = 0; i < 64; ++i)
            table.classes[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        table.classes[static_cast<unsigned char>('=')] = kEndOfGroup;
        const char skipped[] = { '\0', '\t', '\n', '\v', '\f', '\r', ' ' };
        for (char c : skipped)
            table.classes[static_cast<unsigned char>(c)] = kSkip;
        return table;
    }

    constexpr DecodeTable kDecodeTable = MakeDecodeTable();

    size_t EncodedSize(size_t sourceLength, size_t lineLength)
    {
        const size_t size = (sourceLength + 2) / 3 * 4;
        return lineLength != 0 ? size + (size - 1) / lineLength : size;
    }

    // Values in the text, white space and "=" not counted; 0 at an invalid
    // character.
    size_t CountValues(const char* text, size_t textLength)
    {
        size_t count = 0;
        for (size_t i = 0; i < textLength; ++i)
        {
            const unsigned char value = kDecodeTable.classes[static_cast<unsigned char>(text[i])];
            if (value == kInvalid)
                return 0;
            if (value < 64)
                ++count;
        }
        return count;
    }

    size_t PreciseDecodedSize(const char* text, size_t textLength)
    {
        const size_t count = CountValues(text, textLength);
        const size_t rest = count % 4;
        return count / 4 * 3 + (rest >= 2 ? rest - 1 : 0);
    }
}

int Base64CharacterValue(char c)
{
    const unsigned char value = kDecodeTable.classes[static_cast<unsigned char>(c)];
    return value < 64 ? int(value) : -1;
}

size_t Base64Encode(const unsigned char* source, size_t sourceLength, char* output, size_t outputCapacity, size_t lineLength)
{
    if (sourceLength == 0)
        return 0;
    const size_t size = EncodedSize(sourceLength, lineLength);
    if (source == nullptr || output == nullptr || outputCapacity == 0)
        return size;
    if (outputCapacity < size)
        return 0;

    size_t written = 0;
    size_t column = 0;
    auto put = [&](char c) {
        if (lineLength != 0 && column == lineLength)
        {
            output[written++] = '\n';
            column = 0;
        }
        output[written++] = c;
        ++column;
    };

    size_t i = 0;
    for (; i + 3 <= sourceLength; i += 3)
    {
        const uint32_t group = (uint32_t(source[i]) << 16) | (uint32_t(source[i + 1]) << 8) | uint32_t(source[i + 2]);
        put(kAlphabet[(group >> 18) & 63]);
        put(kAlphabet[(group >> 12) & 63]);
        put(kAlphabet[(group >> 6) & 63]);
        put(kAlphabet[group & 63]);
    }
    const size_t rest = sourceLength - i;
    if (rest != 0)
    {
        const uint32_t group = (uint32_t(source[i]) << 16) | (rest == 2 ? uint32_t(source[i + 1]) << 8 : 0u);
        put(kAlphabet[(group >> 18) & 63]);
        put(kAlphabet[(group >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        put('=');
    }
    return written;
}

size_t Base64Encode(const core::string& text, char* output, size_t outputCapacity)
{
    return Base64Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), output, outputCapacity, 0);
}

core::string Base64Encode(const unsigned char* source, size_t sourceLength)
{
    core::string result(kMemString);
    const size_t size = Base64Encode(source, sourceLength, nullptr, 0, 0);
    if (size == 0 || source == nullptr)
        return result;
    result.resize(size);
    result.resize(Base64Encode(source, sourceLength, &result[0], size, 0));
    return result;
}

core::string Base64Encode(const core::string& text)
{
    return Base64Encode(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

size_t Base64Decode(const char* text, size_t textLength, unsigned char* output, size_t outputCapacity)
{
    if (textLength == 0)
        return 0;
    const size_t estimate = textLength * 3 / 4 + 3;
    if (text == nullptr)
        return estimate;
    if (output == nullptr || outputCapacity == 0)
        return PreciseDecodedSize(text, textLength);
    if (outputCapacity < estimate && outputCapacity < PreciseDecodedSize(text, textLength))
        return 0;

    size_t written = 0;
    size_t i = 0;
    while (i < textLength)
    {
        unsigned char values[4];
        size_t count = 0;
        while (count < 4 && i < textLength)
        {
            const unsigned char value = kDecodeTable.classes[static_cast<unsigned char>(text[i++])];
            if (value == kInvalid)
                return 0;
            if (value == kSkip)
                continue;
            if (value == kEndOfGroup)
                break;
            values[count++] = value;
        }
        if (count >= 2)
            output[written++] = static_cast<unsigned char>((values[0] << 2) | (values[1] >> 4));
        if (count >= 3)
            output[written++] = static_cast<unsigned char>((values[1] << 4) | (values[2] >> 2));
        if (count == 4)
            output[written++] = static_cast<unsigned char>((values[2] << 6) | values[3]);
    }
    return written;
}

size_t Base64Decode(const core::string& text, unsigned char* output, size_t outputCapacity)
{
    return Base64Decode(text.data(), text.size(), output, outputCapacity);
}

core::string Base64Decode(const char* text, size_t textLength)
{
    core::string result(kMemString);
    if (text == nullptr || textLength == 0)
        return result;
    const size_t estimate = textLength * 3 / 4 + 3;
    result.resize(estimate);
    result.resize(Base64Decode(text, textLength, reinterpret_cast<unsigned char*>(&result[0]), estimate));
    return result;
}

core::string Base64Decode(const core::string& text)
{
    return Base64Decode(text.data(), text.size());
}
