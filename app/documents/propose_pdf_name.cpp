#include "app/documents/propose_pdf_name.h"

#include "app/documents/text_document.h"

CString ProposePdfName()
{
    CString strName = GetCurrentDocument()->m_data.GetFileName();
    // A name that could reach outside the data folder names no file of ours.
    if (strName.IsEmpty() || GetDocumentFilePath(strName).IsEmpty())
        return "document.pdf";
    strName.Replace(".rtf", "");
    return strName + ".pdf";
}
