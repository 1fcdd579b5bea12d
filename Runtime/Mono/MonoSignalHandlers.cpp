#include "Runtime/Mono/MonoSignalHandlers.h"

#include "Runtime/Diagnostics/LinuxBacktrace.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Mono/MonoFunctions.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace
{
    const int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP };
    const unsigned kPrintSeconds = 5;
}

void SetupSignalHandlers()
{
    for (int signal : kCrashSignals)
        SetupSignalHandler(signal);
    mono_set_signal_chaining(1);
    if (mono_set_crash_chaining != nullptr)
        mono_set_crash_chaining(1);
}

bool SetupSignalHandler(int signal)
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    action.sa_sigaction = &HandleSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(signal, &action, nullptr) == 0)
        return true;
    printf_console("Error setting signal handler for signal %d\n", signal);
    return false;
}

void HandleSignal(int, siginfo_t*, void*)
{
    alarm(kPrintSeconds);
    PrintStackTraceLinux(4, 256);
    struct sigaction defaultAction;
    memset(&defaultAction, 0, sizeof(defaultAction));
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(SIGABRT, &defaultAction, nullptr);
    abort();
}
