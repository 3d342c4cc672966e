#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/mfc/frame_fixture.h"

namespace frame_fixture {

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_TEST_APP_ONLY, &CTestApp::OnAppOnly)
    ON_COMMAND(ID_TEST_EVERYWHERE, &CTestApp::OnEverywhere)
    ON_COMMAND(ID_TEST_FIND, &CTestApp::OnFind)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
    ON_COMMAND(ID_TEST_CHILD_ONLY, &CTestChild::OnChildOnly)
    ON_COMMAND(ID_TEST_EVERYWHERE, &CTestChild::OnEverywhere)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestFrame, CMDIFrameWnd)
    ON_COMMAND(ID_TEST_FRAME_ONLY, &CTestFrame::OnFrameOnly)
    ON_COMMAND(ID_TEST_EVERYWHERE, &CTestFrame::OnEverywhere)
    ON_COMMAND(ID_TEST_FIND, &CTestFrame::OnFind)
    ON_COMMAND(ID_TEST_REFRESH, &CTestFrame::OnRefresh)
    ON_BN_CLICKED(IDC_BAR_BUTTON, &CTestFrame::OnBarButton)
    ON_UPDATE_COMMAND_UI(ID_TEST_ONLINE, &CTestFrame::OnUpdateOnline)
    ON_NOTIFY(NM_CLICK, IDC_BAR_EDIT, &CTestFrame::OnBarNotify)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

} // namespace frame_fixture

namespace {
namespace frame_wnd_test {
namespace {

using frame_fixture::CTestChild;
using frame_fixture::CTestFrame;
using frame_fixture::FrameTest;
using frame_fixture::Trace;

/// Records what an update handler did with the item.
class CSpyCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_nEnabled = bOn ? 1 : 0;
    }
    void SetCheck(int nCheck) override { m_nChecked = nCheck; }

    int m_nEnabled = -1;
    int m_nChecked = -1;
};

TEST_F(FrameTest, LoadFrameTakesTitleAcceleratorsAndAnOptionalMenu)
{
    EXPECT_EQ(m_pFrame->GetTitle(), CString("Testrahmen"));
    CString caption;
    m_pFrame->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Testrahmen"));
    EXPECT_NE(m_pFrame->m_hAccelTable, nullptr);
    EXPECT_EQ(::GetMenu(m_hWndFrame), nullptr) << "IDR_TEST_FRAME has no menu, which is no failure";
    EXPECT_EQ(m_pFrame->GetDefaultAccelerator(), m_pFrame->m_hAccelTable);

    // The child's title never enters the frame's caption, FWS_ADDTOTITLE or not.
    m_pChild->SetWindowText("Seite");
    m_pChild->MDIActivate();
    m_pFrame->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Testrahmen"));

    auto* withMenu = new CFrameWnd;
    ASSERT_TRUE(withMenu->LoadFrame(IDR_MENU_FRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    EXPECT_NE(::GetMenu(withMenu->m_hWnd), nullptr);
    EXPECT_EQ(withMenu->m_hAccelTable, nullptr);
    EXPECT_EQ(withMenu->GetTitle(), CString("Rahmen mit Men\xFC")); // "ü" in Windows-1252
    withMenu->DestroyWindow();
}

TEST_F(FrameTest, CommandsRouteThroughTheActiveChildBeforeTheFrame)
{
    struct Case {
        UINT id;
        const char* handler; ///< nullptr: nobody on the route
    };
    // The child's route ends at the application, so an id the frame and the application both
    // handle reaches the application.
    const Case cases[] = {
        { ID_TEST_CHILD_ONLY, "child" },
        { ID_TEST_FRAME_ONLY, "frame" },
        { ID_TEST_APP_ONLY, "app" },
        { ID_TEST_EVERYWHERE, "child" },
        { ID_TEST_FIND, "app find" },
        { ID_TEST_NOBODY, nullptr },
    };
    ASSERT_EQ(m_pFrame->MDIGetActive(), m_pChild);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Trace().clear();
        BOOL handled = m_pFrame->OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(handled, c.handler != nullptr);
        std::vector<std::string> expected;
        if (c.handler)
            expected.push_back(c.handler);
        EXPECT_EQ(Trace(), expected);

        // A menu or accelerator command (WM_COMMAND with lParam 0) takes the same route.
        Trace().clear();
        m_pFrame->SendMessage(WM_COMMAND, c.id, 0);
        EXPECT_EQ(Trace(), expected);
    }

    // Without an active child the frame's map comes first.
    m_pChild->DestroyWindow();
    ASSERT_EQ(m_pFrame->MDIGetActive(), nullptr);
    Trace().clear();
    m_pFrame->SendMessage(WM_COMMAND, ID_TEST_EVERYWHERE, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_TEST_FIND, 0);
    m_pFrame->SendMessage(WM_COMMAND, ID_TEST_CHILD_ONLY, 0);
    EXPECT_EQ(Trace(), (std::vector<std::string> { "frame", "frame find" }));
}

TEST_F(FrameTest, AcceleratorsOfTheFrameTranslateKeysOfItsWindows)
{
    using platform::host::Modifiers;
    namespace script = platform::user::script;
    m_pFrame->SetActiveWindow();
    m_pChild->SetFocus();
    ASSERT_EQ(::GetFocus(), m_pChild->m_hWnd);
    struct Case {
        UINT vk;
        Modifiers modifiers;
        std::vector<std::string> expected;
    };
    Modifiers ctrl;
    ctrl.control = true;
    const Case cases[] = {
        { VK_F5, {}, { "frame refresh" } },
        { 'K', ctrl, { "app find" } }, // the route of the active child reaches the application
        { 'K', {}, {} },
        { VK_F6, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        Trace().clear();
        script::press_key(c.vk, c.modifiers);
        frame_fixture::RunScript();
        EXPECT_EQ(Trace(), c.expected);
    }

    // The same table through a direct call: the child frame has none of its own, the MDI frame
    // translates with its table.
    MSG msg { m_pChild->m_hWnd, WM_KEYDOWN, VK_F5, 0, 0, {} };
    EXPECT_FALSE(m_pChild->PreTranslateMessage(&msg));
    Trace().clear();
    EXPECT_TRUE(m_pFrame->PreTranslateMessage(&msg));
    EXPECT_EQ(Trace(), std::vector<std::string> { "frame refresh" });
}

TEST_F(FrameTest, KeysInADialogBarMeetTheFramesAcceleratorsBeforeTheBarsNavigation)
{
    namespace script = platform::user::script;
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, IDD_TEST_BAR, CBRS_TOP, AFX_IDW_DIALOGBAR));
    m_pFrame->RecalcLayout();
    m_pFrame->SetActiveWindow();
    HWND edit = ::GetDlgItem(bar.m_hWnd, IDC_BAR_EDIT);
    HWND button = ::GetDlgItem(bar.m_hWnd, IDC_BAR_BUTTON);
    ::SetFocus(edit);
    ASSERT_EQ(::GetFocus(), edit);

    platform::host::Modifiers ctrl;
    ctrl.control = true;
    script::press_key('K', ctrl);
    script::press_key(VK_F5);
    frame_fixture::RunScript();
    EXPECT_EQ(Trace(), (std::vector<std::string> { "app find", "frame refresh" }));
    EXPECT_EQ(::GetFocus(), edit);

    // Tab is the bar's own: the focus moves on to the button (wrapping) inside the bar.
    script::press_key(VK_TAB);
    frame_fixture::RunScript();
    EXPECT_EQ(::GetFocus(), button);
}

TEST_F(FrameTest, PopupItemsWithoutAHandlerAreGreyedUnlessAutoEnableIsOff)
{
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MENU_FRAME, WS_OVERLAPPEDWINDOW));
    HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    ASSERT_NE(popup, nullptr);
    struct Case {
        BOOL autoEnable;
        UINT refresh;
        UINT nobody;
    };
    const Case cases[] = { { TRUE, MF_ENABLED, MF_GRAYED }, { FALSE, MF_ENABLED, MF_ENABLED } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoEnable);
        ::EnableMenuItem(popup, ID_TEST_NOBODY, MF_BYCOMMAND | MF_ENABLED);
        frame->m_bAutoMenuEnable = c.autoEnable;
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        EXPECT_EQ(::GetMenuState(popup, ID_TEST_REFRESH, MF_BYCOMMAND) & MF_GRAYED, c.refresh);
        EXPECT_EQ(::GetMenuState(popup, ID_TEST_NOBODY, MF_BYCOMMAND) & MF_GRAYED, c.nobody);
        // System commands are never greyed for lack of a handler.
        EXPECT_EQ(::GetMenuState(popup, 61536, MF_BYCOMMAND) & MF_GRAYED, 0u);
    }
    frame->DestroyWindow();
}

TEST_F(FrameTest, AMenuBarSitsAboveTheClientAndItsPopupIsUpdatedThroughTheRoute)
{
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_MENU_FRAME, WS_OVERLAPPEDWINDOW));
    const HWND hWnd = frame->m_hWnd;
    frame->SetWindowPos(nullptr, 60, 50, 500, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame->SetActiveWindow();
    HMENU bar = ::GetMenu(hWnd);
    HMENU popup = ::GetSubMenu(bar, 0);
    ASSERT_NE(popup, nullptr);

    // The MDI client takes the whole client area, which starts right under the bar.
    CRect client;
    ::GetClientRect(hWnd, &client);
    CRect mdi;
    ::GetWindowRect(frame->m_hWndMDIClient, &mdi);
    ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&mdi), 2);
    EXPECT_EQ(mdi, client);
    CRect item;
    ASSERT_TRUE(::GetMenuItemRect(hWnd, bar, 0, &item));
    CPoint origin(0, 0);
    ::ClientToScreen(hWnd, &origin);
    EXPECT_EQ(item.bottom, origin.y);

    // Alt+D opens "Datei" from the bar: the frame greys the item nobody handles before it shows,
    // and Enter runs the first item through the frame's map.
    UINT nobody = 0;
    platform::user::script::Modifiers alt;
    alt.alt = true;
    platform::user::script::press_key('D', alt);
    platform::user::script::then([&] { nobody = ::GetMenuState(popup, ID_TEST_NOBODY, MF_BYCOMMAND); });
    platform::user::script::press_key(VK_RETURN);
    frame_fixture::RunScript();
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_TRUE(nobody & MF_GRAYED);
    EXPECT_EQ(Trace(), std::vector<std::string> { "frame refresh" });

    // The frame's menu goes with the frame.
    frame->DestroyWindow();
    EXPECT_FALSE(::IsMenu(bar));
}

TEST_F(FrameTest, BarCommandsShowAndHideTheirBarAndPassOnWithoutOne)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(m_pFrame));
    m_pFrame->RecalcLayout();
    CRect client = InFrame(m_pFrame->m_hWndMDIClient);

    struct Step {
        bool visible;
        int checked;
    };
    const Step steps[] = { { false, 0 }, { true, 1 } };
    for (const Step& s : steps) {
        m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
        EXPECT_EQ((status.GetStyle() & WS_VISIBLE) != 0, s.visible);
        CSpyCmdUI ui;
        ui.m_nID = ID_VIEW_STATUS_BAR;
        EXPECT_TRUE(m_pFrame->OnCmdMsg(ID_VIEW_STATUS_BAR, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_EQ(ui.m_nChecked, s.checked);
        // The MDI client takes the space of the hidden bar at once.
        CRect now = InFrame(m_pFrame->m_hWndMDIClient);
        EXPECT_EQ(now.bottom, s.visible ? client.bottom : FrameClient().bottom);
    }

    // No bar with the tool bar's id: the update goes on along the route and the command is not
    // taken, so the application's map could answer both.
    CSpyCmdUI ui;
    ui.m_nID = ID_VIEW_TOOLBAR;
    EXPECT_FALSE(m_pFrame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.m_nChecked, -1);
    EXPECT_FALSE(m_pFrame->OnCmdMsg(ID_VIEW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_pFrame->GetControlBar(ID_VIEW_TOOLBAR), nullptr);
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR), &status);
}

TEST_F(FrameTest, MessageStringsAreTheResourceTextBeforeTheNewLine)
{
    CString text;
    m_pFrame->GetMessageString(ID_TEST_REFRESH, text);
    EXPECT_EQ(text, CString("Aktualisiert die Ansicht"));
    m_pFrame->GetMessageString(ID_TEST_NOBODY, text);
    EXPECT_EQ(text, CString(""));
}

TEST_F(FrameTest, DestroyingTheFrameDeletesFrameAndChildObjects)
{
    HWND child = m_pChild->m_hWnd;
    ::DestroyWindow(m_hWndFrame);
    // Both objects deleted themselves; ASan reports any later use.
    EXPECT_EQ(CWnd::FromHandlePermanent(m_hWndFrame), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(child), nullptr);
    EXPECT_FALSE(::IsWindow(child));
}

} // namespace

} // namespace frame_wnd_test
} // namespace
