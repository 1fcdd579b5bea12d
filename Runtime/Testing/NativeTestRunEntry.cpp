#include "Runtime/Testing/NativeTestRunEntry.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Utilities/Argv.h"

#include <stdio.h>
#include <stdlib.h>

void RunNativeTestsIfRequiredAndExit()
{
    if (!HasARGV(core::string("runNativeTests")))
        return;
    printf_console("This player holds no native tests; run them with the NativeTests executable.\n");
    fflush(stdout);
    exit(1);
}
