#pragma once

// The progress dialog: runs one long operation of a caller on a worker thread while the user sees
// a heading, a status line, a progress bar and a Cancel button. The caller stays on the
// user-interface thread inside Run and gets the worker's result.
//
// The worker reaches the dialog only by sending or posting to the window handle captured when it
// started (GetProgressWnd): the user-interface thread clears m_hWnd when the window goes, and
// another thread may not show, move or destroy it. Cancel asks the worker to stop (IsAborted) and
// keeps the dialog open until it returns. The window outlives a worker that ignores the request
// by at most five seconds; the object, and with it Run, always outlives the worker.

#include <atomic>

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

class XProgress;

/// The operation: gets the caller's data and the dialog, returns the result Run hands back.
using ProgressWorker = int (*)(void* pUser, XProgress* pDlg);

/// The modal progress dialog over one worker thread.
class XProgress : public CNewDialog {
    DECLARE_DYNAMIC(XProgress)

public:
    explicit XProgress(CWnd* pParent);
    ~XProgress() override;
    enum { IDD = IDD_PROGRESS };

    /// Runs pfnWorker(pUser, this) on a worker thread under the modal dialog, headed by pszTitle
    /// (none for null), and returns the worker's result once the worker has returned; 0 when the
    /// thread could not be started. The int arguments are kept for callers and not used.
    int Run(ProgressWorker pfnWorker, void* pUser, int nUnused, const char* pszTitle, int nUnusedToo);
    /// Sets the status line from any thread; before the dialog opens, keeps the text for it.
    void SetStatusText(const char* pszText);
    /// Makes the bar's range 0..nMax and its position 0; before the dialog opens, keeps the range
    /// for it.
    void SetRange(int nMax);
    /// The dialog's window as the worker reaches it: captured before the worker starts, null
    /// before. Workers send PBM_ messages to its item IDC_PROGRESS_BAR through it.
    HWND GetProgressWnd() const { return m_hWndProgress.load(std::memory_order_acquire); }
    /// Whether the user cancelled or the dialog is closing; the worker should return soon.
    BOOL IsAborted() const { return m_bAbort.load(std::memory_order_acquire); }

    /// Shows the Cancel button; Run sets it.
    BOOL m_bShowCancel = TRUE;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnProgressDone();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static UINT ThreadProc(LPVOID pParam);
    /// Waits until the worker's running flag drops, serving messages other threads send to this
    /// one meanwhile, for at most dwLimit ms of GetTickCount (INFINITE: no limit). FALSE when the
    /// limit ended the wait.
    BOOL WaitForWorker(DWORD dwLimit);

    std::atomic<bool> m_bRunning {false};
    std::atomic<bool> m_bAbort {false};
    ProgressWorker m_pfnWorker = nullptr;
    void* m_pUser = nullptr;
    std::atomic<int> m_nResult {0};
    CString m_strTitle;
    /// The status line kept until the dialog opens.
    CString m_strStatusText;
    /// The range kept until the dialog opens; -1 for none.
    int m_nPendingRange = -1;
    std::atomic<HWND> m_hWndProgress {nullptr};
    /// The worker, created suspended and not self-deleting: Run deletes it after it ended.
    CWinThread* m_pThread = nullptr;
};
