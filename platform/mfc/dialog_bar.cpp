#include "platform/mfc/dialog_bar.h"

#include <optional>
#include <span>

#include "platform/mfc/frame_wnd.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/user/dialog_template.h"
#include "platform/win32/user/dialogs.h"

namespace {

/// The bar's dialog procedure: the bar's object handles everything through its map, and a bar
/// never takes the focus when it is made.
INT_PTR dialog_bar_proc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

/// The width and height a dialog resource asks for, in dialog units.
std::optional<SIZE> template_size(LPCSTR name)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, name, RT_DIALOG);
    if (!found)
        return std::nullopt;
    const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    DWORD size = ::SizeofResource(module, found);
    if (!bytes || size < 4)
        return std::nullopt;
    std::span<const BYTE> data(bytes, size);
    // An extended template starts with version 1 and the signature 0xFFFF.
    bool extended = bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
    auto parsed = extended ? platform::user::read_dialog_template(data) : platform::user::read_plain_dialog_template(data);
    if (!parsed)
        return std::nullopt;
    return SIZE { parsed->cx, parsed->cy };
}

} // namespace

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
    ON_MESSAGE(WM_INITDIALOG, &CDialogBar::HandleInitDialog)
END_MESSAGE_MAP()

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return Create(pParentWnd, MAKEINTRESOURCEA(WORD(nIDTemplate)), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    if (!pParentWnd || m_hWnd)
        return FALSE;
    SetBarStyle(nStyle & CBRS_ALL);
    HWND hwnd = nullptr;
    {
        platform::mfc::WindowCreationHook hook(this, "#32770");
        hwnd = ::CreateDialogParamA(AfxGetResourceHandle(), lpszTemplateName, pParentWnd->GetSafeHwnd(),
            dialog_bar_proc, 0);
    }
    if (!hwnd || m_hWnd != hwnd) {
        if (hwnd)
            ::DestroyWindow(hwnd);
        return FALSE;
    }
    SetDlgCtrlID(int(nID));
    // The template's size in pixels of the bar's font, as the window the dialog manager made.
    if (std::optional<SIZE> units = template_size(lpszTemplateName)) {
        RECT rect { 0, 0, units->cx, units->cy };
        ::MapDialogRect(m_hWnd, &rect);
        ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
        m_sizeDefault = CSize(rect.right - rect.left, rect.bottom - rect.top);
    }
    ModifyStyle(0, WS_CLIPSIBLINGS);
    // The bar keeps the size it has now (its WM_INITDIALOG may have changed it); the frame's
    // layout places it.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

BOOL CDialogBar::PreTranslateMessage(MSG* pMsg)
{
    // The dialog navigation would take the frame's accelerator keys: the frame sees them first.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        if (CFrameWnd* frame = GetParentFrame(); frame && frame->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return PreTranslateInput(pMsg);
}

LRESULT CDialogBar::HandleInitDialog(WPARAM, LPARAM)
{
    Default();
    UpdateData(FALSE);
    return FALSE;
}
