#pragma once

// CReBarCtrl: thin members over the "ReBarWindow32" messages.

#include "platform/mfc/afx_ids.h"
#include "platform/mfc/rect.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/controls/rebar.h"

/// A "ReBarWindow32" control.
class CReBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CReBarCtrl)
public:
    using CWnd::Create; // the generic form stays callable beside the control's own
    CReBarCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    /// uBand -1 appends.
    BOOL InsertBand(UINT uBand, REBARBANDINFOA* prbbi);
    BOOL DeleteBand(UINT uBand);
    UINT GetBandCount() const;
    BOOL GetBandInfo(UINT uBand, REBARBANDINFOA* prbbi) const;
    BOOL SetBandInfo(UINT uBand, REBARBANDINFOA* prbbi);
    /// The index of the band with the id, -1 when there is none.
    int IDToIndex(UINT uBandID) const;
    BOOL GetRect(UINT uBand, LPRECT prc) const;
    BOOL ShowBand(UINT uBand, BOOL fShow = TRUE);
    UINT GetBarHeight() const;
    UINT GetRowCount() const;
    UINT GetRowHeight(UINT uRow) const;
};
