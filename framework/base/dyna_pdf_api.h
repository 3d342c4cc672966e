#pragma once

// The one process-wide table through which the program reaches the e-invoice PDF library
// libdynapdf.so. It is loaded from the program folder on first use, never at start-up. While it is
// absent (no file, not a library, a name missing), every Instance() call tries again, and callers
// check IsPresent() and fail in order without calling in. Everything runs on the user-interface
// thread.

#include "platform/mfc/mfc.h"
#include "platform/services/dyna_pdf/dyna_pdf_functions.h"

class DynaPdfApi {
public:
    /// The table, loading the library first while it is absent.
    static DynaPdfApi& Instance();
    /// Frees the module; the next Instance() loads it again.
    static void Release();
    /// The library's file name in the program folder, libdynapdf.so unless changed.
    static CString GetFileName();
    /// Loads the library under another file name from the program folder from the next
    /// Instance() on, releasing the loaded one; returns the name it replaces. Tests name a file
    /// that is not there to see the program without the library, and give the old name back.
    static CString SetFileName(const char* pszName);

    /// The library is loaded and every function resolved.
    BOOL IsPresent() const { return m_hModule != nullptr && !m_bFunctionMissing; }

    HMODULE m_hModule = nullptr;
    BOOL m_bFunctionMissing = FALSE;

    // One pointer per function the program calls, resolved by its exported name.
    decltype(&::pdfNewPDF) pdfNewPDF = nullptr;
    decltype(&::pdfSetOnErrorProc) pdfSetOnErrorProc = nullptr;
    decltype(&::pdfFreePDF) pdfFreePDF = nullptr;
    decltype(&::pdfCreateNewPDFA) pdfCreateNewPDFA = nullptr;
    decltype(&::pdfSetPageWidth) pdfSetPageWidth = nullptr;
    decltype(&::pdfSetPageHeight) pdfSetPageHeight = nullptr;
    decltype(&::pdfAppend) pdfAppend = nullptr;
    decltype(&::pdfEndPage) pdfEndPage = nullptr;
    decltype(&::pdfMoveTo) pdfMoveTo = nullptr;
    decltype(&::pdfLineTo) pdfLineTo = nullptr;
    decltype(&::pdfStrokePath) pdfStrokePath = nullptr;
    decltype(&::pdfSetLineWidth) pdfSetLineWidth = nullptr;
    decltype(&::pdfSetLineCapStyle) pdfSetLineCapStyle = nullptr;
    decltype(&::pdfSetLineDashPattern2) pdfSetLineDashPattern2 = nullptr;
    decltype(&::pdfSetStrokeColor) pdfSetStrokeColor = nullptr;
    decltype(&::pdfSetFillColor) pdfSetFillColor = nullptr;
    decltype(&::pdfRectangle) pdfRectangle = nullptr;
    decltype(&::pdfRoundRect) pdfRoundRect = nullptr;
    decltype(&::pdfSetFontA) pdfSetFontA = nullptr;
    decltype(&::pdfGetTextWidthA) pdfGetTextWidthA = nullptr;
    decltype(&::pdfWriteTextA) pdfWriteTextA = nullptr;
    decltype(&::pdfPageLink) pdfPageLink = nullptr;
    decltype(&::pdfWebLinkA) pdfWebLinkA = nullptr;
    decltype(&::pdfInitBarcode2) pdfInitBarcode2 = nullptr;
    decltype(&::pdfInsertBarcode) pdfInsertBarcode = nullptr;
    decltype(&::pdfInsertImageExA) pdfInsertImageExA = nullptr;
    decltype(&::pdfOpenImportFileA) pdfOpenImportFileA = nullptr;
    decltype(&::pdfImportPDFFile) pdfImportPDFFile = nullptr;
    decltype(&::pdfGetPageCount) pdfGetPageCount = nullptr;
    decltype(&::pdfCloseImportFile) pdfCloseImportFile = nullptr;
    decltype(&::pdfAttachFileExA) pdfAttachFileExA = nullptr;
    decltype(&::pdfAssociateEmbFile) pdfAssociateEmbFile = nullptr;
    decltype(&::pdfSetPDFVersion) pdfSetPDFVersion = nullptr;
    decltype(&::pdfAddBookmarkA) pdfAddBookmarkA = nullptr;
    decltype(&::pdfCheckConformance) pdfCheckConformance = nullptr;
    decltype(&::pdfAddOutputIntentA) pdfAddOutputIntentA = nullptr;
    decltype(&::pdfHaveOpenDoc) pdfHaveOpenDoc = nullptr;
    decltype(&::pdfCloseFile) pdfCloseFile = nullptr;
    decltype(&::pdfGetBuffer) pdfGetBuffer = nullptr;

private:
    DynaPdfApi() = default;
    static DynaPdfApi& Table();
    static CString& FileName();
    void Load();
    void Unload();
};
