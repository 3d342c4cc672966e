// The end-to-end program of the framework's main window: the demo main frame with its two pages,
// the back history, the settings sheet, the import under the progress dialog, the drop-down item
// and the about dialog, on the desktop host, for a driver that works it with the real mouse and
// keyboard. It stands in for the application: it fills the product configuration (product number
// 8), registers "MSG_OSTREVI", installs the framework's choosers and no online services, and
// updates the page from its idle time.
//
//   framework_frame [--classic]                 runs on the desktop host until the frame closes
//   framework_frame --render PNG [--classic]    renders the start page headless into PNG
//
// --classic selects the classic look with the left bar instead of the Metro look. Its standard
// output tells the driver what happens, one line each (see tests/e2e/demo_frame/demo_frame.cpp):
//
//   item ID L T R B       a bar item's screen rectangle, after every layout
//   states ID:EC ...      the items' enabled (E) and checked (C) states, whenever they change
//   page N history H      page N is shown; H ids are in the back history
//   command ID            a command that reached the frame
//   view entry ID         an entry of the drop-down menu was chosen
//   dialog NAME opened / shown / closed RESULT   the settings sheet, the import and the about box
//   sheet tab N X Y       the screen centre of the sheet's tab N
//   sheet page N header TEXT   page N of the sheet became active under that header
//   import step N         the import worker reached step N
//   ready                 the frame is shown and the message loop idles
//   exit N                the message loop ended with N
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "framework/base/ostrevi_message.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/framework_choosers.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/win_app.h"
#include "tests/e2e/demo_frame/demo_frame.h"
#include "tests/e2e/demo_frame/demo_frame_ids.h"
#include "tests/e2e/demo_frame/demo_log.h"
#include "tests/support/headless/headless_render.h"

namespace {

// Where the frame lies on the screen, in both modes, so that the desktop run and the headless
// render show the same picture.
constexpr int k_frameX = 40;
constexpr int k_frameY = 30;
constexpr int k_frameWidth = 900;
constexpr int k_frameHeight = 600;

void print_line(const std::string& line)
{
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

class CFrameDemoApp : public CWinApp {
public:
    CFrameDemoApp(bool bClassic, const char* pszRender) : CWinApp("Textverarbeitung"), m_bClassic(bClassic), m_pszRender(pszRender) {}

    BOOL InitInstance() override
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_bClassic ? THEME_UI_CLASSIC : THEME_UI_METRO_ICON_SETS;
        GetAppConfig().m_nProductNumberTextId = IDS_DEMO_PRODUCT_NUMBER;
        RegisterOstreviMessage();
        InstallFrameworkChoosers();
        AfxSetResourceHandle(::GetModuleHandleA("demo_frame"));
        if (m_pszRender == nullptr)
            SetDemoLogSink(print_line);

        m_pFrame = new CDemoFrame(m_bClassic ? TRUE : FALSE);
        if (!m_pFrame->Open())
            return FALSE;
        m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(nullptr, k_frameX, k_frameY, k_frameWidth, k_frameHeight, SWP_NOZORDER | SWP_SHOWWINDOW);
        m_pFrame->UpdateWindow();
        if (m_pszRender != nullptr) {
            OnIdle(0);
            m_pFrame->UpdateWindow();
            m_bRendered = RenderToPng(m_pFrame->m_hWnd, m_pszRender) != FALSE;
            m_pFrame->DestroyWindow();
            m_pMainWnd = nullptr;
            return FALSE;
        }
        return TRUE;
    }

    BOOL OnIdle(LONG lCount) override
    {
        const BOOL bMore = CWinApp::OnIdle(lCount);
        if (lCount == 0 && m_pMainWnd == m_pFrame && m_pFrame != nullptr && m_pFrame->GetChildFrame() != nullptr) {
            m_pFrame->GetChildFrame()->OnIdleUpdate();
            m_pFrame->ReportItemStates();
            if (!m_bReady && m_pszRender == nullptr) {
                m_bReady = true;
                print_line("ready");
            }
        }
        return bMore;
    }

    int ExitInstance() override
    {
        const int nResult = CWinApp::ExitInstance();
        if (m_pszRender == nullptr)
            print_line("exit " + std::to_string(nResult));
        return nResult;
    }

    bool Rendered() const { return m_bRendered; }

private:
    bool m_bClassic;
    const char* m_pszRender;
    CDemoFrame* m_pFrame = nullptr;
    bool m_bReady = false;
    bool m_bRendered = false;
};

} // namespace

int main(int argc, char** argv)
{
    const char* pszRender = nullptr;
    bool bClassic = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--classic") == 0) {
            bClassic = true;
        } else if (std::strcmp(argv[i], "--render") == 0 && i + 1 < argc) {
            pszRender = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--render PNG] [--classic]\n", argv[0]);
            return 2;
        }
    }
    platform::host::use_headless_fallback();
    if (pszRender == nullptr) {
        std::string error;
        std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
        if (!host) {
            std::fprintf(stderr, "framework frame: %s\n", error.c_str());
            return 1;
        }
        platform::host::install_host(std::move(host));
    }
    CFrameDemoApp app(bClassic, pszRender);
    const int nResult = AfxWinMain(argc, argv);
    if (pszRender != nullptr)
        return app.Rendered() ? 0 : 1;
    return nResult;
}
