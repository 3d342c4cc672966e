/*
 * Implements the toolbar window procedure on top of toolbar::State, whose layout, painting and
 * mouse tracking come from the toolbar namespace. A message passes down a chain: common_message
 * with k_common, then the window messages in toolbar_proc, then bar_message for settings of the
 * whole bar, then button_message for single buttons, and finally DefWindowProcA. Changes that can
 * move buttons end in relayout, which lays out again and repaints the whole client, while state
 * changes that leave positions alone repaint one button. The bar either owns a tool tip it created
 * itself or uses one handed over with TB_SETTOOLTIPS, and it relays its mouse messages to that
 * tool tip.
 */
#include "platform/win32/controls/toolbar.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/toolbar_state.h"
#include "platform/win32/controls/tooltip.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

using toolbar::Button;
using toolbar::State;

Button button_from(const TBBUTTON& source)
{
    // Copies the TBBUTTON fields one to one. Only a real string pointer sets has_text; -1 leaves
    // the button without a label.
    Button button;
    button.image = source.iBitmap;
    button.command = source.idCommand;
    button.state = source.fsState;
    button.style = source.fsStyle;
    button.data = source.dwData;
    // Small values of iString index a string pool the layer does not keep; they give no label.
    if (source.iString != -1 && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(source.iString))) {
        button.has_text = true;
        button.text = reinterpret_cast<LPCSTR>(source.iString);
    }
    return button;
}

void relayout(HWND hwnd, State& s)
{
    // Layout first, so the invalidation that follows repaints and erases the whole client with the
    // new positions.
    toolbar::layout(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

BOOL insert_buttons(HWND hwnd, State& s, std::size_t at, const TBBUTTON* buttons, std::size_t count)
{
    if (buttons == nullptr)
        return FALSE;
    // Clamps the position and inserts the buttons in order. With 3 buttons, at 1 and a count of 2,
    // the new ones land at 1 and 2 and the old ones at 1 and 2 move to 3 and 4. A count of 0 still
    // lays out again and returns TRUE.
    at = std::min(at, s.buttons.size());
    for (std::size_t i = 0; i < count; ++i)
        s.buttons.insert(s.buttons.begin() + std::ptrdiff_t(at + i), button_from(buttons[i]));
    relayout(hwnd, s);
    return TRUE;
}

/// The button an id names: a command, or with TBIF_BYINDEX an index.
Button* button_by(State& s, WPARAM id, DWORD mask, int* index)
{
    // index is written only when a button is found, so callers keep their -1 on failure.
    const int i = (mask & TBIF_BYINDEX) ? int(id) : toolbar::index_of_command(s, int(id));
    if (i < 0 || i >= int(s.buttons.size()))
        return nullptr;
    *index = i;
    return &s.buttons[std::size_t(i)];
}

LRESULT get_button_info(State& s, WPARAM id, TBBUTTONINFOA* info)
{
    int index = -1;
    Button* button = info != nullptr ? button_by(s, id, info->dwMask, &index) : nullptr;
    if (button == nullptr)
        return -1;
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = button->command;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = button->image;
    if (info->dwMask & TBIF_STATE)
        info->fsState = button->state;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = button->style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = button->data;
    if (info->dwMask & TBIF_SIZE)
        info->cx = WORD(button->rect.right - button->rect.left);
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0) {
        // Copies at most cchText - 1 bytes and adds a terminator, as TCM_GETITEM does for tabs.
        const std::size_t n = std::min(button->text.size(), std::size_t(info->cchText - 1));
        std::memcpy(info->pszText, button->text.data(), n);
        info->pszText[n] = '\0';
    }
    return index;
}

BOOL set_button_info(HWND hwnd, State& s, WPARAM id, const TBBUTTONINFOA* info)
{
    int index = -1;
    Button* button = info != nullptr ? button_by(s, id, info->dwMask, &index) : nullptr;
    if (button == nullptr)
        return FALSE;
    if (info->dwMask & TBIF_COMMAND)
        button->command = info->idCommand;
    if (info->dwMask & TBIF_IMAGE)
        button->image = info->iImage;
    if (info->dwMask & TBIF_STATE)
        button->state = info->fsState;
    if (info->dwMask & TBIF_STYLE)
        button->style = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        button->data = info->lParam;
    // The width is kept as fixed_width and takes effect through the relayout below.
    if (info->dwMask & TBIF_SIZE)
        button->fixed_width = info->cx;
    if (info->dwMask & TBIF_TEXT) {
        // Null text clears has_text, so TB_GETBUTTON then reports iString as -1.
        button->has_text = info->pszText != nullptr;
        button->text = info->pszText != nullptr ? info->pszText : "";
    }
    // Lays out again for every change, even one that touches only lParam.
    relayout(hwnd, s);
    return TRUE;
}

/// Sets or clears state bits of the button with a command.
BOOL change_state(HWND hwnd, State& s, WPARAM command, BYTE bits, bool on)
{
    const int index = toolbar::index_of_command(s, int(command));
    if (index < 0)
        return FALSE;
    Button& button = s.buttons[std::size_t(index)];
    const BYTE state = on ? BYTE(button.state | bits) : BYTE(button.state & ~bits);
    // A request that changes no bit returns TRUE without repainting.
    if (state == button.state)
        return TRUE;
    // Hiding or showing a button frees or takes up room, so every button may move. Example:
    // TB_HIDEBUTTON on a visible button sets TBSTATE_HIDDEN, the XOR has that bit, and the whole
    // bar is laid out again. Other bits repaint only this button's rect.
    const bool visibility = ((state ^ button.state) & TBSTATE_HIDDEN) != 0;
    button.state = state;
    if (visibility)
        relayout(hwnd, s);
    else
        InvalidateRect(hwnd, &button.rect, TRUE);
    return TRUE;
}

LRESULT has_state(const State& s, WPARAM command, BYTE bits)
{
    const int index = toolbar::index_of_command(s, int(command));
    // TRUE only when the command is found and at least one of the given bits is set; an unknown
    // command gives FALSE.
    return index >= 0 && (s.buttons[std::size_t(index)].state & bits) ? TRUE : FALSE;
}

void create_tooltip(HWND hwnd, State& s)
{
    s.tooltip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd, nullptr,
                                nullptr, nullptr);
    // The bar counts as owner only if creation succeeded, so WM_DESTROY destroys only a window it
    // made.
    s.own_tooltip = s.tooltip != nullptr;
}

/// The tool tip sees the bar's mouse messages so that it can time its tips.
void relay_to_tooltip(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    State* s = toolbar::state(hwnd);
    // IsWindow guards against a handed-over tool tip that its owner has already destroyed.
    if (s == nullptr || s->tooltip == nullptr || !IsWindow(s->tooltip))
        return;
    MSG msg {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendMessageA(s->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The short casts sign-extend, so a captured mouse left of the bar, with a low word of 0xFFF6,
// gives x = -10 instead of 65526.
POINT point_of(LPARAM lParam) { return { short(LOWORD(lParam)), short(HIWORD(lParam)) }; }

LRESULT button_message(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_BUTTONSTRUCTSIZE:
        // Accepted and ignored; TBBUTTON is always read in this layer's layout.
        return 0;
    case TB_ADDBUTTONSA:
        // wParam is the number of TBBUTTON records at lParam, all appended at the end.
        return insert_buttons(hwnd, s, s.buttons.size(), reinterpret_cast<const TBBUTTON*>(lParam), wParam);
    case TB_INSERTBUTTONA:
        // An index past the end (or -1) appends.
        return insert_buttons(hwnd, s, int(wParam) < 0 ? s.buttons.size() : std::size_t(wParam),
                              reinterpret_cast<const TBBUTTON*>(lParam), 1);
    case TB_DELETEBUTTON:
        if (wParam >= s.buttons.size())
            return FALSE;
        s.buttons.erase(s.buttons.begin() + std::ptrdiff_t(wParam));
        // Indices shift after an erase, so any tracked press is dropped and does not land on
        // another button.
        s.pressed = -1;
        relayout(hwnd, s);
        return TRUE;
    case TB_BUTTONCOUNT:
        return LRESULT(s.buttons.size());
    case TB_GETBUTTON: {
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        if (out == nullptr || wParam >= s.buttons.size())
            return FALSE;
        const Button& button = s.buttons[wParam];
        *out = TBBUTTON {};
        out->iBitmap = button.image;
        out->idCommand = button.command;
        out->fsState = button.state;
        out->fsStyle = button.style;
        out->dwData = button.data;
        // iString hands back a pointer to the button's own text when it has one, otherwise -1.
        out->iString = button.has_text ? reinterpret_cast<INT_PTR>(button.text.c_str()) : -1;
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return toolbar::index_of_command(s, int(wParam));
    case TB_GETBUTTONINFOA:
        return get_button_info(s, wParam, reinterpret_cast<TBBUTTONINFOA*>(lParam));
    case TB_SETBUTTONINFOA:
        return set_button_info(hwnd, s, wParam, reinterpret_cast<const TBBUTTONINFOA*>(lParam));
    case TB_CHECKBUTTON:
        return change_state(hwnd, s, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_ENABLEBUTTON:
        return change_state(hwnd, s, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
        return change_state(hwnd, s, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON:
        return change_state(hwnd, s, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE:
        return change_state(hwnd, s, wParam, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
        return has_state(s, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
        return has_state(s, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
        return has_state(s, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
        return has_state(s, wParam, TBSTATE_HIDDEN);
    case TB_SETSTATE: {
        const int index = toolbar::index_of_command(s, int(wParam));
        if (index < 0)
            return FALSE;
        const bool visibility = ((s.buttons[std::size_t(index)].state ^ LOWORD(lParam)) & TBSTATE_HIDDEN) != 0;
        // Replaces the whole state byte. Visibility is compared between the old and the new byte
        // to choose between laying out again and repainting one button.
        s.buttons[std::size_t(index)].state = BYTE(LOWORD(lParam));
        if (visibility)
            relayout(hwnd, s);
        else
            InvalidateRect(hwnd, &s.buttons[std::size_t(index)].rect, TRUE);
        return TRUE;
    }
    case TB_GETSTATE: {
        const int index = toolbar::index_of_command(s, int(wParam));
        // -1 for an unknown command; otherwise the state byte.
        return index < 0 ? -1 : LRESULT(s.buttons[std::size_t(index)].state);
    }
    case TB_GETITEMRECT:
    case TB_GETRECT: {
        // TB_GETRECT finds the button by command, TB_GETITEMRECT by index.
        const int index = message == TB_GETRECT ? toolbar::index_of_command(s, int(wParam)) : int(wParam);
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (out == nullptr || index < 0 || index >= int(s.buttons.size()))
            return FALSE;
        *out = s.buttons[std::size_t(index)].rect;
        return TRUE;
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT bar_message(HWND hwnd, State& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_SETBUTTONSIZE:
        // LOWORD is the width and HIWORD the height.
        s.button_size = { LONG(LOWORD(lParam)), LONG(HIWORD(lParam)) };
        relayout(hwnd, s);
        return TRUE;
    case TB_GETBUTTONSIZE: {
        // Width of the first button that is not a separator, as laid out; with none, the
        // configured size. Height is the row height. Example: a separator followed by a 24-pixel
        // button in a 22-pixel row returns MAKELONG(24, 22).
        const auto first = std::find_if(s.buttons.begin(), s.buttons.end(),
                                        [](const Button& b) { return !(b.style & BTNS_SEP); });
        const int width = first != s.buttons.end() ? int(first->rect.right - first->rect.left) : int(s.button_size.cx);
        return MAKELONG(WORD(width), WORD(s.row_height));
    }
    case TB_SETBITMAPSIZE:
        s.bitmap_size = { LONG(LOWORD(lParam)), LONG(HIWORD(lParam)) };
        relayout(hwnd, s);
        return TRUE;
    case TB_SETBUTTONWIDTH:
        // LOWORD is the minimum width and HIWORD the maximum.
        s.min_width = LOWORD(lParam);
        s.max_width = HIWORD(lParam);
        relayout(hwnd, s);
        return TRUE;
    case TB_SETIMAGELIST: {
        HIMAGELIST previous = s.images;
        // The previous list is only returned, never destroyed.
        s.images = reinterpret_cast<HIMAGELIST>(lParam);
        relayout(hwnd, s);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(s.images);
    case TB_SETEXTENDEDSTYLE: {
        const DWORD previous = s.extended_style;
        s.extended_style = DWORD(lParam);
        relayout(hwnd, s);
        return LRESULT(previous);
    }
    case TB_GETEXTENDEDSTYLE:
        return LRESULT(s.extended_style);
    case TB_SETSTYLE:
        // Replaces the whole style rather than merging bits.
        SetWindowLongA(hwnd, GWL_STYLE, LONG(lParam));
        relayout(hwnd, s);
        return 0;
    case TB_GETSTYLE:
        return LRESULT(DWORD(GetWindowLongA(hwnd, GWL_STYLE)));
    case TB_SETTOOLTIPS:
        // A tool tip handed over stays its owner's; the bar's own one goes.
        if (s.own_tooltip && s.tooltip != reinterpret_cast<HWND>(wParam))
            DestroyWindow(s.tooltip);
        s.tooltip = reinterpret_cast<HWND>(wParam);
        s.own_tooltip = false;
        s.tool_ids.clear();
        toolbar::layout(hwnd, s);
        return 0;
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(s.tooltip);
    case TB_AUTOSIZE:
        toolbar::auto_size(hwnd, s);
        return 0;
    case TB_GETMAXSIZE: {
        auto* out = reinterpret_cast<SIZE*>(lParam);
        if (out == nullptr)
            return FALSE;
        // The widest right edge of any button, with the row height; an empty bar gives {0, row
        // height}.
        LONG right = 0;
        for (const Button& button : s.buttons)
            right = std::max(right, button.rect.right);
        *out = { right, s.row_height };
        return TRUE;
    }
    default:
        return button_message(hwnd, s, message, wParam, lParam);
    }
}

/// Button and bitmap sizes start at the standard ones, scaled to the screen.
void created(HWND, State& s, const CREATESTRUCTA&)
{
    // The standard sizes, scaled for the screen, stay in force until TB_SETBUTTONSIZE or
    // TB_SETBITMAPSIZE replaces them.
    s.button_size = { metrics::scaled(metrics::toolbar_button_cx), metrics::scaled(metrics::toolbar_button_cy) };
    s.bitmap_size = { metrics::scaled(metrics::toolbar_bitmap_cx), metrics::scaled(metrics::toolbar_bitmap_cy) };
}

/// Buttons with text are as wide and high as the font makes their labels.
void font_changed(HWND hwnd, State& s, BOOL) { toolbar::layout(hwnd, s); }

// Gives common_message the painting, erasing, creation and font-change routines to use for the
// toolbar.
constexpr CommonMessages<State> k_common { .paint = toolbar::paint, .erase = toolbar::erase, .created = created,
    .font_changed = font_changed };

} // namespace

LRESULT toolbar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (std::optional<LRESULT> result = common_message(hwnd, message, wParam, lParam, k_common))
        return *result;
    switch (message) {
    case WM_CREATE:
        if (State* s = toolbar::state(hwnd)) {
            // The tool tip is created before the first layout, so that layout already sees it;
            // auto_size then runs on the laid-out buttons.
            if (GetWindowLongA(hwnd, GWL_STYLE) & TBSTYLE_TOOLTIPS)
                create_tooltip(hwnd, *s);
            toolbar::layout(hwnd, *s);
            toolbar::auto_size(hwnd, *s);
        }
        return 0;
    case WM_DESTROY:
        // Destroys only a tool tip the bar owns, and clears the handle so later relays skip it.
        if (State* s = toolbar::state(hwnd); s != nullptr && s->own_tooltip) {
            DestroyWindow(s->tooltip);
            s->tooltip = nullptr;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_STYLECHANGED:
        if (State* s = toolbar::state(hwnd))
            relayout(hwnd, *s);
        return 0;
    case WM_NOTIFY:
        // Notifications of the bar's tool tip (TTN_NEEDTEXTA) go on to the parent unless a
        // subclass of the bar answered them first.
        if (HWND parent = GetParent(hwnd))
            return SendMessageA(parent, WM_NOTIFY, wParam, lParam);
        return 0;
    // Each press, move and release reaches the tool tip before the bar handles it, so the tool tip
    // can time its tips from all of them.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        relay_to_tooltip(hwnd, message, wParam, lParam);
        return toolbar::on_button_down(hwnd, point_of(lParam));
    case WM_MOUSEMOVE:
        relay_to_tooltip(hwnd, message, wParam, lParam);
        return toolbar::on_mouse_move(hwnd, point_of(lParam));
    case WM_LBUTTONUP:
        relay_to_tooltip(hwnd, message, wParam, lParam);
        return toolbar::on_button_up(hwnd, point_of(lParam));
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        // Losing capture or being cancelled drops any press in progress.
        toolbar::cancel_press(hwnd);
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    default:
        // Bar and button messages are handled only while state exists; otherwise they go to
        // DefWindowProcA.
        if (State* s = toolbar::state(hwnd))
            return bar_message(hwnd, *s, message, wParam, lParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
