#pragma once
// The main of benchmarks over engine classes that print ratios: run-time
// initialisation and the classes started as at start-up, every registered
// benchmark timed in processor time, then the caller's ratio lines, then the
// clean-up.

#include "Benchmarks/BenchmarkTimesReporter.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <benchmark/benchmark.h>

inline int RunEngineClassesBenchmarks(int argc, char** argv, void (*printRatios)(const BenchmarkTimesReporter& reporter))
{
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    InitializeAllClassesAndMessages();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchmarkTimesReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    CleanupAllClassesAndMessages();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    return 0;
}
