#include "framework/online/worker_thread.h"

struct WorkerThread::State {
    WorkerCallback callback;
    std::atomic<bool> bAbort {false};
    std::atomic<bool> bRunning {false};
    /// Written by the thread before it clears bRunning (release), read after it is clear.
    int nResult = 0;
    /// Set by whichever of owner and thread lets go of the thread object first; the second
    /// deletes it.
    std::atomic<bool> bThreadLetGo {false};
};

WorkerThread::~WorkerThread()
{
    Stop();
    ReleaseThread();
}

BOOL WorkerThread::Start(WorkerCallback callback)
{
    if (IsRunning())
        return FALSE;
    ReleaseThread();
    // A fresh state per thread: a thread that an earlier owner gave up on keeps its own.
    m_pState = std::make_shared<State>();
    m_pState->callback = std::move(callback);
    m_pState->bRunning.store(true, std::memory_order_release);
    auto* pShare = new std::shared_ptr<State>(m_pState);
    m_pThread = AfxBeginThread(ThreadMain, pShare, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (m_pThread == nullptr) {
        delete pShare;
        m_pState->bRunning.store(false, std::memory_order_release);
        return FALSE;
    }
    m_pThread->m_bAutoDelete = FALSE;
    m_pThread->ResumeThread();
    return TRUE;
}

UINT WorkerThread::ThreadMain(LPVOID pParam)
{
    const std::unique_ptr<std::shared_ptr<State>> pShare(static_cast<std::shared_ptr<State>*>(pParam));
    State& state = **pShare;
    const int nResult = state.callback(state.bAbort);
    state.bAbort = false;
    state.nResult = nResult;
    state.bRunning.store(false, std::memory_order_release);
    // The platform reads the flag on this thread once this function returned.
    if (state.bThreadLetGo.exchange(true))
        AfxGetThread()->m_bAutoDelete = TRUE;
    return static_cast<UINT>(nResult);
}

void WorkerThread::Stop()
{
    if (!IsRunning())
        return;
    m_pState->bAbort = true;
    const DWORD dwStart = GetTickCount();
    while (m_pState->bRunning.load(std::memory_order_acquire) && GetTickCount() - dwStart < StopLimitMs)
        Sleep(StopStepMs);
    if (!m_pState->bRunning.load(std::memory_order_acquire))
        m_pState->bAbort = false;
}

BOOL WorkerThread::IsRunning() const
{
    return m_pState && m_pState->bRunning.load(std::memory_order_acquire);
}

BOOL WorkerThread::IsAborted() const
{
    return m_pState && m_pState->bAbort.load();
}

int WorkerThread::GetResult() const
{
    return m_pState && !m_pState->bRunning.load(std::memory_order_acquire) ? m_pState->nResult : 0;
}

void WorkerThread::ReleaseThread()
{
    if (m_pThread == nullptr)
        return;
    // The thread has passed its last look at the record: it is about to end, and its handle is
    // signalled once nothing of the object is touched any more.
    if (m_pState->bThreadLetGo.exchange(true)) {
        WaitForSingleObject(m_pThread->m_hThread, INFINITE);
        delete m_pThread;
    }
    m_pThread = nullptr;
}
