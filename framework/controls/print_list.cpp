// Printing a report list as a paginated table into a page document (CNewListCtrl2::PrintList).

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "framework/base/page_document.h"
#include "framework/base/ui_language.h"
#include "framework/controls/column_wnd.h"
#include "framework/controls/list_cell_markup.h"
#include "framework/controls/list_columns.h"
#include "framework/controls/new_list_ctrl2.h"
#include "framework/controls/new_list_ctrl3.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

int ListPrintMinFontSize = 6;

namespace {

/// Millimetres to the document's tenths of a millimetre.
constexpr int kTenthsPerMm = 10;
// FitColumns starts here, or at nMinFontSize when that is larger, and shrinks the font one step at
// a time.
constexpr int kStartFontSize = 12;
constexpr int kTitleFontSize = 14;
constexpr const char* kPrintFace = "Arial";
/// What a "<proz>" cell is measured as.
constexpr const char* kBarSample = "XXXXXXXXXX";
constexpr COLORREF kRuleColor = RGB(0xE6, 0xE6, 0xE6);
constexpr int kRuleWidth = 4;
/// The label ends this far above the header band.
constexpr int kLabelGap = 2;
/// The header band reaches this far below its row.
constexpr int kHeaderBandExtra = 2;
/// "<tab>" indents by this many pads.
constexpr int kTabPads = 3;
constexpr int kMinBarLength = 5;
constexpr int kBarEndGap = 2;
/// The bar leaves this part of the text box's height free at top and at bottom.
constexpr int kBarInsetDivisor = 6;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreenText = RGB(0x00, 0x81, 0x00);
constexpr COLORREF kRedText = RGB(0x78, 0x00, 0x00);
constexpr COLORREF kGrayText = RGB(0x50, 0x50, 0x50);
constexpr COLORREF kBarPositive = RGB(0x32, 0xE0, 0x64);
constexpr COLORREF kBarNegative = RGB(0xE0, 0x50, 0x50);

// Every header and cell is one line, vertically centred, with '&' printed as is.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

int TextWidth(const CString& strText, int nSize, BOOL bBold)
{
    SIZE size {};
    MeasureText(&size, kPrintFace, nSize, bBold, strText);
    return size.cx;
}

// Only the height is used; MeasureTextBlock fills the box, which is discarded.
int BlockHeight(const CString& strText, int nSize)
{
    RECT box {};
    return MeasureTextBlock(strText, &box, nSize);
}

// LIST_CELL_PLAIN and any value not listed print black; blue follows the theme's accent text
// colour.
COLORREF CellTextColor(ListCellColor nColor)
{
    switch (nColor) {
    case LIST_CELL_GREEN:
        return kGreenText;
    case LIST_CELL_RED:
        return kRedText;
    case LIST_CELL_GRAY:
        return kGrayText;
    case LIST_CELL_BLUE:
        return GetThemeColor(THEME_COLOR_ACCENT_TEXT);
    case LIST_CELL_PLAIN:
        break;
    }
    return kBlack;
}

/// The table as it is printed: the list's raw cell texts, and a linked strip's rows after them.
struct PrintedTable {
    // One vector per list row with one raw string per column, markup included; the strip's rows
    // are appended after fitting.
    std::vector<std::vector<CString>> rows;
    std::vector<CString> headers;
    std::vector<UINT> alignments;
    /// The strip's texts, one per column; empty without a strip.
    std::vector<CString> stripTexts;
};

/// The pages' geometry: the print area and the heights, all in tenths of a millimetre.
struct PrintLayout {
    CRect area;
    int nSize = kStartFontSize;
    // The width of "0" at nSize; cells are inset by it on each side.
    int nPad = 0;
    std::vector<int> widths;
    // Rule rows take nRule, every other row nRow.
    int nRule = 0;
    int nRow = 0;
    int nTitle = 0;
};

/// Column widths at a font size: the widest of the bold header, the bold plain cells (with their
/// indent) and the strip's text, plus a pad on each side.
std::vector<int> MeasureColumns(CNewListCtrl2* pList, const PrintedTable& table, int nSize, int nPad)
{
    const int nColumns = static_cast<int>(table.headers.size());
    std::vector<int> widths(static_cast<size_t>(nColumns), 0);
    // Counts the list's rows rather than table.rows, so appended strip rows are never measured
    // here; the strip is measured through stripTexts.
    const int nRows = pList->GetItemCount();
    for (int c = 0; c < nColumns; ++c) {
        int nWidth = TextWidth(table.headers[static_cast<size_t>(c)], nSize, TRUE);
        for (int r = 0; r < nRows; ++r) {
            // A copy, because TakeMarkupPrefix strips the prefix from the string it is given.
            CString strRaw = table.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (TakeMarkupPrefix(strRaw, "<group>"))
                continue;
            // An indented cell needs its indent too, or its end would be cut off.
            const int nIndent = ParsePrintCellMarkup(strRaw).bTab ? kTabPads * nPad : 0;
            // Bar cells are measured as a fixed sample; all others use GetCellText rather than the
            // raw string.
            const CString strText = TakeMarkupPrefix(strRaw, "<proz>") ? CString(kBarSample) : pList->GetCellText(r, c);
            nWidth = std::max(nWidth, TextWidth(strText, nSize, TRUE) + nIndent);
        }
        if (!table.stripTexts.empty())
            nWidth = std::max(nWidth, TextWidth(table.stripTexts[static_cast<size_t>(c)], nSize, FALSE));
        // For example, a widest text of 200 with a pad of 20 gives 240.
        widths[static_cast<size_t>(c)] = nWidth + 2 * nPad;
    }
    return widths;
}

// Summed in long long so that many wide columns cannot overflow int.
long long Sum(const std::vector<int>& values)
{
    long long nSum = 0;
    for (int v : values)
        nSum += v;
    return nSum;
}

/// Shrinks the font down to nMinFontSize until the columns fit, then narrows column 0 or scales
/// every column.
void FitColumns(CNewListCtrl2* pList, const PrintedTable& table, int nMinFontSize, PrintLayout& layout)
{
    layout.nSize = std::max(kStartFontSize, nMinFontSize);
    const int nWidth = layout.area.Width();
    for (;;) {
        // The pad depends on the font size, so it and the widths are measured again at each size.
        layout.nPad = TextWidth("0", layout.nSize, FALSE);
        layout.widths = MeasureColumns(pList, table, layout.nSize, layout.nPad);
        // The columns fit when they leave at least one pad of the area free. The loop also stops
        // at nMinFontSize, even if they still overflow.
        if (Sum(layout.widths) <= nWidth - layout.nPad || layout.nSize <= nMinFontSize)
            break;
        --layout.nSize;
    }
    const long long nSpace = nWidth - layout.nPad;
    const long long nExcess = Sum(layout.widths) - nSpace;
    if (nExcess <= 0 || layout.widths.empty())
        return;
    // Strict, so column 0 keeps at least one unit. For example, space 1880 and sum 2000 give an
    // excess of 120, and a first column of 300 shrinks to 180.
    if (nExcess < layout.widths[0]) {
        layout.widths[0] -= static_cast<int>(nExcess);
        return;
    }
    // Column 0 drops to its plain header width without pads, and every column is scaled only if
    // the total still exceeds the space.
    layout.widths[0] = TextWidth(table.headers[0], layout.nSize, FALSE);
    const long long nSum = Sum(layout.widths);
    if (nSum <= nSpace)
        return;
    // For example, space 1880 over a sum of 2350 scales each width by 0.8. Truncation keeps the
    // total at or under the space.
    const double dScale = static_cast<double>(nSpace) / static_cast<double>(nSum);
    for (int& w : layout.widths)
        w = static_cast<int>(w * dScale);
}

// Classified by column 0 alone, so a row needs at least one cell.
bool IsRuleRow(const std::vector<CString>& row) { return GetListRowKind(row[0]) == LIST_ROW_RULE; }

/// The row heights; a compact row when the estimate says it saves a page.
void ChooseRowHeights(const PrintedTable& table, const CString& strTitle, PrintLayout& layout)
{
    // With a line of 40: rule 5, row 60 and compact row 50.
    const int nLine = BlockHeight("0", layout.nSize);
    layout.nRule = nLine / 8;
    layout.nRow = 3 * nLine / 2;
    const int nCompactRow = 5 * nLine / 4;
    layout.nTitle = BlockHeight(strTitle, kTitleFontSize);

    // The page head advances by the title plus three rows in WritePageHead; the rule height is
    // added on top here.
    const int nHeader = layout.nTitle + 3 * layout.nRow + layout.nRule;
    const int nAvailable = layout.area.Height() - nHeader;
    // The compact estimate subtracts three more compact rows and a second title, so it counts less
    // space per page.
    const int nCompactAvailable = layout.area.Height() - 3 * nCompactRow - nHeader - layout.nTitle;
    long long nHeight = 0;
    long long nCompactHeight = 0;
    int nCellRows = 0;
    // The strip's three rows are in the table already: its rule and its two other rows.
    for (const std::vector<CString>& row : table.rows) {
        const bool bRule = IsRuleRow(row);
        nHeight += bRule ? layout.nRule : layout.nRow;
        nCompactHeight += bRule ? layout.nRule : nCompactRow;
        nCellRows += bRule ? 0 : 1;
    }
    // A page with no room left counts as one page.
    const long long nPages = nAvailable < 1 ? 1 : nHeight / nAvailable + 1;
    const long long nCompactPages = nCompactAvailable < 1 ? 1 : nCompactHeight / nCompactAvailable + 1;
    // Regular rows stay unless compact rows save at least one page.
    if (nCompactPages >= nPages)
        return;
    if (nCellRows < 1) {
        layout.nRow = nCompactRow;
        return;
    }
    // The compact pages' spare space is spread over the cell rows plus three. For example, compact
    // 50, spare 150 and 27 cell rows give 55, which is then capped at the regular row height.
    const long long nSpare = nCompactPages * nCompactAvailable - nCompactHeight;
    layout.nRow = static_cast<int>(std::min<long long>(nCompactRow + nSpare / (nCellRows + 3), layout.nRow));
}

/// Adds the elements of one table into the document page by page.
class TableWriter {
public:
    // Holds references to the table and layout, so both must outlive the writer.
    TableWriter(CPageDocument* pDoc, const PrintedTable& table, const PrintLayout& layout, COLORREF crGroup,
                COLORREF crGroupText)
        : m_pDoc(pDoc), m_Table(table), m_Layout(layout), m_crGroup(crGroup), m_crGroupText(crGroupText)
    {
        // Columns sit edge to edge from the area's left; widths 300 and 200 from left 200 give
        // lefts 200 and 500.
        int x = layout.area.left;
        for (int w : layout.widths) {
            m_Lefts.push_back(x);
            x += w;
        }
    }

    void Write(const CString& strTitle)
    {
        // AddShape copies the line width and style from the document, so these settings apply to
        // every shape that follows.
        m_pDoc->m_crLine = kRuleColor;
        m_pDoc->m_nLineWidth = kRuleWidth;
        m_nTop = m_Layout.area.top;
        WritePageHead(strTitle);
        for (const std::vector<CString>& row : m_Table.rows) {
            CString strHeading;
            const ListRowKind nKind = GetListRowKind(row[0], &strHeading);
            const int nHeight = nKind == LIST_ROW_RULE ? m_Layout.nRule : m_Layout.nRow;
            // Breaks when the row would reach the bottom edge, so a row ending exactly there also
            // moves to the next page.
            if (m_nTop + nHeight >= m_Layout.area.bottom) {
                m_pDoc->AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
                m_nTop = m_Layout.area.top;
                WritePageHead(strTitle);
            }
            const CRect rcRow(m_Layout.area.left, m_nTop, m_Layout.area.right, m_nTop + nHeight);
            // Each row gets a line at its bottom edge; for a rule row, this line is all that is
            // drawn.
            AddShape(PAGE_ELEMENT_LINE, CRect(rcRow.left, rcRow.bottom, rcRow.right, rcRow.bottom), m_pDoc->m_crLine);
            if (nKind == LIST_ROW_GROUP || nKind == LIST_ROW_SUBGROUP)
                WriteHeading(rcRow, strHeading, nKind == LIST_ROW_GROUP);
            else if (nKind == LIST_ROW_CELLS)
                WriteCells(rcRow, row);
            m_nTop += nHeight;
        }
        // The page count is known only now: rows never split, so an estimate could fall short.
        const int nPages = static_cast<int>(m_Labels.size());
        for (int i = 0; i < nPages; ++i) {
            if (PageElement* pLabel = m_Labels[static_cast<size_t>(i)])
                FormatResourceString(pLabel->m_strText, IDS_PAGE_OF_PAGES, i + 1, nPages);
        }
        // AddText leaves the document's text colour at the last cell's colour, so it is set back
        // to black.
        m_pDoc->m_crText = kBlack;
    }

private:
    void AddShape(int nKind, const CRect& rc, COLORREF crColor)
    {
        PageElement* pElement = m_pDoc->AddElement();
        pElement->m_nKind = nKind;
        pElement->m_Rect = rc;
        pElement->m_crColor = crColor;
        pElement->m_nPenWidth = m_pDoc->m_nLineWidth;
        pElement->m_nPenStyle = m_pDoc->m_nLineStyle;
        pElement->m_nOutputClass = m_pDoc->m_nOutputClass;
    }

    PageElement* AddText(const CString& strText, const CRect& rc, UINT nFormat, int nSize, BOOL bBold,
                         COLORREF crText)
    {
        // The document's AddText is given no colour, so the colour is set on the document first.
        m_pDoc->m_crText = crText;
        PageElement* pElement = m_pDoc->AddText(strText, rc, nFormat, nSize, bBold, 0, 0);
        // AddText may return null; the label list then keeps the null and Write skips it.
        if (pElement != nullptr) {
            pElement->m_nPenWidth = m_pDoc->m_nLineWidth;
            pElement->m_nPenStyle = m_pDoc->m_nLineStyle;
        }
        return pElement;
    }

    void WritePageHead(const CString& strTitle)
    {
        const CRect& area = m_Layout.area;
        AddText(strTitle, CRect(area.left, m_nTop, area.right, m_nTop + m_Layout.nTitle), DT_NOPREFIX, kTitleFontSize,
                TRUE, kBlack);
        m_nTop += m_Layout.nTitle;
        // Written with the page number for now; the count follows once every page is laid out.
        CString strLabel;
        FormatResourceString(strLabel, IDS_PAGE_OF_PAGES, static_cast<int>(m_Labels.size()) + 1, 0);
        // The label shares the title's line, right- and bottom-aligned, ending kLabelGap above the
        // title's bottom.
        m_Labels.push_back(AddText(strLabel, CRect(area.left, area.top, area.right, m_nTop - kLabelGap),
                                   DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX, m_Layout.nSize, FALSE, kBlack));
        // One blank row, then the grey header band, which is kHeaderBandExtra taller than the
        // header row.
        m_nTop += m_Layout.nRow;
        AddShape(PAGE_ELEMENT_FILLED_RECT,
                 CRect(area.left, m_nTop, area.right, m_nTop + m_Layout.nRow + kHeaderBandExtra), kRuleColor);
        for (size_t c = 0; c < m_Lefts.size(); ++c) {
            const CRect rc(m_Lefts[c] + m_Layout.nPad, m_nTop, m_Lefts[c] + m_Layout.widths[c] - m_Layout.nPad,
                           m_nTop + m_Layout.nRow);
            AddText(m_Table.headers[c], rc, kCellFormat | m_Table.alignments[c], m_Layout.nSize, TRUE, kBlack);
        }
        // Skips the header row and one blank row before the first table row.
        m_nTop += 2 * m_Layout.nRow;
    }

    void WriteHeading(const CRect& rcRow, const CString& strHeading, bool bGroup)
    {
        CRect rcFill(rcRow);
        // Inset by one so the row lines on either side stay visible; a subgroup's fill loses one
        // more unit on the right.
        rcFill.DeflateRect(1, 1);
        if (!bGroup)
            --rcFill.right;
        AddShape(PAGE_ELEMENT_FILLED_RECT, rcFill, bGroup ? m_crGroup : kWhite);
        const CRect rcText(rcRow.left + m_Layout.nPad, rcRow.top, rcRow.right, rcRow.bottom);
        AddText(strHeading, rcText, kCellFormat, m_Layout.nSize, bGroup, bGroup ? m_crGroupText : kBlack);
    }

    void WriteCells(const CRect& rcRow, const std::vector<CString>& row)
    {
        const int nPad = m_Layout.nPad;
        for (size_t c = 0; c < m_Lefts.size(); ++c) {
            const PrintCellMarkup cell = ParsePrintCellMarkup(row[c]);
            const UINT nAlign = m_Table.alignments[c];
            int nLeft = m_Lefts[c];
            const int nRight = m_Lefts[c] + m_Layout.widths[c];
            if (cell.bTab)
                nLeft += kTabPads * nPad;
            // Inset by a pad, then widened by a pad on the side away from the alignment. For
            // example, a left-aligned column at 200, width 240 and pad 20 gives a box from 220 to
            // 460.
            CRect rcBox(nLeft + nPad, rcRow.top, nRight - nPad, rcRow.bottom);
            if (nAlign != DT_RIGHT)
                rcBox.right += nPad;
            if (nAlign != DT_LEFT)
                rcBox.left -= nPad;
            if (cell.bBar) {
                const int nWidth = rcBox.Width();
                // The bar is at least kMinBarLength long and at most the box width minus
                // kBarEndGap. The upper bound is applied last, so it wins in a very narrow box.
                const int nLength = std::min(std::max(std::abs(cell.nPercent) * nWidth / LIST_BAR_FULL, kMinBarLength),
                                             nWidth - kBarEndGap);
                const int nInset = rcBox.Height() / kBarInsetDivisor;
                AddShape(PAGE_ELEMENT_FILLED_RECT,
                         CRect(rcBox.left, rcBox.top + nInset, rcBox.left + nLength, rcBox.bottom - nInset),
                         cell.nPercent >= 0 ? kBarPositive : kBarNegative);
                continue;
            }
            const COLORREF crText = CellTextColor(cell.nColor);
            AddText(cell.strText, rcBox, kCellFormat | nAlign, m_Layout.nSize, cell.bBold, crText);
            if (cell.bStrike) {
                const int y = rcBox.top + rcBox.Height() / 2;
                // The strike line starts at the box's left edge whatever the alignment, and is no
                // longer than the text or the box.
                const int nLength = std::min(TextWidth(cell.strText, m_Layout.nSize, cell.bBold), rcBox.Width());
                m_pDoc->m_crLine = crText;
                AddShape(PAGE_ELEMENT_LINE, CRect(rcBox.left, y, rcBox.left + nLength, y), m_pDoc->m_crLine);
                // Restored because the row lines pass m_crLine as their colour.
                m_pDoc->m_crLine = kRuleColor;
            }
        }
    }

    CPageDocument* m_pDoc;
    const PrintedTable& m_Table;
    const PrintLayout& m_Layout;
    COLORREF m_crGroup;
    COLORREF m_crGroupText;
    std::vector<int> m_Lefts;
    int m_nTop = 0;
    /// The page label of each page, in page order (null where the label string is missing).
    std::vector<PageElement*> m_Labels;
};

} // namespace

int CNewListCtrl2::PrintList(CPageDocument* pDoc, const CString& strTitle, int left, int top, int right, int bottom,
                             int nMinFontSize)
{
    const int nRows = GetItemCount();
    // With no rows the document is left untouched and 0 comes back; every other path returns 1,
    // including a header with no columns.
    if (nRows == 0)
        return 0;
    pDoc->m_rcExtent = CRect(0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT);
    pDoc->m_bCutTexts = TRUE;
    pDoc->m_strFace = kPrintFace;

    PrintedTable table;
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    const int nColumns = pHeader != nullptr ? pHeader->GetItemCount() : 0;
    if (nColumns == 0)
        return 1;
    for (int c = 0; c < nColumns; ++c) {
        table.headers.push_back(GetColumnHeader(c));
        table.alignments.push_back(ColumnAlignment(this, c));
    }
    for (int r = 0; r < nRows; ++r) {
        std::vector<CString>& row = table.rows.emplace_back();
        for (int c = 0; c < nColumns; ++c)
            row.push_back(GetItemText(r, c));
    }
    PrintLayout layout;
    // Margins are in millimetres; a left margin of 20 puts the area's left edge at 200.
    layout.area = CRect(left * kTenthsPerMm, top * kTenthsPerMm, PAGE_A4_WIDTH - right * kTenthsPerMm,
                        PAGE_A4_HEIGHT - bottom * kTenthsPerMm);
    // Collected before fitting so the strip's texts count toward the column widths.
    if (m_pColumnWnd != nullptr) {
        for (int c = 0; c < nColumns; ++c)
            table.stripTexts.push_back(m_pColumnWnd->GetText(c));
    }
    FitColumns(this, table, nMinFontSize, layout);
    if (m_pColumnWnd != nullptr) {
        // Printed only: the list itself never holds these rows.
        table.rows.emplace_back(static_cast<size_t>(nColumns));
        table.rows.emplace_back(static_cast<size_t>(nColumns));
        table.rows.back()[0] = "<line>";
        table.rows.push_back(table.stripTexts);
    }
    ChooseRowHeights(table, strTitle, layout);

    COLORREF crGroup = GetThemeColor(THEME_COLOR_MARKUP_GROUP_BACKGROUND);
    COLORREF crGroupText = GetThemeColor(THEME_COLOR_MARKUP_GROUP_TEXT);
    // A CNewListCtrl3 prints group rows in its own colours instead of the theme's.
    if (const auto* pMarkupList = dynamic_cast<const CNewListCtrl3*>(this)) {
        crGroup = pMarkupList->m_crGroup;
        crGroupText = pMarkupList->m_crGroupText;
    }
    TableWriter(pDoc, table, layout, crGroup, crGroupText).Write(strTitle);
    return 1;
}
