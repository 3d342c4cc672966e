#include "framework/base/dyna_pdf_writer.h"

#include <iterator>

#include "framework/base/byte_array.h"
#include "framework/base/program_folders.h"

namespace {

/// The standard attachment name and the library's version flag of each invoice profile.
struct InvoiceProfile {
    const char* pszAttachment;
    int32_t nVersion;
};
constexpr InvoiceProfile kInvoiceProfiles[] = {
    {"zugferd-invoice.xml", kDynaPdfVersionZugferd},
    {"factur-x.xml", kDynaPdfVersionFacturX},
    {"xrechnung.xml", kDynaPdfVersionXRechnung},
};

constexpr char kRgbProfile[] = "sRGB.icc";
constexpr char kCmykProfile[] = "CMYK.icc";

BOOL AbortWithoutAsking(const char*)
{
    return TRUE;
}

CDynaPdfWriter::AbortQuestion& Question()
{
    static CDynaPdfWriter::AbortQuestion pQuestion = AbortWithoutAsking;
    return pQuestion;
}

/// The bytes of a regular file of at most DYNA_PDF_MAX_INVOICE_BYTES; FALSE for anything else. A
/// FIFO or device would block the open or never end, so only a regular file is opened.
BOOL ReadInvoiceFile(const char* pszFileName, ByteArray& bytes)
{
    const DWORD dwAttributes = GetFileAttributesA(pszFileName);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES ||
        (dwAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return FALSE;
    CFile file;
    if (!file.Open(pszFileName, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    try {
        if (file.GetLength() > DYNA_PDF_MAX_INVOICE_BYTES)
            return FALSE;
    } catch (CFileException* pError) {
        pError->Delete();
        return FALSE;
    }
    // The file may have grown since its length was read; what is embedded is what was read.
    return bytes.ReadFromFile(file) && static_cast<ULONGLONG>(bytes.GetCount()) <= DYNA_PDF_MAX_INVOICE_BYTES;
}

} // namespace

CDynaPdfWriter::~CDynaPdfWriter()
{
    Free();
}

CDynaPdfWriter::AbortQuestion CDynaPdfWriter::SetAbortQuestion(AbortQuestion pQuestion)
{
    const AbortQuestion pPrevious = Question();
    Question() = pQuestion != nullptr ? pQuestion : AbortWithoutAsking;
    return pPrevious;
}

int32_t CDynaPdfWriter::OnError(const void* pData, int32_t, const char* pszMessage, int32_t)
{
    auto* pWriter = static_cast<CDynaPdfWriter*>(const_cast<void*>(pData));
    // After an abort the calls still under way fail as well; the user was asked once.
    if (pWriter->m_bFailed)
        return 1;
    if (!Question()(pszMessage != nullptr ? pszMessage : ""))
        return 0;
    pWriter->m_bFailed = TRUE;
    return 1;
}

void CDynaPdfWriter::Free()
{
    if (m_pPdf != nullptr)
        m_pApi->pdfFreePDF(m_pPdf);
    m_pPdf = nullptr;
    m_nState = DYNA_PDF_NOTHING;
}

BOOL CDynaPdfWriter::Open(int nWidth, int nHeight)
{
    Free();
    m_pApi = &DynaPdfApi::Instance();
    if (!m_pApi->IsPresent())
        return FALSE;
    m_pPdf = m_pApi->pdfNewPDF();
    if (m_pPdf == nullptr)
        return FALSE;
    m_pApi->pdfSetOnErrorProc(m_pPdf, this, OnError);
    m_nPageWidth = nWidth;
    m_nPageHeight = nHeight;
    m_Images.RemoveAll();
    m_nConformance = DYNA_PDF_CONFORMANCE_NONE;
    m_strBase64.Empty();
    m_bFailed = FALSE;
    // Without a file name the document stays in memory until Close takes it.
    if (m_pApi->pdfCreateNewPDFA(m_pPdf, nullptr) == 0)
        return FALSE;
    // Every page takes the document's size, landscape ones included; the library's own is A4 upright.
    if (m_pApi->pdfSetPageWidth(m_pPdf, nWidth) < 0 || m_pApi->pdfSetPageHeight(m_pPdf, nHeight) < 0)
        return FALSE;
    m_nState = DYNA_PDF_DOCUMENT_OPEN;
    return NewPage();
}

BOOL CDynaPdfWriter::EndPage()
{
    if (m_bFailed)
        return FALSE;
    if (m_nState != DYNA_PDF_PAGE_OPEN)
        return TRUE;
    m_nState = DYNA_PDF_DOCUMENT_OPEN;
    return m_pApi->pdfEndPage(m_pPdf) != 0;
}

BOOL CDynaPdfWriter::NewPage()
{
    if (!EndPage() || m_nState != DYNA_PDF_DOCUMENT_OPEN || m_pApi->pdfAppend(m_pPdf) == 0)
        return FALSE;
    m_nState = DYNA_PDF_PAGE_OPEN;
    m_bPageDrawn = FALSE;
    return TRUE;
}

BOOL CDynaPdfWriter::NeedPage()
{
    return !m_bFailed && (m_nState == DYNA_PDF_PAGE_OPEN || NewPage());
}

BOOL CDynaPdfWriter::AttachInvoice(const char* pszFileName, int nProfile)
{
    if (m_nState == DYNA_PDF_NOTHING || nProfile < 0 || nProfile >= static_cast<int>(std::size(kInvoiceProfiles)))
        return FALSE;
    ByteArray xml;
    if (!ReadInvoiceFile(pszFileName, xml))
        return FALSE;
    const InvoiceProfile& profile = kInvoiceProfiles[nProfile];
    const int32_t nHandle = m_pApi->pdfAttachFileExA(m_pPdf, xml.GetData(), static_cast<uint32_t>(xml.GetCount()),
                                                     profile.pszAttachment, "", 1);
    if (nHandle < 0 ||
        m_pApi->pdfAssociateEmbFile(m_pPdf, kDynaPdfAfDestCatalog, -1, kDynaPdfAfAlternative,
                                    static_cast<uint32_t>(nHandle)) == 0 ||
        m_pApi->pdfSetPDFVersion(m_pPdf, profile.nVersion) != 0)
        return FALSE;
    m_nConformance = DYNA_PDF_CONFORMANCE_INVOICE;
    m_nInvoiceProfile = nProfile;
    return TRUE;
}

BOOL CDynaPdfWriter::AddOutputIntent()
{
    if (m_nConformance == DYNA_PDF_CONFORMANCE_NONE)
        return TRUE;
    int32_t nType = kDynaPdfConformancePdfA3b;
    if (m_nConformance == DYNA_PDF_CONFORMANCE_INVOICE)
        nType = m_nInvoiceProfile == DYNA_PDF_INVOICE_XRECHNUNG ? kDynaPdfConformanceXRechnung
                                                                : kDynaPdfConformanceFacturX;
    const char* pszProfile = nullptr;
    switch (m_pApi->pdfCheckConformance(m_pPdf, nType, 0, nullptr, nullptr, nullptr)) {
    case kDynaPdfNeedsRgbIntent:
    case kDynaPdfNeedsGrayIntent: pszProfile = kRgbProfile; break;
    case kDynaPdfNeedsCmykIntent: pszProfile = kCmykProfile; break;
    default: return FALSE;
    }
    return m_pApi->pdfAddOutputIntentA(m_pPdf, ProgramFolderFile(pszProfile)) >= 0;
}

CString CDynaPdfWriter::Close()
{
    if (!m_strBase64.IsEmpty() || m_pPdf == nullptr)
        return m_strBase64;
    // An aborted document is dropped, never taken from the library half made.
    if (!EndPage() || !AddOutputIntent() || m_bFailed) {
        Free();
        return CString();
    }
    if (m_pApi->pdfHaveOpenDoc(m_pPdf) != 0) {
        uint32_t nSize = 0;
        const unsigned char* pBuffer = nullptr;
        if (m_pApi->pdfCloseFile(m_pPdf) != 0 && !m_bFailed)
            pBuffer = m_pApi->pdfGetBuffer(m_pPdf, &nSize);
        if (pBuffer != nullptr && nSize > 0) {
            ByteArray bytes;
            bytes.Append(pBuffer, static_cast<int>(nSize));
            m_strBase64 = bytes.EncodeBase64();
        }
    }
    Free();
    return m_strBase64;
}
