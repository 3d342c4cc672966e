/*
 * Checks EnumFontFamiliesExA against fontconfig under the project's font configuration. It tests
 * which families are listed and in what order, each family's type, pitch, family and charset, the
 * styles or bitmap strikes of one face, how callback return values stop the enumeration and set
 * its result, and that each listed family realises as itself. collect copies each callback's data
 * into an Enumerated entry in the vector passed through LPARAM. enumerate wraps the call on the
 * fixture's memory DC. fc_list_families runs fc-list with FONTCONFIG_FILE set to
 * project_fonts_file to get the list to compare with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/gdi/gdi.h"
#include "tests/platform/win32/gdi/project_fonts.h"
#include "tests/support/run_tool.h"

namespace {
namespace font_enum_test {
namespace {

// Holds one callback's data by value, so entries outlive the pointers the callback was handed.
struct Enumerated {
    std::string face;
    std::string style;
    LOGFONTA log {};
    NEWTEXTMETRICA tm {};
    DWORD type = 0;
};

// Casts to ENUMLOGFONTEXA and NEWTEXTMETRICEXA, relying on the layer passing those extended
// structures behind the base pointers as EnumFontFamiliesEx does. Returning nonzero keeps the
// enumeration going.
int collect(const LOGFONTA* log, const TEXTMETRICA* tm, DWORD type, LPARAM param)
{
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXA*>(log);
    Enumerated entry;
    entry.face = log->lfFaceName;
    entry.style = reinterpret_cast<const char*>(full->elfStyle);
    entry.log = *log;
    entry.tm = reinterpret_cast<const NEWTEXTMETRICEXA*>(tm)->ntmTm;
    entry.type = type;
    reinterpret_cast<std::vector<Enumerated>*>(param)->push_back(entry);
    return 1;
}

class FontEnumTest : public testing::Test {
protected:
    void SetUp() override { m_dc = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(m_dc); }

    // An empty face lists one entry per family, while a named face lists that face's styles or
    // strikes. When result is given, it receives the call's return value.
    std::vector<Enumerated> enumerate(const char* face, BYTE charset = DEFAULT_CHARSET, int* result = nullptr)
    {
        LOGFONTA log {};
        log.lfCharSet = charset;
        // The zero-initialised LOGFONTA keeps the last byte as terminator, since at most
        // LF_FACESIZE - 1 characters are copied.
        std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
        std::vector<Enumerated> entries;
        const int value = EnumFontFamiliesExA(m_dc, &log, collect, reinterpret_cast<LPARAM>(&entries), 0);
        if (result)
            *result = value;
        return entries;
    }

    HDC m_dc = nullptr;
};

/// fontconfig's own family list under the same configuration, one name per family.
std::set<std::string> fc_list_families(const std::string& pattern = ":")
{
    const auto listed = test_support::run_tool({ "env", "FONTCONFIG_FILE=" + project_fonts_file, "fc-list", pattern, "family" });
    EXPECT_EQ(listed.exit_status, 0) << listed.err;
    std::set<std::string> families;
    std::istringstream lines(listed.out);
    // fc-list prints all names of one family comma-separated on a line, so a line "A,B" adds both
    // A and B to the set.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');)
            families.insert(name);
    }
    return families;
}

TEST_F(FontEnumTest, ListsEveryConfiguredFamilyAndTheDocumentAliasesInNameOrder)
{
    std::set<std::string> expected;
    // fontconfig names are UTF-8; the A entry point reports ANSI names, so they are converted
    // before comparing.
    for (const std::string& name : fc_list_families())
        expected.insert(platform::base::utf8_to_ansi(name));
    // The three Windows names are listed as aliases on top of fontconfig's own families.
    expected.insert({ "Arial", "Times New Roman", "Courier New" });

    const std::vector<Enumerated> entries = enumerate("");
    std::vector<std::string> names;
    for (const Enumerated& entry : entries)
        names.push_back(entry.face);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    // Equal sizes of list and set mean no name came twice.
    EXPECT_EQ(names.size(), expected.size()) << "one entry per family";
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::base::compare_no_case(a, b) < 0;
    }));
    // Dialog aliases and fontconfig's generic names must stay out of the list.
    for (const char* hidden : { "Segoe UI", "MS Shell Dlg", "Tahoma", "sans-serif", "monospace" })
        EXPECT_EQ(std::count(names.begin(), names.end(), hidden), 0) << hidden;
    // Asking for ANSI_CHARSET must give as many entries as DEFAULT_CHARSET.
    EXPECT_EQ(enumerate("", ANSI_CHARSET).size(), entries.size());
}

TEST_F(FontEnumTest, ReportsTypePitchAndCharsetOfAFamily)
{
    struct Case {
        const char* face;
        DWORD type;
        BYTE pitch_and_family;
        BYTE charset;
    };
    // Scrivlo Pixel is the bitmap face and the only raster case, and Courier New is the only
    // fixed-pitch TrueType one.
    const Case cases[] = {
        { "Arial", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_DONTCARE, ANSI_CHARSET },
        { "Liberation Sans", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_DONTCARE, ANSI_CHARSET },
        { "Courier New", TRUETYPE_FONTTYPE, FIXED_PITCH | FF_MODERN, ANSI_CHARSET },
        { "Scrivlo Pixel", RASTER_FONTTYPE, FIXED_PITCH | FF_MODERN, ANSI_CHARSET },
    };
    const std::vector<Enumerated> entries = enumerate("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Enumerated& e) { return e.face == c.face; });
        ASSERT_NE(found, entries.end());
        EXPECT_EQ(found->type, c.type);
        EXPECT_EQ(found->log.lfPitchAndFamily, c.pitch_and_family);
        EXPECT_EQ(found->log.lfCharSet, c.charset);
        EXPECT_EQ(found->log.lfWeight, FW_NORMAL);
        EXPECT_GT(found->tm.tmHeight, 0);
    }
    // A family without Latin letters (a symbol face) is reported with the symbol character set.
    const std::set<std::string> latin = fc_list_families(":charset=41 7a");
    for (const Enumerated& entry : entries) {
        // The three Windows aliases count as Latin even though fc-list does not know them; other
        // names go back to UTF-8 for lookup in fontconfig's set.
        const bool covers = latin.contains(platform::base::ansi_to_utf8(entry.face)) || entry.face == "Arial"
            || entry.face == "Times New Roman" || entry.face == "Courier New";
        EXPECT_EQ(entry.log.lfCharSet, covers ? ANSI_CHARSET : SYMBOL_CHARSET) << entry.face;
    }
}

TEST_F(FontEnumTest, OneFaceGivesItsStylesOrItsPixelSizes)
{
    // An alias enumerates its target's styles under its own name.
    const std::vector<Enumerated> styles = enumerate("times new roman");
    std::vector<std::pair<LONG, BYTE>> weights;
    for (const Enumerated& entry : styles) {
        EXPECT_STREQ(entry.log.lfFaceName, "Times New Roman");
        EXPECT_EQ(entry.type, TRUETYPE_FONTTYPE);
        weights.emplace_back(entry.log.lfWeight, entry.log.lfItalic);
    }
    // The alias is asked for in lower case, yet every entry carries the alias's own
    // capitalisation. Styles come in the order regular, italic, bold, bold italic.
    const std::vector<std::pair<LONG, BYTE>> expected { { FW_NORMAL, 0 }, { FW_NORMAL, 1 }, { FW_BOLD, 0 }, { FW_BOLD, 1 } };
    EXPECT_EQ(weights, expected);

    // A bitmap face reports each strike; the size box reads (height - internal leading) x 20.
    std::vector<LONG> twips;
    for (const Enumerated& entry : enumerate("Scrivlo Pixel")) {
        EXPECT_EQ(entry.type, RASTER_FONTTYPE);
        twips.push_back((entry.tm.tmHeight - entry.tm.tmInternalLeading) * 20);
    }
    // 200 and 320 twips are strikes of 10 and 16 pixels once internal leading is taken off.
    EXPECT_EQ(twips, (std::vector<LONG> { 200, 320 }));

    // Starting at -1 shows the call wrote the value; with no entries, the result is 1.
    int result = -1;
    EXPECT_TRUE(enumerate("No Such Face", DEFAULT_CHARSET, &result).empty());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(enumerate("Segoe UI").empty()) << "dialog aliases are no faces to pick";
    // No family reports EASTEUROPE_CHARSET, so nothing is listed.
    EXPECT_TRUE(enumerate("", EASTEUROPE_CHARSET, &result).empty());
    EXPECT_EQ(result, 1);
}

// Counts calls through param, returning 0 on the second and 7 otherwise.
int stop_after_two(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM param)
{
    int& calls = *reinterpret_cast<int*>(param);
    return ++calls == 2 ? 0 : 7;
}

TEST_F(FontEnumTest, ResultIsTheLastCallbackValueAndZeroStops)
{
    LOGFONTA log {};
    log.lfCharSet = DEFAULT_CHARSET;
    int calls = 0;
    // Over all families, the second call returns 0, which stops the enumeration and becomes the
    // result.
    EXPECT_EQ(EnumFontFamiliesExA(m_dc, &log, stop_after_two, reinterpret_cast<LPARAM>(&calls), 0), 0);
    EXPECT_EQ(calls, 2);

    std::strcpy(log.lfFaceName, "Arial");
    // Counting up from -100 does not reach 2 within one face's few entries, so the result is the
    // last 7.
    calls = -100;
    EXPECT_EQ(EnumFontFamiliesEx(m_dc, &log, stop_after_two, reinterpret_cast<LPARAM>(&calls), 0), 7);

    // Clearing first shows the error code came from this call; the made-up handle is not a DC the
    // layer knows.
    SetLastError(0);
    EXPECT_EQ(EnumFontFamiliesExA(reinterpret_cast<HDC>(0x1234), &log, stop_after_two, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FontEnumTest, EveryEnumeratedFamilyRealisesAsItself)
{
    for (const Enumerated& entry : enumerate("")) {
        SCOPED_TRACE(entry.face);
        const std::string utf8 = platform::base::ansi_to_utf8(entry.face);
        std::string expected = utf8;
        // The three aliases realise as their Liberation targets, every other family as its own
        // name. The check accepts any realised name, not just the first.
        if (utf8 == "Arial")
            expected = "Liberation Sans";
        else if (utf8 == "Times New Roman")
            expected = "Liberation Serif";
        else if (utf8 == "Courier New")
            expected = "Liberation Mono";
        const std::vector<std::string> names = platform::gdi::realized_family_names(entry.log);
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end());
    }
}

} // namespace

} // namespace font_enum_test
} // namespace
