// Stack-trace text as the log shows it, and the script location in it.
#include "Runtime/Scripting/ManagedStacktrace.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

#include <limits.h>
#include <stdio.h>

#include <string>

namespace
{
    // The project folder of the rewrite is the current directory.
    struct ProjectFolderFixture
    {
        ProjectFolderFixture()
            : previous(GetFileSystem().CurrentDirectory())
        {
            GetFileSystem().SetCurrentDirectory(core::string("/project"));
        }
        ~ProjectFolderFixture() { GetFileSystem().SetCurrentDirectory(previous); }

        core::string previous;
    };

    std::string Postprocessed(const char* trace)
    {
        core::string result("(untouched)");
        PostprocessStacktrace(trace, result);
        return result.c_str();
    }

    // In a child process, which may lose its file system: prints the
    // outputs of the first frame's location.
    void LocateWithoutAFileSystem(void*)
    {
        FileSystem::Shutdown();
        int line = -1;
        core::string path("(kept)");
        ExceptionToLineAndPath(core::string("Thrower.Run () (at Assets/Scripts/Thrower.cs:42)"), line, path);
        printf("%s %d %s\n", path.c_str(), line, FileSystemIsMounted() ? "mounted" : "not mounted");
    }
}

UNIT_TEST_SUITE(ManagedStacktrace)
{
    TEST_FIXTURE(ProjectFolderFixture, PostprocessStacktrace_RewritesEachFrameAsTheLogShowsIt)
    {
        struct Case
        {
            const char* trace;
            const char* expected;
        };
        const Case cases[] = {
            // Two engine frames before the game's: the first dropped, the second without its location.
            { "System.A:B () (at /project/a.cs:1)\nOzmarEngine.C:D () (at Assets/c.cs:2)\nGame.E:F () [0x00012] in /project/Assets/E.cs:7",
              "OzmarEngine.C:D ()\nGame.E:F () (at Assets/E.cs:7)\n" },
            { "Game.E:F ()\nOzmarEngine.C:D () (at Assets/c.cs:2)", "Game.E:F ()\nOzmarEngine.C:D () (at Assets/c.cs:2)\n" },
            { "[Marker line]\nGame.E:F ()", "Game.E:F ()\n" },
            { "at Enemy.Move () [0x00012] in /project/Assets/Enemy.cs:7", "Enemy.Move () (at Assets/Enemy.cs:7)\n" },
            { "Game.E:F () [0x0] in \\project\\Assets\\E.cs:7", "Game.E:F () (at Assets/E.cs:7)\n" },
            { "Game.A ()\nOzmarEditor.EditorGUIUtility:RenderGameViewCameras ()\nGame.B ()\nGame.C ()", "Game.A ()\n" },
            { " \n\t\r\n\n", "" },
            { "", "" },
            { "(wrapper managed-to-native) X:Y ()\nin (unmanaged) Z\n(wrapper delegate-invoke) D\nat <0x00000> <unknown method>\nGame.A ()",
              "Game.A ()\n" },
            { "  Game.A () [0x00000] in <filename unknown>:0\r\n", "Game.A ()\n" },
            { "Game.A () [0x1  in a.cs:3", "Game.A () [0x1 (at a.cs:3)\n" },
            { "Game.A ()  in one.cs:1  in two.cs:2", "Game.A ()  in one.cs:1 (at two.cs:2)\n" },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(std::string(c.expected), Postprocessed(c.trace));
    }

    TEST(PostprocessStacktrace_NullTrace_LeavesTheResultAsItWas)
    {
        CHECK_EQUAL(std::string("(untouched)"), Postprocessed(nullptr));
    }

    TEST(ExceptionToLineAndPath_TakesTheFirstLocation_AndLeavesTheOutputsWithoutOne)
    {
        struct Case
        {
            const char* trace;
            const char* path;
            int line;
        };
        const Case cases[] = {
            { "Thrower.Run () (at Assets/Scripts/Thrower.cs:42)\nOther () (at B.cs:9)", "Assets/Scripts/Thrower.cs", 42 },
            { "Thrower.Run ()\nOther ()", "(kept)", -1 },
            { "Thrower.Run () (at ", "(kept)", -1 },
            { "Thrower.Run () (at Assets/a.cs", "(kept)", -1 },
            { "X () (at Assets\\Scripts\\b.cs:3)", "Assets/Scripts/b.cs", 3 },
            { "X () (at C:\\x.cs:7)", "C", 0 },
            { "X () (at :5)", "", 5 },
            { "X () (at a.cs:99999999999999)", "a.cs", INT_MAX },
            { "X () (at a.cs:-99999999999999)", "a.cs", INT_MIN },
        };
        for (const Case& c : cases)
        {
            int line = -1;
            core::string path("(kept)");
            ExceptionToLineAndPath(core::string(c.trace), line, path);
            CHECK_EQUAL(std::string(c.path), std::string(path.c_str()));
            CHECK_EQUAL(c.line, line);
        }
    }

    TEST(ExceptionToLineAndPath_WithoutAMountedFileSystem_ChangesNothing)
    {
        const ChildProcessResult result = RunInChildProcess(&LocateWithoutAFileSystem, nullptr);
        CHECK(result.exited);
        CHECK_EQUAL(0, result.exitCode);
        CHECK_EQUAL(std::string("(kept) -1 not mounted\n"), result.output);
    }

    TEST(IsAbsoluteFilePathSafe_IsWhetherANonEmptyPathHoldsAColon)
    {
        struct Case
        {
            const char* path;
            bool absolute;
        };
        const Case cases[] = {
            { "", false },
            { "Assets/Scripts/Thrower.cs", false },
            { "/home/user/Thrower.cs", false },
            { "C:/Project/Thrower.cs", true },
            { "C", false },
            { ":", true },
        };
        for (const Case& c : cases)
            CHECK_EQUAL(c.absolute, IsAbsoluteFilePathSafe(core::string(c.path)));
    }
}
