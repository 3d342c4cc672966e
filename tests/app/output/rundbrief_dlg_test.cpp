#include "app/output/rundbrief_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/contacts/marked_contacts.h"
#include "app/documents/text_document.h"
#include "framework/base/ui_language.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"
#include "tests/app/documents/render_fixture.h"
#include "tests/app/overlapping_items.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace rundbrief_dlg_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

/// Scripts a click on the first link of a markup item of the open dialog.
void ClickLink(CWnd& dlg, int nId)
{
    platform::user::paint_and_present();
    auto* pText = dynamic_cast<CHtmlTextCtrl*>(dlg.GetDlgItem(nId));
    ASSERT_NE(pText, nullptr);
    CRect rcLink;
    ASSERT_TRUE(pText->GetLinkRect(0, &rcLink));
    script::click(pText->m_hWnd, rcLink.CenterPoint());
}

/// A contact with four lines of address: company, name, street, town.
CKontaktData FourLineContact()
{
    CKontaktData contact;
    contact.id = 9;
    contact.firma = "Bäckerei Müller"_ansi;
    contact.name = "Hans Müller"_ansi;
    contact.strasse = "Markt 1";
    contact.stadt = "3011 Bern";
    contact.land = "Schweiz";
    return contact;
}

/// The longest address the single choice shows: every line of the address block filled, the
/// company's name so long that it takes two lines.
CKontaktData FiveLineContact()
{
    CKontaktData contact = FourLineContact();
    contact.firma = "Bäckerei und Konditorei Müller & Söhne Gesellschaft mit beschränkter Haftung"_ansi;
    contact.firma2 = "Filiale Bahnhof";
    return contact;
}

/// Whether a markup item's first link lies wholly inside the item, where a user can see and click
/// it.
bool LinkShown(HWND hDlg, int nId)
{
    auto* pText = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandle(::GetDlgItem(hDlg, nId)));
    CRect rcLink;
    if (pText == nullptr || !pText->GetLinkRect(0, &rcLink))
        return false;
    CRect rcClient;
    pText->GetClientRect(&rcClient);
    CRect rcBoth;
    rcBoth.IntersectRect(&rcLink, &rcClient);
    return rcBoth == rcLink;
}

/// The current document with a titled two-page letter, and the marks of the contact list; both
/// go back to what the test found.
class RundbriefDlgTest : public render_test::RenderTestBase {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        m_marks.Copy(*MarkedContactIds());
        CTextDocument& document = *GetCurrentDocument();
        m_strTitle = document.m_data.GetTitle();
        m_nBody = document.m_body.GetLength();
        m_body.resize(m_nBody);
        document.m_body.SeekToBegin();
        document.m_body.Read(m_body.data(), UINT(m_nBody));
        document.m_data.SetTitle("Einladung zum Sommerfest");
        render_test::SetBody(document, render_test::Letter("Sehr geehrte Damen und Herren [Firma]\\page Seite zwei\\par "));
    }
    void TearDown() override
    {
        MarkedContactIds()->Copy(m_marks);
        CTextDocument& document = *GetCurrentDocument();
        document.m_data.SetTitle(m_strTitle);
        render_test::SetBody(document, m_body);
        RenderTestBase::TearDown();
    }

    /// Runs the dialog for the contact; the step looks and scripts what ends it.
    int Run(CRundbriefDlg& dlg, const std::function<void(CRundbriefDlg&)>& step)
    {
        script::then([&] { step(dlg); });
        const int nResult = static_cast<int>(dlg.DoModal());
        EXPECT_TRUE(script::run_to_end());
        return nResult;
    }

    CDWordArray m_marks;
    CString m_strTitle;
    ULONGLONG m_nBody = 0;
    std::string m_body;
};

} // namespace

// The serial choice counts the marks of the contact list, none as well; the single choice shows
// the contact's address line by line, the longest with its link still in sight; beside them the
// current letter's first page and title. The render shows the longest address.
TEST_F(RundbriefDlgTest, ChoicesShowTheMarksTheAddressAndTheLetter)
{
    struct Case {
        const char* name;
        std::vector<DWORD> marks;
        CKontaktData contact;
        std::string serial;
        std::string single;
    };
    const Case cases[] = {
        {"no marks, no contact", {}, CKontaktData(),
         "<big><b>Serienbrief drucken</b></big><br>Dieses Dokument als Serienbrief drucken<br>0 Kontakt(e) gewählt."
         "<br><link>Serienbrief drucken</link>"_ansi,
         "<big><b>Einzel-Dokument drucken</b></big><br>Dokument nur für diesen Kontakt drucken:<br><br><br>"
         "<link>Einzeldokument drucken...</link>"_ansi},
        {"three marks, four address lines", {4, 9, 12}, FourLineContact(),
         "<big><b>Serienbrief drucken</b></big><br>Dieses Dokument als Serienbrief drucken<br>3 Kontakt(e) gewählt."
         "<br><link>Serienbrief drucken</link>"_ansi,
         "<big><b>Einzel-Dokument drucken</b></big><br>Dokument nur für diesen Kontakt drucken:<br><br>"
         "Bäckerei Müller<br>Hans Müller<br>Markt 1<br>3011 Bern<br><br><link>Einzeldokument drucken...</link>"_ansi},
        {"three marks, five address lines", {4, 9, 12}, FiveLineContact(),
         "<big><b>Serienbrief drucken</b></big><br>Dieses Dokument als Serienbrief drucken<br>3 Kontakt(e) gewählt."
         "<br><link>Serienbrief drucken</link>"_ansi,
         "<big><b>Einzel-Dokument drucken</b></big><br>Dokument nur für diesen Kontakt drucken:<br><br>"
         "Bäckerei und Konditorei Müller & Söhne Gesellschaft mit beschränkter Haftung<br>Filiale Bahnhof<br>"
         "Hans Müller<br>Markt 1<br>3011 Bern<br><br>"
         "<link>Einzeldokument drucken...</link>"_ansi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedContactIds()->RemoveAll();
        for (const DWORD dwId : c.marks)
            MarkedContactIds()->Add(dwId);
        CRundbriefDlg dlg(Owner());
        dlg.m_contact = c.contact;
        std::string serial, single, title;
        EXPECT_EQ(Run(dlg,
                      [&](CRundbriefDlg& shown) {
                          platform::user::paint_and_present();
                          serial = dialog_fixture::TextOf(::GetDlgItem(shown.m_hWnd, IDC_RUNDBRIEF_SERIAL));
                          // Longer than TextOf's buffer with the longest address.
                          CString strSingle;
                          shown.GetDlgItemText(IDC_RUNDBRIEF_SINGLE, strSingle);
                          single = std_string(strSingle);
                          title = dialog_fixture::TextOf(::GetDlgItem(shown.m_hWnd, IDC_RUNDBRIEF_TITLE));
                          EXPECT_EQ(shown.m_Preview.m_pTextDocument, GetCurrentDocument());
                          EXPECT_EQ(shown.m_Preview.m_nPage, 0);
                          EXPECT_FALSE(shown.m_Preview.m_bScrolling);
                          EXPECT_EQ(app_test::OverlappingItems(shown.m_hWnd), std::vector<std::string> {});
                          EXPECT_TRUE(LinkShown(shown.m_hWnd, IDC_RUNDBRIEF_SERIAL));
                          EXPECT_TRUE(LinkShown(shown.m_hWnd, IDC_RUNDBRIEF_SINGLE));
                          if (!c.marks.empty()) {
                              EXPECT_TRUE(RenderToPng(shown.m_hWnd, test_support::artifact_path("serial-choice.png").c_str()));
                          }
                          script::press_key(VK_ESCAPE);
                      }),
                  IDCANCEL);
        EXPECT_EQ(serial, c.serial);
        EXPECT_EQ(single, c.single);
        EXPECT_EQ(title, "Einladung zum Sommerfest");
    }
}

// Each link ends the dialog with IDOK and its choice; the cancel button leaves the single
// document as the result. Enter presses the cancel button, the one that has the focus: the
// choices are links, so Enter never prints unasked.
TEST_F(RundbriefDlgTest, TheLinksChooseAndCancelLeavesTheSingleDocument)
{
    struct Case {
        const char* name;
        std::function<void(CRundbriefDlg&)> action;
        int nResult;
        BOOL bSingle;
    };
    const Case cases[] = {
        {"serial letter link", [](CRundbriefDlg& dlg) { ClickLink(dlg, IDC_RUNDBRIEF_SERIAL); }, IDOK, FALSE},
        {"single document link", [](CRundbriefDlg& dlg) { ClickLink(dlg, IDC_RUNDBRIEF_SINGLE); }, IDOK, TRUE},
        {"cancel", [](CRundbriefDlg&) { script::press_key(VK_ESCAPE); }, IDCANCEL, TRUE},
        {"enter, on the cancel button", [](CRundbriefDlg&) { script::press_key(VK_RETURN); }, IDCANCEL, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRundbriefDlg dlg(Owner());
        dlg.m_contact = FourLineContact();
        EXPECT_EQ(Run(dlg, c.action), c.nResult);
        EXPECT_EQ(dlg.m_bSingleDocument, c.bSingle);
    }
}

// The choices' texts come from the language files with their markup and their one number or
// address, in every language the program offers.
TEST_F(RundbriefDlgTest, TheChoicesAreTranslatedInEveryLanguage)
{
    const unsigned int nLanguage = GetCurrentLanguage();
    CString strSerialGerman, strSingleGerman;
    strSerialGerman.LoadString(IDS_SERIAL_LETTER_CHOICE);
    strSingleGerman.LoadString(IDS_SINGLE_LETTER_CHOICE);
    const CString strAddress = FourLineContact().GetAddressBlock(TRUE);
    for (const unsigned int nTranslated : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(nTranslated);
        // A table of its own: the process's table stays as it was.
        UiTextTable table;
        SetCurrentLanguage(nTranslated);
        const BOOL bLoaded = LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini");
        SetCurrentLanguage(nLanguage);
        ASSERT_TRUE(bLoaded);
        struct Row {
            const CString& german;
            std::function<CString(const CString&)> format;
        };
        const Row rows[] = {
            {strSerialGerman, [](const CString& strFormat) {
                 CString strText;
                 strText.Format(strFormat, 3);
                 return strText;
             }},
            {strSingleGerman, [&](const CString& strFormat) {
                 CString strText;
                 strText.Format(strFormat, static_cast<const char*>(strAddress));
                 return strText;
             }},
        };
        for (const Row& row : rows) {
            const std::string german = std_string(row.format(row.german));
            const std::string translated = std_string(row.format(TranslateText(table, row.german, nTranslated)));
            EXPECT_NE(translated, german);
            EXPECT_EQ(translated.rfind("<big><b>", 0), 0u) << translated;
            EXPECT_NE(translated.find("<link>"), std::string::npos) << translated;
            EXPECT_TRUE(translated.find("3 ") != std::string::npos || translated.find(std_string(strAddress)) != std::string::npos)
                << translated;
        }
    }
}

} // namespace rundbrief_dlg_test
} // namespace
