// The manual that ships beside the program, as the build made it from resources/manual/: its
// chapters and sections are its outline, each on the page the outline names, in embedded fonts.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/base/pdf_file.h"
#include "framework/base/program_folders.h"
#include "framework/base/string_id_list.h"
#include "framework/base/text_conversions.h"
#include "tests/support/run_tool.h"

namespace {
namespace shipped_manual_test {
namespace {

const std::string kOracles = std::string(SCRIVLO_TEST_DIR) + "/manual/oracles/";
const std::string kSource = std::string(SCRIVLO_SOURCE_DIR) + "/resources/manual/handbuch_de.html";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

/// The text with every run of white space as one blank.
std::string Collapsed(const std::string& text)
{
    std::istringstream words(text);
    std::string result;
    for (std::string word; words >> word;)
        result += (result.empty() ? "" : " ") + word;
    return result;
}

std::string ShippedManual()
{
    return std::string(ProgramFolderFile("manual/manual_de.pdf"));
}

/// The h1 and h2 headings of the source, in UTF-8, as Python's HTML parser reads them.
std::vector<std::string> SourceHeadings()
{
    const test_support::ToolResult result = test_support::run_python(kOracles + "html_headings.py", {kSource});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return Lines(result.out);
}

// Every heading of the source is an outline entry, in the same order and nesting-blind, and the
// page each entry names shows its heading. The program reads the same outline: the chapter list.
TEST(ShippedManualTest, TheHeadingsAreTheOutlineAndStandOnTheirPages)
{
    const std::vector<std::string> headings = SourceHeadings();
    ASSERT_GE(headings.size(), 20u);

    CPdfFile pdf;
    ASSERT_TRUE(pdf.Open(ShippedManual().c_str())) << ShippedManual();
    StringIdList outline;
    ASSERT_EQ(pdf.ReadOutline(outline), static_cast<int>(headings.size()));
    for (std::size_t i = 0; i < headings.size(); ++i) {
        SCOPED_TRACE(headings[i]);
        const int nEntry = static_cast<int>(i);
        EXPECT_EQ(std::string(outline.m_Strings.GetAt(nEntry)), std::string(Utf8ToAnsi(headings[i].c_str())));
        const int nPage = outline.m_Ids.GetAt(nEntry);
        ASSERT_GE(nPage, 1);
        const std::string page = std::to_string(nPage);
        const test_support::ToolResult text =
            test_support::run_tool({"pdftotext", "-f", page, "-l", page, ShippedManual(), "-"});
        ASSERT_EQ(text.exit_status, 0) << text.err;
        EXPECT_NE(Collapsed(text.out).find(headings[i]), std::string::npos) << "page " << page;
    }
}

// A4 pages, about ten of them, and every font embedded, so that the manual prints and shows the
// same everywhere.
TEST(ShippedManualTest, APrintableA4FileWithEveryFontEmbedded)
{
    EXPECT_NE(test_support::pdf_info(ShippedManual(), "Page size").find("(A4)"), std::string::npos);
    const int nPages = std::stoi(test_support::pdf_info(ShippedManual(), "Pages"));
    EXPECT_GE(nPages, 9);
    EXPECT_LE(nPages, 16);

    const test_support::ToolResult fonts = test_support::run_tool({"pdffonts", ShippedManual()});
    ASSERT_EQ(fonts.exit_status, 0) << fonts.err;
    const std::vector<std::string> rows = Lines(fonts.out);
    ASSERT_GT(rows.size(), 2u) << fonts.out;
    for (std::size_t i = 2; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        std::istringstream fields(rows[i]);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // name, type, encoding, emb, sub, uni, object ID (two numbers): "emb" is fifth from the end.
        ASSERT_GE(words.size(), 6u);
        EXPECT_EQ(words[words.size() - 5], "yes");
        EXPECT_NE(rows[i].find("Liberation"), std::string::npos);
    }
}

} // namespace
} // namespace shipped_manual_test
} // namespace
