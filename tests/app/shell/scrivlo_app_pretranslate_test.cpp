// The editor's keys: the frame's accelerators translate a key only while the editor is the current
// page and its window is the active one.

#include <gtest/gtest.h>

#include <vector>

#include "app/documents/text_dlg.h"
#include "app/shell/main_frame.h"
#include "app/shell/scrivlo_app.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/user/nested_loop.h"
#include "resources/resource.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"

namespace {
namespace scrivlo_app_pretranslate_test {
namespace {

/// The main frame, counting the commands that the editor's keys stand for. It takes them before
/// they reach the editor page, whose own handlers would open its find dialog.
class CKeySpyFrame : public CMainFrame {
public:
    std::vector<UINT> m_commands;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && pHandlerInfo == nullptr && nID == ID_EDIT_FIND_NEXT_TEXT) {
            m_commands.push_back(nID);
            return TRUE;
        }
        return CMainFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

using test_support::ProcessQueue;

class PreTranslateTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::controls::register_standard_classes();
        m_pFrame = new CKeySpyFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 900, 600));
        ASSERT_TRUE(m_other.CreateEx(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, CRect(950, 0, 1050, 100), nullptr, 0));
    }

    void TearDown() override
    {
        m_other.DestroyWindow();
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        ProcessQueue();
    }

    /// A key message to the current page, through the application's message loop.
    void PressOnPage(UINT nMessage, UINT nKey)
    {
        ProcessQueue();
        const HWND hPage = m_pFrame->GetChildFrame()->GetPage()->GetSafeHwnd();
        ASSERT_TRUE(::PostMessage(hPage, nMessage, nKey, 1));
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            ASSERT_TRUE(m_app.PumpMessage());
    }

    // The frame's settings and lists in the base folder and its command images go back to what
    // the test found.
    app_test::BaseFolderRestored m_baseFolder;
    ThemeStateGuard m_theme;
    CscrivloApp m_app;
    CKeySpyFrame* m_pFrame = nullptr;
    CWnd m_other;
};

TEST_F(PreTranslateTest, TheFramesKeysServeTheEditorInTheActiveWindowOnly)
{
    const struct {
        const char* name;
        int nPage;
        BOOL bFrameActive;
        UINT nMessage;
        UINT nKey;
        std::vector<UINT> commands;
    } rows[] = {
        {"F3 on the editor", SHELL_PAGE_EDITOR, TRUE, WM_KEYDOWN, VK_F3, {ID_EDIT_FIND_NEXT_TEXT}},
        {"F3 released on the editor", SHELL_PAGE_EDITOR, TRUE, WM_KEYUP, VK_F3, {}},
        {"another key on the editor", SHELL_PAGE_EDITOR, TRUE, WM_KEYDOWN, VK_F4, {}},
        {"F3 on the contact list", SHELL_PAGE_CONTACTS, TRUE, WM_KEYDOWN, VK_F3, {}},
        {"F3 on the manual", SHELL_PAGE_MANUAL, TRUE, WM_KEYDOWN, VK_F3, {}},
        {"F3 on the editor of an inactive window", SHELL_PAGE_EDITOR, FALSE, WM_KEYDOWN, VK_F3, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_pFrame->ShowPage(row.nPage, TRUE));
        ::SetActiveWindow(row.bFrameActive ? m_pFrame->m_hWnd : m_other.m_hWnd);
        ASSERT_EQ(m_pFrame->GetChildFrame()->GetPage()->IsInActiveWindow(), row.bFrameActive);
        m_pFrame->m_commands.clear();
        PressOnPage(row.nMessage, row.nKey);
        EXPECT_EQ(m_pFrame->m_commands, row.commands);
    }
}

// Keys pressed on the keyboard in the editor, through the application's own pre-translation: the
// format keys do what the format buttons do and leave the text as it was; Tab alone types a tab.
TEST_F(PreTranslateTest, TheEditorsFormatKeysFormatAndTabTypesATab)
{
    const struct {
        const char* name;
        UINT nKey;
        bool bControl;
        DWORD dwEffect; // on the selection afterwards
        const char* pszText;
    } rows[] = {
        {"Ctrl+B", 'B', true, CFE_BOLD, "abcd"},
        {"Ctrl+I", 'I', true, CFE_ITALIC, "abcd"},
        {"Ctrl+U", 'U', true, CFE_UNDERLINE, "abcd"},
        {"Tab", VK_TAB, false, 0, "\t"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_EDITOR, TRUE));
        ::SetActiveWindow(m_pFrame->m_hWnd);
        auto* pEditor = dynamic_cast<CTextDlg*>(m_pFrame->GetChildFrame()->GetPage());
        ASSERT_NE(pEditor, nullptr);
        pEditor->m_Text.SetSel(0, -1);
        pEditor->m_Text.ReplaceSel("abcd");
        pEditor->m_Text.SetSel(0, 4);
        CHARFORMAT plain {};
        plain.cbSize = sizeof plain;
        plain.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
        pEditor->m_Text.SetSelectionCharFormat(plain);
        pEditor->m_Text.SetFocus();
        ProcessQueue();

        bool bDone = false;
        platform::user::script::press_key(row.nKey, {.control = row.bControl});
        platform::user::script::then([&bDone] { bDone = true; });
        platform::user::run_nested_loop([&bDone] { return bDone; }, "the editor's key",
                                        [this](MSG& msg) { return m_app.PreTranslateMessage(&msg) != FALSE; });
        ProcessQueue();

        CString strText;
        pEditor->m_Text.GetTextRange(0, -1, strText);
        EXPECT_STREQ(strText, row.pszText);
        pEditor->m_Text.SetSel(0, 1);
        CHARFORMAT cf {};
        cf.cbSize = sizeof cf;
        pEditor->m_Text.GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), row.dwEffect);
        // The test's typing is not the letter's: leaving the page must not hand it over.
        pEditor->m_Text.SetModify(FALSE);
    }
}

} // namespace

} // namespace scrivlo_app_pretranslate_test
} // namespace
