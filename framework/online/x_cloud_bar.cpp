/*
 * Runs the offline bar. The dialog init styles the text and the reconnect button and measures the
 * template's gaps, and OnSize keeps that layout. StartPolling runs ReachabilityWorker on m_worker,
 * which shares only the window handle and m_pConnected with the bar. The worker sets the flag and
 * posts IDC_CLOUD_BAR_REACHABLE, which the message map routes to UpdateText on the interface
 * thread. OnDestroy stops the worker before the window goes.
 */
#include "framework/online/x_cloud_bar.h"

#include <algorithm>
#include <memory>

#include "framework/base/ui_language.h"
#include "framework/controls/mouse_hook_wnd.h"
#include "framework/controls/new_button_ctrl2.h"
#include "framework/online/data_store.h"
#include "framework/online/show_cloud_bar.h"
#include "resources/resource.h"

IMPLEMENT_DYNAMIC(XCloudBar, CDialogBar)

BEGIN_MESSAGE_MAP(XCloudBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &XCloudBar::OnInitDialog)
    ON_COMMAND(IDC_CLOUD_BAR_REACHABLE, &XCloudBar::UpdateText)
    ON_COMMAND(IDCANCEL, &XCloudBar::OnReconnect)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

XCloudBar::XCloudBar()
{
    m_wndText.m_crBackground = OfflineColor;
    m_wndText.m_crText = TextColor;
}

LRESULT XCloudBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CDialogBar::HandleInitDialog(wParam, lParam);
    if (m_wndText.SubclassDlgItem(IDC_CLOUD_BAR_TEXT, this)) {
        m_wndText.ModifyStyle(0, BS_OWNERDRAW);
        m_wndText.m_bCenterVert = TRUE;
        // The heading is the bar's only line and must fit its height.
        m_wndText.m_bShrinkHeading = TRUE;
        HoverHookAdd(m_wndText.m_hWnd);
    }
    // The button deletes itself with its window, once it has one.
    auto pNewButton = std::make_unique<CNewButtonCtrl2>();
    pNewButton->m_bAutoDelete = TRUE;
    if (pNewButton->SubclassDlgItem(IDCANCEL, this)) {
        // Ownership passes to the window only when subclassing worked; otherwise the unique_ptr
        // deletes the unused button at the end of the scope.
        CNewButtonCtrl2* pButton = pNewButton.release();
        pButton->ModifyStyle(0, BS_OWNERDRAW);
        pButton->m_crFace = ReachableColor;
        pButton->m_crText = TextColor;
        // The button stands on the bar's own green: a white outline sets it apart.
        pButton->m_crFrame = TextColor;
        CString strCaption;
        pButton->GetWindowText(strCaption);
        pButton->SetWindowText(TranslateText(GetLanguageTable(), strCaption, GetCurrentLanguage()));
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcText;
    CRect rcButton;
    if (ItemRect(IDC_CLOUD_BAR_TEXT, rcText) && ItemRect(IDCANCEL, rcButton)) {
        // The gaps are measured once from the template. For a 600-pixel client with the button
        // spanning 500 to 590 and the text ending at 490, both gaps are 10. Without either item
        // both stay 0.
        m_nButtonGap = rcClient.right - rcButton.right;
        m_nTextGap = rcButton.left - rcText.right;
    }
    UpdateText();
    return lResult;
}

BOOL XCloudBar::ItemRect(UINT nID, CRect& rect) const
{
    CWnd* pItem = GetDlgItem(static_cast<int>(nID));
    if (pItem == nullptr)
        return FALSE;
    pItem->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return TRUE;
}

void XCloudBar::LayoutItems(int cx)
{
    CRect rcText;
    CRect rcButton;
    if (!ItemRect(IDC_CLOUD_BAR_TEXT, rcText) || !ItemRect(IDCANCEL, rcButton))
        return;
    // With 10-pixel gaps, cx 800 and an 80-pixel button, the button moves to 710. The text,
    // starting at 5, gets width 710 - 10 - 5 = 695; std::max keeps a narrow bar from giving a
    // negative width.
    const int nButtonLeft = cx - m_nButtonGap - rcButton.Width();
    GetDlgItem(IDCANCEL)->SetWindowPos(nullptr, nButtonLeft, rcButton.top, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetDlgItem(IDC_CLOUD_BAR_TEXT)->SetWindowPos(nullptr, 0, 0, std::max(0, nButtonLeft - m_nTextGap - rcText.left),
                                                 rcText.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void XCloudBar::StartPolling()
{
    *m_pConnected = false;
    // A running worker keeps polling against the flag just cleared; only an idle worker is started
    // anew.
    if (m_worker.IsRunning())
        return;
    // The lambda captures the handle and a shared copy of the flag, never this, so a worker that
    // outlives the bar reaches no member of it.
    const HWND hWndBar = m_hWnd;
    std::shared_ptr<std::atomic<bool>> pConnected = m_pConnected;
    m_worker.Start([hWndBar, pConnected](const std::atomic<bool>& bAbort) {
        return ReachabilityWorker(hWndBar, pConnected, bAbort);
    });
}

void XCloudBar::UpdateText()
{
    const bool bConnected = *m_pConnected;
    const COLORREF crBack = bConnected ? ReachableColor : OfflineColor;
    if (m_wndText.m_crBackground != crBack) {
        m_wndText.m_crBackground = crBack;
        if (m_hWnd != nullptr)
            RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    // Before the window exists only the colour is kept; the text and the button are set by the
    // call from OnInitDialog.
    if (m_hWnd == nullptr)
        return;
    CString strText;
    LoadTranslatedString(strText, bConnected ? IDS_CLOUD_BAR_REACHABLE : IDS_CLOUD_BAR_OFFLINE);
    SetDlgItemText(IDC_CLOUD_BAR_TEXT, "<h1>" + strText);
    if (CWnd* pButton = GetDlgItem(IDCANCEL))
        pButton->ShowWindow(bConnected ? SW_SHOW : SW_HIDE);
}

void XCloudBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL /*bDisableIfNoHndler*/)
{
    UpdateDialogControls(pTarget, FALSE);
}

void XCloudBar::OnReconnect()
{
    // Offline by the user's choice, the connect has shown the bar again and polls anew.
    if (!GetDataStore()->Connect() || !IsDriveOnline())
        return;
    // The hide goes through the main frame, so it needs a live frame window and the bar's own
    // window.
    auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr || m_hWnd == nullptr)
        return;
    ShowBarInFrame(pFrame, this, FALSE);
}

BOOL XCloudBar::IsDriveReachable(const CloudDriveClient& sharedClient)
{
    // The changes to the offline and silent settings apply only to the private copy, so this
    // thread leaves the shared client untouched.
    CloudDriveClient client;
    client.CopyFrom(sharedClient);
    client.m_bOffline = FALSE;
    client.m_bSilent = TRUE;
    if (client.m_strToken.IsEmpty() && !client.Login())
        return FALSE;
    return client.CheckHealth();
}

int XCloudBar::ReachabilityWorker(HWND hWndBar, const std::shared_ptr<std::atomic<bool>>& pConnected,
                                  const std::atomic<bool>& bAbort)
{
    DWORD dwDue = GetTickCount();
    while (!bAbort) {
        // Due once the tick count has reached the due time, across the wrap too.
        if (static_cast<LONG>(GetTickCount() - dwDue) < 0) {
            // Sleeping in short steps rather than the full interval lets Stop see the abort within
            // AbortLookMs.
            Sleep(AbortLookMs);
            continue;
        }
        // The flag is set before the post, so UpdateText, run by the posted command, already reads
        // true.
        if (IsDriveReachable(*GetDriveClient())) {
            *pConnected = true;
            ::PostMessage(hWndBar, WM_COMMAND, IDC_CLOUD_BAR_REACHABLE, 0);
            return 1;
        }
        // After a failed check, the next one is due CheckIntervalMs after that check ended, not
        // after it started.
        dwDue = GetTickCount() + CheckIntervalMs;
    }
    return 0;
}

BOOL XCloudBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(rcClient, m_wndText.m_crBackground);
    return TRUE;
}

void XCloudBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    LayoutItems(cx);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void XCloudBar::OnDestroy()
{
    m_worker.Stop();
    CDialogBar::OnDestroy();
}
