#include "framework/base/pdf_direct_file.h"

#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"

CPdfDirectFile::~CPdfDirectFile()
{
    Close();
}

BOOL CPdfDirectFile::Open(const char* pszPath)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (!api.IsPresent())
        return FALSE;
    if (m_nHandle > 0)
        return TRUE;
    if (pszPath == nullptr)
        return FALSE;
    m_nHandle = api.DPLDAOpenFile(api.m_nInstance, AnsiToWide(pszPath), u"");
    if (m_nHandle < 0)
        m_nHandle = 0;
    return m_nHandle > 0;
}

void CPdfDirectFile::Close()
{
    if (m_nHandle > 0) {
        QuickPdfApi& api = QuickPdfApi::Instance();
        if (api.IsPresent())
            api.DPLDACloseFile(api.m_nInstance, m_nHandle);
    }
    m_nHandle = 0;
}

int CPdfDirectFile::PageCount()
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (m_nHandle <= 0 || !api.IsPresent())
        return 0;
    return api.DPLDAGetPageCount(api.m_nInstance, m_nHandle);
}

CSize CPdfDirectFile::PageSize(int nPage)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (m_nHandle <= 0 || !api.IsPresent())
        return CSize(0, 0);
    const int nReference = api.DPLDAFindPage(api.m_nInstance, m_nHandle, nPage);
    return CSize(static_cast<int>(api.DPLDAGetPageWidth(api.m_nInstance, m_nHandle, nReference)),
                 static_cast<int>(api.DPLDAGetPageHeight(api.m_nInstance, m_nHandle, nReference)));
}

BOOL CPdfDirectFile::RenderPage(CDC* pDC, int nPage, int nDpi)
{
    QuickPdfApi& api = QuickPdfApi::Instance();
    if (pDC == nullptr || m_nHandle <= 0 || !api.IsPresent())
        return FALSE;
    const int nReference = api.DPLDAFindPage(api.m_nInstance, m_nHandle, nPage);
    return api.DPLDARenderPageToDC(api.m_nInstance, m_nHandle, nReference, nDpi, pDC->GetSafeHdc()) == 1;
}
