#pragma once

// The reflected owner-draw messages of the controls that draw through their objects: WM_DRAWITEM
// and WM_MEASUREITEM that the parent hands back reach the virtual DrawItem and MeasureItem.

#include "platform/win32/user/menus.h"
#include "platform/win32/user/messages.h"

namespace platform::mfc {

/// `handled` is what the object's own reflection entries made of the message; when they left
/// it, owner-draw messages go to the virtual members.
template <class Control>
BOOL reflect_owner_draw(Control& control, UINT message, LPARAM lParam, BOOL handled, LRESULT* pResult)
{
    if (handled)
        return TRUE;
    if (message == WM_DRAWITEM)
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return FALSE;
    if (pResult != nullptr)
        *pResult = TRUE;
    return TRUE;
}

} // namespace platform::mfc
