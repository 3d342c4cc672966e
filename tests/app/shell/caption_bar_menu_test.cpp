// The caption bar's "Info" drop-down on the main window: its entries are the frame's commands,
// so choosing one must reach the frame, whichever page is shown.

#include <gtest/gtest.h>

#include "app/shell/main_frame.h"
#include "app/shell/program_command_images.h"
#include "app/shell/program_theme.h"
#include "framework/ui/metro_bar.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/catalogue/catalogue_page_restored.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/process_queue.h"

namespace {
namespace caption_bar_menu_test {
namespace {

using test_support::ProcessQueue;

TEST(CaptionBarMenuTest, HandbuchFromTheInfoDropDownShowsTheManual)
{
    const app_test::BaseFolderRestored baseFolder;
    ThemeStateGuard theme;
    app_test::CataloguePageRestored cataloguePage;
    ApplyProgramTheme();
    StoreProgramCommandImages();
    ApplyColorScheme2();
    platform::controls::register_standard_classes();
    CWinApp app("Textverarbeitung");
    auto* pFrame = new CMainFrame;
    ASSERT_TRUE(app_test::ShowMainFrame(app, pFrame, 1000, 700));

    for (int nPage : {SHELL_PAGE_EDITOR, SHELL_PAGE_CATALOGUE}) {
        SCOPED_TRACE(nPage);
        ASSERT_TRUE(pFrame->ShowPage(nPage, TRUE));
        platform::user::script::choose_menu_item(ID_PAGE_MANUAL);
        // What the caption bar sends when its "Info" item is pressed.
        NMTOOLBAR notify {};
        notify.hdr.hwndFrom = pFrame->m_wndMetroBar.m_wndItems.m_hWnd;
        notify.hdr.idFrom = IDC_METRO_BAR_ITEMS;
        notify.hdr.code = TBN_DROPDOWN;
        notify.iItem = ID_PAGE_INFO;
        pFrame->SendMessage(WM_NOTIFY, IDC_METRO_BAR_ITEMS, reinterpret_cast<LPARAM>(&notify));
        ProcessQueue();
        EXPECT_EQ(pFrame->GetCurrentPage(), SHELL_PAGE_MANUAL);
    }
    pFrame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ProcessQueue();
}

} // namespace

} // namespace caption_bar_menu_test
} // namespace
