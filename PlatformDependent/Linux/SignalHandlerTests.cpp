#include "PlatformDependent/Linux/SignalHandler.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <signal.h>
#include <string.h>

#include <string>

// The interrupt handler over each kind of action installed before it, each
// in a child process: a handler that called the default action would end it.
namespace
{
    volatile sig_atomic_t gPreviousCalls = 0;
    volatile sig_atomic_t gQuitSeenByPrevious = 0;

    void PreviousHandler(int)
    {
        ++gPreviousCalls;
        // The chained action runs first, before the quit is requested.
        gQuitSeenByPrevious = GetInputManager().GetShouldQuit() ? 1 : 0;
    }

    void PreviousInfoHandler(int, siginfo_t*, void*)
    {
        PreviousHandler(0);
    }

    enum PreviousKind
    {
        kPlainHandler,
        kInfoHandler,
        kIgnore,
        kDefault,
    };

    void InterruptOnce(void* userData)
    {
        const PreviousKind kind = *static_cast<const PreviousKind*>(userData);
        struct sigaction previous;
        memset(&previous, 0, sizeof(previous));
        sigemptyset(&previous.sa_mask);
        if (kind == kInfoHandler)
        {
            previous.sa_flags = SA_SIGINFO;
            previous.sa_sigaction = &PreviousInfoHandler;
        }
        else
            previous.sa_handler = kind == kPlainHandler ? &PreviousHandler : kind == kIgnore ? SIG_IGN : SIG_DFL;
        sigaction(SIGINT, &previous, nullptr);
        GetInputManager().RequestQuit(5);
        GetInputManager().CancelQuit();
        GetInputManager().RequestQuit(0);
        GetInputManager().CancelQuit();

        ReportLine("installed %d", int(InstallInterruptSignalHandler()));
        // Installing again must not make the handler chain to itself.
        ReportLine("again %d", int(InstallInterruptSignalHandler()));
        raise(SIGINT);
        const InputManager& input = GetInputManager();
        ReportLine("previous %d (quit already %d), quit %d %d, exit code %d", int(gPreviousCalls), int(gQuitSeenByPrevious),
            int(input.GetShouldQuit()), int(input.GetQuitRequested()), input.GetExitCode());
    }
}

UNIT_TEST_SUITE(SignalHandler)
{
    TEST(Interrupt_CallsOnlyARealPreviousHandler_ThenRequestsAQuitWithZero)
    {
        const struct
        {
            PreviousKind kind;
            const char* expected;
        } cases[] = {
            { kPlainHandler, "installed 1\nagain 1\nprevious 1 (quit already 0), quit 1 1, exit code 0\n" },
            { kInfoHandler, "installed 1\nagain 1\nprevious 1 (quit already 0), quit 1 1, exit code 0\n" },
            { kIgnore, "installed 1\nagain 1\nprevious 0 (quit already 0), quit 1 1, exit code 0\n" },
            { kDefault, "installed 1\nagain 1\nprevious 0 (quit already 0), quit 1 1, exit code 0\n" },
        };
        for (const auto& testCase : cases)
        {
            PreviousKind kind = testCase.kind;
            const ChildProcessResult result = RunInChildProcess(&InterruptOnce, &kind);
            CHECK_EQUAL(std::string(testCase.expected), ChildOutputOrFailure(result));
        }
    }
}
