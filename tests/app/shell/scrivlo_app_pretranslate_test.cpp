// The editor's keys: the frame's accelerators translate a key only while the editor is the current
// page and its window is the active one.

#include <gtest/gtest.h>

#include <vector>

#include "app/shell/main_frame.h"
#include "app/shell/scrivlo_app.h"
#include "framework/ui/main_child_dlg.h"
#include "framework/ui/main_child_frame.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/process_queue.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"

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

using app_test::ProcessQueue;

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

} // namespace

} // namespace scrivlo_app_pretranslate_test
} // namespace
