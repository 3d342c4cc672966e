#pragma once

// The elements of a page document in the order a PDF writer draws them. An attached PDF file is
// merged as a whole, once: the element of its first page stands for all of them, and the page
// break before each of its pages is dropped, as it would leave an empty page.

#include <vector>

#include "framework/base/page_document.h"

std::vector<const PageElement*> CollectPdfElements(const Uni::BasicClassArrayT<PageElement>& elements);
