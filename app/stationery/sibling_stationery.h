#pragma once

// Copying stationery from the sibling programs: the invoicing program's versions 3 to 9 keep
// "daten/papier0.txt" to "daten/papier7.txt" (below the client folder from version 7 on), the club
// program one "daten/papier.txt". A copy puts the sibling's files, in the order found, into the
// own "papier0.txt", "papier1.txt", ... so the sibling's files 0 and 2 become the own slots 0 and
// 1; own files past those copied stay as they are. Nothing here shows a window: the stationery
// page runs these steps with its message boxes in between, in this order:
//
//     const SiblingCopyCommand* pCopy = FindSiblingCopyCommand(nID);      // or SiblingCopyForVersion
//     if (!IsSiblingFolderKnown(*pCopy))        box LoadVersionText(pCopy->nNotFoundId, v), info; end
//     files = ListSiblingStationery(*pCopy);
//     if (files.empty())                        box LoadVersionText(IDS_COPY_NO_STATIONERY, v), info; end
//     if (asking && pCopy->nQuestionId != 0)    box LoadVersionText(pCopy->nQuestionId, v) with
//                                               pCopy->nQuestionStyle; anything but IDOK ends
//     bDone = CopySiblingStationery(files, &strFailed);        ShowFileError(strFailed) at once if not
//     ReloadPapierSlots();
//     if (bDone && pCopy->bPicturesAbsolute)
//         bDone = MakeSiblingPicturesAbsolute(*pCopy, int(files.size()), &strFailed);
//                                                               ShowFileError(strFailed) if not
//     UpdateData(FALSE), Refresh, the link;
//     if (bDone)                                box LoadVersionText(pCopy->nClosingId, v), info
//
// with v = pCopy->nVersion and info = SiblingCopyInfoStyle. The button "Kopieren" asks
// LoadVersionText(IDS_COPY_OFFER, v) with SiblingOfferQuestionStyle for v = ChooseOfferVersion()
// and on IDYES runs the copy of SiblingCopyForVersion(v) without its question. A failed copy
// leaves the own file whole (the copy writes a temporary file and renames it), so the slots
// reloaded after a failure show what the files hold.

#include <vector>

#include "platform/mfc/mfc.h"

/// Information boxes of the copies: the closing messages and the ends for a missing sibling.
inline constexpr UINT SiblingCopyInfoStyle = MB_OK | MB_ICONINFORMATION;
/// The OK/Cancel question before a copy from the drop-down; only IDOK goes on.
inline constexpr UINT SiblingCopyQuestionStyle = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
/// The button's Yes/No question (IDS_COPY_OFFER); only IDYES goes on.
inline constexpr UINT SiblingOfferQuestionStyle = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;

/// One copy command of the stationery page: where its files come from and the boxes around it.
struct SiblingCopyCommand {
    /// The command id (ID_COPY_BELVANO3 ... ID_COPY_BELVANO9, ID_COPY_GREMVO).
    UINT nCommand;
    /// The invoicing version whose digit the texts show; 0 for the club program.
    int nVersion;
    /// The sibling's folder (the client folder for versions 7 and 9) followed by rel, "/" between
    /// names; empty while the program has no folder here, whatever rel is. Never a forced lookup.
    CString (*pfnFolder)(const char* pszRel);
    /// The box for a program without a folder: IDS_COPY_NOT_FOUND or IDS_GREMVO_NOT_FOUND.
    UINT nNotFoundId;
    /// The question before the copy (IDS_COPY_QUESTION, IDS_GREMVO_QUESTION), asked with
    /// SiblingCopyQuestionStyle.
    UINT nQuestionId;
    UINT nQuestionStyle;
    /// Whether bare picture names become paths into the sibling's "bilder" after the copy.
    BOOL bPicturesAbsolute;
    /// The box after a copy without failure: IDS_COPY_DONE, IDS_COPY_DONE_SIBLING, IDS_GREMVO_DONE.
    UINT nClosingId;
};

/// The row of a copy command; nullptr for any other id.
const SiblingCopyCommand* FindSiblingCopyCommand(UINT nCommand);
/// The row of the drop-down's copy from an invoicing version (3 to 7 and 9); nullptr for another.
const SiblingCopyCommand* SiblingCopyForVersion(int nVersion);

/// TRUE while the command's program has a folder here.
BOOL IsSiblingFolderKnown(const SiblingCopyCommand& copy);
/// The sibling's stationery files that exist (an entry that is not a folder), in the order of
/// their numbers 0 to 7, or the club program's one file; empty without a folder.
std::vector<CString> ListSiblingStationery(const SiblingCopyCommand& copy);
/// Copies the j-th file to the own "papier%d.txt" with j, replacing it. Stops at the first file
/// that fails: FALSE with *pstrFailedFile the own file that was being written and the last error
/// still the copy's, for ShowFileError at once; the files before it are copied, the ones after it
/// and the own file itself untouched.
BOOL CopySiblingStationery(const std::vector<CString>& files, CString* pstrFailedFile);
/// Turns the bare picture names of the nCopied own files just copied (0 to nCopied - 1) into the
/// sibling's pictures: every new-form picture named by one plain path component (not empty, "."
/// or "..", no separator, no control byte) becomes copy.pfnFolder("bilder/" + name); any other
/// name stays as the file holds it. Only a file in which a name changed is saved, and then its
/// slot is loaded again. Own files past those copied are left alone, as the copy leaves them. The
/// files are read rather than the slots, since for an invoicing source 8 to 12 the slots hold that
/// sibling's stationery, not the copies. FALSE at the first save that fails, with *pstrFailedFile
/// the own file and the last error still the save's; that file keeps its old contents.
BOOL MakeSiblingPicturesAbsolute(const SiblingCopyCommand& copy, int nCopied, CString* pstrFailedFile);

/// The translated message with the version's digit: every "3" of IDS_COPY_NOT_FOUND,
/// IDS_COPY_NO_STATIONERY, IDS_COPY_QUESTION and IDS_COPY_OFFER, every "4" of
/// IDS_COPY_DONE_SIBLING, becomes the digit of nVersion (3 to 9); any other message as it is.
CString LoadVersionText(UINT nId, int nVersion);

/// The invoicing version (3 to 9) whose stationery the page offers to take over by itself, or 0:
/// the newest of 9 down to 3 whose folder is known, when its (client) folder holds stationery and
/// none of the own files 0 to 7 exists. Versions 8 and 9 always have a folder, so this is 9 or 0.
int FindSiblingStationery();
/// TRUE when the club program's stationery file exists and the own "papier0.txt" does not.
BOOL HasGremvoStationery();
/// The version the button "Kopieren" copies from: the newest of 6, 5, 4 and 3 whose folder holds
/// stationery; without one the newest of them with a folder, else 3 (whose copy then ends in the
/// box for a missing program).
int ChooseOfferVersion();
