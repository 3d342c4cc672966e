#pragma once

// CWinThread: a thread with a message loop. The application object is the user-interface
// thread's; AfxBeginThread starts workers. The loop runs OnIdle while the queue is empty, routes
// each message through the PreTranslateMessage walk and dispatches it.

#include <optional>

#include "platform/mfc/cmd_target.h"
#include "platform/win32/base/files.h"
#include "platform/win32/user/messages.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);

inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;

inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;
inline constexpr int THREAD_PRIORITY_IDLE = -15;

/// A thread of the program and its message loop.
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    /// A worker running pfnThreadProc(pParam); start it with CreateThread.
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    /// Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread. FALSE when it could
    /// not be started.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    /// Lets a thread created suspended run once its suspend count reaches 0; returns the count
    /// before (0 for a thread that runs already), (DWORD)-1 for a thread never created.
    DWORD ResumeThread();
    /// Adds to the suspend count of a thread that has not started running yet; (DWORD)-1 once it
    /// runs (a running thread is never stopped from outside).
    DWORD SuspendThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    operator HANDLE() const { return m_hThread; }

    /// The thread's main window: m_pMainWnd, else (a worker) the application's main window.
    virtual CWnd* GetMainWnd();

    virtual BOOL InitInstance();
    /// The message loop: OnIdle(0), OnIdle(1)... while the queue is empty and OnIdle returns
    /// TRUE, then waits; the count starts again after any message IsIdleMessage accepts. Ends
    /// with ExitInstance's result at WM_QUIT.
    virtual int Run();
    /// Walks the PreTranslateMessage tree from the message's window to its top-level (or the
    /// main window) and then asks the main window; TRUE when one of them handled it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    /// Gets, translates and dispatches one message; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    /// lCount 0: WM_IDLEUPDATECMDUI to the main window and its permanent descendants, TRUE.
    /// lCount 1: the thread's temporary window, menu, DC and GDI objects are deleted, FALSE.
    virtual BOOL OnIdle(LONG lCount);
    /// Whether a message restarts the idle count: not WM_PAINT, not 0x0118 and not a mouse move
    /// at the position of the last one.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    /// Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    /// Signalled when the thread has ended.
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    MSG m_msgCur {};
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

protected:
    /// The position of the last mouse move, for IsIdleMessage.
    POINT m_ptCursorLast {};
    UINT m_nMsgLast = 0;
};

/// Starts a worker thread running pfnThreadProc(pParam); its CWinThread deletes itself at the
/// end unless m_bAutoDelete is cleared before it runs (CREATE_SUSPENDED). NULL when the thread
/// cannot be started.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
/// Ends the calling worker thread with the exit code (its thread object is deleted with
/// bDelete). Only valid on a thread started by AfxBeginThread.
[[noreturn]] void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
/// The calling thread's object: the worker's CWinThread, the application on the thread that
/// runs it, NULL on any other thread.
CWinThread* AfxGetThread();
/// The main window of the calling thread's object, NULL without one.
CWnd* AfxGetMainWnd();
/// One round of the calling thread's loop (CWinThread::PumpMessage); FALSE at WM_QUIT.
BOOL AfxPumpMessage();
/// Posts WM_QUIT to the calling thread.
void AfxPostQuitMessage(int nExitCode);

namespace platform::mfc {

/// Makes the next thread start fail (AfxBeginThread returns NULL), for tests of that path.
void fail_next_thread_start();
/// The exit code of a thread AfxBeginThread started and that has ended: its procedure's result,
/// AfxEndThread's code, or (DWORD)-1 when an exception ended it. nullopt while unknown.
std::optional<DWORD> thread_exit_code(DWORD thread_id);
/// Makes `thread` the calling thread's object (AfxGetThread) and returns the previous one.
CWinThread* set_current_thread(CWinThread* thread);

} // namespace platform::mfc
