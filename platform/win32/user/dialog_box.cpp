// Modal dialog boxes and their end.

#include <utility>

#include "platform/win32/user/dialog_creation.h"
#include "platform/win32/user/dialog_state.h"
#include "platform/win32/user/nested_loop.h"

namespace platform::user {

namespace {

/// Runs a created, still hidden dialog modally and destroys it.
INT_PTR run_modal(HWND dialog, HWND parent)
{
    std::shared_ptr<DialogState> state = dialog_state(dialog);
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    // An owner that is disabled already (by an outer modal loop) stays as it is afterwards.
    if (owner && IsWindowEnabled(owner)) {
        state->owner_to_enable = owner;
        EnableWindow(owner, FALSE);
    }
    if (!state->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        focus_initial_control(dialog);
    }
    const bool quit = !run_nested_loop([&] { return state->ended || !IsWindow(dialog); }, "DialogBox",
        [dialog](MSG& msg) { return IsWindow(dialog) && IsDialogMessageA(dialog, &msg); });
    if (HWND enable = std::exchange(state->owner_to_enable, nullptr))
        EnableWindow(enable, TRUE);
    const INT_PTR result = state->ended ? state->result : quit ? IDCANCEL : -1;
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

} // namespace

std::optional<INT_PTR> dialog_end_result(HWND dialog)
{
    std::shared_ptr<DialogState> state = find_dialog_state(dialog);
    if (!state || !state->ended)
        return std::nullopt;
    return state->result;
}

} // namespace platform::user

using namespace platform::user;

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
    LPARAM dwInitParam)
{
    std::optional<std::span<const BYTE>> bytes = dialog_resource(hInstance, lpTemplateName);
    if (!bytes)
        return -1;
    HWND dialog = create_dialog(hInstance, *bytes, hWndParent, lpDialogFunc, dwInitParam, DialogMode::Modal);
    return dialog ? run_modal(dialog, hWndParent) : -1;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!hDialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(hDialogTemplate), 0x7FFFFFFF);
    HWND dialog = create_dialog(hInstance, bytes, hWndParent, lpDialogFunc, dwInitParam, DialogMode::Modal);
    return dialog ? run_modal(dialog, hWndParent) : -1;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    std::shared_ptr<DialogState> state = find_dialog_state(hDlg);
    if (!state || !IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = nResult;
    // The owner comes back before the dialog hides, so that it is the one activated next.
    if (HWND owner = std::exchange(state->owner_to_enable, nullptr))
        EnableWindow(owner, TRUE);
    ShowWindow(hDlg, SW_HIDE);
    // Wakes a modal loop that waits for its next message.
    PostMessageA(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
