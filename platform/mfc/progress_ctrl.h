#pragma once

// CProgressCtrl: the MFC wrapper of a "msctls_progress32" control.

#include "platform/mfc/wnd.h"
#include "platform/win32/controls/progress.h"

/// A progress bar.
class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CProgressCtrl() = default;

    /// dwStyle: WS_* plus PBS_SMOOTH.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    /// A 16-bit range.
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const;
    /// Returns the previous position.
    int SetPos(int nPos);
    /// Moves by nPos; returns the previous position.
    int OffsetPos(int nPos);
    /// Returns the previous step.
    int SetStep(int nStep);
    /// Returns the previous position.
    int StepIt();
};
