// The PDF export, read back with poppler's pdfinfo and pdftotext and with qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/documents/text_document.h"
#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_item2.h"
#include "tests/app/documents/render_fixture.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace text_document_pdf_test {
namespace {

using render_test::Letter;
using render_test::Lines;
using render_test::SetBody;

// A Python script from the source tree that the third test runs with the stationery file, the
// exported PDF and the letter's word; an exit status of 0 means that the file and the PDF agree on
// where each text stands.
const std::string kPositionsOracle = std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/stationery_positions.py";

// Runs a tool and returns its standard output. A non-zero exit status is recorded as a test
// failure, with the tool's name and its error output, but the output is still returned so that the
// test goes on.
std::string Tool(const std::vector<std::string>& argv)
{
    const test_support::ToolResult result = test_support::run_tool(argv);
    EXPECT_EQ(result.exit_status, 0) << argv[0] << ": " << result.err;
    return result.out;
}

/// One word of pdftotext -bbox: its page (from 1) and box in points from the top left.
struct Word {
    // Counted from 1, because each "<page " line is counted before the words that follow it.
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// Reads the HTML that pdftotext -bbox writes, one line at a time. Each line with "<page " raises
// the page count. Each line that matches the word tag with all four coordinates gives a Word,
// whose text is whatever stands between the first '>' and "</word>". HTML entities in that text
// are not decoded.
std::vector<Word> Words(const std::string& pdf)
{
    std::vector<Word> words;
    std::istringstream html(Tool({"pdftotext", "-bbox", pdf, "-"}));
    std::string line;
    int nPage = 0;
    while (std::getline(html, line)) {
        if (line.find("<page ") != std::string::npos)
            ++nPage;
        Word word {nPage, 0, 0, 0, 0, {}};
        // sscanf returns 4 only when all four coordinates were read, so page, head and other lines
        // are skipped. The leading space in the format skips the line's indentation.
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &word.xMin, &word.yMin,
                        &word.xMax, &word.yMax)
            == 4) {
            // The matched tag begins the line and its attributes hold only numbers, so the first
            // '>' is the one that closes the tag.
            const size_t open = line.find('>');
            word.text = line.substr(open + 1, line.find("</word>") - open - 1);
            words.push_back(word);
        }
    }
    return words;
}

class TextDocumentPdfTest : public render_test::RenderTestBase {
protected:
    void SetUp() override
    {
        RenderTestBase::SetUp();
        // Margins of 20 mm on every side for letters without stationery. TearDown deletes data.ini
        // from the data folder again.
        CStammdaten().SetDefRand(RECT {20, 20, 20, 20});
    }
    void TearDown() override
    {
        std::filesystem::remove(static_cast<const char*>(DataFolderFile("data.ini")));
        RenderTestBase::TearDown();
    }

    // Adds a classic-form text item with its position in millimetres, a size of 12, an alignment
    // and a page rule.
    static void AddText(CPapier& papier, const char* pszText, int nXMm, int nYMm, int nAlign, int nPageRule)
    {
        PapierItem item(PAPIER_ITEM_TEXT);
        item.text = pszText;
        item.x = nXMm;
        item.y = nYMm;
        item.size = 12;
        item.align = nAlign;
        item.page = nPageRule;
        papier.AddItem(item);
    }
    // Adds a new-form text item that is placed by its draw rectangle rather than by a point.
    static void AddText2(CPapier& papier, const char* pszText, RECT draw, int nAlign, int nPageRule)
    {
        PapierItem2 item;
        item.typ = PAPIER_ITEM2_TEXT;
        item.name = pszText;
        item.draw = draw;
        item.size = 12;
        item.align = nAlign;
        item.page = nPageRule;
        papier.AddItem2(item);
    }

    test_support::TempDir m_dir;
};

TEST_F(TextDocumentPdfTest, WritesOneA4PagePerPageWithoutAnEmptyFirstPage)
{
    struct Case {
        const char* name;
        std::string body;
        const char* pages;
    };
    const Case cases[] = {
        {"empty", "", "1"},
        {"one page", Letter("Guten Tag\\par "), "1"},
        {"two pages", Letter("eins\\page zwei\\par "), "2"},
        {"three pages", Letter(Lines(150)), "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextDocument document;
        document.m_data.m_papier = -1;
        SetBody(document, c.body);
        const std::string pdf = m_dir.file(std::string(c.name) + ".pdf");
        ASSERT_TRUE(document.ExportPdf(pdf.c_str(), FALSE));
        EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), c.pages);
        EXPECT_EQ(test_support::pdf_info(pdf, "Page size"), "595.276 x 841.89 pts (A4)");
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", pdf}).exit_status, 0);
    }
}

TEST_F(TextDocumentPdfTest, PlacedOutlineMarkersBecomeBookmarks)
{
    CTextDocument document;
    document.m_data.m_papier = -1;
    SetBody(document, Letter("Anfang\\page Seite zwei [+++Konditionen]\\par {\\*\\generator [+++Nie]}"
                             "\\page [+++Pr\\'e9ise+++Teil 3]\\par "));
    const std::string pdf = m_dir.file("outline.pdf");
    ASSERT_TRUE(document.ExportPdf(pdf.c_str(), FALSE));
    const std::string json = Tool({"qpdf", "--json=2", "--json-key=outlines", pdf});
    // Titles with their 1-based target pages, in document order.
    std::vector<std::pair<std::string, int>> found;
    // Each match is one outline entry. The 20 skips the key "destpageposfrom1": with its quotes,
    // colon and space, and the 10 skips "title": " to the title's first character. The scan relies
    // on each entry's title following its page key.
    for (size_t at = 0; (at = json.find("\"destpageposfrom1\": ", at)) != std::string::npos; ++at) {
        const int nPage = int(std::strtol(json.c_str() + at + 20, nullptr, 10));
        const size_t title = json.find("\"title\": \"", at) + 10;
        found.push_back({json.substr(title, json.find('"', title) - title), nPage});
    }
    // The "[+++...]" inside the {\*\generator} group is expected to give no bookmark. The ANSI
    // \'e9 comes back as the UTF-8 bytes of é, and the "+++" inside a title becomes three spaces.
    const std::vector<std::pair<std::string, int>> expected {{"Konditionen", 2}, {"Pr\xC3\xA9ise   Teil 3", 3}};
    EXPECT_EQ(found, expected) << json;
}

// Each form of stationery is saved, loaded back and exported under a letter of three pages; the
// stationery file, read by a reader of our own, and the PDF, read by pdftotext, must agree on
// where every text stands. The printed letter gives the same word boxes.
TEST_F(TextDocumentPdfTest, LetterheadAndTextLandWhereTheStationeryFileSays)
{
    // Its file is "papier6.txt" in the shared data folder; the slot's record is the process's.
    const int nSlot = 6;
    // Both guards undo the test's writes when the test ends: the slot's file is deleted and the
    // slot's record is put back.
    const test_support::RemovedAtScopeEnd removed {static_cast<const char*>(DataFolderFile("papier6.txt"))};
    const app_test::PapierSlotRestored restored(nSlot);
    struct Form {
        const char* name;
        void (*fill)(CPapier& papier);
    };
    // Both forms place the same five texts at matching spots: three on every page, and two on the
    // first or on the following pages only, sharing one spot. The new form adds a red line.
    const Form forms[] = {
        {"classic",
         [](CPapier& papier) {
             papier.m_kind = PAPIER_FORM_CLASSIC;
             AddText(papier, "Links", 20, 10, PAPIER_ALIGN_LEFT, PAPIER_PAGE_EVERY);
             AddText(papier, "Mitte der Seite", 105, 20, PAPIER_ALIGN_CENTER, PAPIER_PAGE_EVERY);
             AddText(papier, "Rechts", 190, 30, PAPIER_ALIGN_RIGHT, PAPIER_PAGE_EVERY);
             AddText(papier, "Erstseite", 20, 40, PAPIER_ALIGN_LEFT, PAPIER_PAGE_FIRST);
             AddText(papier, "Folgeseite", 20, 40, PAPIER_ALIGN_LEFT, PAPIER_PAGE_FOLLOWING);
         }},
        {"new form",
         [](CPapier& papier) {
             papier.m_kind = PAPIER_FORM_NEW;
             AddText2(papier, "Links", RECT {200, 100, 900, 160}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_EVERY);
             AddText2(papier, "Mitte der Seite", RECT {700, 200, 1400, 260}, PAPIER_ALIGN_CENTER, PAPIER_PAGE_EVERY);
             AddText2(papier, "Rechts", RECT {1200, 300, 1900, 360}, PAPIER_ALIGN_RIGHT, PAPIER_PAGE_EVERY);
             AddText2(papier, "Erstseite", RECT {200, 400, 900, 460}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_FIRST);
             AddText2(papier, "Folgeseite", RECT {200, 400, 900, 460}, PAPIER_ALIGN_LEFT, PAPIER_PAGE_FOLLOWING);
             PapierItem2 line;
             line.typ = PAPIER_ITEM2_LINE;
             line.draw = RECT {200, 500, 1900, 510};
             line.color = RGB(200, 0, 0);
             papier.AddItem2(line);
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        CPapier& papier = *GetPapier(nSlot);
        papier.ClearItems();
        // m_rand holds the first page's edges and m_rand2 the edges given to the following pages.
        // The two have a different top: 60 and 100.
        papier.m_rand = RECT {20, 60, 10, 20};
        papier.m_rand2 = RECT {20, 100, 10, 20};
        form.fill(papier);
        // The items are loaded back from the file, so the PDF is drawn from the same file that the
        // oracle reads.
        ASSERT_TRUE(papier.Save(nSlot));
        // What is drawn is what the file holds.
        ASSERT_TRUE(papier.Load(nSlot));
        CTextDocument document;
        document.m_data.m_papier = nSlot;
        SetBody(document, Letter("Brieftext\\page Brieftext\\page Brieftext\\par "));
        const std::string pdf = m_dir.file(std::string(form.name) + ".pdf");
        ASSERT_TRUE(document.ExportPdf(pdf.c_str(), FALSE));
        EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "3");
        const std::string stationery = static_cast<const char*>(DataFolderFile("papier6.txt"));
        const test_support::ToolResult checked = test_support::run_python(kPositionsOracle, {stationery, pdf, "Brieftext"});
        EXPECT_EQ(checked.exit_status, 0) << checked.err;

        const std::string printed = m_dir.file(std::string(form.name) + "-printed.pdf");
        // No page ranges are given, so the whole letter is printed, through the headless printer,
        // into this PDF.
        platform::user::script::answer_print_dialog({printed, {}, false, 0});
        ASSERT_TRUE(document.Print(Owner()));
        // The two writers put the words in different orders.
        const auto sorted = [](std::vector<Word> words) {
            std::sort(words.begin(), words.end(),
                      [](const Word& a, const Word& b) { return std::tie(a.page, a.yMin, a.text) < std::tie(b.page, b.yMin, b.text); });
            return words;
        };
        const std::vector<Word> exported = sorted(Words(pdf));
        const std::vector<Word> paper = sorted(Words(printed));
        ASSERT_EQ(paper.size(), exported.size());
        for (size_t i = 0; i < paper.size(); ++i) {
            SCOPED_TRACE(exported[i].text);
            EXPECT_EQ(paper[i].text, exported[i].text);
            EXPECT_EQ(paper[i].page, exported[i].page);
            EXPECT_NEAR(paper[i].xMin, exported[i].xMin, 0.5);
            EXPECT_NEAR(paper[i].yMin, exported[i].yMin, 0.5);
            EXPECT_NEAR(paper[i].xMax, exported[i].xMax, 0.5);
        }
    }
}

TEST_F(TextDocumentPdfTest, AsksForTheFileAndKeepsTheOldOneOnFailure)
{
    CTextDocument document;
    document.m_data.m_papier = -1;
    SetBody(document, Letter("eins\\page zwei\\par "));

    // A cancelled dialog makes the export return FALSE and leaves the folder empty. An empty path
    // asks for a file and proposes "document.pdf".
    platform::user::script::cancel_file_dialog();
    EXPECT_FALSE(document.ExportPdf("", FALSE));
    EXPECT_EQ(platform::user::script::file_dialogs().back().request.proposed_name, "document.pdf");
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));

    const std::string chosen = m_dir.file("gewaehlt.pdf");
    // With TRUE the dialog is shown even though a name is given. It proposes that name, saves with
    // a "*.pdf" filter, and the file lands at the chosen path, not at "brief.pdf".
    platform::user::script::answer_file_dialog(chosen);
    EXPECT_TRUE(document.ExportPdf("brief.pdf", TRUE));
    const platform::host::FileDialogRequest request = platform::user::script::file_dialogs().back().request;
    EXPECT_EQ(request.proposed_name, "brief.pdf");
    EXPECT_TRUE(request.save);
    ASSERT_FALSE(request.filters.empty());
    EXPECT_EQ(request.filters.front().patterns, std::vector<std::string>({"*.pdf"}));
    EXPECT_EQ(test_support::pdf_info(chosen, "Pages"), "2");

    // The first export, two pages, is written to a disk with little room. The helper then runs the
    // three-page export there and checks that alt.pdf is kept when that export fails.
    test_support::SmallDisk disk;
    const std::string old = disk.file("alt.pdf");
    ASSERT_TRUE(document.ExportPdf(old.c_str(), FALSE));
    SetBody(document, Letter(Lines(150)));
    test_support::expect_full_disk_keeps_file(disk, old, [&] { return document.ExportPdf(old.c_str(), FALSE) != FALSE; });
}

TEST_F(TextDocumentPdfTest, WritesNothingWithoutThePdfLibrary)
{
    // The probe runs from a copy in the temporary folder with the target path. It must print the
    // export's result, 0, and the PDF must not exist.
    const std::string program = m_dir.file("export_pdf_probe");
    std::filesystem::copy_file(EXPORT_PDF_PROBE, program);
    const std::string pdf = m_dir.file("nie.pdf");
    const test_support::ToolResult result = test_support::run_tool({program, pdf});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "0\n");
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

} // namespace

} // namespace text_document_pdf_test
} // namespace
