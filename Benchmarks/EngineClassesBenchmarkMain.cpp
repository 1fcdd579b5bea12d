// The main of benchmarks that use engine classes: run-time initialisation,
// then the classes and messages registered and initialised as at start-up.

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    InitializeAllClassesAndMessages();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CleanupAllClassesAndMessages();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    return 0;
}
