#pragma once
// The main of every benchmark program. The runtime is started as the player
// starts it (the memory manager first, the arguments, the run-time
// initialisation), so the engine and its peers allocate through the memory
// manager as they would in a game; then every registered benchmark runs, the
// program's ratio lines are printed, and the runtime is stopped again.
//
// With the environment variable "OZMAR_BENCHMARK_TABLE" naming a file, one
// line per run is appended to it: the program, the run, its time and, for
// each peer of the run, the peer run, its time and the ratio (see
// BenchmarkPeerTable.h). tools/run-benchmarks.sh prints those lines as one
// table.

#include "Benchmarks/Support/BenchmarkPeerTable.h"
#include "Benchmarks/Support/BenchmarkTimesReporter.h"

#include <functional>
#include <vector>

struct BenchmarkProgram
{
    // How run names of the engine map to those of its peers.
    std::vector<BenchmarkPeerNames> peers;
    // The engine's classes and messages registered and initialised as at
    // start-up.
    bool engineClasses = false;
    // Processor time instead of wall time for the ratios.
    bool processorTime = false;
    // The console table on standard error (for programs whose engine console
    // takes standard output).
    bool reportOnStandardError = false;
    // After the start-up, before the runs; false ends the program with 1.
    std::function<bool()> setUp;
    std::function<void(const BenchmarkTimesReporter&)> printRatios;
    // After the runs, or after a set-up that failed; before the runtime stops.
    std::function<void()> tearDown;
};

int RunBenchmarkProgram(int argc, char** argv, const BenchmarkProgram& program);
