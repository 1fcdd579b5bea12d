// The job system starts with the run-time initialisation, as in the player.

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    return 0;
}
