/*
 * Implements the progress bar's window procedure over a small per-window ProgressState. Range and
 * position messages go through set_range and move_to, which clamp the position into the range.
 * Painting and move_to share filled_length, so the bar is redrawn only when the filled pixels
 * would actually change. Messages common to all controls, painting among them, are handled first
 * through k_common.
 */
#include "platform/win32/controls/progress.h"

#include <algorithm>
#include <cstdint>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

// The defaults are a range of 0 to 100 and a step of 10. set_range stores min and max as given, so
// min may exceed max.
struct ProgressState {
    int min = 0;
    int max = 100;
    int pos = 0;
    int step = 10;
};

ProgressState* state(HWND hwnd) { return state_of<ProgressState>(hwnd); }

/// The inside of the frame.
RECT bar_area(HWND hwnd)
{
    RECT area;
    GetClientRect(hwnd, &area);
    InflateRect(&area, -1, -1);
    return area;
}

// A block is two thirds of the bar's height and at least one pixel wide; an 18-pixel-high inside
// gives 12.
int block_length(const RECT& area) { return std::max(1, (area.bottom - area.top) * 2 / 3); }

/// How much of the bar is filled, in pixels from its left edge: in whole blocks (each followed by
/// its gap) unless the bar is smooth.
int filled_length(HWND hwnd, const ProgressState& s)
{
    const RECT area = bar_area(hwnd);
    const int width = std::max(0, int(area.right - area.left));
    // An empty or inverted range, or a bar with no inside, shows nothing filled.
    if (s.max <= s.min || width == 0)
        return 0;
    const std::int64_t done = std::int64_t(s.pos) - s.min;
    // The arithmetic is 64-bit so that full 32-bit ranges cannot overflow. With min 0, max 100,
    // pos 50 and width 200, this gives 100.
    int length = int(done * width / (std::int64_t(s.max) - s.min));
    if (GetWindowLongA(hwnd, GWL_STYLE) & PBS_SMOOTH)
        return length;
    const int pitch = block_length(area) + metrics::scaled(metrics::progress_block_gap);
    // The length is rounded to the nearest whole pitch and capped at the width. With a pitch of
    // 14, a length of 100 becomes (100 + 7) / 14 * 14 = 98.
    return std::min(width, (length + pitch / 2) / pitch * pitch);
}

void paint(HWND hwnd, HDC hdc)
{
    ProgressState* s = state(hwnd);
    if (s == nullptr)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FrameRect(hdc, &client, GetSysColorBrush(metrics::progress_frame_color));
    const RECT area = bar_area(hwnd);
    FillRect(hdc, &area, GetSysColorBrush(metrics::progress_background_color));
    const int length = filled_length(hwnd, *s);
    HBRUSH fill = GetSysColorBrush(metrics::progress_fill_color);
    if (GetWindowLongA(hwnd, GWL_STYLE) & PBS_SMOOTH) {
        RECT done { area.left, area.top, area.left + length, area.bottom };
        FillRect(hdc, &done, fill);
        return;
    }
    const int block = block_length(area);
    const int pitch = block + metrics::scaled(metrics::progress_block_gap);
    // Each block is cut at length, so a cap at the width can leave the last block partial.
    for (int x = 0; x < length; x += pitch) {
        RECT piece { area.left + x, area.top, area.left + std::min(x + block, length), area.bottom };
        FillRect(hdc, &piece, fill);
    }
}

/// Moves the bar, repainting only when the filled length changes; returns the previous position.
int move_to(HWND hwnd, std::int64_t wanted)
{
    ProgressState* s = state(hwnd);
    if (s == nullptr)
        return 0;
    const int before = s->pos;
    const int drawn = filled_length(hwnd, *s);
    // The upper bound is max(min, max) because std::clamp needs lo <= hi; an inverted range pins
    // the position to min.
    s->pos = int(std::clamp<std::int64_t>(wanted, s->min, std::max(s->min, s->max)));
    if (filled_length(hwnd, *s) != drawn)
        redraw(hwnd);
    return before;
}

/// Sets the range, keeping the position inside it; returns the previous one as MAKELONG.
LRESULT set_range(HWND hwnd, int min, int max)
{
    ProgressState* s = state(hwnd);
    if (s == nullptr)
        return 0;
    // The previous range is packed as two 16-bit words, so 32-bit ranges come back truncated.
    const LRESULT before = LRESULT(MAKELONG(WORD(s->min), WORD(s->max)));
    s->min = min;
    s->max = max;
    // The position is clamped the same way move_to clamps it, so an inverted range again pins it
    // to min.
    s->pos = std::clamp(s->pos, min, std::max(min, max));
    redraw(hwnd);
    return before;
}

// The bar draws no text, so it keeps no font.
constexpr CommonMessages<ProgressState> k_common { .paint = paint };

} // namespace

LRESULT progress_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case PBM_SETRANGE:
        // LOWORD and HIWORD are unsigned, so this form gives a range within 0 to 65535.
        return set_range(hwnd, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
        return set_range(hwnd, int(wParam), int(lParam));
    case PBM_GETRANGE: {
        ProgressState* s = state(hwnd);
        if (s == nullptr)
            return 0;
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = { s->min, s->max };
        // A nonzero wParam returns the minimum; zero returns the maximum.
        return wParam ? s->min : s->max;
    }
    case PBM_SETPOS:
        return move_to(hwnd, int(wParam));
    case PBM_DELTAPOS:
        if (ProgressState* s = state(hwnd))
            return move_to(hwnd, std::int64_t(s->pos) + int(wParam));
        return 0;
    case PBM_GETPOS:
        if (ProgressState* s = state(hwnd))
            return s->pos;
        return 0;
    case PBM_SETSTEP:
        if (ProgressState* s = state(hwnd)) {
            const int before = s->step;
            s->step = int(wParam);
            return before;
        }
        return 0;
    case PBM_STEPIT:
        if (ProgressState* s = state(hwnd)) {
            std::int64_t next = std::int64_t(s->pos) + s->step;
            // Reaching max exactly stays at max; only passing it wraps. With min 0, max 100, step
            // 10 and pos 100, next is 110 and becomes 0.
            if (next > s->max)
                next = s->min;
            return move_to(hwnd, next);
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
