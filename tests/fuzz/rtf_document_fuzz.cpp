// Edit scripts on a rich-text document: whatever the order of typing, deleting, selecting,
// formatting, pasting and resizing, the paragraphs stay well formed, and undoing every step gives
// back the starting document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rich_text_document.h"
#include "platform/win32/richedit/rtf_reader.h"

namespace {

using namespace platform::richedit;

// Aborts unless each paragraph's runs cover its text exactly, with no empty run, each object on
// one object character, and no two neighbouring text runs of the same format left unmerged; the
// selection must also lie within the document.
void check(const RichTextDocument& document)
{
    // Starts at -1 because the last paragraph's end is not counted: paragraphs "Erste Zeile" (11)
    // and "Zweite" (6) give -1 + 12 + 7 = 18.
    LONG length = -1;
    for (const Paragraph& paragraph : document.paragraphs()) {
        std::size_t covered = 0;
        const Run* previous = nullptr;
        for (const Run& run : paragraph.runs) {
            // An object run always spans exactly one character.
            if (run.length == 0 || (run.object && run.length != 1))
                std::abort();
            // Text runs next to each other with equal formats would have to be one run; a run
            // beside an object may repeat its neighbour's format.
            if (run.object != nullptr) {
                if (paragraph.text[covered] != k_object_character)
                    std::abort();
            } else if (previous && !previous->object && previous->format == run.format) {
                std::abort();
            }
            covered += run.length;
            previous = &run;
        }
        // Paragraph ends sit only between paragraphs, never inside a paragraph's text.
        if (covered != paragraph.text.size() || paragraph.text.find(k_paragraph_end) != std::u32string::npos)
            std::abort();
        length += static_cast<LONG>(paragraph.text.size()) + 1;
    }
    const CHARRANGE selection = document.selection();
    if (length != document.length() || selection.cpMin < 0 || selection.cpMin > selection.cpMax ||
        selection.cpMax > length)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RichTextDocument document;
    // High enough that none of the at most 200 steps leaves the history, so the undo loop can
    // reach the start.
    document.set_undo_limit(100000);
    document.replace_all(read_rtf("{\\rtf1 Erste {\\b Zeile}\\par\\qc Zweite\\par}", document.default_format()));
    const DocumentContent start = document.content();
    int steps = 0;
    // Each step reads three bytes (operation, a, b); a tail of fewer than three bytes is left
    // unread.
    for (std::size_t i = 0; i + 2 < size && steps < 200; i += 3, ++steps) {
        const std::uint8_t operation = data[i] % 10;
        // Ranges up to one past the document's length, so positions beyond the end are tried too.
        const LONG a = data[i + 1] % (document.length() + 2);
        const LONG b = data[i + 2] % (document.length() + 2);
        CharacterFormat format;
        format.bold = b & 1;
        format.height = 100 + 20 * (b % 5);
        ParagraphFormat paragraph;
        paragraph.start_indent = 100 * (a % 4);
        paragraph.tabs = {TabStop{static_cast<LONG>(b * 10), TabKind::Right, TabLeader::Dots}};
        switch (operation) {
        case 0:
            document.set_selection(a, b);
            break;
        case 1:
            // One in three typed characters is a paragraph break.
            document.type_character(b % 3 == 0 ? U'\r' : static_cast<char32_t>(U'a' + b % 26));
            break;
        case 2:
            document.delete_backward();
            break;
        case 3:
            document.delete_forward();
            break;
        case 4:
            document.set_character_format(format, CFM_BOLD | CFM_SIZE, FormatTarget::Selection);
            break;
        case 5:
            document.set_paragraph_format(paragraph, PFM_STARTINDENT | PFM_TABSTOPS);
            break;
        case 6:
            document.replace_selection(document.copy_range(a, b), UndoMode::Undoable);
            break;
        case 7:
            document.insert_object(std::make_shared<EmbeddedObject>(
                EmbeddedObject{*make_dib_picture(1, 1, std::string("\1\2\3\0", 4), 15, 15), {}}));
            break;
        case 8:
            document.resize_picture(a, 10 + b, 10 + a);
            break;
        case 9:
            document.delete_previous_word();
            break;
        }
        check(document);
    }
    // Each undo is checked as well, and the loop ends when nothing is left to undo.
    while (document.undo())
        check(document);
    if (!document.content().same_content(start))
        std::abort();
    return 0;
}
