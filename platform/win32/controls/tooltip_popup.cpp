// The tip itself: its text (asked of the tool's window for callback tools), its size and place on
// the monitor, and its look in the info colours.

#include <algorithm>
#include <cstring>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/tooltip_state.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls {
namespace {

TooltipState* state(HWND hwnd)
{
    return state_of<TooltipState>(hwnd);
}

std::string load_string(HINSTANCE module, UINT id)
{
    char buffer[1024] = {};
    // The zeroed buffer turns a failed load into an empty string. Longer strings are cut to fit
    // 1024 bytes with the terminator.
    LoadStringA(module, id, buffer, int(sizeof buffer));
    return buffer;
}

/// What the tool's window put into the TTN_NEEDTEXTA answer.
std::string answered_text(const NMTTDISPINFOA& info)
{
    // A null answer, or the callback marker sent back, means no text; show_now then treats the
    // tool as having nothing to say.
    if (info.lpszText == nullptr || info.lpszText == LPSTR_TEXTCALLBACKA)
        return {};
    if (IS_INTRESOURCE(info.lpszText))
        return load_string(info.hinst, UINT(reinterpret_cast<UINT_PTR>(info.lpszText)));
    // The answer may fill the whole buffer without a terminator.
    if (info.lpszText == info.szText)
        return std::string(info.szText, strnlen(info.szText, sizeof info.szText));
    return info.lpszText;
}

UINT text_format(HWND hwnd, const TooltipState& tip)
{
    UINT format = DT_EXPANDTABS;
    // A max_width of -1 draws on one line. Any other width lets DrawTextA wrap at word breaks
    // within the width that measure sets.
    format |= tip.max_width >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    if ((DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & TTS_NOPREFIX) != 0)
        format |= DT_NOPREFIX;
    return format;
}

int border()
{
    return metrics::scaled(metrics::tooltip_frame);
}

/// The client rectangle inset by the frame and the padding: where the text goes.
RECT text_area(RECT client)
{
    InflateRect(&client, -(border() + metrics::scaled(metrics::tooltip_padding_x)),
                -(border() + metrics::scaled(metrics::tooltip_padding_y)));
    return client;
}

SIZE measure(HWND hwnd, const TooltipState& tip, const std::string& text)
{
    // DT_CALCRECT grows this rectangle to fit the text. On one line the zero width grows to the
    // text's width; with wrapping the width starts at max_width and the height grows.
    RECT area { 0, 0, tip.max_width >= 0 ? tip.max_width : 0, 0 };
    HDC dc = GetDC(hwnd);
    {
        // The font is selected in its own block, so it is put back before the DC is released.
        FontSelection font(dc, font_or_default(tip.font));
        DrawTextA(dc, text.c_str(), int(text.size()), &area, text_format(hwnd, tip) | DT_CALCRECT);
    }
    ReleaseDC(hwnd, dc);
    // Frame and padding count on both sides: a frame of 1 and padding of 3 add 8 to the text
    // width.
    const int extra_x = 2 * (border() + metrics::scaled(metrics::tooltip_padding_x));
    const int extra_y = 2 * (border() + metrics::scaled(metrics::tooltip_padding_y));
    return SIZE { area.right - area.left + extra_x, area.bottom - area.top + extra_y };
}

} // namespace

std::string tooltip_stored_text(const TooltipTool& tool)
{
    // A resource id takes the place of any string. A callback tool has neither and yields an empty
    // string.
    return tool.resource_id != 0 ? load_string(tool.hinst, tool.resource_id) : tool.text;
}

std::optional<std::string> tooltip_fetch_text(HWND hwnd, int index)
{
    // The tool is copied, not referenced, because its window may add or remove tools while it
    // answers and so move the list.
    const TooltipTool tool = state(hwnd)->tools[std::size_t(index)];
    if (!tool.callback)
        return tooltip_stored_text(tool);
    NMTTDISPINFOA info {};
    info.hdr.hwndFrom = hwnd;
    info.hdr.idFrom = tool.id;
    info.hdr.code = TTN_NEEDTEXTA;
    // lpszText starts out pointing at szText, so a window that only fills the buffer is
    // understood.
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.lparam;
    SendMessageA(tool.hwnd, WM_NOTIFY, WPARAM(tool.id), reinterpret_cast<LPARAM>(&info));
    std::string text = answered_text(info);

    // After the send, the state and the tool are looked up again by (hwnd, id), because either may
    // be gone and indices may have shifted.
    TooltipState* tip = state(hwnd);
    if (tip == nullptr)
        return std::nullopt;
    auto same = std::find_if(tip->tools.begin(), tip->tools.end(),
                             [&](const TooltipTool& t) { return t.hwnd == tool.hwnd && t.id == tool.id; });
    if (same == tip->tools.end())
        return std::nullopt;
    // With TTF_DI_SETITEM the answer is kept as plain text and the tool stops being a callback, so
    // TTN_NEEDTEXTA is not sent for it again.
    if ((info.uFlags & TTF_DI_SETITEM) != 0) {
        same->callback = false;
        same->resource_id = 0;
        same->text = text;
    }
    return text;
}

void tooltip_show_popup(HWND hwnd, const std::string& text, POINT cursor)
{
    TooltipState* tip = state(hwnd);
    tip->shown_text = text;
    const SIZE size = measure(hwnd, *tip, text);
    const platform::user::PrimaryMonitor monitor = platform::user::primary_monitor();
    int x = cursor.x;
    // For example, with the pointer at y 1000, an offset of 20, a tip 80 high and a monitor 1080
    // high: 1020 + 80 > 1080, so y becomes 920.
    int y = cursor.y + metrics::scaled(metrics::tooltip_below_cursor);
    // No room below the pointer: the tip goes above it rather than under it.
    if (y + size.cy > monitor.height)
        y = cursor.y - size.cy;
    // The tip is kept on the primary monitor; one wider than the monitor ends up at x 0.
    x = std::max(0, std::min(x, monitor.width - size.cx));
    y = std::max(0, std::min(y, monitor.height - size.cy));
    SetWindowPos(hwnd, HWND_TOPMOST, x, y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The tip is repainted even when its size is unchanged, because only the text may differ.
    InvalidateRect(hwnd, nullptr, TRUE);
}

void tooltip_hide_popup(HWND hwnd)
{
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void tooltip_paint(HWND hwnd, HDC hdc)
{
    const TooltipState* tip = state(hwnd);
    RECT client {};
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(metrics::tooltip_face_color));
    // Each pass draws one pixel further in, so the frame is border() pixels thick, matching the
    // inset that measure and text_area use.
    for (int i = 0; i < border(); ++i) {
        RECT frame = client;
        InflateRect(&frame, -i, -i);
        FrameRect(hdc, &frame, GetSysColorBrush(metrics::tooltip_frame_color));
    }
    FontSelection font(hdc, font_or_default(tip->font));
    SetTextColor(hdc, GetSysColor(metrics::tooltip_text_color));
    SetBkMode(hdc, TRANSPARENT);
    RECT area = text_area(client);
    // The same format as measure is used, so lines wrap where they were measured.
    DrawTextA(hdc, tip->shown_text.c_str(), int(tip->shown_text.size()), &area, text_format(hwnd, *tip));
}

} // namespace platform::controls
