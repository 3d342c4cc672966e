/*
 * Status bar window procedure and drawing. StatusState holds a list of parts, each with a right
 * edge, a text or owner data, and an SBT_* type, plus a separate part shown alone in simple mode.
 * part_rect turns right edges into rectangles inside the border and left of the size grip. paint
 * frames each part and either draws its text in up to three tab-separated pieces or hands it to
 * the parent with WM_DRAWITEM. place keeps the window at the parent's top or bottom edge at
 * bar_height, and runs on creation, on WM_SIZE and when the font changes.
 */
#include "platform/win32/controls/status_bar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/base/crt.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

// SB_SETTEXTA stores lParam as data only for SBT_OWNERDRAW parts and as text otherwise, so only
// one of the two is ever in use.
struct Part {
    int right = -1; ///< right edge in client coordinates; -1 reaches the end
    std::string text;
    UINT type = 0;  ///< SBT_* drawing type
    LPARAM data = 0; ///< what SBT_OWNERDRAW parts carry instead of a text
};

// parts starts with one part reaching the end, and SB_SETPARTS refuses zero, so parts is never
// empty. simple_part is drawn instead of the parts while simple is set, and is reached with index
// SB_SIMPLEID.
struct StatusState {
    std::vector<Part> parts { Part {} };
    Part simple_part;
    bool simple = false;
    int min_height = 0;
    HFONT font = nullptr;
};

/// More parts than this are refused, as on Windows.
constexpr std::size_t k_max_parts = 256;

StatusState* state(HWND hwnd) { return state_of<StatusState>(hwnd); }

// If the font height plus padding comes to 22 and min_height is 30, the bar is 30 tall.
int bar_height(const StatusState& s)
{
    return std::max(font_height(s.font) + metrics::scaled(metrics::status_height_padding), s.min_height);
}

/// Where a part lies: between the previous part's right edge (plus the gap) and its own, inside
/// the bar's border.
/// The size grip in the bottom-right corner of an SBARS_SIZEGRIP bar; empty without the style.
RECT grip_rect(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Without the style this is an empty rectangle at the bottom-right corner, so parts reach the
    // full width and draw_grip skips it.
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & SBARS_SIZEGRIP))
        return { client.right, client.bottom, client.right, client.bottom };
    // A square of the scaled grip size, but never taller than the client area.
    const int size = std::min<int>(metrics::scaled(metrics::status_grip_size), client.bottom - client.top);
    return { client.right - size, client.bottom - size, client.right, client.bottom };
}

// Example with border 2, gap 2, grip left at 380 and rights {100, -1}: part 0 spans 2..100 and
// part 1 spans 102..378. Right edges given out of order give an empty rectangle, not a negative
// one.
RECT part_rect(HWND hwnd, const StatusState& s, std::size_t index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Parts reaching the end stop before the grip.
    client.right = grip_rect(hwnd).left;
    int border = metrics::scaled(metrics::status_border);
    int gap = metrics::scaled(metrics::status_part_gap);
    const std::vector<Part>& parts = s.parts;
    auto right_of = [&](std::size_t i) { return parts[i].right < 0 ? client.right - border : parts[i].right; };
    RECT r { border, client.top + border, right_of(index), client.bottom - border };
    // In simple mode index 0 is used, and right_of(0) is valid because parts is never empty.
    if (s.simple)
        r.right = client.right - border;
    else if (index > 0)
        r.left = right_of(index - 1) + gap;
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

/// Parent alignment and height as the CCS_* styles ask: at the parent's bottom, its full width,
/// the bar's own height.
void place(HWND hwnd)
{
    StatusState* s = state(hwnd);
    HWND parent = GetParent(hwnd);
    if (s == nullptr || parent == nullptr)
        return;
    DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    RECT now;
    GetWindowRect(hwnd, &now);
    // Converted into the parent's client coordinates so it can be compared with target.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    RECT target = now;
    if (!(style & CCS_NORESIZE)) {
        int height = bar_height(*s);
        RECT parent_client;
        GetClientRect(parent, &parent_client);
        if (!(style & CCS_NOPARENTALIGN)) {
            target = { parent_client.left, parent_client.bottom - height, parent_client.right, parent_client.bottom };
            // CCS_TOP is the low bit of the CCS_BOTTOM mask: style bits 1 mean top, while 0, 2 or
            // 3 mean bottom.
            if ((style & CCS_BOTTOM) == CCS_TOP)
                target = { parent_client.left, parent_client.top, parent_client.right, parent_client.top + height };
        } else {
            // With CCS_NOPARENTALIGN only the height changes; position and width stay.
            target.bottom = target.top + height;
        }
    }
    // Moving the bar sends it WM_SIZE, which calls place again; the equality check ends that
    // round.
    if (!EqualRect(&target, &now)) {
        SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

/// A part's text: tabs split it into a left, a centred and a right-aligned piece.
void draw_part_text(HDC hdc, RECT area, const std::string& text)
{
    // All pieces share one rectangle: "a\tb\tc" puts a at the left, b in the centre and c at the
    // right. Text after a third tab is not drawn.
    int padding = metrics::scaled(metrics::status_text_padding);
    InflateRect(&area, -padding, 0);
    const UINT aligns[] = { DT_LEFT, DT_CENTER, DT_RIGHT };
    std::size_t start = 0;
    for (UINT align : aligns) {
        std::size_t tab = text.find('\t', start);
        std::string piece = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        RECT r = area;
        DrawTextA(hdc, piece.data(), int(piece.size()), &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
}

/// An owner-drawn part: the parent draws it, getting the part's data as itemData.
void draw_owner_part(HWND hwnd, HDC hdc, UINT index, const RECT& area, LPARAM data)
{
    HWND parent = GetParent(hwnd);
    if (parent == nullptr)
        return;
    DRAWITEMSTRUCT item {};
    item.CtlID = UINT(GetDlgCtrlID(hwnd));
    // Either the part index or SB_SIMPLEID in simple mode.
    item.itemID = index;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = hwnd;
    item.hDC = hdc;
    item.rcItem = area;
    item.itemData = ULONG_PTR(data);
    // With no parent nothing is drawn and the part shows only its frame.
    SendMessageA(parent, WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

/// A popped-out part: light above and left, shadow below and right.
void draw_raised(HDC hdc, const RECT& r)
{
    HBRUSH light = GetSysColorBrush(metrics::status_popout_light_color);
    HBRUSH shadow = GetSysColorBrush(metrics::status_part_frame_color);
    const RECT top { r.left, r.top, r.right, r.top + 1 };
    const RECT left { r.left, r.top, r.left + 1, r.bottom };
    const RECT bottom { r.left, r.bottom - 1, r.right, r.bottom };
    const RECT right { r.right - 1, r.top, r.right, r.bottom };
    FillRect(hdc, &top, light);
    FillRect(hdc, &left, light);
    FillRect(hdc, &bottom, shadow);
    FillRect(hdc, &right, shadow);
}

/// Three diagonal rows of dots towards the corner.
void draw_grip(HDC hdc, const RECT& grip)
{
    if (IsRectEmpty(&grip))
        return;
    HBRUSH dots = GetSysColorBrush(metrics::status_part_frame_color);
    // For a 16-pixel grip the step is 4, and rows of 1, 2 and 3 dots (six 2x2 dots) run diagonally
    // into the corner.
    const int step = std::max(1, (grip.right - grip.left) / 4);
    for (int row = 1; row <= 3; ++row) {
        for (int k = 0; k < row; ++k) {
            const int x = grip.right - step * (row - k) - 1;
            const int y = grip.bottom - step * (k + 1) - 1;
            const RECT dot { x, y, x + 2, y + 2 };
            FillRect(hdc, &dot, dots);
        }
    }
}

void paint(HWND hwnd, HDC hdc)
{
    StatusState* s = state(hwnd);
    if (s == nullptr)
        return;
    const SavedDc saved(hdc);
    FontSelection font(hdc, s->font);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(metrics::status_face_color));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(metrics::status_text_color));
    // In simple mode only simple_part is drawn, in the full-width rectangle part_rect gives for
    // index 0.
    std::size_t count = s->simple ? 1 : s->parts.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Part& part = s->simple ? s->simple_part : s->parts[i];
        RECT r = part_rect(hwnd, *s, i);
        if (part.type & SBT_POPOUT)
            draw_raised(hdc, r);
        else if (!(part.type & SBT_NOBORDERS))
            FrameRect(hdc, &r, GetSysColorBrush(metrics::status_part_frame_color));
        if (part.type & SBT_OWNERDRAW)
            draw_owner_part(hwnd, hdc, s->simple ? SB_SIMPLEID : UINT(i), r, part.data);
        else
            draw_part_text(hdc, r, part.text);
    }
    // Drawn last, over the face fill.
    draw_grip(hdc, grip_rect(hwnd));
}

Part* part_at(StatusState& s, std::size_t index)
{
    // SB_SIMPLEID is checked before the bounds test, so it reaches the simple part whatever the
    // part count.
    if (index == SB_SIMPLEID)
        return &s.simple_part;
    return index < s.parts.size() ? &s.parts[index] : nullptr;
}

// Low word is the text length and high word the SBT_* type: "Ready" with type 0 gives 5. Lengths
// over 65535 wrap.
LRESULT text_result(const Part& part) { return LRESULT(MAKELONG(WORD(part.text.size()), WORD(part.type))); }

// Parts that exist at both old and new indexes keep their text and type, though not their owner
// data. New parts start empty, and parts past the new count are dropped; going from 3 parts to 2
// keeps the first two.
BOOL set_parts(HWND hwnd, StatusState& s, WPARAM count, const int* rights)
{
    if (count == 0 || count > k_max_parts || rights == nullptr)
        return FALSE;
    std::vector<Part> parts(count);
    for (std::size_t i = 0; i < count; ++i) {
        parts[i].right = rights[i];
        if (i < s.parts.size()) {
            parts[i].text = std::move(s.parts[i].text);
            parts[i].type = s.parts[i].type;
        }
    }
    s.parts = std::move(parts);
    redraw(hwnd);
    return TRUE;
}

/// The bar's height follows the font.
void font_changed(HWND hwnd, StatusState&, BOOL) { place(hwnd); }

constexpr CommonMessages<StatusState> k_common { .paint = paint, .font_changed = font_changed };

} // namespace

LRESULT status_bar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    // A string window name becomes part 0's text; a resource ordinal is ignored.
    case WM_CREATE:
        if (StatusState* s = state(hwnd)) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
                s->parts[0].text = create->lpszName;
        }
        place(hwnd);
        return 0;
    case WM_SIZE:
        // Parents pass their WM_SIZE on so that the bar can follow their bottom edge.
        place(hwnd);
        redraw(hwnd);
        return 0;
    case WM_SETTEXT:
        DefWindowProcA(hwnd, message, wParam, lParam);
        // Part 0 gets the text with type 0, and the answer is SB_SETTEXTA's.
        return SendMessageA(hwnd, SB_SETTEXTA, 0, lParam);
    case SB_SETPARTS:
        if (StatusState* s = state(hwnd))
            return set_parts(hwnd, *s, wParam, reinterpret_cast<const int*>(lParam));
        return FALSE;
    case SB_GETPARTS: {
        StatusState* s = state(hwnd);
        if (s == nullptr)
            return 0;
        if (auto* out = reinterpret_cast<int*>(lParam)) {
            // At most wParam right edges are copied, but the answer is always the full part count.
            std::size_t n = std::min(std::size_t(wParam), s->parts.size());
            for (std::size_t i = 0; i < n; ++i)
                out[i] = s->parts[i].right;
        }
        return LRESULT(s->parts.size());
    }
    case SB_SETTEXTA: {
        StatusState* s = state(hwnd);
        // The low byte of wParam picks the part and the high byte is its SBT_* type.
        Part* part = s != nullptr ? part_at(*s, wParam & 0xFF) : nullptr;
        if (part == nullptr)
            return FALSE;
        // Each call replaces the type, so leaving out a flag clears it.
        part->type = UINT(wParam & 0xFF00);
        // An owner-drawn part keeps lParam as its data and never reads it as a text.
        part->data = (part->type & SBT_OWNERDRAW) ? lParam : 0;
        part->text = (lParam && !(part->type & SBT_OWNERDRAW)) ? reinterpret_cast<const char*>(lParam) : "";
        redraw(hwnd);
        return TRUE;
    }
    case SB_GETTEXTA: {
        StatusState* s = state(hwnd);
        Part* part = s != nullptr ? part_at(*s, wParam & 0xFF) : nullptr;
        if (part == nullptr)
            return 0;
        if (part->type & SBT_OWNERDRAW)
            return part->data;
        if (auto* out = reinterpret_cast<char*>(lParam)) {
            std::memcpy(out, part->text.data(), part->text.size());
            // The text is copied with a terminating zero.
            out[part->text.size()] = '\0';
        }
        return text_result(*part);
    }
    case SB_GETTEXTLENGTHA: {
        StatusState* s = state(hwnd);
        Part* part = s != nullptr ? part_at(*s, wParam & 0xFF) : nullptr;
        if (part == nullptr)
            return 0;
        return (part->type & SBT_OWNERDRAW) ? part->data : text_result(*part);
    }
    case SB_GETRECT: {
        StatusState* s = state(hwnd);
        auto* out = reinterpret_cast<RECT*>(lParam);
        std::size_t count = s == nullptr ? 0 : s->simple ? 1 : s->parts.size();
        // In simple mode only index 0 is valid.
        if (out == nullptr || wParam >= count)
            return FALSE;
        *out = part_rect(hwnd, *s, wParam);
        return TRUE;
    }
    case SB_GETBORDERS:
        if (auto* out = reinterpret_cast<int*>(lParam)) {
            // Horizontal border, vertical border, then the gap between parts.
            out[0] = metrics::scaled(metrics::status_border);
            out[1] = metrics::scaled(metrics::status_border);
            out[2] = metrics::scaled(metrics::status_part_gap);
            return TRUE;
        }
        return FALSE;
    case SB_SETMINHEIGHT:
        if (StatusState* s = state(hwnd))
            s->min_height = int(wParam);
        return 0;
    case SB_SIMPLE:
        if (StatusState* s = state(hwnd)) {
            // The parts and simple_part are kept separately, so switching back shows the parts
            // unchanged.
            s->simple = wParam != 0;
            redraw(hwnd);
        }
        return 0;
    case SB_ISSIMPLE:
        if (StatusState* s = state(hwnd))
            return s->simple ? TRUE : FALSE;
        return FALSE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
