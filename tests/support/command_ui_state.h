#pragma once

// What the update handlers on a window's command route give a command, as the idle update asks
// for it.

#include "platform/mfc/mfc.h"

namespace test_support {

struct CommandUiState {
    int nEnabled = -1; ///< 1, 0, or -1 when no handler ran
    int nChecked = -1; ///< the check mark set, -1 when none was set
};

/// bDisableIfNoHandler as the idle update of a bar's buttons asks: a command nobody handles is
/// disabled.
inline CommandUiState CommandUiStateOf(CCmdTarget* pTarget, UINT nId, BOOL bDisableIfNoHandler = FALSE)
{
    struct Spy : CCmdUI {
        CommandUiState state;
        void Enable(BOOL bOn) override { state.nEnabled = bOn ? 1 : 0; }
        void SetCheck(int nCheck) override { state.nChecked = nCheck; }
    } spy;
    spy.m_nID = nId;
    spy.DoUpdate(pTarget, bDisableIfNoHandler);
    return spy.state;
}

} // namespace test_support
