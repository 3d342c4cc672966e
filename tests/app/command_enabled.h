#pragma once

// The enabled state a command target's update handler gives a command, as the idle update or a
// posted command would ask for it.

#include "platform/mfc/mfc.h"

namespace app_test {

/// TRUE unless the target's update handler for the command disables it (or the target has a
/// handler that leaves it enabled, or none).
inline BOOL CommandEnabled(CCmdTarget& target, UINT nCommand)
{
    struct State : CCmdUI {
        BOOL bEnabled = TRUE;
        void Enable(BOOL bOn = TRUE) override { bEnabled = bOn; }
    } state;
    state.m_nID = nCommand;
    target.OnCmdMsg(nCommand, CN_UPDATE_COMMAND_UI, &state, nullptr);
    return state.bEnabled;
}

} // namespace app_test
