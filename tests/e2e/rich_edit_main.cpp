// The end-to-end program of the rich-edit control: a frame on the desktop host whose client area
// is one rich-edit control, for a driver that types into it with the real keyboard. Its standard
// output tells the driver what happened, one line each:
//
//   at X Y       a screen point inside the control
//   ready        the frame is shown and the control has the focus
//   saved        F12 streamed the document out as RTF to the file named by the only argument
//   quit         the message loop ended
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/gtk/gtk_host.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"

namespace {

constexpr UINT k_textId = 1003;

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

DWORD write_to_file(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb)
{
    *pcb = LONG(std::fwrite(pbBuff, 1, std::size_t(cb), reinterpret_cast<std::FILE*>(dwCookie)));
    return *pcb == cb ? 0 : 1;
}

/// The control as an editor subclasses it: F12 saves the document and closes the frame.
class CTypingText : public CRichEditCtrl {
public:
    std::string m_strResultFile;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        if (nChar != VK_F12) {
            CRichEditCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
            return;
        }
        if (std::FILE* file = std::fopen(m_strResultFile.c_str(), "wb")) {
            EDITSTREAM stream { reinterpret_cast<DWORD_PTR>(file), 0, write_to_file };
            StreamOut(SF_RTF, stream);
            std::fclose(file);
            print_line("saved");
        }
        GetParent()->PostMessage(WM_CLOSE);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTypingText, CRichEditCtrl)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CTypingFrame : public CFrameWnd {
public:
    CTypingText m_wndText;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        CRect client;
        GetClientRect(client);
        return m_wndText.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, client, this,
                   k_textId)
            ? 0
            : -1;
    }

    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CFrameWnd::OnSize(nType, cx, cy);
        if (m_wndText.m_hWnd)
            m_wndText.MoveWindow(0, 0, cx, cy);
    }

    afx_msg void OnSetFocus(CWnd*) { m_wndText.SetFocus(); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTypingFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

class CTypingApp : public CWinApp {
public:
    explicit CTypingApp(const char* pszResultFile) : m_strResultFile(pszResultFile) {}

    BOOL InitInstance() override
    {
        AfxInitRichEdit2();
        auto* frame = new CTypingFrame;
        frame->m_wndText.m_strResultFile = m_strResultFile;
        if (!frame->Create(nullptr, "Scrivlo rich edit", WS_OVERLAPPEDWINDOW, CRect(100, 80, 620, 440)))
            return FALSE;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        frame->m_wndText.SetFocus();
        CRect text;
        frame->m_wndText.GetWindowRect(text);
        print_line("at " + std::to_string(text.left + 40) + " " + std::to_string(text.top + 20));
        print_line("ready");
        return TRUE;
    }

    int ExitInstance() override
    {
        print_line("quit");
        return CWinApp::ExitInstance();
    }

private:
    std::string m_strResultFile;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESULT.rtf\n", argv[0]);
        return 2;
    }
    std::string error;
    std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
    if (!host) {
        std::fprintf(stderr, "rich edit: %s\n", error.c_str());
        return 1;
    }
    platform::host::install_host(std::move(host));
    CTypingApp app(argv[1]);
    return AfxWinMain(argc, argv);
}
