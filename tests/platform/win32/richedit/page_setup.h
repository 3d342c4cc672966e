#pragma once

// The page an RTF file asks for, read from its words, so that a layout is cut on the pages of the
// program that wrote the file.

#include <cctype>
#include <string>
#include <utility>

#include "platform/win32/base/types.h"

namespace richedit_test {

/// The paper and its margins, in twips; RTF's defaults when a file names none.
struct PageSetup {
    LONG paper_width = 12240;
    LONG paper_height = 15840;
    LONG left = 1800;
    LONG right = 1800;
    LONG top = 1440;
    LONG bottom = 1440;
};

/// The page words of an RTF file: the document's (\paperw, \paperh, \margl, \margr, \margt,
/// \margb), overridden by its first section's (\pgwsxn, ..., \margbsxn), found by pattern rather
/// than by our reader, which does not keep them. LibreOffice writes its page style's margins for
/// the document and the body's for the section: the room of its header and footer lies between.
inline PageSetup page_setup_of(const std::string& rtf)
{
    PageSetup setup;
    const std::pair<const char*, LONG PageSetup::*> words[] = {
        { "paperw", &PageSetup::paper_width }, { "paperh", &PageSetup::paper_height }, { "margl", &PageSetup::left },
        { "margr", &PageSetup::right },        { "margt", &PageSetup::top },           { "margb", &PageSetup::bottom },
        { "pgwsxn", &PageSetup::paper_width }, { "pghsxn", &PageSetup::paper_height }, { "marglsxn", &PageSetup::left },
        { "margrsxn", &PageSetup::right },     { "margtsxn", &PageSetup::top },        { "margbsxn", &PageSetup::bottom },
    };
    for (const auto& [name, member] : words) {
        // The word followed by its number: \margl1417, never \marglsxn1417.
        const std::string word = std::string("\\") + name;
        for (std::size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at + 1)) {
            const std::size_t number = at + word.size();
            if (number < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[number])) || rtf[number] == '-')) {
                setup.*member = std::stoi(rtf.substr(number, 12));
                break;
            }
        }
    }
    return setup;
}

} // namespace richedit_test
