/*
 * Walks the elements in order and keeps pointers to them. A PDF page element first removes a page
 * break collected just before it, and only the element of PDF page 1 is kept.
 */
#include "framework/base/collect_pdf_elements.h"

std::vector<const PageElement*> CollectPdfElements(const Uni::BasicClassArrayT<PageElement>& elements)
{
    std::vector<const PageElement*> collected;
    for (int i = 0; i < elements.GetCount(); ++i) {
        const PageElement& element = elements.GetAt(i);
        if (element.m_nKind == PAGE_ELEMENT_PDF_PAGE) {
            if (!collected.empty() && collected.back()->m_nKind == PAGE_ELEMENT_PAGE_BREAK)
                collected.pop_back();
            if (element.m_nPdfPage != 1)
                continue;
        }
        collected.push_back(&element);
    }
    return collected;
}
