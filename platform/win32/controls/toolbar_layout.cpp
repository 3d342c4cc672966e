// Where a tool bar's buttons go, how large the bar is, and the tool tip's tools that follow them.

#include <algorithm>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/toolbar_state.h"
#include "platform/win32/controls/tooltip.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls::toolbar {

namespace {

// Tests only the BTNS_SEP bit, so a style with that bit set counts as a separator whatever else it
// carries; hit testing, tool registration and painting skip such buttons, and layout gives them a
// bare width.
bool is_separator(const Button& button) { return (button.style & BTNS_SEP) != 0; }

/// Whether the layout shows the button's label; mixed buttons of a list bar show it only with
/// BTNS_SHOWTEXT.
bool shows_text(HWND hwnd, const State& s, const Button& button)
{
    // A button without text, or with an empty one, takes no label space in either a list or a
    // non-list layout.
    if (!button.has_text || button.text.empty())
        return false;
    const bool list = (GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_LIST) != 0;
    // Example: on a TBSTYLE_LIST bar with TBSTYLE_EX_MIXEDBUTTONS, a button lacking BTNS_SHOWTEXT
    // loses its label; without either of those two styles every button with text shows it.
    return !(list && (s.extended_style & TBSTYLE_EX_MIXEDBUTTONS) && !(button.style & BTNS_SHOWTEXT));
}

int text_width(HDC hdc, const std::string& text)
{
    SIZE extent {};
    // Measured with whatever font the DC holds, which in layout is the bar's font; the result is
    // ignored, so a failed call leaves the width at 0.
    GetTextExtentPoint32A(hdc, text.data(), int(text.size()), &extent);
    return extent.cx;
}

bool has_drop_arrow(const State& s, const Button& button)
{
    // A drop-down button gets room for an arrow when the bar draws drop arrows or when the whole
    // button drops down.
    return (button.style & BTNS_DROPDOWN) && ((s.extended_style & TBSTYLE_EX_DRAWDDARROWS)
                                                 || (button.style & BTNS_WHOLEDROPDOWN));
}

/// Re-registers one tool per visible button so that the tool tip asks the bar for texts by
/// command id over the button's current rectangle.
void update_tools(HWND hwnd, State& s)
{
    // Sending to a handle that no longer names a window is avoided, so a tool tip destroyed
    // elsewhere just stops getting tools.
    if (s.tooltip == nullptr || !IsWindow(s.tooltip))
        return;
    // Every tool recorded last time is removed first, so tools of deleted, hidden or moved buttons
    // never linger.
    for (UINT_PTR id : s.tool_ids) {
        TOOLINFOA info {};
        info.cbSize = sizeof info;
        info.hwnd = hwnd;
        info.uId = id;
        SendMessageA(s.tooltip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    s.tool_ids.clear();
    for (const Button& button : s.buttons) {
        // Hidden buttons have the empty rectangle layout gave them, so they get no tool.
        if (is_separator(button) || IsRectEmpty(&button.rect))
            continue;
        TOOLINFOA info {};
        info.cbSize = sizeof info;
        info.hwnd = hwnd;
        // The tool id is the command, so buttons sharing a command share an id.
        info.uId = UINT_PTR(button.command);
        info.rect = button.rect;
        // The callback text makes the tool tip ask the bar each time it needs the text.
        info.lpszText = LPSTR_TEXTCALLBACKA;
        // Only tools the tool tip accepted are recorded, so the next update deletes just those.
        if (SendMessageA(s.tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)))
            s.tool_ids.push_back(info.uId);
    }
}

} // namespace

// Callers check this for null again after sending anything to the parent, since the parent may
// destroy the bar meanwhile.
State* state(HWND hwnd) { return state_of<State>(hwnd); }

void layout(HWND hwnd, State& s)
{
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    const bool list = (style & TBSTYLE_LIST) != 0;
    const int pad_x = metrics::scaled(metrics::toolbar_padding_x);
    const int pad_y = metrics::scaled(metrics::toolbar_padding_y);
    const int gap = metrics::scaled(metrics::toolbar_text_gap);
    // Widths are measured in a first pass with the DC; the positions are assigned only after it is
    // released.
    HDC hdc = GetDC(hwnd);
    int text_height = 0;
    std::vector<int> widths;
    {
        // The font selection is scoped to this block, which ends before the DC is released.
        FontSelection font(hdc, font_or_default(s.font));
        TEXTMETRICA tm {};
        GetTextMetricsA(hdc, &tm);
        // The label line adds height only when at least one non-separator button shows its text.
        const bool any_text = std::any_of(s.buttons.begin(), s.buttons.end(),
                                          [&](const Button& b) { return !is_separator(b) && shows_text(hwnd, s, b); });
        text_height = any_text ? int(tm.tmHeight) : 0;
        for (const Button& button : s.buttons) {
            if (is_separator(button)) {
                // A separator's image field is its width; a value of 0 or below falls back to the
                // scaled default.
                widths.push_back(button.image > 0 ? button.image : metrics::scaled(metrics::toolbar_separator));
                continue;
            }
            const int label = shows_text(hwnd, s, button) ? text_width(hdc, button.text) : 0;
            // Example with a bitmap 16 wide, a 40-wide label and a gap of 3: a list bar needs
            // 16+3+40 = 59, any other bar max(16, 40) = 40.
            int content = list ? s.bitmap_size.cx + (label > 0 ? gap + label : 0) : std::max<int>(s.bitmap_size.cx, label);
            int width = content + pad_x;
            // An autosize button may end up narrower than button_size.
            if (!(button.style & BTNS_AUTOSIZE))
                width = std::max<int>(width, s.button_size.cx);
            // A fixed width replaces the measured one, but the max and min bounds below still
            // apply to it.
            if (button.fixed_width > 0)
                width = button.fixed_width;
            if (s.max_width > 0)
                width = std::min(width, s.max_width);
            width = std::max(width, s.min_width);
            // The arrow is added after the bounds, so a drop-down button can be wider than
            // max_width.
            if (has_drop_arrow(s, button))
                width += metrics::scaled(metrics::toolbar_arrow_width);
            widths.push_back(width);
        }
    }
    ReleaseDC(hwnd, hdc);

    // Example with a bitmap 16 high, a text 13 high and a gap of 3: a list bar needs max(16, 13) =
    // 16, any other bar 16+3+13 = 32.
    const int content_height = list ? std::max<int>(s.bitmap_size.cy, text_height)
                                    : s.bitmap_size.cy + (text_height > 0 ? gap + text_height : 0);
    s.row_height = std::max<int>(s.button_size.cy, content_height + pad_y);
    // Room for the one-pixel divider that paint draws along the top, unless CCS_NODIVIDER.
    const int top = (style & CCS_NODIVIDER) ? 0 : metrics::scaled(metrics::toolbar_divider);
    int x = 0;
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        Button& button = s.buttons[i];
        // Hidden buttons take no width, so the buttons after them close up; an empty rectangle
        // also keeps them out of hit testing, painting and the tool tip.
        if (button.state & TBSTATE_HIDDEN) {
            button.rect = {};
            continue;
        }
        // x only grows, so the buttons run left to right in a single row.
        button.rect = { x, top, x + widths[i], top + s.row_height };
        x += widths[i];
    }
    // Tools are registered again after each layout so their rectangles follow the buttons.
    update_tools(hwnd, s);
}

int index_of_command(const State& s, int command)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        // With duplicate commands the first button wins.
        if (s.buttons[i].command == command)
            return int(i);
    }
    return -1;
}

int button_at(const State& s, POINT point)
{
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
        const Button& button = s.buttons[i];
        // Uses the rectangles from the last layout; the first match in order wins.
        if (!is_separator(button) && !(button.state & TBSTATE_HIDDEN) && PtInRect(&button.rect, point))
            return int(i);
    }
    return -1;
}

bool on_drop_part(const State& s, int index, POINT point)
{
    const Button& button = s.buttons[std::size_t(index)];
    if (!(button.style & BTNS_DROPDOWN))
        return false;
    // Without a separate arrow the whole button drops the menu down.
    if (!(s.extended_style & TBSTYLE_EX_DRAWDDARROWS) || (button.style & BTNS_WHOLEDROPDOWN))
        return true;
    // Example: with a right edge of 100 and an arrow width of 12, points with x from 88 drop the
    // menu down.
    return point.x >= button.rect.right - metrics::scaled(metrics::toolbar_arrow_width);
}

void auto_size(HWND hwnd, State& s)
{
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    HWND parent = GetParent(hwnd);
    // With CCS_NORESIZE, or without a parent, the window is left exactly as it is.
    if ((style & CCS_NORESIZE) || parent == nullptr)
        return;
    // The same height layout used: the row plus the divider offset at the top.
    const int height = s.row_height + ((style & CCS_NODIVIDER) ? 0 : metrics::scaled(metrics::toolbar_divider));
    RECT now {};
    GetWindowRect(hwnd, &now);
    // Screen coordinates become the parent's client coordinates, which SetWindowPos expects for a
    // child window.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    RECT target = now;
    target.bottom = target.top + height;
    if (!(style & CCS_NOPARENTALIGN)) {
        RECT area {};
        GetClientRect(parent, &area);
        // The whole CCS_BOTTOM mask must be present to dock at the bottom; either way the bar
        // spans the parent's full client width.
        target = (style & CCS_BOTTOM) == CCS_BOTTOM ? RECT { area.left, area.bottom - height, area.right, area.bottom }
                                                    : RECT { area.left, area.top, area.right, area.top + height };
    }
    // An unchanged rectangle sends no move or size messages.
    if (!EqualRect(&target, &now))
        SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace platform::controls::toolbar
