// The local handler's preparation of a file entry against a bare stat of the
// same path. On a path that exists as written the case correction must cost
// one stat and nothing more, so the ratio stays close to 1. A path written in
// the wrong case shows what the slow path costs.

#include "Benchmarks/Support/BenchmarkProgram.h"
#include "Runtime/VirtualFileSystem/FileEntryData.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace
{
    std::string gFolder;
    std::string gPath;
    std::string gMiscasedPath;

    bool MakeContent()
    {
        char folder[] = "/tmp/local-file-system-benchmark-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return false;
        gFolder = folder;
        if (mkdir((gFolder + "/Data").c_str(), 0700) != 0)
            return false;
        gPath = gFolder + "/Data/Level1.ASSETS";
        gMiscasedPath = gFolder + "/data/level1.assets";
        FILE* const file = fopen(gPath.c_str(), "w");
        if (file == nullptr)
            return false;
        fputs("level one", file);
        fclose(file);
        return true;
    }

    void RemoveContent()
    {
        unlink(gPath.c_str());
        rmdir((gFolder + "/Data").c_str());
        rmdir(gFolder.c_str());
    }

    void PrepareEntry(benchmark::State& state, const std::string& path)
    {
        FileSystemHandler* const local = GetFileSystem().LocalFileSystem();
        FileEntryData entry;
        for (auto _ : state)
        {
            entry.SetPath(path.c_str(), path.size());
            local->InitializeFileEntry(entry);
            benchmark::DoNotOptimize(entry.path[0]);
        }
        if (strcmp(entry.path, gPath.c_str()) != 0)
            state.SkipWithError("the entry's path is not the one on disk");
    }

    void Engine_InitializeFileEntry_Existing(benchmark::State& state)
    {
        PrepareEntry(state, gPath);
    }

    void Engine_InitializeFileEntry_Miscased(benchmark::State& state)
    {
        PrepareEntry(state, gMiscasedPath);
    }

    void Libc_Stat_Existing(benchmark::State& state)
    {
        struct stat status;
        for (auto _ : state)
        {
            const int result = stat(gPath.c_str(), &status);
            benchmark::DoNotOptimize(result);
        }
    }

    BENCHMARK(Engine_InitializeFileEntry_Existing);
    BENCHMARK(Libc_Stat_Existing);
    BENCHMARK(Engine_InitializeFileEntry_Miscased);

    void PrintRatios(const BenchmarkTimesReporter& reporter)
    {
        printf("InitializeFileEntry on an existing path / bare stat: %.2f\n", reporter.Ratio("Engine_InitializeFileEntry_Existing", "Libc_Stat_Existing"));
        printf("InitializeFileEntry on a miscased path / bare stat: %.2f\n", reporter.Ratio("Engine_InitializeFileEntry_Miscased", "Libc_Stat_Existing"));
    }
}

int main(int argc, char** argv)
{
    if (!MakeContent())
    {
        fprintf(stderr, "could not create the benchmark's files\n");
        return 1;
    }
    BenchmarkProgram program;
    program.peers = { { "Engine_InitializeFileEntry_Existing", "Libc_Stat_Existing" }, { "Engine_InitializeFileEntry_Miscased", "Libc_Stat_Existing" } };
    program.engineClasses = true;
    program.processorTime = true;
    program.printRatios = PrintRatios;
    const int result = RunBenchmarkProgram(argc, argv, program);
    RemoveContent();
    return result;
}
