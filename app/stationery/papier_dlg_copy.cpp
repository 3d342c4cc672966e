// The stationery page's copies of a sibling program's stationery: the drop-down's commands and
// the button "Kopieren". The steps are sibling_stationery's and show nothing; the page puts its
// boxes between them and shows the slots afterwards.

#include <vector>

#include "app/stationery/papier.h"
#include "app/stationery/papier_dlg.h"
#include "app/stationery/sibling_stationery.h"
#include "framework/base/file_error.h"
#include "framework/ui/uni_box_dlg.h"

void CPapierDlg::OnCopyCommand(UINT nID)
{
    // An id without a copy command does nothing.
    if (const SiblingCopyCommand* pCopy = FindSiblingCopyCommand(nID))
        CopyFromSibling(*pCopy, TRUE);
}

void CPapierDlg::OnCopyOffer()
{
    // The question names the version chosen here, and the copy uses that same version without
    // asking again (bAsk FALSE).
    const int nVersion = ChooseOfferVersion();
    if (UniMessageBox(LoadVersionText(IDS_COPY_OFFER, nVersion), int(SiblingOfferQuestionStyle)) != IDYES)
        return;
    if (const SiblingCopyCommand* pCopy = SiblingCopyForVersion(nVersion))
        CopyFromSibling(*pCopy, FALSE);
}

void CPapierDlg::CopyFromSibling(const SiblingCopyCommand& copy, BOOL bAsk)
{
    if (!IsSiblingFolderKnown(copy)) {
        UniMessageBox(LoadVersionText(copy.nNotFoundId, copy.nVersion), int(SiblingCopyInfoStyle));
        return;
    }
    const std::vector<CString> files = ListSiblingStationery(copy);
    if (files.empty()) {
        UniMessageBox(LoadVersionText(IDS_COPY_NO_STATIONERY, copy.nVersion), int(SiblingCopyInfoStyle));
        return;
    }
    // A command without a question id copies at once; any answer but OK ends without copying.
    if (bAsk && copy.nQuestionId != 0
        && UniMessageBox(LoadVersionText(copy.nQuestionId, copy.nVersion), int(copy.nQuestionStyle)) != IDOK)
        return;

    CString strFailed;
    BOOL bDone = CopySiblingStationery(files, &strFailed);
    if (!bDone)
        ShowFileError(strFailed);
    // The slots are reloaded even after a failed copy, so they show whatever files did arrive.
    ReloadPapierSlots();
    // Pictures are rewritten only after a complete copy, given the number of listed files.
    if (bDone && copy.bPicturesAbsolute) {
        bDone = MakeSiblingPicturesAbsolute(copy, int(files.size()), &strFailed);
        if (!bDone)
            ShowFileError(strFailed);
    }
    UpdateData(FALSE);
    Refresh();
    TellPaperLinkChanged();
    // The closing message comes only when every step succeeded, since a failure was already
    // reported.
    if (bDone)
        UniMessageBox(LoadVersionText(copy.nClosingId, copy.nVersion), int(SiblingCopyInfoStyle));
}
