/*
 * Keeps a size combo box in ascending point order. FillStandardSizes lists the fixed sizes,
 * AddSize inserts bitmap sizes one at a time at their sorted place, and each item's data holds the
 * numeric size that GetSelectedSize returns.
 */
#include "app/documents/font_size_box.h"

namespace {

constexpr int TwipsPerPoint = 20;

} // namespace

void CFontSizeBox::FillStandardSizes()
{
    ResetContent();
    for (int nSize : StandardFontSizes) {
        CString strSize;
        strSize.Format("%d", nSize);
        SetItemData(AddString(strSize), DWORD_PTR(nSize));
    }
}

void CFontSizeBox::AddSize(int nTwips)
{
    const int nSize = nTwips / TwipsPerPoint;
    CString strSize;
    strSize.Format("%d", nSize);
    if (FindStringExact(-1, strSize) != CB_ERR)
        return;
    int nIndex = 0;
    const int nCount = GetCount();
    // In a box of 8, 10, 12, adding 11 stops at index 2 (12 > 11) and inserts before 12.
    while (nIndex < nCount && int(GetItemData(nIndex)) <= nSize)
        ++nIndex;
    // When no larger size exists, -1 appends at the end.
    SetItemData(InsertString(nIndex == nCount ? -1 : nIndex, strSize), DWORD_PTR(nSize));
}

void CFontSizeBox::SelectSize(long nPoints)
{
    CString strSize;
    strSize.Format("%ld", nPoints);
    // FindStringExact ignores case only, so "12" never matches "120".
    SetCurSel(FindStringExact(-1, strSize));
}

int CFontSizeBox::GetSelectedSize() const
{
    const int nIndex = GetCurSel();
    return nIndex == CB_ERR ? -1 : int(GetItemData(nIndex));
}
