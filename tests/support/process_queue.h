#pragma once

// Runs every message queued for the test's windows. A main window that is destroyed posts
// WM_QUIT; it is dropped here, because a quit message left in the queue ends the next modal loop
// or menu of the same process at once.

#include "platform/mfc/mfc.h"

namespace test_support {

inline void ProcessQueue()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT)
            ::DispatchMessage(&msg);
    }
}

} // namespace test_support
