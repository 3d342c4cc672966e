#pragma once

// The choice before the contact list prints the current letter: as a serial letter, one copy
// for every marked contact, or as a single document for one contact, with the letter's first
// page beside the choice. The dialog only asks; PrintLetterForContacts asks and prints.

#include <vector>

#include "platform/mfc/mfc.h"

#include "app/contacts/contact_list_rules.h"
#include "app/contacts/kontakt_data.h"
#include "app/output/preview_ctrl.h"
#include "framework/ui/new_dialog.h"
#include "resources/resource.h"

/// Run modally with m_contact loaded by the caller; after IDOK m_bSingleDocument tells the
/// choice. Either choice ends the dialog with IDOK, the cancel button with IDCANCEL.
class CRundbriefDlg : public CNewDialog {
    DECLARE_DYNAMIC(CRundbriefDlg)

public:
    explicit CRundbriefDlg(CWnd* pParent);
    enum { IDD = IDD_RUNDBRIEF };

    /// The contact the single document is for; its address shows under that choice.
    CKontaktData m_contact;
    /// The current letter's first page; the dialog only points at the letter.
    CPreviewCtrl m_Preview;
    /// TRUE for the single document, FALSE for the serial letter; TRUE until chosen.
    BOOL m_bSingleDocument = TRUE;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSerialLetter();
    afx_msg void OnSingleDocument();
    DECLARE_MESSAGE_MAP()
};

/// The current letter printed from the contact list: the choice (parent pParent) for contact
/// dwFirstId, or without one for the current contact while a source is set, then the print of
/// PrintLetterForChoice. TRUE when a job was sent; FALSE on cancel in either dialog or when
/// printing failed.
BOOL PrintLetterForContacts(CWnd* pParent, DWORD dwFirstId, const std::vector<ContactListRow>& rows);
