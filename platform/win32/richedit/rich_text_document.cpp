/*
 * Holds the rich-text document as paragraphs of UTF-32 text, each with format runs covering its
 * text and its own paragraph format and end-mark format; an embedded object takes one
 * k_object_character position, and each paragraph break counts as one position. A cache of
 * paragraph start positions turns character positions into paragraph indices and must be
 * invalidated whenever text lengths or paragraph counts change. Text edits go through edit, which
 * calls record to save the paragraphs about to change as an undo step and then splice to rebuild
 * them, while undo puts the saved paragraphs back. Consecutive typing, backspace or delete edits
 * of the same kind merge into one step, and each rebuilt paragraph gets a fresh version number
 * from a process-wide counter.
 */
#include "platform/win32/richedit/rich_text_document.h"

#include <algorithm>
#include <atomic>

#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/word_cache.h"

namespace platform::richedit {

namespace {

// Two null pointers, or the same pointer, are equal; one null and one non-null are not; otherwise
// the objects are compared by value.
bool same_object(const ObjectPtr& a, const ObjectPtr& b)
{
    if (a == b)
        return true;
    return a && b && *a == *b;
}

LONG content_length(const DocumentContent& content)
{
    // Example: paragraphs "ab" and "c" give 1 break + 2 + 1 = 4 positions. The size - 1 assumes at
    // least one paragraph; the result is clamped to fit a LONG.
    std::size_t length = content.paragraphs.size() - 1;
    for (const Paragraph& paragraph : content.paragraphs)
        length += paragraph.text.size();
    return static_cast<LONG>(std::min<std::size_t>(length, 0x7FFFFFFF));
}

/// Rebuilds the runs of [first, last) with the masked attributes applied, merging equal neighbours.
void reformat(Paragraph& paragraph, std::size_t first, std::size_t last,
              const CharacterFormat& source, DWORD mask)
{
    Paragraph rebuilt;
    std::size_t position = 0;
    for (const Run& run : paragraph.runs) {
        const std::size_t run_end = position + run.length;
        // Each run is cut into before, inside and after [first, last). Example: a 10-character run
        // at 0 with range [3, 7) gives cuts 0, 3, 7, 10; only the 3..7 piece gets the new format.
        const std::size_t cuts[] = {position, std::clamp(first, position, run_end),
                                    std::clamp(last, position, run_end), run_end};
        for (int piece = 0; piece < 3; ++piece) {
            // Empty pieces are skipped, so a run outside the range is copied whole and an object
            // run (length 1) stays one piece.
            if (cuts[piece] == cuts[piece + 1])
                continue;
            CharacterFormat piece_format = run.format;
            if (piece == 1)
                apply_character_format(piece_format, source, mask);
            if (run.object)
                rebuilt.append_object(run.object, piece_format);
            else
                rebuilt.append(std::u32string_view(paragraph.text)
                                   .substr(cuts[piece], cuts[piece + 1] - cuts[piece]),
                               piece_format);
        }
        position = run_end;
    }
    // Only the runs change: the rebuilt text is the same characters as before, so paragraph.text
    // is kept.
    paragraph.runs = std::move(rebuilt.runs);
}

} // namespace

std::uint64_t next_paragraph_version()
{
    static std::atomic<std::uint64_t> counter{0};
    // Process-wide and atomic, so versions are unique across documents and threads; the first call
    // returns 1.
    return ++counter;
}

bool Run::operator==(const Run& other) const
{
    // Objects compare by value through same_object, so two copies of an equal object make equal
    // runs.
    return length == other.length && format == other.format && same_object(object, other.object);
}

bool Paragraph::same_content(const Paragraph& other) const
{
    return text == other.text && runs == other.runs && format == other.format &&
           mark_format == other.mark_format;
}

const CharacterFormat& Paragraph::format_at(std::size_t offset) const
{
    // Example: runs of lengths 3 and 4: offset 2 is in the first run, 3 in the second, and offset
    // 7 (the paragraph end) returns mark_format.
    std::size_t position = 0;
    for (const Run& run : runs) {
        position += run.length;
        if (offset < position)
            return run.format;
    }
    return mark_format;
}

void Paragraph::append(std::u32string_view characters, const CharacterFormat& character_format)
{
    // Empty text adds nothing, so no zero-length runs are created.
    if (characters.empty())
        return;
    text.append(characters);
    // Text merges only into a preceding text run of equal format; object runs never grow.
    if (!runs.empty() && !runs.back().object && runs.back().format == character_format)
        runs.back().length += characters.size();
    else
        runs.push_back(Run{characters.size(), character_format, nullptr});
}

void Paragraph::append_object(ObjectPtr object, const CharacterFormat& character_format)
{
    // Text and runs grow together by one position, so run lengths keep summing to the text length.
    text.push_back(k_object_character);
    runs.push_back(Run{1, character_format, std::move(object)});
}

void Paragraph::append_slice(const Paragraph& source, std::size_t first, std::size_t last)
{
    std::size_t position = 0;
    for (const Run& run : source.runs) {
        const std::size_t run_end = position + run.length;
        const std::size_t from = std::max(first, position);
        const std::size_t to = std::min(last, run_end);
        // Only runs overlapping [first, last) are copied, with their own formats; an overlapping
        // object run is copied whole.
        if (from < to) {
            if (run.object)
                append_object(run.object, run.format);
            else
                append(std::u32string_view(source.text).substr(from, to - from), run.format);
        }
        position = run_end;
        // Stops once the source run ends at or past last, so later runs are not scanned.
        if (position >= last)
            break;
    }
}

bool DocumentContent::same_content(const DocumentContent& other) const
{
    // The four-iterator std::equal returns false when the paragraph counts differ; header and
    // footer bands are not compared.
    return std::equal(paragraphs.begin(), paragraphs.end(), other.paragraphs.begin(),
                      other.paragraphs.end(),
                      [](const Paragraph& a, const Paragraph& b) { return a.same_content(b); });
}

std::u32string DocumentContent::text() const
{
    std::u32string result;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // One k_paragraph_end between paragraphs, matching the one position each break takes.
        if (i > 0)
            result.push_back(k_paragraph_end);
        result += paragraphs[i].text;
    }
    return result;
}

void apply_character_format(CharacterFormat& target, const CharacterFormat& source, DWORD mask)
{
    if (mask & CFM_FACE) {
        // Changing the face without CFM_CHARSET resets the charset to 0 when the face actually
        // differs; setting the same face keeps it.
        if (!(mask & CFM_CHARSET) && target.face != source.face)
            target.charset = 0;
        target.face = source.face;
        target.pitch_and_family = source.pitch_and_family;
    }
    if (mask & CFM_CHARSET)
        target.charset = source.charset;
    if (mask & CFM_SIZE)
        target.height = source.height;
    if (mask & CFM_BOLD)
        target.bold = source.bold;
    if (mask & CFM_ITALIC)
        target.italic = source.italic;
    if (mask & CFM_UNDERLINE)
        target.underline = source.underline;
    if (mask & CFM_STRIKEOUT)
        target.strikeout = source.strikeout;
    if (mask & CFM_HIDDEN)
        target.hidden = source.hidden;
    if (mask & CFM_COLOR)
        target.colour = source.colour;
    if (mask & CFM_BACKCOLOR)
        target.highlight = source.highlight;
    if (mask & CFM_OFFSET)
        target.y_offset = source.y_offset;
    if (mask & CFM_SUPERSCRIPT)
        target.vertical = source.vertical;
}

void apply_paragraph_format(ParagraphFormat& target, const ParagraphFormat& source, DWORD mask)
{
    // PFM_OFFSETINDENT adds to the current indent and takes precedence over PFM_STARTINDENT when
    // both are set.
    if (mask & PFM_OFFSETINDENT)
        target.start_indent += source.start_indent;
    else if (mask & PFM_STARTINDENT)
        target.start_indent = source.start_indent;
    if (mask & PFM_RIGHTINDENT)
        target.right_indent = source.right_indent;
    if (mask & PFM_OFFSET)
        target.offset = source.offset;
    if (mask & PFM_ALIGNMENT)
        target.alignment = source.alignment;
    if (mask & PFM_TABSTOPS) {
        target.tabs = source.tabs;
        // Truncation happens before sorting, so the first k_max_tab_stops stops given are kept,
        // not the smallest; stable_sort keeps equal positions in their given order.
        if (target.tabs.size() > k_max_tab_stops)
            target.tabs.resize(k_max_tab_stops);
        std::stable_sort(target.tabs.begin(), target.tabs.end(),
                         [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    }
    if (mask & PFM_SPACEBEFORE)
        target.space_before = source.space_before;
    if (mask & PFM_SPACEAFTER)
        target.space_after = source.space_after;
    if (mask & PFM_LINESPACING) {
        target.line_spacing_rule = source.line_spacing_rule;
        target.line_spacing = source.line_spacing;
    }
    if (mask & PFM_KEEP)
        target.keep_together = source.keep_together;
    if (mask & PFM_KEEPNEXT)
        target.keep_with_next = source.keep_with_next;
    if (mask & PFM_PAGEBREAKBEFORE)
        target.page_break_before = source.page_break_before;
}

RichTextDocument::RichTextDocument()
    : m_words(std::make_shared<WordCache>())
{
    // Relies on the default DocumentContent holding one paragraph: its end mark takes the default
    // format so typing in the empty document uses it.
    m_content.paragraphs[0].mark_format = m_default_format;
    restamp(0, 1);
}

void RichTextDocument::ensure_starts() const
{
    // The cache is rebuilt only when its size differs from the paragraph count, so every change
    // that alters lengths must call invalidate_starts.
    if (m_starts.size() == m_content.paragraphs.size())
        return;
    m_starts.resize(m_content.paragraphs.size());
    LONG position = 0;
    // Example: paragraphs "ab", "" and "cde" start at 0, 3 and 4; each break adds one.
    for (std::size_t i = 0; i < m_content.paragraphs.size(); ++i) {
        m_starts[i] = position;
        position += static_cast<LONG>(m_content.paragraphs[i].text.size()) + 1;
    }
}

LONG RichTextDocument::length() const
{
    ensure_starts();
    // Example: with the starts above, length is 4 + 3 = 7.
    return m_starts.back() + static_cast<LONG>(m_content.paragraphs.back().text.size());
}

std::size_t RichTextDocument::paragraph_index_at(LONG position) const
{
    ensure_starts();
    // upper_bound finds the first start greater than position. Example with starts 0, 3, 4:
    // position 2 (the break after "ab") is in paragraph 0, 3 in paragraph 1; any negative position
    // gives 0.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return after == m_starts.begin() ? 0 : static_cast<std::size_t>(after - m_starts.begin() - 1);
}

LONG RichTextDocument::paragraph_start(std::size_t paragraph_index) const
{
    ensure_starts();
    // An index past the end is clamped to the last paragraph.
    return m_starts[std::min(paragraph_index, m_starts.size() - 1)];
}

std::u32string RichTextDocument::text(LONG first, LONG last) const
{
    const LONG end = length();
    first = std::clamp(first, 0, end);
    last = std::clamp(last, first, end);
    std::u32string result;
    std::size_t index = paragraph_index_at(first);
    LONG position = first;
    // Example: "ab" and "cd" with (1, 4) take "b", then a break, then "c"; the break is added only
    // when the range goes past it.
    while (position < last) {
        const Paragraph& paragraph = m_content.paragraphs[index];
        const LONG start = paragraph_start(index);
        const LONG paragraph_end = start + static_cast<LONG>(paragraph.text.size());
        const LONG take_to = std::min(last, paragraph_end);
        result.append(paragraph.text, static_cast<std::size_t>(position - start),
                      static_cast<std::size_t>(take_to - position));
        position = take_to;
        if (position < last) {
            result.push_back(k_paragraph_end);
            ++position;
            ++index;
        }
    }
    return result;
}

DocumentContent RichTextDocument::copy_range(LONG first, LONG last) const
{
    const LONG end = length();
    first = std::clamp(first, 0, end);
    last = std::clamp(last, first, end);
    const std::size_t first_paragraph = paragraph_index_at(first);
    const std::size_t last_paragraph = paragraph_index_at(last);
    DocumentContent copy;
    copy.paragraphs.clear();
    // Every paragraph the range touches yields one piece. Example: "ab", "cd" and [1, 3) give "b"
    // and an empty paragraph, 2 positions, as the range ends right after the break.
    for (std::size_t index = first_paragraph; index <= last_paragraph; ++index) {
        const Paragraph& source = m_content.paragraphs[index];
        const LONG start = paragraph_start(index);
        const std::size_t from = index == first_paragraph ? static_cast<std::size_t>(first - start) : 0;
        const std::size_t to =
            index == last_paragraph ? static_cast<std::size_t>(last - start) : source.text.size();
        Paragraph piece;
        piece.format = source.format;
        piece.mark_format = source.mark_format;
        piece.append_slice(source, from, to);
        copy.paragraphs.push_back(std::move(piece));
    }
    return copy;
}

void RichTextDocument::set_default_format(const CharacterFormat& character_format, DWORD mask)
{
    apply_character_format(m_default_format, character_format, mask);
    // A length of 0 means one empty paragraph; its end mark changes too, so typing picks up the
    // new default.
    if (length() == 0) {
        apply_character_format(m_content.paragraphs[0].mark_format, character_format, mask);
        restamp(0, 1);
    }
}

void RichTextDocument::set_selection(LONG cp_min, LONG cp_max)
{
    const LONG end = length();
    // cp_min of -1 collapses the selection to its cpMax end, clamped to the text.
    if (cp_min == -1) {
        const LONG caret = std::clamp(m_selection.cpMax, 0, end);
        m_selection = {caret, caret};
    } else {
        // A negative cp_max, or one past the end, selects to the end, so (0, -1) selects all;
        // reversed ends are swapped, e.g. (5, 2) gives {2, 5}.
        if (cp_max < 0 || cp_max > end)
            cp_max = end;
        cp_min = std::clamp(cp_min, 0, end);
        m_selection = {std::min(cp_min, cp_max), std::max(cp_min, cp_max)};
    }
    m_insertion_override.reset();
    end_typing_step();
}

CharacterFormat RichTextDocument::insertion_format() const
{
    // A format set on an empty selection overrides everything until the selection or text changes.
    if (m_insertion_override)
        return *m_insertion_override;
    const std::size_t index = paragraph_index_at(m_selection.cpMin);
    const Paragraph& paragraph = m_content.paragraphs[index];
    const auto offset = static_cast<std::size_t>(m_selection.cpMin - paragraph_start(index));
    // Otherwise the character before the caret decides. Example: caret at offset 3 uses
    // format_at(2); at offset 0, or with a selection, the first selected character's format is
    // used.
    if (m_selection.cpMax > m_selection.cpMin || offset == 0)
        return paragraph.format_at(offset);
    return paragraph.format_at(offset - 1);
}

void RichTextDocument::replace_all(DocumentContent content)
{
    // Empty content becomes one empty paragraph, keeping the one-paragraph minimum.
    if (content.paragraphs.empty())
        content.paragraphs.resize(1);
    m_content = std::move(content);
    invalidate_starts();
    restamp(0, m_content.paragraphs.size());
    // Header and footer paragraphs also get new versions, since they are replaced along with the
    // body.
    for (auto* side : {&m_content.bands.headers, &m_content.bands.footers}) {
        for (std::vector<Paragraph>& band : *side) {
            for (Paragraph& paragraph : band)
                paragraph.version = next_paragraph_version();
        }
    }
    m_selection = {0, 0};
    m_insertion_override.reset();
    empty_undo_buffer();
    m_modified = false;
}

void RichTextDocument::set_plain_text(std::u32string_view text)
{
    // Every new paragraph takes the current first paragraph's format, and all characters take the
    // default format.
    const ParagraphFormat first_format = m_content.paragraphs[0].format;
    replace_all(plain_fragment(text, m_default_format, first_format));
}

DocumentContent RichTextDocument::plain_fragment(std::u32string_view text,
                                                 const CharacterFormat& character_format,
                                                 const ParagraphFormat& paragraph_format) const
{
    DocumentContent fragment;
    fragment.paragraphs[0].format = paragraph_format;
    fragment.paragraphs[0].mark_format = character_format;
    std::size_t start = 0;
    // The loop runs to i == text.size() so the last piece is flushed. Example: "a", break, "b"
    // gives paragraphs "a" and "b"; an empty text gives one empty paragraph.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != k_paragraph_end && text[i] != k_object_character)
            continue;
        fragment.paragraphs.back().append(text.substr(start, i - start), character_format);
        start = i + 1;
        // A k_object_character ends a piece without starting a paragraph, so it is dropped from
        // the fragment.
        if (i < text.size() && text[i] == k_paragraph_end) {
            Paragraph next;
            next.format = paragraph_format;
            next.mark_format = character_format;
            fragment.paragraphs.push_back(std::move(next));
        }
    }
    return fragment;
}

bool RichTextDocument::would_exceed_limit(LONG inserted_length) const
{
    const LONG removed = m_selection.cpMax - m_selection.cpMin;
    // 64-bit arithmetic keeps length plus a large insert from overflowing.
    const std::int64_t after = std::int64_t{length()} - removed + inserted_length;
    // Only growth is refused. Example: length 10, limit 10, 2 selected: inserting 3 gives 11 and
    // is refused; inserting 2 is allowed.
    return inserted_length > removed && after > m_text_limit;
}

bool RichTextDocument::replace_selection(std::u32string_view text, UndoMode mode)
{
    // Replacing nothing with nothing is skipped only when undoable; NotUndoable still calls edit,
    // which empties the undo buffer.
    if (text.empty() && m_selection.cpMin == m_selection.cpMax && mode == UndoMode::Undoable)
        return true;
    const DocumentContent fragment = plain_fragment(
        text, insertion_format(),
        m_content.paragraphs[paragraph_index_at(m_selection.cpMin)].format);
    if (would_exceed_limit(content_length(fragment)))
        return false;
    // Ending the typing step on both sides makes the replacement its own undo step that typing
    // cannot merge into.
    end_typing_step();
    edit(m_selection.cpMin, m_selection.cpMax, fragment, StepKind::Other, mode);
    end_typing_step();
    return true;
}

bool RichTextDocument::replace_selection(const DocumentContent& fragment, UndoMode mode)
{
    // No text-limit check is made on this path.
    end_typing_step();
    edit(m_selection.cpMin, m_selection.cpMax, fragment, StepKind::Other, mode);
    end_typing_step();
    return true;
}

bool RichTextDocument::insert_object(ObjectPtr object)
{
    // A null object or a full document returns false and changes nothing.
    if (!object || would_exceed_limit(1))
        return false;
    DocumentContent fragment;
    const Paragraph& paragraph = m_content.paragraphs[paragraph_index_at(m_selection.cpMin)];
    fragment.paragraphs[0].format = paragraph.format;
    fragment.paragraphs[0].append_object(std::move(object), insertion_format());
    return replace_selection(fragment, UndoMode::Undoable);
}

bool RichTextDocument::resize_picture(LONG position, LONG width, LONG height)
{
    if (position < 0 || position >= length() || width <= 0 || height <= 0)
        return false;
    const std::size_t index = paragraph_index_at(position);
    Paragraph& paragraph = m_content.paragraphs[index];
    const auto offset = static_cast<std::size_t>(position - paragraph_start(index));
    std::size_t run_start = 0;
    for (Run& run : paragraph.runs) {
        if (offset < run_start + run.length) {
            // Only a run holding an object with an empty kept_group can be resized; text runs,
            // such objects and positions past every run return false.
            if (!run.object || !run.object->kept_group.empty())
                return false;
            // The object is copied rather than changed in place, so undo steps and copies holding
            // the old pointer keep the old size.
            auto resized = std::make_shared<EmbeddedObject>(*run.object);
            Picture unscaled = resized->picture;
            unscaled.scale_x = unscaled.scale_y = 100;
            const SIZE natural = picture_display_size(unscaled);
            // The scale is the wanted size as a rounded percentage of the 100% size, limited to
            // 1..10000. Example: natural 200, wanted 300 gives (30000 + 100) / 200 = 150.
            const auto percent = [](LONG wanted, LONG base) {
                return static_cast<LONG>(std::clamp<std::int64_t>((std::int64_t{wanted} * 100 + base / 2) / base, 1, 10000));
            };
            resized->picture.scale_x = percent(width, natural.cx);
            resized->picture.scale_y = percent(height, natural.cy);
            end_typing_step();
            // The step is recorded before the run changes, so undo restores the old object.
            if (m_undo_limit > 0)
                record(index, index, StepKind::Other);
            run.object = std::move(resized);
            restamp(index, 1);
            m_modified = true;
            return true;
        }
        run_start += run.length;
    }
    return false;
}

bool RichTextDocument::type_character(char32_t character)
{
    if (character == k_object_character || would_exceed_limit(1))
        return false;
    // Replacing a selection starts a new step; plain typing stays in the open Typing step, so
    // consecutive characters undo together.
    if (m_selection.cpMax > m_selection.cpMin)
        end_typing_step();
    const std::u32string_view text(&character, 1);
    edit(m_selection.cpMin, m_selection.cpMax,
         plain_fragment(text, insertion_format(),
                        m_content.paragraphs[paragraph_index_at(m_selection.cpMin)].format),
         StepKind::Typing, UndoMode::Undoable);
    return true;
}

void RichTextDocument::delete_backward()
{
    if (m_selection.cpMax > m_selection.cpMin) {
        end_typing_step();
        edit(m_selection.cpMin, m_selection.cpMax, DocumentContent{}, StepKind::Backspace,
             UndoMode::Undoable);
    } else if (m_selection.cpMin > 0) {
        // With no selection, the position before the caret is removed; when it is a paragraph
        // break the two paragraphs are joined. At position 0 nothing happens.
        edit(m_selection.cpMin - 1, m_selection.cpMin, DocumentContent{}, StepKind::Backspace,
             UndoMode::Undoable);
    }
}

void RichTextDocument::delete_previous_word()
{
    end_typing_step();
    const LONG first = m_selection.cpMax > m_selection.cpMin ? m_selection.cpMin
                                                             : previous_word_start(m_selection.cpMin);
    // The range is [previous word start, selection end); a selection is deleted as it is, and an
    // empty range changes nothing.
    if (first < m_selection.cpMax)
        edit(first, m_selection.cpMax, DocumentContent{}, StepKind::Other, UndoMode::Undoable);
}

void RichTextDocument::delete_forward()
{
    if (m_selection.cpMax > m_selection.cpMin) {
        end_typing_step();
        edit(m_selection.cpMin, m_selection.cpMax, DocumentContent{}, StepKind::Delete,
             UndoMode::Undoable);
    } else if (m_selection.cpMin < length()) {
        // At the end of the text nothing is deleted; on a paragraph break the next paragraph joins
        // this one.
        edit(m_selection.cpMin, m_selection.cpMin + 1, DocumentContent{}, StepKind::Delete,
             UndoMode::Undoable);
    }
}

void RichTextDocument::edit(LONG first, LONG last, const DocumentContent& fragment, StepKind kind,
                            UndoMode mode)
{
    const std::size_t first_paragraph = paragraph_index_at(first);
    const std::size_t last_paragraph = paragraph_index_at(last);
    const auto first_offset = static_cast<std::size_t>(first - paragraph_start(first_paragraph));
    const auto last_offset = static_cast<std::size_t>(last - paragraph_start(last_paragraph));
    // With an undo limit of 0, edits are neither recorded nor clear the buffer.
    const bool recording = mode == UndoMode::Undoable && m_undo_limit > 0;
    if (recording)
        record(first_paragraph, last_paragraph, kind);
    splice(first_paragraph, first_offset, last_paragraph, last_offset, fragment);
    if (recording) {
        // After_count tracks how many paragraphs the step now spans. Example: deleting across 3
        // paragraphs into 1 turns 3 into 3 + 1 - 3 = 1.
        m_undo.back().after_count += fragment.paragraphs.size();
        m_undo.back().after_count -= last_paragraph - first_paragraph + 1;
    } else if (mode == UndoMode::NotUndoable) {
        // Recorded steps point at paragraph indices this unrecorded edit may shift, so the buffer
        // is cleared.
        empty_undo_buffer();
    }
    // The caret lands after the inserted content, measured in positions including its breaks.
    const LONG caret = first + content_length(fragment);
    m_selection = {caret, caret};
    m_insertion_override.reset();
    m_modified = true;
    // Typing, Backspace and Delete stay open for merging; an Other step never does.
    m_open_step = kind == StepKind::Other ? StepKind::None : kind;
}

void RichTextDocument::record(std::size_t first, std::size_t last, StepKind kind)
{
    std::vector<Paragraph>& paragraphs = m_content.paragraphs;
    // A merge extends the open step of the same kind instead of saving again: paragraphs already
    // inside its range were saved in their state before the step began.
    if (kind != StepKind::Other && m_open_step == kind && !m_undo.empty() && m_undo.back().kind == kind) {
        UndoStep& step = m_undo.back();
        // Example: a typing step covers paragraph 4 (after_count 1); a backspace at its start
        // joins 3 and 4, so paragraph 3 is prepended, after_count becomes 2 and first 3; edit then
        // adds 1 - 2, leaving 1.
        if (first < step.first_paragraph) {
            step.before.insert(step.before.begin(), paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
                               paragraphs.begin() + static_cast<std::ptrdiff_t>(step.first_paragraph));
            step.after_count += step.first_paragraph - first;
            step.first_paragraph = first;
        }
        const std::size_t step_end = step.first_paragraph + step.after_count;
        // Paragraphs past the step's current range, up to last, are added to the saved copy in the
        // same way.
        if (last >= step_end) {
            step.before.insert(step.before.end(), paragraphs.begin() + static_cast<std::ptrdiff_t>(step_end),
                               paragraphs.begin() + static_cast<std::ptrdiff_t>(last + 1));
            step.after_count += last + 1 - step_end;
        }
        return;
    }
    UndoStep step;
    step.first_paragraph = first;
    step.before.assign(paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
                       paragraphs.begin() + static_cast<std::ptrdiff_t>(last + 1));
    step.after_count = last - first + 1;
    // Only a new step saves the selection; merged edits keep the selection from the step's first
    // edit.
    step.selection_before = m_selection;
    step.kind = kind;
    m_undo.push_back(std::move(step));
    // The oldest steps are dropped once the limit is exceeded.
    while (m_undo.size() > m_undo_limit)
        m_undo.pop_front();
}

void RichTextDocument::splice(std::size_t first_paragraph, std::size_t first_offset,
                              std::size_t last_paragraph, std::size_t last_offset,
                              const DocumentContent& fragment)
{
    std::vector<Paragraph>& paragraphs = m_content.paragraphs;
    const Paragraph& head_source = paragraphs[first_paragraph];
    const Paragraph& tail_source = paragraphs[last_paragraph];
    const std::vector<Paragraph>& inserted = fragment.paragraphs;

    std::vector<Paragraph> made;
    Paragraph head;
    head.append_slice(head_source, 0, first_offset);
    head.append_slice(inserted.front(), 0, inserted.front().text.size());
    // With a one-paragraph fragment, head and tail become one paragraph that keeps the tail's
    // paragraph and end-mark formats, since the tail's end mark survives.
    if (inserted.size() == 1) {
        head.append_slice(tail_source, last_offset, tail_source.text.size());
        head.format = tail_source.format;
        head.mark_format = tail_source.mark_format;
        made.push_back(std::move(head));
    } else {
        // With several fragment paragraphs, the head takes the fragment's first formats, middle
        // paragraphs are copied as they are, and the tail joins the fragment's last text with the
        // rest of the old tail.
        head.format = inserted.front().format;
        head.mark_format = inserted.front().mark_format;
        made.push_back(std::move(head));
        for (std::size_t i = 1; i + 1 < inserted.size(); ++i)
            made.push_back(inserted[i]);
        Paragraph tail;
        tail.append_slice(inserted.back(), 0, inserted.back().text.size());
        tail.append_slice(tail_source, last_offset, tail_source.text.size());
        tail.format = tail_source.format;
        tail.mark_format = tail_source.mark_format;
        made.push_back(std::move(tail));
    }
    const std::size_t count = made.size();
    const auto begin = paragraphs.begin() + static_cast<std::ptrdiff_t>(first_paragraph);
    // head_source and tail_source refer into paragraphs; every read from them happens before this
    // erase, which invalidates them.
    paragraphs.erase(begin, paragraphs.begin() + static_cast<std::ptrdiff_t>(last_paragraph + 1));
    paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(first_paragraph),
                      std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    invalidate_starts();
    restamp(first_paragraph, count);
}

void RichTextDocument::restamp(std::size_t first, std::size_t count)
{
    // The range is clipped to the paragraph count.
    for (std::size_t i = first; i < first + count && i < m_content.paragraphs.size(); ++i)
        m_content.paragraphs[i].version = next_paragraph_version();
}

void RichTextDocument::set_character_format(const CharacterFormat& character_format, DWORD mask,
                                            FormatTarget target)
{
    end_typing_step();
    LONG first = m_selection.cpMin;
    LONG last = m_selection.cpMax;
    if (target == FormatTarget::All) {
        first = 0;
        last = length();
    } else if (first == last) {
        CharacterFormat format = insertion_format();
        apply_character_format(format, character_format, mask);
        m_insertion_override = format;
        return;
    }
    const std::size_t first_paragraph = paragraph_index_at(first);
    const std::size_t last_paragraph = paragraph_index_at(last);
    if (m_undo_limit > 0)
        record(first_paragraph, last_paragraph, StepKind::Other);
    for (std::size_t index = first_paragraph; index <= last_paragraph; ++index) {
        Paragraph& paragraph = m_content.paragraphs[index];
        const LONG start = paragraph_start(index);
        const std::size_t from = index == first_paragraph ? static_cast<std::size_t>(first - start) : 0;
        const std::size_t to =
            index == last_paragraph ? static_cast<std::size_t>(last - start) : paragraph.text.size();
        reformat(paragraph, from, to, character_format, mask);
        // A paragraph's end mark is in the range for every paragraph before the last; in the last
        // it counts only for the document's final paragraph when the range reaches its end.
        const bool covers_mark = index < last_paragraph ||
                                 (index + 1 == m_content.paragraphs.size() && to == paragraph.text.size());
        if (covers_mark)
            apply_character_format(paragraph.mark_format, character_format, mask);
    }
    restamp(first_paragraph, last_paragraph - first_paragraph + 1);
    m_insertion_override.reset();
    // Formatting an empty range, such as FormatTarget::All on an empty document, changes the mark
    // format without marking the document modified.
    if (last > first)
        m_modified = true;
}

void RichTextDocument::set_paragraph_format(const ParagraphFormat& paragraph_format, DWORD mask)
{
    end_typing_step();
    // Every paragraph the selection touches is changed; a caret changes its one paragraph.
    const std::size_t first_paragraph = paragraph_index_at(m_selection.cpMin);
    const std::size_t last_paragraph = paragraph_index_at(m_selection.cpMax);
    if (m_undo_limit > 0)
        record(first_paragraph, last_paragraph, StepKind::Other);
    for (std::size_t index = first_paragraph; index <= last_paragraph; ++index)
        apply_paragraph_format(m_content.paragraphs[index].format, paragraph_format, mask);
    restamp(first_paragraph, last_paragraph - first_paragraph + 1);
    m_modified = true;
}

bool RichTextDocument::undo()
{
    if (m_undo.empty())
        return false;
    // The step is removed and not kept, so an undone edit cannot be redone.
    UndoStep step = std::move(m_undo.back());
    m_undo.pop_back();
    std::vector<Paragraph>& paragraphs = m_content.paragraphs;
    const auto begin = paragraphs.begin() + static_cast<std::ptrdiff_t>(step.first_paragraph);
    paragraphs.erase(begin, begin + static_cast<std::ptrdiff_t>(step.after_count));
    // Restored paragraphs keep the version numbers they had when recorded; restamp is not called.
    paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(step.first_paragraph),
                      std::make_move_iterator(step.before.begin()),
                      std::make_move_iterator(step.before.end()));
    invalidate_starts();
    m_selection = step.selection_before;
    m_insertion_override.reset();
    end_typing_step();
    m_modified = true;
    return true;
}

void RichTextDocument::empty_undo_buffer()
{
    m_undo.clear();
    end_typing_step();
}

void RichTextDocument::set_undo_limit(LONG limit)
{
    // A negative limit gives 100 steps; 0 stops recording in edit and the loop below empties the
    // buffer.
    m_undo_limit = limit < 0 ? 100 : static_cast<std::size_t>(limit);
    while (m_undo.size() > m_undo_limit)
        m_undo.pop_front();
}

} // namespace platform::richedit
