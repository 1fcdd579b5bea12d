// Fuzz target of the version-text parser: the input up to its first zero
// byte is the text. A version equals itself and compares consistently with
// the running engine's version.

#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Utilities/OzmarVersion.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    // Zero-terminated copy: the parser takes a C string.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const OzmarVersion version(text.c_str());
    FuzzCheck(version == version, "a version differs from itself");
    const OzmarVersion& current = OzmarVersion::kCurrentVersion;
    FuzzCheck((version < current) + (version == current) + (version > current) == 1, "version order is not total");
    return 0;
}
