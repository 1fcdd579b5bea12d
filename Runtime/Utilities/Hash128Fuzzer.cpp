// Fuzz target of the 128-bit hash text parser: the whole input is the text.
// 32 hex digits read back as their own lower-case text; any other text reads
// without touching anything past its length.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/Hash128.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    const char* const text = reinterpret_cast<const char*>(data);
    const Hash128 hash = StringToHash128(text, size);

    core::string lowerCase;
    if (FuzzIsHexText(text, size, 32, lowerCase))
        FuzzCheck(Hash128ToString(hash) == lowerCase, "hash text does not read back");

    FuzzCheck(StringToHash128(core::string(text, size)) == hash, "string and buffer parsing differ");
    char buffer[33];
    Hash128ToString(hash, buffer);
    FuzzCheck(buffer[32] == '\0' && StringToHash128(buffer, 32) == hash, "hash text round trip changed the hash");
    return 0;
}
