#pragma once
// The console table, and each run's time kept by name so a benchmark's main
// can print ratios of engine and peer runs after it.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class BenchmarkTimesReporter : public benchmark::ConsoleReporter
{
public:
    // Processor time instead of wall time where the machine is shared.
    explicit BenchmarkTimesReporter(bool processorTime = false) : m_ProcessorTime(processorTime) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = m_ProcessorTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }

    // 0 when either run is missing or took no time.
    double Ratio(const std::string& run, const std::string& base) const
    {
        const auto found = m_Times.find(run);
        const auto baseFound = m_Times.find(base);
        if (found == m_Times.end() || baseFound == m_Times.end() || baseFound->second <= 0)
            return 0;
        return found->second / baseFound->second;
    }

    const std::map<std::string, double>& Times() const { return m_Times; }

private:
    bool m_ProcessorTime;
    std::map<std::string, double> m_Times;
};
