/*
 * Checks that the frame's hand-off command, with no Kistrel program set or registered, is accepted
 * by the frame's command routing. The test then checks that the command ends in the notice dialog
 * carrying IDC_KISTREL_WERBUNG_LINK. Beforehand it sets manual mode with an empty path, empties
 * both registry paths and calls the folder lookup again. Afterwards it closes the frame, clears
 * the document and resets the setting and the folder lookup.
 */
#include "app/shell/main_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "app/documents/text_document.h"
#include "app/options/shell_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/registry_paths.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace main_frame_kistrel_test {
namespace {

namespace script = platform::user::script;

// "Archivieren" reaches the frame, which the pages' relays take as enabled, and without Kistrel
// it ends in the notice after the editor handed its text over.
TEST(MainFrameKistrelTest, TheFrameHandsOffAndShowsTheNoticeWithoutKistrel)
{
    platform::base::use_virtual_clock(100000, 1'700'000'000'000);
    platform::controls::register_standard_classes();
    ThemeStateGuard theme;
    app_test::BaseFolderRestored baseFolder;
    CWinApp app {"Textverarbeitung"};
    // Gives this test's application its own registry key.
    app.SetRegistryKey("MainFrameKistrelTest");
    CStammdaten settings;
    ASSERT_TRUE(settings.SetKistrelManuell(1));
    ASSERT_TRUE(settings.SetKistrelPath(""));
    // The set-up's registered folders are left out too.
    HKEY hKey = nullptr;
    // Makes sure HKCU\Software exists before the two path writes below.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hKey, nullptr),
              LSTATUS(ERROR_SUCCESS));
    RegCloseKey(hKey);
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/Ostrevi/Kistrel2/Kistrel2", "Path", ""));
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/Ostrevi/Kistrel/Kistrel", "Path", ""));
    // Called with TRUE once the paths are emptied, and again at the end after the setting is
    // reset.
    GetKistrelProgramFolder("", TRUE);

    auto* pFrame = new CMainFrame;
    ASSERT_TRUE(app_test::ShowMainFrame(app, pFrame, 900, 600));
    // A non-null handler info makes OnCmdMsg only look for a handler without running it. TRUE
    // means the frame has one.
    AFX_CMDHANDLERINFO handler {};
    EXPECT_TRUE(pFrame->OnCmdMsg(ID_FILE_HAND_OFF, CN_COMMAND, nullptr, &handler));

    bool bNoticeShown = false;
    // Queued before SendMessage, which returns only after the notice closes. The step records
    // whether the open window has the link control, then Escape closes it.
    script::then([&bNoticeShown] {
        bNoticeShown = ::GetDlgItem(::GetActiveWindow(), IDC_KISTREL_WERBUNG_LINK) != nullptr;
    });
    script::press_key(VK_ESCAPE);
    pFrame->SendMessage(WM_COMMAND, ID_FILE_HAND_OFF);
    EXPECT_TRUE(bNoticeShown);
    EXPECT_TRUE(script::run_to_end());

    app_test::CloseMainFrame(app, pFrame);
    GetCurrentDocument()->Clear();
    settings.SetKistrelManuell(0);
    GetKistrelProgramFolder("", TRUE);
    platform::base::use_real_clock();
}

} // namespace
} // namespace main_frame_kistrel_test
} // namespace
