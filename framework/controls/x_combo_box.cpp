/*
 * Sizes a combo box's field and items from the dialog font's text height, and deletes a
 * heap-created control once its window is gone.
 */
#include "framework/controls/x_combo_box.h"

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"

namespace {

constexpr int nItemPadding = 4;

} // namespace

IMPLEMENT_DYNAMIC(XComboBox, CComboBox)

BOOL XComboBox::ApplyItemHeight()
{
    if (m_nItemHeight == 0) {
        TEXTMETRIC tm {};
        GetFontTextMetrics(tm, m_nFontSize, GetDialogFontName());
        m_nItemHeight = tm.tmHeight + ScaleForDpi(nItemPadding);
    }
    // Index -1 sets the selection field; the loop then sets each list item to the same height.
    SetItemHeight(-1, static_cast<UINT>(m_nItemHeight));
    for (int i = 0; i < GetCount(); ++i)
        SetItemHeight(i, static_cast<UINT>(m_nItemHeight));
    return TRUE;
}

void XComboBox::PostNcDestroy()
{
    CComboBox::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}
