/*
 * Keeps the one function table of the PDF library in a function-local static. Instance loads it
 * lazily, Release unloads it, and SetFileName changes the file name and releases the table so that
 * the next Instance loads the new file. Load resolves each export into its pointer and records in
 * m_bFunctionMissing whether any name went unresolved. Unload frees the module and resets every
 * field by assigning a freshly constructed table.
 */
#include "framework/base/dyna_pdf_api.h"

#include "framework/base/program_folders.h"
#include "framework/base/resolve_library_function.h"

namespace {

// The default file name; Load passes it through ProgramFolderFile rather than to LoadLibraryA on
// its own.
constexpr char kLibraryFile[] = "libdynapdf.so";

} // namespace

DynaPdfApi& DynaPdfApi::Table()
{
    // The table is built on first use; the constructor is private, so this static is the only
    // instance.
    static DynaPdfApi api;
    return api;
}

CString& DynaPdfApi::FileName()
{
    // Being a function-local static, the name is set before any use; SetFileName assigns through
    // the returned reference.
    static CString strName = kLibraryFile;
    return strName;
}

DynaPdfApi& DynaPdfApi::Instance()
{
    DynaPdfApi& api = Table();
    // While the table is absent, each call runs Load again, so a library that lacks a function is
    // freed and reloaded on every call.
    if (!api.IsPresent())
        api.Load();
    return api;
}

void DynaPdfApi::Release()
{
    Table().Unload();
}

CString DynaPdfApi::GetFileName()
{
    return FileName();
}

CString DynaPdfApi::SetFileName(const char* pszName)
{
    // The old name is copied before it is overwritten, so the caller can give it back later.
    const CString strPrevious = FileName();
    FileName() = pszName;
    // Without this release, a table loaded under the old name would stay present, and Instance
    // would keep returning it.
    Release();
    return strPrevious;
}

void DynaPdfApi::Load()
{
    // Unloading first frees any module still held and clears the old pointers before new ones are
    // resolved.
    Unload();
    // Only the program folder's copy: a library found along a search path could be anyone's.
    m_hModule = LoadLibraryA(ProgramFolderFile(FileName()));
    // After a failed load, Unload has already reset the table, so every pointer is null and
    // IsPresent is FALSE.
    if (m_hModule == nullptr)
        return;
    // The same flag goes to every resolve call, and its final value becomes m_bFunctionMissing.
    BOOL bMissing = FALSE;
    ResolveLibraryFunction(m_hModule, "pdfNewPDF", pdfNewPDF, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetOnErrorProc", pdfSetOnErrorProc, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfFreePDF", pdfFreePDF, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfCreateNewPDFA", pdfCreateNewPDFA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetPageWidth", pdfSetPageWidth, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetPageHeight", pdfSetPageHeight, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfAppend", pdfAppend, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfEndPage", pdfEndPage, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfMoveTo", pdfMoveTo, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfLineTo", pdfLineTo, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfStrokePath", pdfStrokePath, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetLineWidth", pdfSetLineWidth, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetLineCapStyle", pdfSetLineCapStyle, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetLineDashPattern2", pdfSetLineDashPattern2, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetStrokeColor", pdfSetStrokeColor, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetFillColor", pdfSetFillColor, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfRectangle", pdfRectangle, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfRoundRect", pdfRoundRect, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetFontA", pdfSetFontA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfGetTextWidthA", pdfGetTextWidthA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfWriteTextA", pdfWriteTextA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfPageLink", pdfPageLink, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfWebLinkA", pdfWebLinkA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfInitBarcode2", pdfInitBarcode2, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfInsertBarcode", pdfInsertBarcode, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfInsertImageExA", pdfInsertImageExA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfOpenImportFileA", pdfOpenImportFileA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfImportPDFFile", pdfImportPDFFile, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfGetPageCount", pdfGetPageCount, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfCloseImportFile", pdfCloseImportFile, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfAttachFileExA", pdfAttachFileExA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfAssociateEmbFile", pdfAssociateEmbFile, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfSetPDFVersion", pdfSetPDFVersion, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfAddBookmarkA", pdfAddBookmarkA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfCheckConformance", pdfCheckConformance, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfAddOutputIntentA", pdfAddOutputIntentA, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfHaveOpenDoc", pdfHaveOpenDoc, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfCloseFile", pdfCloseFile, bMissing);
    ResolveLibraryFunction(m_hModule, "pdfGetBuffer", pdfGetBuffer, bMissing);
    // The module stays loaded even when the flag is set; IsPresent reports FALSE, and the next
    // Instance reloads it.
    m_bFunctionMissing = bMissing;
}

void DynaPdfApi::Unload()
{
    // The handle is freed before the reset, because assigning a default table overwrites it along
    // with the flag and every pointer.
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
    *this = DynaPdfApi();
}
