#pragma once

// The page of a slot whose own page is not built yet: the tab header with its line and the
// caption bar's "Zurück" and "Info", so that the user can move between all seven pages.

#include "platform/mfc/mfc.h"

#include "app/pages/main_child_dlg2.h"

class CPlaceholderPage : public CMainChildDlg2 {
public:
    /// The placeholder of page nPageId, whose tab it selects.
    explicit CPlaceholderPage(int nPageId);

    int GetPageId() const { return m_nPageId; }

protected:
    BOOL OnInitDialog() override;

private:
    int m_nPageId;
};
