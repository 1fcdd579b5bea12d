#include "Runtime/Utilities/OzmarGUID.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/Random/Rand.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Word.h"

#include <string.h>

namespace
{
    const char kLowercaseHexDigits[] = "0123456789abcdef";

    // The identifiers' generator: randomised on first use, then one shared
    // sequence. Identifiers are drawn from any thread, so the draw of four
    // words is one locked step; otherwise two threads could read the same
    // state and hand out the same identifier.
    struct GUIDGenerator
    {
        Mutex mutex;
        Rand rand;

        GUIDGenerator() { rand.RandomizeState(); }
    };

    GUIDGenerator& GetGUIDGenerator()
    {
        static GUIDGenerator generator;
        return generator;
    }
}

void OzmarGUID::Init()
{
    GUIDGenerator& generator = GetGUIDGenerator();
    {
        Mutex::AutoLock lock(generator.mutex);
        data[0] = generator.rand.Get();
        data[1] = generator.rand.Get();
        data[2] = generator.rand.Get();
        data[3] = generator.rand.Get();
    }
    // The variant bits of the third word's lowest byte: 10.
    data[2] = (data[2] & ~0xFFu) | ((data[2] & 0x3Fu) | 0x80u);
}

OzmarGUID GenerateGUID()
{
    OzmarGUID guid;
    guid.Init();
    return guid;
}

void GUIDToString(const OzmarGUID& guid, char* buffer)
{
    for (int word = 0; word < 4; ++word)
    {
        for (int nibble = 0; nibble < 8; ++nibble)
            buffer[word * 8 + nibble] = kLowercaseHexDigits[(guid.data[word] >> (4 * nibble)) & 15u];
    }
}

core::string GUIDToString(const OzmarGUID& guid)
{
    char buffer[32];
    GUIDToString(guid, buffer);
    return core::string(buffer, 32, kMemString);
}

OzmarGUID StringToGUID(const char* text, size_t length)
{
    if (length != 32)
        return OzmarGUID();
    OzmarGUID guid;
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = 0;
        for (int nibble = 0; nibble < 8; ++nibble)
        {
            const int digit = HexDigitValue(text[word * 8 + nibble]);
            if (digit < 0)
                return OzmarGUID();
            value |= uint32_t(digit) << (4 * nibble);
        }
        guid.data[word] = value;
    }
    return guid;
}

OzmarGUID StringToGUID(const char* text)
{
    return StringToGUID(text, text != nullptr ? strlen(text) : 0);
}

OzmarGUID StringToGUID(const core::string& text)
{
    return StringToGUID(text.c_str(), text.size());
}
