/*
 * Runs CDialog modally and modelessly against the test resources' name dialog. Script steps
 * (callbacks, typed text, keys and message-box answers) are queued before DoModal and play while
 * its loop runs, so callbacks see the live window and the caller checks results once DoModal
 * returns. CNameDlg logs each message its WindowProc receives and exchanges one text field and one
 * number field through DoDataExchange, so tests can check both the window's history and what
 * UpdateData stored. The tests cover owner disabling and restoring, save failures that keep the
 * dialog open, an early EndDialog, templates that cannot be built, WM_QUIT in nested loops,
 * control key translation, modeless focus moves, number parsing and command routing.
 */
#include "platform/mfc/dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/platform/win32/user/dialog_template_writer.h"
#include "tests/support/artifact_path.h"

namespace {
namespace dialog_test_cases {
namespace {

using namespace dialog_fixture;
namespace script = platform::user::script;

/// The name dialog of the test resources: a text and a number, with what its window went
/// through.
class CNameDlg : public CDialog {
public:
    explicit CNameDlg(CWnd* pParent = nullptr) : CDialog(IDD_NAME, pParent) {}

    CString m_strName;
    int m_nCount = 0;
    /// Ends the dialog with this result while it initialises, when set.
    std::optional<int> m_nEndInInit;
    // Each message WindowProc received, in arrival order; index i pairs with m_wParams[i] because
    // both are pushed together.
    std::vector<UINT> m_messages;
    int m_nInitCalls = 0;

    // The base call runs first, so initialisation completes once before EndDialog is called;
    // DoModal then returns the stored code, and the window is never shown.
    BOOL OnInitDialog() override
    {
        ++m_nInitCalls;
        const BOOL bResult = CDialog::OnInitDialog();
        if (m_nEndInInit)
            EndDialog(*m_nEndInInit);
        return bResult;
    }

    // Linear search for a recorded message with this id whose wParam also passes accept, when
    // accept is given. Example: Saw(WM_SHOWWINDOW, nonzero test) stays false if every
    // WM_SHOWWINDOW that arrived had wParam 0.
    bool Saw(UINT message, bool (*accept)(WPARAM) = nullptr) const
    {
        for (std::size_t i = 0; i < m_messages.size(); ++i) {
            if (m_messages[i] == message && (accept == nullptr || accept(m_wParams[i])))
                return true;
        }
        return false;
    }

protected:
    // The text is exchanged before the number, so on save a bad number fails only after the text
    // has already been stored, which the validation test relies on.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
    }

    // Records before forwarding, so the messages that end or destroy the dialog also appear in the
    // log.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.push_back(message);
        m_wParams.push_back(wParam);
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    // Kept in step with m_messages and read only through Saw.
    std::vector<WPARAM> m_wParams;
};

/// A control object whose PreTranslateMessage keeps F2 for itself, as the framework's controls
/// do with their hooks.
class CF2Edit : public CWnd {
public:
    int m_nF2 = 0;
    // Returning TRUE marks F2 as handled, so the modal loop must not translate or dispatch it
    // further; other messages go to the base handling.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F2) {
            ++m_nF2;
            return TRUE;
        }
        return CWnd::PreTranslateMessage(pMsg);
    }
};

class DialogTest : public DialogTestBase {};

TEST_F(DialogTest, TypingAndEnterSaveTheFieldsAndEndWithOK)
{
    CNameDlg dlg(Owner());
    dlg.m_strName = "Anna";
    dlg.m_nCount = 3;
    HWND hWndDlg = nullptr;
    // Runs once the dialog is up: the preset fields are loaded, the owner is disabled with the
    // dialog as its last active popup, and focus starts on the name field.
    script::then([&] {
        hWndDlg = dlg.GetSafeHwnd();
        EXPECT_TRUE(IsWindowVisible(hWndDlg));
        EXPECT_FALSE(IsWindowEnabled(m_hWndOwner));
        EXPECT_EQ(GetLastActivePopup(m_hWndOwner), hWndDlg);
        EXPECT_EQ(TextOf(GetDlgItem(hWndDlg, IDC_NAME)), "Anna");
        EXPECT_EQ(TextOf(GetDlgItem(hWndDlg, IDC_COUNT)), "3");
        EXPECT_EQ(GetFocus(), GetDlgItem(hWndDlg, IDC_NAME));
        // Selecting all of the name text makes the typed text replace the preset value instead of
        // being inserted into it.
        SendMessageA(GetFocus(), EM_SETSEL, 0, -1);
        EXPECT_TRUE(RenderToPng(hWndDlg, test_support::artifact_path("name_dialog.png").c_str()));
    });
    script::type_text("Berta");
    script::press_key(VK_TAB);
    script::type_text("12");
    // Enter acts as IDOK, which saves both fields through DoDataExchange and ends the loop.
    script::press_key(VK_RETURN);

    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strName, "Berta");
    EXPECT_EQ(dlg.m_nCount, 12);
    // After DoModal returns, the window is destroyed and detached, and the owner is enabled and
    // active again.
    EXPECT_FALSE(IsWindow(hWndDlg));
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
    EXPECT_EQ(GetActiveWindow(), m_hWndOwner);
}

TEST_F(DialogTest, AFieldThatCannotBeSavedKeepsTheDialogOpenOnIt)
{
    CNameDlg dlg(Owner());
    dlg.m_nCount = 3;
    // Focus starts on the name field; selecting its text lets the typed text replace it.
    script::then([&] { SendMessageA(GetFocus(), EM_SETSEL, 0, -1); });
    script::type_text("Clara");
    script::press_key(VK_TAB);
    // Not a number, so the save on Enter fails at the count field and shows a message box, which
    // the next step answers.
    script::type_text("zwei");
    script::press_key(VK_RETURN);
    script::answer_message_box(IDOK);
    // After the box closes the dialog is still open, focus is on the count edit and its four
    // characters are selected (0 to 4), so the next typing replaces them.
    script::then([&] {
        HWND hWndCount = dlg.GetDlgItem(IDC_COUNT)->GetSafeHwnd();
        EXPECT_TRUE(dlg.IsWindowVisible());
        EXPECT_EQ(GetFocus(), hWndCount);
        DWORD nStart = 0;
        DWORD nEnd = 0;
        SendMessageA(hWndCount, EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
        EXPECT_EQ(nStart, 0u);
        EXPECT_EQ(nEnd, 4u);
        // The text field was saved before the number failed; the number kept its value.
        EXPECT_STREQ(dlg.m_strName, "Clara");
        EXPECT_EQ(dlg.m_nCount, 3);
    });
    // Replaces the selected text, leaving 7 in the count field, so the second Enter saves and ends
    // with IDOK.
    script::type_text("7");
    script::press_key(VK_RETURN);

    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCount, 7);
    ASSERT_FALSE(script::message_boxes().empty());
    // The last message box shown must be the number error, whose text contains the literal checked
    // here.
    EXPECT_NE(script::message_boxes().back().request.text.find("Zahl"), std::string::npos);
}

TEST_F(DialogTest, TheOwnerIsDisabledOnlyWhileTheDialogRuns)
{
    // Each case sets the owner's starting state and picks whether the dialog's parent is the owner
    // itself or a child window of it.
    struct Case {
        const char* name;
        bool bOwnerEnabled;
        bool bParentIsChild;
    };
    const Case cases[] = {
        {"enabled owner", true, false},
        {"owner already disabled", false, false},
        {"a child as parent: its top-level owns the dialog", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hWndParent = m_hWndOwner;
        if (c.bParentIsChild) {
            // The dialog must be owned by this child's top-level window, m_hWndOwner, as the
            // callback checks.
            hWndParent = CreateWindowExA(0, "MfcDialogTestOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100,
                                         m_hWndOwner, nullptr, nullptr, nullptr);
        }
        // Whatever state the owner starts in is the state it must end in, so an owner that was
        // already disabled stays disabled.
        EnableWindow(m_hWndOwner, c.bOwnerEnabled);
        CNameDlg dlg(CWnd::FromHandle(hWndParent));
        std::optional<BOOL> bEnabledDuring;
        script::then([&] {
            bEnabledDuring = IsWindowEnabled(m_hWndOwner);
            EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), m_hWndOwner);
        });
        script::press_key(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Inside the loop the owner is disabled in every case.
        EXPECT_EQ(bEnabledDuring, std::optional<BOOL>(FALSE));
        EXPECT_EQ(IsWindowEnabled(m_hWndOwner), BOOL(c.bOwnerEnabled));
        if (hWndParent != m_hWndOwner)
            DestroyWindow(hWndParent);
    }
    // Leaves the fixture's owner enabled for the tests that follow.
    EnableWindow(m_hWndOwner, TRUE);
}

TEST_F(DialogTest, EndDialogWhileInitialisingEndsBeforeTheDialogShows)
{
    CNameDlg dlg(Owner());
    // EndDialog(7) during OnInitDialog: DoModal must return 7 after exactly one init call, with no
    // showing WM_SHOWWINDOW and no WM_PAINT logged.
    dlg.m_nEndInInit = 7;
    EXPECT_EQ(dlg.DoModal(), 7);
    EXPECT_EQ(dlg.m_nInitCalls, 1);
    EXPECT_FALSE(dlg.Saw(WM_SHOWWINDOW, [](WPARAM bShow) { return bShow != 0; }));
    EXPECT_FALSE(dlg.Saw(WM_PAINT));
    EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
}

TEST_F(DialogTest, MissingOrUnmakableTemplatesGiveMinusOne)
{
    // An item of a class nobody registered fails the whole dialog.
    dialog_test::DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    spec.cx = 100;
    spec.cy = 40;
    // One item whose window class is not registered, so creating the dialog fails.
    spec.items = {{WS_CHILD | WS_VISIBLE, 5, 5, 50, 12, 10, std::string("NoSuchClass"), ""}};
    const std::vector<DWORD> words = dialog_test::TemplateWriter(dialog_test::TemplateForm::Extended).write(spec);

    // Three failures: an id with no template, a template whose item cannot be created, and a
    // dialog given no template; each makes DoModal return -1 and leaves the owner enabled.
    CDialog missing(IDD_MISSING, Owner());
    EXPECT_EQ(missing.DoModal(), -1);
    CDialog unmakable;
    ASSERT_TRUE(unmakable.InitModalIndirect(dialog_test::as_template(words), Owner()));
    EXPECT_EQ(unmakable.DoModal(), -1);
    CDialog nothing;
    EXPECT_EQ(nothing.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
}

TEST_F(DialogTest, QuitEndsNestedDialogsAsCancelledAndIsPostedAgain)
{
    CNameDlg outer(Owner());
    // The inner dialog's parent is the outer dialog, so running it disables the outer one.
    CNameDlg inner(&outer);
    INT_PTR nInner = 0;
    // Runs inside the outer loop and starts the inner loop from there; the next step therefore
    // runs inside the inner loop.
    script::then([&] {
        nInner = inner.DoModal();
        // Back in the outer dialog's loop, with the quit posted again.
    });
    script::then([&] {
        EXPECT_FALSE(IsWindowEnabled(outer.m_hWnd));
        // The quit ends the inner loop as IDCANCEL and is posted again, so the outer loop also
        // ends as IDCANCEL and the caller still finds the quit with its code 4 afterwards.
        PostQuitMessage(4);
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(nInner, IDCANCEL);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
}

TEST_F(DialogTest, ControlObjectsTranslateTheirKeysInsideTheModalLoop)
{
    CNameDlg dlg(Owner());
    CF2Edit edit;
    // Subclassing happens inside the loop, once the dialog's controls exist.
    script::then([&] { ASSERT_TRUE(edit.SubclassDlgItem(IDC_NAME, &dlg)); });
    script::press_key(VK_F2);
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // F2 reached the control object's PreTranslateMessage exactly once while the modal loop ran.
    EXPECT_EQ(edit.m_nF2, 1);
    // Destroying the dialog also detached the subclassed control object from its window.
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, ModelessDialogsRunInTheCallersLoop)
{
    CNameDlg dlg;
    dlg.m_strName = "Dora";
    // Create with an id that has no template returns FALSE.
    EXPECT_FALSE(CDialog().Create(IDD_MISSING, Owner()));
    ASSERT_TRUE(dlg.Create(IDD_NAME, Owner()));
    // Create runs OnInitDialog once and, unlike DoModal, leaves the owner enabled.
    EXPECT_EQ(dlg.m_nInitCalls, 1);
    EXPECT_TRUE(IsWindowEnabled(m_hWndOwner));
    EXPECT_EQ(GetWindow(dlg.m_hWnd, GW_OWNER), m_hWndOwner);
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME)->GetSafeHwnd(), GetDlgItem(dlg.m_hWnd, IDC_NAME));
    EXPECT_EQ(TextOf(GetDlgItem(dlg.m_hWnd, IDC_NAME)), "Dora");

    // Focus moves as Tab moves it.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_NAME));
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_NAME));
    dlg.NextDlgCtrl();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_COUNT));
    dlg.PrevDlgCtrl();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg.m_hWnd, IDC_NAME));

    // Cancel only hides a modeless dialog; its owner destroys it.
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, NumbersAreCheckedAsTheyAreSaved)
{
    CNameDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NAME, Owner()));
    HWND hWndCount = GetDlgItem(dlg.m_hWnd, IDC_COUNT);

    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    // Each text is saved into a count preset to 99. Blanks around the digits and a leading plus
    // are accepted; empty text, trailing letters, inner spaces and 2147483648 (one past INT_MAX)
    // are rejected, leaving 99; -2147483648 gives INT_MIN.
    const IntCase ints[] = {
        {"12", 12}, {" -7 ", -7}, {"+5", 5}, {"", std::nullopt}, {"12a", std::nullopt},
        {"3 000", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483648", INT_MIN},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        SetWindowTextA(hWndCount, c.text);
        dlg.m_nCount = 99;
        const std::size_t nBoxes = script::message_boxes().size();
        // The answer must be queued before UpdateData, which shows the box and waits for it.
        if (!c.value)
            script::answer_message_box(IDOK);
        EXPECT_EQ(dlg.UpdateData(TRUE), c.value.has_value());
        EXPECT_EQ(dlg.m_nCount, c.value.value_or(99));
        // Each rejected text shows exactly one message box; accepted text shows none.
        EXPECT_EQ(script::message_boxes().size(), nBoxes + (c.value ? 0 : 1));
    }

    // Loading writes the number back as text.
    dlg.m_nCount = -40;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    EXPECT_EQ(TextOf(hWndCount), "-40");
    dlg.DestroyWindow();
}

/// Fields of the other number types, exchanged with the count edit.
class CNumbersDlg : public CDialog {
public:
    CNumbersDlg() : CDialog(IDD_NAME) {}
    // Picks which member DoDataExchange binds to the count edit; only one is exchanged per call.
    enum class Field { Unsigned, Real } m_field = Field::Unsigned;
    UINT m_nUnsigned = 0;
    double m_dReal = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (m_field == Field::Unsigned)
            DDX_Text(pDX, IDC_COUNT, m_nUnsigned);
        else
            DDX_Text(pDX, IDC_COUNT, m_dReal);
    }
};

TEST_F(DialogTest, UnsignedAndRealNumbersHaveTheirOwnRules)
{
    CNumbersDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NAME, Owner()));
    HWND hWndCount = GetDlgItem(dlg.m_hWnd, IDC_COUNT);
    struct Case {
        CNumbersDlg::Field field;
        const char* text;
        bool bValid;
        double value;
    };
    // 4294967295 is the largest UINT and is accepted, while -1 and 4294967296 are rejected instead
    // of wrapping; reals accept blanks around the text and an exponent, but not a comma as the
    // decimal mark.
    const Case cases[] = {
        {CNumbersDlg::Field::Unsigned, "4294967295", true, 4294967295.0},
        {CNumbersDlg::Field::Unsigned, "-1", false, 0},
        {CNumbersDlg::Field::Unsigned, "4294967296", false, 0},
        {CNumbersDlg::Field::Real, "2.5", true, 2.5},
        {CNumbersDlg::Field::Real, " 1e3 ", true, 1000},
        {CNumbersDlg::Field::Real, "2,5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dlg.m_field = c.field;
        dlg.m_nUnsigned = 0;
        dlg.m_dReal = 0;
        SetWindowTextA(hWndCount, c.text);
        if (!c.bValid)
            script::answer_message_box(IDOK);
        EXPECT_EQ(dlg.UpdateData(TRUE), BOOL(c.bValid));
        // Both kinds are compared as double; 4294967295 is exact in a double.
        const double saved = c.field == CNumbersDlg::Field::Unsigned ? double(dlg.m_nUnsigned) : dlg.m_dReal;
        EXPECT_EQ(saved, c.value);
    }
    dlg.m_field = CNumbersDlg::Field::Real;
    dlg.m_dReal = 0.1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    // Writing 0.1 back gives the short text 0.1 rather than a longer digit string.
    EXPECT_EQ(TextOf(hWndCount), "0.1");
    dlg.DestroyWindow();
}

} // namespace

namespace {

/// An application and an owner window that count the commands reaching them.
class CRouteApp : public CWinApp {
public:
    // Ids of the commands that reached the application's handlers, in order.
    std::vector<UINT> m_commands;
    afx_msg void OnCommand8001() { m_commands.push_back(0x8001); }
    afx_msg void OnCommand7000() { m_commands.push_back(0x7000); }
    afx_msg void OnCommandF001() { m_commands.push_back(0xF001); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
    ON_COMMAND(0x8001, &CRouteApp::OnCommand8001)
    ON_COMMAND(0x7000, &CRouteApp::OnCommand7000)
    ON_COMMAND(0xF001, &CRouteApp::OnCommandF001)
END_MESSAGE_MAP()

class CRouteOwner : public CWnd {
public:
    // Ids of the commands that reached the owner; the test expects this to stay empty.
    std::vector<UINT> m_commands;
    afx_msg void OnCommand8002() { m_commands.push_back(0x8002); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRouteOwner, CWnd)
    ON_COMMAND(0x8002, &CRouteOwner::OnCommand8002)
END_MESSAGE_MAP()

TEST_F(DialogTest, UnhandledCommandsGoToTheApplicationOnlyForCommandIds)
{
    CRouteApp app;
    CRouteOwner owner;
    // A top-level window that becomes the modeless dialog's owner.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Rahmen", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CNameDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_NAME, &owner));
    struct Case {
        UINT nID;
        bool bApp;
    };
    // The application maps 0x8001, 0x7000 and 0xF001, yet only 0x8001 is expected to reach it from
    // the dialog; 0x8002, handled by the owner alone, reaches neither.
    const Case cases[] = {{0x8001, true}, {0x7000, false}, {0xF001, false}, {0x8002, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        app.m_commands.clear();
        dlg.SendMessage(WM_COMMAND, c.nID, 0);
        EXPECT_EQ(app.m_commands.size(), c.bApp ? 1u : 0u);
        // The owner is never on a dialog's route.
        EXPECT_TRUE(owner.m_commands.empty());
    }
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

} // namespace

} // namespace dialog_test_cases
} // namespace
