#pragma once

// Paragraph layouts kept between uses, keyed by the paragraph's version and the wrap width:
// an edit re-lays out only the paragraphs it changed, and paging the same text twice lays it
// out once.

#include <map>
#include <memory>
#include <utility>

#include "platform/win32/richedit/paragraph_layout.h"

namespace platform::richedit {

class LayoutCache {
public:
    std::shared_ptr<const ParagraphLayout> layout(const Paragraph& paragraph, LONG wrap_width);
    /// Forgets layouts of paragraph versions the document no longer has, once there are many.
    void prune(const std::vector<Paragraph>& paragraphs);
    /// Forgets the paragraph's layouts at every width.
    void forget(const Paragraph& paragraph);
    /// Measures the layouts it makes from now on from these words (the document's).
    void use_words(std::shared_ptr<WordCache> words) { m_words = std::move(words); }
    /// Those words, for layouts made beside the cache; null before use_words.
    WordCache* words() const { return m_words.get(); }

private:
    std::map<std::pair<std::uint64_t, LONG>, std::shared_ptr<const ParagraphLayout>> m_layouts;
    std::shared_ptr<WordCache> m_words;
};

} // namespace platform::richedit
