// CNewListCtrl2::PrintList: the table it lays into a page document, and that document printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/controls/new_list_ctrl3.h"
#include "framework/controls/theme_tables.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/print_script.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"

namespace {
namespace print_list_test {
namespace {

namespace script = platform::user::script;

constexpr UINT kListId = 340;
constexpr UINT kStripId = 341;
/// Margins of every print here, in millimetres, and the print area they leave.
constexpr int kMargin = 15;
// The margin is multiplied by 10, so page units are tenths of a millimetre. kArea is the A4 page
// less 15 mm on every side.
constexpr RECT kArea = {kMargin * 10, kMargin * 10, PAGE_A4_WIDTH - kMargin * 10, PAGE_A4_HEIGHT - kMargin * 10};

// The height of one text line at nSize. The row heights expected below are derived from it.
int LineHeight(int nSize)
{
    RECT box {};
    return MeasureTextBlock("0", &box, nSize);
}

// The width of a "0" in plain Arial at nSize, the padding unit used in the expectations.
int Pad(int nSize)
{
    SIZE size {};
    MeasureText(&size, "Arial", nSize, FALSE, "0");
    return size.cx;
}

// The pointers point into doc.m_Elements and stay valid only while the document is not changed.
std::vector<const PageElement*> Elements(CPageDocument& doc, int nKind)
{
    std::vector<const PageElement*> found;
    for (int i = 0; i < doc.m_Elements.GetCount(); ++i) {
        if (doc.m_Elements.GetAt(i).m_nKind == nKind)
            found.push_back(&doc.m_Elements.GetAt(i));
    }
    return found;
}

// The first text element whose text matches exactly, or null.
const PageElement* FindText(CPageDocument& doc, const char* pszText)
{
    for (const PageElement* pText : Elements(doc, PAGE_ELEMENT_TEXT)) {
        if (pText->m_strText == pszText)
            return pText;
    }
    return nullptr;
}

/// The texts of the page labels, in document order.
std::vector<std::string> Labels(CPageDocument& doc)
{
    std::vector<std::string> labels;
    for (const PageElement* pText : Elements(doc, PAGE_ELEMENT_TEXT)) {
        if (pText->m_strText.Left(6) == "Seite ")
            labels.emplace_back(static_cast<LPCSTR>(pText->m_strText));
    }
    return labels;
}

std::vector<std::string> ExpectedLabels(int nPages)
{
    std::vector<std::string> labels;
    for (int i = 1; i <= nPages; ++i)
        labels.push_back("Seite " + std::to_string(i) + " von " + std::to_string(nPages));
    return labels;
}

class PrintListTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        m_nSavedMinSize = ListPrintMinFontSize;
    }
    void TearDown() override
    {
        ListPrintMinFontSize = m_nSavedMinSize;
        for (CWnd* pWnd : {static_cast<CWnd*>(&markup), static_cast<CWnd*>(&plain), static_cast<CWnd*>(&strip)}) {
            if (pWnd->m_hWnd != nullptr)
                pWnd->DestroyWindow();
        }
        ControlSpyTest::TearDown();
    }

    // A 380×200 owner-drawn report list on the parent, with one header per column.
    void MakeList(CNewListCtrl2& list, std::initializer_list<const char*> headers)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 380, 200), &parent,
                                kListId));
        list.SetColumnCount(static_cast<int>(headers.size()));
        int nColumn = 0;
        for (const char* pszHeader : headers)
            list.SetColumnHeader(nColumn++, pszHeader);
    }

    static void AddRow(CNewListCtrl2& list, std::initializer_list<const char*> cells)
    {
        // The row is inserted with its first cell text; afterwards every cell, the first included,
        // is set column by column.
        const int nRow = list.InsertRow(*cells.begin(), -1);
        int nColumn = 0;
        for (const char* pszCell : cells)
            list.SetCellText(nRow, nColumn++, pszCell);
    }

    void LinkStrip(CNewListCtrl2& list, std::initializer_list<const char*> texts)
    {
        ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 200, 380, 220), &parent, kStripId));
        // Linking the strip makes PrintList add the strip's texts after the rows.
        list.m_pColumnWnd = &strip;
        strip.SetColumnCount(static_cast<int>(texts.size()));
        int nColumn = 0;
        for (const char* pszText : texts)
            strip.SetText(nColumn++, pszText);
    }

    // All cell texts row by row, to show that printing leaves the list unchanged.
    static std::vector<std::string> Texts(CNewListCtrl2& list)
    {
        std::vector<std::string> texts;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            for (int c = 0; c < list.m_nColumnCount; ++c)
                texts.emplace_back(static_cast<LPCSTR>(list.GetItemText(r, c)));
        }
        return texts;
    }

    CNewListCtrl3 markup;
    CNewListCtrl2 plain;
    CColumnWnd strip;
    int m_nSavedMinSize = 6;
};

TEST_F(PrintListTest, AnEmptyListLeavesTheDocumentAlone)
{
    MakeList(plain, {"Name"});
    CPageDocument doc;
    doc.m_rcExtent = CRect(0, 0, 100, 100);
    // An empty list returns 0 and must leave both the elements and the extent of the document as
    // they were.
    EXPECT_EQ(plain.PrintList(&doc, "Titel", kMargin, kMargin, kMargin, kMargin), 0);
    EXPECT_EQ(doc.m_Elements.GetCount(), 0);
    EXPECT_EQ(CRect(doc.m_rcExtent), CRect(0, 0, 100, 100));
}

TEST_F(PrintListTest, CellsHeadingsAndThePageHeadFollowTheMarkup)
{
    MakeList(markup, {"Name", "Anteil"});
    markup.m_crGroup = RGB(0x20, 0x40, 0x60);
    markup.m_crGroupText = RGB(0xF0, 0xF0, 0x10);
    AddRow(markup, {"<group>Kunden", ""});
    AddRow(markup, {"<b><strike><tab><red>Annabella Zimmermann", "<proz>-20"});
    AddRow(markup, {"<subgroup>Privat", ""});
    AddRow(markup, {"<gray>Bert", "<blue>blau"});
    LinkStrip(markup, {"2 Kunden", "Summe"});
    const std::vector<std::string> before = Texts(markup);
    CPageDocument doc;
    ASSERT_EQ(markup.PrintList(&doc, "Liste", kMargin, kMargin, kMargin, kMargin), 1);
    EXPECT_EQ(Texts(markup), before) << "printing only reads the list";
    EXPECT_EQ(markup.GetItemCount(), 4);
    // Printing sets the extent to a full A4 page.
    EXPECT_EQ(CRect(doc.m_rcExtent), CRect(0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT));
    EXPECT_TRUE(doc.m_bCutTexts);

    const int nLine = LineHeight(12);
    // Rows are one and a half lines high; a 40-unit line, for instance, gives 60-unit rows.
    const int nRow = 3 * nLine / 2;
    const int nPad = Pad(12);
    RECT box {};
    // The title is measured at size 14, the size the title element must have.
    const int nTitle = MeasureTextBlock("Liste", &box, 14);

    const PageElement* pTitle = FindText(doc, "Liste");
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->m_nSize, 14);
    EXPECT_TRUE(pTitle->m_bBold);
    EXPECT_EQ(CRect(pTitle->m_Rect), CRect(kArea.left, kArea.top, kArea.right, kArea.top + nTitle));
    // The label stands at the top right of the title block.
    const PageElement* pLabel = FindText(doc, "Seite 1 von 1");
    ASSERT_NE(pLabel, nullptr);
    // The label box ends 2 units above the title block's bottom.
    EXPECT_EQ(CRect(pLabel->m_Rect), CRect(kArea.left, kArea.top, kArea.right, kArea.top + nTitle - 2));
    EXPECT_EQ(pLabel->m_nFormat & (DT_RIGHT | DT_BOTTOM | DT_SINGLELINE), UINT(DT_RIGHT | DT_BOTTOM | DT_SINGLELINE));
    EXPECT_EQ(pLabel->m_nSize, 12);
    EXPECT_FALSE(pLabel->m_bBold);
    // The header row starts one row below the title block.
    const int nHeaderTop = kArea.top + nTitle + nRow;
    const PageElement* pHeader = FindText(doc, "Anteil");
    ASSERT_NE(pHeader, nullptr);
    EXPECT_TRUE(pHeader->m_bBold);
    EXPECT_EQ(pHeader->m_Rect.top, nHeaderTop);
    EXPECT_EQ(pHeader->m_Rect.bottom, nHeaderTop + nRow);

    struct TextCase {
        const char* text;
        BOOL bold;
        COLORREF color;
    };
    // The expected colours: the group text takes m_crGroupText, the sub-group is neither bold nor
    // coloured, <gray> and <red> give fixed colours, <blue> gives the theme's accent text colour,
    // and the strip's texts are black.
    const TextCase texts[] = {
        {"Kunden", TRUE, RGB(0xF0, 0xF0, 0x10)},
        {"Annabella Zimmermann", TRUE, RGB(0x78, 0, 0)},
        {"Privat", FALSE, RGB(0, 0, 0)},
        {"Bert", FALSE, RGB(0x50, 0x50, 0x50)},
        {"blau", FALSE, GetThemeColor(THEME_COLOR_ACCENT_TEXT)},
        {"2 Kunden", FALSE, RGB(0, 0, 0)},
        {"Summe", FALSE, RGB(0, 0, 0)},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.text);
        const PageElement* pText = FindText(doc, c.text);
        ASSERT_NE(pText, nullptr);
        EXPECT_EQ(pText->m_bBold, c.bold);
        EXPECT_EQ(pText->m_crColor, c.color);
        EXPECT_STREQ(pText->m_strFace, "Arial");
        EXPECT_EQ(pText->m_nFormat & DT_NOPREFIX, UINT(DT_NOPREFIX));
    }
    // The indented cell starts three pads in, its box one pad further.
    const PageElement* pAnna = FindText(doc, "Annabella Zimmermann");
    EXPECT_EQ(pAnna->m_Rect.left, kArea.left + 4 * nPad);
    // The widest cell of its column is indented, and its column still holds it.
    SIZE anna {};
    MeasureText(&anna, "Arial", 12, TRUE, "Annabella Zimmermann");
    // The column is widened to fit the bold text, so the indent does not cut it.
    EXPECT_LE(anna.cx, pAnna->m_Rect.right - pAnna->m_Rect.left);
    // Strike: a line in the text's colour through the middle of its box.
    const int nMiddle = (pAnna->m_Rect.top + pAnna->m_Rect.bottom) / 2;
    const std::vector<const PageElement*> lines = Elements(doc, PAGE_ELEMENT_LINE);
    // The strike line is the one drawn in the <red> colour of the struck cell.
    const auto strike = std::find_if(lines.begin(), lines.end(), [&](const PageElement* p) {
        return p->m_crColor == RGB(0x78, 0, 0);
    });
    ASSERT_NE(strike, lines.end());
    EXPECT_EQ((*strike)->m_Rect.top, nMiddle);
    EXPECT_EQ((*strike)->m_Rect.left, pAnna->m_Rect.left);
    EXPECT_GT((*strike)->m_Rect.right, pAnna->m_Rect.left);
    EXPECT_EQ((*strike)->m_nPenWidth, 4);

    // Group, sub-group and bar fills: the list's group colour, white one unit narrower, and a red
    // fifth of the box.
    std::vector<COLORREF> fills;
    for (const PageElement* pFill : Elements(doc, PAGE_ELEMENT_FILLED_RECT))
        fills.push_back(pFill->m_crColor);
    EXPECT_EQ(fills, (std::vector<COLORREF> {RGB(0xE6, 0xE6, 0xE6), RGB(0x20, 0x40, 0x60), RGB(0xE0, 0x50, 0x50),
                                             RGB(255, 255, 255)}));
    // Indices into the fills in document order.
    const PageElement& group = *Elements(doc, PAGE_ELEMENT_FILLED_RECT)[1];
    const PageElement& bar = *Elements(doc, PAGE_ELEMENT_FILLED_RECT)[2];
    const PageElement& subgroup = *Elements(doc, PAGE_ELEMENT_FILLED_RECT)[3];
    // The group fill is inset one unit from each side of the print area, and the sub-group fill
    // two units on the right. The group fill is two units shorter than a row.
    EXPECT_EQ(group.m_Rect.left, kArea.left + 1);
    EXPECT_EQ(group.m_Rect.right, kArea.right - 1);
    EXPECT_EQ(subgroup.m_Rect.right, kArea.right - 2);
    EXPECT_EQ(group.m_Rect.bottom - group.m_Rect.top, nRow - 2);
    const PageElement* pSumme = FindText(doc, "Summe");
    const int nBox = pSumme->m_Rect.right - pSumme->m_Rect.left;
    // A share of -20 must give a bar 20 percent as wide as the column box; a 1000-unit box, for
    // instance, gives a 200-unit bar.
    EXPECT_EQ(bar.m_Rect.right - bar.m_Rect.left, 20 * nBox / 100);
    // A rule under each of the four rows and of the strip's three, and the strike line.
    EXPECT_EQ(static_cast<int>(lines.size()), 4 + 3 + 1);
}

TEST_F(PrintListTest, GroupColoursOfOtherListsComeFromTheTheme)
{
    MakeList(plain, {"Name"});
    AddRow(plain, {"<group>Kunden"});
    CPageDocument doc;
    ASSERT_EQ(plain.PrintList(&doc, "Liste", kMargin, kMargin, kMargin, kMargin), 1);
    // The last fill belongs to the group row.
    EXPECT_EQ(Elements(doc, PAGE_ELEMENT_FILLED_RECT).back()->m_crColor,
              GetThemeColor(THEME_COLOR_MARKUP_GROUP_BACKGROUND));
    EXPECT_EQ(FindText(doc, "Kunden")->m_crColor, GetThemeColor(THEME_COLOR_MARKUP_GROUP_TEXT));
}

TEST_F(PrintListTest, ColumnsFarTooWideEndAtTheMinimumSizeScaledToThePrintWidth)
{
    MakeList(plain, {"Erste", "Zweite", "Dritte"});
    // 200 'W's per cell, far wider than the print area.
    const std::string wide(200, 'W');
    AddRow(plain, {wide.c_str(), wide.c_str(), wide.c_str()});
    struct Case {
        int minimum;
        int passed; ///< the caller's own minimum; 0 names none
        int size;
    };
    // A minimum of 13 or more is also where printing starts. A caller's own minimum wins over the
    // framework-wide one, which it leaves as it was.
    for (const Case c : {Case {6, 0, 6}, Case {9, 0, 9}, Case {14, 0, 14}, Case {14, 9, 9}, Case {6, 14, 14}}) {
        SCOPED_TRACE(testing::Message() << c.minimum << " " << c.passed);
        ListPrintMinFontSize = c.minimum;
        CPageDocument doc;
        ASSERT_EQ(c.passed == 0 ? plain.PrintList(&doc, "Breit", kMargin, kMargin, kMargin, kMargin)
                                : plain.PrintList(&doc, "Breit", kMargin, kMargin, kMargin, kMargin, c.passed),
                  1);
        // Printing must leave the framework-wide minimum as it was.
        EXPECT_EQ(ListPrintMinFontSize, c.minimum);
        const PageElement* pCell = FindText(doc, wide.c_str());
        ASSERT_NE(pCell, nullptr);
        EXPECT_EQ(pCell->m_nSize, c.size);
        // Column 0 shrank to its header, then all were scaled: the last header box ends within
        // the print width less a pad, and the three columns share it nearly evenly.
        const int nPad = Pad(c.size);
        const PageElement* pFirst = FindText(doc, "Erste");
        const PageElement* pLast = FindText(doc, "Dritte");
        EXPECT_LE(pLast->m_Rect.right + nPad, kArea.right - nPad);
        // Scaling must fill the width to within 3 units, so no more than rounding is lost.
        EXPECT_GT(pLast->m_Rect.right + nPad, kArea.right - nPad - 3);
        EXPECT_LT(pFirst->m_Rect.right - pFirst->m_Rect.left, (kArea.right - kArea.left) / 10);
    }
}

TEST_F(PrintListTest, RuleRowsLieOneRuleHeightApart)
{
    MakeList(plain, {"Name"});
    for (int i = 0; i < 100; ++i)
        AddRow(plain, {"<line>"});
    CPageDocument doc;
    ASSERT_EQ(plain.PrintList(&doc, "Linien", kMargin, kMargin, kMargin, kMargin), 1);
    const std::vector<const PageElement*> lines = Elements(doc, PAGE_ELEMENT_LINE);
    ASSERT_EQ(lines.size(), 100U);
    // A rule row is one eighth of a line high, in integer units; a 40-unit line, for instance,
    // gives 5.
    const int nRule = LineHeight(12) / 8;
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->m_Rect.top - lines[i - 1]->m_Rect.top, nRule) << i;
    // Rule rows print no text.
    EXPECT_EQ(Elements(doc, PAGE_ELEMENT_TEXT).size(), 3U) << "title, label and header only";
}

/// The page count that the estimate from the row heights gives for n plain rows at 12 points.
int EstimatedPages(int nRows, const char* pszTitle)
{
    const int nLine = LineHeight(12);
    const int nRow = 3 * nLine / 2;
    const int nCompact = 5 * nLine / 4;
    RECT box {};
    const int nTitle = MeasureTextBlock(pszTitle, &box, 14);
    const int nHeader = nTitle + 3 * nRow + nLine / 8;
    const int nHeight = kArea.bottom - kArea.top;
    const int nPages = nRows * nRow / (nHeight - nHeader) + 1;
    // The compact count also subtracts three compact rows and a second title from the page height;
    // the smaller of the two counts is the estimate.
    const int nCompactPages = nRows * nCompact / (nHeight - 3 * nCompact - nHeader - nTitle) + 1;
    return std::min(nPages, nCompactPages);
}

TEST_F(PrintListTest, LabelsCountThePagesLaidOutWhereTheEstimateFallsShort)
{
    MakeList(plain, {"Name"});
    int nRows = 0;
    // Grow the list until the estimate falls short of the pages really laid out.
    for (;;) {
        ASSERT_LT(nRows, 500) << "no list where the estimate undercounts";
        AddRow(plain, {("Zeile " + std::to_string(++nRows)).c_str()});
        CPageDocument doc;
        plain.PrintList(&doc, "Zeilen", kMargin, kMargin, kMargin, kMargin);
        // Stops at the first row count where the real layout has more pages than the estimate.
        if (doc.PageCount() > EstimatedPages(nRows, "Zeilen"))
            break;
    }
    CPageDocument doc;
    plain.PrintList(&doc, "Zeilen", kMargin, kMargin, kMargin, kMargin);
    const int nPages = doc.PageCount();
    EXPECT_GT(nPages, 1);
    // The labels must name the real page count, not the estimated one.
    EXPECT_EQ(Labels(doc), ExpectedLabels(nPages));
    for (int nPage = 0; nPage < nPages; ++nPage) {
        // Every page opens with its title and its label.
        const int nFirst = doc.FirstElementOfPage(nPage);
        // The title is a page's first element and its label the second.
        EXPECT_STREQ(doc.m_Elements.GetAt(nFirst).m_strText, "Zeilen");
        EXPECT_STREQ(doc.m_Elements.GetAt(nFirst + 1).m_strText, ExpectedLabels(nPages)[static_cast<size_t>(nPage)].c_str());
    }
}

// ---- printed through the headless printer ------------------------------------------------------

std::string PdfPageText(const std::string& path, int page)
{
    const std::string number = std::to_string(page);
    // Extracts the text of this one page, keeping its layout, and writes it to standard output.
    const test_support::ToolResult result =
        test_support::run_tool({"pdftotext", "-layout", "-f", number, "-l", number, path, "-"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

/// Where the word stands in the text from `from` on, not followed by a digit (so that "Gruppe 1"
/// is not found in "Gruppe 10").
size_t FindWord(const std::string& text, const std::string& word, size_t from = 0)
{
    // The search resumes one character later, so a match followed by a digit does not hide a later
    // match.
    for (size_t at = text.find(word, from); at != std::string::npos; at = text.find(word, at + 1)) {
        const size_t end = at + word.size();
        // The cast to unsigned char keeps isdigit defined for bytes above 127, such as the Latin-1
        // umlauts in these texts.
        if (end == text.size() || !isdigit(static_cast<unsigned char>(text[end])))
            return at;
    }
    return std::string::npos;
}

size_t Occurrences(const std::string& text, const std::string& word)
{
    size_t count = 0;
    // Counting resumes after each match, so the matches counted never overlap.
    for (size_t at = FindWord(text, word); at != std::string::npos; at = FindWord(text, word, at + word.size()))
        ++count;
    return count;
}

TEST_F(PrintListTest, AMarkupListPrintsToAPdfWithEveryRowOnceAndTheRealPageCount)
{
    CWinApp app("Listendruck");
    MakeList(markup, {"Name", "Ort", "Umsatz", "Anteil"});
    std::vector<std::string> names;
    size_t nCologne = 0;
    // A group row comes before each i with i % 20 == 1, giving "Gruppe 1" to "Gruppe 6". A rule
    // row replaces each customer with i % 20 == 11. That leaves 114 customers, the count the strip
    // shows.
    for (int i = 1; i <= 120; ++i) {
        char szName[32];
        snprintf(szName, sizeof szName, "Kunde %03d", i);
        char szAmount[16];
        // The amount is i × 37 with i % 100 as cents; i = 3, for instance, gives "111,03".
        snprintf(szAmount, sizeof szAmount, "%d,%02d", i * 37, i % 100);
        if (i % 20 == 1) {
            const std::string group = "<group>Gruppe " + std::to_string(i / 20 + 1);
            AddRow(markup, {group.c_str(), "", "", ""});
            names.push_back("Gruppe " + std::to_string(i / 20 + 1));
        } else if (i % 20 == 11) {
            AddRow(markup, {"<line>", "", "", ""});
            continue;
        }
        const std::string share = "<proz>" + std::to_string(i % 100);
        // The name's tag cycles through <b>, <tab> and <red> with i % 3.
        const char* pszName = i % 3 == 0 ? "<b>" : (i % 3 == 1 ? "<tab>" : "<red>");
        const std::string name = std::string(pszName) + szName;
        // Even customers get a green "Berlin" and odd ones a struck "Köln" in Latin-1. Only
        // customers actually added are counted, since the rule rows skipped above all have odd i.
        AddRow(markup, {name.c_str(), i % 2 == 0 ? "<green>Berlin" : "<strike>K\xF6ln", szAmount, share.c_str()});
        names.emplace_back(szName);
        nCologne += i % 2;
    }
    markup.SetColumnWidth(0, 120);
    LinkStrip(markup, {"114 Kunden", "", "Summe", ""});
    CPageDocument doc;
    // The literal is split after \xFC so that the following 'b' is not read as one more hex digit.
    ASSERT_EQ(markup.PrintList(&doc, "Kunden\xFC" "bersicht", kMargin, kMargin, kMargin, kMargin), 1);
    const int nPages = doc.PageCount();
    ASSERT_GT(nPages, 2);
    EXPECT_EQ(Labels(doc), ExpectedLabels(nPages));

    const std::string path = test_support::artifact_path("list-print.pdf");
    // The headless print dialog is answered with the PDF path as output.
    script::answer_print_dialog({path, {}, false, 0});
    ASSERT_TRUE(doc.Print(FALSE, nullptr, 0, 0));
    EXPECT_EQ(test_support::pdf_info(path, "Pages"), std::to_string(nPages));
    EXPECT_NE(test_support::pdf_info(path, "Page size").find("595.276 x 841.89"), std::string::npos) << "A4 portrait";
    // qpdf checks the structure of the PDF file.
    EXPECT_EQ(test_support::run_tool({"qpdf", "--check", path}).exit_status, 0);

    std::string all;
    for (int nPage = 1; nPage <= nPages; ++nPage) {
        SCOPED_TRACE(nPage);
        const std::string text = PdfPageText(path, nPage);
        EXPECT_EQ(Occurrences(text, "Seite " + std::to_string(nPage) + " von " + std::to_string(nPages)), 1U);
        EXPECT_EQ(Occurrences(text, "Kunden\xC3\xBC" "bersicht"), 1U); // u-umlaut in UTF-8
        for (const char* pszHeader : {"Name", "Ort", "Umsatz", "Anteil"})
            EXPECT_EQ(Occurrences(text, pszHeader), 1U) << pszHeader;
        all += text;
    }
    // The check covers the text of every page together.
    EXPECT_EQ(all.find('<'), std::string::npos) << "no tag is printed";
    EXPECT_EQ(Occurrences(all, "K\xC3\xB6ln"), nCologne);
    size_t at = 0;
    // Each name must occur exactly once and after the one before it, so the rows must print in
    // list order.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Occurrences(all, name), 1U);
        const size_t found = FindWord(all, name, at);
        ASSERT_NE(found, std::string::npos) << "in row order";
        at = found;
    }
    EXPECT_NE(all.find("114 Kunden", at), std::string::npos) << "the strip's texts after the last row";
}

} // namespace

} // namespace print_list_test
} // namespace
