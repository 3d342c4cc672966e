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

std::vector<Comparison>& comparisons()
{
    static std::vector<Comparison> list;
    return list;
}

/// Milliseconds per iteration, in real time when the benchmark measures real time (file work,
/// where waiting on the disk counts), otherwise in CPU time.
double milliseconds(const benchmark::BenchmarkReporter::Run& run)
{
    const bool real = !run.run_name.time_type.empty();
    const double time = real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    return time * 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

} // namespace

bool ComparePeers(const char* pszFigure, const char* pszOurs, const char* pszPeer, double goal)
{
    comparisons().push_back({ pszFigure, pszOurs, pszPeer, goal });
    return true;
}

PeerTableReporter::PeerTableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Color : OO_None) {}

void PeerTableReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A benchmark in repetitions is compared by its median.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
            continue;
        m_times[run.run_name.function_name] = milliseconds(run);
        // A benchmark with arguments is also named with them, as "BM_Name/arg:1/other:2".
        if (!run.run_name.args.empty())
            m_times[run.run_name.function_name + "/" + run.run_name.args] = milliseconds(run);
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
        if (ours == m_times.end() || peer == m_times.end())
            continue;
        const double ratio = ours->second / peer->second;
        char goal[32] = "-";
        if (c.goal > 0)
            std::snprintf(goal, sizeof goal, "%g %s", c.goal, ratio <= c.goal ? "met" : "MISSED");
        std::snprintf(line, sizeof line, "%-28s %10.2f %10.2f %7.2f   %s  (%s / %s)\n", c.figure.c_str(),
                      ours->second, peer->second, ratio, goal, c.ours.c_str(), c.peer.c_str());
        table += line;
    }
    if (table.empty())
        return;
    std::snprintf(line, sizeof line, "\n%-28s %10s %10s %7s   %s\n", "figure", "ours ms", "peer ms", "ratio", "goal");
    GetOutputStream() << line << table << std::flush;
}

} // namespace bench
