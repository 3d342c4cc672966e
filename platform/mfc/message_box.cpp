/*
 * Shows a message box captioned with the application name and owned by the safe owner window,
 * adding a default icon when the caller gave none. The resource-id overload loads the prompt text
 * and forwards it to the string overload.
 */
#include "platform/mfc/message_box.h"

#include "platform/mfc/string.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/user/message_box.h"
#include "platform/win32/user/resources.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT)
{
    // A box without an icon gets the one that suits its question.
    if ((nType & MB_ICONMASK) == 0) {
        // For example, MB_YESNO without icon bits becomes MB_YESNO | MB_ICONQUESTION, while types
        // such as MB_RETRYCANCEL stay without an icon.
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    CWnd* owner = CWnd::GetSafeOwner(nullptr, nullptr);
    return MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    // Zero-filled, so a missing string resource leaves empty text. Longer strings are cut to 4095
    // chars plus the terminator.
    char text[4096] = {};
    LoadStringA(AfxGetResourceHandle(), nIDPrompt, text, sizeof text);
    // The default help id UINT(-1) is replaced by the prompt id.
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}
