/*
 * Carries out the catalogue's record operations on whatever CVarBase it is handed, through
 * CStoreTextData records bound to that store. Each function either scans with ReadNext or loads by
 * id with LoadRecord, and writes back with SaveRecord or InsertRecord. Where a scan picks the
 * records to change, each record is loaded again just before it is saved, so the change applies to
 * the record as it is at that moment. Deletion first clears the in-use flag record by record. It
 * then runs one more scan for records that still name the same body files, and only then removes
 * the files.
 */
#include "app/catalogue/catalogue_operations.h"

#include <algorithm>

#include "app/documents/text_document.h"

namespace {

/// A document record of the given store rather than the default one.
class CStoreTextData : public CTextData {
public:
    // Holds a reference, so the store must outlive the record; every function here keeps its
    // records local to the call that received the store.
    explicit CStoreTextData(CVarBase& store) : m_store(store) {}
    CVarBase* GetStore() override { return &m_store; }

private:
    CVarBase& m_store;
};

// Copies only the four listed fields; the body file name and the stationery do not reach the
// catalogue row.
CatalogueDocument RowOf(const CTextData& record)
{
    return CatalogueDocument {record.m_dwId, record.m_title, record.m_rubric, record.m_changed};
}

BOOL Contains(const std::vector<DWORD>& ids, DWORD dwId)
{
    return std::find(ids.begin(), ids.end(), dwId) != ids.end();
}

// Body file names compare without regard to letter case, so "A.TXT" and "a.txt" count as one file.
BOOL ContainsNoCase(const std::vector<CString>& names, const CString& strName)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const CString& strOther) { return strOther.CompareNoCase(strName) == 0; });
}

} // namespace

CatalogueScan ScanCatalogue(CVarBase& store, int nRubric)
{
    CatalogueScan scan;
    CStoreTextData record(store);
    while (record.ReadNext()) {
        // A rubric outside 0..199, such as -1 or 200, adds to no slot but still adds to the total
        // below.
        if (IsRubricSlot(record.m_rubric))
            ++scan.m_counts[size_t(record.m_rubric)];
        // Every record counts toward the total at index RubricSlotExtra, whatever its rubric.
        ++scan.m_counts[RubricSlotExtra];
        // Example: nRubric 5 lists the records with rubric 5, 200 lists all of them, and -1 lists
        // none because -1 is no slot.
        if (nRubric == RubricSlotExtra || (IsRubricSlot(nRubric) && record.m_rubric == nRubric))
            scan.m_documents.push_back(RowOf(record));
    }
    scan.m_bComplete = !record.ScanFailed();
    return scan;
}

RubricMove ReassignRubric(CVarBase& store, int nFrom, int nTo)
{
    // Ids are gathered by a scan whose record ends with the inner block, so no save runs while the
    // scan is open.
    std::vector<DWORD> ids;
    {
        CStoreTextData record(store);
        while (record.ReadNext()) {
            if (record.m_rubric == nFrom)
                ids.push_back(record.m_dwId);
        }
    }
    RubricMove move;
    for (const DWORD dwId : ids) {
        // A record gone since the scan, or no longer in nFrom, is passed over and ends up in
        // neither m_moved nor m_failed.
        CStoreTextData record(store);
        // Loaded again, so that a change another process saved since the scan is kept.
        if (!store.LoadRecord(record, dwId) || record.m_rubric != nFrom)
            continue;
        record.m_rubric = nTo;
        (store.SaveRecord(record) ? move.m_moved : move.m_failed).push_back(dwId);
    }
    return move;
}

DocumentMoveResult MoveDocumentToRubric(CVarBase& store, DWORD dwId, int nRubric)
{
    CStoreTextData record(store);
    // Id 0 is reported Missing without any load.
    if (dwId == 0 || !store.LoadRecord(record, dwId))
        return DocumentMoveResult::Missing;
    // Returns Unchanged without a save, so a drop on the document's own rubric writes nothing.
    if (record.m_rubric == nRubric)
        return DocumentMoveResult::Unchanged;
    record.m_rubric = nRubric;
    return store.SaveRecord(record) ? DocumentMoveResult::Moved : DocumentMoveResult::SaveFailed;
}

DocumentDeletion DeleteDocuments(CVarBase& store, const std::vector<DWORD>& ids)
{
    DocumentDeletion deletion;
    // The body files of the records actually deleted, each kept once whatever its letter case.
    std::vector<CString> bodies;
    for (const DWORD dwId : ids) {
        CStoreTextData record(store);
        // Id 0, an id deleted earlier in this call, or an id that no longer loads goes to m_kept.
        // Example: ids {7, 7} give m_deleted {7} and m_kept {7}.
        if (dwId == 0 || Contains(deletion.m_deleted, dwId) || !store.LoadRecord(record, dwId)) {
            deletion.m_kept.push_back(dwId);
            continue;
        }
        // Deleting means saving the record with m_bInUse cleared; if the save fails the record
        // stays live and its body is left alone.
        record.m_bInUse = FALSE;
        if (!store.SaveRecord(record)) {
            deletion.m_kept.push_back(dwId);
            continue;
        }
        deletion.m_deleted.push_back(dwId);
        if (!record.m_fileName.IsEmpty() && !ContainsNoCase(bodies, record.m_fileName))
            bodies.push_back(record.m_fileName);
    }
    // No rescan is needed when none of the deleted records named a body file.
    if (bodies.empty())
        return deletion;

    std::vector<CString> named;
    CStoreTextData record(store);
    // Each record still read that names one of the bodies, in any letter case, marks that body as
    // still in use.
    while (record.ReadNext()) {
        if (ContainsNoCase(bodies, record.m_fileName))
            named.push_back(record.m_fileName);
    }
    // A scan that broke off may have missed a record that names a body: keep them all then.
    const BOOL bComplete = !record.ScanFailed();
    for (const CString& strBody : bodies) {
        if (!bComplete || ContainsNoCase(named, strBody)) {
            deletion.m_sharedBodies.push_back(strBody);
            continue;
        }
        // An empty path or a failed DeleteFileA leaves the body on disk and in neither result
        // list.
        const CString strPath = GetDocumentFilePath(strBody);
        if (!strPath.IsEmpty() && ::DeleteFileA(strPath))
            deletion.m_removedBodies.push_back(strBody);
    }
    return deletion;
}

BOOL DetachDeletedDocument(CTextDocument& document, const DocumentDeletion& deletion)
{
    // Id 0 means the document has no record, so it cannot be among the deleted.
    if (document.m_data.m_dwId == 0 || !Contains(deletion.m_deleted, document.m_data.m_dwId))
        return FALSE;
    document.m_data.m_dwId = 0;
    document.m_data.m_fileName.Empty();
    return TRUE;
}

int PasteRubric(int nCurrentRubric, int nCopiedRubric)
{
    // Example: a current rubric of 3 gives 3; a current rubric of -1 or 200 gives the copied
    // document's rubric.
    return IsRubricSlot(nCurrentRubric) ? nCurrentRubric : nCopiedRubric;
}

std::optional<CatalogueDocument> PasteDocumentCopy(CVarBase& store, DWORD dwSourceId, const char* pszTitle,
                                                   int nRubric, const char* pszReservedName)
{
    // The reserved path is worked out first, so every failure below can remove that file through
    // fail().
    const CString strTarget = GetDocumentFilePath(pszReservedName);
    // Removes whatever was written at the reserved path; the lambda returns nullopt, so each
    // failure ends in one statement.
    const auto fail = [&] {
        if (!strTarget.IsEmpty())
            ::DeleteFileA(strTarget);
        return std::nullopt;
    };
    CStoreTextData source(store);
    if (strTarget.IsEmpty() || dwSourceId == 0 || !store.LoadRecord(source, dwSourceId))
        return fail();
    CTextDocument body;
    // The body is read from the source's file into a CTextDocument and written to the reserved
    // file, so the copy gets a body file of its own.
    if (!body.LoadBody(GetDocumentFilePath(source.m_fileName)) || !body.SaveBody(strTarget))
        return fail();
    CStoreTextData copy(store);
    // A null title becomes an empty one.
    copy.m_title = pszTitle != nullptr ? pszTitle : "";
    copy.m_rubric = nRubric;
    copy.m_fileName = pszReservedName;
    // A copy keeps its letterhead.
    copy.m_papier = source.m_papier;
    // The record is inserted only after the body file exists, so it never names a missing body; a
    // failed insert removes the file again.
    if (!store.InsertRecord(copy, TRUE))
        return fail();
    // The caller selects the new document by the returned row's m_dwId.
    return RowOf(copy);
}
