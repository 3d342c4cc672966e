#pragma once

// The thin bar at the bottom of the main window while the program works offline from the cloud
// drive. Red, it says that there is no connection while a worker thread asks the drive, at once
// and then every 30 seconds, whether it answers again; once it does, the bar turns green and
// offers "Verbinden", which reconnects the data store and hides the bar.
//
// The worker never uses the store's drive client: each check copies its account and token into a
// private silent client, which shows no box and opens no live channel. The worker knows nothing of
// the bar object: it shares the connected flag with it and posts the bar's window the command
// IDC_CLOUD_BAR_REACHABLE, so all window work stays on the user-interface thread.

#include <atomic>
#include <memory>

#include "framework/online/cloud_drive_client.h"
#include "framework/online/worker_thread.h"
#include "framework/ui/html_text_ctrl.h"
#include "platform/mfc/mfc.h"

/// The cloud bar, made hidden by the main frame from template IDD_CLOUD_BAR; going offline shows
/// it and starts its polling.
class XCloudBar : public CDialogBar, public CloudBarControl {
    DECLARE_DYNAMIC(XCloudBar)

public:
    /// Red with white text, not polling. The worker record stops its thread when it goes.
    XCloudBar();
    XCloudBar(const XCloudBar&) = delete;
    XCloudBar& operator=(const XCloudBar&) = delete;

    /// Clears the connected flag and starts the worker unless it runs; a worker that cannot start
    /// leaves the bar red without polling.
    void StartPolling() override;
    /// Green with the reachable text and "Verbinden" while connected, else red with the offline
    /// text and without the button.
    void UpdateText() override;
    /// The bar's buttons are its own and stay enabled whatever the frame's route says.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    /// Whether the drive answered since polling started.
    BOOL IsConnected() const { return *m_pConnected; }

    /// One check of the worker: a private silent copy of the client asks "health" with the copied
    /// token, or logs in first when there is none. TRUE when the drive answered that it is well.
    static BOOL IsDriveReachable(const CloudDriveClient& sharedClient);
    /// The worker: checks at once and then every CheckIntervalMs, looking at the abort flag every
    /// AbortLookMs, until the drive answered (connected set, IDC_CLOUD_BAR_REACHABLE posted to the
    /// bar's window, result 1) or it is aborted (result 0).
    static int ReachabilityWorker(HWND hWndBar, const std::shared_ptr<std::atomic<bool>>& pConnected,
                                  const std::atomic<bool>& bAbort);

    static constexpr COLORREF OfflineColor = RGB(200, 70, 70);
    static constexpr COLORREF ReachableColor = RGB(120, 175, 60);
    static constexpr COLORREF TextColor = RGB(255, 255, 255);
    static constexpr DWORD CheckIntervalMs = 30000;
    static constexpr DWORD AbortLookMs = 500;

    /// The bar's text; its background is the bar's.
    CHtmlTextCtrl m_wndText;
    WorkerThread m_worker;

protected:
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    /// "Verbinden": the data store connects again; once it is online the bar hides and the main
    /// frame lays itself out anew. A connect that failed, or ended offline by the user's choice,
    /// leaves the bar.
    afx_msg void OnReconnect();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    /// Keeps "Verbinden" at the right edge and the text across the rest, with the template's gaps.
    void LayoutItems(int cx);
    /// The item's rectangle in the bar's client coordinates; FALSE without the item.
    BOOL ItemRect(UINT nID, CRect& rect) const;

    /// The template's gaps in pixels: right of the button, and between text and button.
    int m_nButtonGap = 0;
    int m_nTextGap = 0;
    /// Written by the worker, read here; shared so that a worker that outlives the bar keeps it.
    std::shared_ptr<std::atomic<bool>> m_pConnected = std::make_shared<std::atomic<bool>>(false);
};
