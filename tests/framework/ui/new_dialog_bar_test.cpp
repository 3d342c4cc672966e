/*
 * Tests CNewDialogBar as a left-aligned bar built from the IDD_LEFT_BAR template: what
 * initialisation finds in the template, how the group panel turns compact and back as the bar's
 * height changes, where clicks on the logo post, and how the background answers paint requests
 * from its controls. The fixture creates a CLeftBarFrame as the main window and then the bar.
 * TearDown restores the logo command and the edition, destroys the frame, pumps posted messages
 * and returns to the real clock. FillGroups loads the panel from a menu in a separate module, and
 * SizeBar changes only the bar's height before reading where the panel ended up.
 */
#include "framework/ui/new_dialog_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/base/dpi_scaling.h"
#include "framework/base/uni_app_config.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/theme_tables.h"
#include "platform/mfc/handle_map.h"
#include "platform/win32/base/clock.h"
#include "resources/resource.h"
#include "tests/framework/ui/allocation_hooks.h"
#include "tests/framework/ui/fixtures/left_bar_menus.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace new_dialog_bar_test {
namespace {

/// The main window: records the commands it receives.
class CLeftBarFrame : public CFrameWnd {
public:
    // Command ids the frame received, in order; the logo tests compare them with what a click
    // should post.
    std::vector<WPARAM> m_Commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_Commands.push_back(wParam);
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

class NewDialogBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Runs the test on the virtual clock; TearDown switches back with use_real_clock.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        m_pFrame = new CLeftBarFrame;
        // Clipping the bars out, so that the frame's own paint never covers them.
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                     CRect(50, 40, 690, 640)));
        m_hFrame = m_pFrame->m_hWnd;
        m_app.m_pMainWnd = m_pFrame;
        // Left-aligned with id AFX_IDW_DIALOGBAR + 1; all tests share this bar, and one of them
        // recreates it.
        ASSERT_TRUE(bar.Create(m_pFrame, IDD_LEFT_BAR, CBRS_ALIGN_LEFT, AFX_IDW_DIALOGBAR + 1));
    }

    void TearDown() override
    {
        // Both values were saved when the fixture was constructed, before any test changed them.
        ThemeResourceIds[THEME_RES_LOGO_COMMAND] = m_nSavedLogoCommand;
        GetAppConfig().m_nEdition = m_nSavedEdition;
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        m_app.m_pMainWnd = nullptr;
        // Dispatches messages left in the queue after the frame is gone, so none reach the next
        // test.
        Pump();
        platform::mfc::delete_temp_maps();
        platform::base::use_real_clock();
    }

    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }

    /// Fills the panel from the test menus, which live in a module of their own.
    void FillGroups()
    {
        // The resource handle is switched only while the menu loads and is put back even if
        // loading fails, since EXPECT_TRUE does not return.
        HINSTANCE hSaved = AfxGetResourceHandle();
        AfxSetResourceHandle(::GetModuleHandleA("left_bar_menus"));
        EXPECT_TRUE(bar.SetGroupMenu(IDR_TEST_EIGHT_GROUPS));
        AfxSetResourceHandle(hSaved);
    }

    /// Gives the bar a client height and returns the panel's rectangle in the bar.
    CRect SizeBar(int nHeight)
    {
        // Keeps the default width so that only the height changes.
        bar.SetWindowPos(nullptr, 0, 0, bar.m_sizeDefault.cx, nHeight, SWP_NOMOVE | SWP_NOZORDER);
        CRect rc;
        bar.m_wndGroups.GetWindowRect(&rc);
        bar.ScreenToClient(&rc);
        return rc;
    }

    CWinApp m_app {"Linke Leiste"};
    CLeftBarFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CNewDialogBar bar;
    UINT m_nSavedLogoCommand = ThemeResourceIds[THEME_RES_LOGO_COMMAND];
    int m_nSavedEdition = GetAppConfig().m_nEdition;
};

TEST_F(NewDialogBarTest, InitialisationFindsThePanelAndTheMarkers)
{
    // Initialisation finds the panel by its id, empties its caption and gives it the bar's
    // background colour.
    EXPECT_EQ(bar.m_nGroupItemId, IDC_LEFT_BAR_GROUPS);
    EXPECT_EQ(bar.m_wndGroups.GetSafeHwnd(), ::GetDlgItem(bar.m_hWnd, IDC_LEFT_BAR_GROUPS));
    CString strCaption;
    bar.m_wndGroups.GetWindowText(strCaption);
    EXPECT_TRUE(strCaption.IsEmpty());
    EXPECT_EQ(bar.m_wndGroups.m_crBack, bar.m_crBack);

    // The template's dialog units: the panel at (7, 73), the top band's marker at y 41.
    CRect rcGroup(7, 73, 7 + 112, 73 + 217);
    CRect rcMarker(7, 41, 7 + 114, 42);
    ::MapDialogRect(bar.m_hWnd, &rcGroup);
    ::MapDialogRect(bar.m_hWnd, &rcMarker);
    EXPECT_EQ(bar.m_rcGroup, rcGroup);
    EXPECT_EQ(bar.m_nTopBand, rcMarker.top);
    // The marker only gives the band's height and stays hidden.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(bar.m_hWnd, IDC_LEFT_BAR_TOP_BAND)));
    // No regions yet, as the panel has not been filled.
    EXPECT_EQ(bar.m_Regions.GetSize(), 0);
    EXPECT_NE(CWnd::FromHandlePermanent(::GetDlgItem(bar.m_hWnd, IDC_LEFT_BAR_HEADING)), nullptr)
        << "the heading became a framework control";

    // A bar without a window cannot fill a panel, but it still keeps the menu id.
    CNewDialogBar unmade;
    EXPECT_FALSE(unmade.SetGroupMenu(IDR_TEST_EIGHT_GROUPS));
    EXPECT_EQ(unmade.m_nGroupMenu, static_cast<UINT>(IDR_TEST_EIGHT_GROUPS));
}

TEST_F(NewDialogBarTest, PanelTurnsCompactWhenItDoesNotFitAndBackWhenItDoes)
{
    FillGroups();
    // 18 items from the test menu; the cases below depend on its content height.
    EXPECT_EQ(bar.m_wndGroups.GetItemCount(), 18);
    const int nContent = bar.m_wndGroups.GetContentHeight();
    const int nRoom = ScaleForDpi(70);
    struct Case {
        const char* name;
        int height;
        bool compact;
        int panelHeight;
    };
    // The height at which everything just fits, e.g. a top of 120, content of 300 and room of 70
    // give 490; at 489 the panel is 299 tall and compact, and at 400 it is 400 - 120 - 70 = 210.
    const int nFits = bar.m_rcGroup.top + nContent + nRoom;
    const Case cases[] = {
        {"room to spare", nFits + 40, false, nContent},
        {"exactly enough", nFits, false, nContent},
        {"one pixel short: cut at the bottom band", nFits - 1, true, nContent - 1},
        {"much too low", 400, true, 400 - bar.m_rcGroup.top - nRoom},
        {"tall again", nFits + 10, false, nContent},
    };
    // The cases run in order on one bar, so the last one shows that compact mode is left again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect rc = SizeBar(c.height);
        EXPECT_EQ(bar.m_wndGroups.m_bCompact != FALSE, c.compact);
        EXPECT_EQ(rc, CRect(bar.m_rcGroup.TopLeft(), CSize(bar.m_rcGroup.Width(), c.panelHeight)));
    }
    // Saves an image of the frame with the bar at height 500.
    SizeBar(500);
    EXPECT_TRUE(RenderToPng(m_hFrame, test_support::artifact_path("left-bar.png").c_str()));
}

TEST_F(NewDialogBarTest, LogoPostsTheThemeCommandOrTheHomePage)
{
    // The paint forced by UpdateWindow is what sets the logo rectangle and bitmap checked below.
    SizeBar(500);
    ::UpdateWindow(bar.m_hWnd);
    ASSERT_FALSE(bar.m_rcLogo.IsRectEmpty());
    EXPECT_EQ(bar.m_Logo.m_nID, static_cast<UINT>(IDB_LEFT_BAR_LOGO));
    const CPoint ptLogo = bar.m_rcLogo.CenterPoint();
    struct Case {
        UINT themeCommand;
        CPoint at;
        std::vector<WPARAM> posted;
    };
    // With no theme command the logo posts ID_OSTREVI; otherwise it posts the theme command, and a
    // click 2 pixels above the logo posts nothing.
    const Case cases[] = {
        {0, ptLogo, {ID_OSTREVI}},
        {0x8400, ptLogo, {0x8400}},
        {0x8400, CPoint(ptLogo.x, bar.m_rcLogo.top - 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.themeCommand);
        ThemeResourceIds[THEME_RES_LOGO_COMMAND] = c.themeCommand;
        m_pFrame->m_Commands.clear();
        // A press alone is enough; the command is posted, so Pump runs before the check.
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.at.x, c.at.y));
        Pump();
        EXPECT_EQ(m_pFrame->m_Commands, c.posted);
    }
}

TEST_F(NewDialogBarTest, PartnerEditionsShowThePartnerLogo)
{
    // Edition 2 selects the partner logo; TearDown restores the edition.
    GetAppConfig().m_nEdition = 2;
    SizeBar(500);
    ::UpdateWindow(bar.m_hWnd);
    EXPECT_EQ(bar.m_Logo.m_nID, static_cast<UINT>(IDB_LEFT_BAR_PARTNER_LOGO));
    // The partner logo takes 120 by 25, scaled for DPI.
    EXPECT_EQ(bar.m_rcLogo.Size(), CSize(ScaleForDpi(120), ScaleForDpi(25)));
}

TEST_F(NewDialogBarTest, BackgroundRequestsPaintTheClientAreaAndIgnoreANullRect)
{
    // Borders put the client area off the window's corner, where a window DC would paint.
    bar.DestroyWindow();
    // Recreated with a top and left border so that the client origin is no longer the window
    // corner.
    ASSERT_TRUE(bar.Create(m_pFrame, IDD_LEFT_BAR, CBRS_ALIGN_LEFT | CBRS_BORDER_TOP | CBRS_BORDER_LEFT,
                           AFX_IDW_DIALOGBAR + 1));
    SizeBar(500);
    CRect rcWindow;
    bar.GetWindowRect(&rcWindow);
    CPoint ptOrigin(0, 0);
    bar.ClientToScreen(&ptOrigin);
    ASSERT_NE(ptOrigin, rcWindow.TopLeft());
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    // The top band, the right line and the bottom band, as the background paints them.
    EXPECT_EQ(ProbePixel(bar.m_hWnd, 20, bar.m_nTopBand / 2), bar.m_crTopBand);
    EXPECT_EQ(ProbePixel(bar.m_hWnd, rcClient.right - 1, 200), bar.m_crLine);
    EXPECT_EQ(ProbePixel(bar.m_hWnd, 2, rcClient.bottom - 3), bar.m_crBottomBand);

    const COLORREF kMark = RGB(1, 200, 3);
    {
        CClientDC dc(&bar);
        // A mark painted straight onto the client area shows afterwards which pixels a request
        // painted over.
        dc.FillSolidRect(0, 100, 40, 40, kMark);
    }
    // With a null rectangle the message returns 0 and paints nothing.
    EXPECT_EQ(bar.SendMessage(UM_PAINTPARENTBG, 0, 0), 0);
    EXPECT_EQ(ProbePixel(bar.m_hWnd, 5, 105), kMark) << "nothing painted for a null rectangle";
    const CRect rcRequest(0, 100, 20, 140);
    // The request rectangle is in the bar's client coordinates; its bottom-right pixel at (19,
    // 139) must be painted, while the mark at x 30 stays.
    EXPECT_EQ(bar.SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcRequest)), 0);
    EXPECT_EQ(ProbePixel(bar.m_hWnd, 19, 139), bar.m_crBack) << "painted where the control stands, to its corner";
    EXPECT_EQ(ProbePixel(bar.m_hWnd, 30, 105), kMark) << "and nowhere else";
    // A repeated request must keep no allocated blocks after its second run.
    EXPECT_EQ(allocation_hooks::BlocksKeptBySecondRun(
                  [&] { bar.SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcRequest)); }),
              0u)
        << "the background's pen and brush are deleted";
}

} // namespace

} // namespace new_dialog_bar_test
} // namespace
