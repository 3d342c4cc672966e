#pragma once

// An open document: its record, its body (the RTF text exactly as the editor streams it out),
// the mail-merge lines of the next output and whether it changed since the last load or save.
// The program has one current document; previews of other records keep documents of their own.

#include "platform/mfc/mfc.h"

#include "app/documents/text_data.h"

class CRenderPageSink;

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

    // ---- output (text_document_render.cpp, text_document_pdf.cpp) ----
    /// Merges the placeholders, lays the letter out on A4 pages in the stationery's margins and
    /// draws pages nFromPage..nToPage (from 0; nToPage -1 is the last, nFromPage -1 draws
    /// nothing) with the stationery underneath. Scaled output fits each page into the rectangle
    /// of a screen or canvas DC and shows the first merge line only; a page past the end shows
    /// that page's stationery alone. Unscaled output prints one printer page per page, for every
    /// merge line, into a printer DC between StartDoc and EndDoc. crFrame frames each page.
    /// Returns the page count of the last merge line rendered, 0 on failure.
    int RenderPages(CDC* pDC, int nFromPage, int nToPage, BOOL bScaled, COLORREF crFrame, int left, int top, int right,
                    int bottom);
    /// The scaled rendering of every page, each drawn into the DC that the sink gives for it.
    int RenderPages(CRenderPageSink& sink, CDC* pFirstPageDC, COLORREF crFrame, int left, int top, int right,
                    int bottom);
    /// The page count of the first merge line (or of the plain letter); 0 without a main window.
    int CountPages();
    /// Shows the print dialog and prints every merge line's letter with the chosen pages. TRUE
    /// when the job was sent; FALSE on cancel, without a printer, or when printing failed, which
    /// then cancels the job.
    BOOL Print(CWnd* pParent);
    /// Writes the first merge line's letter as an A4 PDF with the outline markers as bookmarks.
    /// With bAsk, or an empty path, the user chooses the file, pszPath (or "document.pdf")
    /// proposed. TRUE when the file was written; FALSE on cancel, without the PDF library, or
    /// when writing failed, which leaves an existing file as it was. Shows no message: when
    /// writing failed, *pstrFailedFile (if given) names the file and the thread's last error
    /// says why, for the caller's report; otherwise it is left empty.
    BOOL ExportPdf(const char* pszPath, BOOL bAsk, CString* pstrFailedFile = nullptr);

    /// Bodies move between disk and memory in pieces of this size.
    static constexpr UINT BodyChunkSize = 60000;
    /// The body's memory grows in steps of this size.
    static constexpr UINT BodyGrowBytes = 1024;

    CTextData m_data;
    CMemFile m_body {BodyGrowBytes};
    /// One contact a line, fields separated by ";"; empty for a plain document.
    CStringArray m_mergeLines;
    BOOL m_modified = FALSE;

private:
    /// RenderPages with an optional sink that gives each drawn page of a scaled rendering its DC.
    int RenderPagesTo(CDC* pDC, CRenderPageSink* pSink, int nFromPage, int nToPage, BOOL bScaled, COLORREF crFrame,
                      int left, int top, int right, int bottom);
};

/// The program's current document, empty at first use, destroyed at program exit.
CTextDocument* GetCurrentDocument();

/// The longest body file name, in bytes as the file system stores it (UTF-8): the most a Linux
/// file system keeps in one name.
inline constexpr int MaxBodyFileNameBytes = 255;

/// The full path of a body file in the data folder. Records come from a shared store and from
/// restored backups, so a name that could reach outside the data folder (a folder separator,
/// a drive colon, "..", a control byte), an empty name or one longer than MaxBodyFileNameBytes
/// (which no save could ever write) gives an empty path, which loads nothing and is never
/// written.
CString GetDocumentFilePath(const char* pszFileName);

/// The longest stem MakeFileNameFromTitle gives: "stem_NNNNN.rtf" then stays within the 79-byte
/// file names that backups keep, which would otherwise cut a long name and lose its record.
inline constexpr int MaxBodyFileStem = 64;

/// The stem of a new body file's name from a document title (Windows-1252): letters, digits and
/// "-_()[]" kept, the German umlauts and sharp s spelt out ("ae", "ss"), a few accented letters
/// reduced to their base letter, every other byte dropped; at most MaxBodyFileStem bytes, and
/// "document" when nothing is left.
CString MakeFileNameFromTitle(const char* pszTitle);
