// The end-to-end program of the framework controls: the framework controls gallery, converted and
// filled as the headless gallery test shows it, for a driver that works it with the real mouse.
//
//   framework_controls --render PNG   renders the gallery on the headless host into PNG
//   framework_controls                shows it as a modal dialog on the desktop host
//
// On the desktop its standard output tells the driver where to aim and what happened, one line
// each:
//
//   rect NAME L T R B    a control's screen rectangle: dropdown, toggle, flattab, buttonbar,
//                        imagebutton, options, preview
//   at NAME X Y          a screen point inside a control: toggle-right (the right half of the
//                        switch), flattab-2 (the second tab), bar-1 (the first button), image-1
//                        (the first slot), link-1 (the first option link);
//                        dropdown-entry-2 (the second entry of the open pop-up) once it is open
//   ready                the dialog is shown and the message loop runs
//   log LINE             what the gallery's spy saw: "command ID CODE" for every WM_COMMAND, with
//                        "sel N" (the drop-down's CB_GETCURSEL), "text T" (the toggle's text) or
//                        "tab N" (the flat strip's current tab) added, and "scroll N" whenever the
//                        preview's scroll position changes
//   result N             DoModal's result
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/controls/button_bar.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/my_tab_ctrl.h"
#include "framework/controls/option_ctrl.h"
#include "framework/controls/x_toggle_ctrl.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "tests/framework/ui/fixtures/controls_gallery.h"
#include "tests/framework/ui/framework_controls_gallery.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr UINT_PTR k_reportTimer = 1;
constexpr int k_dropDownEntry = 1;

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

/// The gallery dialog, converted and filled when it initialises.
class CFrameworkControlsDlg : public CDialog {
public:
    explicit CFrameworkControlsDlg(bool bReport) : CDialog(IDD_CONTROLS_GALLERY), m_bReport(bReport) {}

    /// Creates the gallery modeless, for the headless render.
    bool CreateModeless()
    {
        return Create(IDD_CONTROLS_GALLERY) && m_bBuilt;
    }

    bool m_bBuilt = false;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The driver finds the window by this title; the gallery shows no caption.
        SetWindowText("Steuerelemente");
        m_bBuilt = m_Gallery.Build(*this, ::GetModuleHandleA("controls_gallery"));
        if (m_bReport)
            SetTimer(k_reportTimer, 50, nullptr);
        // No control takes the focus: the first look is the one the headless render shows.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (m_bReport) {
            const UINT nID = LOWORD(wParam);
            std::string line = "command " + std::to_string(nID) + " " + std::to_string(HIWORD(wParam));
            if (nID == IDC_CG_DROPDOWN)
                line += " sel " + std::to_string(GetDlgItem(nID)->SendMessage(CB_GETCURSEL));
            else if (nID == IDC_CG_XTOGGLE) {
                CString strText;
                GetDlgItemText(nID, strText);
                line += " text " + std::string(static_cast<LPCSTR>(strText));
            } else if (nID == IDC_CG_FLATTAB)
                line += " tab " + std::to_string(Converted<CMyTabCtrl>(IDC_CG_FLATTAB)->m_nCurTab);
            print_line("log " + line);
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    // Timers run in the modal loop and in the pop-up menu's loop alike: the first tick comes after
    // the dialog was shown and painted, so the controls' layouts are in place.
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != k_reportTimer) {
            CDialog::OnTimer(nIDEvent);
            return;
        }
        if (!m_bReady) {
            m_bReady = true;
            PrintTargets();
            print_line("ready");
        }
        const int nScroll = m_Gallery.preview.GetScrollPos(SB_VERT);
        if (nScroll != m_nScroll) {
            m_nScroll = nScroll;
            print_line("log scroll " + std::to_string(nScroll));
        }
        RECT rcEntry {};
        const bool bOpen = g_ActiveMetroMenu != nullptr &&
                           ::GetMenuItemRect(nullptr, g_ActiveMetroMenu->GetSafeHmenu(), k_dropDownEntry, &rcEntry) &&
                           rcEntry.right > rcEntry.left;
        if (bOpen && !m_bEntryReported)
            PrintPoint("dropdown-entry-2", CRect(rcEntry).CenterPoint());
        m_bEntryReported = bOpen;
    }

    DECLARE_MESSAGE_MAP()

private:
    template <class T>
    T* Converted(UINT nID)
    {
        return FrameworkControlsGallery::Converted<T>(*this, nID);
    }

    static void PrintPoint(const char* pszName, CPoint point)
    {
        print_line(std::string("at ") + pszName + " " + std::to_string(point.x) + " " + std::to_string(point.y));
    }

    /// A point of a control's client area, on the screen.
    void PrintClientPoint(const char* pszName, const CWnd& control, CPoint point)
    {
        control.ClientToScreen(&point);
        PrintPoint(pszName, point);
    }

    void PrintTargets()
    {
        const struct {
            const char* pszName;
            HWND hWnd;
        } controls[] = {
            {"dropdown", ::GetDlgItem(m_hWnd, IDC_CG_DROPDOWN)},
            {"toggle", ::GetDlgItem(m_hWnd, IDC_CG_XTOGGLE)},
            {"flattab", ::GetDlgItem(m_hWnd, IDC_CG_FLATTAB)},
            {"buttonbar", ::GetDlgItem(m_hWnd, IDC_CG_BUTTONBAR)},
            {"imagebutton", m_Gallery.imageButton.m_hWnd},
            {"options", ::GetDlgItem(m_hWnd, IDC_CG_OPTIONCTRL)},
            {"preview", m_Gallery.preview.m_hWnd},
        };
        for (const auto& control : controls) {
            CRect rc;
            ::GetWindowRect(control.hWnd, &rc);
            print_line(std::string("rect ") + control.pszName + " " + std::to_string(rc.left) + " " +
                       std::to_string(rc.top) + " " + std::to_string(rc.right) + " " + std::to_string(rc.bottom));
        }
        auto* pToggle = Converted<XToggleCtrl>(IDC_CG_XTOGGLE);
        const CRect& rcSwitch = pToggle->m_rcSwitch;
        PrintClientPoint("toggle-right", *pToggle,
                         CPoint(rcSwitch.right - rcSwitch.Width() / 4, rcSwitch.CenterPoint().y));
        auto* pTabs = Converted<CMyTabCtrl>(IDC_CG_FLATTAB);
        PrintClientPoint("flattab-2", *pTabs, pTabs->m_rcTabs[1].CenterPoint());
        auto* pBar = Converted<CButtonBar>(IDC_CG_BUTTONBAR);
        PrintClientPoint("bar-1", *pBar, pBar->m_rcButtons[0].CenterPoint());
        PrintClientPoint("image-1", m_Gallery.imageButton, m_Gallery.imageButton.m_rcButtons[0].CenterPoint());
        auto* pOptions = Converted<COptionCtrl>(IDC_CG_OPTIONCTRL);
        PrintClientPoint("link-1", *pOptions, pOptions->m_Items[0].m_rcLink.CenterPoint());
    }

    FrameworkControlsGallery m_Gallery;
    bool m_bReport;
    bool m_bReady = false;
    bool m_bEntryReported = false;
    int m_nScroll = 0;
};

BEGIN_MESSAGE_MAP(CFrameworkControlsDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class CFrameworkControlsApp : public CWinApp {
public:
    explicit CFrameworkControlsApp(const char* pszRender) : m_pszRender(pszRender) {}

    BOOL InitInstance() override
    {
        AfxSetResourceHandle(::GetModuleHandleA("controls_gallery"));
        if (m_pszRender != nullptr) {
            CFrameworkControlsDlg gallery(false);
            m_bSucceeded = gallery.CreateModeless();
            if (m_bSucceeded) {
                gallery.ShowWindow(SW_SHOW);
                gallery.Invalidate();
                platform::user::paint_and_present();
                m_bSucceeded = RenderToPng(gallery.m_hWnd, m_pszRender);
                gallery.DestroyWindow();
            }
            return FALSE;
        }
        CFrameworkControlsDlg gallery(true);
        print_line("result " + std::to_string(gallery.DoModal()));
        m_bSucceeded = gallery.m_bBuilt;
        // A dialog program has no message loop after its dialog.
        return FALSE;
    }

    int ExitInstance() override
    {
        CWinApp::ExitInstance();
        return m_bSucceeded ? 0 : 1;
    }

private:
    const char* m_pszRender;
    bool m_bSucceeded = false;
};

} // namespace

int main(int argc, char** argv)
{
    const bool bRender = argc == 3 && std::strcmp(argv[1], "--render") == 0;
    if (argc != 1 && !bRender) {
        std::fprintf(stderr, "usage: %s [--render PNG]\n", argv[0]);
        return 2;
    }
    platform::host::use_headless_fallback();
    if (!bRender) {
        std::string error;
        std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
        if (!host) {
            std::fprintf(stderr, "framework controls: %s\n", error.c_str());
            return 1;
        }
        platform::host::install_host(std::move(host));
    }
    CFrameworkControlsApp app(bRender ? argv[2] : nullptr);
    return AfxWinMain(argc, argv);
}
