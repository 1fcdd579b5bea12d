#include "Runtime/Mono/DebuggerAttach.h"

#include "Runtime/Bootstrap/BootConfigTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Network/PlayerConnection.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Testing/Testing.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace DebuggerAttachTestsDetail
{
    struct OptionsCase
    {
        ScriptingRuntimeVersion runtime;
        const char* bootConfig;
        const char* monoArguments; // null: unset
        const char* expected; // what the child reports
    };

    void ReportAgentOptions(void* userData)
    {
        const OptionsCase& testCase = *static_cast<const OptionsCase*>(userData);
        ScriptingManager::SetScriptingRuntimeVersion(testCase.runtime);
        ScopedGlobalBootConfig config(testCase.bootConfig);
        if (testCase.monoArguments != nullptr)
            setenv("MONO_ARGUMENTS", testCase.monoArguments, 1);
        else
            unsetenv("MONO_ARGUMENTS");
        std::string console;
        std::string options;
        {
            ScopedConsoleTextRecorder recorder;
            options = GetMonoDebuggerAgentOptions(false).c_str();
            console = recorder.GetText();
        }
        const bool portLine = console.find("Starting managed debugger on port ") != std::string::npos;
        const bool warning = console.find("listens on all network interfaces") != std::string::npos;
        ReportLine("[%s] port line %d, warning %d, connection %d", options.c_str(), portLine ? 1 : 0, warning ? 1 : 0,
            PlayerConnection::IsInitialized() ? 1 : 0);
        if (portLine)
            ReportLine("%s", console.substr(console.find("Starting managed debugger on port ")).c_str());
        if (PlayerConnection::IsInitialized())
            PlayerConnection::Cleanup();
    }

    // A stand-in dialog program, first on the search path, that appends its
    // arguments to "zenity.log" beside it.
    class ScopedFakeZenity
    {
    public:
        ScopedFakeZenity()
        {
            const std::string tool = m_Folder.Join("zenity");
            WriteTextFile(tool, "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done >> \"$0.log\"\n");
            chmod(tool.c_str(), 0755);
            const char* path = getenv("PATH");
            setenv("PATH", (m_Folder.Path() + ":" + (path != nullptr ? path : "")).c_str(), 1);
        }

        std::string Log() const { return ReadTextFile(m_Folder.Join("zenity.log")); }

    private:
        ScopedTemporaryFolder m_Folder;
    };

    struct PauseCase
    {
        const char* variable; // OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER; null: unset
        const char* bootConfig;
        bool managed;
    };

    // In a child: each pause is shown once per process.
    void ShowPauseTwice(void* userData)
    {
        const PauseCase& testCase = *static_cast<const PauseCase*>(userData);
        ScopedGlobalBootConfig config(testCase.bootConfig);
        if (testCase.variable != nullptr)
            setenv("OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER", testCase.variable, 1);
        else
            unsetenv("OZMAR_GIVE_CHANCE_TO_ATTACH_DEBUGGER");
        ScopedFakeZenity zenity;
        for (int call = 0; call < 2; ++call)
        {
            if (testCase.managed)
                GiveManagedDebuggerChanceToAttachIfRequired();
            else
                GiveDebuggerChanceToAttachIfRequired();
        }
        ReportLine("%s", zenity.Log().c_str());
    }
}

using namespace DebuggerAttachTestsDetail;

UNIT_TEST_SUITE(DebuggerAttach)
{
    TEST(GetMonoDebuggerAgentOptions_FromTheRuntimeTheConnectionAndTheEnvironment)
    {
        const char* const kDebugging = "player-connection-guid=1234567\nplayer-connection-debug=1\n";
        const OptionsCase cases[] = {
            { kScriptingRuntimeVersionLatest, kDebugging, nullptr,
                "[--debugger-agent=transport=dt_socket,embedding=1,server=y,suspend=n,address=127.0.0.1:56567] port line 1, warning 0, "
                "connection 1\nStarting managed debugger on port 56567\n\n" },
            { kScriptingRuntimeVersionLegacy, kDebugging, nullptr,
                "[--debugger-agent=transport=dt_socket,embedding=1,defer=y,address=127.0.0.1:56567] port line 1, warning 0, connection 1\n"
                "Starting managed debugger on port 56567\n\n" },
            { kScriptingRuntimeVersionLatest, "player-connection-guid=999\nplayer-connection-debug=1\n", "",
                "[--debugger-agent=transport=dt_socket,embedding=1,server=y,suspend=n,address=127.0.0.1:56999] port line 1, warning 0, "
                "connection 1\nStarting managed debugger on port 56999\n\n" },
            { kScriptingRuntimeVersionLatest, "player-connection-guid=1000\nplayer-connection-debug=1\nmanaged-debugger-listen-any=1\n", nullptr,
                "[--debugger-agent=transport=dt_socket,embedding=1,server=y,suspend=n,address=0.0.0.0:56000] port line 1, warning 1, "
                "connection 1\nStarting managed debugger on port 56000\n\n" },
            { kScriptingRuntimeVersionLatest, kDebugging, "x", "[x] port line 0, warning 0, connection 0\n" },
            { kScriptingRuntimeVersionLatest, "player-connection-guid=1234567\n", nullptr, "[] port line 0, warning 0, connection 1\n" },
        };
        for (const OptionsCase& testCase : cases)
        {
            const ChildProcessResult child = RunInChildProcess(ReportAgentOptions, const_cast<OptionsCase*>(&testCase));
            CHECK_EQUAL(std::string(testCase.expected), ChildOutputOrFailure(child));
        }
    }

    TEST(AttachPauses_ShowTheDialogOnceWhenAsked)
    {
        struct Case
        {
            PauseCase pause;
            const char* expected;
        };
        const Case cases[] = {
            { { "", "", false }, "--info\n--title=Debug\n--text=You can attach a native debugger now if you want\n\n" },
            { { "", "", true }, "--info\n--title=Debug\n--text=You can attach a managed debugger now if you want\n\n" },
            { { nullptr, "wait-for-native-debugger=1\n", false }, "--info\n--title=Debug\n--text=You can attach a native debugger now if you want\n\n" },
            { { nullptr, "wait-for-managed-debugger=1\n", true }, "--info\n--title=Debug\n--text=You can attach a managed debugger now if you want\n\n" },
            { { nullptr, "wait-for-managed-debugger=1\n", false }, "<missing>\n" },
            { { nullptr, "", true }, "<missing>\n" },
        };
        for (const Case& entry : cases)
        {
            const ChildProcessResult child = RunInChildProcess(ShowPauseTwice, const_cast<PauseCase*>(&entry.pause));
            CHECK_EQUAL(std::string(entry.expected), ChildOutputOrFailure(child));
        }
    }
}
