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
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double toNanoseconds = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double time = m_ProcessorTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            // A run registered for wall time (threads, sleeps) or timing
            // itself (whole processes) keeps it; the others count processor
            // time, which a shared machine disturbs less.
            const bool wallTime = run.run_name.time_type == "real_time" || run.run_name.time_type == "manual_time";
            const double tableTime = wallTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            const std::string name = run.benchmark_name();
            if (m_Times.find(name) == m_Times.end())
                m_Order.push_back(name);
            m_Times[name] = time;
            m_Nanoseconds[name] = time * toNanoseconds;
            m_TableNanoseconds[name] = tableTime * toNanoseconds;
        }
    }

    // 0 when either run is missing or took no time.
    double Ratio(const std::string& run, const std::string& base) const
    {
        const auto found = m_Nanoseconds.find(run);
        const auto baseFound = m_Nanoseconds.find(base);
        if (found == m_Nanoseconds.end() || baseFound == m_Nanoseconds.end() || baseFound->second <= 0)
            return 0;
        return found->second / baseFound->second;
    }

    // In the runs' own time units.
    const std::map<std::string, double>& Times() const { return m_Times; }
    // The time of one iteration in nanoseconds as the table counts it (wall
    // time for runs registered for it, processor time otherwise); negative
    // when the run is missing.
    double Nanoseconds(const std::string& run) const
    {
        const auto found = m_TableNanoseconds.find(run);
        return found == m_TableNanoseconds.end() ? -1 : found->second;
    }
    // Run names in the order they finished.
    const std::vector<std::string>& RunNames() const { return m_Order; }

private:
    bool m_ProcessorTime;
    std::map<std::string, double> m_Times;
    std::map<std::string, double> m_Nanoseconds;
    std::map<std::string, double> m_TableNanoseconds;
    std::vector<std::string> m_Order;
};
