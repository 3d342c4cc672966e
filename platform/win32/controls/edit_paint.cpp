/*
 * Paints an edit field. It fills the client area with the control's brush, clips to the formatting
 * rectangle and draws each visible line of the model's layout. Then it covers the selected part of
 * each line with a selection-coloured band and draws that part again in the selection text colour.
 * Every run is placed at the model's x for its first byte, so tab stops and alignment come from
 * x_on_line and line_origin rather than from TextOut.
 */
#include <algorithm>
#include <string>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit_view.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

/// Draws the shown bytes [from, to) of a line. A tab draws nothing: the text after it starts at
/// its tab stop.
void draw_run(HDC hdc, const EditState& s, std::size_t index, const std::string& shown, std::size_t from,
    std::size_t to, int origin, int top)
{
    const EditModel& model = s.model;
    const std::size_t line_start = model.lines()[index].start;
    while (from < to) {
        std::size_t end = to;
        if (model.tab_width() > 0)
            end = std::min(to, model.text().find('\t', from));
        if (end > from)
            TextOutA(hdc, origin + model.x_on_line(index, from), top, shown.data() + (from - line_start),
                int(end - from));
        // Skips the tab itself; at the end of the range this makes `from` pass `to` and ends the
        // loop.
        from = end + 1;
    }
}

} // namespace

void paint(HWND hwnd, HDC hdc)
{
    EditState* s = edit_state(hwnd);
    if (s == nullptr)
        return;
    // The lines, tab width and wrap width must be current before anything below reads them.
    update_layout(hwnd, *s);
    const SavedDc saved(hdc);
    const bool writable = IsWindowEnabled(hwnd) && !is_read_only(hwnd);
    HBRUSH brush = control_brush(hwnd, hdc, writable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    FontSelection font(hdc, s->font);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    const RECT r = formatting_rect(hwnd, *s);
    // A single-line field is clipped at the client bottom rather than at its one-line rectangle.
    IntersectClipRect(hdc, r.left, r.top, r.right, s->model.multiline() ? r.bottom : client.bottom);
    SetBkMode(hdc, TRANSPARENT);

    // The selection is shown only while focused, unless ES_NOHIDESEL keeps it shown without focus.
    const bool show_selection = (s->focused || (edit_style(hwnd) & ES_NOHIDESEL)) && s->model.has_selection();
    const std::size_t selection_start = s->model.selection_start();
    const std::size_t selection_end = s->model.selection_end();
    const std::vector<EditLine>& lines = s->model.lines();
    const int height = line_height(*s);
    // One line past the visible count, so a partly shown last row is drawn too.
    const std::size_t last = std::min(lines.size(), s->top_line + visible_lines(hwnd, *s) + 1);
    for (std::size_t index = s->top_line; index < last; ++index) {
        const EditLine& line = lines[index];
        const std::string shown = shown_line(hwnd, *s, line);
        const int origin = line_origin(hwnd, *s, index);
        const int top = r.top + int(index - s->top_line) * height;
        draw_run(hdc, *s, index, shown, line.start, line.start + line.length, origin, top);
        const std::size_t from = std::max(selection_start, line.start);
        const std::size_t to = std::min(selection_end, line.start + line.length);
        // from >= to when the selection does not touch this line.
        if (!show_selection || from >= to)
            continue;
        const int left = origin + s->model.x_on_line(index, from);
        RECT band { left, top, origin + s->model.x_on_line(index, to), top + height };
        FillRect(hdc, &band, GetSysColorBrush(metrics::selection_color));
        // Restores the normal text colour at the end of each line.
        const SavedDc saved_colour(hdc);
        SetTextColor(hdc, GetSysColor(metrics::selection_text_color));
        draw_run(hdc, *s, index, shown, from, to, origin, top);
    }
}

} // namespace platform::controls
