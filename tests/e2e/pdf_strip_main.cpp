// The end-to-end program of the PDF page strip: a frame holding one strip over a PDF file and a
// print button, for a driver that turns the real mouse wheel over the strip and prints through the
// desktop's print dialog.
//
//   pdf_strip --make PDF           writes the strip's five-page PDF file
//   pdf_strip --render PNG PDF     renders the frame showing PDF on the headless host into PNG
//   pdf_strip PDF JOB              shows the same frame on the desktop host, with the print
//                                  dialog's printer set to "Print to File" writing JOB
//
// On the desktop its standard output tells the driver where to aim and what happened, one line
// each:
//
//   rect strip L T R B   the strip's client area on the screen
//   at strip X Y         a screen point inside the strip
//   at print X Y         a screen point inside the print button
//   ready                the frame is shown and the strip has the focus
//   log scroll N         the strip's scroll position changed to N
//   log printed          the print button's printing returned; the frame then closes
//   quit                 the message loop ended
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/ui/pdf_viewer2.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/user/window_host.h"
#include "tests/framework/ui/pdf_strip_fixture.h"
#include "tests/support/headless/headless_render.h"

namespace {

constexpr UINT k_stripId = 1150;
constexpr UINT k_printId = 1151;
constexpr UINT_PTR k_reportTimer = 1;
constexpr int k_fixturePages = 5;
/// The strip's place in the frame's client area.
constexpr RECT k_stripRect {10, 10, 330, 510};
constexpr RECT k_printRect {10, 520, 110, 550};
/// The manual page's look: a line between the pages, and its own frame colour.
constexpr COLORREF k_lineColor = RGB(0xEB, 0xEB, 0xEB);
const char k_title[] = "PDF-Streifen";

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

class CStripFrame : public CFrameWnd {
public:
    explicit CStripFrame(bool bReport) : m_bReport(bReport) {}

    BOOL CreateStrip(const char* pszPdf)
    {
        if (!Create(nullptr, k_title, WS_OVERLAPPEDWINDOW, CRect(100, 80, 460, 720)))
            return FALSE;
        if (!m_wndStrip.Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL | BS_OWNERDRAW, k_stripRect, this, k_stripId) ||
            !m_wndPrint.Create("Drucken", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, k_printRect, this, k_printId))
            return FALSE;
        m_wndStrip.m_bSeparatorMode = TRUE;
        m_wndStrip.m_crFrame = k_lineColor;
        return m_wndStrip.SetFile(pszPdf);
    }

    void Report()
    {
        CRect rcStrip;
        m_wndStrip.GetClientRect(&rcStrip);
        m_wndStrip.ClientToScreen(&rcStrip);
        print_line("rect strip " + std::to_string(rcStrip.left) + " " + std::to_string(rcStrip.top) + " " +
                   std::to_string(rcStrip.right) + " " + std::to_string(rcStrip.bottom));
        CPoint ptCentre = CRect(k_stripRect).CenterPoint();
        ClientToScreen(&ptCentre);
        print_line("at strip " + std::to_string(ptCentre.x) + " " + std::to_string(ptCentre.y));
        CPoint ptPrint = CRect(k_printRect).CenterPoint();
        ClientToScreen(&ptPrint);
        print_line("at print " + std::to_string(ptPrint.x) + " " + std::to_string(ptPrint.y));
        SetTimer(k_reportTimer, 50, nullptr);
    }

    CPdfViewer2 m_wndStrip;
    CButton m_wndPrint;

protected:
    afx_msg void OnPrint()
    {
        m_wndStrip.PrintFile();
        print_line("log printed");
        PostMessage(WM_CLOSE);
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent != k_reportTimer) {
            CFrameWnd::OnTimer(nIDEvent);
            return;
        }
        if (m_bReport && m_wndStrip.m_nScrollPos != m_nScroll) {
            m_nScroll = m_wndStrip.m_nScrollPos;
            print_line("log scroll " + std::to_string(m_nScroll));
        }
    }

    DECLARE_MESSAGE_MAP()

private:
    bool m_bReport;
    int m_nScroll = 0;
};

BEGIN_MESSAGE_MAP(CStripFrame, CFrameWnd)
    ON_WM_TIMER()
    ON_BN_CLICKED(k_printId, &CStripFrame::OnPrint)
END_MESSAGE_MAP()

class CStripApp : public CWinApp {
public:
    CStripApp(const char* pszPdf, const char* pszRender, const char* pszJob)
        : m_pszPdf(pszPdf), m_pszRender(pszRender), m_pszJob(pszJob)
    {
    }

    BOOL InitInstance() override
    {
        auto* frame = new CStripFrame(m_pszRender == nullptr);
        m_pMainWnd = frame;
        if (!frame->CreateStrip(m_pszPdf))
            return FALSE;
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        if (m_pszRender != nullptr) {
            platform::user::paint_and_present();
            m_bSucceeded = RenderToPng(frame->m_hWnd, m_pszRender);
            frame->DestroyWindow();
            return FALSE;
        }
        m_bSucceeded = platform::user::window_host().select_printer("Print to File", m_pszJob);
        // The wheel turns the focus window.
        frame->m_wndStrip.SetFocus();
        frame->Report();
        print_line("ready");
        return TRUE;
    }

    int ExitInstance() override
    {
        print_line("quit");
        CWinApp::ExitInstance();
        return m_bSucceeded ? 0 : 1;
    }

private:
    const char* m_pszPdf;
    const char* m_pszRender;
    const char* m_pszJob;
    bool m_bSucceeded = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0)
        return WritePdfStripFixture(argv[2], k_fixturePages) ? 0 : 1;
    const bool bRender = argc == 4 && std::strcmp(argv[1], "--render") == 0;
    if (argc != 3 && !bRender) {
        std::fprintf(stderr, "usage: %s --make PDF | --render PNG PDF | PDF JOB\n", argv[0]);
        return 2;
    }
    platform::host::use_headless_fallback();
    if (!bRender) {
        std::string error;
        std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
        if (!host) {
            std::fprintf(stderr, "pdf strip: %s\n", error.c_str());
            return 1;
        }
        platform::host::install_host(std::move(host));
    }
    CStripApp app(bRender ? argv[3] : argv[1], bRender ? argv[2] : nullptr, bRender ? nullptr : argv[2]);
    return AfxWinMain(argc, argv);
}
