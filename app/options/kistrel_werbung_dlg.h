#pragma once

// The notice that archiving needs the document archive Kistrel, which was not found on this
// computer, with a link to the maker's web site.

#include "framework/ui/new_dialog.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

/// Run modally; it closes only by "Schliessen".
class CKistrelWerbungDlg : public CNewDialog {
    DECLARE_DYNAMIC(CKistrelWerbungDlg)

public:
    explicit CKistrelWerbungDlg(CWnd* pParent);
    enum { IDD = IDD_KISTREL_WERBUNG };

protected:
    afx_msg void OnLink();
    DECLARE_MESSAGE_MAP()
};
