/*
 * Maps between the document's layout in twips and the window's pixels, and keeps the view in step
 * with the document. A change marks the layout dirty; rich_edit_ensure_layout redoes it only when
 * it is dirty or the wrap width has moved. rich_edit_refresh then clamps the scroll offsets, sets
 * the bars and places the caret. Scroll offsets are pixels of content counted from the format
 * rectangle's corner, so hit tests and caret points add or subtract them around the twips
 * conversion. Notifications compare the current selection and offsets with the last reported ones,
 * and are sent from here only when message_depth is zero.
 */
#include "platform/win32/richedit/rich_edit_view.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::richedit {

namespace {

/// Wide enough for any line when nothing wraps, and still within Pango's integer widths.
constexpr LONG k_unwrapped_width = 1'000'000;
/// The side of a picture's resize handle in pixels.
constexpr int k_handle_size = 7;

// Rounds halves away from zero: -0.5 becomes -1 and 2.5 becomes 3.
int pixels(double value)
{
    return int(std::lround(value));
}

int width_of(const RECT& rect)
{
    return rect.right - rect.left;
}

int height_of(const RECT& rect)
{
    return rect.bottom - rect.top;
}

bool shown_on_screen(HWND hwnd)
{
    // Reads this window's own style bit, not whether its ancestors are visible.
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

/// The widest line's right end in twips, for a document that never wraps.
double widest_line(const RichEditState& state)
{
    const ViewLayout& layout = state.layout;
    double widest = 0;
    const LONG lines = layout.line_count();
    for (LONG line = 0; line < lines; ++line) {
        // A line's last character sits just before the next line's start, and the last line ends
        // at the document length. The max measures an empty line at its own start rather than at
        // the end of the line before it.
        const LONG end = line + 1 < lines ? layout.line_start(line + 1) - 1 : state.document.length();
        widest = std::max(widest, layout.caret_at(std::max(end, layout.line_start(line))).x);
    }
    return widest;
}

void set_bar(HWND hwnd, int bar, int extent, int page, int position, bool keep_shown)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Under ES_DISABLENOSCROLL, SIF_DISABLENOSCROLL keeps a bar shown but disabled when the
    // content fits.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep_shown ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    // nMax is inclusive: content 300 pixels high gives the range 0..299, and with a page of 100
    // the last position is 200.
    info.nMax = std::max(extent - 1, 0);
    info.nPage = UINT(std::max(page, 0));
    info.nPos = position;
    SetScrollInfo(hwnd, bar, &info, TRUE);
}

/// Clamps the scroll positions to what the content leaves and sets the bars.
void update_scroll_bars(HWND hwnd, RichEditState& state)
{
    const SIZE content = rich_edit_content_size(hwnd, state);
    const RECT format = rich_edit_format_rect(hwnd, state);
    // Clamping first keeps the offsets valid after the content shrinks. Content 500 wide in a
    // rectangle 200 wide allows 0..300; content narrower than the rectangle forces 0.
    state.scroll_x = std::clamp(state.scroll_x, 0, std::max(0, int(content.cx) - width_of(format)));
    state.scroll_y = std::clamp(state.scroll_y, 0, std::max(0, int(content.cy) - height_of(format)));
    const bool keep_shown = (GetWindowLongA(hwnd, GWL_STYLE) & ES_DISABLENOSCROLL) != 0;
    if (state.want_horizontal_bar)
        set_bar(hwnd, SB_HORZ, content.cx, width_of(format), state.scroll_x, keep_shown);
    if (state.want_vertical_bar)
        set_bar(hwnd, SB_VERT, content.cy, height_of(format), state.scroll_y, keep_shown);
}

/// Scrolls the least that shows the caret: horizontally always, vertically when asked.
void keep_caret_in_view(HWND hwnd, RichEditState& state, bool vertical)
{
    rich_edit_ensure_layout(hwnd, state);
    const ViewLayout::Caret caret = state.layout.caret_at(rich_edit_active_end(state));
    const RECT format = rich_edit_format_rect(hwnd, state);
    const double x = twips_to_pixels_x(state, caret.x);
    const double top = twips_to_pixels_y(state, caret.top);
    const double bottom = twips_to_pixels_y(state, caret.top + caret.height);
    int x_to = state.scroll_x;
    int y_to = state.scroll_y;
    // The caret is a bar caret_width wide at x, so its right edge must fit too. With x 410, width
    // 2, a rectangle 400 wide and offset 0, the view scrolls to 12.
    if (x < x_to)
        x_to = int(std::floor(x));
    else if (x + platform::controls::metrics::caret_width > x_to + width_of(format))
        x_to = int(std::ceil(x + platform::controls::metrics::caret_width - width_of(format)));
    if (vertical) {
        if (top < y_to)
            y_to = int(std::floor(top));
        else if (bottom > y_to + height_of(format))
            y_to = int(std::ceil(bottom - height_of(format)));
    }
    rich_edit_scroll_to(hwnd, state, x_to, y_to);
}

bool same_range(const CHARRANGE& a, const CHARRANGE& b)
{
    return a.cpMin == b.cpMin && a.cpMax == b.cpMax;
}

} // namespace

double twips_to_pixels_x(const RichEditState& state, double twips)
{
    return twips * state.dpi_x / 1440.0;
}

double twips_to_pixels_y(const RichEditState& state, double twips)
{
    return twips * state.dpi_y / 1440.0;
}

double pixels_to_twips_x(const RichEditState& state, double pixels)
{
    return pixels * 1440.0 / state.dpi_x;
}

double pixels_to_twips_y(const RichEditState& state, double pixels)
{
    return pixels * 1440.0 / state.dpi_y;
}

RECT rich_edit_format_rect(HWND hwnd, const RichEditState& state)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT format{client.left + state.format_insets.left, client.top + state.format_insets.top,
                client.right - state.format_insets.right, client.bottom - state.format_insets.bottom};
    // Insets larger than the client area collapse the rectangle to zero size instead of turning it
    // inside out.
    format.right = std::max(format.right, format.left);
    format.bottom = std::max(format.bottom, format.top);
    return format;
}

LONG rich_edit_wrap_width(HWND hwnd, const RichEditState& state)
{
    switch (state.wrap_mode) {
    // A target width of zero or less still lays out at one twip.
    case WrapMode::Fixed: return std::max<LONG>(state.target_width, 1);
    case WrapMode::None: return k_unwrapped_width;
    case WrapMode::Window: break;
    }
    // The format rectangle's width in pixels, converted at the horizontal DPI: 600 pixels at 96
    // DPI is 9000 twips.
    return std::max<LONG>(1, LONG(std::lround(pixels_to_twips_x(state, width_of(rich_edit_format_rect(hwnd, state))))));
}

void rich_edit_ensure_layout(HWND hwnd, RichEditState& state)
{
    const LONG width = rich_edit_wrap_width(hwnd, state);
    // A resize changes the wrap width, and that alone is enough to lay out again without a
    // document change.
    if (!state.layout_dirty && width == state.laid_out_width)
        return;
    state.layout.update(state.document, width);
    state.laid_out_width = width;
    state.layout_dirty = false;
}

SIZE rich_edit_content_size(HWND hwnd, RichEditState& state)
{
    rich_edit_ensure_layout(hwnd, state);
    LONG width = width_of(rich_edit_format_rect(hwnd, state));
    if (state.wrap_mode == WrapMode::Fixed)
        width = pixels(twips_to_pixels_x(state, state.target_width));
    else if (state.wrap_mode == WrapMode::None)
        width = LONG(std::ceil(twips_to_pixels_x(state, widest_line(state)))) + platform::controls::metrics::caret_width;
    return {width, LONG(std::ceil(twips_to_pixels_y(state, state.layout.height())))};
}

void rich_edit_refresh(HWND hwnd, RichEditState& state)
{
    // A hidden control lays out only on demand (FORMATRANGE has its own layout), and a bar
    // appearing below resizes the client area, which comes back here through WM_SIZE.
    if (state.in_refresh || !shown_on_screen(hwnd))
        return;
    state.in_refresh = true;
    // Showing or hiding a bar changes the client area, and so the wrap width. Up to three passes
    // let the layout and bars settle, stopping once the client size holds still.
    for (int round = 0; round < 3; ++round) {
        RECT before{};
        GetClientRect(hwnd, &before);
        rich_edit_ensure_layout(hwnd, state);
        update_scroll_bars(hwnd, state);
        RECT after{};
        GetClientRect(hwnd, &after);
        if (before.right == after.right && before.bottom == after.bottom)
            break;
    }
    state.in_refresh = false;
    rich_edit_place_caret(hwnd, state);
}

void rich_edit_changed(HWND hwnd, RichEditState& state)
{
    // The layout is marked dirty even when the control is hidden, so the next
    // rich_edit_ensure_layout rebuilds it.
    state.layout_dirty = true;
    if (shown_on_screen(hwnd)) {
        rich_edit_refresh(hwnd, state);
        // ECO_AUTOVSCROLL decides whether a change that moves the caret below the view also
        // scrolls vertically.
        keep_caret_in_view(hwnd, state, (state.options & ECO_AUTOVSCROLL) != 0);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    if (state.message_depth == 0)
        rich_edit_send_notifications(hwnd);
}

LONG rich_edit_hit(HWND hwnd, RichEditState& state, POINT client)
{
    rich_edit_ensure_layout(hwnd, state);
    const RECT format = rich_edit_format_rect(hwnd, state);
    // Client pixels become content pixels by removing the format corner and adding the scroll
    // offset, then become twips. At 96 DPI, x 110 with left 10 and offset 0 is 1500 twips.
    return state.layout.position_at(pixels_to_twips_x(state, client.x - format.left + state.scroll_x),
                                    pixels_to_twips_y(state, client.y - format.top + state.scroll_y));
}

POINT rich_edit_point(HWND hwnd, RichEditState& state, LONG position)
{
    rich_edit_ensure_layout(hwnd, state);
    const RECT format = rich_edit_format_rect(hwnd, state);
    const ViewLayout::Caret caret = state.layout.caret_at(position);
    // The inverse of rich_edit_hit, rounded to whole pixels.
    return {format.left - state.scroll_x + pixels(twips_to_pixels_x(state, caret.x)),
            format.top - state.scroll_y + pixels(twips_to_pixels_y(state, caret.top))};
}

int rich_edit_line_height_at(HWND hwnd, RichEditState& state, LONG position)
{
    rich_edit_ensure_layout(hwnd, state);
    // At least one pixel, so the caret is never made zero pixels high.
    return std::max(1, pixels(twips_to_pixels_y(state, state.layout.caret_at(position).height)));
}

void rich_edit_scroll_to(HWND hwnd, RichEditState& state, int x, int y)
{
    const SIZE content = rich_edit_content_size(hwnd, state);
    const RECT format = rich_edit_format_rect(hwnd, state);
    x = std::clamp(x, 0, std::max(0, int(content.cx) - width_of(format)));
    y = std::clamp(y, 0, std::max(0, int(content.cy) - height_of(format)));
    // An unchanged position does nothing, so there is no repaint and no notification.
    if (x == state.scroll_x && y == state.scroll_y)
        return;
    state.scroll_x = x;
    state.scroll_y = y;
    if (state.want_horizontal_bar)
        SetScrollPos(hwnd, SB_HORZ, x, TRUE);
    if (state.want_vertical_bar)
        SetScrollPos(hwnd, SB_VERT, y, TRUE);
    // The caret follows the content before the repaint.
    rich_edit_place_caret(hwnd, state);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (state.message_depth == 0)
        rich_edit_send_notifications(hwnd);
}

void rich_edit_scroll_lines(HWND hwnd, RichEditState& state, int lines)
{
    rich_edit_ensure_layout(hwnd, state);
    const ViewLayout& layout = state.layout;
    const LONG top_line = layout.line_at(pixels_to_twips_y(state, state.scroll_y));
    // The target line is clamped to the document, so scrolling past either end stops at the first
    // or last line. That line's top is then aligned to the top edge, within rich_edit_scroll_to's
    // clamping.
    const LONG line = std::clamp<LONG>(top_line + lines, 0, std::max<LONG>(layout.line_count() - 1, 0));
    const double top = layout.caret_at(layout.line_start(line)).top;
    rich_edit_scroll_to(hwnd, state, state.scroll_x, pixels(twips_to_pixels_y(state, top)));
}

void rich_edit_scroll_caret(HWND hwnd, RichEditState& state)
{
    keep_caret_in_view(hwnd, state, true);
}

std::optional<RECT> rich_edit_picture_frame(HWND hwnd, RichEditState& state)
{
    const CHARRANGE selection = state.document.selection();
    // Only a one-character selection can be framed as an object.
    if (selection.cpMax - selection.cpMin != 1)
        return std::nullopt;
    const std::size_t index = state.document.paragraph_index_at(selection.cpMin);
    const Paragraph& paragraph = state.document.paragraphs()[index];
    const std::size_t offset = std::size_t(selection.cpMin - state.document.paragraph_start(index));
    ObjectPtr object;
    std::size_t run_start = 0;
    for (const Run& run : paragraph.runs) {
        if (offset < run_start + run.length) {
            object = run.object;
            break;
        }
        run_start += run.length;
    }
    if (!object)
        return std::nullopt;
    rich_edit_ensure_layout(hwnd, state);
    const SIZE size = picture_display_size(object->picture);
    const ViewLayout::Caret caret = state.layout.caret_at(selection.cpMin);
    const RECT format = rich_edit_format_rect(hwnd, state);
    const int left = format.left - state.scroll_x + pixels(twips_to_pixels_x(state, caret.x));
    const int bottom = format.top - state.scroll_y + pixels(twips_to_pixels_y(state, caret.top + caret.height));
    // The frame stands on the line's bottom at the caret's left and spans the picture's display
    // size converted from twips: 1440 by 720 twips at 96 DPI is 96 by 48 pixels.
    return RECT{left, bottom - pixels(twips_to_pixels_y(state, size.cy)), left + pixels(twips_to_pixels_x(state, size.cx)),
                bottom};
}

std::array<RECT, 8> rich_edit_picture_handles(const RECT& frame)
{
    // Handle centres are the frame's first, middle and last pixels in each direction; right and
    // bottom are exclusive, so the last ones are right - 1 and bottom - 1.
    const int xs[3] = {frame.left, (frame.left + frame.right - 1) / 2, frame.right - 1};
    const int ys[3] = {frame.top, (frame.top + frame.bottom - 1) / 2, frame.bottom - 1};
    // Clockwise from the top left: corners at even indexes, edge middles between them.
    constexpr int columns[8] = {0, 1, 2, 2, 2, 1, 0, 0};
    constexpr int rows[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    std::array<RECT, 8> handles{};
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // A 7-pixel handle starts 3 pixels before its centre: a centre at 100 gives 97..104.
        const int x = xs[columns[i]] - k_handle_size / 2;
        const int y = ys[rows[i]] - k_handle_size / 2;
        handles[i] = RECT{x, y, x + k_handle_size, y + k_handle_size};
    }
    return handles;
}

void rich_edit_place_caret(HWND hwnd, RichEditState& state)
{
    if (!state.focused)
        return;
    const LONG position = rich_edit_active_end(state);
    const int height = rich_edit_line_height_at(hwnd, state, position);
    // The caret is made again only when its height changes; a new caret starts hidden, so the
    // shown flag is reset to match.
    if (height != state.caret_height) {
        // A zero height stands for no caret made yet, so there is nothing to destroy.
        if (state.caret_height != 0)
            DestroyCaret();
        CreateCaret(hwnd, nullptr, platform::controls::metrics::scaled(platform::controls::metrics::caret_width), height);
        state.caret_height = height;
        state.caret_shown = false;
    }
    const POINT point = rich_edit_point(hwnd, state, position);
    SetCaretPos(point.x, point.y);
    // A selection shows instead of the caret.
    const CHARRANGE selection = state.document.selection();
    const bool show = selection.cpMin == selection.cpMax;
    if (show != state.caret_shown) {
        if (show)
            ShowCaret(hwnd);
        else
            HideCaret(hwnd);
        state.caret_shown = show;
    }
}

bool rich_edit_selection_shown(const RichEditState& state)
{
    // EM_HIDESELECTION's flag takes precedence over both the focus and ECO_NOHIDESEL.
    return !state.selection_hidden && (state.focused || (state.options & ECO_NOHIDESEL) != 0);
}

LONG rich_edit_active_end(const RichEditState& state)
{
    const CHARRANGE selection = state.document.selection();
    // When the anchor equals cpMax the active end is cpMin; in every other case, an empty
    // selection included, it is cpMax.
    return state.anchor == selection.cpMax ? selection.cpMin : selection.cpMax;
}

void rich_edit_send_notifications(HWND hwnd)
{
    RichEditState* state = rich_edit_state(hwnd);
    if (state == nullptr)
        return;
    const CHARRANGE selection = state->document.selection();
    const bool selection_moved = !same_range(selection, state->reported_selection);
    const bool scrolled_x = state->scroll_x != state->reported_scroll_x;
    const bool scrolled_y = state->scroll_y != state->reported_scroll_y;
    // The reported values are updated before any notification, so a message the parent sends back
    // finds nothing new to report.
    state->reported_selection = selection;
    state->reported_scroll_x = state->scroll_x;
    state->reported_scroll_y = state->scroll_y;
    const DWORD mask = state->event_mask;
    // The parent may destroy the control in answer to any of these.
    if (selection_moved && (mask & ENM_SELCHANGE) != 0) {
        SELCHANGE change{};
        change.chrg = selection;
        change.seltyp = state->document.selection_type();
        platform::controls::notify(hwnd, EN_SELCHANGE, change.nmhdr);
    }
    if ((mask & ENM_SCROLL) == 0)
        return;
    // The state is looked up again because the control may have been destroyed during an earlier
    // notification.
    if (scrolled_x && rich_edit_state(hwnd) != nullptr)
        platform::controls::notify_command(hwnd, EN_HSCROLL);
    if (scrolled_y && rich_edit_state(hwnd) != nullptr)
        platform::controls::notify_command(hwnd, EN_VSCROLL);
}

} // namespace platform::richedit
