#include "app/shell/main_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/settings/stammdaten.h"
#include "framework/base/program_folders.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/file_errors_seen.h"
#include "tests/app/process_queue.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/framework/ui/uni_box_probe.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"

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

using app_test::ProcessQueue;

class MainFrameOutputTest : public testing::Test {
public:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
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
};

TEST(ProposePdfNameTest, TheBodyFileNameBecomesThePdfName)
{
    const struct {
        const char* file;
        const char* pdf;
    } cases[] = {
        {"brief.rtf", "brief.pdf"},
        {"brief", "brief.pdf"},
        {"a.rtf_2.rtf", "a_2.pdf"},
        {"", "document.pdf"},
        {"..\\brief.rtf", "document.pdf"},
        {"C:brief.rtf", "document.pdf"},
    };
    CTextDocument& document = *GetCurrentDocument();
    for (const auto& c : cases) {
        document.m_data.SetFileName(c.file);
        EXPECT_STREQ(ProposePdfName(), c.pdf) << c.file;
    }
    document.Clear();
}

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
// and its fields in the text.
TEST_F(MainFrameOutputTest, PdfMailAttachesTheWrittenLetter)
{
    GetCurrentDocument()->m_data.SetFileName("brief.rtf");
    const std::string pdf = app_test::base_folder() + "pdf/brief.pdf";
    const std::string text = "[Sehr geehrte],\r\n\r\nanbei senden wir Ihnen unser Schreiben als Pdf-Dokument.\r\n\r\n"
                             "Freundliche Gr\xC3\xBC" "sse";
    {
        test_support::FakeDesktopPrograms programs;
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_PDF_MAIL);
        const std::vector<Arguments> expected = {{"--utf8", "--subject", "brief.pdf", "--body", text, "--attach", pdf}};
        EXPECT_EQ(programs.records("xdg-email", 1), expected);
        EXPECT_TRUE(std::filesystem::is_regular_file(pdf));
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
    ASSERT_EQ(arrived.size(), 8u);
    EXPECT_EQ(arrived[4].rfind("Sehr geehrte Frau Muster,\r\n", 0), 0u) << arrived[4];
    EXPECT_EQ(arrived[7], "eva@muster.de");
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
