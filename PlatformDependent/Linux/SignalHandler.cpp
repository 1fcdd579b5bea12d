#include "PlatformDependent/Linux/SignalHandler.h"

#include "Runtime/Input/InputManager.h"

#include <atomic>
#include <string.h>

// A signal handler may touch nothing but lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
    "the quit request must be settable from a signal handler");

namespace
{
    // Written once before the handler is installed, then only read.
    struct sigaction chainedSignalAction;
}

void SignalHandler(int signalNumber, siginfo_t* information, void* context)
{
    if ((chainedSignalAction.sa_flags & SA_SIGINFO) != 0)
    {
        if (chainedSignalAction.sa_sigaction != nullptr)
            chainedSignalAction.sa_sigaction(signalNumber, information, context);
    }
    else if (chainedSignalAction.sa_handler != SIG_DFL && chainedSignalAction.sa_handler != SIG_IGN && chainedSignalAction.sa_handler != nullptr)
        chainedSignalAction.sa_handler(signalNumber);

    GetInputManager().RequestQuit(0);
}

bool InstallInterruptSignalHandler()
{
    struct sigaction action;
    memset(&action, 0, sizeof(action));
    sigemptyset(&action.sa_mask);
    action.sa_sigaction = &SignalHandler;
    action.sa_flags = SA_SIGINFO;

    struct sigaction previous;
    memset(&previous, 0, sizeof(previous));
    if (sigaction(SIGINT, nullptr, &previous) != 0)
        return false;
    // Our own handler again (a second start in one process) must not chain to itself.
    if ((previous.sa_flags & SA_SIGINFO) == 0 || previous.sa_sigaction != &SignalHandler)
        chainedSignalAction = previous;
    return sigaction(SIGINT, &action, nullptr) == 0;
}
