#include "Runtime/Mono/MonoRuntimeFixture.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/PropertyNameFromString.h"

#include <string.h>

// Property identifiers: the CRC-32 of the name's UTF-8 text either way, of
// strings the real runtime made.
INTEGRATION_TEST_SUITE(PropertyNameFromString)
{
    int CrcOfBytes(const char* text)
    {
        crc32 checksum;
        checksum.process_block(text, text + strlen(text));
        return int(checksum.checksum());
    }

    TEST(PropertyNameFromString_IsTheCrcOfTheUTF8Text)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain);
        const char* const names[] = { "_MainTex", "a", "_Color_0", ("gr\xc3\xb6\xc3\x9f" "e"), "\xe5\xa4\xa7\xe5\xb0\x8f", "\xf0\x90\x80\x81x" };
        for (const char* name : names)
            CHECK_EQUAL(CrcOfBytes(name), PropertyNameFromString(scripting_string_new(name)));
    }

    TEST(PropertyNameFromString_OfEmptyOrNullName_IsZero)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain);
        CHECK_EQUAL(0, PropertyNameFromString(scripting_string_new("")));
        CHECK_EQUAL(0, PropertyNameFromString(nullptr));
    }

    TEST(PropertyNameFromString_KnownValue)
    {
        CHECK_NOT_NULL(MonoLayerRuntime().domain);
        CHECK_EQUAL(int(0xE8B7BE43u), PropertyNameFromString(scripting_string_new("a")));
    }
}
