#pragma once

// An existing PDF file loaded whole as a document of the PDF library: its first page's size, its
// pages drawn into any DC, and its outline. The object owns the library document and removes it
// when it opens another file, closes or is destroyed. While the library is absent every operation
// fails without calling into it: Open FALSE, PageSize 0 x 0, RenderPage FALSE, ReadOutline 0.

#include "framework/base/string_id_list.h"
#include "platform/mfc/mfc.h"

class CPdfFile {
public:
    CPdfFile() = default;
    CPdfFile(const CPdfFile&) = delete;
    CPdfFile& operator=(const CPdfFile&) = delete;
    ~CPdfFile();

    /// Removes a loaded document, then loads the file, found as every file of the program is
    /// (either separator; another letter case when the exact name does not exist). TRUE when it
    /// loaded; otherwise the object stays empty (no name, id 0), as it does for a missing file,
    /// one that is not a PDF file or one that needs a password.
    BOOL Open(const char* pszPath);
    /// Removes the loaded document, if any; the object is empty afterwards.
    void Close();
    BOOL IsOpen() const { return m_nDocument != 0; }

    /// The pages of the loaded document, 0 without one.
    int PageCount();
    /// Page 1's size in points as displayed (rotation applied), each truncated; 0 x 0 without a
    /// document, whatever page is asked about elsewhere.
    CSize PageSize();
    /// Draws page nPage (from 1) at the DC's device origin at nDpi / 72 device pixels per point,
    /// clipped like any drawing on the DC. FALSE without a document or for a page outside the file.
    BOOL RenderPage(CDC* pDC, int nPage, int nDpi);
    /// Empties both lists and fills them with the outline flattened depth-first in document order:
    /// each title in the ANSI code page ("?" for characters it lacks) with the page it goes to, 0
    /// for an item that goes to no page. The number of entries.
    int ReadOutline(StringIdList& outline);

    /// The path the document was loaded from, empty when none is loaded.
    CString m_strFileName;
    /// The library's id of the loaded document, 0 when none is loaded.
    int m_nDocument = 0;

private:
    /// Makes the loaded document the library's selected one, which its page and outline functions
    /// work on; FALSE without a document or library.
    BOOL SelectDocument();
};
