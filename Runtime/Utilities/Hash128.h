#pragma once
// Hash128: a 128-bit content hash (files, shaders, type trees, bundles). A
// plain 16-byte value; all zero is the invalid hash. Its text is 32
// lower-case hex digits, byte 0 first.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

struct Hash128
{
    // One set of 16 bytes, read as bytes, 64-bit halves or 32-bit words in
    // the native (little-endian) view.
    union
    {
        unsigned char bytes[16];
        uint64_t u64[2];
        uint32_t u32[4];
    } hashData;

    Hash128() { Reset(); }
    // The first min(length, 16) bytes; the rest stays zero.
    Hash128(const void* data, size_t length) { SetData(data, length); }

    void Reset()
    {
        hashData.u64[0] = 0;
        hashData.u64[1] = 0;
    }

    void SetData(const void* data, size_t length)
    {
        Reset();
        memcpy(hashData.bytes, data, length < sizeof(hashData.bytes) ? length : sizeof(hashData.bytes));
    }

    bool IsValid() const { return hashData.u64[0] != 0 || hashData.u64[1] != 0; }

    uint32_t PackToUInt32() const { return hashData.u32[0] ^ hashData.u32[1] ^ hashData.u32[2] ^ hashData.u32[3]; }
    uint64_t PackToUInt64() const { return hashData.u64[0] ^ hashData.u64[1]; }

    bool operator==(const Hash128& other) const { return hashData.u64[0] == other.hashData.u64[0] && hashData.u64[1] == other.hashData.u64[1]; }
    bool operator!=(const Hash128& other) const { return !(*this == other); }

    static const char* GetTypeString() { return "Hash128"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {
            "bytes[0]", "bytes[1]", "bytes[2]", "bytes[3]", "bytes[4]", "bytes[5]", "bytes[6]", "bytes[7]",
            "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]",
        };
        for (int i = 0; i < 16; ++i)
        {
            uint8_t value = hashData.bytes[i];
            transfer.Transfer(value, kNames[i]);
            hashData.bytes[i] = value;
        }
    }
};

static_assert(sizeof(Hash128) == 16, "a hash is its 16 bytes");

// 32 digits and a terminator into a buffer of at least 33 bytes.
void Hash128ToString(const Hash128& hash, char* buffer);
core::string Hash128ToString(const Hash128& hash);

// Reads length / 2 bytes (at most 16), two digits each, high nibble first;
// a character that is not a hex digit reads as 0 and missing bytes stay 0.
Hash128 StringToHash128(const char* text, size_t length);
Hash128 StringToHash128(const core::string& text);

// SpookyHash V2 of the string's bytes with both seeds zero.
Hash128 ComputeHash128FromString(const core::string& text);
