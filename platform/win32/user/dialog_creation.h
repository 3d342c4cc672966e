#pragma once

// Making a dialog window and its controls from template bytes; shared by the modeless and the
// modal entry points.

#include <optional>
#include <span>

#include "platform/win32/user/dialogs.h"

namespace platform::user {

enum class DialogMode {
    Modeless, ///< shown at once when the template says WS_VISIBLE
    Modal,    ///< left hidden for the modal loop to show
};

/// The bytes of an RT_DIALOG resource, or nothing (with ERROR_RESOURCE_NAME_NOT_FOUND or the
/// loader's error).
std::optional<std::span<const BYTE>> dialog_resource(HINSTANCE instance, LPCSTR name);

/// Creates the dialog from either template form; null when it cannot be made or WM_INITDIALOG
/// destroyed it.
HWND create_dialog(HINSTANCE instance, std::span<const BYTE> bytes, HWND parent, DLGPROC proc, LPARAM init_param,
    DialogMode mode);

/// Puts the focus on the control WM_INITDIALOG asked for, its text selected, once the dialog's
/// top-level is active.
void focus_initial_control(HWND dialog);

/// Moves a top-level dialog back into the work area of the monitor it mostly lies on
/// (DM_REPOSITION); a child dialog stays where it is.
void keep_dialog_on_monitor(HWND dialog);

/// Called by the dialog procedure at WM_NCCREATE: the window being made by create_dialog on this
/// thread receives its dialog procedure and state before anything else reaches it.
void adopt_pending_dialog(HWND dialog);

} // namespace platform::user
