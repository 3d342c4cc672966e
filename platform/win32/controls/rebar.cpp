/*
 * Implements the rebar's window procedure. Painting, erasing and font changes go through
 * common_message. WM_NOTIFY and WM_COMMAND are passed to the parent, and every other message
 * reaches band_message once the State exists. band_message edits s.bands through apply and read,
 * and calls relayout after each change to the bands, so the bands' rectangles, rows and the bar
 * height it reports stay as the last layout computed them.
 */
#include "platform/win32/controls/rebar.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/rebar_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

using rebar::Band;
using rebar::State;

// Only the fields whose RBBIM bit is set in fMask are copied; the band's other fields keep their
// values. A null text becomes empty, and cx is stored as the requested width.
void apply(Band& band, const REBARBANDINFOA& info)
{
    if (info.fMask & RBBIM_STYLE)
        band.style = info.fStyle;
    if (info.fMask & RBBIM_COLORS) {
        band.fore = info.clrFore;
        band.back = info.clrBack;
    }
    if (info.fMask & RBBIM_TEXT)
        band.text = info.lpText != nullptr ? info.lpText : "";
    if (info.fMask & RBBIM_IMAGE)
        band.image = info.iImage;
    if (info.fMask & RBBIM_CHILD)
        band.child = info.hwndChild;
    if (info.fMask & RBBIM_CHILDSIZE) {
        band.child_min_cx = info.cxMinChild;
        band.child_min_cy = info.cyMinChild;
        band.child_cy = info.cyChild;
        band.child_max_cy = info.cyMaxChild;
        band.integral = info.cyIntegral;
    }
    if (info.fMask & RBBIM_SIZE)
        band.cx = info.cx;
    if (info.fMask & RBBIM_ID)
        band.id = info.wID;
    if (info.fMask & RBBIM_IDEALSIZE)
        band.ideal_cx = info.cxIdeal;
    if (info.fMask & RBBIM_LPARAM)
        band.data = info.lParam;
    if (info.fMask & RBBIM_HEADERSIZE)
        band.header = int(info.cxHeader);
}

// RBBIM_SIZE reports the laid-out width rather than the requested cx. Text is cut to cch - 1 bytes
// plus a terminator, and nothing is written when lpText is null or cch is 0.
void read(HWND hwnd, const State& s, const Band& band, REBARBANDINFOA& info)
{
    if (info.fMask & RBBIM_STYLE)
        info.fStyle = band.style;
    if (info.fMask & RBBIM_COLORS) {
        info.clrFore = band.fore;
        info.clrBack = band.back;
    }
    if ((info.fMask & RBBIM_TEXT) && info.lpText != nullptr && info.cch > 0) {
        const std::size_t n = std::min(band.text.size(), std::size_t(info.cch - 1));
        std::memcpy(info.lpText, band.text.data(), n);
        info.lpText[n] = '\0';
    }
    if (info.fMask & RBBIM_IMAGE)
        info.iImage = band.image;
    if (info.fMask & RBBIM_CHILD)
        info.hwndChild = band.child;
    if (info.fMask & RBBIM_CHILDSIZE) {
        info.cxMinChild = band.child_min_cx;
        info.cyMinChild = band.child_min_cy;
        info.cyChild = band.child_cy;
        info.cyMaxChild = band.child_max_cy;
        info.cyIntegral = band.integral;
    }
    if (info.fMask & RBBIM_SIZE)
        info.cx = UINT(band.rect.right - band.rect.left);
    if (info.fMask & RBBIM_ID)
        info.wID = band.id;
    if (info.fMask & RBBIM_IDEALSIZE)
        info.cxIdeal = band.ideal_cx;
    if (info.fMask & RBBIM_LPARAM)
        info.lParam = band.data;
    if (info.fMask & RBBIM_HEADERSIZE)
        info.cxHeader = UINT(rebar::header_width(hwnd, s, band));
}

/// The band's window becomes a child of the bar, as the bar places it.
void adopt(HWND hwnd, const Band& band)
{
    // SetParent is called only when the window exists and is not already the bar's child.
    if (band.child != nullptr && IsWindow(band.child) && GetParent(band.child) != hwnd)
        SetParent(band.child, hwnd);
}

void relayout(HWND hwnd)
{
    rebar::layout(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT band_message(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case RB_INSERTBANDA: {
        const auto* info = reinterpret_cast<const REBARBANDINFOA*>(lParam);
        if (info == nullptr)
            return FALSE;
        Band band;
        apply(band, *info);
        // A negative index such as -1 appends, and an index past the end is clamped to the end.
        const std::size_t at = int(wParam) < 0 ? s.bands.size() : std::min(std::size_t(wParam), s.bands.size());
        s.bands.insert(s.bands.begin() + std::ptrdiff_t(at), band);
        adopt(hwnd, band);
        relayout(hwnd);
        return TRUE;
    }
    case RB_DELETEBAND:
        // wParam is unsigned, so any index at or beyond the count is rejected.
        if (wParam >= s.bands.size())
            return FALSE;
        // The band's window stays the caller's; it is only hidden with its band.
        if (HWND child = s.bands[wParam].child; child != nullptr && IsWindow(child))
            ShowWindow(child, SW_HIDE);
        s.bands.erase(s.bands.begin() + std::ptrdiff_t(wParam));
        relayout(hwnd);
        return TRUE;
    case RB_SETBANDINFOA: {
        const auto* info = reinterpret_cast<const REBARBANDINFOA*>(lParam);
        if (info == nullptr || wParam >= s.bands.size())
            return FALSE;
        apply(s.bands[wParam], *info);
        adopt(hwnd, s.bands[wParam]);
        relayout(hwnd);
        return TRUE;
    }
    case RB_GETBANDINFOA: {
        auto* info = reinterpret_cast<REBARBANDINFOA*>(lParam);
        if (info == nullptr || wParam >= s.bands.size())
            return FALSE;
        read(hwnd, s, s.bands[wParam], *info);
        return TRUE;
    }
    case RB_GETBANDCOUNT:
        return LRESULT(s.bands.size());
    case RB_IDTOINDEX:
        for (std::size_t i = 0; i < s.bands.size(); ++i) {
            if (s.bands[i].id == UINT(wParam))
                return LRESULT(i);
        }
        // The first band with a matching id wins; -1 means no band has it.
        return -1;
    case RB_GETRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (out == nullptr || wParam >= s.bands.size())
            return FALSE;
        *out = s.bands[wParam].rect;
        return TRUE;
    }
    case RB_SHOWBAND:
        if (wParam >= s.bands.size())
            return FALSE;
        // A nonzero lParam clears RBBS_HIDDEN and zero sets it; layout then gives hidden bands an
        // empty rectangle.
        s.bands[wParam].style = lParam ? (s.bands[wParam].style & ~RBBS_HIDDEN) : (s.bands[wParam].style | RBBS_HIDDEN);
        relayout(hwnd);
        return TRUE;
    case RB_GETBARHEIGHT:
        // This is the sum of the row heights that layout last computed.
        return s.height;
    case RB_GETROWCOUNT: {
        int rows = 0;
        for (const Band& band : s.bands)
            rows = std::max(rows, IsRectEmpty(&band.rect) ? rows : band.row + 1);
        return rows;
    }
    case RB_GETROWHEIGHT:
        if (wParam >= s.bands.size())
            return 0;
        // Layout gives every band in a row the row's full height, so any band's height is its
        // row's height.
        return s.bands[wParam].rect.bottom - s.bands[wParam].rect.top;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

/// The bar's face shows wherever the bands' windows leave it.
void erase(HWND hwnd, HDC hdc)
{
    RECT client {};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(metrics::rebar_face_color));
}

/// The bands' labels are measured in the bar's font, and the bands start after them.
void font_changed(HWND hwnd, State&, BOOL) { rebar::layout(hwnd); }

constexpr CommonMessages<State> k_common { .paint = rebar::paint, .erase = erase, .font_changed = font_changed };

} // namespace

LRESULT rebar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    // This lays out without invalidating, since nothing has been painted yet.
    case WM_CREATE:
        rebar::layout(hwnd);
        return 0;
    case WM_SIZE:
        relayout(hwnd);
        return 0;
    case WM_NOTIFY:
    case WM_COMMAND:
        // The bands' windows talk to the bar's parent through the bar.
        if (HWND parent = GetParent(hwnd))
            return SendMessageA(parent, message, wParam, lParam);
        return 0;
    default:
        // Before the State exists, band messages fall through to DefWindowProc.
        if (State* s = rebar::state(hwnd))
            return band_message(hwnd, *s, message, wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
