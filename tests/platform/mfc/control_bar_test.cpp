#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/mfc/frame_fixture.h"

namespace {
namespace control_bar_test {
namespace {

using frame_fixture::FrameTest;
using frame_fixture::Trace;

/// A bar that records the idle updates it receives.
class CSpyBar : public CControlBar {
public:
    BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID)
    {
        SetBarStyle(dwStyle & CBRS_ALL);
        return CreateEx(0, nullptr, "", (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 100, 24), pParent, nID);
    }

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override
    {
        m_targets.push_back(pTarget);
        m_flags.push_back(bDisableIfNoHndler);
    }

    std::vector<CFrameWnd*> m_targets;
    std::vector<BOOL> m_flags;
};

/// A dialog bar that makes itself 45 pixels high while it initialises, as a bar that measures its
/// contents does.
class CGrowingBar : public CDialogBar {
protected:
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam)
    {
        HandleInitDialog(wParam, lParam);
        m_bInitialised = TRUE;
        SetWindowPos(nullptr, 0, 0, 70, 45, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()

public:
    BOOL m_bInitialised = FALSE;
};

BEGIN_MESSAGE_MAP(CGrowingBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CGrowingBar::OnInitDialog)
END_MESSAGE_MAP()

TEST_F(FrameTest, LayoutStacksBarsOnTheirEdgesInChildOrderAndGivesTheClientTheRest)
{
    CToolBar tools;
    ASSERT_TRUE(tools.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    tools.SetSizes(CSize(40, 30), CSize(32, 24));
    CStatusBar status;
    ASSERT_TRUE(status.Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP));
    CDialogBar left;
    ASSERT_TRUE(left.Create(m_pFrame, IDD_TEST_BAR, CBRS_ALIGN_LEFT, AFX_IDW_DIALOGBAR));
    CSpyBar hidden;
    ASSERT_TRUE(hidden.Create(m_pFrame, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 40));
    m_pFrame->RecalcLayout();

    CRect frame = FrameClient();
    CRect top = InFrame(tools.m_hWnd);
    CRect bottom = InFrame(status.m_hWnd);
    CRect side = InFrame(left.m_hWnd);
    CRect client = InFrame(m_pFrame->m_hWndMDIClient);
    CRect statusWindow;
    status.GetWindowRect(&statusWindow);

    // The tool bar is one button high plus its inner borders (2 + 2) and the one-pixel line
    // CBRS_TOP draws along its bottom.
    EXPECT_EQ(top, CRect(0, 0, frame.right, 35));
    EXPECT_EQ(bottom, CRect(0, frame.bottom - statusWindow.Height(), frame.right, frame.bottom));
    EXPECT_GT(bottom.Height(), 10);
    // The left bar keeps the width it has and fills the height between the other two.
    EXPECT_EQ(side, CRect(0, 35, left.m_sizeDefault.cx, bottom.top));
    EXPECT_EQ(client, CRect(side.right, 35, frame.right, bottom.top));

    // A query leaves every window where it is and reports the rest.
    CRect rest;
    m_pFrame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rest);
    EXPECT_EQ(rest, client);

    // Resizing the frame runs the layout again.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    frame = FrameClient();
    EXPECT_EQ(InFrame(tools.m_hWnd), CRect(0, 0, frame.right, 35));
    EXPECT_EQ(InFrame(m_pFrame->m_hWndMDIClient).BottomRight(), CPoint(frame.right, frame.bottom - bottom.Height()));
    // The maximized child covers the whole client.
    CRect childClient;
    m_pChild->GetClientRect(&childClient);
    CRect clientArea;
    ::GetClientRect(m_pFrame->m_hWndMDIClient, &clientArea);
    EXPECT_EQ(childClient.Size(), clientArea.Size());
}

TEST_F(FrameTest, DialogBarKeepsTheHeightItGaveItselfWhileInitialising)
{
    CGrowingBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, IDD_GROWING_BAR, CBRS_ALIGN_TOP, AFX_IDW_DIALOGBAR));
    EXPECT_TRUE(bar.m_bInitialised);
    EXPECT_TRUE(bar.GetStyle() & WS_VISIBLE) << "a dialog bar is shown when made";
    m_pFrame->RecalcLayout();

    EXPECT_EQ(InFrame(bar.m_hWnd), CRect(0, 0, FrameClient().right, 45));
    EXPECT_EQ(InFrame(m_pFrame->m_hWndMDIClient).top, 45);
    // The template's size stays the default size: 60 x 20 dialog units in the bar's font.
    CRect units(0, 0, 60, 20);
    ::MapDialogRect(bar.m_hWnd, &units);
    EXPECT_EQ(bar.m_sizeDefault, units.Size());
    EXPECT_NE(bar.m_sizeDefault.cy, 45);
}

TEST_F(FrameTest, IdleUpdateReachesVisibleBarsWithTheFrameAsTarget)
{
    CSpyBar shown;
    CSpyBar hidden;
    ASSERT_TRUE(shown.Create(m_pFrame, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 40));
    ASSERT_TRUE(hidden.Create(m_pFrame, CBRS_BOTTOM, AFX_IDW_CONTROLBAR_FIRST + 41));

    // The application's first idle pass sends WM_IDLEUPDATECMDUI through the main window's tree.
    m_app.OnIdle(0);
    ASSERT_EQ(shown.m_targets.size(), 1u);
    EXPECT_EQ(shown.m_targets[0], m_pFrame);
    EXPECT_EQ(shown.m_flags[0], TRUE);
    EXPECT_TRUE(hidden.m_targets.empty());

    // Shown later through the frame, the other bar takes part in the next pass.
    m_pFrame->ShowControlBar(&hidden, TRUE, FALSE);
    m_app.OnIdle(0);
    EXPECT_EQ(hidden.m_targets.size(), 1u);
    EXPECT_EQ(shown.m_targets.size(), 2u);
}

/// A bar that answers one notification itself.
class CNotifiedBar : public CSpyBar {
protected:
    afx_msg void OnOwnNotify(NMHDR*, LRESULT* pResult)
    {
        Trace().push_back("bar notify");
        *pResult = 3;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedBar, CSpyBar)
    ON_NOTIFY(NM_DBLCLK, IDC_BAR_EDIT, &CNotifiedBar::OnOwnNotify)
END_MESSAGE_MAP()

TEST_F(FrameTest, WhatABarDoesNotHandleGoesToItsOwner)
{
    CNotifiedBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, WS_VISIBLE | CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 40));
    HWND control = ::CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, bar.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_BAR_EDIT)), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    struct Case {
        UINT code;
        LRESULT result;
        const char* handler;
    };
    const Case cases[] = {
        { UINT(NM_CLICK), 7, "frame notify" },
        { UINT(NM_DBLCLK), 3, "bar notify" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        Trace().clear();
        NMHDR header { control, IDC_BAR_EDIT, c.code };
        EXPECT_EQ(bar.SendMessage(WM_NOTIFY, IDC_BAR_EDIT, reinterpret_cast<LPARAM>(&header)), c.result);
        EXPECT_EQ(Trace(), std::vector<std::string> { c.handler });
    }

    Trace().clear();
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_STATIC;
    item.CtlID = IDC_BAR_EDIT;
    item.hwndItem = control;
    bar.SendMessage(WM_DRAWITEM, IDC_BAR_EDIT, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(Trace(), std::vector<std::string> { "frame draw " + std::to_string(IDC_BAR_EDIT) });
}

TEST_F(FrameTest, DialogBarControlsUpdateAndReportThroughTheFrame)
{
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, IDD_TEST_BAR, CBRS_TOP, AFX_IDW_DIALOGBAR));
    HWND button = ::GetDlgItem(bar.m_hWnd, IDC_BAR_BUTTON);
    ASSERT_NE(button, nullptr);

    // The button's notification is not the bar's business: its owner, the frame, handles it.
    ::SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(Trace(), std::vector<std::string> { "frame bar button" });

    // The idle update enables the button by the frame's route: the frame handles its id.
    ::EnableWindow(button, FALSE);
    m_app.OnIdle(0);
    EXPECT_TRUE(::IsWindowEnabled(button));
}

} // namespace

} // namespace control_bar_test
} // namespace
