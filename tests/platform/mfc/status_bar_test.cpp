#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/mfc/frame_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace status_bar_test {
namespace {

using frame_fixture::FrameTest;

std::string PartText(const CStatusBar& bar, int index)
{
    char text[128] = {};
    ::SendMessageA(bar.m_hWnd, SB_GETTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

CRect PartRect(const CStatusBar& bar, int index)
{
    CRect rect;
    bar.GetItemRect(index, &rect);
    return rect;
}

const UINT k_indicators[] = { ID_SEPARATOR, ID_TEST_ONLINE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL };

TEST_F(FrameTest, StatusPanesTakeTheirStringsAndTheMessagePaneTheRest)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP));
    ASSERT_TRUE(bar.SetIndicators(k_indicators, 5));
    m_pFrame->RecalcLayout();

    const char* texts[] = { "", "  Online  ", "UF", "NUM", "RF" };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar.GetItemID(i), k_indicators[i]);
        EXPECT_EQ(std::string(bar.GetPaneText(i)), texts[i]);
    }
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 3);
    EXPECT_EQ(bar.CommandToIndex(ID_TEST_NOBODY), -1);
    EXPECT_TRUE(bar.GetPaneStyle(0) & SBPS_STRETCH);

    // Panes follow each other; the last one ends at the bar's right border.
    CRect client;
    bar.GetClientRect(&client);
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(PartRect(bar, i).left, PartRect(bar, i - 1).right);
    EXPECT_LE(PartRect(bar, 4).right, client.right);
    EXPECT_GE(PartRect(bar, 4).right, client.right - 4);
    // Sized to their strings: the wider text gets the wider pane.
    EXPECT_GT(PartRect(bar, 1).Width(), PartRect(bar, 3).Width());
    EXPECT_GT(PartRect(bar, 3).Width(), PartRect(bar, 4).Width());

    // A wider frame widens only the message pane.
    std::vector<int> widths;
    for (int i = 0; i < 5; ++i)
        widths.push_back(PartRect(bar, i).Width());
    m_pFrame->SetWindowPos(nullptr, 0, 0, 740, 420, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(PartRect(bar, 0).Width(), widths[0] + 100);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(PartRect(bar, i).Width(), widths[std::size_t(i)]);

    // The frame's message text goes to the separator pane.
    m_pFrame->SetMessageText("Bereit");
    EXPECT_EQ(PartText(bar, 0), "Bereit");
    m_pFrame->SetMessageText(ID_TEST_REFRESH);
    EXPECT_EQ(PartText(bar, 0), "Aktualisiert die Ansicht");
    CString shown;
    bar.GetWindowText(shown);
    EXPECT_EQ(shown, CString("Aktualisiert die Ansicht"));
}

TEST_F(FrameTest, StatusPanesFollowTheirUpdateHandlers)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    ASSERT_TRUE(bar.SetIndicators(k_indicators, 5));

    // Caps Lock and the other locks are off on the headless keyboard: their panes are empty.
    m_pFrame->m_bOnline = TRUE;
    m_app.OnIdle(0);
    const char* on[] = { "", "  Online  ", "", "", "" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PartText(bar, i), on[i]) << i;

    m_pFrame->m_bOnline = FALSE;
    m_app.OnIdle(0);
    EXPECT_EQ(PartText(bar, 1), "");
    EXPECT_TRUE(bar.GetPaneStyle(1) & SBPS_DISABLED);
    EXPECT_EQ(std::string(bar.GetPaneText(1)), "  Online  ") << "the text stays for when it is enabled";

    // Caps Lock switched on shows "UF".
    platform::user::script::press_key(VK_CAPITAL);
    frame_fixture::RunScript();
    m_app.OnIdle(0);
    EXPECT_EQ(PartText(bar, 2), "UF");
    platform::user::script::press_key(VK_CAPITAL);
    frame_fixture::RunScript();
    m_app.OnIdle(0);
    EXPECT_EQ(PartText(bar, 2), "");
}

TEST_F(FrameTest, AMissingPaneStringFailsTheIndicatorsButKeepsThePane)
{
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    const UINT ids[] = { ID_SEPARATOR, ID_TEST_NOBODY };
    EXPECT_FALSE(bar.SetIndicators(ids, 2));
    EXPECT_EQ(bar.GetCount(), 2);
    EXPECT_EQ(std::string(bar.GetPaneText(1)), "");
    EXPECT_FALSE(bar.SetIndicators(nullptr, 1));
}

TEST_F(FrameTest, RendersAFrameWithItsBars)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP));
    ASSERT_TRUE(status.SetIndicators(k_indicators, 5));
    CDialogBar top;
    ASSERT_TRUE(top.Create(m_pFrame, IDD_TEST_BAR, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_DIALOGBAR));
    m_pFrame->RecalcLayout();
    m_pFrame->SetMessageText("Bereit");
    m_app.OnIdle(0);

    const std::string path = test_support::artifact_path("frame_with_bars.png");
    ASSERT_TRUE(RenderToPng(m_hWndFrame, path.c_str()));

    // The border lines of the bar styles: under the top bar and over the status bar.
    CRect bar = InFrame(top.m_hWnd);
    CRect bottom = InFrame(status.m_hWnd);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(ProbePixel(m_hWndFrame, bar.left + 5, bar.bottom - 1), shadow);
    EXPECT_EQ(ProbePixel(m_hWndFrame, bottom.left + 5, bottom.top), shadow);
    // The MDI client's own background shows where the child leaves it.
    EXPECT_NE(ProbePixel(m_hWndFrame, bar.left + 5, bar.bottom + 5), CLR_INVALID);
}

} // namespace

} // namespace status_bar_test
} // namespace
