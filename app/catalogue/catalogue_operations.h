#pragma once

// What the catalogue page does to the document store and the body files, without a window: counts
// per rubric, the documents of a rubric, moving documents between rubrics, deleting documents with
// their bodies and pasting a copy. Each operation works on the store given (the program's default
// store, or a test's), needs one scan of its records at most, and returns what changed, from
// which the page updates its rows. Records another process deleted meanwhile are passed over.

#include <array>
#include <optional>
#include <vector>

#include "app/catalogue/rubric_item_data.h"
#include "framework/base/date_value.h"
#include "framework/base/var_base.h"
#include "platform/mfc/mfc.h"

class CTextDocument;

/// The documents per rubric slot 0..199, and every document at RubricSlotExtra (200).
using RubricCounts = std::array<int, RubricSlotCount + 1>;

/// One document as the catalogue lists it.
struct CatalogueDocument {
    DWORD m_dwId = 0;
    CString m_title;
    int m_rubric = 0;
    CDateValue m_changed;
};

/// The counts and the documents of one rubric, from one scan.
struct CatalogueScan {
    RubricCounts m_counts {};
    /// In store order.
    std::vector<CatalogueDocument> m_documents;
    /// FALSE when the scan ended through an error: what it found so far.
    BOOL m_bComplete = TRUE;
};

/// Counts every document and lists those of the rubric: a slot 0..199, or RubricSlotExtra for
/// every document; any other value lists none.
CatalogueScan ScanCatalogue(CVarBase& store, int nRubric);

/// The documents moved to another rubric.
struct RubricMove {
    std::vector<DWORD> m_moved;
    /// Records that did not take the change: they keep their rubric.
    std::vector<DWORD> m_failed;
};

/// Gives every document of rubric nFrom the rubric nTo, found by a fresh scan, so a count shown
/// before never decides which documents move.
RubricMove ReassignRubric(CVarBase& store, int nFrom, int nTo);

/// How moving one document ended.
enum class DocumentMoveResult {
    Moved,
    /// The document was in that rubric already.
    Unchanged,
    /// No such record (deleted meanwhile, or id 0).
    Missing,
    /// The record did not take the change.
    SaveFailed,
};

/// Stores the rubric in the document's record; any value is stored, RubricSlotExtra among them,
/// which takes the document out of every rubric.
DocumentMoveResult MoveDocumentToRubric(CVarBase& store, DWORD dwId, int nRubric);

/// What deleting documents did.
struct DocumentDeletion {
    std::vector<DWORD> m_deleted;
    /// Records that could not be deleted (locked, or gone already); their bodies stay.
    std::vector<DWORD> m_kept;
    /// Body files removed from the data folder.
    std::vector<CString> m_removedBodies;
    /// Body files kept because a remaining record names them too.
    std::vector<CString> m_sharedBodies;
};

/// Deletes each record first and then its body, so a record never points at a body that is gone;
/// a body that another live record names (in any letter case) stays. One scan of the store after
/// the records are gone finds those names. A body that cannot be removed stays on disk.
DocumentDeletion DeleteDocuments(CVarBase& store, const std::vector<DWORD>& ids);

/// After DeleteDocuments: a deleted current document loses its record id and file name, keeping
/// its text and modified flag, so that its next save asks for a title instead of failing. TRUE
/// when the document was among the deleted (the caller refreshes the side bar).
BOOL DetachDeletedDocument(CTextDocument& document, const DocumentDeletion& deletion);

/// The rubric a pasted copy is proposed in: the catalogue's current rubric when it is a slot,
/// else the copied document's.
int PasteRubric(int nCurrentRubric, int nCopiedRubric);

/// Makes a copy of the document under a body file name the caller reserved (ReserveBodyFileName):
/// the body goes through memory into the reserved file, and the new record takes the title, the
/// rubric, that name, today's dates and the source's stationery slot. The new document; nothing,
/// with the reserved file removed, when the source record or its body cannot be read, or the body
/// or the record cannot be written.
std::optional<CatalogueDocument> PasteDocumentCopy(CVarBase& store, DWORD dwSourceId, const char* pszTitle,
                                                   int nRubric, const char* pszReservedName);
