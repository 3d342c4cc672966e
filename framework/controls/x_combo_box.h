#pragma once

// A drop-down-list combo box whose field and items take the height of the framework's dialog
// font.

#include "platform/mfc/mfc.h"

class XComboBox : public CComboBox {
    DECLARE_DYNAMIC(XComboBox)

public:
    XComboBox() = default;
    ~XComboBox() override = default;

    /// Sets the field and every item to m_nItemHeight, first computed from the font when 0.
    BOOL ApplyItemHeight();

    /// Deletes the object once its window is gone.
    BOOL m_bAutoDelete = FALSE;
    /// Tenths of a point.
    int m_nFontSize = 90;
    /// 0: the text height of the dialog font plus a padding.
    int m_nItemHeight = 0;

protected:
    void PostNcDestroy() override;
};
