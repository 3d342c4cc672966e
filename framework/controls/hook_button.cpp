/*
 * The CWnd overloads turn a window object into its HWND, or a null HWND for a null pointer, and
 * hand it to the HWND forms. HookButton registers only after subclassing succeeds, and unregisters
 * before the default WM_DESTROY handling, while the window still exists.
 */
#include "framework/controls/hook_button.h"

BOOL HoverHookAdd(CWnd* pWnd) { return HoverHookAdd(pWnd != nullptr ? pWnd->GetSafeHwnd() : static_cast<HWND>(nullptr)); }

void HoverHookRemove(CWnd* pWnd)
{
    HoverHookRemove(pWnd != nullptr ? pWnd->GetSafeHwnd() : static_cast<HWND>(nullptr));
}

IMPLEMENT_DYNCREATE(HookButton, CButton)

BEGIN_MESSAGE_MAP(HookButton, CButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL HookButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CButton::SubclassDlgItem(nID, pParent))
        return FALSE;
    HoverHookAdd(this);
    return TRUE;
}

void HookButton::OnDestroy()
{
    HoverHookRemove(this);
    CButton::OnDestroy();
}
