#include "Runtime/Utilities/Hash128.h"

#include "External/SpookyHash/SpookyHash.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char kHexDigits[] = "0123456789abcdef";

    // A character that is not a hex digit reads as 0.
    int NibbleOrZero(char c)
    {
        const int value = HexDigitValue(c);
        return value < 0 ? 0 : value;
    }
}

void Hash128ToString(const Hash128& hash, char* buffer)
{
    for (int i = 0; i < 16; ++i)
    {
        buffer[2 * i] = kHexDigits[hash.hashData.bytes[i] >> 4];
        buffer[2 * i + 1] = kHexDigits[hash.hashData.bytes[i] & 15];
    }
    buffer[32] = '\0';
}

core::string Hash128ToString(const Hash128& hash)
{
    char buffer[33];
    Hash128ToString(hash, buffer);
    return core::string(buffer, 32, kMemString);
}

Hash128 StringToHash128(const char* text, size_t length)
{
    Hash128 hash;
    if (length < 2)
        return hash;
    size_t count = length / 2;
    if (count > 16)
        count = 16;
    for (size_t i = 0; i < count; ++i)
        hash.hashData.bytes[i] = static_cast<unsigned char>((NibbleOrZero(text[2 * i]) << 4) | NibbleOrZero(text[2 * i + 1]));
    return hash;
}

Hash128 StringToHash128(const core::string& text)
{
    return StringToHash128(text.c_str(), text.size());
}

Hash128 ComputeHash128FromString(const core::string& text)
{
    uint64_t hash1 = 0;
    uint64_t hash2 = 0;
    SpookyHash::Hash128(text.data(), text.size(), &hash1, &hash2);
    Hash128 hash;
    hash.hashData.u64[0] = hash1;
    hash.hashData.u64[1] = hash2;
    return hash;
}
