#pragma once

// The state behind a "tooltips_class32" window and what its files (tools, tracking, the popup)
// share.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/controls/tooltip.h"

namespace platform::controls {

struct TooltipTool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect {};
    HINSTANCE hinst = nullptr; ///< with resource_id: the module of the string
    bool callback = false;     ///< the text comes from TTN_NEEDTEXTA each time
    UINT resource_id = 0;      ///< non-zero: the text is this string resource
    std::string text;
    LPARAM lparam = 0;
};

/// Where the tip of the tool under the pointer stands.
enum class TipPhase {
    Idle,      ///< no tool under the pointer, or tips are not allowed now
    Waiting,   ///< the show delay runs
    Shown,
    Dismissed, ///< a click, a key or the time-out ended the tip; it waits for another tool
};

struct TooltipState {
    std::vector<TooltipTool> tools;
    bool active = true;
    int current = -1; ///< index of the tool under the pointer
    TipPhase phase = TipPhase::Idle;
    /// A tip was up and the pointer went straight on to another tool: the next one comes after
    /// the short re-show delay.
    bool quick = false;
    POINT cursor {}; ///< the pointer on the screen as last seen, relayed or real
    POINT watched_cursor {}; ///< the real pointer when the watch timer last looked
    std::string shown_text;
    int max_width = -1; ///< TTM_SETMAXTIPWIDTH; -1 keeps tips on one line
    int delay_initial = -1; ///< -1: derived from the double-click time
    int delay_autopop = -1;
    int delay_reshow = -1;
    HFONT font = nullptr;
    bool observing = false; ///< watching the thread's input for TTF_SUBCLASS tools
};

inline constexpr UINT_PTR tooltip_show_timer = 1;
inline constexpr UINT_PTR tooltip_pop_timer = 2;
inline constexpr UINT_PTR tooltip_watch_timer = 3;

/// The delays in force, in milliseconds (TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW).
int tooltip_delay(const TooltipState& state, DWORD which);

// Tracking (tooltip_tracking.cpp)

/// Follows a mouse or key message of another window, in that window's client coordinates:
/// TTM_RELAYEVENT and the observed input of TTF_SUBCLASS tools.
void tooltip_relay(HWND tip, const MSG& message);
void tooltip_timer(HWND tip, UINT_PTR id);
/// Hides the tip; the tool under the pointer shows no tip until the pointer reaches another.
void tooltip_dismiss(HWND tip);
/// Ends whatever tip is pending or shown and forgets the tool under the pointer.
void tooltip_reset(HWND tip);
/// Starts or stops watching the thread's input, as TTF_SUBCLASS tools come and go.
void tooltip_update_observer(HWND tip);

// The popup (tooltip_popup.cpp)

/// The tool's text as stored: its string or its string resource.
std::string tooltip_stored_text(const TooltipTool& tool);

/// The tool's text now, asking its window with TTN_NEEDTEXTA for callback tools. Null when the
/// tool went away while its window answered.
std::optional<std::string> tooltip_fetch_text(HWND tip, int index);
/// Sizes the popup for the text and shows it below and right of the pointer, on the monitor,
/// without activating it.
void tooltip_show_popup(HWND tip, const std::string& text, POINT cursor);
void tooltip_hide_popup(HWND tip);
void tooltip_paint(HWND tip, HDC hdc);

} // namespace platform::controls
