#include "PlatformDependent/Linux/SingleAppInstance.h"

#include "PlatformDependent/LinuxStandalone/PlayerTestGame.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

// Real players of one game, each with the test's home folder, started with
// the single-instance switch. The lock lies in "ozmar3d" under the home
// folder's configuration base while the player settings name no company and
// product. A player that gets past the lock goes on until the managed
// runtime, which its data folder lacks.
namespace
{
    const char kStarted[] = "Failed to load mono";
    const char kRefused[] = "Player is already running";

    struct Game
    {
        ScopedTemporaryFolder folder;
        Game()
        {
            WriteTextFile(folder.Join("Data/boot.config"), "");
            WriteTextFile(folder.Join("home/.keep"), "");
        }
        std::string Home() const { return folder.Join("home"); }
        std::string LockFolder() const { return folder.Join("home/.config/ozmar3d"); }
        std::string LockPath() const { return LockFolder() + "/Lock"; }
        std::vector<std::pair<std::string, std::string> > Environment() const
        {
            return { { "HOME", Home() }, { "XDG_CONFIG_HOME", "" }, { "OZMAR_LOG_FILE", "" } };
        }
        std::vector<std::string> Arguments(const std::string& logFile) const
        {
            return { "-datafolder", folder.Join("Data"), "-single-instance", "-logfile", logFile };
        }
    };

    std::string PlayerPath()
    {
        return GetExecutableFolder() + "/OzmarPlayer";
    }


    bool IsLockedByAnother(const std::string& lockPath)
    {
        const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        close(fd);
        return locked;
    }

    // Waits (a bounded while) until the process holds the lock; false when
    // it ended first or never took it.
    bool WaitUntilHeld(pid_t pid, const std::string& lockPath)
    {
        return PollWhileProcessRuns(pid, [](void* userData) {
            return IsLockedByAnother(*static_cast<const std::string*>(userData));
        }, const_cast<std::string*>(&lockPath), 20, 3000);
    }

    bool Contains(const std::string& text, const char* part)
    {
        return text.find(part) != std::string::npos;
    }

    std::string Outcome(const ChildProcessResult& result)
    {
        if (!result.exited)
            return "did not exit: " + result.output;
        const char* const verdict = Contains(result.output, kRefused) ? "refused" : Contains(result.output, kStarted) ? "started" : "neither";
        return "exit " + std::to_string(result.exitCode) + ", " + verdict;
    }

    std::string RunPlayer(const Game& game, ChildProcessResult* details = nullptr)
    {
        const ChildProcessResult result = RunExecutable(PlayerPath(), game.Arguments("-"), game.Environment());
        if (details != nullptr)
            *details = result;
        return Outcome(result);
    }

    struct Holder
    {
        std::string folder;
    };

    // The lock taken, then a long-running program started as a player starts
    // one (fork and exec), then this process ends and leaves the program.
    void HoldTheLockAndStartAProgram(void* userData)
    {
        const Holder& holder = *static_cast<const Holder*>(userData);
        SingleAppInstance instance(core::string(holder.folder.c_str()));
        printf("other=%d\n", instance.CheckOtherInstance() ? 1 : 0);
        char program[] = "/bin/sleep";
        char duration[] = "30";
        char* const argv[] = { program, duration, nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        printf("program=%d\n", int(pid));
    }
}

UNIT_TEST_SUITE(SingleAppInstance)
{
    TEST(Lock_SecondPlayerIsRefused_UntilTheFirstIsKilled)
    {
        Game game;
        // The first player is a game that takes the lock and runs until it
        // is killed.
        CHECK(BuildPlayerTestGame(game.folder.Join("Game")));
        std::vector<std::string> gameArguments = { "-datafolder", game.folder.Join("Game"), "-single-instance", "-batchmode", "-nographics",
            "-logfile", game.folder.Join("game.log") };
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t first = StartExecutable(PlayerPath(), gameArguments, game.Environment(), nowhere);
        CHECK(first > 0);
        if (first <= 0)
            return;
        const bool held = WaitUntilHeld(first, game.LockPath());
        CHECK(held);

        struct stat status;
        CHECK_EQUAL(0, stat(game.LockPath().c_str(), &status));
        CHECK_EQUAL(0600, int(status.st_mode & 0777));

        ChildProcessResult second;
        CHECK_EQUAL(std::string("exit 0, refused"), RunPlayer(game, &second));
        CHECK(!Contains(second.output, kStarted));

        kill(first, SIGKILL);
        int firstStatus = 0;
        CHECK_EQUAL(int(first), int(waitpid(first, &firstStatus, 0)));
        CHECK(WIFSIGNALED(firstStatus));
        close(nowhere);
        // The lock file stays behind; the lock died with the process.
        CHECK(PathExists(game.LockPath()));
        CHECK_EQUAL(std::string("exit 1, started"), RunPlayer(game));
        // A player that ended normally leaves nothing held either.
        CHECK_EQUAL(std::string("exit 1, started"), RunPlayer(game));
    }

    TEST(Lock_ProgramStartedByTheHolder_DoesNotKeepItAfterTheHolderEnds)
    {
        Game game;
        CHECK(WriteTextFile(game.LockFolder() + "/.keep", ""));
        Holder holder = { game.LockFolder() };
        const ChildProcessResult result = RunInChildProcess(&HoldTheLockAndStartAProgram, &holder);
        CHECK(result.exited && result.exitCode == 0);
        int other = -1;
        int program = -1;
        CHECK_EQUAL(2, sscanf(result.output.c_str(), "other=%d\nprogram=%d", &other, &program));
        CHECK_EQUAL(0, other);
        CHECK(program > 0);

        CHECK_EQUAL(std::string("exit 1, started"), RunPlayer(game));
        if (program > 0)
            kill(program, SIGKILL);
    }

    TEST(Lock_FileThatCannotBeCreated_IsReported_AndThePlayerStarts)
    {
        Game game;
        // A folder where the file belongs: no one, not even root, opens it
        // for writing.
        CHECK(WriteTextFile(game.LockPath() + "/.keep", ""));
        ChildProcessResult result;
        CHECK_EQUAL(std::string("exit 1, started"), RunPlayer(game, &result));
        const std::string line = "Error opening " + game.LockPath() + ": Is a directory\n";
        CHECK_EQUAL(line, Contains(result.output, line.c_str()) ? line : result.output);
    }

    TEST(Lock_WithoutAPersistentDataFolder_IsReported_AndThePlayerStarts)
    {
        Game game;
        // A home that is a file: no persistent data folder can be made.
        CHECK(WriteTextFile(game.folder.Join("home-is-a-file"), ""));
        ChildProcessResult result = RunExecutable(PlayerPath(), game.Arguments("-"),
            { { "HOME", game.folder.Join("home-is-a-file") }, { "XDG_CONFIG_HOME", "" }, { "OZMAR_LOG_FILE", "" } });
        CHECK_EQUAL(std::string("exit 1, started"), Outcome(result));
        const std::string line = "Error opening Lock: No such file or directory\n";
        CHECK_EQUAL(line, Contains(result.output, line.c_str()) ? line : result.output);
    }

    TEST(CheckOtherInstance_SeesAnotherOpenOfTheFile_UntilItIsReleased)
    {
        ScopedTemporaryFolder folder;
        const core::string path(folder.Path().c_str());
        SingleAppInstance* const first = new SingleAppInstance(path);
        CHECK_EQUAL(folder.Join("Lock"), std::string(first->GetLockFilePath().c_str()));
        CHECK(!first->CheckOtherInstance());
        {
            SingleAppInstance second(path);
            CHECK(second.CheckOtherInstance());
        }
        delete first;
        SingleAppInstance third(path);
        CHECK(!third.CheckOtherInstance());
    }
}
