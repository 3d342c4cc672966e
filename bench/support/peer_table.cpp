/*
 * Collects pairs of benchmarks and limits on their figures, then prints them as tables after
 * Google Benchmark's console output. ComparePeers and StatesGoal only append to two function-local
 * lists, which lets namespace-scope constants in other files register at start-up.
 * PeerTableReporter::ReportRuns stores each usable run's milliseconds and counters by name, and
 * Finalize then looks both tables' rows up in those maps. Registration must come before the runs,
 * and Finalize must come after the last ReportRuns.
 */
#include "bench/support/peer_table.h"

#include <cstdio>
#include <ostream>
#include <unistd.h>

namespace bench {

namespace {

struct Comparison {
    std::string figure;
    std::string ours;
    std::string peer;
    double goal;
};

// A function-local static is built on first use, so a registration made during another file's
// static initialization still finds the list.
std::vector<Comparison>& comparisons()
{
    static std::vector<Comparison> list;
    return list;
}

struct Goal {
    std::string figure;
    std::string benchmark;
    std::string counter; ///< empty: the time
    double most;
    std::string unit;
};

std::vector<Goal>& goals()
{
    static std::vector<Goal> list;
    return list;
}

/// Milliseconds per iteration, in real time when the benchmark measures real time (file work,
/// where waiting on the disk counts), otherwise in CPU time.
double milliseconds(const benchmark::BenchmarkReporter::Run& run)
{
    // Google Benchmark fills time_type only for benchmarks that use real time.
    const bool real = !run.run_name.time_type.empty();
    const double time = real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    // The adjusted time is in the run's own unit, so it is converted to milliseconds. For example,
    // 2500 in microseconds (multiplier 1e6) gives 2500 * 1000 / 1e6 = 2.5 ms.
    return time * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

} // namespace

bool ComparePeers(const char* pszFigure, const char* pszOurs, const char* pszPeer, double goal)
{
    comparisons().push_back({ pszFigure, pszOurs, pszPeer, goal });
    return true;
}

bool StatesGoal(const char* pszFigure, const char* pszBenchmark, const char* pszCounter, double most,
                const char* pszUnit)
{
    goals().push_back({ pszFigure, pszBenchmark, pszCounter != nullptr ? pszCounter : "", most, pszUnit });
    return true;
}

PeerTableReporter::PeerTableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

void PeerTableReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A benchmark in repetitions is compared by its median.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Failed runs are skipped, and so are aggregates other than the median, such as the mean
        // or the standard deviation, so that none of them overwrites the figure.
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
            continue;
        std::vector<std::string> names = { run.run_name.function_name };
        // A benchmark with arguments is also named with them, as "BM_Name/arg:1/other:2".
        if (!run.run_name.args.empty())
            names.push_back(run.run_name.function_name + "/" + run.run_name.args);
        // Each figure is written under both names. A later run with the same name replaces an
        // earlier one, so the map keeps the last run reported.
        for (const std::string& name : names) {
            m_times[name] = milliseconds(run);
            for (const auto& [counter, value] : run.counters)
                m_counters[name][counter] = value.value;
        }
    }
}

void PeerTableReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::string table;
    char line[256];
    for (const Comparison& c : comparisons()) {
        const auto ours = m_times.find(c.ours);
        const auto peer = m_times.find(c.peer);
        // A pair is printed only when both sides were recorded, so a filtered-out or failed side
        // drops the whole row.
        if (ours == m_times.end() || peer == m_times.end())
            continue;
        // For example, ours at 0.5 ms against a peer at 10 ms gives 0.05. That meets a goal of
        // 0.05, because the test is <=. A goal of 0 leaves "-" in the column.
        const double ratio = ours->second / peer->second;
        char goal[32] = "-";
        if (c.goal > 0)
            std::snprintf(goal, sizeof goal, "%g %s", c.goal, ratio <= c.goal ? "met" : "MISSED");
        // snprintf cuts any row longer than the 256-byte buffer instead of overflowing it.
        std::snprintf(line, sizeof line, "%-28s %10.2f %10.2f %7.2f   %s  (%s / %s)\n", c.figure.c_str(),
                      ours->second, peer->second, ratio, goal, c.ours.c_str(), c.peer.c_str());
        table += line;
    }
    // The header is written only when some row exists, and it is written ahead of the rows
    // gathered above.
    if (!table.empty()) {
        std::snprintf(line, sizeof line, "\n%-28s %10s %10s %7s   %s\n", "figure", "ours ms", "peer ms", "ratio", "goal");
        GetOutputStream() << line << table << std::flush;
    }
    table.clear();
    for (const Goal& g : goals()) {
        double value = 0;
        // An empty counter means the goal is checked against the time per iteration.
        if (g.counter.empty()) {
            const auto time = m_times.find(g.benchmark);
            if (time == m_times.end())
                continue;
            value = time->second;
        } else {
            const auto counters = m_counters.find(g.benchmark);
            // The counter's presence is checked first, so the at() below cannot throw.
            if (counters == m_counters.end() || counters->second.count(g.counter) == 0)
                continue;
            value = counters->second.at(g.counter);
        }
        std::snprintf(line, sizeof line, "%-28s %10.2f %-5s <= %-8g %-5s %s  (%s%s%s)\n", g.figure.c_str(), value,
                      g.unit.c_str(), g.most, g.unit.c_str(), value <= g.most ? "met" : "MISSED", g.benchmark.c_str(),
                      g.counter.empty() ? "" : " ", g.counter.c_str());
        table += line;
    }
    if (table.empty())
        return;
    std::snprintf(line, sizeof line, "\n%-28s %10s %-5s    %s\n", "goal", "figure", "", "most");
    GetOutputStream() << line << table << std::flush;
}

} // namespace bench
