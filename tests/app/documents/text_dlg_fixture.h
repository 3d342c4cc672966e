#pragma once

// The real main window in the tests' base folder, showing the editor page over the current
// document. Commands go to the frame as WM_COMMAND, so the frame's routing to the page is part of
// every test; results are read back from the document's body after the frame's hand-over.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/documents/text_dlg.h"
#include "app/documents/text_document.h"
#include "app/settings/stammdaten.h"
#include "app/shell/main_frame.h"
#include "framework/base/program_folders.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/catalogue/catalogue_page_restored.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/command_ui_state.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace text_dlg_test {

using test_support::CommandUiStateOf;
using test_support::ProcessQueue;

inline void SetBody(const std::string& text)
{
    CTextDocument& document = *GetCurrentDocument();
    document.m_body.SetLength(0);
    document.m_body.SeekToBegin();
    document.m_body.Write(text.data(), UINT(text.size()));
}

inline std::string BodyText()
{
    CTextDocument& document = *GetCurrentDocument();
    std::string text(size_t(document.m_body.GetLength()), '\0');
    document.m_body.SeekToBegin();
    document.m_body.Read(text.data(), UINT(text.size()));
    return text;
}


/// The HTML that unrtf makes of an RTF text.
inline std::string UnrtfHtml(const std::string& rtf)
{
    test_support::TempDir dir;
    const std::string path = dir.file("body.rtf");
    std::ofstream(path, std::ios::binary) << rtf;
    const test_support::ToolResult result = test_support::run_tool({"unrtf", "--html", path});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

class TextDlgTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        g_TextDlgSelection = CHARRANGE {0, 0};
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
        document.m_data.m_papier = -1;
    }

    void TearDown() override
    {
        DestroyFrame();
        GetCurrentDocument()->Clear();
        platform::base::use_real_clock();
    }

    void OpenFrame(int nWidth = 1000, int nHeight = 700)
    {
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, nWidth, nHeight));
    }

    void DestroyFrame()
    {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        m_app.m_pMainWnd = nullptr;
        ProcessQueue();
    }

    /// The frame on the editor page; null when the page is not the editor.
    CTextDlg* ShowEditor()
    {
        if (m_pFrame == nullptr)
            OpenFrame();
        EXPECT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_EDITOR));
        return Editor();
    }

    CTextDlg* Editor() const { return dynamic_cast<CTextDlg*>(m_pFrame->GetChildFrame()->GetPage()); }

    void Command(UINT nId) { m_pFrame->SendMessage(WM_COMMAND, nId); }

    /// The editor's text as the document holds it after the frame's hand-over.
    std::string HandedOverBody()
    {
        EXPECT_TRUE(m_pFrame->HandOverEditor(HandOver::StreamIfModified));
        return BodyText();
    }

    // The settings, the recovery copy and the bodies the frame writes into the base folder, and
    // the command images the frame registers, go back to what the test found.
    app_test::BaseFolderRestored m_baseFolder;
    ThemeStateGuard m_theme;
    app_test::CataloguePageRestored m_cataloguePage;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
};

} // namespace text_dlg_test
