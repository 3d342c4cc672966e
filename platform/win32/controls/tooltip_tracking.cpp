// Which tool the pointer is over and when its tip comes and goes. The show delay starts when the
// pointer reaches a tool; moving within the tool changes nothing. A shown tip stays where it
// appeared until the pointer leaves the tool, a button or key is pressed, the time-out passes or
// the tool's top-level loses the activation.

#include <optional>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/tooltip_state.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/input_observers.h"

namespace platform::controls {
namespace {

TooltipState* state(HWND hwnd)
{
    return state_of<TooltipState>(hwnd);
}

bool ends_tip(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return true;
    default:
        return false;
    }
}

/// The window a tool covers: the tool itself for TTF_IDISHWND, else the window holding its
/// rectangle.
HWND tool_window(const TooltipTool& tool)
{
    return (tool.flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

int tool_at(const TooltipState& tip, HWND window, POINT client)
{
    for (std::size_t i = 0; i < tip.tools.size(); ++i) {
        const TooltipTool& tool = tip.tools[i];
        if ((tool.flags & TTF_IDISHWND) != 0 ? tool_window(tool) == window
                                             : tool.hwnd == window && PtInRect(&tool.rect, client))
            return int(i);
    }
    return -1;
}

int tool_at_screen_point(const TooltipState& tip, POINT screen)
{
    HWND window = WindowFromPoint(screen);
    if (window == nullptr)
        return -1;
    POINT client = screen;
    ScreenToClient(window, &client);
    return tool_at(tip, window, client);
}

/// Tips are allowed for the tool: the control is active, the tool's window is visible and, unless
/// TTS_ALWAYSTIP, its top-level (or the tip owner's) is the active window.
bool may_show(HWND hwnd, const TooltipState& tip, int index)
{
    if (!tip.active || index < 0)
        return false;
    HWND window = tool_window(tip.tools[std::size_t(index)]);
    if (!IsWindowVisible(window))
        return false;
    if ((DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & TTS_ALWAYSTIP) != 0)
        return true;
    HWND active = GetActiveWindow();
    HWND owner = GetWindow(hwnd, GW_OWNER);
    return active != nullptr
        && (active == GetAncestor(window, GA_ROOT) || (owner != nullptr && active == GetAncestor(owner, GA_ROOT)));
}

void stop_tip(HWND hwnd, TooltipState& tip)
{
    if (tip.phase == TipPhase::Shown)
        tooltip_hide_popup(hwnd);
    KillTimer(hwnd, tooltip_show_timer);
    KillTimer(hwnd, tooltip_pop_timer);
}

void move_to(HWND hwnd, int index)
{
    TooltipState* tip = state(hwnd);
    if (index == tip->current)
        return;
    const bool was_shown = tip->phase == TipPhase::Shown;
    stop_tip(hwnd, *tip);
    tip->current = index;
    if (index < 0) {
        tip->phase = TipPhase::Idle;
        tip->quick = false;
        KillTimer(hwnd, tooltip_watch_timer);
        return;
    }
    tip->quick = tip->quick || was_shown;
    if (may_show(hwnd, *tip, index)) {
        tip->phase = TipPhase::Waiting;
        SetTimer(hwnd, tooltip_show_timer, UINT(tooltip_delay(*tip, tip->quick ? TTDT_RESHOW : TTDT_INITIAL)), nullptr);
    } else {
        tip->phase = TipPhase::Idle;
    }
    GetCursorPos(&tip->watched_cursor);
    SetTimer(hwnd, tooltip_watch_timer, UINT(metrics::tooltip_watch_ms), nullptr);
}

void show_now(HWND hwnd)
{
    TooltipState* tip = state(hwnd);
    if (tip->phase != TipPhase::Waiting || !may_show(hwnd, *tip, tip->current))
        return;
    const std::optional<std::string> text = tooltip_fetch_text(hwnd, tip->current);
    tip = state(hwnd);
    if (tip == nullptr || !text || tip->current < 0 || tip->phase != TipPhase::Waiting)
        return;
    if (text->empty()) {
        // Nothing to say for this tool: wait for the next one.
        tip->phase = TipPhase::Dismissed;
        return;
    }
    tip->phase = TipPhase::Shown;
    tooltip_show_popup(hwnd, *text, tip->cursor);
    SetTimer(hwnd, tooltip_pop_timer, UINT(tooltip_delay(*tip, TTDT_AUTOPOP)), nullptr);
}

/// Notices the pointer leaving without a message telling so (a relayed tool whose neighbour
/// relays nothing) and the loss of the activation.
void watch(HWND hwnd)
{
    TooltipState* tip = state(hwnd);
    POINT now {};
    // Only a real pointer move counts: relayed positions may be the caller's own.
    if (GetCursorPos(&now) && (now.x != tip->watched_cursor.x || now.y != tip->watched_cursor.y)) {
        tip->watched_cursor = now;
        tip->cursor = now;
        move_to(hwnd, tool_at_screen_point(*tip, now));
    }
    if (tip->current < 0) {
        KillTimer(hwnd, tooltip_watch_timer);
        return;
    }
    const bool pending = tip->phase == TipPhase::Waiting || tip->phase == TipPhase::Shown;
    if (pending && !may_show(hwnd, *tip, tip->current))
        tooltip_dismiss(hwnd);
}

bool observed(UINT message)
{
    return message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE || ends_tip(message);
}

/// The input observer of a tip with TTF_SUBCLASS tools: what goes to those tools' windows, and
/// everything while one of them is under the pointer (so leaving it is seen), is relayed.
void observe(const MSG& message, void* context)
{
    HWND hwnd = static_cast<HWND>(context);
    const TooltipState* tip = state(hwnd);
    if (tip == nullptr || !observed(message.message))
        return;
    bool relevant = tip->current >= 0 && (tip->tools[std::size_t(tip->current)].flags & TTF_SUBCLASS) != 0;
    for (const TooltipTool& tool : tip->tools)
        relevant = relevant || ((tool.flags & TTF_SUBCLASS) != 0 && tool_window(tool) == message.hwnd);
    if (relevant)
        tooltip_relay(hwnd, message);
}

} // namespace

void tooltip_relay(HWND hwnd, const MSG& message)
{
    TooltipState* tip = state(hwnd);
    if (message.message == WM_MOUSEMOVE) {
        const POINT client { GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam) };
        POINT screen = client;
        ClientToScreen(message.hwnd, &screen);
        tip->cursor = screen;
        move_to(hwnd, tool_at(*tip, message.hwnd, client));
    } else if (message.message == WM_NCMOUSEMOVE) {
        tip->cursor = POINT { GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam) };
        move_to(hwnd, -1);
    } else if (ends_tip(message.message)) {
        tooltip_dismiss(hwnd);
    }
}

void tooltip_timer(HWND hwnd, UINT_PTR id)
{
    if (id == tooltip_show_timer) {
        KillTimer(hwnd, id);
        show_now(hwnd);
    } else if (id == tooltip_pop_timer) {
        KillTimer(hwnd, id);
        tooltip_dismiss(hwnd);
    } else if (id == tooltip_watch_timer) {
        watch(hwnd);
    }
}

void tooltip_dismiss(HWND hwnd)
{
    TooltipState* tip = state(hwnd);
    stop_tip(hwnd, *tip);
    tip->quick = false;
    if (tip->current >= 0)
        tip->phase = TipPhase::Dismissed;
}

void tooltip_reset(HWND hwnd)
{
    TooltipState* tip = state(hwnd);
    stop_tip(hwnd, *tip);
    KillTimer(hwnd, tooltip_watch_timer);
    tip->current = -1;
    tip->phase = TipPhase::Idle;
    tip->quick = false;
}

void tooltip_update_observer(HWND hwnd)
{
    TooltipState* tip = state(hwnd);
    bool wanted = false;
    for (const TooltipTool& tool : tip->tools)
        wanted = wanted || (tool.flags & TTF_SUBCLASS) != 0;
    if (wanted == tip->observing)
        return;
    tip->observing = wanted;
    if (wanted)
        platform::user::add_input_observer(observe, hwnd);
    else
        platform::user::remove_input_observer(observe, hwnd);
}

} // namespace platform::controls
