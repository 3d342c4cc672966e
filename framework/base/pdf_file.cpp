/*
 * Wraps one document loaded into the PDF library's shared instance. Open loads it and keeps its
 * id. Every page and outline call first makes that document the library's selected one, since
 * those library functions work on whatever is selected and another object may have selected its
 * own. Close, a new Open and the destructor remove it.
 */
#include "framework/base/pdf_file.h"

#include <string>

#include "framework/base/quick_pdf_api.h"
#include "framework/base/text_conversions.h"

CPdfFile::~CPdfFile()
{
    Close();
}

BOOL CPdfFile::Open(const char* pszPath)
{
    // A failed open must leave no earlier document behind.
    Close();
    QuickPdfApi& api = QuickPdfApi::Instance();
    std::string strFileSystemPath;
    if (!api.IsPresent() || pszPath == nullptr || !AfxGetFileSystemPath(pszPath, FALSE, strFileSystemPath))
        return FALSE;
    // The resolved path is taken as UTF-8 and widened for the library; the empty password is the
    // only one tried.
    if (api.DPLLoadFromFile(api.m_nInstance, Utf8ToWide(strFileSystemPath.c_str()), u"") == 0)
        return FALSE;
    // The id of the document just loaded is read from the library's selection.
    m_nDocument = api.DPLSelectedDocument(api.m_nInstance);
    // The name is kept only for a document that has an id, so name and id stay empty together.
    if (m_nDocument != 0)
        m_strFileName = pszPath;
    return m_nDocument != 0;
}

void CPdfFile::Close()
{
    if (m_nDocument != 0) {
        // The library may have gone since the document was loaded; then the document went with it.
        QuickPdfApi& api = QuickPdfApi::Instance();
        if (api.IsPresent())
            api.DPLRemoveDocument(api.m_nInstance, m_nDocument);
    }
    m_nDocument = 0;
    m_strFileName.Empty();
}

BOOL CPdfFile::SelectDocument()
{
    if (m_nDocument == 0)
        return FALSE;
    QuickPdfApi& api = QuickPdfApi::Instance();
    // Called before every page and outline request, because the selection is shared by all objects
    // using the library instance.
    return api.IsPresent() && api.DPLSelectDocument(api.m_nInstance, m_nDocument) != 0;
}

int CPdfFile::PageCount()
{
    if (!SelectDocument())
        return 0;
    QuickPdfApi& api = QuickPdfApi::Instance();
    return api.DPLPageCount(api.m_nInstance);
}

CSize CPdfFile::PageSize()
{
    if (!SelectDocument())
        return CSize(0, 0);
    QuickPdfApi& api = QuickPdfApi::Instance();
    // Always page 1: the size functions answer for the selected page.
    api.DPLSelectPage(api.m_nInstance, 1);
    return CSize(static_cast<int>(api.DPLPageWidth(api.m_nInstance)),
                 static_cast<int>(api.DPLPageHeight(api.m_nInstance)));
}

BOOL CPdfFile::RenderPage(CDC* pDC, int nPage, int nDpi)
{
    if (pDC == nullptr || !SelectDocument())
        return FALSE;
    QuickPdfApi& api = QuickPdfApi::Instance();
    // The page is selected before rendering; a render result of 1 means it was drawn.
    api.DPLSelectPage(api.m_nInstance, nPage);
    return api.DPLRenderPageToDC(api.m_nInstance, nDpi, nPage, pDC->GetSafeHdc()) == 1;
}

int CPdfFile::ReadOutline(StringIdList& outline)
{
    outline.RemoveAll();
    if (!SelectDocument())
        return 0;
    QuickPdfApi& api = QuickPdfApi::Instance();
    // Outline items are counted from 1; each index gives an item id, which the title and page
    // calls take.
    const int nCount = api.DPLOutlineCount(api.m_nInstance);
    for (int i = 1; i <= nCount; ++i) {
        const int nItem = api.DPLGetOutlineID(api.m_nInstance, i);
        const char16_t* pszTitle = api.DPLOutlineTitle(api.m_nInstance, nItem);
        // The title is only valid until the next call that returns a text, so it is copied first.
        const CStringW strTitle = pszTitle != nullptr
            ? CStringW(pszTitle, api.DPLStringResultLength(api.m_nInstance))
            : CStringW();
        outline.Add(WideToAnsi(strTitle), api.DPLGetOutlinePage(api.m_nInstance, nItem));
    }
    return outline.GetCount();
}
