#pragma once
// Pairs the runs of one benchmark program with their peers' runs and writes
// them as tab-separated lines:
//   program, run, nanoseconds, peer run, peer nanoseconds, ratio
// The ratio is the run's time over the peer's (above 1 the engine is slower).
// A run with no peer has the last three fields "-"; a run that is some other
// run's peer gets no line of its own.

#include "Benchmarks/Support/BenchmarkTimesReporter.h"

#include <stdio.h>
#include <string>
#include <vector>

// Replacing `engine` in a run's name by `peer` gives the peer's run
// ("Small<EngineAllocator>/threads:8" and "Small<GlibcAllocator>/threads:8"
// with "EngineAllocator" and "GlibcAllocator").
struct BenchmarkPeerNames
{
    const char* engine;
    const char* peer;
};

struct BenchmarkPeerRow
{
    std::string run;
    double nanoseconds;
    std::string peerRun; // empty when the run has no peer
    double peerNanoseconds;
    double ratio;
};

std::vector<BenchmarkPeerRow> PairBenchmarkRuns(const BenchmarkTimesReporter& reporter, const std::vector<BenchmarkPeerNames>& peers);
void WriteBenchmarkPeerRows(FILE* file, const std::string& program, const std::vector<BenchmarkPeerRow>& rows);
