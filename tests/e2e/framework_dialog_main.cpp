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
// The message boxes of the framework follow the gallery (see the end of InitInstance), shown over
// a stand-in main window that answers a worker's WM_FRAME_REQUEST as the main frame will:
//
//   box shown N          box N is up (1: Yes/No with No as default, 2: counting down from 2
//                        seconds, 3: asked for by a worker thread); "at box-ok" (its first
//                        button) and "at box-blank" (its background, which a click focuses) come
//                        just before
//   box result N ANSWER  what box N answered
//   box worker ANSWER    what the worker's box answered, as the worker received it
#include <cstdio>
#include <memory>
#include <string>

#include "framework/base/file_error.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/frame_request.h"
#include "framework/ui/html_text_ctrl.h"
#include "framework/ui/new_dialog.h"
#include "framework/ui/send_json_message_box.h"
#include "framework/ui/show_file_error_uni_box.h"
#include "framework/ui/uni_box_dlg.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "resources/resource.h"
#include "tests/framework/ui/fixtures/dialog_gallery.h"

namespace {

constexpr UINT_PTR k_reportTimer = 1;
constexpr UINT_PTR k_boxTimer = 2;
constexpr UINT k_boxInterval = 100;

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

/// The number of the message box the driver is to see next, and the last one reported.
int g_nBox = 0;
HWND g_hReportedBox = nullptr;

void print_box_point(const char* pszName, int x, int y)
{
    print_line(std::string("at ") + pszName + " " + std::to_string(x) + " " + std::to_string(y));
}

/// Says once per message box that it is up and where to aim.
void WatchBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND hBox = ::GetActiveWindow();
    if (hBox == nullptr || hBox == g_hReportedBox || ::GetDlgItem(hBox, IDC_UNI_BOX_VIEW) == nullptr)
        return;
    g_hReportedBox = hBox;
    RECT rc {};
    ::GetWindowRect(::GetDlgItem(hBox, IDC_UNI_BOX_BUTTON1), &rc);
    print_box_point("box-ok", (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    // The bottom left corner of the client area is background below the text: no control takes
    // the click.
    ::GetClientRect(hBox, &rc);
    POINT corner {rc.left + 4, rc.bottom - 4};
    ::ClientToScreen(hBox, &corner);
    print_box_point("box-blank", corner.x, corner.y);
    print_line("box shown " + std::to_string(g_nBox));
}

/// The stand-in main frame: it shows a worker's box and deletes the request.
class CBoxMainWindow : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ERASEBKGND) {
            // A workspace grey, so that the screenshot shows where the box ends.
            RECT rc {};
            GetClientRect(&rc);
            ::FillRect(reinterpret_cast<HDC>(wParam), &rc, ::GetSysColorBrush(COLOR_APPWORKSPACE));
            return TRUE;
        }
        if (message != WM_FRAME_REQUEST)
            return CWnd::WindowProc(message, wParam, lParam);
        auto* pValue = reinterpret_cast<XJsonValue*>(lParam);
        if (pValue == nullptr)
            return 0;
        const int nResult = wParam == ID_MESSAGEBOX ? UniMessageBoxJson(*pValue) : 0;
        delete pValue;
        return nResult;
    }
};

UINT AskFromWorker(LPVOID)
{
    const int nAnswer = UniMessageBox("Ein Auftrag im Hintergrund ist fertig.", int(MB_OK | MB_ICONASTERISK));
    print_line("box worker " + std::to_string(nAnswer));
    return 0;
}

/// Runs a worker whose box the main window shows, serving its request meanwhile.
void AskThroughWorker()
{
    CWinThread* pWorker = AfxBeginThread(AskFromWorker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (pWorker == nullptr)
        return;
    pWorker->m_bAutoDelete = FALSE;
    pWorker->ResumeThread();
    const HANDLE hThread = pWorker->m_hThread;
    while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    delete pWorker;
}

class CFrameworkDialogApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
        // The templates and help texts are a module of their own; the artwork is the program's.
        AfxSetResourceHandle(::GetModuleHandleA("dialog_gallery"));
        CFrameworkGalleryDlg gallery;
        print_line("result " + std::to_string(gallery.DoModal()));

        // The framework's message boxes: the program's own templates and strings again. A program
        // that shows them reports its file errors in them too.
        AfxSetResourceHandle(nullptr);
        SetFileErrorReporter(ShowFileErrorUniBox);
        CBoxMainWindow main;
        if (!main.CreateEx(0, nullptr, "Textverarbeitung", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 500,
                           nullptr, nullptr))
            return FALSE;
        m_pMainWnd = &main;
        // As the main frame does once it is created: requests may come now.
        OpenFrameRequestGate();
        // A window timer keeps arriving while the boxes' modal loops run.
        main.SetTimer(k_boxTimer, k_boxInterval, WatchBoxes);
        g_nBox = 1;
        ReportBox(UniMessageBox("<strong>Dokument speichern?</strong><br>Die \xC4nderungen gehen sonst verloren.",
                                int(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)));
        g_nBox = 2;
        ReportBox(UniMessageBox("Dieser Hinweis schlie\xDF" "t sich von selbst.", int(MB_OK), 2));
        g_nBox = 3;
        AskThroughWorker();
        main.KillTimer(k_boxTimer);
        m_pMainWnd = nullptr;
        CloseFrameRequestGate(main.m_hWnd);
        main.DestroyWindow();
        return FALSE;
    }

private:
    static void ReportBox(int nAnswer)
    {
        print_line("box result " + std::to_string(g_nBox) + " " + std::to_string(nAnswer));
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
