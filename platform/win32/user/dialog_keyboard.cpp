// Keyboard navigation in dialogs: Tab order, groups and arrows, Enter, Esc and mnemonics.

#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialog_state.h"
#include "platform/win32/user/input.h"

namespace platform::user {

namespace {

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

/// Visible and enabled by its own style; dialog_controls already left out hidden containers.
bool available(HWND control)
{
    const DWORD style = style_of(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

/// Where a window stands in the walk: itself, or the ancestor that is one of the controls (the
/// edit inside a combo box stands where the combo box does). -1 when it is not in the dialog.
int position_of(const std::vector<HWND>& controls, HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetAncestor(h, GA_PARENT)) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == h)
                return int(i);
        if (!(style_of(h) & WS_CHILD))
            break;
    }
    return -1;
}

int wrap(int index, int count) { return ((index % count) + count) % count; }

bool is_push_button(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

HWND control_with_id(HWND root, int id)
{
    for (HWND control : dialog_controls(root))
        if (WORD(GetDlgCtrlID(control)) == WORD(id))
            return control;
    return nullptr;
}

void send_command(HWND root, int id, HWND control)
{
    SendMessageA(root, WM_COMMAND, MAKEWPARAM(WORD(id), 0), reinterpret_cast<LPARAM>(control));
}

/// Enter: the focused push button, else the dialog's default id, else IDOK.
void press_default(HWND root)
{
    HWND focus = GetFocus();
    if (focus && IsChild(root, focus) && is_push_button(dialog_code(focus))) {
        send_command(root, GetDlgCtrlID(focus), focus);
        return;
    }
    const LRESULT def = SendMessageA(root, DM_GETDEFID, 0, 0);
    const int id = HIWORD(DWORD(def)) == DC_HASDEFID ? int(LOWORD(DWORD(def))) : IDOK;
    HWND button = control_with_id(root, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    send_command(root, button ? GetDlgCtrlID(button) : id, button);
}

void press_cancel(HWND root)
{
    HWND button = control_with_id(root, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    send_command(root, IDCANCEL, button);
}

std::string text_of(HWND hwnd)
{
    std::string text(std::size_t(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(hwnd, text.data(), int(text.size()))));
    return text;
}

/// The character after the first single "&" ("&&" is a literal ampersand), or 0.
unsigned char mnemonic_of(const std::string& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return static_cast<unsigned char>(text[i + 1]);
        ++i;
    }
    return 0;
}

bool is_static_class(HWND hwnd)
{
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return platform::base::equal_no_case(name, "Static");
}

/// A character typed without the control wanting it, or with Alt: the next control after the
/// focus whose text marks it. A push button is clicked, a check box or radio button focused and
/// clicked, a static text or group box hands the focus to the next tab stop after it.
bool handle_mnemonic(HWND root, unsigned char typed)
{
    const std::vector<HWND> controls = dialog_controls(root);
    if (controls.empty() || typed == 0)
        return false;
    const int count = int(controls.size());
    const int start = position_of(controls, GetFocus());
    const unsigned char wanted = platform::base::fold_upper(typed);
    for (int step = 1; step <= count; ++step) {
        HWND control = controls[std::size_t(wrap(start + step, count))];
        if (!available(control))
            continue;
        if (is_static_class(control) && (style_of(control) & SS_NOPREFIX))
            continue;
        const unsigned char mark = mnemonic_of(text_of(control));
        if (mark == 0 || platform::base::fold_upper(mark) != wanted)
            continue;
        const LRESULT code = dialog_code(control);
        if (is_push_button(code)) {
            SendMessageA(control, dialog_bm_click, 0, 0);
        } else if (code & DLGC_STATIC) {
            focus_dialog_control(root, GetNextDlgTabItem(root, control, FALSE));
        } else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
            focus_dialog_control(root, control);
            SendMessageA(control, dialog_bm_click, 0, 0);
        } else {
            focus_dialog_control(root, control);
        }
        return true;
    }
    return false;
}

void move_in_group(HWND root, bool previous)
{
    HWND focus = GetFocus();
    HWND next = GetNextDlgGroupItem(root, focus, previous);
    if (!next || next == focus)
        return;
    focus_dialog_control(root, next);
    const LRESULT code = dialog_code(next);
    if ((code & DLGC_RADIOBUTTON) && (style_of(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessageA(next, dialog_bm_click, 0, 0);
}

/// The dialog's answer to a key message; false leaves it to translation and dispatch.
bool handle_key(HWND root, MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN: {
        const LRESULT code = dialog_code(msg.hwnd, &msg);
        if (code & DLGC_WANTMESSAGE)
            return false;
        switch (int(msg.wParam)) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return false;
            focus_dialog_control(root, GetNextDlgTabItem(root, GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0));
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS)
                return false;
            move_in_group(root, msg.wParam == WPARAM(VK_LEFT) || msg.wParam == WPARAM(VK_UP));
            return true;
        case VK_RETURN:
            press_default(root);
            return true;
        case VK_ESCAPE:
            press_cancel(root);
            return true;
        default:
            return false;
        }
    }
    case WM_CHAR:
        if (dialog_code(msg.hwnd, &msg) & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            return false;
        return handle_mnemonic(root, static_cast<unsigned char>(msg.wParam));
    case WM_SYSCHAR:
        return handle_mnemonic(root, static_cast<unsigned char>(msg.wParam));
    default:
        return false;
    }
}

} // namespace

} // namespace platform::user

using namespace platform::user;

BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !hDlg || !lpMsg->hwnd || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)))
        return FALSE;
    HWND root = navigation_root(hDlg);
    HWND before = GetFocus();
    if (!handle_key(root, *lpMsg)) {
        TranslateMessage(lpMsg);
        DispatchMessageA(lpMsg);
    }
    // A click can move the focus too; the default push button follows it.
    HWND after = GetFocus();
    if (after != before && after && IsWindow(root) && IsChild(root, after))
        update_default_button(root, after);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> controls = dialog_controls(hDlg);
    const int count = int(controls.size());
    if (count == 0)
        return nullptr;
    int start = hCtl && hCtl != hDlg ? position_of(controls, hCtl) : -1;
    if (start < 0)
        start = bPrevious ? count : -1;
    const int direction = bPrevious ? -1 : 1;
    for (int step = 1; step <= count; ++step) {
        HWND control = controls[std::size_t(wrap(start + direction * step, count))];
        if (available(control) && (style_of(control) & WS_TABSTOP))
            return control;
    }
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const std::vector<HWND> controls = dialog_controls(hDlg);
    if (controls.empty())
        return nullptr;
    const int at = std::max(hCtl ? position_of(controls, hCtl) : 0, 0);
    // A group runs from a WS_GROUP control up to the next one.
    int first = at;
    while (first > 0 && !(style_of(controls[std::size_t(first)]) & WS_GROUP))
        --first;
    int end = at + 1;
    while (end < int(controls.size()) && !(style_of(controls[std::size_t(end)]) & WS_GROUP))
        ++end;
    const int size = end - first;
    const int direction = bPrevious ? -1 : 1;
    for (int step = 1; step <= size; ++step) {
        HWND control = controls[std::size_t(first + wrap(at - first + direction * step, size))];
        if (available(control))
            return control;
    }
    return hCtl;
}
