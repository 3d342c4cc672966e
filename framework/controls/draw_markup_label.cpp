/*
 * Paints a label in one pass on a DC whose state is saved and restored around it. It draws the
 * background shape first. It then peels the leading markup tags off the text in a fixed order,
 * each one changing the font or the alignment. DrawText draws whatever text remains. A tag that
 * comes out of order stays in the text as written.
 */
#include "framework/controls/draw_markup_label.h"

#include <cstring>

#include "framework/base/x_font.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dc_state_saver.h"

namespace {

// Tenths of a point: 90 is the 9-point dialog font.
constexpr int kDialogFontSize = 90;
constexpr int kBigPoints = 10;
constexpr int kCornerSize = 5;
/// Below the rounded corners the label continues as a plain rectangle.
constexpr int kSquareFromTop = 6;

/// Removes the prefix when the text starts with it, exactly as written.
bool TakePrefix(const char*& pszText, const char* pszPrefix)
{
    const std::size_t nLength = std::strlen(pszPrefix);
    if (std::strncmp(pszText, pszPrefix, nLength) != 0)
        return false;
    pszText += nLength;
    return true;
}

} // namespace

void DrawMarkupLabel(CDC* pDC, const char* pszText, COLORREF crBackground, COLORREF crText, UINT nFormat,
                     const LOGFONT* pFont, BOOL bRounded, int nIndent, RECT rect)
{
    CDCStateSaver saver(pDC);
    if (crBackground != TRANSPARENT_BACKGROUND) {
        CBrush brush(crBackground);
        CPen pen(PS_SOLID, 1, crBackground);
        pDC->SelectObject(&brush);
        pDC->SelectObject(&pen);
        if (bRounded) {
            // RoundRect rounds all four corners; the rectangle from kSquareFromTop down squares
            // the bottom two again, so only the top corners stay round.
            pDC->RoundRect(&rect, CPoint(kCornerSize, kCornerSize));
            pDC->Rectangle(rect.left, rect.top + kSquareFromTop, rect.right, rect.bottom);
        } else {
            pDC->Rectangle(&rect);
        }
        // The brush and pen leave the DC with the saver, before they are destroyed.
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->SelectStockObject(BLACK_PEN);
    }

    const char* pszRest = pszText != nullptr ? pszText : "";
    LOGFONT lf {};
    if (pFont != nullptr && pFont->lfFaceName[0] != '\0')
        lf = *pFont;
    else
        GetDialogLogFont(lf, kDialogFontSize);
    if (TakePrefix(pszRest, "<big>"))
        lf.lfHeight = -MulDiv(kBigPoints, pDC->GetDeviceCaps(LOGPIXELSY), 72);
    if (TakePrefix(pszRest, "<b>"))
        lf.lfWeight = FW_BOLD;

    CRect rcText(rect);
    if (TakePrefix(pszRest, "<c>"))
        nFormat |= DT_CENTER;
    else if (TakePrefix(pszRest, "<r>"))
        nFormat |= DT_RIGHT;
    else
        rcText.left += nIndent;

    CXFont font;
    font.CreateUiFontIndirect(&lf);
    pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(crText);
    const CString strText(pszRest);
    // Text without a line break that fits the width gets DT_SINGLELINE, the only mode in which
    // DrawText honours vertical-centring flags in nFormat.
    const bool bWrap = strText.Find('\n') >= 0 || pDC->GetTextExtent(strText).cx > rcText.Width();
    pDC->DrawText(strText, &rcText, nFormat | DT_NOPREFIX | (bWrap ? DT_WORDBREAK : DT_SINGLELINE));
    // The font is destroyed before the saver restores the DC, because it was declared later;
    // selecting a stock font first means the font is never destroyed while it is still selected.
    pDC->SelectStockObject(SYSTEM_FONT);
}
