// Fuzz target of the HTML colour parser: the whole input is the text. A text
// that is not a colour leaves opaque white.

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Math/HtmlColor.h"
#include "Runtime/Testing/Fuzzing/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnsureEngineStarted();
    ColorRGBA32 color(1, 2, 3, 4);
    const bool parsed = TryParseHtmlColor(core::string(reinterpret_cast<const char*>(data), size), color);
    if (!parsed)
        FuzzCheck(color == ColorRGBA32(255, 255, 255, 255), "a text that is not a colour changed the colour");
    return 0;
}
