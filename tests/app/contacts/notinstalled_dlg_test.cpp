#include "app/contacts/notinstalled_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "app/settings/stammdaten.h"
#include "framework/base/edition_branding.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace notinstalled_dlg_test {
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

/// The notice's setting is written to the shared settings file, which comes back as it was.
class NotinstalledDlgTest : public dialog_fixture::DialogTestBase {
protected:
    app_test::BaseFolderRestored m_baseFolder;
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
        bSearchOpened = ::GetDlgItem(::GetActiveWindow(), IDC_CONTACT_SEARCH_TEXT) != nullptr;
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

// Set-up turns every "4" of the explanation into "5", so each translation names the version as
// "4" and holds no other digit.
TEST(NotinstalledDlgTexts, EveryTranslationOfTheExplanationHoldsOnlyTheVersionDigit)
{
    const std::string german = "item=<htext><b>Keine Kontaktdaten gefunden</b>";
    for (const char* pszLanguage : {"nl", "com", "fr", "es"}) {
        SCOPED_TRACE(pszLanguage);
        std::ifstream file(std::string(SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_") + pszLanguage + ".ini");
        std::string line, translation;
        while (std::getline(file, line)) {
            if (line.rfind(german, 0) == 0)
                translation = line.substr(line.find('\t') + 1);
        }
        ASSERT_FALSE(translation.empty());
        EXPECT_EQ(std::count_if(translation.begin(), translation.end(), [](char c) { return c >= '0' && c <= '9'; }), 1);
        EXPECT_NE(translation.find('4'), std::string::npos);
    }
}

} // namespace

} // namespace notinstalled_dlg_test
} // namespace
