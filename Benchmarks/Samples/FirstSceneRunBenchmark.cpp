// The FirstScene sample as a player of the game runs it: the shipped player
// copy on its data folder, batch mode without graphics, from process start
// to its own quit; the time and the process's peak resident memory. The
// peer is Debian's Mono starting and stopping an empty program, the floor
// under any start-up that hosts the runtime.
#include "Benchmarks/Support/BenchmarkProgram.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
    // A run that has not quit by then is ended and reported, never timed.
    const int kQuitSeconds = 120;

    struct ProcessRun
    {
        bool quitByItself = false;
        int exitCode = -1;
        double seconds = 0;
        long peakKiB = 0;
    };

    // The program with its output thrown away and a home of its own, so the
    // player's preferences land in a scratch folder.
    ProcessRun RunProcess(const std::vector<std::string>& arguments, const std::string& home)
    {
        ProcessRun run;
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0)
        {
            const int devNull = open("/dev/null", O_RDWR);
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_CONFIG_HOME");
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (pid < 0)
            return run;
        int status = 0;
        rusage usage = {};
        for (int waited = 0;; ++waited)
        {
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid)
                break;
            if (waited == kQuitSeconds * 100)
            {
                // The player's interrupt quits it through the normal clean-up.
                kill(pid, SIGINT);
                wait4(pid, &status, 0, &usage);
                run.peakKiB = usage.ru_maxrss;
                return run;
            }
            const timespec pause = { 0, 10 * 1000 * 1000 };
            nanosleep(&pause, nullptr);
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.quitByItself = WIFEXITED(status);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKiB = usage.ru_maxrss;
        return run;
    }

    std::string gHome;

    void Measure(benchmark::State& state, const std::vector<std::string>& arguments)
    {
        long peakKiB = 0;
        for (auto _ : state)
        {
            const ProcessRun run = RunProcess(arguments, gHome);
            if (!run.quitByItself || run.exitCode != 0)
            {
                state.SkipWithError(run.quitByItself ? ("exit " + std::to_string(run.exitCode)).c_str()
                                                     : "did not quit by itself within the time limit");
                break;
            }
            state.SetIterationTime(run.seconds);
            peakKiB = run.peakKiB > peakKiB ? run.peakKiB : peakKiB;
        }
        state.counters["peak_MiB"] = benchmark::Counter(double(peakKiB) / 1024.0);
    }

    void Engine_FirstSceneStartToQuit(benchmark::State& state)
    {
        Measure(state, { FIRST_SCENE_GAME, "-batchmode", "-nographics", "-logfile", "-" });
    }

    void Mono_EmptyProgramStartToQuit(benchmark::State& state)
    {
        Measure(state, { MONO_RUNTIME, EMPTY_MANAGED_PROGRAM });
    }

    BENCHMARK(Engine_FirstSceneStartToQuit)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    BENCHMARK(Mono_EmptyProgramStartToQuit)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    char home[] = "/tmp/first-scene-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return 1;
    gHome = home;
    BenchmarkProgram program;
    // Runs are named with their registration options.
    static const char kEngineRun[] = "Engine_FirstSceneStartToQuit/iterations:3/manual_time";
    static const char kPeerRun[] = "Mono_EmptyProgramStartToQuit/iterations:3/manual_time";
    program.peers = { { kEngineRun, kPeerRun } };
    program.printRatios = [](const BenchmarkTimesReporter& reporter) {
        printf("ratio FirstScene start-up to quit/Mono empty program: %.2f\n", reporter.Ratio(kEngineRun, kPeerRun));
    };
    const int result = RunBenchmarkProgram(argc, argv, program);
    // Deepest entries first; links are removed, never followed.
    nftw(home, [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    return result;
}
