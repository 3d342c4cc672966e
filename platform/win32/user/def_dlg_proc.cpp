// The window procedure of dialogs: the dialog procedure first, then the dialog defaults.

#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/dialog_creation.h"
#include "platform/win32/user/dialog_state.h"
#include "platform/win32/user/extra_bytes.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

/// WM_QUERYDRAGICON, which nothing else of the layer sends.
constexpr UINT query_drag_icon = 0x0037;

/// Messages whose result is the dialog procedure's own return value rather than DWLP_MSGRESULT.
bool returns_directly(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case query_drag_icon:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

bool usable(HWND dialog, HWND control)
{
    return control && IsWindow(control) && IsChild(dialog, control) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

/// Gives the focus back to the control that had it, or to the first tab stop.
void restore_focus(HWND dialog, DialogState& state)
{
    if (usable(dialog, state.saved_focus)) {
        SetFocus(state.saved_focus);
        update_default_button(dialog, state.saved_focus);
        return;
    }
    if (HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE); usable(dialog, first))
        focus_dialog_control(dialog, first);
    else if (GetFocus() != dialog) // a dialog without controls keeps the focus itself
        SetFocus(dialog);
}

void save_focus(HWND dialog, DialogState& state)
{
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        state.saved_focus = focus;
}

void next_dialog_control(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND root = navigation_root(dialog);
    HWND target;
    if (LOWORD(lParam))
        target = reinterpret_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(root, GetFocus(), wParam != 0);
    if (target && (target == root || IsChild(root, target)))
        focus_dialog_control(root, target);
}

void close_as_cancel(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(WORD(IDCANCEL), 0), reinterpret_cast<LPARAM>(cancel));
}

LRESULT dialog_defaults(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (!brush)
            brush = GetSysColorBrush(COLOR_3DFACE);
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush);
        return TRUE;
    }
    case WM_ACTIVATE: {
        std::shared_ptr<DialogState> state = dialog_state(dialog);
        if (LOWORD(wParam) == WA_INACTIVE)
            save_focus(dialog, *state);
        else if (!HIWORD(wParam))
            restore_focus(dialog, *state);
        return 0;
    }
    case WM_SETFOCUS:
        restore_focus(dialog, *dialog_state(dialog));
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam)
            save_focus(dialog, *dialog_state(dialog));
        return DefWindowProcA(dialog, message, wParam, lParam);
    case WM_CLOSE:
        close_as_cancel(dialog);
        return 0;
    case WM_NEXTDLGCTL:
        next_dialog_control(dialog, wParam, lParam);
        return 0;
    case DM_SETDEFID: {
        dialog_state(dialog)->default_id = LONG(wParam);
        update_default_button(dialog, GetFocus());
        return TRUE;
    }
    case DM_REPOSITION:
        keep_dialog_on_monitor(dialog);
        return 0;
    case DM_GETDEFID: {
        const LONG id = dialog_state(dialog)->default_id;
        return id ? LRESULT(MAKELONG(WORD(id), DC_HASDEFID)) : 0;
    }
    case WM_SETFONT:
        dialog_state(dialog)->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(dialog, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(dialog_state(dialog)->font);
    case WM_NCDESTROY:
        forget_dialog_state(dialog);
        return DefWindowProcA(dialog, message, wParam, lParam);
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

/// The dialog procedure, and DWLP_MSGRESULT cleared for it with the value it held in
/// outer_result, under one lock: a dialog passes every message through here. Null, leaving the
/// result alone, for a window without a dialog procedure.
DLGPROC enter_dialog_proc(HWND dialog, LONG_PTR& outer_result)
{
    auto lock = lock_user();
    Window* w = checked_window_locked(dialog);
    if (!w)
        return nullptr;
    auto proc = reinterpret_cast<DLGPROC>(get_extra(w->extra, DWLP_DLGPROC, true));
    if (!proc)
        return nullptr;
    // A handled message without a result answers 0.
    outer_result = get_extra(w->extra, DWLP_MSGRESULT, true);
    if (set_extra(w->extra, DWLP_MSGRESULT, true, 0))
        SetLastError(0);
    return proc;
}

/// After the dialog procedure, under one lock: a handled message's result from DWLP_MSGRESULT;
/// an unhandled one gives back the result of the handler it ran inside. False when the
/// procedure destroyed the dialog.
bool leave_dialog_proc(HWND dialog, bool handled, LONG_PTR outer_result, LRESULT& result)
{
    auto lock = lock_user();
    Window* w = live_window_locked(dialog);
    if (!w)
        return false;
    if (handled)
        result = get_extra(w->extra, DWLP_MSGRESULT, true);
    else if (set_extra(w->extra, DWLP_MSGRESULT, true, outer_result))
        SetLastError(0);
    return true;
}

} // namespace

} // namespace platform::user

using namespace platform::user;

LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (Msg == WM_NCCREATE)
        adopt_pending_dialog(hDlg);
    LONG_PTR outer_result = 0;
    const DLGPROC proc = enter_dialog_proc(hDlg, outer_result);
    if (proc) {
        const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
        if (handled && returns_directly(Msg))
            return handled;
        LRESULT result = 0;
        if (!leave_dialog_proc(hDlg, handled != 0, outer_result, result))
            return 0;
        if (handled)
            return result;
    }
    return dialog_defaults(hDlg, Msg, wParam, lParam);
}
