#pragma once

// A page document written as a PDF file through the e-invoice library (dyna_pdf_api.h): the pages
// are drawn into an in-memory document, the invoice XML is embedded as the file's associated
// invoice, and the finished file gets a colour output intent once the library's conformance check
// accepts it. The result is the whole file as Base64 text, empty when anything failed, so that the
// caller writes a file only for a complete document.

#include "framework/base/dyna_pdf_api.h"
#include "framework/base/uni_array.h"
#include "platform/mfc/mfc.h"

/// The invoice profiles a page document names for its XML.
enum DynaPdfInvoiceProfile {
    DYNA_PDF_INVOICE_ZUGFERD = 0,
    DYNA_PDF_INVOICE_FACTUR_X = 1,
    DYNA_PDF_INVOICE_XRECHNUNG = 2,
};

/// What the writer's document claims to conform to.
enum DynaPdfConformance {
    DYNA_PDF_CONFORMANCE_NONE = 0,
    DYNA_PDF_CONFORMANCE_PLAIN = 1,
    DYNA_PDF_CONFORMANCE_INVOICE = 2,
};

/// What a writer's document is doing.
enum DynaPdfWriterState {
    DYNA_PDF_NOTHING = 0,
    DYNA_PDF_DOCUMENT_OPEN = 1,
    DYNA_PDF_PAGE_OPEN = 2,
};

/// The largest invoice XML the writer embeds, in bytes.
inline constexpr ULONGLONG DYNA_PDF_MAX_INVOICE_BYTES = 16ull * 1024 * 1024;

class CDynaPdfWriter {
public:
    /// Answers a library error with TRUE to abort the document, FALSE to go on; the message is the
    /// library's.
    using AbortQuestion = BOOL (*)(const char* pszMessage);

    CDynaPdfWriter() = default;
    CDynaPdfWriter(const CDynaPdfWriter&) = delete;
    CDynaPdfWriter& operator=(const CDynaPdfWriter&) = delete;
    /// Frees the library's instance.
    ~CDynaPdfWriter();

    /// Installs the question that every library error asks and returns the one it replaces; a
    /// null question restores the default, which aborts without asking, as nobody can answer
    /// where the program runs without windows.
    static AbortQuestion SetAbortQuestion(AbortQuestion pQuestion);

    /// Starts an in-memory document of pages nWidth x nHeight points with its first page open.
    /// FALSE while the library is absent or when it cannot start one.
    BOOL Open(int nWidth, int nHeight);
    /// Ends the open page, if any, and opens the next. FALSE on failure.
    BOOL NewPage();
    /// A page for the drawing calls: the open one, or a new one after imported pages. FALSE when
    /// none can be had.
    BOOL NeedPage();
    /// Ends the open page, if any. FALSE on failure.
    BOOL EndPage();

    /// Embeds the invoice XML file under the profile's standard name, associated with the whole
    /// document, and turns the document into that profile's e-invoice. The file must be a
    /// readable regular file of at most DYNA_PDF_MAX_INVOICE_BYTES, and the library must take its
    /// XML; FALSE otherwise, and the document is then not written.
    BOOL AttachInvoice(const char* pszFileName, int nProfile);
    /// Runs the library's conformance check of an e-invoice or plain conforming document and adds
    /// the output intent its answer asks for, from the program folder. FALSE, and the document is
    /// not written, when the check refuses or the profile cannot be added.
    BOOL AddOutputIntent();
    /// The finished file as Base64 text: the text kept from an earlier Close, else the output
    /// intent added, the document finished and taken from the library, and the instance freed.
    /// Empty on any failure.
    CString Close();

    /// The instance's library table.
    DynaPdfApi& Api() const { return *m_pApi; }

    /// The library's instance while a document is written.
    DynaPdf* m_pPdf = nullptr;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    /// The picture files; a picture's position in it is its PDF image index.
    Uni::StringArray m_Images;
    /// A DynaPdfWriterState.
    int m_nState = DYNA_PDF_NOTHING;
    double m_dLineWidth = 1.0;
    COLORREF m_crFill = 0;
    COLORREF m_crStroke = 0;
    CString m_strFont;
    int m_nFontSize = 0;
    /// A DynaPdfConformance.
    int m_nConformance = DYNA_PDF_CONFORMANCE_NONE;
    /// A DynaPdfInvoiceProfile, read while the conformance is DYNA_PDF_CONFORMANCE_INVOICE.
    int m_nInvoiceProfile = DYNA_PDF_INVOICE_ZUGFERD;
    /// The finished file, Base64.
    CString m_strBase64;
    /// Something failed or a library error was answered with abort: nothing is written.
    BOOL m_bFailed = FALSE;
    /// Something was drawn on the open page.
    BOOL m_bPageDrawn = FALSE;

private:
    static int32_t OnError(const void* pData, int32_t nCode, const char* pszMessage, int32_t nType);
    void Free();

    DynaPdfApi* m_pApi = nullptr;
};
