#include "framework/ui/x_progress.h"

namespace {

/// The worker's grace period once the dialog is closing, and the step of every wait for it.
constexpr DWORD kCloseWaitMs = 5000;
constexpr DWORD kWaitStepMs = 50;

} // namespace

IMPLEMENT_DYNAMIC(XProgress, CNewDialog)

BEGIN_MESSAGE_MAP(XProgress, CNewDialog)
    ON_COMMAND(ID_PROGRESS_DONE, &XProgress::OnProgressDone)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

XProgress::XProgress(CWnd* pParent) : CNewDialog(IDD, pParent)
{
}

XProgress::~XProgress()
{
    // Run deletes the thread once it ended; a dialog that never ran has none.
    delete m_pThread;
}

int XProgress::Run(ProgressWorker pfnWorker, void* pUser, int /*nUnused*/, const char* pszTitle,
                   int /*nUnusedToo*/)
{
    m_pfnWorker = pfnWorker;
    m_pUser = pUser;
    m_strTitle = pszTitle != nullptr ? pszTitle : "";
    m_bShowCancel = TRUE;
    m_nResult = 0;
    m_bAbort = false;
    DoModal();
    if (m_pThread == nullptr)
        return 0;
    // The window may be gone while the worker still runs; the worker uses this object until it
    // returns, so Run waits for it without a limit.
    WaitForWorker(INFINITE);
    WaitForSingleObject(m_pThread->m_hThread, INFINITE);
    delete m_pThread;
    m_pThread = nullptr;
    m_hWndProgress = nullptr;
    return m_nResult;
}

void XProgress::SetStatusText(const char* pszText)
{
    if (HWND hWnd = GetProgressWnd())
        ::SendDlgItemMessage(hWnd, IDC_PROGRESS_STATUS, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
    else
        m_strStatusText = pszText;
}

void XProgress::SetRange(int nMax)
{
    HWND hWnd = GetProgressWnd();
    if (hWnd == nullptr) {
        m_nPendingRange = nMax;
        return;
    }
    ::SendDlgItemMessage(hWnd, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, nMax);
    ::SendDlgItemMessage(hWnd, IDC_PROGRESS_BAR, PBM_SETPOS, 0, 0);
}

BOOL XProgress::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetDlgItemText(IDC_DIALOG_HEADING, "<h1>" + m_strTitle);
    if (!m_strStatusText.IsEmpty())
        SetDlgItemText(IDC_PROGRESS_STATUS, m_strStatusText);
    m_strStatusText.Empty();
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->ShowWindow(m_bShowCancel ? SW_SHOW : SW_HIDE);

    m_hWndProgress.store(m_hWnd, std::memory_order_release);
    if (m_nPendingRange >= 0)
        SetRange(m_nPendingRange);
    m_nPendingRange = -1;

    m_bRunning.store(true, std::memory_order_release);
    m_pThread = AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pThread == nullptr) {
        m_bRunning = false;
        EndDialog(0);
        return TRUE;
    }
    m_pThread->m_bAutoDelete = FALSE;
    m_pThread->ResumeThread();
    return TRUE;
}

UINT XProgress::ThreadProc(LPVOID pParam)
{
    auto* pDlg = static_cast<XProgress*>(pParam);
    const int nResult = pDlg->m_pfnWorker != nullptr ? pDlg->m_pfnWorker(pDlg->m_pUser, pDlg) : 0;
    pDlg->m_nResult.store(nResult, std::memory_order_release);
    ::PostMessage(pDlg->GetProgressWnd(), WM_COMMAND, ID_PROGRESS_DONE, 0);
    pDlg->m_bAbort = false;
    // Last: once running drops, the user-interface thread may let the object go.
    pDlg->m_bRunning.store(false, std::memory_order_release);
    return static_cast<UINT>(nResult);
}

void XProgress::OnCancel()
{
    if (!m_bRunning.load(std::memory_order_acquire)) {
        CNewDialog::OnCancel();
        return;
    }
    m_bAbort = true;
    if (CWnd* pCancel = GetDlgItem(IDCANCEL))
        pCancel->EnableWindow(FALSE);
}

void XProgress::OnProgressDone()
{
    EndDialog(m_nResult.load(std::memory_order_acquire));
}

void XProgress::OnDestroy()
{
    if (m_bRunning.load(std::memory_order_acquire)) {
        m_bAbort = true;
        if (WaitForWorker(kCloseWaitMs))
            m_bAbort = false;
    }
    CNewDialog::OnDestroy();
}

BOOL XProgress::WaitForWorker(DWORD dwLimit)
{
    const DWORD dwStart = GetTickCount();
    while (m_bRunning.load(std::memory_order_acquire)) {
        if (dwLimit != INFINITE && GetTickCount() - dwStart >= dwLimit)
            return FALSE;
        HANDLE hThread = m_pThread->m_hThread;
        const DWORD dwWait = MsgWaitForMultipleObjects(1, &hThread, FALSE, kWaitStepMs, QS_SENDMESSAGE);
        if (dwWait == WAIT_OBJECT_0 + 1) {
            // Peeking answers the messages sent to this thread, such as the worker's status line.
            MSG msg;
            ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        } else if (dwWait == WAIT_TIMEOUT) {
            // The step also moves a virtual clock, which real waits leave standing.
            Sleep(kWaitStepMs);
        }
    }
    return TRUE;
}
