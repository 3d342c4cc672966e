#pragma once

// The layer's virtual clock for the length of a scope, started at a chosen tick count, so that a
// test moves time itself; the real clock comes back at the end.
// Header-only: it calls the layer, which every test binary links and the support library does
// not.

#include "platform/win32/base/clock.h"

namespace test_support {

class VirtualClockAt {
public:
    explicit VirtualClockAt(DWORD dwTick = 100000) { platform::base::use_virtual_clock(dwTick, 1'700'000'000'000); }
    ~VirtualClockAt() { platform::base::use_real_clock(); }
    VirtualClockAt(const VirtualClockAt&) = delete;
    VirtualClockAt& operator=(const VirtualClockAt&) = delete;
};

} // namespace test_support
