#pragma once

// An open document: its record, its body (the RTF text exactly as the editor streams it out),
// the mail-merge lines of the next output and whether it changed since the last load or save.
// The program has one current document; previews of other records keep documents of their own.

#include "platform/mfc/mfc.h"

#include "app/documents/text_data.h"

/// A document with its record and its body in memory.
class CTextDocument {
public:
    CTextDocument() = default;
    CTextDocument(const CTextDocument&) = delete;
    CTextDocument& operator=(const CTextDocument&) = delete;

    /// Wherever a record is expected, the document's record stands for it.
    operator CTextData&() { return m_data; }

    /// Empties record and body and clears the modified flag; the merge lines stay, so an output
    /// prepared before still merges them.
    void Clear();
    /// Replaces the body by the file's bytes and clears the modified flag. FALSE, without a
    /// message, when the file does not open (an empty path included); FALSE after the file-error
    /// box when reading fails midway, the body then holding what was read.
    BOOL LoadBody(const char* pszPath);
    /// Replaces the file by the body at once and clears the modified flag. FALSE, with the file
    /// left as it was byte for byte and the flag unchanged, when the file cannot be replaced (an
    /// empty path included); the caller reports it.
    BOOL SaveBody(const char* pszPath);

    /// Bodies move between disk and memory in pieces of this size.
    static constexpr UINT BodyChunkSize = 60000;
    /// The body's memory grows in steps of this size.
    static constexpr UINT BodyGrowBytes = 1024;

    CTextData m_data;
    CMemFile m_body {BodyGrowBytes};
    /// One contact a line, fields separated by ";"; empty for a plain document.
    CStringArray m_mergeLines;
    BOOL m_modified = FALSE;
};

/// The program's current document, empty at first use, destroyed at program exit.
CTextDocument* GetCurrentDocument();

/// The full path of a body file in the data folder. Records come from a shared store and from
/// restored backups, so a name that could reach outside the data folder (a folder separator,
/// a drive colon, "..", a control byte) or an empty name gives an empty path, which loads
/// nothing and is never written.
CString GetDocumentFilePath(const char* pszFileName);
