#pragma once

// Shared by the rich-text tests: fixture access, UTF-8 conversion and the word normalisation
// that compares our text with what other readers extract.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/richedit/rich_text_document.h"
#include "tests/support/temp_dir.h"

namespace richedit_test {

inline std::string fixture_folder()
{
    return std::string(SCRIVLO_TEST_DIR) + "/fixtures/rtf";
}

inline std::string read_fixture(const std::string& name)
{
    return test_support::read_file(fixture_folder() + "/" + name);
}

/// The corpus's RTF file names, sorted.
inline std::vector<std::string> corpus_files()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(fixture_folder())) {
        if (entry.path().extension() == ".rtf")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string to_utf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline std::u32string from_utf8(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += 1 + extra;
    }
    return out;
}

/// The word sequence of a text: no byte-order mark, no U+00A0 or U+00AD, every run of blanks,
/// tabs, breaks and line ends one separator.
inline std::vector<std::u32string> words(std::u32string_view text)
{
    std::vector<std::u32string> result;
    std::u32string word;
    for (const char32_t c : text) {
        if (c == 0xFEFF || c == 0x00A0 || c == 0x00AD || c == 0xFFFC)
            continue;
        if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0x0B || c == 0x0C) {
            if (!word.empty())
                result.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        result.push_back(std::move(word));
    return result;
}

/// An RTF document that uses every attribute of the model: fonts of several character sets, all
/// effects, colours and highlight, every tab kind and leader, every line spacing, a picture, a kept
/// object and the breaks.
inline std::string synthetic_rtf()
{
    return
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\froman\\fprq2\\fcharset238 "
        "Times New Roman;}{\\f2\\fmodern\\fprq1\\fcharset204 Courier New;}{\\f3\\fnil\\fcharset2 Symbol;}}"
        "{\\colortbl ;\\red210\\green0\\blue0;\\red0\\green40\\blue190;\\red255\\green255\\blue0;}"
        "\\pard\\li1134\\ri566\\fi-284\\qj\\tx1000\\tqc\\tldot\\tx3000\\tqr\\tlhyph\\tx5000\\tqdec\\tlul\\tx7000"
        "\\tlth\\tx8000\\tleq\\tx9000\\sb120\\sa60\\sl-280\\slmult0 "
        "\\f0\\fs21 plain \\b bold\\i italic\\ul under\\strike strike\\b0\\i0\\ulnone\\strike0 "
        "\\cf1 red\\cf2\\highlight3 blue\\cf0\\highlight0 \\super sup\\sub sub\\nosupersub\\up4 up\\dn3 dn\\up0 "
        "\\v hidden\\v0 \\f1 \\'b3\\'f3d\\'9f \\f2 \\'c0\\'c1 \\f3 \\'b7\\f0 \\u8364?\\u322?\\par"
        "\\pard\\qc\\sl360\\slmult1 centre {\\pict\\pngblip\\picw1\\pich1 0011}"
        "{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8\\picw10\\pich10 ab}}}\\line\\page\\tab\\par"
        "\\pard\\qr\\sl200\\slmult0 right\\par}";
}

/// Builds a document from plain text with "\r" paragraph ends.
inline platform::richedit::RichTextDocument document_with(std::u32string_view text)
{
    platform::richedit::RichTextDocument document;
    document.replace_selection(text, platform::richedit::UndoMode::NotUndoable);
    document.set_modified(false);
    return document;
}

} // namespace richedit_test
