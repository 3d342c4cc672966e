#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/rtf_writer.h"
#include "tests/platform/win32/richedit/rtf_test_support.h"

using namespace platform::richedit;
using namespace richedit_test;

namespace {

/// Where the independent reader differs from the file by design (see the corpus README): it
/// writes its own list labels, computes PAGE and NUMPAGES, and drops paragraphs wrapped whole
/// in \listtext groups.
enum class Allowance { None, ListLabels, ListLabelsAndNumbers, Numbers, TheirsIsSubsequence };

Allowance allowance_for(const std::string& name)
{
    if (name == "lo_lists.rtf")
        return Allowance::ListLabels;
    if (name == "lo_long_handbuch.rtf")
        return Allowance::ListLabelsAndNumbers;
    if (name == "lo_fields.rtf")
        return Allowance::Numbers;
    if (name == "abw_tables_lists.rtf")
        return Allowance::TheirsIsSubsequence;
    return Allowance::None;
}

bool is_list_label(const std::u32string& word)
{
    if (word == U"\u2022" || word == U"\u25e6" || word == U"\u2013" || word == U"\u25aa")
        return true;
    if (word.size() < 2 || word.size() > 4 || (word.back() != U'.' && word.back() != U')'))
        return false;
    return std::all_of(word.begin(), word.end() - 1, [](char32_t c) {
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    });
}

bool is_number(const std::u32string& word)
{
    return std::all_of(word.begin(), word.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

std::vector<std::u32string> comparable_words(Allowance allowance, std::vector<std::u32string> list)
{
    const bool labels = allowance == Allowance::ListLabels || allowance == Allowance::ListLabelsAndNumbers;
    const bool numbers = allowance == Allowance::Numbers || allowance == Allowance::ListLabelsAndNumbers;
    std::erase_if(list, [&](const std::u32string& word) {
        return (labels && is_list_label(word)) || (numbers && is_number(word));
    });
    return list;
}

bool is_subsequence(const std::vector<std::u32string>& part, const std::vector<std::u32string>& whole)
{
    auto at = whole.begin();
    for (const std::u32string& word : part) {
        at = std::find(at, whole.end(), word);
        if (at == whole.end())
            return false;
        ++at;
    }
    return true;
}

std::string first_difference(const std::vector<std::u32string>& ours, const std::vector<std::u32string>& theirs)
{
    const auto [a, b] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
    std::string context = "ours:";
    for (auto it = a; it != ours.end() && it - a < 6; ++it)
        context += " " + to_utf8(*it);
    context += " | theirs:";
    for (auto it = b; it != theirs.end() && it - b < 6; ++it)
        context += " " + to_utf8(*it);
    return "at word " + std::to_string(a - ours.begin()) + " " + context;
}

} // namespace

TEST(RtfCorpusTest, TextMatchesIndependentReader)
{
    for (const std::string& name : corpus_files()) {
        SCOPED_TRACE(name);
        const DocumentContent content = read_rtf(read_fixture(name), CharacterFormat{});
        const std::string expected_name = name.substr(0, name.size() - 4) + ".txt";
        const Allowance allowance = allowance_for(name);
        const auto ours = comparable_words(allowance, words(content.text()));
        const auto theirs = comparable_words(allowance, words(from_utf8(read_fixture(expected_name))));
        if (allowance == Allowance::TheirsIsSubsequence) {
            EXPECT_TRUE(is_subsequence(theirs, ours));
            EXPECT_GT(ours.size(), theirs.size());
        } else {
            EXPECT_TRUE(ours == theirs) << first_difference(ours, theirs);
        }
    }
}

TEST(RtfCorpusTest, ReadWriteReadIsStable)
{
    for (const std::string& name : corpus_files()) {
        SCOPED_TRACE(name);
        const CharacterFormat default_format;
        const DocumentContent first = read_rtf(read_fixture(name), default_format);
        const std::string written = write_rtf(first, default_format);
        const DocumentContent second = read_rtf(written, default_format);
        EXPECT_TRUE(first.same_content(second));
        EXPECT_EQ(write_rtf(second, default_format), written);
    }
}
