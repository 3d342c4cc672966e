/*
 * Handles the messages of a "tooltips_class32" window that manage its list of tools and its
 * settings, and passes pointer input, timers and the showing of the tip to the tracking and popup
 * code. tooltip_proc first offers each message to common_message with k_common, then looks up the
 * window's TooltipState. The tool messages go through tool_message, which finds a tool by its
 * (hwnd, uId) pair and converts between TOOLINFOA and TooltipTool. Each change that can add or
 * drop a TTF_SUBCLASS tool ends in tooltip_update_observer. Removing the tool under the pointer
 * first resets tracking, so current never points past the list.
 */
#include "platform/win32/controls/tooltip.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/tooltip_state.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls {
namespace {

TooltipState* state(HWND hwnd)
{
    return state_of<TooltipState>(hwnd);
}

bool valid_info(const TOOLINFOA* info)
{
    // A null info, or one smaller than the first layout, makes the tool messages ignore it.
    return info != nullptr && info->cbSize >= TTTOOLINFOA_V1_SIZE;
}

/// The index of the tool (hwnd, uId) names, or -1.
int find_tool(const TooltipState& tip, const TOOLINFOA& info)
{
    // Tools stay in insertion order, and add_tool refuses duplicates, so at most one tool matches.
    for (std::size_t i = 0; i < tip.tools.size(); ++i) {
        if (tip.tools[i].hwnd == info.hwnd && tip.tools[i].id == info.uId)
            return int(i);
    }
    return -1;
}

/// Takes lpszText as a tool's text: a string, LPSTR_TEXTCALLBACKA, or a string resource id of
/// hinst. A null text is an empty one.
void set_text(TooltipTool& tool, const TOOLINFOA& info)
{
    // The callback marker is checked first because it is not a resource id and must never be read
    // as a string.
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACKA;
    // All text fields are cleared, so a tool that changes kind keeps no stale text; hinst is kept
    // even for callback tools and fill_info hands it back.
    tool.resource_id = 0;
    tool.text.clear();
    tool.hinst = info.hinst;
    if (tool.callback || info.lpszText == nullptr)
        return;
    // A value whose high word is zero is a MAKEINTRESOURCE id; it is loaded from hinst each time
    // the text is needed, not now.
    if (IS_INTRESOURCE(info.lpszText))
        tool.resource_id = UINT(reinterpret_cast<UINT_PTR>(info.lpszText));
    else
        tool.text = info.lpszText;
}

TooltipTool tool_from(const TOOLINFOA& info)
{
    TooltipTool tool;
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    // lParam exists only from the second layout on, so an older caller's struct is never read past
    // its end.
    tool.lparam = info.cbSize >= TTTOOLINFOA_V2_SIZE ? info.lParam : 0;
    set_text(tool, info);
    return tool;
}

/// Copies at most `size` - 1 bytes and a terminator.
void copy_text(const std::string& text, LPSTR buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // For example, a 100-byte text copied into size 80 gives 79 bytes and a terminator at index
    // 79.
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

/// Fills a caller's TOOLINFOA. lpszText, when the caller gave a buffer, receives up to 80 bytes
/// of the text; a callback tool answers LPSTR_TEXTCALLBACKA instead.
void fill_info(const TooltipTool& tool, TOOLINFOA& info)
{
    info.uFlags = tool.flags;
    info.hwnd = tool.hwnd;
    info.uId = tool.id;
    info.rect = tool.rect;
    info.hinst = tool.hinst;
    // A null or resource-id lpszText from the caller is left as it was, and no text is copied for
    // it.
    if (tool.callback)
        info.lpszText = LPSTR_TEXTCALLBACKA;
    else if (info.lpszText != nullptr && !IS_INTRESOURCE(info.lpszText))
        copy_text(tooltip_stored_text(tool), info.lpszText, 80);
    if (info.cbSize >= TTTOOLINFOA_V2_SIZE)
        info.lParam = tool.lparam;
}

LRESULT add_tool(HWND hwnd, TooltipState& tip, const TOOLINFOA* info)
{
    // A duplicate (hwnd, uId) pair returns FALSE and leaves the existing tool untouched.
    if (!valid_info(info) || find_tool(tip, *info) >= 0)
        return FALSE;
    tip.tools.push_back(tool_from(*info));
    // The new tool may be the first TTF_SUBCLASS one, which starts the watching of input.
    tooltip_update_observer(hwnd);
    return TRUE;
}

void delete_tool(HWND hwnd, TooltipState& tip, const TOOLINFOA* info)
{
    const int index = valid_info(info) ? find_tool(tip, *info) : -1;
    if (index < 0)
        return;
    // Deleting the tool under the pointer ends its tip and sets current to -1 before the erase, so
    // nothing refers to the removed index.
    if (index == tip.current)
        tooltip_reset(hwnd);
    // The state is read again through the window after the reset, and the erase goes through that
    // pointer.
    TooltipState* after = state(hwnd);
    after->tools.erase(after->tools.begin() + index);
    // Later tools move down by one and current follows them: current 3 with index 1 erased becomes
    // 2.
    if (after->current > index)
        --after->current;
    tooltip_update_observer(hwnd);
}

LRESULT set_delay(TooltipState& tip, WPARAM which, LPARAM lParam)
{
    // The delay is the signed low word, so 0xFFFF reads as -1. Any negative value is stored as -1,
    // which tooltip_delay derives from the double-click time.
    const int value = int(static_cast<short>(LOWORD(lParam)));
    const int delay = value < 0 ? -1 : value;
    switch (DWORD(which)) {
    // One value sets all three: 500 gives initial 500, autopop 5000 and reshow 100. A negative
    // value returns all three to their derived defaults.
    case TTDT_AUTOMATIC:
        tip.delay_initial = delay;
        tip.delay_autopop = delay < 0 ? -1 : delay * 10;
        tip.delay_reshow = delay < 0 ? -1 : delay / 5;
        break;
    case TTDT_INITIAL:
        tip.delay_initial = delay;
        break;
    case TTDT_AUTOPOP:
        tip.delay_autopop = delay;
        break;
    case TTDT_RESHOW:
        tip.delay_reshow = delay;
        break;
    default:
        break;
    }
    return 0;
}

LRESULT hit_test(const TooltipState& tip, TTHITTESTINFOA* info)
{
    if (info == nullptr)
        return FALSE;
    for (const TooltipTool& tool : tip.tools) {
        // A TTF_IDISHWND tool matches its own window without looking at pt. A rectangle tool needs
        // its hwnd and pt inside rect, with the right and bottom edges excluded. The first match
        // in list order wins.
        const bool hit = (tool.flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(tool.id) == info->hwnd
                                                           : tool.hwnd == info->hwnd && PtInRect(&tool.rect, info->pt);
        if (hit) {
            // A ti that is too small still gets TRUE, only without the tool's details.
            if (info->ti.cbSize >= TTTOOLINFOA_V1_SIZE)
                fill_info(tool, info->ti);
            return TRUE;
        }
    }
    return FALSE;
}

LRESULT tool_message(HWND hwnd, TooltipState& tip, UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is read as a TOOLINFOA for every tool message; TTM_HITTESTA casts it again to its own
    // struct.
    auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
    switch (message) {
    case TTM_ADDTOOLA:
        return add_tool(hwnd, tip, info);
    case TTM_DELTOOLA:
        delete_tool(hwnd, tip, info);
        return 0;
    case TTM_GETTOOLCOUNT:
        return LRESULT(tip.tools.size());
    case TTM_NEWTOOLRECTA:
        if (int index = valid_info(info) ? find_tool(tip, *info) : -1; index >= 0)
            tip.tools[std::size_t(index)].rect = info->rect;
        return 0;
    case TTM_UPDATETIPTEXTA:
        if (int index = valid_info(info) ? find_tool(tip, *info) : -1; index >= 0) {
            set_text(tip.tools[std::size_t(index)], *info);
            // A tip that is up is re-shown at once, at the pointer position last seen. For any
            // other tool the new text appears the next time its tip shows.
            if (index == tip.current && tip.phase == TipPhase::Shown) {
                // The tool's window may have destroyed the tip while it answered.
                std::optional<std::string> text = tooltip_fetch_text(hwnd, index);
                if (TooltipState* now = state(hwnd); text && now != nullptr)
                    tooltip_show_popup(hwnd, *text, now->cursor);
            }
        }
        return 0;
    case TTM_SETTOOLINFOA:
        if (int index = valid_info(info) ? find_tool(tip, *info) : -1; index >= 0) {
            // The whole tool is replaced at the same index, flags included, so current stays
            // valid. The observer is updated because TTF_SUBCLASS may have changed.
            tip.tools[std::size_t(index)] = tool_from(*info);
            tooltip_update_observer(hwnd);
        }
        return 0;
    case TTM_GETTOOLINFOA:
        if (int index = valid_info(info) ? find_tool(tip, *info) : -1; index >= 0) {
            fill_info(tip.tools[std::size_t(index)], *info);
            return TRUE;
        }
        return FALSE;
    case TTM_ENUMTOOLSA:
        // wParam indexes the list in insertion order; it is unsigned, so only the upper bound
        // needs a check.
        if (valid_info(info) && wParam < tip.tools.size()) {
            fill_info(tip.tools[wParam], *info);
            return TRUE;
        }
        return FALSE;
    case TTM_GETCURRENTTOOLA:
        // This reports whether a tip is up. TRUE comes back even when info is unusable; it is then
        // left unfilled.
        if (tip.phase != TipPhase::Shown || tip.current < 0)
            return FALSE;
        if (valid_info(info))
            fill_info(tip.tools[std::size_t(tip.current)], *info);
        return TRUE;
    case TTM_GETTEXTA:
        if (int index = valid_info(info) ? find_tool(tip, *info) : -1; index >= 0)
            copy_text(tooltip_stored_text(tip.tools[std::size_t(index)]), info->lpszText, wParam != 0 ? wParam : 80);
        return 0;
    case TTM_HITTESTA:
        return hit_test(tip, reinterpret_cast<TTHITTESTINFOA*>(lParam));
    default:
        return 0;
    }
}

/// With its tools gone the tip stops watching their windows' mouse messages.
void destroying(HWND hwnd, TooltipState& tip)
{
    tip.tools.clear();
    tooltip_update_observer(hwnd);
}

// A new font shows from the tip's next appearance on, when it is measured for its text.
constexpr CommonMessages<TooltipState> k_common { .paint = tooltip_paint, .destroying = destroying,
    .font_repaint = nullptr };

} // namespace

int tooltip_delay(const TooltipState& state, DWORD which)
{
    // With a 500 ms double-click time, the defaults are 500 initial, 5000 autopop and 100 reshow.
    // A non-negative value set through TTM_SETDELAYTIME takes their place.
    const int double_click = int(GetDoubleClickTime());
    switch (which) {
    case TTDT_AUTOPOP:
        return state.delay_autopop >= 0 ? state.delay_autopop : double_click * 10;
    case TTDT_RESHOW:
        return state.delay_reshow >= 0 ? state.delay_reshow : double_click / 5;
    // TTDT_INITIAL, TTDT_AUTOMATIC and any unknown selector answer the initial delay.
    default:
        return state.delay_initial >= 0 ? state.delay_initial : double_click;
    }
}

LRESULT tooltip_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that common_message answers never reach the switch below.
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    TooltipState* tip = state(hwnd);
    // Without state the window answers as a plain one.
    if (tip == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case TTM_ADDTOOLA:
    case TTM_DELTOOLA:
    case TTM_GETTOOLCOUNT:
    case TTM_NEWTOOLRECTA:
    case TTM_UPDATETIPTEXTA:
    case TTM_SETTOOLINFOA:
    case TTM_GETTOOLINFOA:
    case TTM_ENUMTOOLSA:
    case TTM_GETCURRENTTOOLA:
    case TTM_GETTEXTA:
    case TTM_HITTESTA:
        return tool_message(hwnd, *tip, message, wParam, lParam);
    case TTM_ACTIVATE:
        // Turning the control off ends any pending or shown tip at once and forgets the tool under
        // the pointer.
        tip->active = wParam != 0;
        if (!tip->active)
            tooltip_reset(hwnd);
        return 0;
    case TTM_SETDELAYTIME:
        return set_delay(*tip, wParam, lParam);
    case TTM_GETDELAYTIME:
        return tooltip_delay(*tip, DWORD(wParam));
    case TTM_SETMAXTIPWIDTH: {
        const int previous = tip->max_width;
        // Any negative width becomes -1, which keeps tips on one line; 0 or more wraps at that
        // width. The old width is returned.
        tip->max_width = int(lParam) < 0 ? -1 : int(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return tip->max_width;
    case TTM_POP:
        tooltip_dismiss(hwnd);
        return 0;
    case TTM_RELAYEVENT:
        // A zero lParam is ignored; any other value is read as a MSG.
        if (lParam != 0)
            tooltip_relay(hwnd, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    case WM_TIMER:
        tooltip_timer(hwnd, UINT_PTR(wParam));
        return 0;
    case WM_NCHITTEST:
        // The pointer passes through to the window under the tip.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        // Clicking the tip never activates it, so the tool's top-level keeps the activation that
        // may_show requires.
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
