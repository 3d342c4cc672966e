#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/base/codepage.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"
#include "tests/support/run_tool.h"

namespace {
namespace rtf_second_reader_test {
using namespace platform::richedit;
using namespace richedit_test;

namespace {

constexpr char32_t k_any = 0xFFFF;

/// unrtf's text output shows Windows-1252 0xA0..0xFF as Latin-1 but prints other bytes or
/// nothing for the letters 0x80..0x9F, "?" for \uN, drops \_ and ignores \fcharset; those
/// characters of ours match zero to two characters of its output.
std::vector<std::u32string> our_words(const DocumentContent& content)
{
    std::u32string text;
    for (const Paragraph& paragraph : content.paragraphs) {
        std::size_t position = 0;
        for (const auto& run : paragraph.runs) {
            for (std::size_t i = position; i < position + run.length; ++i) {
                const char32_t c = paragraph.text[i];
                const bool latin1 = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && run.format.charset == 0);
                const bool layout = c == U'\t' || c == 0x0B || c == 0x0C;
                text.push_back(latin1 || layout ? c : c == 0xFFFC ? U' ' : k_any);
            }
            position += run.length;
        }
        text.push_back(U'\r');
    }
    return words(text);
}

bool matches(std::u32string_view pattern, std::u32string_view word)
{
    if (pattern.empty())
        return word.empty();
    if (pattern[0] != k_any)
        return !word.empty() && word[0] == pattern[0] && matches(pattern.substr(1), word.substr(1));
    for (std::size_t take = 0; take <= 2 && take <= word.size(); ++take) {
        if (matches(pattern.substr(1), word.substr(take)))
            return true;
    }
    return false;
}

bool only_any(const std::u32string& word)
{
    return std::all_of(word.begin(), word.end(), [](char32_t c) { return c == k_any; });
}

/// Whether unrtf's words are ours in order, where a word of ours made only of characters unrtf
/// may drop can be missing. Tracks every reachable count of skipped words.
bool aligned(const std::vector<std::u32string>& ours, const std::vector<std::u32string>& theirs)
{
    const auto skippable = static_cast<std::size_t>(std::count_if(ours.begin(), ours.end(), only_any));
    std::vector<char> reachable(skippable + 1, 0);
    reachable[0] = 1;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        std::vector<char> next(skippable + 1, 0);
        for (std::size_t skipped = 0; skipped <= std::min(i, skippable); ++skipped) {
            if (!reachable[skipped])
                continue;
            const std::size_t j = i - skipped;
            if (j < theirs.size() && matches(ours[i], theirs[j]))
                next[skipped] = 1;
            if (only_any(ours[i]) && skipped < skippable)
                next[skipped + 1] = 1;
        }
        reachable = std::move(next);
    }
    return ours.size() >= theirs.size() && ours.size() - theirs.size() <= skippable &&
           reachable[ours.size() - theirs.size()];
}

std::u32string our_text_sample(const std::vector<std::u32string>& ours)
{
    std::u32string sample;
    for (std::size_t i = 0; i < ours.size() && i < 12; ++i)
        sample += ours[i] + U" ";
    return sample;
}

/// What unrtf reads from our RTF, as words.
std::vector<std::u32string> unrtf_words(const std::string& rtf)
{
    test_support::TempDir folder;
    const std::string path = folder.write("document.rtf", rtf);
    const test_support::ToolResult result = test_support::run_tool({"unrtf", "--nopict", "--text", path});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::size_t rule = result.out.find("-----------------\n");
    std::string body = rule == std::string::npos ? result.out : result.out.substr(rule + 18);
    // "###" starts unrtf's own remarks (pictures it does not show), up to the line end.
    std::string kept;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t end = std::min(body.find('\n', at), body.size());
        const std::size_t remark = std::min(body.find("###", at), end);
        kept.append(body, at, remark - at).push_back('\n');
        static constexpr std::string_view picture = "### picture data found";
        const std::size_t depth = body.find(", depth ", remark);
        if (remark < end && body.compare(remark, picture.size(), picture) == 0 && depth < end) {
            at = body.find_first_not_of("0123456789", depth + 8);
            continue;
        }
        at = end + 1;
    }
    // Its bytes for letters of other code pages include line ends: they belong to the word.
    for (char& c : kept) {
        if (c == '\r' || c == '\v' || c == '\f')
            c = '#';
    }
    return words(from_utf8(platform::base::ansi_to_utf8(kept)));
}

} // namespace

TEST(RtfSecondReaderTest, UnrtfReadsOurTextFromEveryFixture)
{
    std::vector<std::string> names = corpus_files();
    names.push_back("synthetic");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const DocumentContent content =
            read_rtf(name == "synthetic" ? synthetic_rtf() : read_fixture(name), CharacterFormat{});
        const std::vector<std::u32string> ours = our_words(content);
        const std::vector<std::u32string> theirs = unrtf_words(write_rtf(content, CharacterFormat{}));
        EXPECT_TRUE(aligned(ours, theirs)) << to_utf8(our_text_sample(ours));
    }
}

} // namespace rtf_second_reader_test
} // namespace
