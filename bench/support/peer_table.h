#pragma once

// Benchmarks measured against a peer: an outside library doing the same job, or our own inverse
// operation. Each program prints, after its usual lines, one table of these pairs with the time
// of each side, their ratio and the ratio we aim to stay within.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

/// Registers one line of the table: the benchmark named ours beside the one named peer, each by
/// its function name or with its arguments ("BM_Name/arg:1"); one in repetitions by its median.
/// A goal of 0 states none. Returns true, so that a namespace-scope constant can register at start-up.
bool ComparePeers(const char* pszFigure, const char* pszOurs, const char* pszPeer, double goal);

/// Registers one line of the table of goals: a figure of the benchmark named (as for ComparePeers)
/// against the most it may be. pszCounter names one of its counters; null takes its milliseconds
/// per iteration. pszUnit is printed beside the figure and the limit. Returns true, as
/// ComparePeers does.
bool StatesGoal(const char* pszFigure, const char* pszBenchmark, const char* pszCounter, double most,
                const char* pszUnit);

/// The console output, then the table of the registered pairs that ran and the table of the goals
/// whose benchmark ran. A pair with a side that did not run (filtered out, or failed) is left
/// out, and so is a goal.
class PeerTableReporter : public benchmark::ConsoleReporter {
public:
    /// Colours, as Google Benchmark's own reporter, only on a terminal.
    PeerTableReporter();
    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    /// Milliseconds per iteration, by benchmark name.
    std::map<std::string, double> m_times;
    /// The counters' values, by benchmark name and counter name.
    std::map<std::string, std::map<std::string, double>> m_counters;
};

} // namespace bench
