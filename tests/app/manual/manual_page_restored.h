#pragma once

// The manual page keeps where the user was in the manual for the rest of the run. A test that
// shows the page holds one of these, so that the next test finds the manual at the same place.

#include "app/manual/handbuch_dlg.h"

namespace app_test {

class ManualPageRestored {
public:
    ManualPageRestored() = default;
    ~ManualPageRestored() { g_nHandbuchScrollPos = m_nScrollPos; }
    ManualPageRestored(const ManualPageRestored&) = delete;
    ManualPageRestored& operator=(const ManualPageRestored&) = delete;

private:
    int m_nScrollPos = g_nHandbuchScrollPos;
};

} // namespace app_test
