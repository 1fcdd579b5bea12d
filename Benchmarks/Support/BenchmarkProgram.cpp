#include "Benchmarks/Support/BenchmarkProgram.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Misc/RuntimeInitialize.h"
#include "Runtime/Utilities/Argv.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <iostream>

namespace
{
    std::string ProgramName(const char* path)
    {
        const char* slash = path != nullptr ? strrchr(path, '/') : nullptr;
        return slash != nullptr ? slash + 1 : (path != nullptr ? path : "");
    }

    void AppendTableRows(const std::string& program, const BenchmarkTimesReporter& reporter, const std::vector<BenchmarkPeerNames>& peers)
    {
        const char* path = getenv("OZMAR_BENCHMARK_TABLE");
        if (path == nullptr || path[0] == '\0')
            return;
        FILE* file = fopen(path, "a");
        if (file == nullptr)
        {
            fprintf(stderr, "%s: could not open the benchmark table %s\n", program.c_str(), path);
            return;
        }
        WriteBenchmarkPeerRows(file, program, PairBenchmarkRuns(reporter, peers));
        fclose(file);
    }
}

int RunBenchmarkProgram(int argc, char** argv, const BenchmarkProgram& program)
{
    const std::string name = ProgramName(argc > 0 ? argv[0] : nullptr);
    // The player's start-up order: the memory manager serves every
    // allocation from the first one on, so it exists before anything runs.
    GetMemoryManager();
    SetupArgv(argc, const_cast<const char**>(argv));
    RuntimeInitialize();
    if (program.engineClasses)
        InitializeAllClassesAndMessages();
    benchmark::Initialize(&argc, argv);

    int result = 0;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        result = 1;
    }
    else
    {
        if (!program.setUp || program.setUp())
        {
            BenchmarkTimesReporter reporter(program.processorTime);
            if (program.reportOnStandardError)
            {
                reporter.SetOutputStream(&std::cerr);
                reporter.SetErrorStream(&std::cerr);
            }
            benchmark::RunSpecifiedBenchmarks(&reporter);
            if (program.printRatios)
                program.printRatios(reporter);
            AppendTableRows(name, reporter, program.peers);
        }
        else
        {
            result = 1;
        }
        if (program.tearDown)
            program.tearDown();
    }

    benchmark::Shutdown();
    if (program.engineClasses)
        CleanupAllClassesAndMessages();
    RuntimeCleanup();
    return result;
}
