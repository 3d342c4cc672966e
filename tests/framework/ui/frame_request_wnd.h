#pragma once

// A stand-in for the main frame, whose own handler of WM_FRAME_REQUEST comes with the frame: it
// answers ID_MESSAGEBOX with what the test's handler returns and deletes the value, as the frame
// does in every case.

#include <functional>

#include "framework/ui/send_json_message_box.h"
#include "platform/mfc/mfc.h"

class CFrameRequestWnd : public CWnd {
public:
    /// Receives the value of each ID_MESSAGEBOX request on the window's thread; its result is the
    /// answer.
    std::function<int(XJsonValue&)> m_onMessageBox;

    /// A visible top-level window, as a main window is.
    BOOL CreateTop() { return CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_FRAME_REQUEST)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* pValue = reinterpret_cast<XJsonValue*>(lParam);
        if (pValue == nullptr)
            return 0;
        const int nResult = wParam == ID_MESSAGEBOX && m_onMessageBox ? m_onMessageBox(*pValue) : 0;
        delete pValue;
        return nResult;
    }
};
