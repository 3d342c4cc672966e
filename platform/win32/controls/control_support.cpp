/*
 * Helpers shared by the control procedures: scaling 96-DPI sizes to the screen, WM_COMMAND and
 * WM_NOTIFY to the parent, the parent's colour brush, and font and text measurement. Each screen
 * DC taken with GetDC is released before return. The two scope classes undo their DC changes in
 * their destructors, so paint code can return early without leaving a font selected or a state
 * saved.
 */
#include "platform/win32/controls/control_support.h"

#include "platform/win32/base/crt.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/window_tree.h"

namespace platform::controls {

int metrics::scaled(int pixels)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // A zero LOGPIXELSX leaves the size unscaled; otherwise MulDiv rounds, e.g. 13 at 144 DPI is
    // 1872 / 96 = 19.5, giving 20.
    return dpi > 0 ? MulDiv(pixels, dpi, 96) : pixels;
}

void notify_command(HWND hwnd, WORD code)
{
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    // The control id is cut to its low word, as WM_COMMAND's wParam has room for no more.
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), code), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT notify(HWND hwnd, UINT code, NMHDR& header)
{
    int id = 0;
    HWND parent = user::parent_and_id(hwnd, id);
    // The header is filled before the parent check, so it holds hwndFrom, idFrom and code even
    // when nothing is sent and 0 comes back.
    header.hwndFrom = hwnd;
    header.idFrom = UINT_PTR(id);
    header.code = code;
    if (parent == nullptr)
        return 0;
    return SendMessageA(parent, WM_NOTIFY, WPARAM(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

HBRUSH control_brush(HWND hwnd, HDC hdc, UINT message)
{
    HWND parent = GetParent(hwnd);
    LRESULT brush = 0;
    if (parent != nullptr)
        brush = SendMessageA(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    // A parent answering 0 chose no brush, so DefWindowProc supplies the default brush and
    // colours.
    if (brush == 0)
        brush = DefWindowProcA(hwnd, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    return reinterpret_cast<HBRUSH>(brush);
}

HFONT font_or_default(HFONT font)
{
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

UINT code_page_of_font(HFONT font)
{
    LOGFONTA log {};
    if (GetObjectA(font_or_default(font), sizeof log, &log) == 0)
        return 1252;
    // Only EASTEUROPE_CHARSET maps to 1250; any other charset, and a font GetObjectA cannot read,
    // gives 1252.
    return log.lfCharSet == EASTEUROPE_CHARSET ? 1250 : 1252;
}

std::string window_text(HWND hwnd)
{
    int length = GetWindowTextLengthA(hwnd);
    // One extra byte holds the terminator GetWindowTextA writes; the resize drops it and keeps
    // only what was copied, so a failed copy yields an empty string.
    std::string text(std::size_t(length) + 1, '\0');
    int copied = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(std::size_t(std::max(copied, 0)));
    return text;
}

void draw_item(HWND hwnd, HDC hdc, UINT type, UINT action, UINT state)
{
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    DRAWITEMSTRUCT item {};
    item.CtlType = type;
    item.CtlID = UINT(GetDlgCtrlID(hwnd));
    // The whole control is drawn as one item, so itemID and itemData are 0 and rcItem is the full
    // client area.
    item.itemID = 0;
    item.itemAction = action;
    item.itemState = state;
    item.hwndItem = hwnd;
    item.hDC = hdc;
    GetClientRect(hwnd, &item.rcItem);
    item.itemData = 0;
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

LRESULT paint_message(HWND hwnd, UINT message, WPARAM wParam, void (*paint)(HWND hwnd, HDC hdc))
{
    // WM_PRINTCLIENT paints into the caller's DC, so no BeginPaint is done and the update region
    // is left alone.
    if (message == WM_PRINTCLIENT) {
        paint(hwnd, reinterpret_cast<HDC>(wParam));
        return 0;
    }
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

void redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, FALSE);
}

int font_height(HFONT font)
{
    HDC screen = GetDC(nullptr);
    TEXTMETRICA metrics {};
    {
        // The inner scope puts the previous font back before ReleaseDC, so the screen DC is not
        // released with this font selected.
        FontSelection selection(screen, font_or_default(font));
        GetTextMetricsA(screen, &metrics);
    }
    ReleaseDC(nullptr, screen);
    return int(metrics.tmHeight);
}

FontSelection::FontSelection(HDC hdc, HFONT font) : m_hdc(hdc), m_old(SelectObject(hdc, font_or_default(font))) { }

FontSelection::~FontSelection()
{
    // A failed SelectObject returns null, and then nothing is selected back.
    if (m_old != nullptr)
        SelectObject(m_hdc, m_old);
}

SavedDc::SavedDc(HDC hdc) : m_hdc(hdc), m_saved(SaveDC(hdc)) { }

// RestoreDC with SaveDC's number also discards any states saved after it.
SavedDc::~SavedDc() { RestoreDC(m_hdc, m_saved); }

} // namespace platform::controls
