// Fuzz target of the identifier text parser: the whole input is the text.
// Exactly 32 hex digits give the identifier whose text is those digits in
// lower case; anything else gives the zero identifier.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"
#include "Runtime/Testing/Fuzzing/FuzzInput.h"
#include "Runtime/Utilities/OzmarGUID.h"

#include <string.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    const char* const text = reinterpret_cast<const char*>(data);
    const OzmarGUID guid = StringToGUID(text, size);

    core::string lowerCase;
    if (FuzzIsHexText(text, size, 32, lowerCase))
        FuzzCheck(GUIDToString(guid) == lowerCase, "identifier text does not read back");
    else
        FuzzCheck(!guid.IsValid(), "malformed identifier text gave an identifier");

    FuzzCheck(StringToGUID(core::string(text, size)) == guid, "string and buffer parsing differ");
    // The C-string form reads up to the first zero byte.
    const std::string terminated(text, size);
    const OzmarGUID fromCString = StringToGUID(terminated.c_str());
    FuzzCheck(fromCString == StringToGUID(terminated.c_str(), strlen(terminated.c_str())), "C-string parsing differs");
    return 0;
}
