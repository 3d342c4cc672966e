/*
 * Fills a font-family combo box, and for the chosen family its size box, both through
 * EnumFontFamiliesExA callbacks that receive the target box as lParam. Each family item points, as
 * item data, at a heap LOGFONT copy owned by m_copies, so GetSelectedFont can return the family's
 * attributes. RemoveAll empties the items and the copies together. It runs before each refill and
 * again on WM_DESTROY.
 */
#include "app/documents/font_box.h"

#include <cstring>
#include <new>
#include <utility>

#include "app/documents/font_size_box.h"

namespace {

int AddFaceSize(const LOGFONTA* /*pLogFont*/, const TEXTMETRICA* pMetric, DWORD dwType, LPARAM lParam)
{
    auto* pSizeBox = reinterpret_cast<CFontSizeBox*>(lParam);
    // A scalable face needs only the fixed list. Returning 0 stops the enumeration after the first
    // such report. Bitmap faces return 1, so every strike is added.
    if (dwType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE)) {
        pSizeBox->FillStandardSizes();
        return 0;
    }
    // A bitmap strike's character height in pixels counts as its size in points.
    constexpr int TwipsPerPoint = 20;
    pSizeBox->AddSize((pMetric->tmHeight - pMetric->tmInternalLeading) * TwipsPerPoint);
    return 1;
}

} // namespace

BEGIN_MESSAGE_MAP(CFontBox, CComboBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int CFontBox::AddFont(const LOGFONTA* pLogFont, const TEXTMETRICA* /*pMetric*/, DWORD /*dwType*/, LPARAM lParam)
{
    CFontBox* pBox = reinterpret_cast<CFontBox*>(lParam);
    // With DEFAULT_CHARSET a family is reported once per character set. Only the first report of a
    // name becomes an item.
    if (pBox->FindStringExact(-1, pLogFont->lfFaceName) != CB_ERR)
        return 1;
    std::unique_ptr<LOGFONTA> copy(new (std::nothrow) LOGFONTA);
    if (!copy)
        return 0;
    std::memcpy(copy.get(), pLogFont, sizeof(LOGFONTA));
    // The string can land at any index in a sorted box, so the pointer is attached to the index
    // AddString returned. A failed add frees the copy and stops.
    const int nIndex = pBox->AddString(pLogFont->lfFaceName);
    if (nIndex < 0)
        return 0;
    pBox->SetItemDataPtr(nIndex, copy.get());
    // Moving the unique_ptr keeps the same address, so the item data stays valid.
    pBox->m_copies.push_back(std::move(copy));
    return 1;
}

void CFontBox::FillFamilies(CDC* pDC)
{
    RemoveAll();
    LOGFONTA lf {};
    lf.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExA(pDC->GetSafeHdc(), &lf, AddFont, reinterpret_cast<LPARAM>(this), 0);
}

int CFontBox::SelectFace(const char* pszFace)
{
    // A null or empty face, or one not in the box, gives CB_ERR, and SetCurSel(CB_ERR) clears the
    // selection.
    const int nIndex = pszFace && *pszFace ? FindStringExact(-1, pszFace) : CB_ERR;
    SetCurSel(nIndex);
    return nIndex;
}

const LOGFONTA* CFontBox::GetSelectedFont() const
{
    const int nIndex = GetCurSel();
    return nIndex == CB_ERR ? nullptr : static_cast<const LOGFONTA*>(GetItemDataPtr(nIndex));
}

void CFontBox::FillSizes(CDC* pDC, CFontSizeBox* pSizeBox)
{
    const LOGFONTA* pFont = GetSelectedFont();
    if (!pFont)
        return;
    pSizeBox->ResetContent();
    LOGFONTA lf {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Only the face name is copied, so the enumeration reports that one face's variants.
    std::memcpy(lf.lfFaceName, pFont->lfFaceName, sizeof lf.lfFaceName);
    ::EnumFontFamiliesExA(pDC->GetSafeHdc(), &lf, AddFaceSize, reinterpret_cast<LPARAM>(pSizeBox), 0);
}

void CFontBox::RemoveAll()
{
    if (GetSafeHwnd())
        ResetContent();
    m_copies.clear();
}

void CFontBox::OnDestroy()
{
    RemoveAll();
    CComboBox::OnDestroy();
}
