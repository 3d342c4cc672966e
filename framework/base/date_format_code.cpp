#include "framework/base/date_format_code.h"

#include <atomic>

namespace {

// Worker threads format dates while the user-interface thread may change the setting.
std::atomic<int> g_nDateFormatCode{0};

} // namespace

int GetDateFormatCode()
{
    return g_nDateFormatCode.load(std::memory_order_relaxed);
}

void SetDateFormatCode(int nCode)
{
    g_nDateFormatCode.store(nCode, std::memory_order_relaxed);
}
