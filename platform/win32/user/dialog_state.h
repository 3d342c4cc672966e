#pragma once

// What the dialog manager keeps per dialog beside the window's extra bytes, and the helpers its
// files share: the walk over a dialog's controls, focus moves and the default push button.

#include <memory>
#include <vector>

#include "platform/win32/user/dialogs.h"

namespace platform::user {

struct DialogState {
    HFONT font = nullptr;       ///< what WM_GETFONT answers
    HFONT owned_font = nullptr; ///< made from the template; deleted with the dialog
    SIZE base_units {};
    HWND saved_focus = nullptr; ///< restored when the dialog is activated again
    LONG default_id = 0;        ///< 0: none set; Enter then means IDOK
    bool ended = false;
    INT_PTR result = 0;
    /// The owner a modal loop disabled, for EndDialog to enable before the dialog goes.
    HWND owner_to_enable = nullptr;
};

/// The state of a dialog, or null for a window the dialog manager does not know.
std::shared_ptr<DialogState> find_dialog_state(HWND dialog);
/// The state of a window that uses the dialog procedure, made on first use.
std::shared_ptr<DialogState> dialog_state(HWND dialog);
/// Forgets a destroyed dialog and deletes the font made for it.
void forget_dialog_state(HWND dialog);

/// Registers the dialog class "#32770" once per process. Class lookups call it, so that the class
/// exists like a system class before anybody asks for it.
void register_dialog_class();


/// The dialog that navigation works in: climbs from a dialog nested as a control container
/// (WS_EX_CONTROLPARENT child) to the outermost one.
HWND navigation_root(HWND dialog);

/// The dialog's controls in walk order: children in z-order, a visible and enabled
/// WS_EX_CONTROLPARENT child replaced by its own controls.
std::vector<HWND> dialog_controls(HWND dialog);

/// WM_GETDLGCODE of a control, for an optional key message.
LRESULT dialog_code(HWND control, const MSG* message = nullptr);

/// Moves the focus to a control as keyboard navigation does: an edit gets its text selected and
/// the default push button follows.
void focus_dialog_control(HWND dialog, HWND control);

/// Makes the focused push button the default one, or returns the default look to the dialog's
/// default id when the focus is elsewhere.
void update_default_button(HWND dialog, HWND focus);

// Button messages the dialog manager sends; the controls define them with the rest.
inline constexpr UINT dialog_bm_getcheck = 0x00F0;
inline constexpr UINT dialog_bm_setcheck = 0x00F1;
inline constexpr UINT dialog_bm_setstyle = 0x00F4;
inline constexpr UINT dialog_bm_click = 0x00F5;
inline constexpr UINT dialog_em_setsel = 0x00B1;

} // namespace platform::user
