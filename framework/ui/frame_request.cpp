#include "framework/ui/frame_request.h"

#include <memory>
#include <mutex>

namespace {

// The gate and every post that passes it are one step under this lock, so a post either lands
// in the queue before the frame drains it or does not happen at all.
std::mutex g_gateMutex;
bool g_bGateOpen = false;

} // namespace

void OpenFrameRequestGate()
{
    const std::scoped_lock lock(g_gateMutex);
    g_bGateOpen = true;
}

void CloseFrameRequestGate(HWND hWndFrame)
{
    {
        const std::scoped_lock lock(g_gateMutex);
        g_bGateOpen = false;
    }
    MSG msg;
    while (::PeekMessage(&msg, hWndFrame, WM_FRAME_REQUEST, WM_FRAME_REQUEST, PM_REMOVE))
        delete reinterpret_cast<XJsonValue*>(msg.lParam);
}

BOOL IsFrameRequestGateOpen()
{
    const std::scoped_lock lock(g_gateMutex);
    return g_bGateOpen;
}

BOOL PostLiveMessage(const XJsonValue& message)
{
    CWinThread* pThread = AfxGetThread();
    CWnd* pMainWnd = pThread != nullptr ? pThread->GetMainWnd() : nullptr;
    const HWND hWndMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    if (hWndMain == nullptr)
        return FALSE;
    const std::scoped_lock lock(g_gateMutex);
    if (!g_bGateOpen)
        return FALSE;
    std::unique_ptr<XJsonValue> pCopy(XJsonValue::New());
    if (pCopy == nullptr)
        return FALSE;
    pCopy->Assign(message);
    if (!::PostMessage(hWndMain, WM_FRAME_REQUEST, ID_LIVEMESSAGE, reinterpret_cast<LPARAM>(pCopy.get())))
        return FALSE;
    pCopy.release();
    return TRUE;
}
