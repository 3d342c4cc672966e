#pragma once

// One measured step of a user in a window on the headless host: a click as the host delivers it,
// the step's wall time with the processor time the UI thread spent in it, and one run of the step
// per repetition, reported as the repetitions' median and maximum.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/mfc/mfc.h"

namespace bench {

/// The wall time of one measured step, which is the benchmark's time, and the processor time the
/// UI thread spent in it, as the counter "cpu_ms": on a busy machine the second shows what the
/// step itself costs.
class StepTimer {
public:
    void Stop(benchmark::State& state) const
    {
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count());
        state.counters["cpu_ms"] = (ThreadSeconds() - m_cpu) * kMillisecondsPerSecond;
    }

private:
    static double ThreadSeconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / kNanosecondsPerSecond;
    }

    static constexpr double kMillisecondsPerSecond = 1e3;
    static constexpr double kNanosecondsPerSecond = 1e9;
    const std::chrono::steady_clock::time_point m_wall = std::chrono::steady_clock::now();
    const double m_cpu = ThreadSeconds();
};

/// A left click at the centre of a rectangle of the window's client area, as the host delivers it.
inline void PostClick(CWnd& window, const CRect& rc)
{
    const LPARAM point = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    window.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    window.PostMessage(WM_LBUTTONUP, 0, point);
}

/// Repetitions of a step measured by StepTimer.
inline constexpr int kStepRepetitions = 5;

/// One run per repetition, reported as the median and maximum of the repetitions.
inline void MedianAndMaxOfRuns(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kStepRepetitions);
    pBenchmark->ReportAggregatesOnly(true)->ComputeStatistics("max", [](const std::vector<double>& values) {
        return *std::max_element(values.begin(), values.end());
    });
}

} // namespace bench
