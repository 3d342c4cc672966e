#pragma once

// A stand-in for the main frame, for the senders' tests: it opens the request gate when it is
// created (a test that needs the frame's closing does it itself), answers ID_MESSAGEBOX and ID_LIVEMESSAGE with what the
// test's handlers return and deletes the value, as the frame does in every case.

#include <functional>

#include "framework/ui/frame_request.h"
#include "platform/mfc/mfc.h"

class CFrameRequestWnd : public CWnd {
public:
    /// Receives the value of each ID_MESSAGEBOX request on the window's thread; its result is the
    /// answer.
    std::function<int(XJsonValue&)> m_onMessageBox;
    /// Receives the value of each ID_LIVEMESSAGE request.
    std::function<void(XJsonValue&)> m_onLiveMessage;

    /// A visible top-level window, as a main window is.
    BOOL CreateTop()
    {
        if (!CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr))
            return FALSE;
        OpenFrameRequestGate();
        return TRUE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_FRAME_REQUEST)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* pValue = reinterpret_cast<XJsonValue*>(lParam);
        if (pValue == nullptr)
            return 0;
        int nResult = 0;
        if (wParam == ID_MESSAGEBOX && m_onMessageBox)
            nResult = m_onMessageBox(*pValue);
        else if (wParam == ID_LIVEMESSAGE && m_onLiveMessage)
            m_onLiveMessage(*pValue);
        delete pValue;
        return nResult;
    }
};
