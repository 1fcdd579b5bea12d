#include "Runtime/Logging/PlayerLog.h"

#include "Runtime/Bootstrap/BootConfig.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

// Every set-up runs in a child process with its own home, configuration base
// and data folder under a temporary folder; "@" in a text stands for that folder.
namespace
{
    const char kDefaultLog[] = "config/ozmar3d/Ozmar Tests/Log Player/Player.log";
    const char kPreviousLog[] = "config/ozmar3d/Ozmar Tests/Log Player/Player-prev.log";

    struct LogSetupCase
    {
        const char* name;
        std::vector<std::string> arguments; // after "player -datafolder @/Data"
        std::vector<std::pair<std::string, std::string> > environment; // "" unsets
        std::vector<std::pair<std::string, std::string> > filesBefore;
        int exitCode;
        std::string output; // what reaches the initial standard output
        std::vector<std::pair<std::string, std::string> > filesAfter; // "<missing>" for none
    };

    struct ChildArguments
    {
        const LogSetupCase* testCase;
        std::string folder;
    };

    void PrintToRealStdout(const std::string& text)
    {
        print_realstdout(text.c_str(), text.size());
    }

    void SetUpTheLogInAChild(void* userData)
    {
        const ChildArguments& child = *static_cast<const ChildArguments*>(userData);
        SetLogEntryHandler(nullptr);
        CloseConsole();
        SetStackTraceLogTypeOverride(StackTraceLogType(-1));
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        SetStackTraceLogType(LogType_Log, kStackTraceLogNone);

        setenv("HOME", (child.folder + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (child.folder + "/config").c_str(), 1);
        unsetenv("OZMAR_LOG_FILE");
        for (const auto& variable : child.testCase->environment)
        {
            if (variable.second.empty())
                unsetenv(variable.first.c_str());
            else
                setenv(variable.first.c_str(), ExpandFolder(variable.second, child.folder).c_str(), 1);
        }

        // The command line is read in place: its texts live until the child ends.
        static std::vector<std::string> texts;
        texts = { "player", "-datafolder", child.folder + "/Data" };
        for (const std::string& argument : child.testCase->arguments)
            texts.push_back(ExpandFolder(argument, child.folder));
        static std::vector<const char*> argv;
        for (const std::string& text : texts)
            argv.push_back(text.c_str());
        argv.push_back(nullptr);
        SetupArgv(int(texts.size()), argv.data());
        // As start-up fills it once the data folder is known.
        BootConfig::InitFromFileFormatted(argv.data() + 1, texts.size() - 1, "%s/%s", (child.folder + "/Data").c_str(), "boot.config");

        printf_console("before set-up\n");
        const core::string path = TrySetupLogFile();
        DebugStringToFile("after set-up", "", 0, -1, kLog);
        printf("standard output\n");
        fflush(stdout);
        PrintToRealStdout("path=" + std::string(path.c_str()) + "\n");
    }

    void PrepareFolder(const ScopedTemporaryFolder& folder, const LogSetupCase& testCase)
    {
        WriteTextFile(folder.Join("Data/boot.config"), "");
        WriteTextFile(folder.Join("Data/app.info"), "Ozmar Tests\nLog Player\n");
        for (const auto& file : testCase.filesBefore)
            WriteTextFile(ExpandFolder(file.first, folder.Path()), file.second);
    }

    // The log is opened early in start-up; the file system may not have
    // been started yet.
    void SetUpTheLogWithoutAFileSystemInAChild(void* userData)
    {
        FileSystem::Shutdown();
        SetUpTheLogInAChild(userData);
    }

    void CheckSetup(const LogSetupCase& testCase, void (*child)(void*) = SetUpTheLogInAChild)
    {
        ScopedTemporaryFolder folder;
        PrepareFolder(folder, testCase);
        ChildArguments arguments = { &testCase, folder.Path() };
        const ChildProcessResult result = RunInChildProcess(child, &arguments);
        const std::string name = testCase.name;
        CHECK_EQUAL(name + ": exited " + std::to_string(testCase.exitCode), name + ": exited " + (result.exited ? std::to_string(result.exitCode) : "no"));
        CHECK_EQUAL(name + ": " + ExpandFolder(testCase.output, folder.Path()), name + ": " + result.output);
        for (const auto& file : testCase.filesAfter)
            CHECK_EQUAL(name + ": " + file.first + " " + file.second, name + ": " + file.first + " " + ReadTextFile(folder.Join(file.first)));
    }

    const char kAfter[] = "after set-up\nstandard output\n";
    const std::pair<std::string, std::string> kOldDefaultLog(std::string("@/") + kDefaultLog, "previous run\n");
}

UNIT_TEST_SUITE(PlayerLog)
{
    TEST(TrySetupLogFile_ChoosesRotatesAndOpensTheLog)
    {
        const std::string defaultPath = std::string("@/") + kDefaultLog;
        const LogSetupCase cases[] = {
            { "default place, previous log kept", {}, {}, { kOldDefaultLog }, 0, "before set-up\npath=" + defaultPath + "\n",
                { { kDefaultLog, kAfter }, { kPreviousLog, "previous run\n" } } },
            { "no configuration base: .config in the home folder", {}, { { "XDG_CONFIG_HOME", "" } }, { kOldDefaultLog }, 0,
                "before set-up\npath=@/home/.config/ozmar3d/Ozmar Tests/Log Player/Player.log\n",
                { { "home/.config/ozmar3d/Ozmar Tests/Log Player/Player.log", kAfter }, { kDefaultLog, "previous run\n" } } },
            { "logfile without a value: default place", { "-logfile" }, {}, { kOldDefaultLog }, 0,
                "before set-up\npath=" + defaultPath + "\n", { { kDefaultLog, kAfter }, { kPreviousLog, "previous run\n" } } },
            { "logfile -: standard output", { "-logfile", "-" }, {}, { kOldDefaultLog }, 0,
                "before set-up\nafter set-up\nstandard output\npath=-\n", { { kDefaultLog, "previous run\n" }, { kPreviousLog, "<missing>" } } },
            { "logfile with backslashes and missing folders", { "-logfile", "@/custom\\nested/x.log" }, {}, { kOldDefaultLog }, 0,
                "before set-up\npath=@/custom/nested/x.log\n", { { "custom/nested/x.log", kAfter }, { kDefaultLog, "previous run\n" } } },
            { "nolog", { "-nolog" }, {}, { kOldDefaultLog }, 0, "before set-up\nafter set-up\nstandard output\npath=\n",
                { { kDefaultLog, "previous run\n" }, { kPreviousLog, "<missing>" } } },
            { "headless", { "-headless" }, {}, { kOldDefaultLog }, 0, "before set-up\nafter set-up\nstandard output\npath=\n",
                { { kDefaultLog, "previous run\n" }, { kPreviousLog, "<missing>" } } },
            { "nolog in boot.config", {}, {}, { kOldDefaultLog, { "@/Data/boot.config", "NoLog\n" } }, 0,
                "before set-up\nafter set-up\nstandard output\npath=\n", { { kDefaultLog, "previous run\n" }, { kPreviousLog, "<missing>" } } },
            { "headless in boot.config", {}, {}, { kOldDefaultLog, { "@/Data/boot.config", "headless = 0\n" } }, 0,
                "before set-up\nafter set-up\nstandard output\npath=\n", { { kDefaultLog, "previous run\n" }, { kPreviousLog, "<missing>" } } },
            { "batch mode without graphics", { "-batchmode", "-nographics" }, {}, { kOldDefaultLog }, 0,
                "before set-up\nafter set-up\nstandard output\npath=\n", { { kDefaultLog, "previous run\n" } } },
            { "nolog with OZMAR_LOG_FILE", { "-nolog" }, { { "OZMAR_LOG_FILE", "@/env/from-environment.log" } }, { kOldDefaultLog }, 0,
                "before set-up\npath=\n", { { "env/from-environment.log", kAfter }, { kDefaultLog, "previous run\n" } } },
            { "OZMAR_LOG_FILE still rotates the default log", {}, { { "OZMAR_LOG_FILE", "@/from-environment.log" } }, { kOldDefaultLog }, 0,
                "before set-up\npath=" + defaultPath + "\n",
                { { "from-environment.log", kAfter }, { kDefaultLog, "<missing>" }, { kPreviousLog, "previous run\n" } } },
            { "OZMAR_LOG_FILE wins over logfile", { "-logfile", "@/requested.log" }, { { "OZMAR_LOG_FILE", "@/from-environment.log" } }, {}, 0,
                "before set-up\npath=@/requested.log\n", { { "from-environment.log", kAfter }, { "requested.log", "<missing>" } } },
            { "appendlog keeps the former contents", { "-logfile", "@/kept.log", "-appendlog" }, {}, { { "@/kept.log", "kept\n" } }, 0,
                "before set-up\npath=@/kept.log\n", { { "kept.log", std::string("kept\n") + kAfter } } },
            { "logfile that cannot be opened", { "-logfile", "@/not-a-folder/x.log" }, {}, { { "@/not-a-folder", "" } }, 127,
                "before set-up\nUnable to open log file @/not-a-folder/x.log: Not a directory\nUnable to open log file, exiting.\n", {} },
            { "logfile without a value, default place unusable", { "-logfile" }, {}, { { "@/config", "" } }, 127,
                "before set-up\nUnable to open log file " + defaultPath + ": Not a directory\nUnable to open log file, exiting.\n", {} },
            { "default place unusable: standard output, said so", {}, {}, { { "@/config", "" } }, 0,
                "before set-up\nUnable to open log file " + defaultPath + ": Not a directory\nLogging to standard output instead.\n"
                "after set-up\nstandard output\npath=\n", {} },
            { "OZMAR_LOG_FILE that cannot be opened: that path named", { "-logfile", "@/requested.log" },
                { { "OZMAR_LOG_FILE", "@/not-a-folder/env.log" } }, { { "@/not-a-folder", "" } }, 127,
                "before set-up\nUnable to open log file @/not-a-folder/env.log: Not a directory\nUnable to open log file, exiting.\n",
                { { "requested.log", "<missing>" } } },
            { "cleanedLogFile without a value", { "-nolog", "-cleanedLogFile" }, {}, {}, 127,
                "before set-up\nUnable to open log \nUnable to open cleaned log file, exiting.\n", {} },
            { "cleanedLogFile beside the log", { "-cleanedLogFile", "@/clean\\cleaned.log" }, {}, {}, 0,
                "before set-up\npath=" + defaultPath + "\n", { { "clean/cleaned.log", "after set-up\n\n" }, { kDefaultLog, kAfter } } },
        };
        for (const LogSetupCase& testCase : cases)
            CheckSetup(testCase);
    }

    TEST(TrySetupLogFile_BeforeTheFileSystemIsStarted_ChoosesRotatesAndOpensTheLog)
    {
        const std::string defaultPath = std::string("@/") + kDefaultLog;
        const LogSetupCase cases[] = {
            { "default place, previous log kept", {}, {}, { kOldDefaultLog }, 0, "before set-up\npath=" + defaultPath + "\n",
                { { kDefaultLog, kAfter }, { kPreviousLog, "previous run\n" } } },
            { "logfile with backslashes and missing folders", { "-logfile", "@/custom\\nested/x.log" }, {}, {}, 0,
                "before set-up\npath=@/custom/nested/x.log\n", { { "custom/nested/x.log", kAfter } } },
        };
        for (const LogSetupCase& testCase : cases)
            CheckSetup(testCase, SetUpTheLogWithoutAFileSystemInAChild);
    }

    TEST(TrySetupLogFile_LogInUseByAnotherOpen_IsNotRotated)
    {
        ScopedTemporaryFolder folder;
        const LogSetupCase testCase = { "in use", {}, {}, { kOldDefaultLog }, 0, "", {} };
        PrepareFolder(folder, testCase);
        // Another player holds the log open, with the lock an open log takes.
        const int held = open(folder.Join(kDefaultLog).c_str(), O_RDONLY);
        CHECK(held >= 0 && flock(held, LOCK_SH) == 0);
        ChildArguments arguments = { &testCase, folder.Path() };
        const ChildProcessResult child = RunInChildProcess(SetUpTheLogInAChild, &arguments);
        close(held);
        CHECK_EQUAL(0, child.exitCode);
        CHECK_EQUAL(std::string("<missing>"), ReadTextFile(folder.Join(kPreviousLog)));
        CHECK_EQUAL(std::string(kAfter), ReadTextFile(folder.Join(kDefaultLog)));
    }

    struct NameCase
    {
        const char* appInfo; // null: no file
        const char* company;
        const char* product;
        bool read;
    };

    struct NameChild
    {
        const NameCase* testCase;
        std::string folder;
    };

    void ReadNamesInAChild(void* userData)
    {
        const NameChild& child = *static_cast<const NameChild*>(userData);
        SetLogEntryHandler(nullptr);
        static std::string dataFolder;
        dataFolder = child.folder + "/Data";
        static const char* argv[] = { "player", "-datafolder", dataFolder.c_str(), nullptr };
        argv[2] = dataFolder.c_str();
        SetupArgv(3, argv);
        core::string company;
        core::string product;
        const bool read = GetApplicationVendorAndName(company, product);
        printf("%s|%s|%s", read ? "read" : "defaults", company.c_str(), product.c_str());
    }

    TEST(GetApplicationVendorAndName_ReadsAppInfoOrKeepsTheDefaults)
    {
        const std::string oversized = "Big Company\nBig Product\n" + std::string(70 * 1024, 'x');
        const NameCase cases[] = {
            { "Ozmar Tests\nLog Player\n", "Ozmar Tests", "Log Player", true },
            { "Only Company", "Only Company", "Unknown Ozmar Application", true },
            // A carriage return is a control character like any other.
            { "\n\n  Spaced Company\r\n\nProduct\r\nIgnored\n", "Spaced Company_", "Product_", true },
            { "../..\nsub/dir\n", ".._..", "sub_dir", true },
            { "..\n   \n", "Unknown Vendor", "Unknown Ozmar Application", true },
            { "", "Unknown Vendor", "Unknown Ozmar Application", true },
            { nullptr, "Unknown Vendor", "Unknown Ozmar Application", false },
            { oversized.c_str(), "Unknown Vendor", "Unknown Ozmar Application", false },
        };
        for (const NameCase& testCase : cases)
        {
            ScopedTemporaryFolder folder;
            WriteTextFile(folder.Join("Data/boot.config"), "");
            if (testCase.appInfo != nullptr)
                WriteTextFile(folder.Join("Data/app.info"), testCase.appInfo);
            NameChild child = { &testCase, folder.Path() };
            const ChildProcessResult result = RunInChildProcess(ReadNamesInAChild, &child);
            // An oversized file is reported on the console before the names.
            const size_t names = result.output.rfind("defaults|") != std::string::npos ? result.output.rfind("defaults|") : result.output.rfind("read|");
            CHECK_EQUAL(std::string(testCase.read ? "read" : "defaults") + "|" + testCase.company + "|" + testCase.product,
                names == std::string::npos ? result.output : result.output.substr(names));
            CHECK_EQUAL(testCase.appInfo == oversized.c_str(), result.output.find("is too large for a company and a product name.\n") != std::string::npos);
        }
    }

    void PrintLogPathsInAChild(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        static std::string dataFolder;
        dataFolder = folder + "/Data";
        static const char* argv[] = { "player", "-datafolder", nullptr, nullptr };
        argv[2] = dataFolder.c_str();
        SetupArgv(3, argv);
        printf("%s\n%s\n%s\n%s\n", GetPlayerConsoleLogPath().c_str(), GetPreviousPlayerConsoleLogPath().c_str(),
            GetDefaultConsoleLogPath().c_str(), GetPreviousDefaultConsoleLogPath().c_str());
    }

    TEST(PlayerLogPaths_AreUnderTheCompanyAndProductFolders)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "");
        WriteTextFile(folder.Join("Data/app.info"), "Ozmar Tests\nLog Player\n");
        std::string path = folder.Path();
        const ChildProcessResult child = RunInChildProcess(PrintLogPathsInAChild, &path);
        const std::string current = folder.Join(kDefaultLog);
        const std::string previous = folder.Join(kPreviousLog);
        CHECK_EQUAL(current + "\n" + previous + "\n" + current + "\n" + previous + "\n", child.output);
    }

    TEST(GetStringFromEnv_GivesEmptyTextForUnsetAndEmptyVariables)
    {
        unsetenv("OZMAR_TEST_UNSET_VARIABLE");
        CHECK_EQUAL(std::string(""), GetStringFromEnv("OZMAR_TEST_UNSET_VARIABLE").c_str());
        setenv("OZMAR_TEST_VARIABLE", "", 1);
        CHECK_EQUAL(std::string(""), GetStringFromEnv("OZMAR_TEST_VARIABLE").c_str());
        setenv("OZMAR_TEST_VARIABLE", "/some/path.log", 1);
        CHECK_EQUAL(std::string("/some/path.log"), GetStringFromEnv("OZMAR_TEST_VARIABLE").c_str());
        unsetenv("OZMAR_TEST_VARIABLE");
    }
}
