/*
 * Turns a text element into positioned lines. WrapText breaks the text at line feeds and spaces;
 * LayOutPdfText then trims the list to the box height, cuts each line to the width, aligns it and
 * gives its top edge. Every width comes from the caller's measuring function in thousandths of a
 * point, which Fits compares with the box width scaled the same way.
 */
#include "framework/base/pdf_text_layout.h"

#include <algorithm>

namespace {

constexpr long kPerMille = 1000;

bool Fits(const CString& strLine, int nWidth, const PdfTextWidth& width)
{
    // A 100-point box takes lines up to 100000 thousandths; the multiplication is done in long.
    return width(strLine) <= static_cast<long>(nWidth) * kPerMille;
}

/// The lines of a text wrapped at spaces to a width; its line feeds always break. A word wider
/// than the width gets a line of its own.
std::vector<CString> WrapText(const CString& strText, int nWidth, const PdfTextWidth& width)
{
    std::vector<CString> lines;
    int nStart = 0;
    for (;;) {
        // Each line feed ends a paragraph; a trailing one yields a last, empty line, so "ab\n"
        // gives "ab" and "".
        const int nEnd = strText.Find('\n', nStart);
        const CString strParagraph = strText.Mid(nStart, (nEnd < 0 ? strText.GetLength() : nEnd) - nStart);
        CString strLine;
        int nWord = 0;
        for (;;) {
            // Two spaces in a row give an empty word, so runs of spaces stay inside a line.
            const int nSpace = strParagraph.Find(' ', nWord);
            const CString strWord = strParagraph.Mid(nWord, (nSpace < 0 ? strParagraph.GetLength() : nSpace) - nWord);
            const CString strJoined = strLine.IsEmpty() ? strWord : strLine + " " + strWord;
            // The first word of a line is taken even when it is too wide, which gives such a word
            // a line of its own.
            if (strLine.IsEmpty() || Fits(strJoined, nWidth, width)) {
                strLine = strJoined;
            } else {
                lines.push_back(strLine);
                strLine = strWord;
            }
            if (nSpace < 0)
                break;
            nWord = nSpace + 1;
        }
        lines.push_back(strLine);
        if (nEnd < 0)
            break;
        nStart = nEnd + 1;
    }
    return lines;
}

} // namespace

std::vector<PdfTextLine> LayOutPdfText(const CString& strText, UINT nFormat, const PdfTextBox& box, int nSize,
                                       BOOL bFit, BOOL bCut, const PdfTextWidth& width)
{
    const int nWidth = box.nRight - box.nLeft;
    // Size 10 gives 10 + 10 × 200 / 1000 = 12 points per line.
    const int nLineHeight = nSize + nSize * PDF_LINE_SPACING_PER_MILLE / static_cast<int>(kPerMille);
    std::vector<CString> texts;
    // A single line keeps any line feeds it holds; it is neither wrapped nor split.
    if (nFormat & DT_SINGLELINE)
        texts.push_back(strText);
    else
        texts = WrapText(strText, nWidth, width);
    // A 30-point box with 12-point lines keeps 30 / 12 = 2 lines; a box lower than one line still
    // keeps one.
    if (bFit)
        texts.resize(std::min(texts.size(), static_cast<size_t>(std::max(1, box.nHeight / std::max(1, nLineHeight)))));
    // The top of the first line, counted down from the box's top in points.
    int nFirstTop = 0;
    // Height 30 and line height 12 put the only line's top (30 - 12) / 2 = 9 points down.
    if ((nFormat & DT_SINGLELINE) && (nFormat & DT_VCENTER) && nLineHeight <= box.nHeight)
        nFirstTop = (box.nHeight - nLineHeight) / 2;
    std::vector<PdfTextLine> lines;
    for (size_t i = 0; i < texts.size(); ++i) {
        CString strLine = texts[i];
        // Drops the last character until the line fits; a line ends empty when not even one
        // character fits.
        while (bCut && !strLine.IsEmpty() && !Fits(strLine, nWidth, width))
            strLine = strLine.Left(strLine.GetLength() - 1);
        const int nLineWidth = static_cast<int>(width(strLine) / kPerMille);
        int x = box.nLeft;
        // DT_RIGHT wins over DT_CENTER; a 40-point line in a 100-point box centres 30 points in.
        if (nFormat & DT_RIGHT)
            x = box.nRight - nLineWidth;
        else if (nFormat & DT_CENTER)
            x = box.nLeft + (nWidth - nLineWidth) / 2;
        // Each further line lies one line height lower, 12 points per line at size 10.
        lines.push_back({ strLine, x, box.nTop - nFirstTop - static_cast<int>(i) * nLineHeight });
    }
    return lines;
}
