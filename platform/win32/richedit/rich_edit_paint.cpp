#include "platform/win32/richedit/rich_edit_paint.h"

#include <algorithm>

#include "platform/win32/gdi/document_text.h"
#include "platform/win32/gdi/draw.h"
#include "platform/win32/gdi/gdi_object.h"
#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/user/system_tables.h"

namespace platform::richedit {

namespace {

/// The rows of the selection that meet [top, bottom), in twips of the document: the text of
/// these rows is drawn again in the highlight text colour.
void add_selection_rows(cairo_t* cr, const RichEditState& state, CHARRANGE selection, double top, double bottom)
{
    const ViewLayout& layout = state.layout;
    const LONG lines = layout.line_count();
    const LONG first = std::max(layout.line_from_position(selection.cpMin), layout.line_at(top));
    const LONG last = std::min(layout.line_from_position(selection.cpMax), layout.line_at(bottom));
    for (LONG line = first; line <= last && line < lines; ++line) {
        const LONG start = layout.line_start(line);
        const LONG end = line + 1 < lines ? layout.line_start(line + 1) : state.document.length() + 1;
        const LONG from = std::max(selection.cpMin, start);
        const LONG to = std::min(selection.cpMax, end);
        if (to <= from)
            continue;
        const ViewLayout::Caret left = layout.caret_at(from);
        // A row selected to its end is lit to the right edge, whatever ends it.
        const double right = to == end ? 1e9 : layout.caret_at(to).x;
        cairo_rectangle(cr, left.x, left.top, right - left.x, left.height);
    }
}

/// Draws the visible lines into the DC, in its logical units (pixels of the client area).
void paint_text(HWND hwnd, RichEditState& state, HDC hdc, CHARRANGE selection)
{
    platform::gdi::LogicalCanvas canvas(hdc);
    cairo_t* cr = canvas.get();
    if (cr == nullptr)
        return;
    const RECT format = rich_edit_format_rect(hwnd, state);
    cairo_save(cr);
    cairo_rectangle(cr, format.left, format.top, format.right - format.left, format.bottom - format.top);
    cairo_clip(cr);
    cairo_translate(cr, format.left - state.scroll_x, format.top - state.scroll_y);
    cairo_scale(cr, state.dpi_x / 1440.0, state.dpi_y / 1440.0);
    const double top = pixels_to_twips_y(state, state.scroll_y);
    const double bottom = top + pixels_to_twips_y(state, format.bottom - format.top);
    state.layout.draw(cr, top, bottom, selection, GetSysColor(COLOR_HIGHLIGHT));
    if (selection.cpMin < selection.cpMax) {
        // The selected text takes the highlight text colour: the lines drawn once more serve as
        // the mask of that colour within the selected rows.
        add_selection_rows(cr, state, selection, top, bottom);
        cairo_clip(cr);
        cairo_push_group(cr);
        state.layout.draw(cr, top, bottom, CHARRANGE{0, 0}, 0);
        cairo_pattern_t* ink = cairo_pop_group(cr);
        platform::gdi::set_source_color(cr, GetSysColor(COLOR_HIGHLIGHTTEXT));
        cairo_mask(cr, ink);
        cairo_pattern_destroy(ink);
    }
    cairo_restore(cr);
}

/// A selected picture's frame and its eight handles.
void paint_picture_frame(HDC hdc, const RECT& frame)
{
    HBRUSH black = GetSysColorBrush(COLOR_WINDOWTEXT);
    FrameRect(hdc, &frame, black);
    for (const RECT& handle : rich_edit_picture_handles(frame))
        FillRect(hdc, &handle, black);
}

} // namespace

void rich_edit_paint(HWND hwnd, HDC hdc)
{
    RichEditState* state = rich_edit_state(hwnd);
    if (state == nullptr)
        return;
    if (state->layout_dirty)
        rich_edit_refresh(hwnd, *state);
    rich_edit_ensure_layout(hwnd, *state);
    RECT client{};
    GetClientRect(hwnd, &client);
    if ((GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TRANSPARENT) == 0)
        FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW));

    CHARRANGE selection{0, 0};
    std::optional<RECT> frame;
    if (rich_edit_selection_shown(*state)) {
        frame = rich_edit_picture_frame(hwnd, *state);
        // A picture alone is shown selected by its frame, not lit.
        if (!frame)
            selection = state->document.selection();
    }
    paint_text(hwnd, *state, hdc, selection);
    if (frame)
        paint_picture_frame(hdc, *frame);
}

} // namespace platform::richedit
