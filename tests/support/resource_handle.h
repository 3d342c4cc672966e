#pragma once

// The MFC resource handle as a test gives it back.

#include "platform/mfc/win_app.h"

namespace test_support {

/// The resource handle to give back when a test ends: null while it still follows the instance
/// handle, as nobody set it, so that giving it back does not tie it to this instance for a later
/// test whose application has another.
inline HINSTANCE resource_handle_to_restore()
{
    const HINSTANCE hHandle = AfxGetResourceHandle();
    return hHandle == AfxGetInstanceHandle() ? nullptr : hHandle;
}

} // namespace test_support
