#pragma once

// What every control class shares: its state behind the window's extra bytes, notifications to
// the parent, the parent's colour answer, the font and its code page, and the owner-draw call.

#include <string>

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/window.h"

namespace platform::controls {

/// Extra window bytes each control class reserves for the pointer to its state.
inline constexpr int state_bytes = int(sizeof(LONG_PTR));

/// The state a control keeps behind its extra bytes, made at WM_NCCREATE and deleted at
/// WM_NCDESTROY; null before and after. Anything sent to the parent may destroy the control, so
/// callers fetch the state again (or check IsWindow) after each notification.
template <class State>
State* state_of(HWND hwnd)
{
    return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}

template <class State>
State* create_state(HWND hwnd)
{
    auto* state = new State();
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

template <class State>
void delete_state(HWND hwnd)
{
    delete state_of<State>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
}

/// Sends WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent; never posted, lParam never 0.
void notify_command(HWND hwnd, WORD code);
/// Fills the header (hwndFrom, idFrom, code) and sends WM_NOTIFY to the parent.
LRESULT notify(HWND hwnd, UINT code, NMHDR& header);
/// Asks the parent for the control's colours (WM_CTLCOLORBTN, ...EDIT, ...STATIC): the brush to
/// fill with, with the text and background colours left in the DC. A parent answering 0 (or no
/// parent) gives DefWindowProc's defaults.
HBRUSH control_brush(HWND hwnd, HDC hdc, UINT message);
/// The font the control draws with: the one WM_SETFONT gave it, else the system font.
HFONT font_or_default(HFONT font);
/// The code page text in this font is encoded in: 1250 for EASTEUROPE_CHARSET, else 1252.
UINT code_page_of_font(HFONT font);
/// The window's text as bytes.
std::string window_text(HWND hwnd);
/// Sends WM_DRAWITEM to the parent for the whole client area, in `hdc`.
void draw_item(HWND hwnd, HDC hdc, UINT type, UINT action, UINT state);
/// Answers WM_PAINT (between BeginPaint and EndPaint) and WM_PRINTCLIENT (into the DC in
/// wParam) with the control's paint function.
LRESULT paint_message(HWND hwnd, UINT message, WPARAM wParam, void (*paint)(HWND hwnd, HDC hdc));
/// Repaints the whole control now.
void redraw(HWND hwnd);
/// The font's cell height (tmHeight).
int font_height(HFONT font);

/// Selects a font into a DC for a scope.
class FontSelection {
public:
    FontSelection(HDC hdc, HFONT font);
    ~FontSelection();
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

} // namespace platform::controls
