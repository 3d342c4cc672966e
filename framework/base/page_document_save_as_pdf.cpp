// Saving a page document as a PDF file: the target is chosen after the pages are made, so that a
// document the writer cannot make never asks the user for a name.

#include <string>

#include "framework/base/byte_array.h"
#include "framework/base/dyna_pdf_writer.h"
#include "framework/base/file_dialogs.h"
#include "framework/base/page_document.h"
#include "framework/base/pdf_writer.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

/// The one PDF file whose pages make up the whole document, with nothing but page breaks
/// between them; empty for any other document.
CString SolePdfFile(const Uni::BasicClassArrayT<PageElement>& elements)
{
    CString strFile;
    for (int i = elements.GetCount() - 1; i >= 0; --i) {
        const PageElement& element = elements.GetAt(i);
        if (element.m_nKind == PAGE_ELEMENT_PAGE_BREAK)
            continue;
        if (element.m_nKind != PAGE_ELEMENT_PDF_PAGE || element.m_strPdfFile.IsEmpty())
            return CString();
        if (strFile.IsEmpty())
            strFile = element.m_strPdfFile;
        else if (strFile != element.m_strPdfFile)
            return CString();
    }
    return strFile;
}

/// The path up to and including its last "\", "/" or ":"; empty for a bare name.
CString FolderOf(const CString& strPath)
{
    const std::string path(strPath.GetString());
    const size_t nLast = path.find_last_of("\\/:");
    return nLast == std::string::npos ? CString() : CString(path.substr(0, nLast + 1).c_str());
}

} // namespace

BOOL CPageDocument::SaveAsPdf(BOOL bLandscape, LPCSTR pszFile, BOOL bAsk, int)
{
    const CString strSource = SolePdfFile(m_Elements);
    const BOOL bInvoice = strSource.IsEmpty() && !m_strInvoiceFile.IsEmpty();
    CPdfWriter writer;
    // The e-invoice library's file, whole, before anyone is asked for a name.
    ByteArray invoicePdf;
    if (bInvoice) {
        CDynaPdfWriter dynaWriter;
        if (!RenderToDynaPdf(&dynaWriter, bLandscape))
            return FALSE;
        const CString strBase64 = dynaWriter.Close();
        if (strBase64.IsEmpty() || !invoicePdf.FromBase64(strBase64) || invoicePdf.IsEmpty())
            return FALSE;
    } else if (strSource.IsEmpty()) {
        RenderToPdfWriter(&writer, bLandscape);
    }

    CString strTarget = pszFile != nullptr ? pszFile : "";
    if (bAsk || strTarget.IsEmpty()) {
        CString strType;
        LoadTranslatedString(strType, IDS_PDF_FILE_TYPE);
        CString strFilter;
        strFilter.Format("%s (*.pdf)|*.pdf||", strType.GetString());
        CString strName;
        if (!SelectSaveFile(strFilter, "pdf", strTarget, strName))
            return FALSE;
    }

    // Every way replaces the target only once the whole file is there.
    BOOL bSaved = FALSE;
    if (!strSource.IsEmpty())
        bSaved = ::CopyFileA(strSource, strTarget, FALSE);
    else if (bInvoice)
        bSaved = invoicePdf.SaveToFile(strTarget);
    else
        bSaved = writer.Save(strTarget);
    if (!bSaved)
        return FALSE;
    m_strLastPdfFolder = FolderOf(strTarget);
    return TRUE;
}
