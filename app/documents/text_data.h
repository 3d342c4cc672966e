#pragma once

// The record of one document in the store "documents.vdt" of the data folder. The document's
// text is not in the record: it lies in its own RTF file (the body) in the data folder, named by
// m_fileName.

#include "platform/mfc/mfc.h"

#include "framework/base/date_value.h"
#include "framework/base/var_data.h"

/// A document's title, body file name, rubric, stationery slot and dates.
class CTextData : public CVarData {
public:
    static constexpr int ObjectType = 11;

    /// An initialised record (see Init).
    CTextData();

    /// Clears the record part, empties title and file name, puts the document into rubric 0 and
    /// stationery slot 0, and dates it today.
    void Init() override;
    /// Title and file name as NUL-terminated texts, then rubric (int32), created date, stationery
    /// slot (int32) and changed date (each date one dword day | month << 8 | year << 16).
    void Serialize(CVarStream& s) override;

    CString GetTitle() const { return m_title; }
    void SetTitle(const char* pszTitle) { m_title = pszTitle; }
    /// The body file's name in the data folder, without a folder part.
    CString GetFileName() const { return m_fileName; }
    void SetFileName(const char* pszName) { m_fileName = pszName; }
    CDateValue GetCreatedDate() const { return m_created; }
    CDateValue GetChangedDate() const { return m_changed; }

    CString m_title;
    CString m_fileName;
    /// The catalogue rubric 0..199; -1 after its rubric was deleted for "no rubric"; any other
    /// value belongs to no rubric.
    int m_rubric = 0;
    CDateValue m_created;
    /// The stationery slot: -1 none, 0..7 a slot; readers take a value above 7 as slot 0.
    int m_papier = 0;
    /// The day of the last save.
    CDateValue m_changed;
};
