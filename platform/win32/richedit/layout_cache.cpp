#include "platform/win32/richedit/layout_cache.h"

#include <limits>
#include <unordered_set>

namespace platform::richedit {

std::shared_ptr<const ParagraphLayout> LayoutCache::layout(const Paragraph& paragraph, LONG wrap_width)
{
    auto& slot = m_layouts[{paragraph.version, wrap_width}];
    if (!slot)
        slot = std::make_shared<const ParagraphLayout>(paragraph, wrap_width, m_words.get());
    return slot;
}

void LayoutCache::prune(const std::vector<Paragraph>& paragraphs)
{
    // Stale layouts are few between edits; sweeping only once they could be half the cache keeps
    // paging a long letter from sweeping once per page.
    if (m_layouts.size() <= 2 * paragraphs.size() + 16)
        return;
    std::unordered_set<std::uint64_t> current;
    for (const Paragraph& paragraph : paragraphs)
        current.insert(paragraph.version);
    std::erase_if(m_layouts, [&current](const auto& entry) { return !current.contains(entry.first.first); });
}

void LayoutCache::forget(const Paragraph& paragraph)
{
    m_layouts.erase(m_layouts.lower_bound({paragraph.version, std::numeric_limits<LONG>::min()}),
                    m_layouts.upper_bound({paragraph.version, std::numeric_limits<LONG>::max()}));
}

} // namespace platform::richedit
