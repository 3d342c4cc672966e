// Dialog units: the base units of a font and the mapping of dialog units to pixels.

#include "platform/win32/base/crt.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/font.h"
#include "platform/win32/gdi/objects.h"
#include "platform/win32/gdi/text.h"
#include "platform/win32/user/dialog_state.h"

namespace platform::user {

SIZE dialog_base_units(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT));
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent {};
    GetTextExtentPoint32A(dc, alphabet, 52, &extent);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The average width rounds to the nearest pixel over the 52 letters.
    return { (extent.cx + 26) / 52, metrics.tmHeight };
}

} // namespace platform::user

using namespace platform::user;

LONG GetDialogBaseUnits()
{
    const SIZE units = dialog_base_units(nullptr);
    return LONG(MAKELONG(WORD(units.cx), WORD(units.cy)));
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SIZE units;
    if (std::shared_ptr<DialogState> state = find_dialog_state(hDlg))
        units = state->base_units;
    else // a window the dialog manager did not make measures with its own font
        units = dialog_base_units(reinterpret_cast<HFONT>(SendMessageA(hDlg, WM_GETFONT, 0, 0)));
    lpRect->left = MulDiv(lpRect->left, units.cx, 4);
    lpRect->right = MulDiv(lpRect->right, units.cx, 4);
    lpRect->top = MulDiv(lpRect->top, units.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, units.cy, 8);
    return TRUE;
}
