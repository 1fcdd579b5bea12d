#include "PlatformDependent/Linux/LocalFileSystemLinux.h"

#include "PlatformDependent/Linux/UserFoldersTestSupport.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemEntry.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <unistd.h>

#include <string>

// Game content authored where letter case does not count: Data/Level1.ASSETS
// on disk, asked for in other cases.
namespace
{
    const char kContent[] = "level one";

    struct ContentFolder
    {
        ScopedTemporaryFolder folder;
        ContentFolder() { WriteTextFile(folder.Join("Data/Level1.ASSETS"), kContent); }
    };

    // Both behind the test's folder (an absolute path); an asked path that
    // begins "///" stands for one more "/" before the folder.
    struct PathCase
    {
        const char* asked;
        const char* answer;
    };

    void ReportRelativeAnswers(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        // The search starts in the process's current folder.
        if (chdir(folder.c_str()) != 0)
            return;
        const char* const asked[] = { "Data/level1.assets", "data/Level1.ASSETS", "Missing/File.txt", "data" };
        for (const char* path : asked)
            ReportLine("%s -> %s", path, GetActualPathSlow(core::string(path)).c_str());
        // The file system makes the path absolute against its own current
        // folder, then corrects it.
        GetFileSystem().SetCurrentDirectory(core::string(folder.c_str()));
        core::string text;
        ReportLine("read %d: %s", ReadStringFromFile(&text, core::string("data/level1.assets")) ? 1 : 0, text.c_str());
    }
}

UNIT_TEST_SUITE(LocalFileSystemLinux)
{
    TEST(GetActualPathSlow_CorrectsEachComponentToTheCaseOnDisk)
    {
        ContentFolder content;
        const PathCase cases[] = {
            { "/Data/level1.assets", "/Data/Level1.ASSETS" },
            { "/data/Level1.ASSETS", "/Data/Level1.ASSETS" },
            { "/DATA/LEVEL1.assets", "/Data/Level1.ASSETS" },
            // Several leading slashes become one.
            { "///data/level1.assets", "/Data/Level1.ASSETS" },
            { "/data/", "/Data/" },
            { "/data//level1.assets", "/Data/Level1.ASSETS" },
            // What exists as written comes back as written.
            { "/Data/Level1.ASSETS", "/Data/Level1.ASSETS" },
            { "//Data/Level1.ASSETS", "//Data/Level1.ASSETS" },
            // No match: the rest is left as it was from that component on.
            { "/Missing/File.txt", "/Missing/File.txt" },
            { "/data/Missing/level1.assets", "/Data/Missing/level1.assets" },
            { "/Data/Level1.ASSET", "/Data/Level1.ASSET" },
            // A component inside a file: its "folder" cannot be read.
            { "/data/level1.assets/inner", "/Data/Level1.ASSETS/inner" },
        };
        const std::string root = content.folder.Path();
        for (const PathCase& c : cases)
        {
            const std::string text = c.asked;
            const std::string asked = text.compare(0, 3, "///") == 0 ? "/" + root + text.substr(2) : root + text;
            CHECK_EQUAL(asked + " -> " + root + c.answer, asked + " -> " + GetActualPathSlow(core::string(asked.c_str())).c_str());
        }
        CHECK_EQUAL("", GetActualPathSlow(core::string()));
    }

    TEST(GetActualPathSlow_RelativePaths_SearchTheCurrentFolder_AndTheFileSystemReadsTheCorrectedFile)
    {
        ContentFolder content;
        std::string root = content.folder.Path();
        const std::string output = RunWithFreshUserFolders({}, &ReportRelativeAnswers, &root);
        CHECK_EQUAL(std::string("Data/level1.assets -> Data/Level1.ASSETS\n"
                                "data/Level1.ASSETS -> Data/Level1.ASSETS\n"
                                "Missing/File.txt -> Missing/File.txt\n"
                                "data -> Data\n"
                                "read 1: ") + kContent + "\n",
            output);
    }

    TEST(FileEntries_OfTheLocalHandler_CarryTheCorrectedPath)
    {
        ContentFolder content;
        FileSystemEntry entry(content.folder.Join("data/level1.assets").c_str());
        CHECK_EQUAL(content.folder.Join("Data/Level1.ASSETS"), std::string(entry.Path()));
        core::string text;
        CHECK(ReadStringFromFile(&text, core::string(content.folder.Join("DATA/level1.Assets").c_str())));
        CHECK_EQUAL(kContent, text);
    }

    TEST(MoveToTrash_IsNotSupported_AndLeavesTheFile)
    {
        ContentFolder content;
        FileSystemEntry entry(content.folder.Join("Data/Level1.ASSETS").c_str());
        CHECK(!GetFileSystem().LocalFileSystem()->MoveToTrash(entry.Data()));
        CHECK(PathExists(content.folder.Join("Data/Level1.ASSETS")));
    }
}
