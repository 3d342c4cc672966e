#include "framework/base/page_document.h"

#include <gtest/gtest.h>

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PageDocumentTest, AddTextTakesTheDocumentsDefaults)
{
    CPageDocument doc;
    doc.m_strFace = "Times New Roman";
    doc.m_crText = RGB(0, 0x64, 0);
    doc.m_nOutputClass = PAGE_OUTPUT_SCREEN_AND_PDF;
    const RECT rect{10, 20, 300, 60};

    const struct {
        const char* text;
        const char* stored; ///< null: nothing is added
    } cases[] = {
        {"Zeile\r\nzwei\r", "Zeile\nzwei"},
        {"", nullptr},
        {"\r\r", ""},
        {"Wort ", "Wort "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int nBefore = doc.m_Elements.GetCount();
        PageElement* pElement = doc.AddText(c.text, rect, DT_SINGLELINE | DT_NOPREFIX, 12, TRUE, 7,
                                            PAGE_TEXT_UNDERLINE);
        if (c.stored == nullptr) {
            EXPECT_EQ(pElement, nullptr);
            EXPECT_EQ(doc.m_Elements.GetCount(), nBefore);
            continue;
        }
        ASSERT_EQ(doc.m_Elements.GetCount(), nBefore + 1);
        ASSERT_EQ(pElement, &doc.m_Elements.GetAt(nBefore));
        EXPECT_EQ(pElement->m_nKind, PAGE_ELEMENT_TEXT);
        EXPECT_STREQ(pElement->m_strText, c.stored);
        EXPECT_TRUE(SameRect(pElement->m_Rect, rect));
        EXPECT_EQ(pElement->m_nFormat, static_cast<UINT>(DT_SINGLELINE | DT_NOPREFIX));
        EXPECT_EQ(pElement->m_nSize, 12);
        EXPECT_TRUE(pElement->m_bBold);
        EXPECT_EQ(pElement->m_nLineStyle, PAGE_TEXT_UNDERLINE);
        EXPECT_STREQ(pElement->m_strFace, "Times New Roman");
        EXPECT_EQ(pElement->m_crColor, RGB(0, 0x64, 0));
        EXPECT_EQ(pElement->m_nOutputClass, PAGE_OUTPUT_SCREEN_AND_PDF);
        EXPECT_EQ(pElement->m_nRotation, 0);
        EXPECT_EQ(pElement->m_nPageLink, PAGE_LINK_NONE);
    }
}

TEST(PageDocumentTest, AddElementGivesAFreshElement)
{
    CPageDocument doc;
    doc.m_strFace = "Courier New";
    doc.m_crText = RGB(200, 0, 0);
    PageElement* pElement = doc.AddElement();
    EXPECT_EQ(pElement->m_nKind, PAGE_ELEMENT_NONE);
    EXPECT_TRUE(SameRect(pElement->m_Rect, RECT{}));
    EXPECT_EQ(pElement->m_crColor, RGB(0, 0, 0));
    EXPECT_STREQ(pElement->m_strFace, "Arial");
    EXPECT_EQ(pElement->m_nSize, 10);
    EXPECT_EQ(pElement->m_nPenWidth, 1);
    EXPECT_EQ(pElement->m_nPenStyle, PS_SOLID);
    EXPECT_EQ(pElement->m_dwRop, static_cast<DWORD>(SRCCOPY));
    EXPECT_EQ(pElement->m_nOutputClass, PAGE_OUTPUT_EVERYWHERE);
    EXPECT_TRUE(pElement->m_ModuleList.IsEmpty());

    // Reset takes a filled element back to the same state.
    pElement->m_nKind = PAGE_ELEMENT_DOT_CODE;
    pElement->m_strText = "x";
    pElement->m_nPenWidth = 5;
    pElement->m_ModuleList.Add(3);
    pElement->Reset();
    EXPECT_EQ(pElement->m_nKind, PAGE_ELEMENT_NONE);
    EXPECT_TRUE(pElement->m_strText.IsEmpty());
    EXPECT_EQ(pElement->m_nPenWidth, 1);
    EXPECT_TRUE(pElement->m_ModuleList.IsEmpty());
}

TEST(PageDocumentTest, ClearRestoresEveryDefault)
{
    CPageDocument doc;
    doc.AddText("a", RECT{0, 0, 10, 10}, 0, 10, FALSE, 0, 0);
    doc.AddElement()->m_nKind = PAGE_ELEMENT_PAGE_BREAK;
    doc.m_crFrame = doc.m_crText = doc.m_crLine = RGB(1, 2, 3);
    doc.m_crPage = RGB(4, 5, 6);
    doc.m_rcExtent = RECT{0, 0, 2970, 2100};
    doc.m_dScale = 0.5;
    doc.m_rcPage = RECT{1, 2, 3, 4};
    doc.m_bCutTexts = doc.m_bPageRange = doc.m_bPrinting = TRUE;
    doc.m_nLineWidth = 4;
    doc.m_nLineStyle = PS_DOT;
    doc.m_strFace = "Courier New";
    doc.m_nOutputClass = PAGE_OUTPUT_PRINTER_ONLY;
    doc.m_strInvoiceFile = "rechnung.xml";
    doc.m_nInvoiceProfile = 2;

    doc.Clear();
    EXPECT_EQ(doc.m_Elements.GetCount(), 0);
    EXPECT_EQ(doc.m_crFrame, RGB(0, 0, 0));
    EXPECT_EQ(doc.m_crText, RGB(0, 0, 0));
    EXPECT_EQ(doc.m_crLine, RGB(0, 0, 0));
    EXPECT_EQ(doc.m_crPage, RGB(255, 255, 255));
    EXPECT_TRUE(SameRect(doc.m_rcExtent, RECT{0, 0, 2100, 2970}));
    EXPECT_EQ(doc.m_dScale, 1.0);
    EXPECT_TRUE(SameRect(doc.m_rcPage, RECT{}));
    EXPECT_FALSE(doc.m_bCutTexts);
    EXPECT_FALSE(doc.m_bPageRange);
    EXPECT_FALSE(doc.m_bPrinting);
    EXPECT_EQ(doc.m_nLineWidth, 1);
    EXPECT_EQ(doc.m_nLineStyle, 0);
    EXPECT_STREQ(doc.m_strFace, "Arial");
    EXPECT_EQ(doc.m_nOutputClass, PAGE_OUTPUT_EVERYWHERE);
    EXPECT_TRUE(doc.m_strInvoiceFile.IsEmpty());
    EXPECT_EQ(doc.m_nInvoiceProfile, 0);
}

} // namespace
