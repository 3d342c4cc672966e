/*
 * Lays out, hit-tests and paints a scroll bar from its state. layout_scroll_bar splits the bar
 * along its axis into two arrow buttons and a track, and puts a thumb in the track whose length
 * follows page over range and whose offset follows the position. scroll_part_at and
 * scroll_position_at read that layout back, turning a point into a part and a dragged thumb offset
 * into a position. paint_scroll_bar draws the same layout. Offsets are measured from the bar's top
 * or left edge, and 64-bit intermediates keep int ranges from overflowing.
 */
#include "platform/win32/user/scroll_bars.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32/base/rect.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"

namespace platform::user {

namespace {

// The flat look of a bar.
constexpr int k_min_thumb = 8;                 ///< the thumb never gets shorter than this
// Each colour is a system colour index, turned into a brush by GetSysColorBrush at paint time.
constexpr int k_track_color = COLOR_SCROLLBAR;
constexpr int k_arrow_color = COLOR_BTNFACE;
constexpr int k_pressed_color = COLOR_BTNSHADOW;
constexpr int k_thumb_color = COLOR_BTNSHADOW;
constexpr int k_glyph_color = COLOR_BTNTEXT;
constexpr int k_disabled_glyph_color = COLOR_GRAYTEXT;

void fill(HDC hdc, const RECT& r, int color)
{
    // Empty rectangles are skipped, for instance zero-length arrows on a bar of length 0.
    if (r.right > r.left && r.bottom > r.top)
        FillRect(hdc, &r, GetSysColorBrush(color));
}

/// A small solid triangle pointing away from the bar's middle, centred in the arrow button.
void draw_glyph(HDC hdc, const RECT& button, bool vertical, bool forward, int color)
{
    // A quarter of the button's shorter side, at least 2: a 16 by 16 button gives 4 rows.
    int size = std::max<int>(2, std::min(button.right - button.left, button.bottom - button.top) / 4);
    int cx = (button.left + button.right) / 2;
    int cy = (button.top + button.bottom) / 2;
    HBRUSH brush = GetSysColorBrush(color);
    for (int i = 0; i < size; ++i) {
        // Row i counts from the tip.
        int half = i;
        // For size 4 forward, rows sit at offsets 2, 1, 0 and -1 with widths 1, 3, 5 and 7, so the
        // tip points down or right; backward mirrors this.
        int along = forward ? (size / 2 - i) : (i - size / 2);
        RECT row = vertical ? RECT { cx - half, cy + along, cx + half + 1, cy + along + 1 }
                            : RECT { cx + along, cy - half, cx + along + 1, cy + half + 1 };
        FillRect(hdc, &row, brush);
    }
}

RECT part_rect(const ScrollBarLayout& layout, int start, int end)
{
    if (layout.vertical)
        return { layout.bar.left, layout.bar.top + start, layout.bar.right, layout.bar.top + end };
    return { layout.bar.left + start, layout.bar.top, layout.bar.left + end, layout.bar.bottom };
}

} // namespace

int scroll_along(const ScrollBarLayout& layout, POINT point)
{
    return layout.vertical ? point.y - layout.bar.top : point.x - layout.bar.left;
}

int scroll_max_position(const ScrollBarState& state)
{
    // The last position the thumb can reach: min 0, max 99 and page 10 give 90; page 0 gives max.
    std::int64_t top = std::int64_t(state.max) - std::max<std::int64_t>(std::int64_t(state.page) - 1, 0);
    return int(std::max<std::int64_t>(top, state.min));
}

bool scroll_range_usable(const ScrollBarState& state)
{
    std::int64_t span = std::int64_t(state.max) - state.min;
    if (std::int64_t(state.page) > span)
        return false;
    // Unusable when the page exceeds the span, or when there is no page and min equals max.
    return !(span <= 0 && state.page == 0);
}

ScrollBarLayout layout_scroll_bar(const RECT& bar, bool vertical, const ScrollBarState& state)
{
    ScrollBarLayout layout;
    layout.bar = bar;
    layout.vertical = vertical;
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int arrow = vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    // Arrows take at most half the bar each: length 20 with a metric of 17 gives arrows of 10 and
    // an empty track.
    layout.arrow = std::max(0, std::min(arrow, length / 2));
    layout.track_start = layout.arrow;
    layout.track_end = std::max(layout.track_start, length - layout.arrow);
    // An empty thumb means no thumb is drawn or hit.
    layout.thumb_start = layout.thumb_end = layout.track_start;
    int track = layout.track_end - layout.track_start;
    if (!scroll_range_usable(state))
        return layout;
    std::int64_t range = std::int64_t(state.max) - state.min + 1;
    // Page 0 uses the system thumb size; otherwise the thumb is proportional, so track 100, page
    // 10 and range 100 give 10.
    int thumb = state.page == 0 ? (vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB))
                                : int(std::int64_t(track) * state.page / range);
    thumb = std::max(thumb, k_min_thumb);
    // A thumb that cannot fit leaves no thumb at all.
    if (thumb > track)
        return layout;
    int position = state.tracking ? state.track_pos : state.pos;
    std::int64_t span = std::int64_t(scroll_max_position(state)) - state.min;
    // For track 100, thumb 10 and a span of 90, position 45 gives offset 45 * 90 / 90 = 45.
    std::int64_t offset = span > 0 ? (std::int64_t(position) - state.min) * (track - thumb) / span : 0;
    // Positions outside the range pin the thumb to the track's ends.
    offset = std::clamp<std::int64_t>(offset, 0, track - thumb);
    layout.thumb_start = layout.track_start + int(offset);
    layout.thumb_end = layout.thumb_start + thumb;
    return layout;
}

int scroll_position_at(const ScrollBarLayout& layout, const ScrollBarState& state, int thumb_start)
{
    int room = (layout.track_end - layout.track_start) - (layout.thumb_end - layout.thumb_start);
    std::int64_t span = std::int64_t(scroll_max_position(state)) - state.min;
    if (room <= 0 || span <= 0)
        return state.min;
    std::int64_t offset = std::clamp(thumb_start - layout.track_start, 0, room);
    // The inverse of the layout, rounded: room 90, span 90 and offset 45 give (4050 + 45) / 90 =
    // 45.
    return int(state.min + (offset * span + room / 2) / room);
}

ScrollPart scroll_part_at(const ScrollBarLayout& layout, POINT point)
{
    if (!PtInRect(&layout.bar, point))
        return ScrollPart::None;
    int at = scroll_along(layout, point);
    int length = layout.vertical ? layout.bar.bottom - layout.bar.top : layout.bar.right - layout.bar.left;
    // Arrows are tested before the thumb, so they win at the ends.
    if (at < layout.track_start)
        return ScrollPart::ArrowBack;
    if (at >= length - layout.arrow)
        return ScrollPart::ArrowForward;
    // Without a thumb, clicks on the track hit nothing.
    if (layout.thumb_end > layout.thumb_start) {
        if (at < layout.thumb_start)
            return ScrollPart::PageBack;
        if (at >= layout.thumb_end)
            return ScrollPart::PageForward;
        return ScrollPart::Thumb;
    }
    return ScrollPart::None;
}

void paint_scroll_bar(HDC hdc, const ScrollBarLayout& layout, const ScrollBarState& state, bool enabled,
    ScrollPart pressed)
{
    int length = layout.vertical ? layout.bar.bottom - layout.bar.top : layout.bar.right - layout.bar.left;
    RECT back = part_rect(layout, 0, layout.track_start);
    RECT forward = part_rect(layout, length - layout.arrow, length);
    fill(hdc, back, pressed == ScrollPart::ArrowBack ? k_pressed_color : k_arrow_color);
    fill(hdc, forward, pressed == ScrollPart::ArrowForward ? k_pressed_color : k_arrow_color);
    // A glyph is grey when the whole bar is disabled or its own side is disabled.
    int glyph_color = enabled && !(state.disabled & ESB_DISABLE_LTUP) ? k_glyph_color : k_disabled_glyph_color;
    draw_glyph(hdc, back, layout.vertical, false, glyph_color);
    glyph_color = enabled && !(state.disabled & ESB_DISABLE_RTDN) ? k_glyph_color : k_disabled_glyph_color;
    draw_glyph(hdc, forward, layout.vertical, true, glyph_color);
    fill(hdc, part_rect(layout, layout.track_start, layout.track_end), k_track_color);
    // A disabled bar or one without a thumb shows only the plain track.
    if (enabled && layout.thumb_end > layout.thumb_start) {
        if (pressed == ScrollPart::PageBack)
            fill(hdc, part_rect(layout, layout.track_start, layout.thumb_start), k_pressed_color);
        if (pressed == ScrollPart::PageForward)
            fill(hdc, part_rect(layout, layout.thumb_end, layout.track_end), k_pressed_color);
        fill(hdc, part_rect(layout, layout.thumb_start, layout.thumb_end), k_thumb_color);
    }
}

} // namespace platform::user
