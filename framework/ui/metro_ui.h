#pragma once

// The command-update object of a Metro bar: update handlers enable, check and relabel the bar's
// items through it, and a relabel also picks up a new image from the command-image map.

#include "platform/mfc/mfc.h"

/// m_pOther is the CMetroBarCtrl; m_nID names the item's command.
class CMetroUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    /// Bar items have no radio look.
    void SetRadio(BOOL bOn = TRUE) override;
    /// A new image from the command-image map first (for an item that shows one), then the label.
    void SetText(LPCSTR lpszText) override;
};
