/*
 * Keeps the PDF library's function pointers in a single function-local table that Instance() loads
 * lazily and Unload() resets. Load resolves every exported name into its member pointer and asks
 * the library for an instance only once all of them resolved. Unload releases that instance and
 * the module, then overwrites the whole table with a default one. The file to load is held apart
 * from the table, so a reset keeps it. SaveToFile turns the errno the library leaves into the
 * thread's last error.
 */
#include "framework/base/quick_pdf_api.h"

#include <cerrno>

#include "framework/base/program_folders.h"
#include "framework/base/resolve_library_function.h"

// This returns the table without loading it; Release and SetLibraryFile go through here so that
// neither one loads the library.
QuickPdfApi& QuickPdfApi::Table()
{
    static QuickPdfApi api;
    return api;
}

QuickPdfApi& QuickPdfApi::Instance()
{
    QuickPdfApi& api = Table();
    // A failed or partial load counts as absent, so every call after one runs Load again, which
    // first undoes whatever the last attempt left.
    if (!api.IsPresent())
        api.Load();
    return api;
}

void QuickPdfApi::Release()
{
    // At exit an absent library is not loaded again only to be released.
    Table().Unload();
}

// The name lives outside the table because Unload resets the table by assigning a fresh one, which
// would otherwise wipe the name too.
CString& QuickPdfApi::LibraryFile()
{
    static CString strFile;
    return strFile;
}

CString QuickPdfApi::SetLibraryFile(const CString& strFile)
{
    // The previous name is read before the unload and the change, so the caller gets back exactly
    // the file in force until now.
    const CString strPrevious = LibraryFile();
    Table().Unload();
    LibraryFile() = strFile;
    return strPrevious;
}

CString QuickPdfApi::GetLibraryFile()
{
    return LibraryFile();
}

void QuickPdfApi::Load()
{
    // This drops a module or instance left by an earlier attempt, e.g. a module whose functions
    // were incomplete.
    Unload();
    const CString& strFile = LibraryFile();
    m_hModule = LoadLibraryA(strFile.IsEmpty() ? ProgramFolderFile("libquickpdf.so") : strFile);
    // A missing or unloadable file leaves the table at its defaults, which IsPresent reports as
    // absent.
    if (m_hModule == nullptr)
        return;
    // Every name is looked up even after one is missing, so bMissing ends up TRUE if any of them
    // failed, and each function that was found still gets its pointer.
    BOOL bMissing = FALSE;
    ResolveLibraryFunction(m_hModule, "DPLCreateLibrary", DPLCreateLibrary, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLReleaseLibrary", DPLReleaseLibrary, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLLoadFromFile", DPLLoadFromFile, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSelectedDocument", DPLSelectedDocument, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSelectDocument", DPLSelectDocument, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLRemoveDocument", DPLRemoveDocument, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLPageCount", DPLPageCount, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSelectPage", DPLSelectPage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSelectedPage", DPLSelectedPage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLPageWidth", DPLPageWidth, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLPageHeight", DPLPageHeight, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLRenderPageToDC", DPLRenderPageToDC, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLOutlineCount", DPLOutlineCount, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLGetOutlineID", DPLGetOutlineID, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLOutlineTitle", DPLOutlineTitle, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLStringResultLength", DPLStringResultLength, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLGetOutlinePage", DPLGetOutlinePage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDAOpenFile", DPLDAOpenFile, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDACloseFile", DPLDACloseFile, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDAGetPageCount", DPLDAGetPageCount, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDAFindPage", DPLDAFindPage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDAGetPageWidth", DPLDAGetPageWidth, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDAGetPageHeight", DPLDAGetPageHeight, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDARenderPageToDC", DPLDARenderPageToDC, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLNewDocument", DPLNewDocument, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLGetCanvasDC", DPLGetCanvasDC, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLNewPageFromCanvasDC", DPLNewPageFromCanvasDC, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLLoadFromCanvasDC", DPLLoadFromCanvasDC, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetPageSize", DPLSetPageSize, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetMeasurementUnits", DPLSetMeasurementUnits, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetOrigin", DPLSetOrigin, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetJPEGQuality", DPLSetJPEGQuality, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDeletePages", DPLDeletePages, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLNewOutline", DPLNewOutline, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSaveToFile", DPLSaveToFile, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLNewPage", DPLNewPage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetPageDimensions", DPLSetPageDimensions, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetLineColor", DPLSetLineColor, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetFillColor", DPLSetFillColor, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetTextColor", DPLSetTextColor, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetLineWidth", DPLSetLineWidth, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetLineDash", DPLSetLineDash, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetLineCap", DPLSetLineCap, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDrawLine", DPLDrawLine, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDrawBox", DPLDrawBox, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDrawRoundedBox", DPLDrawRoundedBox, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLAddStandardFont", DPLAddStandardFont, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLAddTrueTypeFont", DPLAddTrueTypeFont, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSelectFont", DPLSelectFont, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLCompressFonts", DPLCompressFonts, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetTextSize", DPLSetTextSize, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSetTextUnderline", DPLSetTextUnderline, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLGetTextWidth", DPLGetTextWidth, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDrawText", DPLDrawText, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLAddImageFromFile", DPLAddImageFromFile, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLSelectImage", DPLSelectImage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDrawImage", DPLDrawImage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLAddLinkToWeb", DPLAddLinkToWeb, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLAddLinkToPage", DPLAddLinkToPage, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLMergeDocument", DPLMergeDocument, bMissing);
    ResolveLibraryFunction(m_hModule, "DPLDrawQRCode", DPLDrawQRCode, bMissing);
    m_bFunctionMissing = bMissing;
    // DPLCreateLibrary is called only on a complete table; an id of 0 or less from it still leaves
    // the library absent.
    if (!m_bFunctionMissing)
        m_nInstance = DPLCreateLibrary();
}

void QuickPdfApi::Unload()
{
    // The release needs both an instance above 0 and the resolved function, so a table whose load
    // stopped before either one skips it.
    if (m_nInstance > 0 && DPLReleaseLibrary != nullptr)
        DPLReleaseLibrary(m_nInstance);
    // The module is freed after the instance that lives in it; the assignment that follows clears
    // every pointer, the id and the missing flag.
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
    *this = QuickPdfApi();
}

BOOL QuickPdfApi::SaveToFile(const CStringW& strPath)
{
    // errno is cleared first so that a value left by earlier code is not taken for the library's
    // reason.
    errno = 0;
    // A nonzero result means the file was written.
    if (DPLSaveToFile(m_nInstance, strPath) != 0)
        return TRUE;
    const int nError = errno;
    // A document the library could not finish failed without a system call to blame.
    if (nError == 0) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    try {
        // The file exception turns the errno into its Windows code and leaves that behind.
        CFileException::ThrowErrno(nError);
    } catch (CFileException* pError) {
        // The exception is wanted only for its side effect, so it is deleted at once and the
        // function still reports failure.
        pError->Delete();
    }
    return FALSE;
}
