#pragma once

// The one process-wide table through which the program reaches the PDF library libquickpdf.so. It
// is loaded from the program folder only. While it is absent (no file, not a library, a name
// missing, no instance), every Instance() call tries again, and callers check IsPresent() and fail
// in order without calling in. Everything runs on the user-interface thread.

#include "platform/mfc/mfc.h"
#include "platform/services/quick_pdf/quick_pdf_functions.h"

class QuickPdfApi {
public:
    /// The table, loading the library first while it is absent.
    static QuickPdfApi& Instance();
    /// At program exit: releases the library's instance, then the module. The code stays mapped
    /// until the process ends.
    static void Release();
    /// Loads the library from another file from now on, releasing the table so that the next
    /// Instance() looks there; an empty name means libquickpdf.so of the program folder. The file
    /// used until now comes back, for the caller to put back in turn. A file that is not there
    /// makes the library absent, as on a machine without it.
    static CString SetLibraryFile(const CString& strFile);
    /// The file set by SetLibraryFile, empty for the program folder's.
    static CString GetLibraryFile();

    /// The library is loaded, every function resolved, and it gave an instance id above 0.
    BOOL IsPresent() const { return !m_bFunctionMissing && m_nInstance > 0; }

    HMODULE m_hModule = nullptr;
    int m_nInstance = 0;
    BOOL m_bFunctionMissing = FALSE;

    // One pointer per function the program calls, resolved by its exported name.
    decltype(&::DPLCreateLibrary) DPLCreateLibrary = nullptr;
    decltype(&::DPLReleaseLibrary) DPLReleaseLibrary = nullptr;
    decltype(&::DPLLoadFromFile) DPLLoadFromFile = nullptr;
    decltype(&::DPLSelectedDocument) DPLSelectedDocument = nullptr;
    decltype(&::DPLSelectDocument) DPLSelectDocument = nullptr;
    decltype(&::DPLRemoveDocument) DPLRemoveDocument = nullptr;
    decltype(&::DPLPageCount) DPLPageCount = nullptr;
    decltype(&::DPLSelectPage) DPLSelectPage = nullptr;
    decltype(&::DPLSelectedPage) DPLSelectedPage = nullptr;
    decltype(&::DPLPageWidth) DPLPageWidth = nullptr;
    decltype(&::DPLPageHeight) DPLPageHeight = nullptr;
    decltype(&::DPLRenderPageToDC) DPLRenderPageToDC = nullptr;
    decltype(&::DPLOutlineCount) DPLOutlineCount = nullptr;
    decltype(&::DPLGetOutlineID) DPLGetOutlineID = nullptr;
    decltype(&::DPLOutlineTitle) DPLOutlineTitle = nullptr;
    decltype(&::DPLStringResultLength) DPLStringResultLength = nullptr;
    decltype(&::DPLGetOutlinePage) DPLGetOutlinePage = nullptr;
    decltype(&::DPLDAOpenFile) DPLDAOpenFile = nullptr;
    decltype(&::DPLDACloseFile) DPLDACloseFile = nullptr;
    decltype(&::DPLDAGetPageCount) DPLDAGetPageCount = nullptr;
    decltype(&::DPLDAFindPage) DPLDAFindPage = nullptr;
    decltype(&::DPLDAGetPageWidth) DPLDAGetPageWidth = nullptr;
    decltype(&::DPLDAGetPageHeight) DPLDAGetPageHeight = nullptr;
    decltype(&::DPLDARenderPageToDC) DPLDARenderPageToDC = nullptr;
    decltype(&::DPLNewDocument) DPLNewDocument = nullptr;
    decltype(&::DPLGetCanvasDC) DPLGetCanvasDC = nullptr;
    decltype(&::DPLNewPageFromCanvasDC) DPLNewPageFromCanvasDC = nullptr;
    decltype(&::DPLLoadFromCanvasDC) DPLLoadFromCanvasDC = nullptr;
    decltype(&::DPLSetPageSize) DPLSetPageSize = nullptr;
    decltype(&::DPLSetMeasurementUnits) DPLSetMeasurementUnits = nullptr;
    decltype(&::DPLSetOrigin) DPLSetOrigin = nullptr;
    decltype(&::DPLSetJPEGQuality) DPLSetJPEGQuality = nullptr;
    decltype(&::DPLDeletePages) DPLDeletePages = nullptr;
    decltype(&::DPLNewOutline) DPLNewOutline = nullptr;
    decltype(&::DPLSaveToFile) DPLSaveToFile = nullptr;
    decltype(&::DPLNewPage) DPLNewPage = nullptr;
    decltype(&::DPLSetPageDimensions) DPLSetPageDimensions = nullptr;
    decltype(&::DPLSetLineColor) DPLSetLineColor = nullptr;
    decltype(&::DPLSetFillColor) DPLSetFillColor = nullptr;
    decltype(&::DPLSetTextColor) DPLSetTextColor = nullptr;
    decltype(&::DPLSetLineWidth) DPLSetLineWidth = nullptr;
    decltype(&::DPLSetLineDash) DPLSetLineDash = nullptr;
    decltype(&::DPLSetLineCap) DPLSetLineCap = nullptr;
    decltype(&::DPLDrawLine) DPLDrawLine = nullptr;
    decltype(&::DPLDrawBox) DPLDrawBox = nullptr;
    decltype(&::DPLDrawRoundedBox) DPLDrawRoundedBox = nullptr;
    decltype(&::DPLAddStandardFont) DPLAddStandardFont = nullptr;
    decltype(&::DPLAddTrueTypeFont) DPLAddTrueTypeFont = nullptr;
    decltype(&::DPLSelectFont) DPLSelectFont = nullptr;
    decltype(&::DPLCompressFonts) DPLCompressFonts = nullptr;
    decltype(&::DPLSetTextSize) DPLSetTextSize = nullptr;
    decltype(&::DPLSetTextUnderline) DPLSetTextUnderline = nullptr;
    decltype(&::DPLGetTextWidth) DPLGetTextWidth = nullptr;
    decltype(&::DPLDrawText) DPLDrawText = nullptr;
    decltype(&::DPLAddImageFromFile) DPLAddImageFromFile = nullptr;
    decltype(&::DPLSelectImage) DPLSelectImage = nullptr;
    decltype(&::DPLDrawImage) DPLDrawImage = nullptr;
    decltype(&::DPLAddLinkToWeb) DPLAddLinkToWeb = nullptr;
    decltype(&::DPLAddLinkToPage) DPLAddLinkToPage = nullptr;
    decltype(&::DPLMergeDocument) DPLMergeDocument = nullptr;
    decltype(&::DPLDrawQRCode) DPLDrawQRCode = nullptr;

    /// DPLSaveToFile for the selected document. The library tells why a save failed in errno
    /// alone; this leaves that reason as the thread's last error, where ShowFileError reads it.
    BOOL SaveToFile(const CStringW& strPath);

private:
    QuickPdfApi() = default;
    static QuickPdfApi& Table();
    static CString& LibraryFile();
    void Load();
    void Unload();
};
