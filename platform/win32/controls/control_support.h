#pragma once

// What every control class shares: its state behind the window's extra bytes, the messages every
// control procedure answers alike, notifications to the parent, the parent's colour answer, the
// font and its code page, and the owner-draw call.

#include <optional>
#include <string>
#include <type_traits>

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/window.h"

namespace platform::controls {

/// Extra window bytes each control class reserves for the pointer to its state.
inline constexpr int state_bytes = int(sizeof(LONG_PTR));

/// The state a control keeps behind its extra bytes, made at WM_NCCREATE and deleted at
/// WM_NCDESTROY; null before and after. Anything sent to the parent may destroy the control, so
/// callers fetch the state again (or check IsWindow) after each notification.
template <class State>
State* state_of(HWND hwnd)
{
    return reinterpret_cast<State*>(GetWindowLongPtrA(hwnd, 0));
}

template <class State>
State* create_state(HWND hwnd)
{
    auto* state = new State();
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    return state;
}

template <class State>
void delete_state(HWND hwnd)
{
    delete state_of<State>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
}

/// Sends WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent; never posted, lParam never 0.
void notify_command(HWND hwnd, WORD code);
/// Fills the header (hwndFrom, idFrom, code) and sends WM_NOTIFY to the parent.
LRESULT notify(HWND hwnd, UINT code, NMHDR& header);
/// Asks the parent for the control's colours (WM_CTLCOLORBTN, ...EDIT, ...STATIC): the brush to
/// fill with, with the text and background colours left in the DC. A parent answering 0 (or no
/// parent) gives DefWindowProc's defaults.
HBRUSH control_brush(HWND hwnd, HDC hdc, UINT message);
/// The font the control draws with: the one WM_SETFONT gave it, else the system font.
HFONT font_or_default(HFONT font);
/// The code page text in this font is encoded in: 1250 for EASTEUROPE_CHARSET, else 1252.
UINT code_page_of_font(HFONT font);
/// The window's text as bytes.
std::string window_text(HWND hwnd);
/// Sends WM_DRAWITEM to the parent for the whole client area, in `hdc`.
void draw_item(HWND hwnd, HDC hdc, UINT type, UINT action, UINT state);
/// Answers WM_PAINT (between BeginPaint and EndPaint) and WM_PRINTCLIENT (into the DC in
/// wParam) with the control's paint function.
LRESULT paint_message(HWND hwnd, UINT message, WPARAM wParam, void (*paint)(HWND hwnd, HDC hdc));
/// Repaints the whole control.
void redraw(HWND hwnd);
/// The font's cell height (tmHeight).
int font_height(HFONT font);

/// Selects a font into a DC for a scope.
class FontSelection {
public:
    FontSelection(HDC hdc, HFONT font);
    ~FontSelection();
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_old;
};

/// Saves a DC's state (objects, colours, modes, clipping) and restores it when the scope ends.
class SavedDc {
public:
    explicit SavedDc(HDC hdc);
    ~SavedDc();
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC m_hdc;
    int m_saved;
};

/// The state type of a control that keeps nothing of its own (the scroll bar, whose range and
/// position live with the window manager's scroll bars).
struct Stateless { };

/// How a control class answers the messages every control procedure shares: the state's lifetime
/// (WM_NCCREATE, WM_NCDESTROY), the background, painting, and the font. Hooks left null do
/// nothing.
template <class State>
struct CommonMessages {
    /// Draws the client area, for WM_PAINT and WM_PRINTCLIENT.
    void (*paint)(HWND hwnd, HDC hdc) = nullptr;
    /// Fills the background at WM_ERASEBKGND. Without it the paint covers the whole client area
    /// itself; the answer is "erased" either way, so nothing else fills it first.
    void (*erase)(HWND hwnd, HDC hdc) = nullptr;
    /// Makes the state at WM_NCCREATE when it needs the creation parameters to exist (required
    /// when State has no default constructor); otherwise the state is default-constructed.
    State* (*make)(const CREATESTRUCTA& create) = nullptr;
    /// Sets up the state just made, still inside WM_NCCREATE.
    void (*created)(HWND hwnd, State& state, const CREATESTRUCTA& create) = nullptr;
    /// Releases what the state owns, at WM_NCDESTROY before the state itself is deleted.
    void (*destroying)(HWND hwnd, State& state) = nullptr;
    /// Follows the font WM_SETFONT has just stored in the state's `font` (re-measures, re-lays
    /// out, passes it on to child windows); `repaint` is the message's request to repaint.
    void (*font_changed)(HWND hwnd, State& state, BOOL repaint) = nullptr;
    /// Repaints when WM_SETFONT asks for it; null where the control repaints in `font_changed`
    /// or shows nothing that depends on the font.
    void (*font_repaint)(HWND hwnd) = redraw;
};

/// Answers the messages described by CommonMessages; nullopt for any other message, which the
/// control's own procedure then handles. A state without a `font` member leaves WM_SETFONT and
/// WM_GETFONT to DefWindowProc.
template <class State>
std::optional<LRESULT> common_message(
    HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const CommonMessages<State>& answers)
{
    constexpr bool stateless = std::is_same_v<State, Stateless>;
    switch (message) {
    case WM_NCCREATE:
        if constexpr (!stateless) {
            static const CREATESTRUCTA none {};
            const auto* given = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            const CREATESTRUCTA& create = given != nullptr ? *given : none;
            State* state = nullptr;
            if constexpr (std::is_default_constructible_v<State>)
                state = answers.make != nullptr ? answers.make(create) : new State();
            else
                state = answers.make(create);
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
            if (answers.created != nullptr)
                answers.created(hwnd, *state, create);
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        if constexpr (!stateless) {
            if (State* state = state_of<State>(hwnd); state != nullptr && answers.destroying != nullptr)
                answers.destroying(hwnd, *state);
            delete_state<State>(hwnd);
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_ERASEBKGND:
        if (answers.erase != nullptr)
            answers.erase(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return paint_message(hwnd, message, wParam, answers.paint);
    case WM_SETFONT:
        if constexpr (requires(State& s) { s.font = HFONT(); }) {
            State* state = state_of<State>(hwnd);
            if (state == nullptr)
                return 0;
            state->font = reinterpret_cast<HFONT>(wParam);
            const BOOL repaint = LOWORD(lParam) != 0;
            if (answers.font_changed != nullptr)
                answers.font_changed(hwnd, *state, repaint);
            if (repaint && answers.font_repaint != nullptr)
                answers.font_repaint(hwnd);
            return 0;
        }
        return std::nullopt;
    case WM_GETFONT:
        if constexpr (requires(State& s) { s.font = HFONT(); }) {
            const State* state = state_of<State>(hwnd);
            return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace platform::controls
