#include "PlatformDependent/Linux/Clipboard.h"

#include "PlatformDependent/Linux/SDLTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <SDL.h>

namespace
{
    void CopyAndReadBack(const std::string&)
    {
        SDL_Init(SDL_INIT_VIDEO);
        ReportLine("empty [%s]", GetCopyBuffer().c_str());
        SetCopyBuffer(core::string("first line\nzweite Zeile \xC3\xA4"));
        ReportLine("copied [%s]", GetCopyBuffer().c_str());
        SetCopyBuffer(core::string());
        ReportLine("cleared [%s]", GetCopyBuffer().c_str());
        SDL_Quit();
    }
}

UNIT_TEST_SUITE(LinuxClipboard)
{
    TEST(CopyBuffer_HoldsTheLastTextSet)
    {
        CHECK_SCENARIO(std::string("empty []\ncopied [first line\nzweite Zeile \xC3\xA4]\ncleared []\n"), RunSDLScenario(&CopyAndReadBack));
    }
}
