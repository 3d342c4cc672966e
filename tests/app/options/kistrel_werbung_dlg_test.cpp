#include "app/options/kistrel_werbung_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/edition_branding.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace kistrel_werbung_dlg_test {
namespace {

namespace script = platform::user::script;

class KistrelWerbungDlgTest : public dialog_fixture::DialogTestBase {
protected:
    CWinApp m_app {"Textverarbeitung"};
};

// The notice says where the archive's folder is set, its link opens the maker's web site, and
// "Schliessen" ends it.
TEST_F(KistrelWerbungDlgTest, TheNoticeLinksToTheMakersWebSite)
{
    test_support::FakeDesktopPrograms programs;
    std::string text;
    script::then([&text] {
        HWND hDlg = ::GetActiveWindow();
        text = dialog_fixture::TextOf(::GetDlgItem(hDlg, IDC_KISTREL_WERBUNG_TEXT));
        EXPECT_TRUE(RenderToPng(hDlg, test_support::artifact_path("kistrel-notice-dialog.png").c_str()));
        HWND hLink = ::GetDlgItem(hDlg, IDC_KISTREL_WERBUNG_LINK);
        RECT rc {};
        ::GetClientRect(hLink, &rc);
        // The link text starts at the left edge; its middle may lie past the text.
        script::click(hLink, POINT {rc.left + 8, (rc.top + rc.bottom) / 2});
    });
    script::press_key(VK_ESCAPE);
    CKistrelWerbungDlg dlg(Owner());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(text.find("Dokumentenarchiv"), std::string::npos) << text;
    EXPECT_EQ(programs.records("xdg-open", 1), (std::vector<std::vector<std::string>> {{LPCSTR(GetHomepageUrl())}}));
}

} // namespace
} // namespace kistrel_werbung_dlg_test
} // namespace
