#pragma once

// What the framework's message box shows, read while it is open: the test scripts a `then` step
// that captures the active box, then answers it.

#include <array>

#include "framework/ui/uni_box_dlg.h"
#include "platform/mfc/mfc.h"
#include "tests/support/headless/headless_render.h"

namespace uni_box_probe {

struct ButtonSeen {
    HWND hwnd = nullptr;
    bool visible = false;
    CString caption;
    CRect rect; ///< in the box's client coordinates
};

struct BoxSeen {
    HWND hwnd = nullptr;
    CString title;
    std::array<ButtonSeen, 3> buttons;
    /// The markup given to the view.
    CString view;
    bool countdownVisible = false;
    CString countdown;
    CRect client;
    CRect window;
    HWND focus = nullptr;
};

inline constexpr UINT kButtonIds[3] = {IDC_UNI_BOX_BUTTON1, IDC_UNI_BOX_BUTTON2, IDC_UNI_BOX_BUTTON3};

/// The box that is open now.
inline BoxSeen Capture()
{
    BoxSeen seen;
    CWnd* pBox = CWnd::GetActiveWindow();
    if (pBox == nullptr)
        return seen;
    seen.hwnd = pBox->m_hWnd;
    pBox->GetWindowText(seen.title);
    for (int i = 0; i < 3; ++i) {
        CWnd* pButton = pBox->GetDlgItem(kButtonIds[i]);
        if (pButton == nullptr)
            continue;
        seen.buttons[i].hwnd = pButton->m_hWnd;
        seen.buttons[i].visible = pButton->IsWindowVisible() != FALSE;
        pButton->GetWindowText(seen.buttons[i].caption);
        pButton->GetWindowRect(&seen.buttons[i].rect);
        pBox->ScreenToClient(&seen.buttons[i].rect);
    }
    pBox->GetDlgItemText(IDC_UNI_BOX_VIEW, seen.view);
    if (CWnd* pCountdown = pBox->GetDlgItem(IDC_UNI_BOX_COUNTDOWN)) {
        seen.countdownVisible = pCountdown->IsWindowVisible() != FALSE;
        pCountdown->GetWindowText(seen.countdown);
    }
    pBox->GetClientRect(&seen.client);
    pBox->GetWindowRect(&seen.window);
    seen.focus = ::GetFocus();
    return seen;
}

/// Scripts a capture of the box once it is open.
inline void CaptureWhenOpen(BoxSeen& seen)
{
    platform::user::script::then([&seen] { seen = Capture(); });
}

/// Scripts a click on one of the open box's items: x pixels from its left edge, or in its middle
/// for a negative x, half-way down.
inline void ClickItem(UINT nID, int x = -1)
{
    platform::user::script::then([nID, x] {
        const HWND hItem = ::GetDlgItem(::GetActiveWindow(), int(nID));
        RECT rc {};
        ::GetClientRect(hItem, &rc);
        platform::user::script::click(hItem, POINT {x < 0 ? rc.right / 2 : x, rc.bottom / 2});
    });
}

} // namespace uni_box_probe
