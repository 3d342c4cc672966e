#include "app/contacts/notinstalled_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "app/shell/stammdaten.h"
#include "framework/base/edition_branding.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"

namespace {

namespace script = platform::user::script;

void ClickItem(HWND hDlg, int nId)
{
    HWND hItem = ::GetDlgItem(hDlg, nId);
    RECT rc {};
    ::GetClientRect(hItem, &rc);
    // The link text starts at the left edge; its middle may lie past the text.
    script::click(hItem, POINT {rc.left + 8, (rc.top + rc.bottom) / 2});
}

class NotinstalledDlgTest : public dialog_fixture::DialogTestBase {
protected:
    void TearDown() override
    {
        CStammdaten().SetInt("ListenHinweis", 1);
        DialogTestBase::TearDown();
    }
    CWinApp m_app {"Textverarbeitung"};
};

// With no sibling program on the computer, the search shows the notice instead; the notice's
// box turns it off for good, and the contact stays as it was.
TEST_F(NotinstalledDlgTest, WithoutSiblingProgramsTheSearchShowsTheNoticeUntilTurnedOff)
{
    test_support::FakeDesktopPrograms programs;
    CKontaktData contact;
    contact.id = 42;
    contact.name = "Karl Meier";
    std::string text;
    script::then([&] {
        HWND hDlg = ::GetActiveWindow();
        text = dialog_fixture::TextOf(::GetDlgItem(hDlg, IDC_NOTICE_TEXT));
        EXPECT_TRUE(RenderToPng(hDlg, test_support::artifact_path("contact-notice.png").c_str()));
        ClickItem(hDlg, IDC_NOTICE_LINK);
        ClickItem(hDlg, IDC_NOTICE_DONT_SHOW);
    });
    script::press_key(VK_ESCAPE);
    EXPECT_FALSE(contact.SelectBySearch(Owner()));
    EXPECT_EQ(contact.id, 42u);
    EXPECT_EQ(test_support::std_string(contact.name), "Karl Meier");
    EXPECT_EQ(CStammdaten().GetListenHinweis(), 0);
    // The version the template names becomes the next one; no other digit is there.
    EXPECT_NE(text.find("Version 5"), std::string::npos) << text;
    EXPECT_EQ(text.find('4'), std::string::npos) << text;
    EXPECT_EQ(programs.records("xdg-open", 1), (std::vector<std::vector<std::string>> {{LPCSTR(GetHomepageUrl())}}));

    // Turned off, the search itself opens.
    bool bSearchOpened = false;
    script::then([&] {
        bSearchOpened = ::GetDlgItem(::GetActiveWindow(), IDC_SEARCH_TEXT) != nullptr;
    });
    script::press_key(VK_ESCAPE);
    EXPECT_FALSE(contact.SelectBySearch(Owner()));
    EXPECT_TRUE(bSearchOpened);
    EXPECT_EQ(contact.id, 42u);
}

TEST_F(NotinstalledDlgTest, ClosingWithoutTheBoxKeepsTheNotice)
{
    CNotinstalledDlg dlg(Owner());
    script::press_key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.m_bDontShowAgain);
}

} // namespace
