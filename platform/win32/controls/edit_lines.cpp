/*
 * Answers the line and scroll messages of an edit field from its EditModel and view state. Both
 * handlers call update_layout first, so the wrapped lines match the current width before any index
 * or position is used. line_message reads lines, positions and coordinates. scroll_message changes
 * top_line and scroll_x through scroll_by, with vertical_target and horizontal_target turning
 * scroll-bar requests into absolute targets that are then made relative. Notifications go out
 * before scrolling, and the state is fetched again afterwards in case the parent destroyed the
 * window.
 */
#include <algorithm>
#include <cstring>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/scroll_bars.h"

namespace platform::controls {

namespace {

/// -1 stands for the line of the caret (or of the selection's start) in several messages.
std::size_t position_or_selection(const EditState& s, WPARAM wParam)
{
    // wParam is read as an int, so -1 means the selection's start; any other position is clamped
    // to the text length.
    if (static_cast<int>(wParam) < 0)
        return s.model.selection_start();
    return std::min<std::size_t>(std::size_t(wParam), s.model.text().size());
}

/// The new first line a scroll-bar request asks for.
long long vertical_target(HWND hwnd, const EditState& s, WORD request)
{
    const auto top = static_cast<long long>(s.top_line);
    const auto page = static_cast<long long>(visible_lines(hwnd, s));
    switch (request) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return static_cast<long long>(s.model.lines().size()) - page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Thumb requests read the live track position from the scroll bar instead of the 16-bit
        // HIWORD of wParam.
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0 };
        GetScrollInfo(hwnd, SB_VERT, &info);
        return info.nTrackPos;
    }
    default: return top;
    }
}

int horizontal_target(HWND hwnd, const EditState& s, WORD request)
{
    RECT r = formatting_rect(hwnd, s);
    // A horizontal page is the formatting rectangle's width, at least one pixel; a line step is
    // one average character width.
    const int page = std::max<int>(1, r.right - r.left);
    switch (request) {
    case SB_LINELEFT: return s.scroll_x - average_char_width(s);
    case SB_LINERIGHT: return s.scroll_x + average_char_width(s);
    case SB_PAGELEFT: return s.scroll_x - page;
    case SB_PAGERIGHT: return s.scroll_x + page;
    case SB_LEFT: return 0;
    // SB_RIGHT aims at the pixel width of the widest line.
    case SB_RIGHT: return s.model.widest_line();
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info { sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0 };
        GetScrollInfo(hwnd, SB_HORZ, &info);
        return info.nTrackPos;
    }
    default: return s.scroll_x;
    }
}

} // namespace

LRESULT line_message(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    update_layout(hwnd, s);
    const std::vector<EditLine>& lines = s.model.lines();
    switch (message) {
    case EM_GETLINECOUNT: return LRESULT(lines.size());
    case EM_LINEINDEX: {
        // A negative wParam means the caret's line.
        const std::size_t line =
            static_cast<int>(wParam) < 0 ? s.model.line_from_char(s.model.caret()) : std::size_t(wParam);
        // A line past the last one gives -1.
        return line < lines.size() ? LRESULT(lines[line].start) : -1;
    }
    case EM_LINELENGTH: {
        if (static_cast<int>(wParam) >= 0)
            return LRESULT(lines[s.model.line_from_char(position_or_selection(s, wParam))].length);
        // -1: what is not selected on the lines the selection touches.
        const std::size_t start = s.model.selection_start();
        const std::size_t end = s.model.selection_end();
        // For -1 the result counts the bytes before the selection on its first line plus those
        // after it on its last line. On the single line "abcdef" with "cd" selected (2 to 4), that
        // is 2 + 2 = 4.
        return LRESULT((start - s.model.line_start(start)) + (s.model.line_end(end) - std::min(end, s.model.line_end(end))));
    }
    case EM_LINEFROMCHAR: return LRESULT(s.model.line_from_char(position_or_selection(s, wParam)));
    case EM_GETLINE: {
        // The buffer's first WORD holds its size; the line is copied without a terminating NUL.
        if (lParam == 0)
            return 0;
        const std::size_t line = s.model.multiline() ? std::size_t(wParam) : 0;
        if (line >= lines.size())
            return 0;
        auto* buffer = reinterpret_cast<char*>(lParam);
        WORD size = 0;
        std::memcpy(&size, buffer, sizeof size);
        // At most the size the caller stored in the buffer's first WORD is copied, and the copy
        // overwrites that WORD.
        const std::size_t count = std::min<std::size_t>(size, lines[line].length);
        std::memcpy(buffer, s.model.text().data() + lines[line].start, count);
        return LRESULT(count);
    }
    case EM_GETFIRSTVISIBLELINE:
        if (s.model.multiline())
            return LRESULT(s.top_line);
        // A single-line field reports instead the character at the left edge of its horizontal
        // scroll.
        return LRESULT(s.model.position_at(0, s.scroll_x));
    case EM_POSFROMCHAR: {
        // Positions at or past the end of the text return -1.
        if (wParam >= s.model.text().size())
            return -1;
        POINT at = point_of(hwnd, s, std::size_t(wParam));
        // The coordinates are packed as signed 16-bit values, x in the low word and y in the high
        // word.
        return LRESULT(MAKELONG(WORD(SHORT(at.x)), WORD(SHORT(at.y))));
    }
    case EM_CHARFROMPOS: {
        const std::size_t position = position_from_point(hwnd, s, { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) });
        const std::size_t line = s.model.line_from_char(position);
        // Both the position and its line are capped at 0xFFFF to fit their 16-bit halves.
        return LRESULT(MAKELONG(WORD(std::min<std::size_t>(position, 0xFFFF)), WORD(std::min<std::size_t>(line, 0xFFFF))));
    }
    default: return 0;
    }
}

LRESULT scroll_message(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    update_layout(hwnd, s);
    const bool multiline = s.model.multiline();
    switch (message) {
    case EM_LINESCROLL:
        if (!multiline)
            return FALSE;
        // lParam counts lines and wParam counts characters, turned into pixels by the average
        // character width.
        scroll_by(hwnd, s, static_cast<int>(lParam), static_cast<int>(wParam) * average_char_width(s));
        return TRUE;
    case EM_SCROLL: {
        if (!multiline)
            return FALSE;
        const WORD request = LOWORD(wParam);
        // Only SB_LINEUP through SB_PAGEDOWN are accepted.
        if (request > SB_PAGEDOWN)
            return FALSE;
        const std::size_t before = s.top_line;
        scroll_by(hwnd, s, vertical_target(hwnd, s, request) - static_cast<long long>(before), 0);
        const long long moved = static_cast<long long>(s.top_line) - static_cast<long long>(before);
        // The low word holds the lines actually moved, measured from top_line after scroll_by; the
        // high word is TRUE.
        return LRESULT(MAKELONG(WORD(SHORT(moved)), WORD(TRUE)));
    }
    case WM_VSCROLL:
        if (!multiline)
            return 0;
        // The parent hears first and may destroy the field, so the state is looked up again before
        // scrolling.
        notify_command(hwnd, EN_VSCROLL);
        if (EditState* now = edit_state(hwnd))
            scroll_by(hwnd, *now, vertical_target(hwnd, *now, LOWORD(wParam)) - static_cast<long long>(now->top_line), 0);
        return 0;
    case WM_HSCROLL:
        if (!multiline)
            return 0;
        notify_command(hwnd, EN_HSCROLL);
        if (EditState* now = edit_state(hwnd))
            scroll_by(hwnd, *now, 0, horizontal_target(hwnd, *now, LOWORD(wParam)) - now->scroll_x);
        return 0;
    case WM_MOUSEWHEEL: {
        if (!multiline)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        // Wheel deltas add up across messages. Each full WHEEL_DELTA scrolls three lines, and the
        // signed remainder is kept. Two deltas of 60 make 120, one notch, which scrolls three
        // lines up.
        s.wheel_delta += GET_WHEEL_DELTA_WPARAM(wParam);
        const int lines = s.wheel_delta / WHEEL_DELTA * 3;
        s.wheel_delta %= WHEEL_DELTA;
        if (lines == 0)
            return 0;
        notify_command(hwnd, EN_VSCROLL);
        if (EditState* now = edit_state(hwnd))
            scroll_by(hwnd, *now, -lines, 0);
        return 0;
    }
    default: return 0;
    }
}

} // namespace platform::controls
