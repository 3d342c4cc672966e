#pragma once

#include "platform/mfc/mfc.h"

/// The press of a control that takes the mouse capture itself, from button-down to release.
/// A press whose capture goes elsewhere ends without a command: otherwise a later release could
/// post a command nobody pressed, or the control would stay lit and deaf to moves. The control
/// clears bCaptured before its own ReleaseCapture, so that the WM_CAPTURECHANGED it causes is not
/// taken for a loss.
struct CapturedPress {
    BOOL bCaptured = FALSE;
    /// The item under the press; -1 none.
    int nPressed = -1;
    /// The item shown hot; -1 none.
    int nHover = -1;

    /// For WM_CAPTURECHANGED: ends the press when another window took the capture from pSelf.
    /// TRUE when a press ended, so that the control repaints.
    BOOL EndIfLost(const CWnd* pSelf, const CWnd* pNewCapture)
    {
        if (!bCaptured || pNewCapture == pSelf)
            return FALSE;
        End();
        return TRUE;
    }

    /// For WM_CANCELMODE: ends any press. TRUE when one ended, so that the control repaints.
    BOOL EndOnCancel()
    {
        if (!bCaptured && nPressed < 0)
            return FALSE;
        End();
        return TRUE;
    }

    void End()
    {
        bCaptured = FALSE;
        nPressed = -1;
        nHover = -1;
    }
};
