#include "Benchmarks/Support/BenchmarkProgram.h"

int main(int argc, char** argv)
{
    BenchmarkProgram program;
    program.peers = { { "EngineScheduleAndSync", "TbbTaskGroupRunAndWait" }, { "EngineDispatcherScheduleAndSync", "TbbTaskGroupRunAndWait" },
        { "EngineOneJobScheduleAndSync", "TbbTaskGroupOneRunAndWait" },
        { "EngineForEachScheduleAndSync", "TbbParallelForGrainOne" }, { "EngineParallelFor", "TbbParallelFor" },
        { "<kQSort>", "<kStdSort>" }, { "<kQSortFast>", "<kStdSort>" }, { "<kQSortMultiThreaded>", "<kStdSort>" } };
    return RunBenchmarkProgram(argc, argv, program);
}
