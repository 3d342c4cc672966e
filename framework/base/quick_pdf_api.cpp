#include "framework/base/quick_pdf_api.h"

#include <cerrno>

#include "framework/base/program_folders.h"

namespace {

template <typename Function>
void Resolve(HMODULE hModule, const char* pszName, Function& pfn, BOOL& bMissing)
{
    pfn = reinterpret_cast<Function>(GetProcAddress(hModule, pszName));
    if (pfn == nullptr)
        bMissing = TRUE;
}

} // namespace

QuickPdfApi& QuickPdfApi::Table()
{
    static QuickPdfApi api;
    return api;
}

QuickPdfApi& QuickPdfApi::Instance()
{
    QuickPdfApi& api = Table();
    if (!api.IsPresent())
        api.Load();
    return api;
}

void QuickPdfApi::Release()
{
    // At exit an absent library is not loaded again only to be released.
    Table().Unload();
}

void QuickPdfApi::Load()
{
    Unload();
    m_hModule = LoadLibraryA(ProgramFolderFile("libquickpdf.so"));
    if (m_hModule == nullptr)
        return;
    BOOL bMissing = FALSE;
    Resolve(m_hModule, "DPLCreateLibrary", DPLCreateLibrary, bMissing);
    Resolve(m_hModule, "DPLReleaseLibrary", DPLReleaseLibrary, bMissing);
    Resolve(m_hModule, "DPLLoadFromFile", DPLLoadFromFile, bMissing);
    Resolve(m_hModule, "DPLSelectedDocument", DPLSelectedDocument, bMissing);
    Resolve(m_hModule, "DPLSelectDocument", DPLSelectDocument, bMissing);
    Resolve(m_hModule, "DPLRemoveDocument", DPLRemoveDocument, bMissing);
    Resolve(m_hModule, "DPLPageCount", DPLPageCount, bMissing);
    Resolve(m_hModule, "DPLSelectPage", DPLSelectPage, bMissing);
    Resolve(m_hModule, "DPLSelectedPage", DPLSelectedPage, bMissing);
    Resolve(m_hModule, "DPLPageWidth", DPLPageWidth, bMissing);
    Resolve(m_hModule, "DPLPageHeight", DPLPageHeight, bMissing);
    Resolve(m_hModule, "DPLRenderPageToDC", DPLRenderPageToDC, bMissing);
    Resolve(m_hModule, "DPLOutlineCount", DPLOutlineCount, bMissing);
    Resolve(m_hModule, "DPLGetOutlineID", DPLGetOutlineID, bMissing);
    Resolve(m_hModule, "DPLOutlineTitle", DPLOutlineTitle, bMissing);
    Resolve(m_hModule, "DPLStringResultLength", DPLStringResultLength, bMissing);
    Resolve(m_hModule, "DPLGetOutlinePage", DPLGetOutlinePage, bMissing);
    Resolve(m_hModule, "DPLDAOpenFile", DPLDAOpenFile, bMissing);
    Resolve(m_hModule, "DPLDACloseFile", DPLDACloseFile, bMissing);
    Resolve(m_hModule, "DPLDAGetPageCount", DPLDAGetPageCount, bMissing);
    Resolve(m_hModule, "DPLDAFindPage", DPLDAFindPage, bMissing);
    Resolve(m_hModule, "DPLDAGetPageWidth", DPLDAGetPageWidth, bMissing);
    Resolve(m_hModule, "DPLDAGetPageHeight", DPLDAGetPageHeight, bMissing);
    Resolve(m_hModule, "DPLDARenderPageToDC", DPLDARenderPageToDC, bMissing);
    Resolve(m_hModule, "DPLNewDocument", DPLNewDocument, bMissing);
    Resolve(m_hModule, "DPLGetCanvasDC", DPLGetCanvasDC, bMissing);
    Resolve(m_hModule, "DPLNewPageFromCanvasDC", DPLNewPageFromCanvasDC, bMissing);
    Resolve(m_hModule, "DPLLoadFromCanvasDC", DPLLoadFromCanvasDC, bMissing);
    Resolve(m_hModule, "DPLSetPageSize", DPLSetPageSize, bMissing);
    Resolve(m_hModule, "DPLSetMeasurementUnits", DPLSetMeasurementUnits, bMissing);
    Resolve(m_hModule, "DPLSetOrigin", DPLSetOrigin, bMissing);
    Resolve(m_hModule, "DPLSetJPEGQuality", DPLSetJPEGQuality, bMissing);
    Resolve(m_hModule, "DPLDeletePages", DPLDeletePages, bMissing);
    Resolve(m_hModule, "DPLNewOutline", DPLNewOutline, bMissing);
    Resolve(m_hModule, "DPLSaveToFile", DPLSaveToFile, bMissing);
    Resolve(m_hModule, "DPLNewPage", DPLNewPage, bMissing);
    Resolve(m_hModule, "DPLSetPageDimensions", DPLSetPageDimensions, bMissing);
    Resolve(m_hModule, "DPLSetLineColor", DPLSetLineColor, bMissing);
    Resolve(m_hModule, "DPLSetFillColor", DPLSetFillColor, bMissing);
    Resolve(m_hModule, "DPLSetTextColor", DPLSetTextColor, bMissing);
    Resolve(m_hModule, "DPLSetLineWidth", DPLSetLineWidth, bMissing);
    Resolve(m_hModule, "DPLSetLineDash", DPLSetLineDash, bMissing);
    Resolve(m_hModule, "DPLSetLineCap", DPLSetLineCap, bMissing);
    Resolve(m_hModule, "DPLDrawLine", DPLDrawLine, bMissing);
    Resolve(m_hModule, "DPLDrawBox", DPLDrawBox, bMissing);
    Resolve(m_hModule, "DPLDrawRoundedBox", DPLDrawRoundedBox, bMissing);
    Resolve(m_hModule, "DPLAddStandardFont", DPLAddStandardFont, bMissing);
    Resolve(m_hModule, "DPLAddTrueTypeFont", DPLAddTrueTypeFont, bMissing);
    Resolve(m_hModule, "DPLSelectFont", DPLSelectFont, bMissing);
    Resolve(m_hModule, "DPLCompressFonts", DPLCompressFonts, bMissing);
    Resolve(m_hModule, "DPLSetTextSize", DPLSetTextSize, bMissing);
    Resolve(m_hModule, "DPLSetTextUnderline", DPLSetTextUnderline, bMissing);
    Resolve(m_hModule, "DPLGetTextWidth", DPLGetTextWidth, bMissing);
    Resolve(m_hModule, "DPLDrawText", DPLDrawText, bMissing);
    Resolve(m_hModule, "DPLAddImageFromFile", DPLAddImageFromFile, bMissing);
    Resolve(m_hModule, "DPLSelectImage", DPLSelectImage, bMissing);
    Resolve(m_hModule, "DPLDrawImage", DPLDrawImage, bMissing);
    Resolve(m_hModule, "DPLAddLinkToWeb", DPLAddLinkToWeb, bMissing);
    Resolve(m_hModule, "DPLAddLinkToPage", DPLAddLinkToPage, bMissing);
    Resolve(m_hModule, "DPLMergeDocument", DPLMergeDocument, bMissing);
    Resolve(m_hModule, "DPLDrawQRCode", DPLDrawQRCode, bMissing);
    m_bFunctionMissing = bMissing;
    if (!m_bFunctionMissing)
        m_nInstance = DPLCreateLibrary();
}

void QuickPdfApi::Unload()
{
    if (m_nInstance > 0 && DPLReleaseLibrary != nullptr)
        DPLReleaseLibrary(m_nInstance);
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
    *this = QuickPdfApi();
}

BOOL QuickPdfApi::SaveToFile(const CStringW& strPath)
{
    errno = 0;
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
        pError->Delete();
    }
    return FALSE;
}
