// Window objects: handle maps, attaching and subclassing, creation, destruction, styles and the
// idle update of dialog controls.

#include "platform/win32/controls/button.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/system_tables.h"
#include "tests/platform/mfc/wnd_spy.h"

namespace {
namespace wnd_test {
namespace {

using wnd_spy::calls;
using wnd_spy::record;
using WndTest = wnd_spy::WndTest;

// CTracingWnd's map and RawProc both answer this message and log differently, so the log shows
// which procedures saw it.
constexpr UINT kUserPing = WM_USER + 11;

/// Records the first messages it sees and answers pings through Default.
class CTracingWnd : public CWnd {
public:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // Logs 1 when the object is already in the permanent map by WM_NCCREATE.
        record("nccreate attached=" + std::to_string(FromHandlePermanent(m_hWnd) == this));
        return CWnd::OnNcCreate(lpCreateStruct);
    }
    afx_msg LRESULT OnPing(WPARAM, LPARAM)
    {
        record("object ping");
        // Default hands the message to the procedure the window had before the object took it. For
        // a raw window RawProc returns 100, so 101 shows that both ran.
        return Default() + 1;
    }
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos)
    {
        if (lpwndpos->flags & SWP_FRAMECHANGED)
            record("frame changed");
        CWnd::OnWindowPosChanged(lpwndpos);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTracingWnd, CWnd)
    ON_WM_NCCREATE()
    ON_MESSAGE(kUserPing, &CTracingWnd::OnPing)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

LRESULT RawProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kUserPing) {
        record("raw ping");
        return 100;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND CreateRaw(HWND parent = nullptr, int id = 0)
{
    // The static initialiser registers the class on the first call only, and later calls reuse the
    // result.
    static const bool registered = [] {
        WNDCLASSA wc {};
        wc.lpfnWndProc = RawProc;
        wc.lpszClassName = "MfcWndTestRaw";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP;
    // For a child, the id travels in the menu parameter as the control id; a popup gets no menu.
    return CreateWindowExA(0, "MfcWndTestRaw", "raw", style, 0, 0, 30, 30, parent,
                           parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr, nullptr, nullptr);
}

TEST_F(WndTest, SubclassingKeepsThePreviousProcedureForDefault)
{
    HWND hWnd = CreateRaw();
    ASSERT_NE(hWnd, nullptr);
    CTracingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);
    EXPECT_EQ(SendMessageA(hWnd, kUserPing, 0, 0), 101);
    // The object's handler runs first, then the previous procedure through Default.
    EXPECT_EQ(calls(), (std::vector<std::string> { "object ping", "raw ping" }));

    // A second object cannot take a window that has one, by any of the three ways.
    CWnd other;
    EXPECT_FALSE(other.Attach(hWnd));
    EXPECT_FALSE(other.SubclassWindow(hWnd));
    // The refusals leave the second object without a handle and the map unchanged.
    EXPECT_EQ(other.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);

    calls().clear();
    // Unsubclassing returns the handle, drops the map entry and puts the raw procedure back, so
    // the ping gets 100 and logs only "raw ping".
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(SendMessageA(hWnd, kUserPing, 0, 0), 100);
    EXPECT_EQ(calls(), (std::vector<std::string> { "raw ping" }));
    DestroyWindow(hWnd);
}

TEST_F(WndTest, SubclassDlgItemRefusesAControlThatHasAnObject)
{
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    HWND control = CreateRaw(parent.m_hWnd, 77);
    ASSERT_NE(control, nullptr);
    CTracingWnd first;
    CTracingWnd second;
    EXPECT_TRUE(first.SubclassDlgItem(77, &parent));
    EXPECT_FALSE(second.SubclassDlgItem(77, &parent));
    // Control 78 does not exist, so this call fails as well.
    EXPECT_FALSE(second.SubclassDlgItem(78, &parent));
    EXPECT_EQ(second.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(control), &first);
    calls().clear();
    EXPECT_EQ(SendMessageA(control, kUserPing, 0, 0), 101);
    EXPECT_EQ(calls(), (std::vector<std::string> { "object ping", "raw ping" }));
    parent.DestroyWindow();
    // Destroying the parent destroys the control, which detaches first from it.
    EXPECT_EQ(first.m_hWnd, nullptr);
}

TEST_F(WndTest, CreatedWindowsHaveTheirObjectBeforeTheFirstMessage)
{
    // The layer's own class and a control class whose procedure is not the object's.
    const LPCSTR classes[] = { nullptr, "Button" };
    // nullptr selects the layer's own class; Button's class procedure is not AfxWndProc.
    for (LPCSTR className : classes) {
        SCOPED_TRACE(className ? className : "(default)");
        calls().clear();
        CWnd parent;
        ASSERT_TRUE(CreateTop(parent));
        CTracingWnd wnd;
        ASSERT_TRUE(CreateChild(wnd, &parent, 5, className, BS_AUTOCHECKBOX));
        // Even for Button, the object is already mapped by the time WM_NCCREATE arrives.
        EXPECT_EQ(calls(), (std::vector<std::string> { "nccreate attached=1" }));
        EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
        if (className != nullptr) {
            // Default still reaches the control's own procedure.
            wnd.SendMessage(BM_SETCHECK, BST_CHECKED);
            // The check set through the object still reached the button's own procedure.
            EXPECT_EQ(wnd.SendMessage(BM_GETCHECK), BST_CHECKED);
            WNDCLASSA info {};
            ASSERT_TRUE(GetClassInfoA(nullptr, className, &info));
            EXPECT_NE(info.lpfnWndProc, &AfxWndProc);
        }
        parent.DestroyWindow();
    }
}

/// A heap object that ends itself when its window is gone.
class CSelfDeletingWnd : public CWnd {
public:
    afx_msg void OnNcDestroy()
    {
        record("ncdestroy");
        CWnd::OnNcDestroy();
    }
    void PostNcDestroy() override
    {
        // By PostNcDestroy the handle has left the map and m_hWnd is null, which "post, unmapped"
        // confirms.
        record(FromHandlePermanent(m_hWnd) == nullptr && m_hWnd == nullptr ? "post, unmapped" : "post, still mapped");
        // The object must come from new, and nothing may touch it after this call.
        delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(WndTest, AHeapChildDeletesItselfLastWhenItsParentIsDestroyed)
{
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    // The test never deletes the child itself; PostNcDestroy frees it.
    auto* child = new CSelfDeletingWnd;
    ASSERT_TRUE(CreateChild(*child, &parent, 9));
    HWND hChild = child->m_hWnd;
    calls().clear();
    parent.DestroyWindow();
    // The child goes down with its parent: WM_NCDESTROY first, then PostNcDestroy.
    EXPECT_EQ(calls(), (std::vector<std::string> { "ncdestroy", "post, unmapped" }));
    EXPECT_FALSE(IsWindow(hChild));
    EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

TEST_F(WndTest, TheDestructorDestroysItsWindowAndTheMainWindowEndsTheLoop)
{
    HWND hWnd = nullptr;
    {
        // The scoped object's destructor destroys its window at the closing brace.
        CWnd wnd;
        ASSERT_TRUE(CreateTop(wnd));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hWnd));

    CWinThread thread;
    CWinThread* previous = platform::mfc::set_current_thread(&thread);
    CWnd main;
    ASSERT_TRUE(CreateTop(main));
    thread.m_pMainWnd = &main;
    EXPECT_EQ(AfxGetMainWnd(), &main);
    // Destroying the thread's main window clears m_pMainWnd and posts WM_QUIT, which the peek
    // below finds.
    main.DestroyWindow();
    EXPECT_EQ(thread.m_pMainWnd, nullptr);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    platform::mfc::set_current_thread(previous);
}

TEST_F(WndTest, TemporaryObjectsLiveUntilTheIdleCleanupAndLeaveTheirHandles)
{
    HWND hWnd = CreateRaw();
    ASSERT_NE(hWnd, nullptr);
    HMENU hMenu = CreatePopupMenu();
    // A handle with no object gets a temporary wrapper, and the same wrapper comes back for that
    // handle until the cleanup runs.
    CWnd* temporary = CWnd::FromHandle(hWnd);
    CMenu* temporaryMenu = CMenu::FromHandle(hMenu);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hWnd), temporary);
    EXPECT_EQ(CMenu::FromHandle(hMenu), temporaryMenu);

    CWinThread thread;
    // Pass 0 keeps the temporaries and returns TRUE. Pass 1 deletes them and returns FALSE.
    EXPECT_TRUE(thread.OnIdle(0));
    EXPECT_EQ(CWnd::FromHandle(hWnd), temporary);
    EXPECT_FALSE(thread.OnIdle(1));
    // The wrappers went (the sanitizer keeps freed memory from coming back at once), the
    // handles did not.
    EXPECT_NE(CWnd::FromHandle(hWnd), temporary);
    EXPECT_NE(CMenu::FromHandle(hMenu), temporaryMenu);
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_TRUE(IsMenu(hMenu));
    DestroyWindow(hWnd);
    DestroyMenu(hMenu);
}

TEST_F(WndTest, ModifyStyleReportsAChangeAndAppliesTheFrameFlags)
{
    CTracingWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    calls().clear();
    // TRUE only when the style actually changes, so the repeat call returns FALSE. Without frame
    // flags no SWP_FRAMECHANGED position change is logged.
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    EXPECT_TRUE(calls().empty());
    // The extra flag is applied through a window position change, which CTracingWnd logs as "frame
    // changed".
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(calls(), (std::vector<std::string> { "frame changed" }));
    EXPECT_TRUE(wnd.ModifyStyle(WS_BORDER, 0));
    EXPECT_FALSE(wnd.GetStyle() & WS_BORDER);
    wnd.DestroyWindow();
}

/// The target of the dialog-control update: one command with an update handler, one with a
/// command handler only.
class CUpdateTarget : public CWnd {
public:
    BOOL m_bEnable = TRUE;
    afx_msg void OnUpdateFirst(CCmdUI* pCmdUI)
    {
        // The enabled state, the check and the text all follow m_bEnable.
        pCmdUI->Enable(m_bEnable);
        pCmdUI->SetCheck(m_bEnable ? 1 : 0);
        pCmdUI->SetText(m_bEnable ? "on" : "off");
    }
    afx_msg void OnSecond() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CWnd)
    ON_UPDATE_COMMAND_UI(1001, &CUpdateTarget::OnUpdateFirst)
    ON_COMMAND(1002, &CUpdateTarget::OnSecond)
END_MESSAGE_MAP()

TEST_F(WndTest, UpdateDialogControlsSetsStatesAndDisablesOnlyPushButtonsWithoutHandler)
{
    CUpdateTarget target;
    ASSERT_TRUE(CreateTop(target));
    CWnd dialog;
    ASSERT_TRUE(CreateTop(dialog));
    struct Item {
        int id;
        DWORD style;
        const char* className;
    };
    // 1001 has an update handler and 1002 a command handler; 1003 to 1005 have neither.
    const Item items[] = { { 1001, BS_AUTOCHECKBOX, "Button" }, { 1002, BS_PUSHBUTTON, "Button" },
                           { 1003, BS_PUSHBUTTON, "Button" },   { 1004, BS_AUTOCHECKBOX, "Button" },
                           { 1005, 0, "Static" } };
    for (const Item& item : items) {
        ASSERT_NE(CreateWindowExA(0, item.className, "x", WS_CHILD | WS_VISIBLE | item.style, 0, 0, 20, 10,
                                  dialog.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), nullptr,
                                  nullptr),
                  nullptr);
    }
    struct Case {
        BOOL enable;
        BOOL disableIfNoHandler;
        BOOL expected[5];
        const char* text;
    };
    // First case: only 1003, a push button with no handler, is disabled. Second case: 1001 is
    // disabled by its handler, and 1003 stays enabled because disableIfNoHandler is FALSE. The
    // checkbox 1004 and the static 1005 stay enabled in both cases.
    const Case cases[] = {
        { TRUE, TRUE, { TRUE, TRUE, FALSE, TRUE, TRUE }, "on" },
        { FALSE, FALSE, { FALSE, TRUE, TRUE, TRUE, TRUE }, "off" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const Item& item : items)
            EnableWindow(GetDlgItem(dialog.m_hWnd, item.id), TRUE);
        target.m_bEnable = c.enable;
        dialog.UpdateDialogControls(&target, c.disableIfNoHandler);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog.m_hWnd, items[i].id)), c.expected[i]) << items[i].id;
        HWND check = GetDlgItem(dialog.m_hWnd, 1001);
        EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), c.enable ? BST_CHECKED : BST_UNCHECKED);
        CString text;
        // A temporary object is enough to read the text.
        CWnd::FromHandle(check)->GetWindowText(text);
        EXPECT_STREQ(text, c.text);
    }
    dialog.DestroyWindow();
    target.DestroyWindow();
}

TEST_F(WndTest, MessagesToDescendantsReachOnlyPermanentObjectsWhenAsked)
{
    CWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    CTracingWnd child;
    ASSERT_TRUE(CreateChild(child, &parent, 1));
    CTracingWnd grandchild;
    ASSERT_TRUE(CreateChild(grandchild, &child, 2));
    HWND raw = CreateRaw(parent.m_hWnd, 3);
    ASSERT_NE(raw, nullptr);
    struct Case {
        BOOL deep;
        BOOL onlyPermanent;
        std::vector<std::string> expected;
    };
    // Each ping is logged by child, then grandchild (only when deep), then the raw child (only
    // when onlyPermanent is FALSE, since it has no object).
    const Case cases[] = {
        { TRUE, TRUE, { "object ping", "object ping" } },
        { FALSE, TRUE, { "object ping" } },
        { FALSE, FALSE, { "object ping", "raw ping" } },
        { TRUE, FALSE, { "object ping", "object ping", "raw ping" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deep << c.onlyPermanent);
        calls().clear();
        parent.SendMessageToDescendants(kUserPing, 0, 0, c.deep, c.onlyPermanent);
        EXPECT_EQ(calls(), c.expected);
    }
    parent.DestroyWindow();
}

TEST_F(WndTest, FramesAreFoundThroughIsFrameWnd)
{
    // Both frames come from new and are never deleted here; destroying their windows is left to
    // free them.
    auto* outer = new CFrameWnd;
    ASSERT_TRUE(outer->Create(nullptr, "outer", WS_OVERLAPPEDWINDOW));
    auto* inner = new CFrameWnd;
    ASSERT_TRUE(inner->Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), outer));
    CWnd leaf;
    ASSERT_TRUE(CreateChild(leaf, inner, 4));
    EXPECT_EQ(leaf.GetParentFrame(), inner);
    // The leaf's nearest frame is inner, while the top-level frame and the top-level parent are
    // both outer.
    EXPECT_EQ(leaf.GetTopLevelFrame(), outer);
    EXPECT_EQ(leaf.GetTopLevelParent(), outer);
    EXPECT_EQ(inner->GetParentFrame(), outer);
    EXPECT_EQ(outer->GetParentFrame(), nullptr);
    EXPECT_EQ(outer->GetTopLevelFrame(), outer);
    outer->DestroyWindow();
    // Destroying outer takes the stack child's window with it and clears leaf's handle.
    EXPECT_EQ(leaf.m_hWnd, nullptr);
}

TEST_F(WndTest, CenterWindowCentresOnTheParentOrOwnerAndStaysInTheArea)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP, 0, 0, 100, 50, owner.m_hWnd, nullptr));
    popup.CenterWindow();
    CRect rect;
    popup.GetWindowRect(&rect);
    // The owner's window spans (100, 100) to (500, 400), with its centre at (300, 250). A 100 by
    // 50 popup centred there gives (250, 225, 350, 275).
    EXPECT_EQ(rect, CRect(250, 225, 350, 275));

    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 40, 20), &owner, 1));
    child.CenterWindow();
    child.GetWindowRect(&rect);
    owner.ScreenToClient(&rect);
    CRect client;
    owner.GetClientRect(&client);
    EXPECT_EQ(rect.left, (client.Width() - 40) / 2);
    // A child is centred in its parent's client area rather than in the parent's window rectangle.
    EXPECT_EQ(rect.top, (client.Height() - 20) / 2);

    // An owner near the edge of the work area: the window is kept inside.
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The owner's centre is at work.left - 50, so a centred popup would start at work.left - 100;
    // it is moved to work.left.
    owner.MoveWindow(work.left - 150, work.top, 200, 100);
    popup.CenterWindow();
    popup.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, work.left);
    owner.DestroyWindow();
}

TEST_F(WndTest, ScrollInfoWrappersFillTheSizeAndGiveTheLimit)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "scroll", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200, nullptr,
                             nullptr));
    SCROLLINFO info {};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 95;
    EXPECT_TRUE(wnd.SetScrollInfo(SB_VERT, &info));
    // SetScrollInfo fills cbSize itself.
    EXPECT_EQ(info.cbSize, sizeof(SCROLLINFO));
    // The limit is nMax - nPage + 1 = 99 - 10 + 1 = 90, and position 95 is clamped to it.
    EXPECT_EQ(wnd.GetScrollLimit(SB_VERT), 90);
    EXPECT_EQ(wnd.GetScrollPos(SB_VERT), 90);
    SCROLLINFO read {};
    EXPECT_TRUE(wnd.GetScrollInfo(SB_VERT, &read));
    EXPECT_EQ(read.nMax, 99);
    EXPECT_EQ(read.nPage, 10u);
    EXPECT_TRUE(wnd.GetStyle() & WS_VSCROLL);
    // An empty range hides the bar and gives the client area back.
    CRect before;
    wnd.GetClientRect(&before);
    info.fMask = SIF_RANGE | SIF_PAGE;
    // A range of 0 to 5 fits within a page of 10, so no scrolling is needed.
    info.nMax = 5;
    info.nPage = 10;
    wnd.SetScrollInfo(SB_VERT, &info);
    CRect after;
    wnd.GetClientRect(&after);
    EXPECT_FALSE(wnd.GetStyle() & WS_VSCROLL);
    EXPECT_GT(after.Width(), before.Width());
    wnd.DestroyWindow();
}

/// A thread object with a thread message of its own.
class CMessageThread : public CWinThread {
public:
    // Logs wParam + lParam, which for the test's message is 2 + 3 = 5.
    afx_msg void OnJob(WPARAM wParam, LPARAM lParam) { record("job " + std::to_string(wParam + lParam)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMessageThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 9, &CMessageThread::OnJob)
END_MESSAGE_MAP()

TEST_F(WndTest, ThreadMessagesGoToTheThreadsMap)
{
    CMessageThread thread;
    MSG job {};
    job.message = WM_APP + 9;
    job.wParam = 2;
    job.lParam = 3;
    // A message with no window goes to the thread's message map, and TRUE means it was handled
    // there.
    EXPECT_TRUE(thread.PreTranslateMessage(&job));
    MSG other = job;
    other.message = WM_APP + 10;
    // A message that is not in the map returns FALSE and logs nothing.
    EXPECT_FALSE(thread.PreTranslateMessage(&other));
    EXPECT_EQ(calls(), (std::vector<std::string> { "job 5" }));
}

} // namespace

} // namespace wnd_test
} // namespace
