#include "framework/base/page_document.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDefaultTextSize = 10;
constexpr char kDefaultFace[] = "Arial";

} // namespace

void PageElement::Reset()
{
    m_nKind = PAGE_ELEMENT_NONE;
    m_Rect = RECT{};
    for (int& nPoint : m_PiePoints)
        nPoint = 0;
    m_crColor = kBlack;
    m_strText.Empty();
    m_strFace = kDefaultFace;
    m_nSize = kDefaultTextSize;
    m_bBold = FALSE;
    m_nLineStyle = 0;
    m_nRotation = 0;
    m_nFormat = 0;
    m_nImageId = 0;
    m_nPenWidth = 1;
    m_nPenStyle = PS_SOLID;
    m_dwRop = SRCCOPY;
    m_strPdfFile.Empty();
    m_nPdfPage = 0;
    m_nPageLink = PAGE_LINK_NONE;
    m_strLink.Empty();
    m_nOutputClass = PAGE_OUTPUT_EVERYWHERE;
    m_ModuleList.RemoveAll();
}

CPageDocument::CPageDocument()
{
    Clear();
}

void CPageDocument::Clear()
{
    m_Elements.DeleteItems();
    m_crFrame = kBlack;
    m_crPage = kWhite;
    m_rcExtent = RECT{0, 0, PAGE_A4_WIDTH, PAGE_A4_HEIGHT};
    m_dScale = 1.0;
    m_rcPage = RECT{};
    m_crText = kBlack;
    m_crLine = kBlack;
    m_bCutTexts = FALSE;
    m_bPageRange = FALSE;
    m_nLineWidth = 1;
    m_nLineStyle = 0;
    m_bPrinting = FALSE;
    m_strFace = kDefaultFace;
    m_nOutputClass = PAGE_OUTPUT_EVERYWHERE;
    m_strInvoiceFile.Empty();
    m_nInvoiceProfile = 0;
}

PageElement* CPageDocument::AddElement()
{
    PageElement* pElement = new PageElement;
    m_Elements.Add(pElement);
    return pElement;
}

PageElement* CPageDocument::AddText(const CString& strText, const RECT& rect, UINT nFormat, int nSize, BOOL bBold,
                                    int, int nLineStyle)
{
    if (strText.IsEmpty())
        return nullptr;
    PageElement* pElement = AddElement();
    pElement->m_nKind = PAGE_ELEMENT_TEXT;
    pElement->m_strText = strText;
    pElement->m_strText.Remove('\r');
    pElement->m_Rect = rect;
    pElement->m_nFormat = nFormat;
    pElement->m_nSize = nSize;
    pElement->m_bBold = bBold;
    pElement->m_nLineStyle = nLineStyle;
    pElement->m_strFace = m_strFace;
    pElement->m_crColor = m_crText;
    pElement->m_nOutputClass = m_nOutputClass;
    pElement->m_nRotation = 0;
    pElement->m_nPageLink = PAGE_LINK_NONE;
    return pElement;
}
