/*
 * Tests CPageDocument::SaveAsPdf writing e-invoice PDFs through the library behind DynaPdfApi, and
 * checks each result with external PDF tools. Helpers build documents element by element.
 * RenderedPage, PageSizes and FindWord read pixel colours, page sizes and word boxes back in
 * points. Every document saved here names an invoice XML file. The cases cover embedding for each
 * profile, shape drawing, orientation, page order, rejected inputs that must leave no file, the
 * library error question, and the colour profile beside the program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/dyna_pdf_api.h"
#include "framework/base/dyna_pdf_writer.h"
#include "framework/base/page_document.h"
#include "framework/base/program_folders.h"
#include "tests/platform/services/quick_pdf/pdf_fixtures.h"
#include "tests/support/artifact_path.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/state_probes.h"
#include "tests/support/temp_dir.h"

namespace {
namespace page_document_dyna_pdf_test {

// Registers the library's file name, read through DynaPdfApi::GetFileName, as a state probe.
// WithoutLibrary changes that name for a scope, so it is a value a test could leave altered.
const test_support::StateProbeRegistration kLibraryFileProbe{
    "the e-invoice library's file name", [] { return std::string(DynaPdfApi::GetFileName()); }};

namespace {

const std::string kFixtures = std::string(SCRIVLO_TEST_DIR) + "/fixtures/";
const std::string kEn16931 = kFixtures + "einvoice/cii_en16931.xml";
const std::string kXRechnung = kFixtures + "einvoice/cii_xrechnung.xml";
/// The colour of the attached PDF file's page.
constexpr unsigned kAttachedRgb = 0x2050A0;

// Ties each invoice profile to its XML fixture and to the attachment name the saved PDF must list.
// xml refers to one of the namespace-scope strings above, so the table depends on their lifetime.
struct Profile {
    int nProfile;
    const std::string& xml;
    const char* pszAttachment;
};
const Profile kProfiles[] = {
    {DYNA_PDF_INVOICE_ZUGFERD, kEn16931, "zugferd-invoice.xml"},
    {DYNA_PDF_INVOICE_FACTUR_X, kEn16931, "factur-x.xml"},
    {DYNA_PDF_INVOICE_XRECHNUNG, kXRechnung, "xrechnung.xml"},
};

// Places a left-aligned, size-12 text box at the given top, spanning sheet units 200 to 1900
// across and 100 units down. The returned pointer lets a caller set more fields, such as a page
// link.
PageElement* AddText(CPageDocument& doc, const char* pszText, int nTop)
{
    return doc.AddText(pszText, RECT{200, nTop, 1900, nTop + 100}, DT_LEFT, 12, FALSE, 0, 0);
}

/// A page rendered by poppler at 72 dots per inch, one pixel a point from the top-left corner.
class RenderedPage {
public:
    // Runs pdftoppm on the one page, then steps over the PPM header's four tokens, each ending in
    // a space or newline. Only the second token, the width, is kept, and everything after the
    // fourth is the RGB pixel data.
    RenderedPage(const std::string& pdf, int nPage)
    {
        const std::string page = std::to_string(nPage);
        const test_support::ToolResult result = test_support::run_tool({"pdftoppm", "-f", page, "-l", page, "-r", "72", pdf});
        EXPECT_EQ(result.exit_status, 0) << result.err;
        // A binary PPM: "P6", width, height and 255 as text, then the pixels.
        size_t nPos = 0;
        for (int i = 0; i < 4 && nPos != std::string::npos; ++i) {
            const size_t nEnd = result.out.find_first_of(" \n", nPos);
            if (i == 1)
                m_nWidth = std::stoi(result.out.substr(nPos, nEnd - nPos));
            nPos = nEnd == std::string::npos ? nEnd : nEnd + 1;
        }
        if (nPos != std::string::npos)
            m_Pixels = result.out.substr(nPos);
    }

    /// 0xRRGGBB at a point, 0xFFFFFFFF outside the page.
    unsigned At(int x, int y) const
    {
        // Each pixel is three bytes in row order, so (x, y) starts at 3 * (y * width + x). For
        // example, on a 595-pixel-wide page, (297, 421) starts at 3 * 250792 = 752376.
        const size_t nAt = 3 * (static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x));
        // The height is not stored, so the end-of-data check is what catches a y below the page.
        if (x < 0 || y < 0 || x >= m_nWidth || nAt + 3 > m_Pixels.size())
            return 0xFFFFFFFF;
        const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(m_Pixels[nAt + i])); };
        return byte(0) << 16 | byte(1) << 8 | byte(2);
    }

private:
    int m_nWidth = 0;
    std::string m_Pixels;
};

/// A point of the page document's A4 sheet in points.
int Points(int nTenths)
{
    // Scales sheet units to points using the A4 width of 595 points: a value of PAGE_A4_WIDTH maps
    // to 595, and the integer division rounds down.
    return nTenths * 595 / PAGE_A4_WIDTH;
}

PageElement* AddShape(CPageDocument& doc, int nKind, RECT rect, COLORREF crColor)
{
    // Every shape made here gets a pen width of 10. Callers set any kind-specific fields
    // afterwards through the returned pointer.
    PageElement* pElement = doc.AddElement();
    pElement->m_nKind = nKind;
    pElement->m_Rect = rect;
    pElement->m_crColor = crColor;
    pElement->m_nPenWidth = 10;
    return pElement;
}

PageElement* AddPdfPage(CPageDocument& doc, const std::string& file, int nPage)
{
    // The element covers the whole sheet and shows the given page of another PDF file. Callers
    // count that page from 1.
    PageElement* pElement = AddShape(doc, PAGE_ELEMENT_PDF_PAGE, RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT}, 0);
    pElement->m_strPdfFile = file.c_str();
    pElement->m_nPdfPage = nPage;
    return pElement;
}

void AddBreak(CPageDocument& doc)
{
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
}

/// Saves a document that carries the EN 16931 invoice; TRUE when it was written.
bool SaveInvoice(CPageDocument& doc, const std::string& target)
{
    doc.m_strInvoiceFile = kEn16931.c_str();
    return doc.SaveAsPdf(FALSE, target.c_str(), FALSE, 0) != FALSE;
}

/// An invoice letter: a first page with texts, a line, a JPEG, a PNG and a link to the second
/// page, which is the page of another PDF file.
void FillLetter(CPageDocument& doc, const std::string& attachedPdf)
{
    AddText(doc, "Rechnung RE-2026-0042", 300);
    AddText(doc, "Zahlbar bis 31.12.2026", 450);
    // Page link 1 is expected to appear in the navigation check as a link from page 1 to page 2.
    AddText(doc, "Siehe Anlage", 600)->m_nPageLink = 1;
    AddShape(doc, PAGE_ELEMENT_LINE, RECT{200, 800, 1900, 800}, RGB(0, 0, 0));
    PageElement* pJpeg = AddShape(doc, PAGE_ELEMENT_PICTURE, RECT{200, 900, 500, 1200}, 0);
    pJpeg->m_nImageId = doc.AddImage((kFixtures + "pdf_writer/rgb.jpg").c_str());
    pJpeg->m_strLink = "https://example.org/logo";
    PageElement* pPng = AddShape(doc, PAGE_ELEMENT_PICTURE, RECT{600, 900, 900, 1200}, 0);
    pPng->m_nImageId = doc.AddImage((kFixtures + "pdf_writer/quadrants.png").c_str());
    AddBreak(doc);
    AddPdfPage(doc, attachedPdf, 1);
    doc.m_Bookmarks.Add("Rechnung", 1);
}

struct PageSize {
    double dWidth;
    double dHeight;
};

/// Each page's size as pdfinfo prints it.
std::vector<PageSize> PageSizes(const std::string& path, int nPages)
{
    std::vector<PageSize> sizes;
    // With a page range, pdfinfo prints a "Page N size: W x H" line for each page. Only lines of
    // that form are kept, in page order.
    std::istringstream lines(test_support::run_tool({"pdfinfo", "-f", "1", "-l", std::to_string(nPages), path}).out);
    for (std::string line; std::getline(lines, line);) {
        int nPage = 0;
        PageSize size{};
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &nPage, &size.dWidth, &size.dHeight) == 3)
            sizes.push_back(size);
    }
    return sizes;
}

struct WordBox {
    double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
};

/// A word's box on a page as pdftotext -bbox places it, in points from the top-left corner.
WordBox FindWord(const std::string& path, int nPage, const std::string& word)
{
    const std::string page = std::to_string(nPage);
    const std::string html = test_support::run_tool({"pdftotext", "-bbox", "-f", page, "-l", page, path, "-"}).out;
    // pdftotext -bbox writes each word as a word element. The search finds the word's text and
    // closing tag, then rfind goes back to the opening tag to read the four coordinates. A word
    // that is not found leaves every coordinate at -1.
    const size_t nEnd = html.find(">" + word + "</word>");
    WordBox box;
    if (nEnd != std::string::npos)
        std::sscanf(html.c_str() + html.rfind("<word ", nEnd), "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"",
                    &box.xMin, &box.yMin, &box.xMax, &box.yMax);
    return box;
}

/// Lets the library be looked for under a file name that is not there, for one scope.
class WithoutLibrary {
public:
    // SetFileName returns the previous name, which the destructor puts back. Copying is deleted,
    // so only one object restores it.
    WithoutLibrary() : m_strPrevious(DynaPdfApi::SetFileName("libdynapdf-fehlt.so")) {}
    ~WithoutLibrary() { DynaPdfApi::SetFileName(m_strPrevious); }
    WithoutLibrary(const WithoutLibrary&) = delete;
    WithoutLibrary& operator=(const WithoutLibrary&) = delete;

private:
    CString m_strPrevious;
};

} // namespace

TEST(PageDocumentDynaPdfTest, EachProfileEmbedsItsInvoiceBesideTheLettersPages)
{
    test_support::TempDir dir;
    const std::string attached = dir.file("anlage.pdf");
    // The attached file has one page of 595 by 842 points in kAttachedRgb, which the render of
    // page 2 looks for at its centre.
    quick_pdf_test::write_fixture(attached, {{595, 842, kAttachedRgb}});
    for (const Profile& profile : kProfiles) {
        SCOPED_TRACE(profile.pszAttachment);
        CPageDocument doc;
        FillLetter(doc, attached);
        doc.m_strInvoiceFile = profile.xml.c_str();
        doc.m_nInvoiceProfile = profile.nProfile;
        // The target already holds other content, so a successful save must replace it.
        const std::string target = dir.write("rechnung.pdf", "ältere Datei");
        ASSERT_TRUE(doc.SaveAsPdf(FALSE, target.c_str(), FALSE, 0));
        std::filesystem::copy_file(target, test_support::artifact_path(std::string("e-invoice-") + profile.pszAttachment + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing);

        EXPECT_EQ(test_support::run_tool({"qpdf", "--check", target}).exit_status, 0);
        // Two pages are expected: the letter's page and the attached file's page. The PDF version
        // and the single embedded file under the profile's name show the invoice form.
        EXPECT_EQ(test_support::pdf_info(target, "Pages"), "2");
        EXPECT_EQ(test_support::pdf_info(target, "PDF version"), "1.7");
        const test_support::ToolResult listed = test_support::run_tool({"pdfdetach", "-list", target});
        EXPECT_EQ(listed.out, std::string("1 embedded files\n1: ") + profile.pszAttachment + "\n");
        const std::string saved = dir.file("gespeichert.xml");
        ASSERT_EQ(test_support::run_tool({"pdfdetach", "-save", "1", "-o", saved, target}).exit_status, 0);
        // The extracted XML must match the fixture byte for byte.
        EXPECT_EQ(test_support::read_file(saved), test_support::read_file(profile.xml));

        const std::string text = test_support::run_tool({"pdftotext", "-f", "1", "-l", "1", target, "-"}).out;
        for (const char* pszText : {"Rechnung RE-2026-0042", "Zahlbar bis 31.12.2026", "Siehe Anlage"})
            EXPECT_NE(text.find(pszText), std::string::npos) << pszText << " in " << text;
        const std::string images = test_support::run_tool({"pdfimages", "-list", target}).out;
        EXPECT_NE(images.find(" jpeg "), std::string::npos) << images;
        EXPECT_NE(images.find(" image "), std::string::npos) << images;
        // (297, 421) is the centre of a 595 by 842 page at 72 dpi, so page 2 must show the
        // attached file's colour there.
        EXPECT_EQ(RenderedPage(target, 2).At(297, 421), kAttachedRgb);
        // The script must report exactly the bookmark, the internal link from page 1 to page 2 and
        // the JPEG's URI.
        EXPECT_EQ(test_support::oracle_lines("pdf_navigation.py", {target}),
                  (std::vector<std::string>{"outline Rechnung 1", "link 1 2", "uri 1 https://example.org/logo"}));
    }
}

TEST(PageDocumentDynaPdfTest, ShapesLandWhereThePageDocumentPutsThemInTheirColours)
{
    test_support::TempDir dir;
    CPageDocument doc;
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, RECT{200, 200, 600, 600}, RGB(255, 0, 0));
    AddShape(doc, PAGE_ELEMENT_FRAME, RECT{800, 200, 1200, 600}, RGB(0, 0, 255));
    AddShape(doc, PAGE_ELEMENT_ROUND_RECT, RECT{1400, 200, 1800, 600}, RGB(0, 128, 0));
    AddShape(doc, PAGE_ELEMENT_OUTLINED_RECT, RECT{200, 800, 600, 1200}, RGB(255, 255, 0));
    AddShape(doc, PAGE_ELEMENT_LINE, RECT{200, 1400, 1900, 1400}, RGB(255, 0, 255));
    // A line drawn in PAGE_GUIDE_COLOR is expected to render as 0xE0E0E0 at the probe below.
    AddShape(doc, PAGE_ELEMENT_LINE, RECT{200, 1500, 1900, 1500}, PAGE_GUIDE_COLOR);
    AddShape(doc, PAGE_ELEMENT_LINE, RECT{200, 1600, 1900, 1600}, RGB(0, 0, 0))->m_nPenStyle = PS_DASH;
    AddShape(doc, PAGE_ELEMENT_DOT_CODE, RECT{1400, 800, 1900, 1300}, RGB(0, 0, 0))->m_strText =
        "https://example.org/rechnung/42";
    // A printer-only shape must not appear in the PDF, so the probe at its centre expects white.
    AddShape(doc, PAGE_ELEMENT_FILLED_RECT, RECT{200, 2000, 600, 2400}, RGB(0, 0, 255))->m_nOutputClass =
        PAGE_OUTPUT_PRINTER_ONLY;
    const std::string target = dir.file("formen.pdf");
    ASSERT_TRUE(SaveInvoice(doc, target));
    std::filesystem::copy_file(target, test_support::artifact_path("e-invoice-shapes.pdf"),
                               std::filesystem::copy_options::overwrite_existing);

    // Each probe lies inside a shape or in the middle of a stroke 2.8 points wide.
    const RenderedPage page(target, 1);
    struct Probe {
        const char* name;
        int x;
        int y;
        unsigned rgb;
    };
    // Each frame is probed on its left edge, which must be coloured, and at its centre, which must
    // stay white. The outlined rectangle is expected to be filled in its colour and stroked in
    // black.
    const Probe probes[] = {
        {"filled", Points(400), Points(400), 0xFF0000},
        {"frame's left edge", Points(800), Points(400), 0x0000FF},
        {"inside the frame", Points(1000), Points(400), 0xFFFFFF},
        {"rounded frame's left edge", Points(1400), Points(400), 0x008000},
        {"inside the rounded frame", Points(1600), Points(400), 0xFFFFFF},
        {"outlined rectangle's fill", Points(400), Points(1000), 0xFFFF00},
        {"outlined rectangle's edge", Points(200), Points(1000), 0x000000},
        {"line", Points(1000), Points(1400), 0xFF00FF},
        {"guide", Points(1000), Points(1500), 0xE0E0E0},
        {"printer only", Points(400), Points(2200), 0xFFFFFF},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(page.At(probe.x, probe.y), probe.rgb) << probe.name;
    // The dashed line has gaps along its middle, the solid one none.
    int nDark = 0;
    int nLight = 0;
    int nGapsInSolid = 0;
    // Scans the middle row of both lines across most of their length. At least 50 dark and 50
    // light pixels on the dashed line show dashes with gaps, and any non-magenta pixel on the
    // solid line fails.
    for (int x = Points(300); x < Points(1800); ++x) {
        const unsigned dashed = page.At(x, Points(1600));
        nDark += dashed == 0x000000;
        nLight += dashed == 0xFFFFFF;
        nGapsInSolid += page.At(x, Points(1400)) != 0xFF00FF;
    }
    EXPECT_GT(nDark, 50);
    EXPECT_GT(nLight, 50);
    EXPECT_EQ(nGapsInSolid, 0);

    const std::string png = dir.file("formen");
    // Renders at 150 dpi into a PNG so that zbarimg can decode the dot code, which must hold
    // exactly the text set in m_strText.
    ASSERT_EQ(test_support::run_tool({"pdftoppm", "-png", "-r", "150", "-singlefile", target, png}).exit_status, 0);
    EXPECT_EQ(test_support::run_tool({"zbarimg", "-q", "--raw", png + ".png"}).out,
              "https://example.org/rechnung/42\n");
}

TEST(PageDocumentDynaPdfTest, EveryPageTakesTheDocumentsOrientation)
{
    test_support::TempDir dir;
    struct Row {
        const char* name;
        BOOL bLandscape;
        PageSize size;
    };
    // Portrait and landscape expect the same A4 size in points, with width and height swapped.
    const Row rows[] = {{"portrait", FALSE, {595, 842}}, {"landscape", TRUE, {842, 595}}};
    // Near the sheet's bottom, where a page of the other height moves a text furthest.
    constexpr int nLeft = 1500;
    constexpr int nTop = 2600;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPageDocument doc;
        doc.AddText("Gesamtbetrag", RECT{nLeft, nTop, 2000, nTop + 100}, DT_LEFT, 12, FALSE, 0, 0);
        AddBreak(doc);
        doc.AddText("Zahlungsziel", RECT{nLeft, nTop, 2000, nTop + 100}, DT_LEFT, 12, FALSE, 0, 0);
        doc.m_strInvoiceFile = kEn16931.c_str();
        const std::string target = dir.file(std::string(row.name) + ".pdf");
        ASSERT_TRUE(doc.SaveAsPdf(row.bLandscape, target.c_str(), FALSE, 0));

        const std::vector<PageSize> sizes = PageSizes(target, 2);
        ASSERT_EQ(sizes.size(), 2U);
        // The sheet keeps its proportions, fitted into the page from its top-left corner.
        const double dScale = std::min(row.size.dWidth / PAGE_A4_WIDTH, row.size.dHeight / PAGE_A4_HEIGHT);
        const double dLeft = nLeft * dScale;
        const double dTop = nTop * dScale;
        int nPage = 1;
        // nPage advances with each word, so "Gesamtbetrag" is looked for on page 1 and
        // "Zahlungsziel" on page 2, after the break.
        for (const char* pszWord : {"Gesamtbetrag", "Zahlungsziel"}) {
            SCOPED_TRACE(pszWord);
            EXPECT_DOUBLE_EQ(sizes[nPage - 1].dWidth, row.size.dWidth);
            EXPECT_DOUBLE_EQ(sizes[nPage - 1].dHeight, row.size.dHeight);
            const WordBox box = FindWord(target, nPage++, pszWord);
            EXPECT_NEAR(box.xMin, dLeft, 2);
            EXPECT_NEAR(box.yMin, dTop, 4);
            EXPECT_LE(box.xMax, row.size.dWidth);
            EXPECT_LE(box.yMax, row.size.dHeight);
        }
    }
}

TEST(PageDocumentDynaPdfTest, AFilesPagesFollowADrawnPageOrTakeTheEmptyOnesPlace)
{
    test_support::TempDir dir;
    const std::string attached = dir.file("anlage.pdf");
    // Two pages of different colours let each render show which source page landed where.
    quick_pdf_test::write_fixture(attached, {{595, 842, 0x2050A0}, {595, 842, 0xA05020}});
    struct Row {
        const char* name;
        void (*fill)(CPageDocument& doc, const std::string& file);
        std::vector<unsigned> middles;
    };
    // Each row lists the expected centre colour of every output page. A page with only a short
    // text stays white at its centre. The third row adds only the file's first page and a drawing,
    // yet it expects both file pages and then the drawing on a third page.
    const Row rows[] = {
        {"after a page with a text",
         [](CPageDocument& d, const std::string& f) {
             AddText(d, "Brief", 300);
             AddBreak(d);
             AddPdfPage(d, f, 1);
             AddBreak(d);
             AddPdfPage(d, f, 2);
         },
         {0xFFFFFF, 0x2050A0, 0xA05020}},
        {"first, then a drawn page",
         [](CPageDocument& d, const std::string& f) {
             AddPdfPage(d, f, 1);
             AddBreak(d);
             AddPdfPage(d, f, 2);
             AddBreak(d);
             AddShape(d, PAGE_ELEMENT_FILLED_RECT, RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT}, RGB(0, 255, 0));
         },
         {0x2050A0, 0xA05020, 0x00FF00}},
        {"a drawing right after the file's pages",
         [](CPageDocument& d, const std::string& f) {
             AddPdfPage(d, f, 1);
             AddShape(d, PAGE_ELEMENT_FILLED_RECT, RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT}, RGB(0, 255, 0));
         },
         {0x2050A0, 0xA05020, 0x00FF00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPageDocument doc;
        row.fill(doc, attached);
        const std::string target = dir.file("seiten.pdf");
        ASSERT_TRUE(SaveInvoice(doc, target));
        // The page count must equal the number of expected colours, so neither an extra nor a
        // missing page passes.
        ASSERT_EQ(test_support::pdf_info(target, "Pages"), std::to_string(row.middles.size()));
        for (size_t i = 0; i < row.middles.size(); ++i)
            EXPECT_EQ(RenderedPage(target, static_cast<int>(i) + 1).At(297, 421), row.middles[i]) << "page " << i + 1;
    }
}

TEST(PageDocumentDynaPdfTest, AnInvoiceThatCannotBeMadeWritesNothing)
{
    test_support::TempDir dir;
    const std::string attached = dir.file("anlage.pdf");
    quick_pdf_test::write_fixture(attached, {{595, 842, kAttachedRgb}});
    const std::string encrypted = dir.file("verschluesselt.pdf");
    // qpdf writes a copy encrypted with a 256-bit key under user and owner passwords, giving a
    // page file the save must refuse.
    ASSERT_EQ(test_support::run_tool({"qpdf", "--encrypt", "geheim", "geheim", "256", "--", attached, encrypted})
                  .exit_status,
              0);
    const std::string xml = test_support::read_file(kEn16931);
    const std::string secret = dir.write("geheim.txt", "Kontostand 4711");
    std::string entity = xml;
    // Inserts a DOCTYPE before the first "<rsm:" element, declaring an external entity that names
    // a local file. The entity reference then replaces a 17-character text of the fixture.
    entity.replace(entity.find("<rsm:"), 0,
                   "<!DOCTYPE rsm:CrossIndustryInvoice [<!ENTITY geheim SYSTEM \"file://" + secret + "\">]>\n");
    entity.replace(entity.find("Schreibwaren Vogt"), 17, "&geheim;");
    std::string unknown = xml;
    // Swaps the 23-character EN 16931 guideline identifier for one the writer does not know.
    unknown.replace(unknown.find("urn:cen.eu:en16931:2017"), 23, "urn:example:unbekannt");

    struct Row {
        const char* name;
        std::string invoice;
        std::string pdfPage;
        int nProfile = DYNA_PDF_INVOICE_ZUGFERD;
        bool bWithoutLibrary = false;
    };
    // The rows cover a missing file, a folder, a 17 MiB file of spaces, XML cut in half, the
    // unknown guideline, the entity file, profile number 3, the encrypted page file, and a library
    // name that cannot be loaded. Only the last row uses WithoutLibrary.
    const Row rows[] = {
        {"a missing XML file", dir.file("fehlt.xml"), attached},
        {"a folder", dir.path(), attached},
        {"17 MiB", dir.write("gross.xml", std::string(17 << 20, ' ')), attached},
        {"malformed XML", dir.write("kaputt.xml", xml.substr(0, xml.size() / 2)), attached},
        {"an unknown guideline", dir.write("unbekannt.xml", unknown), attached},
        {"an external entity naming a local file", dir.write("entitaet.xml", entity), attached},
        {"an unknown profile", kEn16931, attached, 3},
        {"an encrypted page file", kEn16931, encrypted},
        {"no library", kEn16931, attached, DYNA_PDF_INVOICE_ZUGFERD, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPageDocument doc;
        FillLetter(doc, row.pdfPage);
        doc.m_strInvoiceFile = row.invoice.c_str();
        doc.m_nInvoiceProfile = row.nProfile;
        const std::string older = dir.write("alt.pdf", "ältere Datei");
        const std::string target = dir.file("neu.pdf");
        // The optional keeps WithoutLibrary alive to the end of this iteration, so both saves see
        // the changed library name.
        std::optional<WithoutLibrary> withoutLibrary;
        if (row.bWithoutLibrary)
            withoutLibrary.emplace();
        // Each row saves twice. The first save goes over an existing file, which must keep its old
        // content. The second goes to a new name, which must not appear.
        EXPECT_FALSE(doc.SaveAsPdf(FALSE, older.c_str(), FALSE, 0));
        EXPECT_FALSE(doc.SaveAsPdf(FALSE, target.c_str(), FALSE, 0));
        EXPECT_EQ(test_support::read_file(older), "ältere Datei");
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    // Nothing but what the test wrote: no temporary file stayed behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alt.pdf", "anlage.pdf", "entitaet.xml", "geheim.txt", "gross.xml",
                                               "kaputt.xml", "unbekannt.xml", "verschluesselt.pdf"}));
}

TEST(PageDocumentDynaPdfTest, ALibraryErrorAbortsUnlessTheQuestionSaysGoOn)
{
    // A picture file that exists but holds no picture: the library reports it when it draws.
    test_support::TempDir dir;
    const std::string broken = dir.write("kaputt.png", "\x89PNG\r\n\x1A\n kein Bild");
    // The questions are captureless lambdas turned into function pointers, so the messages they
    // receive can only be gathered in this static vector.
    static std::vector<std::string> asked;
    struct Row {
        const char* name;
        CDynaPdfWriter::AbortQuestion question;
        bool bSaved;
    };
    // With no question the error aborts the save. A question that returns TRUE aborts, and one
    // that returns FALSE lets the save finish. Each question is expected to be asked exactly once.
    const Row rows[] = {
        {"nobody to ask", nullptr, false},
        {"abort", [](const char* pszMessage) { asked.push_back(pszMessage); return TRUE; }, false},
        {"go on", [](const char* pszMessage) { asked.push_back(pszMessage); return FALSE; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        CPageDocument doc;
        AddText(doc, "Mit kaputtem Bild", 300);
        PageElement* pPicture = doc.AddElement();
        pPicture->m_nKind = PAGE_ELEMENT_PICTURE;
        pPicture->m_nImageId = doc.AddImage(broken.c_str());
        pPicture->m_Rect = RECT{200, 900, 500, 1200};
        doc.m_strInvoiceFile = kEn16931.c_str();
        const std::string target = dir.file("bild.pdf");
        // SetAbortQuestion is global and returns the previous question, which is restored right
        // after the save so later rows and tests find it unchanged.
        const CDynaPdfWriter::AbortQuestion previous = CDynaPdfWriter::SetAbortQuestion(row.question);
        const BOOL bSaved = doc.SaveAsPdf(FALSE, target.c_str(), FALSE, 0);
        CDynaPdfWriter::SetAbortQuestion(previous);
        EXPECT_EQ(bSaved != FALSE, row.bSaved);
        EXPECT_EQ(std::filesystem::exists(target), row.bSaved);
        EXPECT_EQ(asked.size(), row.question != nullptr ? 1u : 0u);
        if (row.bSaved) {
            EXPECT_NE(test_support::run_tool({"pdftotext", target, "-"}).out.find("Mit kaputtem Bild"),
                      std::string::npos);
        }
        // Removed so the next row's existence check starts with no file.
        std::filesystem::remove(target);
    }
}

TEST(PageDocumentDynaPdfTest, WithoutTheColourProfileBesideTheProgramNoInvoiceIsWritten)
{
    // A copy of a small program in a folder of its own with the library beside it, and the
    // profile only in the second row, which shows that the copy writes invoices at all.
    for (const bool bProfile : {false, true}) {
        SCOPED_TRACE(bProfile);
        test_support::TempDir dir;
        const std::string program = dir.file("dyna_pdf_probe");
        // The probe program and the library are copied into a fresh folder, and sRGB.icc from the
        // program folder is added only in the second row.
        std::filesystem::copy_file(DYNA_PDF_PROBE, program);
        std::filesystem::copy_file(DYNA_PDF_LIBRARY, dir.file("libdynapdf.so"));
        if (bProfile)
            std::filesystem::copy_file(GetProgramFolder().GetString() + std::string("sRGB.icc"), dir.file("sRGB.icc"));
        const std::string target = dir.file("rechnung.pdf");
        const test_support::ToolResult result = test_support::run_tool({program, kEn16931, target});
        EXPECT_EQ(result.exit_status, 0) << result.err;
        // The probe is expected to exit with 0 either way, printing 1 when it wrote the invoice
        // and 0 otherwise. The file must exist exactly when the profile is there.
        EXPECT_EQ(result.out, bProfile ? "1\n" : "0\n");
        EXPECT_EQ(std::filesystem::exists(target), bProfile);
    }
}

} // namespace page_document_dyna_pdf_test
} // namespace
