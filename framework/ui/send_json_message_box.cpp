#include "framework/ui/send_json_message_box.h"

#include "framework/ui/frame_request.h"

int SendJsonMessageBox(const XJsonValue& box)
{
    CWinThread* pThread = AfxGetThread();
    CWnd* pMainWnd = pThread != nullptr ? pThread->GetMainWnd() : nullptr;
    const HWND hWndMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    if (hWndMain == nullptr || !::IsWindow(hWndMain))
        return 0;
    // Only a check: the send blocks until the user answers, far too long to hold the gate, and a
    // frame that closes meanwhile either still handles the request or leaves it undelivered.
    if (!IsFrameRequestGateOpen())
        return 0;
    XJsonValue* pCopy = XJsonValue::New();
    if (pCopy == nullptr)
        return 0;
    pCopy->Assign(box);
    // The window may die between the test above and the send; the layer then answers that the
    // message was never delivered, and nobody else will free the copy.
    ::SetLastError(ERROR_SUCCESS);
    const LRESULT lResult = ::SendMessage(hWndMain, WM_FRAME_REQUEST, ID_MESSAGEBOX, reinterpret_cast<LPARAM>(pCopy));
    if (lResult == 0 && ::GetLastError() == ERROR_INVALID_WINDOW_HANDLE) {
        delete pCopy;
        return 0;
    }
    return int(lResult);
}
