#include "framework/controls/group_panel.h"

#include "framework/base/x_font.h"

namespace {

constexpr int kCollapsedHeight = 24;
/// The title bar and the margins around the items.
constexpr int kPanelChrome = 36;
/// Item texts start after the item's bullet and keep a small gap at the right.
constexpr int kItemIndent = 35;
constexpr int kItemRightGap = 5;
/// Texts lower than this take one standard row; higher ones their height plus the padding.
constexpr int kSingleLineLimit = 17;
constexpr int kSingleLineItemHeight = 22;
constexpr int kItemPadding = 6;

} // namespace

int GetGroupPanelHeight(GroupPanel* pPanel)
{
    if (pPanel == nullptr || pPanel->pWnd == nullptr || pPanel->pWnd->GetSafeHwnd() == nullptr)
        return 0;
    if (pPanel->bCollapsed)
        return kCollapsedHeight;
    if (pPanel->bRemeasure) {
        CDC* pDC = pPanel->pWnd->GetDC();
        CRect rcClient;
        pPanel->pWnd->GetClientRect(&rcClient);
        MeasureGroupPanel(pPanel, pDC, rcClient);
        pPanel->pWnd->ReleaseDC(pDC);
    }
    return pPanel->nItemsHeight + kPanelChrome;
}

void MeasureGroupPanel(GroupPanel* pPanel, CDC* pDC, const CRect& rcClient)
{
    CXFont font;
    font.CreateUiFont(pPanel->nFontSize, GetDialogFontName(), pDC);
    CFont* pOldFont = pDC->SelectObject(&font);
    pPanel->sizeX = pDC->GetTextExtent("X");
    pPanel->itemHeights.clear();
    pPanel->nItemsHeight = 0;
    for (const CString& strText : pPanel->itemTexts) {
        CRect rcText(rcClient.left + kItemIndent, rcClient.top, rcClient.right - kItemRightGap, rcClient.bottom);
        pDC->DrawText(strText, &rcText, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        const int nHeight =
            rcText.Height() < kSingleLineLimit ? kSingleLineItemHeight : rcText.Height() + kItemPadding;
        pPanel->itemHeights.push_back(nHeight);
        pPanel->nItemsHeight += nHeight;
    }
    pDC->SelectObject(pOldFont);
    pPanel->bRemeasure = FALSE;
}
