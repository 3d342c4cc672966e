#pragma once

// The button that joins hover tracking: subclassing registers its window with the mouse hook,
// WM_DESTROY unregisters it. The framework's own buttons and strips derive from it.

#include <cstddef>

#include "framework/controls/mouse_hook_wnd.h"
#include "platform/mfc/mfc.h"

/// Registers the window of pWnd with the hover hook, installing the hook first if needed (FALSE
/// when that fails); a null pWnd only installs the hook.
BOOL HoverHookAdd(CWnd* pWnd);
/// Removes the first entry of pWnd's window, or every entry for a null pWnd; the hook goes with
/// the last entry.
void HoverHookRemove(CWnd* pWnd);
/// A literal NULL picks neither form by itself; both mean the same.
inline BOOL HoverHookAdd(std::nullptr_t) { return HoverHookAdd(static_cast<HWND>(nullptr)); }
inline void HoverHookRemove(std::nullptr_t) { HoverHookRemove(static_cast<HWND>(nullptr)); }

/// A CButton whose window is hover-tracked from SubclassDlgItem to WM_DESTROY.
class HookButton : public CButton {
    DECLARE_DYNCREATE(HookButton)

public:
    HookButton() = default;

    /// Subclasses the dialog item and registers it with the hover hook; FALSE, registering
    /// nothing, when the subclassing fails.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

protected:
    /// Unregisters the window, then the default handling.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
