/*
 * Tests CPageDocument::SaveAsPdf end to end. Each test builds documents from texts, page breaks
 * and PDF-page elements and saves them either through the scripted file dialog or straight to a
 * given path. The written files are then checked with qpdf, pdftotext, cmp and pdf_info. A dialog
 * answer has to be queued with answer_file_dialog or cancel_file_dialog before the call that shows
 * the dialog, and the size of script::file_dialogs() taken beforehand tells whether SaveAsPdf
 * asked. Every file lives in a TempDir, and m_strLastPdfFolder is checked to change only when a
 * save succeeds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/base/pdf_writer.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace page_document_save_as_pdf_test {
namespace script = platform::user::script;

namespace {

// Adds a left-aligned, non-bold, 12-point text in one fixed box, so pages built with it differ
// only in their words.
void AddText(CPageDocument& doc, const char* pszText)
{
    doc.AddText(pszText, RECT{200, 200, 1900, 400}, DT_LEFT, 12, FALSE, 0, 0);
}

void AddBreak(CPageDocument& doc)
{
    // A page-break element only needs its kind; every element after it belongs to the next page.
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
}

void AddPdfPage(CPageDocument& doc, const std::string& file, int nPage)
{
    // Places the given page of the file over the whole A4 page; callers count pages from 1.
    PageElement* pElement = doc.AddElement();
    pElement->m_nKind = PAGE_ELEMENT_PDF_PAGE;
    pElement->m_Rect = RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT};
    pElement->m_strPdfFile = file.c_str();
    pElement->m_nPdfPage = nPage;
}

/// A PDF of the program's writer with pages of its own text.
std::string WriteSourcePdf(const test_support::TempDir& dir, const std::string& name, int nPages)
{
    // Breaks go only between pages, so nPages texts give nPages pages; for 3 the elements are
    // text, break, text, break, text.
    CPageDocument doc;
    for (int i = 0; i < nPages; ++i) {
        if (i > 0)
            AddBreak(doc);
        AddText(doc, ("Quelle " + name + " " + std::to_string(i + 1)).c_str());
    }
    CPdfWriter writer;
    doc.RenderToPdfWriter(&writer, FALSE);
    const std::string path = dir.file(name);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; after a failed save the path is still returned, and the checks that follow fail
    // visibly.
    EXPECT_TRUE(writer.Save(path.c_str()));
    return path;
}

bool SameBytes(const std::string& a, const std::string& b)
{
    // cmp -s prints nothing and exits with 0 only when both files hold identical bytes.
    return test_support::run_tool({"cmp", "-s", a, b}).exit_status == 0;
}

std::string PdfText(const std::string& path)
{
    // With "-" pdftotext writes the extracted text to standard output, which run_tool returns in
    // out.
    return test_support::run_tool({"pdftotext", path, "-"}).out;
}

} // namespace

TEST(PageDocumentSaveAsPdfTest, TheSaveDialogChoosesTheTargetOfTheWritersPagesInEitherOrientation)
{
    struct Row {
        BOOL bLandscape;
        const char* pszSize;
    };
    // Page sizes as pdf_info reports them in points: A4 portrait, then the same two numbers
    // swapped for landscape.
    const Row rows[] = {{FALSE, "595.276 x 841.89 pts (A4)"}, {TRUE, "841.89 x 595.276 pts (A4)"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bLandscape);
        test_support::TempDir dir;
        CPageDocument doc;
        AddText(doc, "Erste Seite");
        AddBreak(doc);
        AddText(doc, "Zweite Seite");

        // The dialog list keeps growing across calls, so only its growth from this count is
        // checked.
        const size_t nDialogs = script::file_dialogs().size();
        script::answer_file_dialog(dir.file("brief"));
        // TRUE as the third argument shows the dialog even though a name is given; the name then
        // becomes only the dialog's proposal, as the request checks below show.
        ASSERT_TRUE(doc.SaveAsPdf(row.bLandscape, "vorschlag.pdf", TRUE, 0));
        ASSERT_EQ(script::file_dialogs().size(), nDialogs + 1);
        const auto request = script::file_dialogs().back().request;
        EXPECT_TRUE(request.save);
        EXPECT_EQ(request.proposed_name, "vorschlag.pdf");
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].name, "Pdf-Datei (*.pdf)");

        // The dialog adds the extension; the pages are the writer's, checked by the tools.
        const std::string path = dir.file("brief.pdf");
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);
        EXPECT_EQ(test_support::pdf_info(path, "Pages"), "2");
        EXPECT_EQ(test_support::pdf_info(path, "Page size"), row.pszSize);
        const std::string text = PdfText(path);
        EXPECT_NE(text.find("Erste Seite"), std::string::npos) << text;
        EXPECT_NE(text.find("Zweite Seite"), std::string::npos) << text;
        // After a successful save the last folder is the chosen file's directory with a trailing
        // slash.
        EXPECT_STREQ(doc.m_strLastPdfFolder, (dir.path() + "/").c_str());
    }
}

TEST(PageDocumentSaveAsPdfTest, AGivenNameIsWrittenWithoutAskingAndAnUnnamedSaveAsks)
{
    test_support::TempDir dir;
    CPageDocument doc;
    AddText(doc, "Ohne Frage");
    const size_t nDialogs = script::file_dialogs().size();
    // FALSE together with a non-empty name writes to that path without opening any dialog.
    ASSERT_TRUE(doc.SaveAsPdf(FALSE, dir.file("direkt.pdf").c_str(), FALSE, 0));
    EXPECT_EQ(script::file_dialogs().size(), nDialogs);
    EXPECT_NE(PdfText(dir.file("direkt.pdf")).find("Ohne Frage"), std::string::npos);

    // A null name and an empty name both count as no name, so each one opens the dialog even with
    // FALSE; that makes two dialogs in total.
    const std::pair<LPCSTR, const char*> unnamed[] = {{nullptr, "ohne.pdf"}, {"", "leer.pdf"}};
    for (const auto& [pszName, pszChosen] : unnamed) {
        script::answer_file_dialog(dir.file(pszChosen));
        EXPECT_TRUE(doc.SaveAsPdf(FALSE, pszName, FALSE, 0));
        // The library stamps each file with the time it was made, so the pages are compared.
        EXPECT_EQ(PdfText(dir.file(pszChosen)), PdfText(dir.file("direkt.pdf"))) << pszChosen;
    }
    EXPECT_EQ(script::file_dialogs().size(), nDialogs + 2);
}

TEST(PageDocumentSaveAsPdfTest, NothingSavedLeavesTheTargetAndTheLastFolderAsTheyWere)
{
    test_support::TempDir dir;
    // The target's old text must survive every failed save below.
    const std::string target = dir.write("alt.pdf", "alter Inhalt");
    CPageDocument doc;
    doc.m_strLastPdfFolder = "/frueher/";
    AddText(doc, "Neu");

    // Cancelled in the dialog.
    script::cancel_file_dialog();
    // Cancelling returns FALSE; the target that was passed as the proposal is not touched.
    EXPECT_FALSE(doc.SaveAsPdf(FALSE, target.c_str(), TRUE, 0));
    // A target the writer cannot make.
    EXPECT_FALSE(doc.SaveAsPdf(FALSE, dir.file("fehlt/neu.pdf").c_str(), FALSE, 0));
    // Copy mode from a source that is gone, and from a folder instead of a file.
    for (const std::string& source : {dir.file("weg.pdf"), dir.path()}) {
        // Each source gets a fresh document that starts with the same old folder, so each failure
        // is checked on its own to leave the folder unchanged.
        CPageDocument copy;
        copy.m_strLastPdfFolder = "/frueher/";
        AddPdfPage(copy, source, 1);
        EXPECT_FALSE(copy.SaveAsPdf(FALSE, target.c_str(), FALSE, 0)) << source;
        EXPECT_STREQ(copy.m_strLastPdfFolder, "/frueher/");
    }
    // None of the failing paths overwrote or removed the existing target.
    EXPECT_EQ(test_support::read_file(target), "alter Inhalt");
    EXPECT_STREQ(doc.m_strLastPdfFolder, "/frueher/");
    // The save into a folder that does not exist did not create that folder.
    EXPECT_FALSE(std::filesystem::exists(dir.file("fehlt")));
}

TEST(PageDocumentSaveAsPdfTest, PagesOfOnePdfFileAloneAreThatFileCopiedWhole)
{
    test_support::TempDir dir;
    // Both sources come from the program's own writer, so copy mode gets valid PDFs: three pages
    // and one page.
    const std::string source = WriteSourcePdf(dir, "quelle.pdf", 3);
    const std::string other = WriteSourcePdf(dir, "andere.pdf", 1);
    struct Row {
        const char* name;
        void (*fill)(CPageDocument&, const std::string& source, const std::string& other);
        bool bCopied;
    };
    // bCopied says whether the result must be byte-identical to the three-page source. Only
    // documents made solely of that one file's pages and breaks are copied whole, even when they
    // refer only to its first page and end with a break. Two files, an extra text, or breaks alone
    // lead to a rendered file instead.
    const Row rows[] = {
        {"every page of the file",
         [](CPageDocument& d, const std::string& s, const std::string&) {
             for (int i = 1; i <= 3; ++i) {
                 if (i > 1)
                     AddBreak(d);
                 AddPdfPage(d, s, i);
             }
         },
         true},
        {"one page with a trailing break",
         [](CPageDocument& d, const std::string& s, const std::string&) {
             AddPdfPage(d, s, 1);
             AddBreak(d);
         },
         true},
        {"pages of two files",
         [](CPageDocument& d, const std::string& s, const std::string& o) {
             AddPdfPage(d, s, 1);
             AddBreak(d);
             AddPdfPage(d, o, 1);
         },
         false},
        {"a text besides the file's page",
         [](CPageDocument& d, const std::string& s, const std::string&) {
             AddPdfPage(d, s, 1);
             AddText(d, "Beschriftung");
         },
         false},
        {"only page breaks",
         [](CPageDocument& d, const std::string&, const std::string&) { AddBreak(d); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPageDocument doc;
        row.fill(doc, source, other);
        // The target is rewritten with placeholder text for each row, so both a copy and a
        // rendering must replace it.
        const std::string target = dir.write("ziel.pdf", "vorher");
        ASSERT_TRUE(doc.SaveAsPdf(FALSE, target.c_str(), FALSE, 0));
        EXPECT_EQ(SameBytes(source, target), row.bCopied);
        // Copied or rendered, every result must pass qpdf's structure check.
        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", target}).exit_status, 0);
        EXPECT_STREQ(doc.m_strLastPdfFolder, (dir.path() + "/").c_str());
    }
}

} // namespace page_document_save_as_pdf_test
} // namespace
