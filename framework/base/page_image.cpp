/*
 * Numbers pictures process-wide from 1; the atomic counter keeps ids distinct across threads.
 */
#include "framework/base/page_image.h"

#include <atomic>

namespace {

std::atomic<int> g_nNextImageId { 1 };

} // namespace

PageImage::PageImage()
    : m_nId(g_nNextImageId.fetch_add(1))
{
}
