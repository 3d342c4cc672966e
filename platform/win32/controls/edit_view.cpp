/*
 * Joins the EditModel to its window. It reads the style bits, measures text in the field's font on
 * a screen DC, and converts between text positions and client points through the formatting
 * rectangle, the top line and the horizontal scroll. update_layout must run before the model's
 * lines are read, since it sets multi-line mode, tab width and wrap width; the scroll functions
 * call it themselves. refresh is the common path after any change: scroll the caret into view, set
 * the bars, redraw, place the caret. changed adds the window-text copy and the change
 * notifications.
 */
#include "platform/win32/controls/edit_view.h"

#include <algorithm>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::controls {

namespace {

/// The screen DC with the field's font selected, for a scope.
class MeasuringDc {
public:
    // Members are built in order, so the DC exists before the font is selected into it, and
    // destruction undoes the font selection before the DC is released.
    explicit MeasuringDc(HFONT font) : m_hdc { GetDC(nullptr) }, m_font(m_hdc.hdc, font) { }
    ~MeasuringDc() = default;
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC hdc() const { return m_hdc.hdc; }

private:
    struct ScreenDc {
        HDC hdc;
        ~ScreenDc() { ReleaseDC(nullptr, hdc); }
    };
    ScreenDc m_hdc; ///< released after the font selection is undone
    FontSelection m_font;
};

/// Tab stops stand every 32 dialog units; a horizontal dialog unit is a quarter of the average
/// character width, which makes a stop every eight characters.
constexpr int tab_stop_dialog_units = 32;

int wrap_width(HWND hwnd, const EditState& s)
{
    const DWORD style = edit_style(hwnd);
    // 0 means no wrapping: only multi-line fields without horizontal scrolling wrap at the
    // rectangle's width.
    if (!(style & ES_MULTILINE) || (style & (WS_HSCROLL | ES_AUTOHSCROLL)))
        return 0;
    RECT r = formatting_rect(hwnd, s);
    // At least 1, so a rectangle of zero width still counts as wrapped, since 0 means unwrapped.
    return std::max(1, int(r.right - r.left));
}

} // namespace

EditState* edit_state(HWND hwnd) { return state_of<EditState>(hwnd); }
DWORD edit_style(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }
bool is_multiline(HWND hwnd) { return (edit_style(hwnd) & ES_MULTILINE) != 0; }
bool is_read_only(HWND hwnd) { return (edit_style(hwnd) & ES_READONLY) != 0; }
// A multi-line field with ES_PASSWORD shows its text as it is.
bool shows_password(HWND hwnd) { return (edit_style(hwnd) & (ES_PASSWORD | ES_MULTILINE)) == ES_PASSWORD; }

std::string shown_line(HWND hwnd, const EditState& s, const EditLine& line)
{
    if (shows_password(hwnd))
        return std::string(line.length, s.password_char);
    return s.model.text().substr(line.start, line.length);
}

MeasureText edit_measure(HWND hwnd)
{
    // The state is looked up on each call, so the measure follows the field's current font and
    // password character.
    return [hwnd](std::string_view run) {
        const EditState* s = edit_state(hwnd);
        // Holds the bytes that `run` points at while the measure runs.
        std::string stars;
        if (s != nullptr && shows_password(hwnd)) {
            stars.assign(run.size(), s->password_char);
            run = stars;
        }
        MeasuringDc dc(s != nullptr ? s->font : nullptr);
        SIZE size {};
        GetTextExtentPoint32A(dc.hdc(), run.data(), int(run.size()), &size);
        return int(size.cx);
    };
}

int average_char_width(const EditState& s)
{
    MeasuringDc dc(s.font);
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc.hdc(), &metrics);
    // Never 0; with an average of 7 pixels, update_layout gives tab stops every 32 * 7 / 4 = 56
    // pixels.
    return std::max<int>(1, metrics.tmAveCharWidth);
}

void update_layout(HWND hwnd, EditState& s)
{
    if (s.model.multiline() != is_multiline(hwnd))
        s.model.set_multiline(is_multiline(hwnd));
    // A password shows each tab as one more password character.
    s.model.set_tab_width(shows_password(hwnd) ? 0 : tab_stop_dialog_units * average_char_width(s) / 4);
    const int width = wrap_width(hwnd, s);
    // Only a new wrap width replaces the layout; layout_width also tells the scroll code below
    // whether the text wraps (nonzero).
    if (width != s.layout_width) {
        s.layout_width = width;
        s.model.set_layout(edit_measure(hwnd), width);
    }
}

// At least 1, because visible_lines and position_from_point divide by it.
int line_height(const EditState& s) { return std::max(1, font_height(s.font)); }

RECT formatting_rect(HWND hwnd, const EditState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // A set formatting rectangle applies only to multi-line fields.
    if (s.formatting && is_multiline(hwnd))
        return *s.formatting;
    RECT r { client.left + s.left_margin, client.top, client.right - s.right_margin, client.bottom };
    // A single-line field's rectangle is one line tall from the client top.
    if (!is_multiline(hwnd))
        r.bottom = r.top + line_height(s);
    // Margins wider than the client area leave a rectangle of zero width, never a negative one.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

std::size_t visible_lines(HWND hwnd, const EditState& s)
{
    RECT r = formatting_rect(hwnd, s);
    // At least one row, even when the rectangle is shorter than a line.
    return std::size_t(std::max(1, int(r.bottom - r.top) / line_height(s)));
}

int line_origin(HWND hwnd, const EditState& s, std::size_t line)
{
    RECT r = formatting_rect(hwnd, s);
    const int room = r.right - r.left;
    const DWORD align = edit_style(hwnd) & (ES_CENTER | ES_RIGHT);
    if (align != 0) {
        const int width = s.model.line_width(line);
        if (width < room)
            return align == ES_CENTER ? r.left + (room - width) / 2 : r.right - width;
    }
    return r.left - s.scroll_x;
}

POINT point_of(HWND hwnd, const EditState& s, std::size_t position)
{
    RECT r = formatting_rect(hwnd, s);
    const std::size_t line = s.model.line_from_char(position);
    // Negative for lines above the top line, giving a y above the rectangle.
    const long long row = static_cast<long long>(line) - static_cast<long long>(s.top_line);
    return { line_origin(hwnd, s, line) + s.model.x_of(position), LONG(r.top + row * line_height(s)) };
}

std::size_t position_from_point(HWND hwnd, const EditState& s, POINT client)
{
    RECT r = formatting_rect(hwnd, s);
    const int height = line_height(s);
    const int offset = int(client.y - r.top);
    // Floor division: a point above the rectangle is on the lines scrolled out above.
    const long long row = offset >= 0 ? offset / height : -((height - 1 - offset) / height);
    const long long last = static_cast<long long>(s.model.lines().size()) - 1;
    const std::size_t line =
        s.model.multiline() ? std::size_t(std::clamp(static_cast<long long>(s.top_line) + row, 0LL, last)) : 0;
    return s.model.position_at(line, int(client.x) - line_origin(hwnd, s, line));
}

void scroll_to_caret(HWND hwnd, EditState& s)
{
    update_layout(hwnd, s);
    RECT r = formatting_rect(hwnd, s);
    const std::size_t caret_line = s.model.line_from_char(s.model.caret());
    const std::size_t rows = visible_lines(hwnd, s);
    // The top line moves only as far as needed to bring the caret's line into view.
    if (caret_line < s.top_line)
        s.top_line = caret_line;
    else if (caret_line >= s.top_line + rows)
        s.top_line = caret_line - rows + 1;
    s.top_line = std::min(s.top_line, s.model.lines().size() - 1);

    if (s.layout_width > 0) { // wrapped text never scrolls sideways
        s.scroll_x = 0;
        return;
    }
    const int room = std::max<int>(r.right - r.left, 1);
    const int caret = s.model.x_of(s.model.caret());
    const int width = s.model.multiline() ? s.model.widest_line() : s.model.x_of(s.model.text().size());
    // Past the right edge, the caret is brought to two thirds of the room: with 300 pixels of room
    // and the caret at 400, scroll_x becomes 200.
    if (caret - s.scroll_x > room)
        s.scroll_x = caret - room + room / 3;
    // Left of the view, the caret is brought to a third of the room from the left edge.
    if (caret < s.scroll_x)
        s.scroll_x = std::max(0, caret - room / 3);
    // No scrolling past the end of the text beyond one pixel. Single-line fields use the text's
    // full width, multi-line fields the widest line.
    s.scroll_x = std::max(0, std::min(s.scroll_x, std::max(0, width - room + 1)));
    // If that clamp pushed the caret out on the right again, the caret ends up at the right edge.
    if (caret - s.scroll_x > room)
        s.scroll_x = caret - room;
}

bool scroll_by(HWND hwnd, EditState& s, long long lines, int pixels)
{
    update_layout(hwnd, s);
    const std::size_t before_line = s.top_line;
    const int before_x = s.scroll_x;
    const long long last = static_cast<long long>(s.model.lines().size()) - 1;
    // The top line stays within the text; max(last, 0) covers a model with no lines.
    s.top_line = std::size_t(std::clamp(static_cast<long long>(s.top_line) + lines, 0LL, std::max(last, 0LL)));
    // Only unwrapped multi-line fields scroll sideways here, up to the widest line's width.
    if (s.layout_width == 0 && s.model.multiline())
        s.scroll_x = std::clamp(s.scroll_x + pixels, 0, std::max(0, s.model.widest_line()));
    // Nothing moved, so no bars, painting or caret update.
    if (s.top_line == before_line && s.scroll_x == before_x)
        return false;
    update_scroll_bars(hwnd, s);
    redraw(hwnd);
    place_caret(hwnd, s);
    return true;
}

void update_scroll_bars(HWND hwnd, const EditState& s)
{
    const DWORD style = edit_style(hwnd);
    if (!(style & ES_MULTILINE))
        return;
    // The bars of an edit field stay visible and are disabled while there is nothing to scroll.
    if (style & WS_VSCROLL) {
        // The range runs from 0 to the last line index, with a page of visible rows, at the top
        // line.
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, 0,
            int(s.model.lines().size()) - 1, UINT(visible_lines(hwnd, s)), int(s.top_line), 0 };
        SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    }
    if (style & WS_HSCROLL) {
        RECT r = formatting_rect(hwnd, s);
        // The range is the widest line's width, with a page of the rectangle's width (at least 1).
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_ALL | SIF_DISABLENOSCROLL, 0, s.model.widest_line(),
            UINT(std::max<LONG>(r.right - r.left, 1)), s.scroll_x, 0 };
        SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
    }
}

void place_caret(HWND hwnd, const EditState& s)
{
    // Only the focused field owns the system caret.
    if (!s.focused)
        return;
    POINT at = point_of(hwnd, s, s.model.caret());
    SetCaretPos(at.x, at.y);
}

void refresh(HWND hwnd)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr)
        return;
    scroll_to_caret(hwnd, *s);
    update_scroll_bars(hwnd, *s);
    redraw(hwnd);
    place_caret(hwnd, *s);
}

void changed(HWND hwnd, ChangeSource source)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr)
        return;
    // Keeps the window record's text equal to the model's, so GetWindowText works from any thread.
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->model.text().c_str()));
    refresh(hwnd);
    // A program's change to a multi-line field sends no notifications; a single-line field sends
    // them for any source.
    if (source == ChangeSource::Program && is_multiline(hwnd))
        return;
    notify_command(hwnd, EN_UPDATE);
    // The EN_UPDATE handler may have destroyed the window.
    if (IsWindow(hwnd))
        notify_command(hwnd, EN_CHANGE);
}

} // namespace platform::controls
