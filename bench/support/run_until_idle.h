#pragma once

// The end of a measured step in a window on the headless host: the step counts until the UI
// thread's loop has nothing left to do.

#include "platform/mfc/mfc.h"
#include "tests/support/headless/headless_render.h"

namespace bench {

/// Runs the queue dry, then the idle update and the paints it leaves, until nothing is left, as
/// the program's loop does before it waits for the next input. A modal dialog's loop runs no
/// idle update of the program: bProgramIdle false leaves it out.
inline void RunUntilIdle(bool bProgramIdle = true)
{
    MSG msg;
    do {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (bProgramIdle)
            AfxGetApp()->OnIdle(0);
        platform::user::paint_and_present();
    } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

} // namespace bench
