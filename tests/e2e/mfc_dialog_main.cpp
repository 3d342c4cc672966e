// The end-to-end program on the MFC layer: a frame whose F3 accelerator runs a modal dialog from a
// template with two DDX fields, and whose right-click menu posts the chosen command. It logs what
// happens, one line each, for the driver to wait for:
//
//   ready                 the frame is shown
//   item X Y              centre of the second item of the open pop-up menu, on the screen
//   command ID            a command reached the frame
//   dialog shown          the dialog ran OnInitDialog
//   ddx NAME|CITY         the dialog's members after DoModal
//   result N              DoModal's result
//   owner click           a left click reached the frame (never while the dialog runs)
//   quit                  the message loop ended
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/gtk/gtk_host.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/win_app.h"
#include "tests/e2e/fixtures/mfc_dialog.h"

namespace {

void log_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

class CNameDlg : public CDialog {
public:
    explicit CNameDlg(CWnd* pParent) : CDialog(IDD_E2E_NAME, pParent) {}

    CString m_strName;
    CString m_strCity;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_E2E_NAME, m_strName);
        DDX_Text(pDX, IDC_E2E_CITY, m_strCity);
    }

    BOOL OnInitDialog() override
    {
        BOOL result = CDialog::OnInitDialog();
        log_line("dialog shown");
        return result;
    }
};

class CDemoFrame : public CFrameWnd {
protected:
    afx_msg void OnLButtonDown(UINT, CPoint) { log_line("owner click"); }

    afx_msg void OnRButtonUp(UINT, CPoint point)
    {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_E2E_FIRST, "&Erster");
        menu.AppendMenu(MF_STRING, ID_E2E_SECOND, "&Zweiter");
        ClientToScreen(&point);
        // Timers keep running inside the menu's loop: the first one reports where the item is.
        m_hTracked = menu.GetSafeHmenu();
        SetTimer(1, 100, nullptr);
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
        KillTimer(1);
        m_hTracked = nullptr;
        menu.DestroyMenu();
    }

    afx_msg void OnTimer(UINT_PTR)
    {
        RECT item {};
        if (m_hTracked && ::GetMenuItemRect(nullptr, m_hTracked, 1, &item) && item.right > item.left) {
            KillTimer(1);
            log_line("item " + std::to_string((item.left + item.right) / 2) + " "
                + std::to_string((item.top + item.bottom) / 2));
        }
    }

    afx_msg void OnChoice(UINT nID) { log_line("command " + std::to_string(nID)); }

    afx_msg void OnOpen()
    {
        CNameDlg dialog(this);
        INT_PTR result = dialog.DoModal();
        log_line(std::string("ddx ") + static_cast<LPCSTR>(dialog.m_strName) + "|"
            + static_cast<LPCSTR>(dialog.m_strCity));
        log_line("result " + std::to_string(result));
    }

    DECLARE_MESSAGE_MAP()

private:
    HMENU m_hTracked = nullptr;
};

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
    ON_COMMAND(ID_E2E_OPEN, &CDemoFrame::OnOpen)
    ON_COMMAND_RANGE(ID_E2E_FIRST, ID_E2E_SECOND, &CDemoFrame::OnChoice)
END_MESSAGE_MAP()

class CDemoApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        auto* frame = new CDemoFrame;
        if (!frame->LoadFrame(IDR_E2E_FRAME, WS_OVERLAPPEDWINDOW))
            return FALSE;
        m_pMainWnd = frame;
        frame->SetWindowPos(nullptr, 100, 80, 520, 360, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        log_line("ready");
        return TRUE;
    }

    int ExitInstance() override
    {
        log_line("quit");
        return CWinApp::ExitInstance();
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
    if (!host) {
        std::fprintf(stderr, "demo: %s\n", error.c_str());
        return 1;
    }
    platform::host::install_host(std::move(host));
    CDemoApp app;
    return AfxWinMain(argc, argv);
}
