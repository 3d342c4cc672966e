#pragma once

// Page 4 of the main window: one stationery slot at a time, its name as the title with paging
// arrows, its first page and its following pages side by side. Which slot the page shows is its
// own, g_PapierSlot, and outlives the page; the link of the page head names the current
// document's stationery, and choosing from it here only switches the slot shown. The page reads
// every slot anew whenever it opens, so a stationery that a sibling program changed shows as it
// is now; an edit is saved as soon as the editor closes with OK.
//
// Stationery that the contact source reads from an invoicing program (PapierInvoicingSource) is
// shown, never edited here: an edit would go to the own file, which that source never reads.
//
// The first opening that finds a sibling program's stationery and none of the own offers once to
// copy it; the settings remember the offer ("PapierHinweis"), not its answer.
//
// The page knows no main window and no document: whenever the document's stationery link may
// name something else (the page opened, a slot renamed or replaced), it sends
// ID_PAPER_LINK_CHANGED with its window, and the main window shows the link anew.

#include "app/pages/main_child_dlg2.h"
#include "framework/base/page_document.h"
#include "framework/controls/new_dc_preview.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"

struct SiblingCopyCommand;

/// The slot the stationery page shows, 0 to 7; 0 at the start, then kept for the run.
extern int g_PapierSlot;

/// The command by which the page, when it opens, offers to take over a sibling program's
/// stationery: the copy from Gremvo when Gremvo's folder is known and holds stationery that the
/// own slot 0 lacks (and then nothing else, whether offered or not), otherwise the "Kopieren"
/// button when Belvano 3 to 6 (nSiblingVersion) holds stationery and the own folder none. 0 for
/// no offer, and always once the offer was made (bOfferPending FALSE).
UINT SiblingStationeryOffer(BOOL bGremvoKnown, BOOL bGremvoStationery, int nSiblingVersion, BOOL bOfferPending);

class CPapierDlg : public CMainChildDlg2 {
public:
    CPapierDlg();
    ~CPapierDlg() override;

    enum { IDD = IDD_PAPIER };

    /// Shows slot g_PapierSlot as its record stands: the name in the title (with the edit link
    /// where editing is offered), the first page and the second page in the previews.
    void Refresh();

    /// The first page of the slot, and its following pages as the second page shows them.
    CNewDCPreview m_FirstPreview;
    CNewDCPreview m_NextPreview;
    CPageDocument m_FirstPage;
    CPageDocument m_NextPage;

protected:
    BOOL OnInitDialog() override;

    /// An arrow of the title pages through the slots, stopping at the first and the last; the
    /// title's link edits the slot.
    afx_msg void OnTitleClick();
    /// The eight slots offered below the stationery link; a choice becomes the slot shown.
    afx_msg void OnChooseSlot();
    /// The editor on the slot as its file holds it: OK saves it (a failed save is reported),
    /// Cancel reads the file again so nothing of the edit stays.
    afx_msg void OnEdit();
    afx_msg void OnUpdateEdit(CCmdUI* pCmdUI);
    /// Prints the first page of the slot as its file holds it; nothing when the file does not
    /// open.
    afx_msg void OnPrint();
    /// Printing here prints the slot, whatever the main window's state for the letter.
    afx_msg void OnUpdatePrint(CCmdUI* pCmdUI);

    // Copies of a sibling program's stationery (papier_dlg_copy.cpp).
    /// The drop-down's copies from an invoicing version or from Gremvo, each after its question.
    afx_msg void OnCopyCommand(UINT nID);
    /// The button "Kopieren": asks whether to take over the stationery of the invoicing version
    /// that has some, and copies it without a further question.
    afx_msg void OnCopyOffer();
    DECLARE_MESSAGE_MAP()

private:
    /// Asks the main window to show the document's stationery link anew.
    void TellPaperLinkChanged();
    /// Copies a sibling's stationery into the own slots with the boxes around it: the end for a
    /// missing program or missing stationery, the question when bAsk, the copy, the closing
    /// message. A failed file is reported at once and ends the copy without the closing message;
    /// the page shows what the files hold in any case.
    void CopyFromSibling(const SiblingCopyCommand& copy, BOOL bAsk);
    /// Makes the offer of SiblingStationeryOffer once per data folder: posts its command and
    /// notes in the settings that it was made.
    void OfferSiblingStationery();
};
