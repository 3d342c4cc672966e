#pragma once

// The command-UI object through which an image button bar asks a command target for the enabled
// and checked states of its buttons.

#include "platform/mfc/mfc.h"

class CMyImageButton;

class CMyICmdUI : public CCmdUI {
public:
    /// Sets the slot's disabled flag to !bOn.
    void Enable(BOOL bOn = TRUE) override;
    /// Sets the slot's checked flag to nCheck > 0.
    void SetCheck(int nCheck = 1) override;

    /// May be null: then nothing changes.
    CMyImageButton* m_pButton = nullptr;
    /// Set by a call that changed a flag.
    BOOL m_bChanged = FALSE;
    /// The slot of the bar; -1 none.
    int m_nSlot = -1;

private:
    /// Stores bValue in the flag, noting a change.
    void Store(BOOL& rFlag, BOOL bValue);
    /// The bar when m_nSlot names one of its slots.
    CMyImageButton* Bar() const;
};
