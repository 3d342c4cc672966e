/*
 * Tests CVarBlob resizing, copying and Base64 conversion. The Base64 tests send hex-encoded
 * inputs, one per line, to an external oracle script and compare each result with the oracle's
 * line at the same index. Each test builds blobs with Blob and reads back their used bytes with
 * Bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/var_blob.h"
#include "tests/framework/base/blob_bytes.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"

namespace {
namespace var_blob_test {
namespace {

using test_support::from_hex;
using test_support::oracle_lines;
using test_support::random_bytes;
using test_support::std_string;
using test_support::to_hex;

std::string Bytes(const CVarBlob& blob)
{
    // Takes exactly m_nUsed bytes, so embedded zero bytes are kept and spare capacity past the
    // used length is left out.
    return std::string(reinterpret_cast<const char*>(blob.m_pData), size_t(blob.m_nUsed));
}

} // namespace

TEST(VarBlobTest, SetSizeKeepsTheFirstBytesAndCutsTheUsedLength)
{
    CVarBlob blob = Blob("abcdef");
    ASSERT_TRUE(blob.SetSize(8));
    EXPECT_EQ(blob.m_nCapacity, 8);
    EXPECT_EQ(Bytes(blob), "abcdef");
    // Growing from 6 to 8 leaves m_nUsed at 6, but the two new bytes must read as zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blob.m_pData), 8), std::string("abcdef\0\0", 8));

    ASSERT_TRUE(blob.SetSize(3));
    EXPECT_EQ(Bytes(blob), "abc");

    const CVarBlob copy = blob;
    // Writing into the original after copying checks that the copy has its own buffer.
    blob.m_pData[0] = 'X';
    EXPECT_EQ(Bytes(copy), "abc");

    // Size 0 releases the buffer entirely rather than keeping an empty allocation.
    ASSERT_TRUE(blob.SetSize(0));
    EXPECT_EQ(blob.m_pData, nullptr);
    EXPECT_EQ(blob.m_nUsed, 0);
}

// The text form breaks after every full 76-character line, so 57 bytes (exactly one line) end in
// CR LF and 58 bytes end in a short line without one.
TEST(VarBlobTest, ToBase64MatchesTheStandardEncoderInLines)
{
    // Sizes sit around the 3-byte group and the 57-byte line, for example 114 bytes being exactly
    // two lines. Each size doubles as its random seed.
    const size_t sizes[] = { 0, 1, 2, 3, 56, 57, 58, 114, 115, 1000 };
    std::string input;
    for (size_t size : sizes)
        input += to_hex(random_bytes(size, unsigned(size))) + "\n";
    const std::vector<std::string> expected = oracle_lines("base64_lines.py", { "encode" }, input);
    ASSERT_EQ(expected.size(), std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        // Reusing size and seed regenerates the same bytes that were sent to the oracle, since the
        // inputs are not stored.
        EXPECT_EQ(to_hex(std_string(Blob(random_bytes(sizes[i], unsigned(sizes[i]))).ToBase64())), expected[i]);
    }
}

TEST(VarBlobTest, FromBase64MatchesTheStandardDecoder)
{
    const std::string texts[] = {
        "",
        "QQ==",
        "QUI=",
        "QUJD",
        "QUJDREVG\r\nR0g=",
        "  QUJD\nREVG  ",
        std_string(Blob(random_bytes(200, 7)).ToBase64()),
        "QUJDR", // a lone character cannot hold a byte
    };
    std::string input;
    for (const std::string& text : texts)
        input += to_hex(text) + "\n";
    const std::vector<std::string> expected = oracle_lines("base64_lines.py", { "decode" }, input);
    ASSERT_EQ(expected.size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        // Starting from non-empty content shows that a decode replaces the old bytes instead of
        // appending to them.
        CVarBlob blob = Blob("previous content");
        const BOOL ok = blob.FromBase64(texts[i].c_str());
        // For text the oracle rejects, only the failure is checked; the blob's contents afterwards
        // are not.
        if (expected[i] == "error") {
            EXPECT_FALSE(ok);
            continue;
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(to_hex(Bytes(blob)), expected[i]);
        EXPECT_LE(blob.m_nUsed, blob.m_nCapacity);
    }
}

TEST(VarBlobTest, FromBase64OfNothingEmptiesTheBlob)
{
    // A null pointer is treated the same as an empty string.
    for (const char* text : { "", static_cast<const char*>(nullptr) }) {
        CVarBlob blob = Blob("data");
        EXPECT_TRUE(blob.FromBase64(text));
        EXPECT_EQ(blob.m_nUsed, 0);
        EXPECT_EQ(blob.ToBase64(), "");
    }
}

} // namespace var_blob_test
} // namespace
