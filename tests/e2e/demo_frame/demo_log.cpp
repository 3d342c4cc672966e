#include "tests/e2e/demo_frame/demo_log.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<DemoLogSink> g_pfnSink {nullptr};
// The import worker writes while the user-interface thread does; lines must not interleave.
std::mutex g_lineMutex;

} // namespace

void SetDemoLogSink(DemoLogSink pfnSink)
{
    g_pfnSink.store(pfnSink);
}

void DemoLog(const std::string& line)
{
    const DemoLogSink pfnSink = g_pfnSink.load();
    if (pfnSink == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_lineMutex);
    pfnSink(line);
}
