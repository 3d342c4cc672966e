#pragma once

// A plain edit whose one text line sits in the vertical middle of a tall control: the client
// area shrinks to the text height, centred in what the border leaves. Recomputing the frame gives
// the same rectangle each time.

#include "platform/mfc/mfc.h"

class SingleLineEdit : public CEdit {
public:
    SingleLineEdit() = default;
    ~SingleLineEdit() override = default;

    /// Deletes the object once its window is gone.
    BYTE m_bAutoDelete = FALSE;

protected:
    void PostNcDestroy() override;
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    DECLARE_MESSAGE_MAP()
};
