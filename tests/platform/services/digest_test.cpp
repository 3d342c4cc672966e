/*
 * Compares the MD5 and SHA-256 code with the md5sum and sha256sum tools, which get the same bytes
 * on standard input. One test uses the one-shot hex functions. One splits a large input into
 * uneven update calls on the streaming classes. One checks that finish leaves the object ready for
 * a fresh message.
 */
#include "platform/services/digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_tool.h"
#include "tests/support/strings.h"

namespace {
namespace digest_test {
namespace {

using platform::services::Md5;
using platform::services::Sha256;
using platform::services::md5_hex;
using platform::services::sha256_hex;

// md5sum and sha256sum print "<hex>  -" for standard input; the digest is the first word.
std::string tool_digest(const char* tool, const std::string& bytes)
{
    test_support::ToolResult result = test_support::run_tool({tool}, bytes);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // If the output holds no space, find returns npos and the whole output is kept.
    return result.out.substr(0, result.out.find(' '));
}

template <size_t N>
std::string hex(const std::array<std::uint8_t, N>& bytes)
{
    // The digest bytes are viewed as chars only to reach to_hex; N is the array's own length, so
    // both digest sizes share this helper.
    return test_support::to_hex({reinterpret_cast<const char*>(bytes.data()), N});
}

// The 256 byte values 0 to 255 in order, so zero and the high bytes each pass through the digest.
std::string every_byte_value()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += char(value);
    return bytes;
}

TEST(DigestTest, MatchesCoreutilsForOneShotInput)
{
    // Lengths around 56 and 64 bytes cross the block padding boundaries of both algorithms.
    const std::vector<std::string> inputs = {
        "",
        "abc",
        std::string(55, 'a'),
        std::string(56, 'a'),
        std::string(63, 'a'),
        std::string(64, 'a'),
        std::string(65, 'a'),
        "M\xFCller \x80 Stra\xDF" "e\r\n",
        every_byte_value(),
        test_support::random_bytes(1 << 20, 20240501),
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE("input of " + std::to_string(input.size()) + " bytes");
        EXPECT_EQ(md5_hex(input), tool_digest("md5sum", input));
        EXPECT_EQ(sha256_hex(input), tool_digest("sha256sum", input));
    }
}

TEST(DigestTest, UpdatesInPiecesGiveTheDigestOfTheWhole)
{
    const std::string input = test_support::random_bytes(300000, 20240501);
    // The sizes cycle, so piece boundaries fall just before, on and after 64 bytes: the running
    // totals start 1, 64, 128, 193. The 0 checks that an empty update changes nothing.
    const size_t piece_sizes[] = {1, 63, 64, 65, 0, 4096, 7, 100000};
    Md5 md5;
    Sha256 sha256;
    size_t offset = 0;
    for (size_t i = 0; offset < input.size(); ++i) {
        // The last piece is cut to what remains, so the loop stops exactly at the input's 300000
        // bytes.
        size_t size = std::min(piece_sizes[i % std::size(piece_sizes)], input.size() - offset);
        md5.update(input.data() + offset, size);
        sha256.update(input.data() + offset, size);
        offset += size;
    }
    EXPECT_EQ(hex(md5.finish()), tool_digest("md5sum", input));
    EXPECT_EQ(hex(sha256.finish()), tool_digest("sha256sum", input));
}

TEST(DigestTest, FinishStartsOverWithEmptyInput)
{
    Md5 md5;
    Sha256 sha256;
    md5.update("first", 5);
    sha256.update("first", 5);
    // The results are discarded; only the reset that finish performs matters here.
    md5.finish();
    sha256.finish();

    // A second finish with no update in between must give the digest of empty input, not repeat
    // the first result.
    EXPECT_EQ(hex(md5.finish()), md5_hex(""));
    EXPECT_EQ(hex(sha256.finish()), sha256_hex(""));
    md5.update("abc", 3);
    sha256.update("abc", 3);
    EXPECT_EQ(hex(md5.finish()), md5_hex("abc"));
    EXPECT_EQ(hex(sha256.finish()), sha256_hex("abc"));
}

} // namespace

} // namespace digest_test
} // namespace
