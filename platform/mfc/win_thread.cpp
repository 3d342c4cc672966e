/*
 * Runs each thread started by CreateThread on a detached std::thread held at a start gate by a
 * shared ThreadStart record. CreateThread registers the record by object and waits until the new
 * thread reports its id. ResumeThread and SuspendThread change the gate's count until the thread
 * passes it. m_hThread is a manual-reset event that the thread sets when it ends, after recording
 * its exit code in a table kept by thread id. AfxEndThread unwinds by throwing a request that
 * ThreadStart::run catches. A thread-local pointer lets AfxGetThread, GetMainWnd, OnIdle and
 * PreTranslateMessage find the calling thread's object.
 */
#include "platform/mfc/win_thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mfc/exception.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/base/system.h"
#include "platform/win32/base/waits.h"
#include "platform/win32/user/input.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

/// The calling thread's object; plain data, so it is usable while the thread's other state is
/// torn down.
thread_local CWinThread* t_current_thread = nullptr;

// CreateThread clears this flag with exchange, so one call to fail_next_thread_start fails exactly
// one start.
std::atomic<bool> g_fail_next_start { false };

std::mutex& exit_codes_mutex()
{
    // Function-local statics are built on first use, so threads started during static
    // initialisation still find them.
    static std::mutex mutex;
    return mutex;
}

std::map<DWORD, DWORD>& exit_codes()
{
    // Entries stay after their thread ends; a later thread that gets the same id replaces the
    // code.
    static std::map<DWORD, DWORD> codes;
    return codes;
}

/// Thrown by AfxEndThread to leave the thread's procedure through its destructors.
struct EndThreadRequest {
    // The exit code given to AfxEndThread.
    DWORD code;
    // False keeps the thread object alive even when m_bAutoDelete is set.
    bool delete_object;
};

template <class Member>
Member as(AFX_PMSG pfn)
{
    // std::bit_cast compiles only when the stored AFX_PMSG and the target member-pointer type have
    // the same size.
    return std::bit_cast<Member>(pfn);
}

} // namespace

namespace platform::mfc {

/// The start-up handshake of a worker: its id, then the suspend count that holds it back.
struct ThreadStart {
    std::mutex mutex;
    std::condition_variable changed;
    // Written by the new thread before it waits, so CreateThread can return with m_nThreadID set.
    DWORD thread_id = 0;
    bool id_known = false;
    // The thread passes the gate only at 0; CREATE_SUSPENDED starts it at 1.
    DWORD suspend_count = 0;
    // Set once past the gate; from then on SuspendThread refuses.
    bool running = false;

    static void run(CWinThread* thread, std::shared_ptr<ThreadStart> start);
};

void ThreadStart::run(CWinThread* thread, std::shared_ptr<ThreadStart> start)
{
    {
        std::unique_lock lock(start->mutex);
        start->thread_id = ::GetCurrentThreadId();
        start->id_known = true;
        start->changed.notify_all();
        // The wait releases the lock, so CreateThread and ResumeThread can take it; ResumeThread
        // wakes this wait when the count reaches 0.
        start->changed.wait(lock, [&] { return start->suspend_count == 0; });
        start->running = true;
    }
    t_current_thread = thread;
    // The thread's queue exists from the start, so PostThreadMessage to it never fails.
    MSG probe;
    ::PeekMessageA(&probe, nullptr, 0, 0, PM_NOREMOVE);
    DWORD code = 0;
    bool delete_object = true;
    try {
        // Without a procedure the object's own loop runs; an InitInstance that returns FALSE goes
        // straight to ExitInstance.
        if (thread->m_pfnThreadProc != nullptr)
            code = thread->m_pfnThreadProc(thread->m_pThreadParams);
        else
            code = static_cast<DWORD>(thread->InitInstance() ? thread->Run() : thread->ExitInstance());
    } catch (const EndThreadRequest& request) {
        code = request.code;
        delete_object = request.delete_object;
    } catch (CException* e) {
        std::fprintf(stderr, "scrivlo: %s ended worker thread %u\n", e->GetRuntimeClass()->m_lpszClassName,
                     static_cast<unsigned>(::GetCurrentThreadId()));
        e->Delete();
        code = static_cast<DWORD>(-1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scrivlo: exception ended worker thread %u: %s\n",
                     static_cast<unsigned>(::GetCurrentThreadId()), e.what());
        code = static_cast<DWORD>(-1);
    } catch (...) {
        std::fprintf(stderr, "scrivlo: exception ended worker thread %u\n",
                     static_cast<unsigned>(::GetCurrentThreadId()));
        code = static_cast<DWORD>(-1);
    }
    {
        // Recorded before the event is set, so a waiter woken by m_hThread finds the code in
        // thread_exit_code.
        std::scoped_lock lock(exit_codes_mutex());
        exit_codes()[::GetCurrentThreadId()] = code;
    }
    delete_temp_maps();
    t_current_thread = nullptr;
    // Once the handle is signalled the owner of a thread object that is not auto-deleting may
    // delete it: nothing of the object is touched after that.
    HANDLE done = thread->m_hThread;
    if (delete_object && thread->m_bAutoDelete) {
        // Cleared before Delete so that the destructor does not close the event; it is closed here
        // after being set.
        thread->m_hThread = nullptr;
        thread->Delete();
        ::SetEvent(done);
        ::CloseHandle(done);
    } else {
        ::SetEvent(done);
    }
}

void fail_next_thread_start()
{
    g_fail_next_start = true;
}

std::optional<DWORD> thread_exit_code(DWORD thread_id)
{
    // Codes are recorded only as a thread ends, so a running or unknown thread gives nullopt.
    std::scoped_lock lock(exit_codes_mutex());
    auto found = exit_codes().find(thread_id);
    if (found == exit_codes().end())
        return std::nullopt;
    return found->second;
}

CWinThread* set_current_thread(CWinThread* thread)
{
    // The previous object is returned so that the caller can put it back.
    CWinThread* previous = t_current_thread;
    t_current_thread = thread;
    return previous;
}

} // namespace platform::mfc

namespace {
/// The start state of threads created by CreateThread, by object.
std::mutex& starts_mutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<const CWinThread*, std::shared_ptr<platform::mfc::ThreadStart>>& starts()
{
    // Keyed by object and erased in the destructor, so Resume and Suspend on a destroyed or
    // never-started object find nothing.
    static std::map<const CWinThread*, std::shared_ptr<platform::mfc::ThreadStart>> map;
    return map;
}

std::shared_ptr<platform::mfc::ThreadStart> start_of(const CWinThread* thread)
{
    std::scoped_lock lock(starts_mutex());
    auto found = starts().find(thread);
    // A copy of the shared_ptr is taken under the lock, so the record outlives a concurrent erase.
    return found == starts().end() ? nullptr : found->second;
}
} // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    {
        std::scoped_lock lock(starts_mutex());
        // After this, ResumeThread and SuspendThread return (DWORD)-1 for this address.
        starts().erase(this);
    }
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    if (t_current_thread == this)
        t_current_thread = nullptr;
}

// The stack size and security attributes are unnamed and take no part.
BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT, LPSECURITY_ATTRIBUTES)
{
    if (g_fail_next_start.exchange(false)) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // A manual-reset event stays signalled once set, so every waiter sees the end, including waits
    // that start afterwards.
    m_hThread = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_hThread == nullptr)
        return FALSE;
    // A worker takes the application's main window as it stands at creation.
    if (m_pMainWnd == nullptr) {
        if (CWinApp* app = AfxGetApp())
            m_pMainWnd = app->m_pMainWnd;
    }
    auto start = std::make_shared<platform::mfc::ThreadStart>();
    start->suspend_count = (dwCreateFlags & CREATE_SUSPENDED) ? 1 : 0;
    {
        std::scoped_lock lock(starts_mutex());
        starts()[this] = start;
    }
    try {
        // The thread's own copy of the shared_ptr keeps the record alive after the object erases
        // it.
        std::thread(&platform::mfc::ThreadStart::run, this, start).detach();
    } catch (const std::system_error&) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    std::unique_lock lock(start->mutex);
    // Waits only for the id, not for the thread to pass the gate; a thread started with
    // CREATE_SUSPENDED stays blocked in ThreadStart::run.
    start->changed.wait(lock, [&] { return start->id_known; });
    m_nThreadID = start->thread_id;
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    std::shared_ptr<platform::mfc::ThreadStart> start = start_of(this);
    if (!start)
        return static_cast<DWORD>(-1);
    std::scoped_lock lock(start->mutex);
    DWORD previous = start->suspend_count;
    // A count of 2 returns 2 and leaves 1 without waking; a count of 1 returns 1, leaves 0 and
    // wakes the thread; a count of 0 returns 0.
    if (start->suspend_count > 0 && --start->suspend_count == 0)
        start->changed.notify_all();
    return previous;
}

DWORD CWinThread::SuspendThread()
{
    std::shared_ptr<platform::mfc::ThreadStart> start = start_of(this);
    if (!start)
        return static_cast<DWORD>(-1);
    std::scoped_lock lock(start->mutex);
    if (start->running)
        return static_cast<DWORD>(-1);
    // Returns the count before the increment: 0 becomes 1 and returns 0.
    return start->suspend_count++;
}

int CWinThread::GetThreadPriority()
{
    return THREAD_PRIORITY_NORMAL;
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    // Every thread runs at the normal priority; the levels exist for the callers' sake.
    return nPriority >= THREAD_PRIORITY_IDLE && nPriority <= THREAD_PRIORITY_TIME_CRITICAL;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Before CreateThread, m_nThreadID is 0.
    return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
}

CWnd* CWinThread::GetMainWnd()
{
    if (m_pMainWnd != nullptr)
        return m_pMainWnd;
    CWinApp* app = AfxGetApp();
    // The application itself gives null here instead of returning its own unset window.
    return app != nullptr && app != this ? app->m_pMainWnd : nullptr;
}

BOOL CWinThread::InitInstance()
{
    // A CWinThread with neither a procedure nor an override of this ends at once through
    // ExitInstance.
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

int CWinThread::Run()
{
    bool idle = true;
    LONG idle_count = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message queued. With an empty queue, OnIdle(0) returns TRUE and
        // OnIdle(1) returns FALSE, so the loop then blocks in GetMessageA.
        while (idle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle_count++))
                idle = false;
        }
        do {
            // GetMessageA in PumpMessage waits here once idling has stopped.
            if (!PumpMessage())
                return ExitInstance();
            // A new mouse position or most other messages start the idle passes again from 0.
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idle_count = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    // WM_KICKIDLE is removed but neither filtered nor dispatched.
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd == nullptr) {
        // A thread message: the thread's own map (ON_THREAD_MESSAGE).
        const AFX_MSGMAP_ENTRY* entry = platform::mfc::find_message_entry(GetMessageMap(), pMsg->message, 0, 0);
        // Only entries with the thread-message signature are called; any other match falls through
        // to FALSE.
        if (entry != nullptr && entry->nSig == SCRIVLO_MSG_SIG(ThreadWL)) {
            (this->*as<void (CWinThread::*)(WPARAM, LPARAM)>(entry->pfn))(pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
        return FALSE;
    }
    CWnd* main = GetMainWnd();
    // The walk goes from the message's window upward and stops at the main window's handle.
    if (CWnd::WalkPreTranslateTree(main == nullptr ? nullptr : main->m_hWnd, pMsg))
        return TRUE;
    // A modeless top-level of its own still reaches the main window's accelerators last.
    if (main != nullptr && main->m_hWnd != nullptr) {
        HWND top = pMsg->hwnd;
        // Climbs past WS_CHILD windows to the top-level window that holds the target.
        while (top != nullptr && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD))
            top = ::GetParent(top);
        // The main window object is asked only while it is still the permanent object for its
        // handle.
        if (top != main->m_hWnd && CWnd::FromHandlePermanent(main->m_hWnd) == main)
            return main->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* main = GetMainWnd();
        if (main != nullptr && main->m_hWnd != nullptr && CWnd::FromHandlePermanent(main->m_hWnd) == main) {
            // The main window gets the update first, through its own procedure, then every
            // descendant.
            AfxCallWndProc(main, main->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // From the second pass on, the temporary objects are freed and idling stops until an idle
    // message arrives.
    platform::mfc::delete_temp_maps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Two WM_MOUSEMOVE messages at (10, 20) in a row: the second does not restart the idle
        // count.
        if (pMsg->message == m_nMsgLast && pMsg->pt.x == m_ptCursorLast.x && pMsg->pt.y == m_ptCursorLast.y)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // 0x0118 is the caret's blink timer.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    auto* thread = new CWinThread(pfnThreadProc, pParam);
    // Always created suspended, so the priority is set and the caller can clear m_bAutoDelete
    // before the procedure runs.
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    // ThreadStart::run catches this and uses the code and the delete flag.
    throw EndThreadRequest { nExitCode, bDelete != FALSE };
}

CWinThread* AfxGetThread()
{
    if (t_current_thread != nullptr)
        return t_current_thread;
    CWinApp* app = AfxGetApp();
    // The application counts only on the thread that recorded its id.
    if (app != nullptr && app->m_nThreadID == ::GetCurrentThreadId())
        return app;
    return nullptr;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread == nullptr ? nullptr : thread->GetMainWnd();
}

BOOL AfxPumpMessage()
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PumpMessage();
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0))
        return FALSE;
    // Without a thread object the walk has no main window to stop at.
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

void AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}
