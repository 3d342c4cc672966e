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

/// Makes the program's own resources current for its scope: pages, menus and bars that a test
/// frame loads from there.
class ProgramResources {
public:
    ProgramResources() : m_hSaved(AfxGetResourceHandle()) { AfxSetResourceHandle(::GetModuleHandle(nullptr)); }
    ~ProgramResources() { AfxSetResourceHandle(m_hSaved); }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    HINSTANCE m_hSaved;
};

} // namespace test_support
