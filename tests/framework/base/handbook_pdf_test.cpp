#include "tests/framework/base/handbook_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/text_conversions.h"
#include "tests/support/artifact_path.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace handbook_pdf_test {
namespace {

const char* const kHandbook = SCRIVLO_SOURCE_DIR "/tests/platform/win32/richedit/fixtures/rtf/lo_long_handbuch.rtf";

std::vector<std::string> Words(const std::string& strUtf8)
{
    std::string text = strUtf8;
    // A no-break space separates words as a space does.
    for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at))
        text.replace(at, 2, " ");
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

std::u32string CodePoints(const std::string& strUtf8)
{
    std::u32string text;
    for (size_t i = 0; i < strUtf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(strUtf8[i]);
        int nExtra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = nExtra ? lead & (0x3F >> nExtra) : lead;
        for (++i; nExtra > 0 && i < strUtf8.size(); --nExtra, ++i)
            c = (c << 6) | (static_cast<unsigned char>(strUtf8[i]) & 0x3F);
        text += c;
    }
    return text;
}

/// A word the layout placed, read back in the ANSI code page, against a word of the PDF: a "?"
/// stands for a character the code page lacks.
bool SameWord(const std::string& placed, const std::string& drawn)
{
    const std::u32string a = CodePoints(placed);
    const std::u32string b = CodePoints(drawn);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && a[i] != U'?')
            return false;
    }
    return true;
}

/// A tab leader: a word of dots, hyphens or equal signs only.
bool IsLeader(const std::string& word)
{
    return !word.empty() && word.find_first_not_of(".-=") == std::string::npos;
}

/// Empty when the page's words are the placed words in order, else where they part. A lone "?"
/// placed is an embedded picture and has no word on the page; a tab's leader is drawn but not
/// placed.
std::string Mismatch(const std::vector<std::string>& placed, const std::vector<std::string>& drawn)
{
    size_t j = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        while (j < drawn.size() && IsLeader(drawn[j]) && !SameWord(placed[i], drawn[j]))
            ++j;
        if (j < drawn.size() && SameWord(placed[i], drawn[j])) {
            ++j;
        } else if (j + 1 < drawn.size() && drawn[j].back() == '-' && SameWord(placed[i], drawn[j] + drawn[j + 1])) {
            // Broken at its hyphen at the end of a line.
            j += 2;
        } else if (placed[i] != "?") {
            std::string context = "placed \"" + placed[i] + "\" (word " + std::to_string(i) + "), drawn:";
            for (size_t k = j; k < std::min(j + 8, drawn.size()); ++k)
                context += " " + drawn[k];
            return context;
        }
    }
    while (j < drawn.size() && IsLeader(drawn[j]))
        ++j;
    return j == drawn.size() ? std::string() : "drawn beyond the placed words: " + drawn[j];
}

/// The page's words without those of one occurrence of a line, which must be there.
std::vector<std::string> WithoutLine(std::vector<std::string> words, const std::string& strLine)
{
    const std::vector<std::string> line = Words(strLine);
    for (size_t i = 0; i + line.size() <= words.size(); ++i) {
        if (std::equal(line.begin(), line.end(), words.begin() + static_cast<long>(i))) {
            words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i + line.size()));
            return words;
        }
    }
    ADD_FAILURE() << "no line \"" << strLine << "\"";
    return words;
}

TEST(HandbookPdfTest, TheHandbookBecomesAPdfWithEveryPagesTextOverItsLetterhead)
{
    const test_support::TempDir dir;
    const std::string logo = dir.file("logo.jpg");
    ASSERT_EQ(test_support::run_tool({"convert", "-size", "60x30", "gradient:navy-skyblue", logo}).exit_status, 0);
    const std::string pdf = dir.file("handbuch.pdf");

    handbook_pdf::Conversion conversion;
    ASSERT_TRUE(conversion.Read(kHandbook));
    ASSERT_TRUE(conversion.LayoutAndDraw(logo));
    ASSERT_TRUE(conversion.Save(pdf));
    std::filesystem::copy_file(pdf, test_support::artifact_path("handbuch.pdf"),
                               std::filesystem::copy_options::overwrite_existing);

    const test_support::ToolResult check = test_support::run_tool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    const std::string info = test_support::run_tool({"pdfinfo", pdf}).out;
    const int nPages = static_cast<int>(conversion.m_Pages.size());
    EXPECT_NE(info.find("Pages:           " + std::to_string(nPages) + "\n"), std::string::npos) << info;
    EXPECT_GT(nPages, 100);

    // The text in drawing order, pages separated by form feeds.
    const test_support::ToolResult text = test_support::run_tool({"pdftotext", "-raw", pdf, "-"});
    ASSERT_EQ(text.exit_status, 0) << text.err;
    std::vector<std::string> pages;
    std::istringstream feed(text.out);
    for (std::string page; std::getline(feed, page, '\f');)
        pages.push_back(page);
    ASSERT_GE(pages.size(), size_t(nPages));
    const std::string sender = AnsiToUtf8(handbook_pdf::kSenderLine).GetString();
    for (int i = 0; i < nPages; ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const std::vector<std::string> drawn = WithoutLine(WithoutLine(Words(pages[size_t(i)]), sender), handbook_pdf::kBankLine);
        const std::vector<std::string> placed =
            Words(AnsiToUtf8(conversion.Text(conversion.m_Pages[size_t(i)]).c_str()).GetString());
        EXPECT_EQ(Mismatch(placed, drawn), "");
    }
    RecordProperty("read_ms", std::to_string(conversion.m_Timing.read));
    RecordProperty("layout_ms", std::to_string(conversion.m_Timing.layout));
    RecordProperty("drawing_ms", std::to_string(conversion.m_Timing.drawing));
    RecordProperty("save_ms", std::to_string(conversion.m_Timing.save));

    // The logo, the first picture of every page, is one object however many pages show it; the
    // handbook's own figures come on top.
    const test_support::ToolResult images = test_support::run_tool({"pdfimages", "-list", pdf});
    ASSERT_EQ(images.exit_status, 0) << images.err;
    std::istringstream lines(images.out);
    std::string line;
    std::vector<std::string> logoObjects;
    int nLastPage = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        std::istringstream fields(line);
        std::vector<std::string> columns;
        for (std::string field; fields >> field;)
            columns.push_back(field);
        if (n < 2 || columns.size() < 11 || std::stoi(columns[0]) == nLastPage)
            continue;
        nLastPage = std::stoi(columns[0]);
        logoObjects.push_back(columns[10]);
    }
    EXPECT_EQ(logoObjects.size(), size_t(nPages));
    EXPECT_EQ(std::count(logoObjects.begin(), logoObjects.end(), logoObjects.front()), nPages) << images.out.substr(0, 600);
}

} // namespace

} // namespace handbook_pdf_test
} // namespace
