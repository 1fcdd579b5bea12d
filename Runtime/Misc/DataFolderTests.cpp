// The data folder chosen from real folders under a temporary folder. The
// choice is cached for the process, so each case runs in a forked child with
// a fresh cache; "@" in a text stands for the temporary folder.
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Misc/DataFolder.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/VirtualFileSystem/ApplicationFolders.h"

#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
    struct DataFolderCase
    {
        const char* name;
        std::vector<std::string> files; // relative; a trailing "/" makes a folder
        std::vector<std::string> arguments;
        const char* chosen;
    };

    struct DataFolderChild
    {
        const DataFolderCase* testCase;
        std::string folder;
    };

    // The command line is read in place: its texts live until the child ends.
    void SetCommandLine(const std::vector<std::string>& arguments, const std::string& folder)
    {
        static std::vector<std::string> texts;
        static std::vector<const char*> argv;
        texts = { "game.x86_64" };
        for (const std::string& argument : arguments)
            texts.push_back(ExpandFolder(argument, folder));
        argv.clear();
        for (const std::string& text : texts)
            argv.push_back(text.c_str());
        argv.push_back(nullptr);
        SetupArgv(int(texts.size()), argv.data());
    }

    void SelectInAChild(void* userData)
    {
        const DataFolderChild& child = *static_cast<const DataFolderChild*>(userData);
        SetLogEntryHandler(nullptr);
        SetCommandLine(child.testCase->arguments, child.folder);
        SetApplicationPath(core::string((child.folder + "/game.x86_64").c_str()));
        printf("[%s]", SelectDataFolder().c_str());
    }

    void MakeFiles(const ScopedTemporaryFolder& folder, const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
        {
            if (!file.empty() && file.back() == '/')
                WriteTextFile(folder.Join(file + ".keep"), "");
            else
                WriteTextFile(folder.Join(file), "");
        }
    }
}

UNIT_TEST_SUITE(DataFolder)
{
    TEST(SelectDataFolder_TakesTheFirstValidCandidate)
    {
        const DataFolderCase cases[] = {
            { "name_Data before Data", { "game_Data/boot.config", "Data/boot.config" }, {}, "@/game_Data" },
            { "DataSource between name_Data and Data", { "DataSource/globalgamemanagers", "Data/boot.config" }, {}, "@/DataSource" },
            { "name_Data before DataSource", { "game_Data/globalgamemanagers", "DataSource/boot.config" }, {}, "@/game_Data" },
            { "only the single-file bundle", { "Data/data.ozmar3d" }, {}, "@/Data" },
            { "valid option first", { "Elsewhere/boot.config", "game_Data/boot.config" }, { "-datafolder", "@/Elsewhere" }, "@/Elsewhere" },
            { "option without a marker falls back silently", { "Elsewhere/readme.txt", "Data/boot.config" }, { "-datafolder", "@/Elsewhere" }, "@/Data" },
            { "option without a value falls back", { "Data/boot.config" }, { "-datafolder" }, "@/Data" },
            { "a marker that is a folder does not count", { "Data/boot.config/", "Data/globalgamemanagers/" }, {}, "" },
            { "nothing valid: empty, not the executable's folder", { "game_Data/readme.txt", "boot.config" }, {}, "" },
        };
        for (const DataFolderCase& testCase : cases)
        {
            ScopedTemporaryFolder folder;
            MakeFiles(folder, testCase.files);
            DataFolderChild child = { &testCase, folder.Path() };
            const ChildProcessResult result = RunInChildProcess(&SelectInAChild, &child);
            const std::string name = testCase.name;
            CHECK_EQUAL(name + ": exited 0", name + ": exited " + (result.exited ? std::to_string(result.exitCode) : "no"));
            CHECK_EQUAL(name + ": [" + ExpandFolder(testCase.chosen, folder.Path()) + "]", name + ": " + result.output);
        }
    }

    void SelectTwiceInAChild(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        SetLogEntryHandler(nullptr);
        SetCommandLine({}, folder);
        SetApplicationPath(core::string((folder + "/game.x86_64").c_str()));
        printf("[%s]", SelectDataFolder().c_str());
        WriteTextFile(folder + "/game_Data/boot.config", "");
        printf("[%s]", SelectDataFolder().c_str());
    }

    TEST(SelectDataFolder_SecondCall_KeepsTheFirstAnswerAfterTheFoldersChange)
    {
        ScopedTemporaryFolder folder;
        WriteTextFile(folder.Join("Data/boot.config"), "");
        std::string path = folder.Path();
        const ChildProcessResult result = RunInChildProcess(&SelectTwiceInAChild, &path);
        CHECK_EQUAL("[" + folder.Join("Data") + "][" + folder.Join("Data") + "]", result.output);
    }

    void NativeLibsPathInAChild(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        SetLogEntryHandler(nullptr);
        SetCommandLine({ "-datafolder", "@/Data" }, folder);
        printf("[%s]", GetApplicationNativeLibsPath().c_str());
    }

    TEST(GetApplicationNativeLibsPath_IsMonoWithTheArchitectureFolderWhenItExists)
    {
        ScopedTemporaryFolder withArchitecture;
        WriteTextFile(withArchitecture.Join("Data/boot.config"), "");
        WriteTextFile(withArchitecture.Join("Data/Mono/x86_64/.keep"), "");
        std::string path = withArchitecture.Path();
        CHECK_EQUAL("[" + withArchitecture.Join("Data/Mono/x86_64") + "]", RunInChildProcess(&NativeLibsPathInAChild, &path).output);

        // The latest runtime's folder is not looked at.
        ScopedTemporaryFolder without;
        WriteTextFile(without.Join("Data/boot.config"), "");
        WriteTextFile(without.Join("Data/MonoBleedingEdge/x86_64/.keep"), "");
        path = without.Path();
        CHECK_EQUAL("[" + without.Join("Data/Mono") + "]", RunInChildProcess(&NativeLibsPathInAChild, &path).output);
    }

    void RemapInAChild(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        SetLogEntryHandler(nullptr);
        // Somewhere else than the folder given.
        if (chdir("/") != 0)
            return;
        AddPathRemapsForBuiltinResources(core::string((folder + "/Game_Data").c_str()));
        PersistentManager& manager = GetPersistentManager();
        printf("[%s][%s]", manager.RemapToAbsolutePath(core::string("library/ozmar default resources")).c_str(),
            manager.RemapToAbsolutePath(core::string("resources/ozmar_builtin_extra")).c_str());
    }

    TEST(AddPathRemapsForBuiltinResources_PointIntoTheFolderGiven)
    {
        ScopedTemporaryFolder folder;
        std::string path = folder.Path();
        const ChildProcessResult result = RunInChildProcess(&RemapInAChild, &path);
        CHECK_EQUAL("[" + folder.Join("Game_Data/Resources/ozmar default resources") + "][Resources/ozmar_builtin_extra]", result.output);
    }
}
