#pragma once

// The command-update object of the command-group panel: an update handler's Enable sets the
// entry's state; checks and texts are not shown there.

#include "platform/mfc/mfc.h"

class CGroupCtrl2;

class CGroupBtCmdUI : public CCmdUI {
public:
    /// Sets the entry's enabled state and m_bChanged when the value differs; nothing for an
    /// entry that does not exist.
    void Enable(BOOL bOn = TRUE) override;

    CGroupCtrl2* m_pGroups = nullptr;
    /// Set by a call that changed an entry.
    BOOL m_bChanged = FALSE;
    /// The entry being updated.
    int m_nItem = -1;
};
