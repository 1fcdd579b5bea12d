#include "Benchmarks/Support/BenchmarkPeerTable.h"

#include <set>

namespace
{
    // The peer run of `run` under `names`, or empty when the name does not
    // carry the engine's part or the peer did not run.
    std::string PeerRunName(const BenchmarkTimesReporter& reporter, const std::string& run, const BenchmarkPeerNames& names)
    {
        const size_t at = run.find(names.engine);
        if (at == std::string::npos)
            return std::string();
        std::string peer = run;
        peer.replace(at, std::char_traits<char>::length(names.engine), names.peer);
        return reporter.Nanoseconds(peer) < 0 ? std::string() : peer;
    }
}

std::vector<BenchmarkPeerRow> PairBenchmarkRuns(const BenchmarkTimesReporter& reporter, const std::vector<BenchmarkPeerNames>& peers)
{
    std::vector<BenchmarkPeerRow> paired;
    std::set<std::string> peerRuns;
    std::set<std::string> engineRuns;
    for (const std::string& run : reporter.RunNames())
    {
        for (const BenchmarkPeerNames& names : peers)
        {
            const std::string peer = PeerRunName(reporter, run, names);
            if (peer.empty() || peer == run)
                continue;
            const double time = reporter.Nanoseconds(run);
            const double peerTime = reporter.Nanoseconds(peer);
            paired.push_back({ run, time, peer, peerTime, peerTime > 0 ? time / peerTime : 0 });
            peerRuns.insert(peer);
            engineRuns.insert(run);
        }
    }

    std::vector<BenchmarkPeerRow> rows;
    for (const std::string& run : reporter.RunNames())
    {
        if (engineRuns.count(run) != 0)
        {
            for (const BenchmarkPeerRow& row : paired)
            {
                if (row.run == run)
                    rows.push_back(row);
            }
        }
        else if (peerRuns.count(run) == 0)
        {
            rows.push_back({ run, reporter.Nanoseconds(run), std::string(), 0, 0 });
        }
    }
    return rows;
}

void WriteBenchmarkPeerRows(FILE* file, const std::string& program, const std::vector<BenchmarkPeerRow>& rows)
{
    for (const BenchmarkPeerRow& row : rows)
    {
        if (row.peerRun.empty())
            fprintf(file, "%s\t%s\t%.1f\t-\t-\t-\n", program.c_str(), row.run.c_str(), row.nanoseconds);
        else
            fprintf(file, "%s\t%s\t%.1f\t%s\t%.1f\t%.2f\n", program.c_str(), row.run.c_str(), row.nanoseconds,
                row.peerRun.c_str(), row.peerNanoseconds, row.ratio);
    }
}
