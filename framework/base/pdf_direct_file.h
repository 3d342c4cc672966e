#pragma once

// An existing PDF file opened by handle for page access without loading it as a document, and
// printed page by page. The destructor closes the handle. While the PDF library is absent every
// operation fails without calling into it: Open FALSE, PageSize 0 x 0, RenderPage and Print FALSE.

#include "platform/mfc/mfc.h"

class CPdfDirectFile {
public:
    CPdfDirectFile() = default;
    CPdfDirectFile(const CPdfDirectFile&) = delete;
    CPdfDirectFile& operator=(const CPdfDirectFile&) = delete;
    ~CPdfDirectFile();

    /// Opens the file, found as every file of the program is. TRUE at once while a handle is open,
    /// even for another path (that file stays the one open); FALSE while the library is absent or
    /// for a file that does not open.
    BOOL Open(const char* pszPath);
    /// Closes the handle, if one is open.
    void Close();
    BOOL IsOpen() const { return m_nHandle > 0; }

    /// The pages of the open file, 0 without one.
    int PageCount();
    /// The size in points of page nPage (from 1) as displayed, each truncated; 0 x 0 without a
    /// handle or for a page outside the file.
    CSize PageSize(int nPage);
    /// Draws page nPage (from 1) at the DC's device origin at nDpi / 72 device pixels per point;
    /// on a printer DC through the library's printing path. FALSE without a handle or for a page
    /// outside the file.
    BOOL RenderPage(CDC* pDC, int nPage, int nDpi);

    /// Prints the file after the print dialog, one printer page per page, in portrait (which the
    /// application's printer defaults keep), each page as wide as the printable width from the
    /// printable area's top-left. Page numbers can be chosen when the file has more than one page.
    /// FALSE without pages (no dialog is shown then), on cancel, or when the job failed, which
    /// leaves no job behind.
    BOOL Print(CWnd* pParent);

    /// The library's handle of the open file, 0 when none is open.
    int m_nHandle = 0;
};
