// The end-to-end program of the framework's dialogs: the framework dialog gallery, converted, as a
// modal dialog on the desktop host in the Metro look with its icon sets, for a driver that works
// it with the real mouse and keyboard. Its standard output tells the driver where to aim and what
// happened, one line each:
//
//   at NAME X Y          a screen point: name-edit, pane-collapse and pane-expand (the help pane's
//                        button, expanded and collapsed), link (the link of the "<htext>" item)
//   bitmap W H           the bitmap static's client size
//   metrics H W          the dialog's text height and character width
//   ready                the dialog is shown and the message loop runs
//   width W              the dialog window's width, at the start and after every change
//   pane TEXT            the help pane's text, whenever it changes
//   focus ID             the control id of the focus window, whenever it changes
//   command ID CODE      a WM_COMMAND from a control (CODE is the notification), or from a posted
//                        command without a control (CODE "posted")
//   result N             DoModal's result
//
// The message boxes of the framework follow the gallery (see the end of InitInstance).
#include <cstdio>
#include <memory>
#include <string>

#include "framework/controls/theme_tables.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/new_dialog.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "resources/resource.h"
#include "tests/framework/ui/fixtures/dialog_gallery.h"

namespace {

constexpr UINT_PTR k_reportTimer = 1;

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

void print_point(const std::string& name, CPoint point)
{
    print_line("at " + name + " " + std::to_string(point.x) + " " + std::to_string(point.y));
}

/// The gallery that reports where to aim and what arrives.
class CFrameworkGalleryDlg : public CNewDialog {
public:
    CFrameworkGalleryDlg() : CNewDialog(IDD_DIALOG_GALLERY, nullptr) {}

protected:
    BOOL OnInitDialog() override
    {
        const BOOL bResult = CNewDialog::OnInitDialog();
        CRect rcBitmap;
        GetDlgItem(IDC_DG_BITMAP)->GetClientRect(&rcBitmap);
        print_line("bitmap " + std::to_string(rcBitmap.Width()) + " " + std::to_string(rcBitmap.Height()));
        print_line("metrics " + std::to_string(m_TextHeight) + " " + std::to_string(m_CharWidth));
        SetTimer(k_reportTimer, 50, nullptr);
        return bResult;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const UINT nID = LOWORD(wParam);
        if (nID != IDOK && nID != IDCANCEL)
            print_line("command " + std::to_string(nID) + " " +
                       (lParam == 0 ? std::string("posted") : std::to_string(HIWORD(wParam))));
        return CNewDialog::OnCommand(wParam, lParam);
    }

    // The first tick comes after the dialog was placed and shown; what changed since the last tick
    // is reported at the next.
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != k_reportTimer) {
            CNewDialog::OnTimer(nIDEvent);
            return;
        }
        if (!m_bReady) {
            m_bReady = true;
            PrintTargets();
            print_line("ready");
        }
        Report();
    }

    void OnCancel() override
    {
        Report();
        CNewDialog::OnCancel();
    }

    DECLARE_MESSAGE_MAP()

private:
    void PrintTargets()
    {
        CRect rc;
        GetDlgItem(IDC_DG_NAME_EDIT)->GetWindowRect(&rc);
        print_point("name-edit", rc.CenterPoint());
        m_HelpPane.GetWindowRect(&rc);
        print_point("pane-collapse", CPoint(rc.right - 9, rc.top + 9));
        print_point("pane-expand", CPoint(rc.left + 9, rc.top + 9));
        // The markup text has been drawn by the first tick, so its link has its place.
        auto* pLinkText = static_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(IDC_DG_HTEXT)->m_hWnd));
        CRect rcLink;
        if (pLinkText != nullptr && pLinkText->GetLinkRect(0, &rcLink)) {
            pLinkText->ClientToScreen(&rcLink);
            print_point("link", rcLink.CenterPoint());
        }
    }

    void Report()
    {
        CRect rc;
        GetWindowRect(&rc);
        if (rc.Width() != m_nWidth) {
            m_nWidth = rc.Width();
            print_line("width " + std::to_string(m_nWidth));
        }
        CString strPane;
        m_HelpPane.GetWindowText(strPane);
        if (strPane != m_strPane) {
            m_strPane = strPane;
            print_line("pane " + std::string(strPane));
        }
        CWnd* pFocus = GetFocus();
        const int nFocus = pFocus != nullptr ? pFocus->GetDlgCtrlID() : 0;
        if (nFocus != m_nFocus) {
            m_nFocus = nFocus;
            print_line("focus " + std::to_string(nFocus));
        }
    }

    bool m_bReady = false;
    int m_nWidth = 0;
    int m_nFocus = -2;
    CString m_strPane = "-";
};

BEGIN_MESSAGE_MAP(CFrameworkGalleryDlg, CNewDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CFrameworkDialogApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
        // The templates and help texts are a module of their own; the artwork is the program's.
        AfxSetResourceHandle(::GetModuleHandleA("dialog_gallery"));
        CFrameworkGalleryDlg gallery;
        print_line("result " + std::to_string(gallery.DoModal()));

        // The framework's message boxes come here.
        return FALSE;
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
    if (!host) {
        std::fprintf(stderr, "framework dialogs: %s\n", error.c_str());
        return 1;
    }
    platform::host::install_host(std::move(host));
    CFrameworkDialogApp app;
    return AfxWinMain(argc, argv);
}
