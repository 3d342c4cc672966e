#include "app/output/preview_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/documents/fit_page_rect.h"
#include "app/documents/text_document.h"
#include "app/shell/main_frame.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_item2.h"
#include "framework/base/program_folders.h"
#include "framework/ui/html_text_ctrl.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/output/letterhead_logo.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"
#include "tests/support/temp_dir.h"

namespace {
namespace preview_dlg_test {
namespace {

constexpr COLORREF kFrame = RGB(0xBE, 0xBE, 0xBE);
constexpr COLORREF kLineColor = RGB(200, 0, 0);
/// Where the stationery's line lies, tenths of a millimetre from the top of the sheet.
constexpr int kLineTop = 1500;

std::string Letter(int nLines)
{
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
    for (int i = 1; i <= nLines; ++i)
        text += "Zeile " + std::to_string(i) + "\\par ";
    return text + "}";
}

void SetBody(const std::string& rtf)
{
    CTextDocument& document = *GetCurrentDocument();
    document.m_body.SetLength(0);
    document.m_body.SeekToBegin();
    document.m_body.Write(rtf.data(), UINT(rtf.size()));
}

bool Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) < 24 && std::abs(GetGValue(a) - GetGValue(b)) < 24
        && std::abs(GetBValue(a) - GetBValue(b)) < 24;
}

class PreviewDlgTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        g_PreviewPage = 0;
        g_PreviewTwoPages = TRUE;
        g_PreviewZoom = FALSE;
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
        document.m_data.m_papier = 0;
        SetBody(Letter(100));
        // A solid logo on every page and a red line across the sheet from the second page on.
        CPapier& papier = *GetPapier(0);
        ASSERT_TRUE(app_test::AddLogo(papier, m_dir.file("logo.png")));
        PapierItem2 line;
        line.typ = PAPIER_ITEM2_LINE;
        line.draw = RECT {200, kLineTop, 1900, kLineTop + 10};
        line.color = kLineColor;
        line.page = PAPIER_PAGE_FOLLOWING;
        papier.AddItem2(line);

        m_pFrame = new CMainFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 1000, 700));
    }

    void TearDown() override
    {
        if (::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        test_support::ProcessQueue();
        GetCurrentDocument()->Clear();
        g_PreviewPage = m_nPreviewPage;
        g_PreviewTwoPages = m_bPreviewTwoPages;
        g_PreviewZoom = m_bPreviewZoom;
        platform::base::use_real_clock();
    }

    CPreviewDlg* ShowPreview()
    {
        EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_PREVIEW));
        platform::user::paint_and_present();
        return dynamic_cast<CPreviewDlg*>(m_pFrame->GetChildFrame()->GetPage());
    }

    static CRect Client(CWnd& wnd)
    {
        CRect rc;
        wnd.GetClientRect(&rc);
        return rc;
    }

    /// Whether the stationery's line shows in the preview's page, near its mapped height.
    static bool ShowsLine(CPreviewCtrl& preview)
    {
        const CRect rcPage(FitPageRect(preview.m_rcPage.left, preview.m_rcPage.top, preview.m_rcPage.right,
                                       preview.m_rcPage.bottom));
        const int y = rcPage.top + kLineTop * rcPage.Height() / app_test::kSheetHeight;
        for (int dy = -3; dy <= 3; ++dy) {
            if (Near(ProbePixel(preview.m_hWnd, rcPage.CenterPoint().x, y + dy), kLineColor))
                return true;
        }
        return false;
    }

    // What the test changes of the process: the settings file, stationery slot 0, the command
    // images the frame registers and the preview's own settings.
    app_test::BaseFolderRestored m_baseFolder;
    app_test::PapierSlotRestored m_slot0 {0};
    ThemeStateGuard m_theme;
    int m_nPreviewPage = g_PreviewPage;
    BOOL m_bPreviewTwoPages = g_PreviewTwoPages;
    BOOL m_bPreviewZoom = g_PreviewZoom;
    test_support::TempDir m_dir;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
};

// Two pages side by side: each framed on white in the base's background, the second page with
// the letterhead of the following pages, the label counting the pages.
TEST_F(PreviewDlgTest, ShowsTwoPagesOnTheirStationery)
{
    CPreviewDlg* pPage = ShowPreview();
    ASSERT_NE(pPage, nullptr);
    const int nPages = GetCurrentDocument()->CountPages();
    EXPECT_EQ(nPages, 3);
    EXPECT_EQ(pPage->m_nPageCount, nPages);
    CString strLabel;
    pPage->GetDlgItemText(IDC_PREVIEW_PAGE_LABEL, strLabel);
    EXPECT_STREQ(strLabel, "<h1>Seite 1 von 3");
    ASSERT_TRUE(pPage->m_RightPreview.IsWindowVisible());
    EXPECT_EQ(pPage->m_LeftPreview.m_nPage, 0);
    EXPECT_EQ(pPage->m_RightPreview.m_nPage, 1);

    CPreviewCtrl& left = pPage->m_LeftPreview;
    const CRect rcClient = Client(left);
    const CRect rcPage(FitPageRect(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom));
    const int yMiddle = rcPage.CenterPoint().y;
    EXPECT_EQ(ProbePixel(left.m_hWnd, rcPage.left, yMiddle), kFrame);
    // The bottom margin holds no text.
    EXPECT_EQ(ProbePixel(left.m_hWnd, rcPage.CenterPoint().x, rcPage.bottom - 4), RGB(255, 255, 255));
    if (rcPage.top > rcClient.top)
        EXPECT_EQ(ProbePixel(left.m_hWnd, rcPage.CenterPoint().x, rcClient.top), left.m_crBackground);
    else
        EXPECT_EQ(ProbePixel(left.m_hWnd, rcClient.left, yMiddle), left.m_crBackground);
    EXPECT_FALSE(ShowsLine(left));
    EXPECT_TRUE(ShowsLine(pPage->m_RightPreview));
    EXPECT_EQ(app_test::LogoCentre(left), app_test::kLogoColor);
    EXPECT_EQ(app_test::LogoCentre(pPage->m_RightPreview), app_test::kLogoColor);
    EXPECT_TRUE(RenderToPng(m_pFrame->m_hWnd, test_support::artifact_path("preview-page.png").c_str()));
}

// One page widens the left preview over the right one's place; zoom fills the width and scrolls
// the rest of the sheet.
TEST_F(PreviewDlgTest, ModeAndZoomChangeTheLayout)
{
    CPreviewDlg* pPage = ShowPreview();
    ASSERT_NE(pPage, nullptr);
    CRect rcLeft, rcRight;
    pPage->m_LeftPreview.GetWindowRect(&rcLeft);
    pPage->m_RightPreview.GetWindowRect(&rcRight);

    pPage->SendMessage(WM_COMMAND, ID_PREVIEW_ONE_PAGE);
    CRect rcWide;
    pPage->m_LeftPreview.GetWindowRect(&rcWide);
    EXPECT_EQ(rcWide.left, rcLeft.left);
    EXPECT_EQ(rcWide.right, rcRight.right);
    EXPECT_FALSE(pPage->m_RightPreview.IsWindowVisible());
    EXPECT_FALSE(g_PreviewTwoPages);

    pPage->SendMessage(WM_COMMAND, ID_PREVIEW_PAGE_ZOOM);
    EXPECT_TRUE(g_PreviewZoom);
    platform::user::paint_and_present();
    CPreviewCtrl& left = pPage->m_LeftPreview;
    const CRect rcClient = Client(left);
    EXPECT_EQ(left.m_rcPage.Width(), rcClient.Width());
    EXPECT_EQ(left.m_rcPage.Height(), int(rcClient.Width() * 1.4142857142857144));
    SCROLLINFO info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    left.GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(info.nMax, left.m_rcPage.Height() - rcClient.Height());

    pPage->SendMessage(WM_COMMAND, ID_PREVIEW_TWO_PAGES);
    pPage->m_LeftPreview.GetWindowRect(&rcWide);
    EXPECT_EQ(rcWide.Width(), rcRight.Width());
    EXPECT_TRUE(pPage->m_RightPreview.IsWindowVisible());
}

// The page left on a later page of a longer letter starts again at the first page of a shorter
// one; the arrows move within the letter.
TEST_F(PreviewDlgTest, ComingBackWithAShorterLetterStartsOnPageOne)
{
    g_PreviewPage = 5;
    CPreviewDlg* pPage = ShowPreview();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(g_PreviewPage, 0);
    auto* pLabel = dynamic_cast<CHtmlTextCtrl*>(pPage->GetDlgItem(IDC_PREVIEW_PAGE_LABEL));
    ASSERT_NE(pLabel, nullptr);
    EXPECT_TRUE(pLabel->m_bShowArrows);
    EXPECT_TRUE(pLabel->m_bArrowsEnabled);
    for (int nArrow : {1, 1, 1, 0}) {
        pLabel->m_nArrow = nArrow;
        pPage->SendMessage(WM_COMMAND, IDC_PREVIEW_PAGE_LABEL);
    }
    // Three pages: the next arrow stops at the last one.
    EXPECT_EQ(g_PreviewPage, 1);
    EXPECT_EQ(pPage->m_RightPreview.m_nPage, 2);
    CString strLabel;
    pPage->GetDlgItemText(IDC_PREVIEW_PAGE_LABEL, strLabel);
    EXPECT_STREQ(strLabel, "<h1>Seite 2 von 3");
}

} // namespace

} // namespace preview_dlg_test
} // namespace
