#include "app/shell/main_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/kontakt_suchen_dlg.h"
#include "app/contacts/liste_dlg.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/output/preview_dlg.h"
#include "app/pages/page_ids.h"
#include "app/settings/stammdaten.h"
#include "framework/base/program_folders.h"
#include "framework/controls/new_list_ctrl2.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/contacts/contact_search_fixture.h"
#include "tests/app/file_errors_seen.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace main_frame_output_test {
namespace {

using uni_box_probe::BoxSeen;
using Arguments = std::vector<std::string>;

/// Captures the next message box and closes it with its first button. The mail program is
/// waited for in a loop of its own, which runs script steps too, so the step looks again until
/// the box is open.
void CaptureAndCloseBox(BoxSeen& box)
{
    platform::user::script::then([&box] {
        if (::GetDlgItem(::GetActiveWindow(), IDC_UNI_BOX_BUTTON1) == nullptr) {
            CaptureAndCloseBox(box);
            return;
        }
        box = uni_box_probe::Capture();
        uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    });
}

const char kLetter[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hallo [Firma]\\par }";

using test_support::ProcessQueue;

class MainFrameOutputTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
        m_lines.Copy(document.m_mergeLines);
        document.m_mergeLines.RemoveAll();
        document.m_body.Write(kLetter, UINT(sizeof kLetter - 1));
        GetCurrentContact()->Reset();
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(app_test::ShowMainFrame(m_app, m_pFrame, 900, 600));
    }

    void TearDown() override
    {
        if (::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        ProcessQueue();
        GetCurrentDocument()->Clear();
        GetCurrentDocument()->m_mergeLines.Copy(m_lines);
        GetCurrentContact()->Reset();
        g_ContactTyp = 0;
        std::filesystem::remove(static_cast<const char*>(DataFolderFile("data.ini")));
        // Other tests expect the shared base folder's folders empty.
        for (const char* pszName : {"brief.pdf", "document.pdf"})
            std::filesystem::remove(static_cast<const char*>(PdfFolderFile(pszName)));
        platform::base::use_real_clock();
    }

    // The frame registers its command images in the process's map.
    ThemeStateGuard m_theme;
    CWinApp m_app {"Textverarbeitung"};
    CMainFrame* m_pFrame = nullptr;
    CStringArray m_lines;
};

// The mail text takes the merge line's fields in place of their placeholders; a shorter line
// leaves the rest as written.
TEST(MergeMailTextTest, PlaceholdersTakeTheFieldsOfTheLine)
{
    const struct {
        const char* text;
        const char* line;
        const char* merged;
    } cases[] = {
        {"[Sehr geehrte],\r\n[Firma] [Firma] [Nachname]", "17;ACME;;Hans Muster;Weg 1;Ort;DE;Sehr geehrter Herr Muster;1.1.2027;Hans;Muster",
         "Sehr geehrter Herr Muster,\r\nACME ACME Muster"},
        {"[Nummer]/[Firma-2]/[Stadt]", "17;A", "17/[Firma-2]/[Stadt]"},
        {"[Firma]", "", "[Firma]"},
        {"ohne Platzhalter", "1;2;3", "ohne Platzhalter"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MergeMailText(c.text, c.line), c.merged) << c.text;
}

// "PDF-Mail" writes the letter into the PDF folder first, then hands it to the mail program with
// its name as the subject and the mail text as the body; a current contact gives the recipient
// and its fields in the text. The machine's own xdg-email passes all of it on, the file included.
TEST_F(MainFrameOutputTest, PdfMailAttachesTheWrittenLetter)
{
    GetCurrentDocument()->m_data.SetFileName("brief.rtf");
    const std::string pdf = app_test::base_folder() + "pdf/brief.pdf";
    const std::string text = "[Sehr geehrte],\r\n\r\nanbei senden wir Ihnen unser Schreiben als Pdf-Dokument.\r\n\r\n"
                             "Freundliche Gr\xC3\xBC" "sse";
    {
        test_support::FakeDesktopPrograms programs;
        programs.use_real_mail_composer();
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PDF_MAIL);
        const std::vector<Arguments> handed_on = programs.records(programs.mail_hook, 1);
        ASSERT_EQ(handed_on.size(), 1u);
        ASSERT_TRUE(std::filesystem::is_regular_file(pdf));
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"subject", "brief.pdf"}, {"body", text}, {"attach", std::filesystem::canonical(pdf).string()}};
        EXPECT_EQ(test_support::mailto_fields(handed_on[0].at(0)), expected);
    }

    CKontaktData& contact = *GetCurrentContact();
    contact.id = 7;
    contact.anrede = CKontaktData::AnredeFrau;
    contact.name = "Eva Muster";
    contact.email = "eva@muster.de";
    g_ContactTyp = 1;
    std::filesystem::remove(pdf);
    test_support::FakeDesktopPrograms programs;
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PDF_MAIL);
    const Arguments arrived = programs.records("xdg-email", 1).at(0);
    ASSERT_EQ(arrived.size(), 4u);
    EXPECT_EQ(arrived[2], pdf);
    const std::vector<std::pair<std::string, std::string>> fields = test_support::mailto_fields(arrived[3]);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], std::make_pair(std::string("to"), std::string("eva@muster.de")));
    EXPECT_EQ(fields[2].second.rfind("Sehr geehrte Frau Muster,\r\n", 0), 0u) << fields[2].second;
    EXPECT_TRUE(std::filesystem::is_regular_file(pdf));
}

// When the mail program cannot be reached the user learns where the PDF was kept; a mail that
// went to the mail program shows nothing.
TEST_F(MainFrameOutputTest, AMailThatCannotBeHandedOverIsReported)
{
    for (const int nExit : {0, 4}) {
        SCOPED_TRACE(nExit);
        test_support::FakeDesktopPrograms programs;
        programs.exit_with(nExit);
        BoxSeen box;
        if (nExit != 0)
            CaptureAndCloseBox(box);
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PDF_MAIL);
        ProcessQueue();
        EXPECT_EQ(box.hwnd != nullptr, nExit != 0);
        if (nExit != 0) {
            EXPECT_NE(box.view.Find("E-Mail-Programm konnte nicht ge\xF6" "ffnet werden"), -1) << box.view;
            EXPECT_NE(box.view.Find(PdfFolderFile("document.pdf")), -1) << box.view;
        }
    }
}

// A PDF that cannot be written for the mail (a file stands where the PDF folder should be) is
// reported with its name, and no mail program is started.
TEST_F(MainFrameOutputTest, AMailWhosePdfCannotBeWrittenIsReported)
{
    const std::string folder = app_test::base_folder() + "pdf";
    struct FolderBack {
        std::string path;
        bool bExisted;
        ~FolderBack()
        {
            std::filesystem::remove(path);
            if (bExisted)
                std::filesystem::create_directory(path);
        }
    } back {folder, std::filesystem::is_directory(folder)};
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "in the way";
    test_support::FakeDesktopPrograms programs;
    app_test::FileErrorsSeen errors;
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PDF_MAIL);
    ProcessQueue();
    EXPECT_EQ(errors.m_files, std::vector<std::string> {std::string(PdfFolderFile("document.pdf"))});
    EXPECT_TRUE(programs.records("xdg-email", 0).empty());
}

/// Two contacts of an address book: A's company fits a line of the letter, B's wraps.
const contacts_test::SearchContact kContactA = {3, 1, "Anders", "Anna Anders", "Weg 1", "10115 Berlin", "anna@anders.de"};
const contacts_test::SearchContact kContactB = {
    5, 0, "Berger Holzbau Zimmerei Dachdeckerei Treppenbau und Innenausbau aus dem Norden, Meisterbetrieb seit 1890 "
       "mit Werkstatt in Hamburg-Altona",
    "Bernd Berger",
    "Allee 2", "20095 Hamburg", "bernd@berger.de"};

/// The preview page's "Seite n von m".
std::string PreviewPageLabel(CMainFrame& frame)
{
    auto* pPreview = dynamic_cast<CPreviewDlg*>(frame.GetChildFrame()->GetPage());
    if (pPreview == nullptr)
        return "(no preview)";
    CString strLabel;
    pPreview->GetDlgItemText(IDC_PREVIEW_PAGE_LABEL, strLabel);
    return static_cast<const char*>(strLabel);
}

std::string PdfText(const std::string& pdf)
{
    const test_support::ToolResult result = test_support::run_tool({"pdftotext", pdf, "-"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

/// The side bar search's text, given back when the scope ends.
class SearchTextRestored {
public:
    SearchTextRestored() = default;
    SearchTextRestored(const SearchTextRestored&) = delete;
    SearchTextRestored& operator=(const SearchTextRestored&) = delete;
    ~SearchTextRestored() { ContactSearchText() = m_strText; }

private:
    CString m_strText = ContactSearchText();
};

enum class Choice { SideBarSearch, ContactList };
enum class Output { PdfMail, PrintToFile, PdfFile };

// Whichever way another contact becomes current, the letter that leaves the program merges it,
// from whatever page, and the preview open meanwhile lays the letter out for it.
TEST_F(MainFrameOutputTest, PrintPdfAndMailMergeTheContactChosenLast)
{
    // The contact list keeps its marks in the data folder.
    const app_test::BaseFolderRestored baseFolder;
    const SearchTextRestored searchText;
    const contacts_test::SiblingFolder folder(4);
    contacts_test::WriteAddressBook(folder, {kContactA, kContactB});
    test_support::TempDir dir;
    // Forty lines fill one page with A's company and two with B's.
    std::string letter = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 ";
    for (int i = 0; i < 40; ++i)
        letter += "[Firma]\\par ";
    letter += "}";
    CTextDocument& document = *GetCurrentDocument();
    document.m_body.SetLength(0);
    document.m_body.Write(letter.data(), UINT(letter.size()));
    CKontaktData& contact = *GetCurrentContact();

    const struct {
        const char* name;
        Choice choice;
        Output output;
    } rows[] = {
        {"side bar search, PDF-Mail", Choice::SideBarSearch, Output::PdfMail},
        {"side bar search, print to file", Choice::SideBarSearch, Output::PrintToFile},
        {"side bar search, PDF file", Choice::SideBarSearch, Output::PdfFile},
        {"contact list, PDF-Mail from the editor", Choice::ContactList, Output::PdfMail},
        {"contact list, print to file from the editor", Choice::ContactList, Output::PrintToFile},
        {"contact list, PDF file from the editor", Choice::ContactList, Output::PdfFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(contact.Load(kContactA.id));
        m_pFrame->SendMessage(WM_COMMAND, ID_CURRENT_CONTACT_CHANGED);
        ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_PREVIEW));
        EXPECT_EQ(PreviewPageLabel(*m_pFrame), "<h1>Seite 1 von 1");

        if (row.choice == Choice::SideBarSearch) {
            ContactSearchText() = "berger";
            platform::user::script::press_key(VK_RETURN);
            platform::user::script::press_key(VK_RETURN);
            m_pFrame->SendMessage(WM_COMMAND, ID_CHOOSE_CONTACT);
            EXPECT_TRUE(platform::user::script::run_to_end());
        } else {
            ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_CONTACTS));
            auto* pPage = dynamic_cast<CListeDlg*>(m_pFrame->GetChildFrame()->GetPage());
            ASSERT_NE(pPage, nullptr);
            CNewListCtrl2* pList = pPage->GetList();
            pList->SelectOnly(pList->FindItemData(kContactB.id));
            pPage->SendMessage(WM_COMMAND, ID_CONTACTS_CHOOSE);
            // The letter leaves from the editor, which merges nothing itself.
            ASSERT_TRUE(m_pFrame->ShowPage(SHELL_PAGE_EDITOR));
        }
        ASSERT_EQ(contact.id, kContactB.id);
        if (row.choice == Choice::SideBarSearch) {
            EXPECT_EQ(PreviewPageLabel(*m_pFrame), "<h1>Seite 1 von 2");
        }

        std::string pdf = dir.file(std::string(row.name) + ".pdf");
        if (row.output == Output::PdfMail) {
            test_support::FakeDesktopPrograms programs;
            m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PDF_MAIL);
            const Arguments arrived = programs.records("xdg-email", 1).at(0);
            const auto attach = std::find(arrived.begin(), arrived.end(), "--attach");
            ASSERT_TRUE(attach != arrived.end() && attach + 1 != arrived.end());
            pdf = attach[1];
        } else if (row.output == Output::PrintToFile) {
            platform::user::script::answer_print_dialog({pdf, {}, false, 0});
            m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DOCUMENT);
        } else {
            platform::user::script::answer_file_dialog(pdf);
            m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PDF);
        }
        EXPECT_TRUE(platform::user::script::run_to_end());
        const std::string text = PdfText(pdf);
        EXPECT_NE(text.find("Berger Holzbau"), std::string::npos) << text;
        EXPECT_EQ(text.find("Anders"), std::string::npos) << text;
    }
}

// "PDF speichern" to a file that cannot be written reports it as a failed letter save does, and
// leaves nothing behind; a file written or a dialog cancelled reports nothing.
TEST_F(MainFrameOutputTest, APdfThatCannotBeSavedIsReported)
{
    const std::string written = app_test::base_folder() + "pdf/document.pdf";
    const std::string readOnly = app_test::data_file("brief.pdf");
    const std::string tooLong = app_test::base_folder() + "pdf/" + std::string(300, 'a') + ".pdf";
    const struct {
        const char* name;
        const std::string* path; // null: the dialog is cancelled
        bool bReadOnlyDataFolder;
        bool bReported;
    } rows[] = {
        {"written", &written, false, false},
        {"cancelled", nullptr, false, false},
        {"read-only folder", &readOnly, true, true},
        {"name too long", &tooLong, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<app_test::ReadOnlyDataFolder> locked;
        if (row.bReadOnlyDataFolder) {
            locked.emplace();
            ASSERT_TRUE(locked->active());
        }
        app_test::FileErrorsSeen errors;
        if (row.path != nullptr)
            platform::user::script::answer_file_dialog(*row.path);
        else
            platform::user::script::cancel_file_dialog();
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PDF);
        ProcessQueue();
        if (row.bReported) {
            ASSERT_EQ(errors.m_files, std::vector<std::string> {*row.path});
            // The system's reason reaches the box, not an empty or stale text.
            EXPECT_FALSE(errors.m_texts.at(0).empty());
            std::error_code error;
            EXPECT_FALSE(std::filesystem::exists(*row.path, error));
        } else {
            EXPECT_TRUE(errors.m_files.empty());
        }
        EXPECT_EQ(std::filesystem::is_regular_file(written), row.path == &written);
        std::filesystem::remove(written);
    }
}

} // namespace

} // namespace main_frame_output_test
} // namespace
