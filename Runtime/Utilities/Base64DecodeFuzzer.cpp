// Fuzz target of the Base64 decoder: the whole input is the text. It is
// decoded into a buffer of exactly the size the decoder announces, into one
// byte less, and into a string; what decodes must encode and decode back.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Fuzzing/FuzzBuffer.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Utilities/Base64.h"

#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    const char* const text = reinterpret_cast<const char*>(data);

    const size_t estimate = Base64Decode(nullptr, size, nullptr, 0);
    const size_t exact = Base64Decode(text, size, nullptr, 0);
    FuzzCheck(size == 0 || exact <= estimate, "Base64 size estimate below the exact size");

    FuzzBuffer output(exact);
    const size_t written = Base64Decode(text, size, output.data(), output.size());
    FuzzCheck(written <= exact, "Base64 wrote more than the size it announced");
    // (A capacity of 0 asks for the size instead.)
    if (exact > 1)
    {
        FuzzBuffer tooSmall(exact - 1);
        FuzzCheck(Base64Decode(text, size, tooSmall.data(), tooSmall.size()) == 0, "Base64 decoded into a too small output");
    }

    const core::string decoded = Base64Decode(text, size);
    FuzzCheck(decoded.size() == written && (written == 0 || memcmp(decoded.data(), output.data(), written) == 0),
        "Base64 string and buffer decoding differ");
    if (!decoded.empty())
    {
        const core::string again = Base64Decode(Base64Encode(decoded));
        FuzzCheck(again == decoded, "Base64 round trip changed the bytes");
    }
    return 0;
}
