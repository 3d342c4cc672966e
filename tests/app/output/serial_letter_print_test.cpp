#include "app/output/serial_letter_print.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/contacts/liste_dlg.h"
#include "app/contacts/marked_contacts.h"
#include "app/documents/text_document.h"
#include "app/output/rundbrief_dlg.h"
#include "app/shell/main_frame.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/documents/render_fixture.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace serial_letter_print_test {
namespace {

namespace script = platform::user::script;
using test_support::std_string;

/// An address book of version 3: id, company, name, town; written in UTF-8 JSON.
struct FixtureContact {
    DWORD id;
    const char* firma;
    const char* name;
    const char* stadt;
};
const FixtureContact kContacts[] = {
    {4, "Zimmerei Holz", "Karl Meier", "79098 Freiburg"},
    {7, "Glaserei Klar", "Anna Schmidt", "8010 Graz"},
    {9, "B\\u00e4ckerei M\\u00fcller", "Hans M\\u00fcller", "3011 Bern"},
    {12, "Atelier Nord", "Eva Nord", "24103 Kiel"},
};

std::string FixtureJson()
{
    std::string json;
    for (const FixtureContact& c : kContacts)
        json += (json.empty() ? "" : ", ") + std::string("{\"id\": ") + std::to_string(c.id) +
                ", \"anrede\": 2, \"texts\": [\"K-" + std::to_string(c.id) + "\", \"" + c.firma + "\", \"\", \"" + c.name +
                "\", \"Weg 1\", \"" + c.stadt + "\", \"Deutschland\"]}";
    return "[" + json + "]";
}

/// A row of the contact list as the screen shows it: id, company, salutation word, name, street,
/// town, country, number.
ContactListRow Row(DWORD dwId, const char* pszFirma, const char* pszName)
{
    ContactListRow row;
    row.id = dwId;
    const char* const cells[] = {pszFirma, "-", pszName, "Weg 1", "", "Deutschland", ""};
    for (int i = 0; i < 7; ++i)
        row.astrCells[i] = cells[i];
    return row;
}

std::string PdfText(const std::string& pdf, int nPage)
{
    const std::string page = std::to_string(nPage);
    const test_support::ToolResult result = test_support::run_tool({"pdftotext", "-f", page, "-l", page, pdf, "-"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

int PdfPages(const std::string& pdf)
{
    const test_support::ToolResult result = test_support::run_tool({"pdfinfo", pdf});
    const size_t at = result.out.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(result.out.substr(at + 6));
}

/// Scripts a click on the first link of a markup item of the active dialog.
void ClickLink(int nId)
{
    platform::user::paint_and_present();
    auto* pText = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandle(::GetDlgItem(::GetActiveWindow(), nId)));
    ASSERT_NE(pText, nullptr);
    CRect rcLink;
    ASSERT_TRUE(pText->GetLinkRect(0, &rcLink));
    script::click(pText->m_hWnd, rcLink.CenterPoint());
}

/// The contacts of an address book in a sibling folder, and the current letter: two pages that
/// name the company on each and the name on the first. The current document and the marks go
/// back to what the test found.
class SerialLetterPrintTest : public render_test::RenderTestBase {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        m_pFolder = std::make_unique<contacts_test::SiblingFolder>(4);
        contacts_test::OracleWrite(m_pFolder->file("daten/kontakte3.vdt"), "domivar3", FixtureJson());
        m_marks.Copy(*MarkedContactIds());
        CTextDocument& document = *GetCurrentDocument();
        m_nPapier = document.m_data.m_papier;
        m_lines.Copy(document.m_mergeLines);
        m_body.resize(size_t(document.m_body.GetLength()));
        document.m_body.SeekToBegin();
        document.m_body.Read(m_body.data(), UINT(m_body.size()));
        document.m_data.m_papier = -1;
        render_test::SetBody(document, render_test::Letter("An [Firma], [Name]\\page Seite zwei f\\'fcr [Firma]\\par "));
    }
    void TearDown() override
    {
        CTextDocument& document = *GetCurrentDocument();
        document.m_data.m_papier = m_nPapier;
        document.m_mergeLines.Copy(m_lines);
        render_test::SetBody(document, m_body);
        MarkedContactIds()->Copy(m_marks);
        m_pFolder.reset();
        RenderTestBase::TearDown();
    }

    // The settings and the marks file written into the base folder go back as they were.
    app_test::BaseFolderRestored m_baseFolder;
    std::unique_ptr<contacts_test::SiblingFolder> m_pFolder;
    CDWordArray m_marks;
    CStringArray m_lines;
    int m_nPapier = 0;
    std::string m_body;
    test_support::TempDir m_dir;
};

enum class Choice { Serial, Single, Cancel };

} // namespace

// One print job per choice: a letter per row in the rows' order (a row whose contact is gone
// prints its cells), the chosen contact's letter, or the letter unmerged; the merge lines the
// letter held before are back once the job is done.
TEST_F(SerialLetterPrintTest, PrintsOneLetterPerRowOrForTheContactAndKeepsTheLines)
{
    struct Case {
        const char* name;
        DWORD dwFirstId;
        std::vector<ContactListRow> rows;
        Choice choice;
        std::vector<std::string> companies; // per page; empty: nothing printed
    };
    const Case cases[] = {
        {"three rows, not in the source's order", 0,
         {Row(12, "Atelier Nord", "Eva Nord"), Row(4, "Zimmerei Holz", "Karl Meier"),
          Row(9, "Bäckerei Müller"_ansi, "Hans Müller"_ansi)},
         Choice::Serial,
         {"Atelier Nord", "Atelier Nord", "Zimmerei Holz", "Zimmerei Holz", "Bäckerei Müller", "Bäckerei Müller"}},
        {"a marked contact gone from the source", 0,
         {Row(55, "Alte Firma", "Otto Alt"), Row(7, "Glaserei Klar", "Anna Schmidt")},
         Choice::Serial,
         {"Alte Firma", "Alte Firma", "Glaserei Klar", "Glaserei Klar"}},
        {"single document for the first selected", 9, {Row(4, "Zimmerei Holz", "Karl Meier")}, Choice::Single,
         {"Bäckerei Müller", "Bäckerei Müller"}},
        {"serial letter without marks", 0, {}, Choice::Serial, {"[Firma]", "[Firma]"}},
        {"cancelled", 9, {Row(4, "Zimmerei Holz", "Karl Meier")}, Choice::Cancel, {}},
    };
    CTextDocument& document = *GetCurrentDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.m_mergeLines.RemoveAll();
        document.m_mergeLines.Add("0;Vorher");
        const std::string pdf = c.choice == Choice::Serial && c.rows.size() == 3
                                    ? test_support::artifact_path("serial-letters.pdf")
                                    : m_dir.file(std::string(c.name) + ".pdf");
        std::filesystem::remove(pdf);
        const size_t nPrintDialogs = script::print_dialogs().size();
        script::then([&] {
            if (c.choice == Choice::Cancel)
                script::press_key(VK_ESCAPE);
            else
                ClickLink(c.choice == Choice::Serial ? IDC_RUNDBRIEF_SERIAL : IDC_RUNDBRIEF_SINGLE);
        });
        if (c.choice != Choice::Cancel)
            script::answer_print_dialog({pdf, {}, false, 0});
        EXPECT_EQ(PrintLetterForContacts(Owner(), c.dwFirstId, c.rows), c.choice != Choice::Cancel);
        EXPECT_TRUE(script::run_to_end());

        ASSERT_EQ(document.m_mergeLines.GetSize(), 1);
        EXPECT_EQ(std_string(document.m_mergeLines.GetAt(0)), "0;Vorher");
        if (c.companies.empty()) {
            EXPECT_EQ(script::print_dialogs().size(), nPrintDialogs);
            EXPECT_FALSE(std::filesystem::exists(pdf));
            continue;
        }
        ASSERT_EQ(PdfPages(pdf), int(c.companies.size()));
        for (size_t i = 0; i < c.companies.size(); ++i) {
            const std::string text = PdfText(pdf, int(i + 1));
            EXPECT_NE(text.find(c.companies[i]), std::string::npos) << "page " << i + 1 << ":\n" << text;
            if (c.companies[i] != "[Firma]") {
                EXPECT_EQ(text.find("[Firma]"), std::string::npos) << "page " << i + 1;
            }
        }
    }
}

// On the program's frame: "Seriendruck" on the contact list takes the ticks into the marks, the
// choice counts them, and the serial letter prints the ticked rows in the list's order.
TEST_F(SerialLetterPrintTest, SerialPrintFromTheContactListPrintsTheTickedRows)
{
    ThemeStateGuard theme;
    // The frame goes before the test's main window comes back, on every path.
    struct FrameClosed {
        CWinApp& app;
        CWnd* pOwner;
        CMainFrame* pFrame = new CMainFrame;
        ~FrameClosed()
        {
            if (::IsWindow(pFrame->m_hWnd))
                pFrame->DestroyWindow();
            app.m_pMainWnd = pOwner;
            test_support::ProcessQueue();
        }
    } frame {m_app, Owner()};
    ASSERT_TRUE(app_test::ShowMainFrame(m_app, frame.pFrame, 1000, 700));
    ASSERT_TRUE(frame.pFrame->ShowPage(SHELL_PAGE_CONTACTS));
    auto* pPage = dynamic_cast<CListeDlg*>(frame.pFrame->GetChildFrame()->GetPage());
    ASSERT_NE(pPage, nullptr);
    CNewListCtrl2* pList = pPage->GetList();
    ASSERT_EQ(pList->GetItemCount(), 4);
    for (const DWORD dwId : {12u, 9u, 4u})
        pList->SetCheck(pList->FindItemData(dwId), TRUE);
    pList->SelectOnly(pList->FindItemData(7));
    std::vector<std::string> ticked;
    for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
        if (pList->GetCheck(nRow))
            ticked.push_back(std_string(pList->GetCellText(nRow, 0)));
    }
    // Sorted by company, which is not the source's order.
    ASSERT_EQ(ticked, (std::vector<std::string> {"Atelier Nord", "Bäckerei Müller"_ansi, "Zimmerei Holz"}));
    MarkedContactIds()->RemoveAll();

    const std::string pdf = m_dir.file("kontaktliste.pdf");
    std::string serial, single;
    script::then([&] {
        HWND hChoice = ::GetActiveWindow();
        serial = dialog_fixture::TextOf(::GetDlgItem(hChoice, IDC_RUNDBRIEF_SERIAL));
        single = dialog_fixture::TextOf(::GetDlgItem(hChoice, IDC_RUNDBRIEF_SINGLE));
        ClickLink(IDC_RUNDBRIEF_SERIAL);
    });
    script::answer_print_dialog({pdf, {}, false, 0});
    pPage->SendMessage(WM_COMMAND, ID_CONTACTS_SERIAL_PRINT);
    EXPECT_TRUE(script::run_to_end());

    EXPECT_NE(serial.find("3 Kontakt(e) gewählt."_ansi), std::string::npos) << serial;
    EXPECT_NE(single.find("Glaserei Klar"), std::string::npos) << "the selected row's contact: " << single;
    EXPECT_EQ(MarkedContactIds()->GetSize(), 3);
    ASSERT_EQ(PdfPages(pdf), 6);
    const char* const companies[] = {"Atelier Nord", "Bäckerei Müller", "Zimmerei Holz"};
    for (int i = 0; i < 3; ++i) {
        for (const int nPage : {2 * i + 1, 2 * i + 2})
            EXPECT_NE(PdfText(pdf, nPage).find(companies[i]), std::string::npos) << companies[i] << " on page " << nPage;
    }
}

} // namespace serial_letter_print_test
} // namespace
