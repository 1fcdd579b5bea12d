#include "PlatformDependent/Linux/Automation.h"

#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/PlayerPrefs.h"

void InitializeAutomation()
{
    if (!HasARGV(core::string("automation-web")))
        return;
    PlayerPrefs::SetString(core::string("automation.fake-web-address"), GetFirstValueForARGV(core::string("automation-web")));
}
