// Message maps and command routing: which handler a message, a command or a notification reaches.

#include <stdexcept>

#include "tests/platform/mfc/wnd_spy.h"

namespace {
namespace message_map_test {
namespace {

using wnd_spy::calls;
using wnd_spy::record;
using MessageMapTest = wnd_spy::WndTest;

// A private message in the WM_USER range, routed by the ON_MESSAGE entry.
constexpr UINT kUserPing = WM_USER + 7;
// The ON_REGISTERED_MESSAGE entry reads this variable when a message arrives, so the test can
// change it after the map is built; tests put it back to 0 afterwards.
UINT g_registeredPing = 0;

// Handles size, move and commands 200 and 201, so the derived map can show which entries it
// overrides and which fall through to the base.
class CSpyBase : public CWnd {
public:
    afx_msg void OnSize(UINT nType, int cx, int cy) { record("base size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnMove(int x, int y) { record("base move " + std::to_string(x) + "," + std::to_string(y)); }
    afx_msg void OnBaseCommand() { record("base 200"); }
    DECLARE_MESSAGE_MAP()
};

// Both 200 and 201 reach OnBaseCommand here; the derived map takes 201 away.
BEGIN_MESSAGE_MAP(CSpyBase, CWnd)
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_COMMAND(200, &CSpyBase::OnBaseCommand)
    ON_COMMAND(201, &CSpyBase::OnBaseCommand)
END_MESSAGE_MAP()

/// Overrides some of its base's entries and adds ranges, updates and notifications.
class CSpyWnd : public CSpyBase {
public:
    // Read by OnUpdate202 to enable or disable command 202.
    BOOL m_bEnable202 = TRUE;
    // When set, OnCreate throws, so the test can check that creation fails.
    BOOL m_bThrowInCreate = FALSE;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (m_bThrowInCreate)
            throw std::runtime_error("creation refused");
        // Without the flag, creation goes on through the base handler.
        return CSpyBase::OnCreate(lpCreateStruct);
    }
    afx_msg void OnSize(UINT, int cx, int) { record("derived size " + std::to_string(cx)); }
    afx_msg void OnDerivedCommand() { record("derived 201"); }
    afx_msg void OnRange(UINT nID) { record("range " + std::to_string(nID)); }
    afx_msg void OnCommand202() { record("202"); }
    afx_msg void OnUpdate202(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnable202); }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        record("ping " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 42;
    }
    afx_msg LRESULT OnRegisteredPing(WPARAM wParam, LPARAM)
    {
        record("registered " + std::to_string(wParam));
        return 7;
    }
    // Handles NM_CLICK from control 60 in the parent and sets result 5, so tests can tell it from
    // the control's reflected 9.
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        record("parent notify " + std::to_string(pNMHDR->idFrom));
        *pResult = 5;
    }
    afx_msg void OnChildChange() { record("parent change"); }
    DECLARE_MESSAGE_MAP()
};

// An entry here for the same message or id hides the base's. WM_SIZE and command 201 reach the
// derived handlers, while WM_MOVE and command 200 still reach CSpyBase.
BEGIN_MESSAGE_MAP(CSpyWnd, CSpyBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(201, &CSpyWnd::OnDerivedCommand)
    ON_COMMAND_RANGE(300, 302, &CSpyWnd::OnRange)
    ON_COMMAND(202, &CSpyWnd::OnCommand202)
    ON_UPDATE_COMMAND_UI(202, &CSpyWnd::OnUpdate202)
    ON_MESSAGE(kUserPing, &CSpyWnd::OnPing)
    ON_REGISTERED_MESSAGE(g_registeredPing, &CSpyWnd::OnRegisteredPing)
    ON_NOTIFY(NM_CLICK, 60, &CSpyWnd::OnClick)
    ON_CONTROL(EN_CHANGE, 60, &CSpyWnd::OnChildChange)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DerivedEntriesWinAndTheBaseChainAnswersTheRest)
{
    CSpyWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    calls().clear();
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    // x is sent as the 16-bit pattern of -5; the expected "base move -5,9" shows the handler gets
    // it back signed.
    wnd.SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-5), 9));
    wnd.SendMessage(WM_COMMAND, 200, 0);
    wnd.SendMessage(WM_COMMAND, 201, 0);
    EXPECT_EQ(calls(), (std::vector<std::string> { "derived size 120", "base move -5,9", "base 200", "derived 201" }));
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, CommandRangesIncludeBothEnds)
{
    CSpyWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    struct Case {
        UINT id;
        const char* expected;
    };
    // 299 and 303 lie just outside the range 300 to 302, so together with the ends they show both
    // bounds are inclusive.
    const Case cases[] = { { 299, nullptr }, { 300, "range 300" }, { 301, "range 301" }, { 302, "range 302" },
                           { 303, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        calls().clear();
        LRESULT handled = wnd.SendMessage(WM_COMMAND, c.id, 0);
        // SendMessage returns 1 when a command handler ran and 0 when none did; for example, 299
        // gives 0 and an empty log.
        EXPECT_EQ(handled, c.expected ? 1 : 0);
        EXPECT_EQ(calls(), c.expected ? std::vector<std::string> { c.expected } : std::vector<std::string> {});
    }
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, UserAndRegisteredMessagesReachTheirHandlers)
{
    CSpyWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    calls().clear();
    // The ON_MESSAGE handler's return value 42 comes back as the SendMessage result.
    EXPECT_EQ(wnd.SendMessage(kUserPing, 3, 4), 42);
    // Before registration the entry's variable is 0 and must not catch WM_NULL.
    g_registeredPing = 0;
    EXPECT_EQ(wnd.SendMessage(WM_NULL, 1, 0), 0);
    g_registeredPing = RegisterWindowMessageA("scrivlo.test.ping");
    // RegisterWindowMessage returns 0 on failure, so a nonzero id is needed before the entry can
    // match anything.
    ASSERT_NE(g_registeredPing, 0u);
    EXPECT_EQ(wnd.SendMessage(g_registeredPing, 9, 0), 7);
    EXPECT_EQ(calls(), (std::vector<std::string> { "ping 3 4", "registered 9" }));
    // Reset so the global does not carry the id into later tests.
    g_registeredPing = 0;
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, MenuCommandsDisabledByTheirUpdateHandlerAreDropped)
{
    CSpyWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // A child with id 202; putting its handle in lParam marks a WM_COMMAND as coming from a
    // control rather than a menu.
    HWND control = CreateWindowExA(0, "Button", "ok", WS_CHILD, 0, 0, 10, 10, wnd.m_hWnd,
                                   reinterpret_cast<HMENU>(202), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    struct Case {
        BOOL enabled;
        WPARAM wParam;
        LPARAM lParam;
        bool runs;
    };
    const Case cases[] = {
        { TRUE, 202, 0, true },                                  // menu command, enabled
        { FALSE, 202, 0, false },                                // menu command, disabled: dropped
        { FALSE, MAKEWPARAM(202, 1), 0, false },                 // accelerator, disabled: dropped
        { FALSE, 202, reinterpret_cast<LPARAM>(control), true }, // a control's command always runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.wParam << " " << c.lParam);
        calls().clear();
        wnd.m_bEnable202 = c.enabled;
        // With lParam 0, OnUpdate202 decides whether command 202 runs; with the control's handle
        // in lParam, the update check is skipped.
        wnd.SendMessage(WM_COMMAND, c.wParam, c.lParam);
        EXPECT_EQ(calls(), c.runs ? std::vector<std::string> { "202" } : std::vector<std::string> {});
    }
    // A posted command without any update handler runs.
    calls().clear();
    // Posting sends the command through the queue, which the loop below drains; 301 has only a
    // range handler and no update handler.
    wnd.PostMessage(WM_COMMAND, 301, 0);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(calls(), (std::vector<std::string> { "range 301" }));
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, HandlerInfoOnlyReportsTheHandler)
{
    CSpyWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    calls().clear();
    // Both fields start null, so any value seen afterwards was set by OnCmdMsg.
    AFX_CMDHANDLERINFO info { nullptr, nullptr };
    // With a handler-info pointer, OnCmdMsg only looks the handler up: it returns TRUE and fills
    // target and member for 301 but runs nothing, as the empty log shows.
    EXPECT_TRUE(wnd.OnCmdMsg(301, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    EXPECT_NE(info.pmf, nullptr);
    info = { nullptr, nullptr };
    // 303 has no entry, so the lookup fails and pTarget stays null.
    EXPECT_FALSE(wnd.OnCmdMsg(303, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, nullptr);
    EXPECT_TRUE(calls().empty());
    wnd.DestroyWindow();
}

/// A control object with reflected handlers, whose results the test chooses.
class CSpyControl : public CWnd {
public:
    // Returned by both reflected handlers: TRUE keeps the message at the control, while FALSE lets
    // the parent's entry run afterwards.
    BOOL m_bReflectResult = TRUE;
    // The brush returned by the reflected colour handler; with null the parent falls back to the
    // default brush, as the last colour test shows.
    HBRUSH m_hReflectBrush = nullptr;

    afx_msg BOOL OnReflectedChange()
    {
        record("child change");
        return m_bReflectResult;
    }
    afx_msg BOOL OnReflectedClick(NMHDR*, LRESULT* pResult)
    {
        record("child notify");
        *pResult = 9;
        return m_bReflectResult;
    }
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        record("child ctlcolor " + std::to_string(nCtlColor));
        return m_hReflectBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSpyControl, CWnd)
    ON_CONTROL_REFLECT_EX(EN_CHANGE, &CSpyControl::OnReflectedChange)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, &CSpyControl::OnReflectedClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ControlNotificationsReachTheControlFirst)
{
    CSpyWnd parent;
    ASSERT_TRUE(CreateTop(parent));
    CSpyControl child;
    ASSERT_TRUE(CreateChild(child, &parent, 60));
    struct Case {
        BOOL reflectResult;
        std::vector<std::string> command;
        std::vector<std::string> notify;
    };
    // With TRUE the control alone handles each message and its 9 is the notify result; with FALSE
    // the parent's handler runs after it and its 5 wins.
    const Case cases[] = {
        { TRUE, { "child change" }, { "child notify" } },
        { FALSE, { "child change", "parent change" }, { "child notify", "parent notify 60" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reflectResult);
        child.m_bReflectResult = c.reflectResult;
        calls().clear();
        // The parent gets WM_COMMAND carrying child's handle, as a control reports EN_CHANGE; the
        // reflected handler in child runs first.
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(60, EN_CHANGE), reinterpret_cast<LPARAM>(child.m_hWnd));
        EXPECT_EQ(calls(), c.command);
        calls().clear();
        // The header names child as sender, id 60 and code NM_CLICK, matching the parent's
        // ON_NOTIFY entry.
        NMHDR header { child.m_hWnd, 60, NM_CLICK };
        LRESULT result = parent.SendMessage(WM_NOTIFY, 60, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(calls(), c.notify);
        EXPECT_EQ(result, c.reflectResult ? 9 : 5);
    }
    parent.DestroyWindow();
}

/// A parent that colours its controls itself.
class CColoringParent : public CWnd {
public:
    HBRUSH m_hBrush = nullptr;
    // When set, the handler calls the base OnCtlColor, which passes the message on to the
    // control's reflected handler, instead of returning m_hBrush.
    BOOL m_bUseBase = FALSE;

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        record("parent ctlcolor " + std::to_string(nCtlColor));
        return m_bUseBase ? CWnd::OnCtlColor(pDC, pWnd, nCtlColor) : m_hBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColoringParent, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, TheParentsColourHandlerWinsAndTheDefaultReflects)
{
    CColoringParent parent;
    ASSERT_TRUE(CreateTop(parent));
    CSpyControl child;
    ASSERT_TRUE(CreateChild(child, &parent, 61));
    CBrush parentBrush;
    CBrush childBrush;
    parentBrush.CreateSolidBrush(RGB(1, 2, 3));
    childBrush.CreateSolidBrush(RGB(4, 5, 6));
    parent.m_hBrush = parentBrush;
    child.m_hReflectBrush = childBrush;
    CClientDC dc(&parent);

    LRESULT result = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.m_hDC),
                                        reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(result), static_cast<HBRUSH>(parentBrush));
    // 1 is CTLCOLOR_EDIT; the control's handler is not called because the parent's own handler
    // answered.
    EXPECT_EQ(calls(), (std::vector<std::string> { "parent ctlcolor 1" }));

    calls().clear();
    parent.m_bUseBase = TRUE;
    result = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(result), static_cast<HBRUSH>(childBrush));
    // 6 is CTLCOLOR_STATIC, and the child's brush comes back through the base handler.
    EXPECT_EQ(calls(), (std::vector<std::string> { "parent ctlcolor 6", "child ctlcolor 6" }));

    // Without a handler in the parent's map the control's object answers; without either the
    // default brush comes.
    CSpyWnd plainParent;
    ASSERT_TRUE(CreateTop(plainParent));
    CSpyControl other;
    ASSERT_TRUE(CreateChild(other, &plainParent, 62));
    other.m_hReflectBrush = childBrush;
    calls().clear();
    result = plainParent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.m_hDC),
                                     reinterpret_cast<LPARAM>(other.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(result), static_cast<HBRUSH>(childBrush));
    // With no brush from the control, the result must equal what DefWindowProc returns for the
    // same message.
    other.m_hReflectBrush = nullptr;
    result = plainParent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.m_hDC),
                                     reinterpret_cast<LPARAM>(other.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(result),
              reinterpret_cast<HBRUSH>(DefWindowProcA(plainParent.m_hWnd, WM_CTLCOLORBTN,
                                                      reinterpret_cast<WPARAM>(dc.m_hDC),
                                                      reinterpret_cast<LPARAM>(other.m_hWnd))));
    // Both sends reached the child's handler with 3, which is CTLCOLOR_BTN.
    EXPECT_EQ(calls(), (std::vector<std::string> { "child ctlcolor 3", "child ctlcolor 3" }));
    plainParent.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(MessageMapTest, DoUpdateDisablesOnlyWhenNoHandlerExistsAndNoUpdateHandlerDecided)
{
    CSpyWnd wnd;
    ASSERT_TRUE(CreateTop(wnd));
    // A button with id 1 serves as the CCmdUI's m_pOther, the window whose enabled state DoUpdate
    // changes.
    HWND item = CreateWindowExA(0, "Button", "x", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, wnd.m_hWnd,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    struct Case {
        UINT id;
        BOOL autoDisable;
        BOOL enableBefore;
        BOOL updateEnables;
        BOOL expectedEnabled;
        BOOL expectedResult;
    };
    const Case cases[] = {
        { 400, TRUE, TRUE, TRUE, FALSE, FALSE },   // no handler at all: disabled
        { 400, FALSE, TRUE, TRUE, TRUE, FALSE },   // no handler, no auto-disable: untouched
        { 301, TRUE, FALSE, TRUE, TRUE, FALSE },   // command handler only: enabled
        { 202, TRUE, TRUE, FALSE, FALSE, TRUE },   // the update handler decides
        { 202, TRUE, FALSE, TRUE, TRUE, TRUE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.autoDisable);
        // The starting state is set first so each case shows whether DoUpdate changed it; for
        // example, 301 starts disabled and ends enabled because a command handler exists.
        EnableWindow(item, c.enableBefore);
        wnd.m_bEnable202 = c.updateEnables;
        CCmdUI state;
        state.m_nID = c.id;
        state.m_pOther = CWnd::FromHandle(item);
        // DoUpdate returns TRUE in the 202 cases, where the update handler ran, and FALSE for 400
        // and 301.
        EXPECT_EQ(state.DoUpdate(&wnd, c.autoDisable), c.expectedResult);
        EXPECT_EQ(IsWindowEnabled(item), c.expectedEnabled);
    }
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, AnExceptionInOnCreateFailsTheCreationAndTheProgramGoesOn)
{
    CSpyWnd failing;
    failing.m_bThrowInCreate = TRUE;
    // The exception thrown in OnCreate must not escape: creation reports failure and no handle
    // stays attached.
    EXPECT_FALSE(CreateTop(failing));
    EXPECT_EQ(failing.m_hWnd, nullptr);

    CSpyWnd next;
    // A later window of the same class must still be created and route commands after the thrown
    // exception.
    ASSERT_TRUE(CreateTop(next));
    calls().clear();
    next.SendMessage(WM_COMMAND, 300, 0);
    EXPECT_EQ(calls(), (std::vector<std::string> { "range 300" }));
    next.DestroyWindow();
}

/// Records the files a drop hands over and frees the drop, as a receiver must.
class CDropTarget : public CWnd {
public:
    afx_msg void OnDropFiles(HDROP hDropInfo)
    {
        // 0xFFFFFFFF as the index makes DragQueryFile return the number of files.
        const UINT count = DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        std::string files = std::to_string(count);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH] = {};
            DragQueryFileA(hDropInfo, i, path, MAX_PATH);
            files += std::string(" ") + path;
        }
        record("drop " + files);
        // Frees the drop handle that the message handed over.
        DragFinish(hDropInfo);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropTarget, CWnd)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DroppedFilesReachTheirHandlerAsAHandle)
{
    CDropTarget target;
    ASSERT_TRUE(CreateTop(target));
    // Builds a drop block for two paths; the space in the second path shows that names are not
    // split.
    HGLOBAL drop = platform::user::make_drop_files({ "C:\\Briefe\\a.txt", "C:\\b c.txt" });
    ASSERT_NE(drop, nullptr);
    target.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
    EXPECT_EQ(calls(), std::vector<std::string> { "drop 2 C:\\Briefe\\a.txt C:\\b c.txt" });
}

} // namespace

} // namespace message_map_test
} // namespace
