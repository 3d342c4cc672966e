/*
 * Tests ByteArray's base64 and hex encoding against outside tools (coreutils base64 and basenc,
 * and a Python oracle script), its append and insert forms, file reading and writing with their
 * error paths, and a save on a full disk. The helpers bytes_of and array_of convert between
 * std::string and ByteArray, so any mismatch shows up as a plain string comparison. Several tests
 * first load "old" into the array, so a call that replaced the contents can be told apart from one
 * that appended to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/base64.h"
#include "framework/base/byte_array.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace byte_array_test {
namespace {

using test_support::random_bytes;
using test_support::std_string;
using test_support::tool_output;

// Passes the length explicitly so that embedded zero bytes survive, which the binary inputs below
// depend on.
std::string bytes_of(const ByteArray& array)
{
    return std::string(reinterpret_cast<const char*>(array.GetData()), static_cast<size_t>(array.GetCount()));
}

// Appends every byte of the string, zeros included, to a fresh array.
ByteArray array_of(const std::string& bytes)
{
    ByteArray array;
    array.Append(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()));
    return array;
}

// --- Base64 and hex ------------------------------------------------------------------------

TEST(ByteArrayTest, Base64AgreesWithCoreutilsInBothAlphabets)
{
    // "\xFB\xFF\xBF" encodes to characters that differ between the standard and URL-safe alphabets
    // ("+/+/" versus "-_-_" in the next test). The random inputs have lengths 1, 4, 7 … 70, each
    // seeded by its size plus 100.
    std::vector<std::string> inputs = {"", "a", "\xFB\xFF\xBF"};
    for (size_t size = 1; size <= 70; size += 3)
        inputs.push_back(random_bytes(size, static_cast<unsigned>(size) + 100));
    inputs.push_back(random_bytes(5000, 5000));

    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        // -w0 turns off coreutils' line wrapping, so the expected text is one unbroken line.
        const std::string standard = tool_output({"base64", "-w0"}, input);
        const ByteArray array = array_of(input);
        EXPECT_EQ(std_string(array.EncodeBase64()), standard);
        EXPECT_EQ(std_string(array.ToBase64()), standard);

        ByteArray decoded;
        // Starts from "old", so the equality below also proves that decoding replaces the contents
        // rather than adding to them.
        decoded.Append(reinterpret_cast<const BYTE*>("old"), 3);
        ASSERT_TRUE(decoded.FromBase64(standard.c_str()));
        EXPECT_TRUE(bytes_of(decoded) == input);

        const std::string url_safe = tool_output({"basenc", "--base64url", "-w0"}, input);
        ASSERT_TRUE(decoded.FromBase64(url_safe.c_str()));
        EXPECT_TRUE(bytes_of(decoded) == input);

        // Wrapped lines and missing padding decode as well.
        const std::string wrapped = test_support::run_tool({"base64", "-w", "8"}, input).out;
        ASSERT_TRUE(decoded.FromBase64(wrapped.c_str()));
        EXPECT_TRUE(bytes_of(decoded) == input);
        std::string unpadded = standard;
        // Cuts everything after the last non-'=' character; for the empty input, find_last_not_of
        // gives npos, npos + 1 wraps to 0, and the string stays empty.
        unpadded.erase(unpadded.find_last_not_of('=') + 1);
        ASSERT_TRUE(decoded.FromBase64(unpadded.c_str()));
        EXPECT_TRUE(bytes_of(decoded) == input);
    }
}

TEST(ByteArrayTest, FromBase64SkipsForeignCharactersAndRefusesOneLeftOver)
{
    struct Case {
        const char* text;
        BOOL result;
        std::string bytes;
    };
    // Each failing case leaves one character over after whole groups of four: "Y" has one, "YWJjZ"
    // has one after "YWJj", and "Y===" has only "Y" once '=' is skipped. "====" skips to nothing
    // and succeeds. A failure also empties the array, so "old" is gone.
    const Case cases[] = {
        {"", TRUE, ""},
        {"-_-_", TRUE, "\xFB\xFF\xBF"},
        {"+/+/", TRUE, "\xFB\xFF\xBF"},
        {"YQ==", TRUE, "a"},
        {"YQ", TRUE, "a"},
        {"YWI", TRUE, "ab"},
        {" Y W\r\nJ j !", TRUE, "abc"},
        {"YQ==YQ==", TRUE, "a\x06\x10"}, // "=" is skipped wherever it stands: one group "YQYQ"
        {"Y", FALSE, ""},
        {"YWJjZ", FALSE, ""},
        {"Y===", FALSE, ""},
        {"====", TRUE, ""},
    };
    for (const Case& c : cases) {
        ByteArray array;
        array.Append(reinterpret_cast<const BYTE*>("old"), 3);
        EXPECT_EQ(array.FromBase64(c.text), c.result) << c.text;
        EXPECT_EQ(bytes_of(array), c.bytes) << c.text;
    }

    // The codec works without a ByteArray too.
    std::vector<BYTE> bytes;
    // The free functions take a std::vector instead of a ByteArray; "AAEC" decodes to the three
    // bytes 0, 1, 2.
    EXPECT_TRUE(Base64Decode("AAEC", bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 1, 2}));
    EXPECT_STREQ(Base64Encode(bytes.data(), bytes.size()), "AAEC");
}

TEST(ByteArrayTest, ToHexAgreesWithPython)
{
    // The two-byte case has a leading-zero nibble (0x0A) and a byte with both nibbles above nine
    // (0xFF), so the expected text is "0AFF".
    for (const std::string& input : {std::string(), std::string("\x0A\xFF", 2), random_bytes(4096, 16)})
        EXPECT_EQ(std_string(array_of(input).ToHex()), test_support::oracle_output("hex_upper.py", {}, input));
}

// --- Appending -----------------------------------------------------------------------------

TEST(ByteArrayTest, AppendInsertAndReversedForms)
{
    const BYTE little_endian[] = {0x04, 0x03, 0x02, 0x01};
    ByteArray array;
    array.AppendReversed(little_endian, 4);
    EXPECT_EQ(bytes_of(array), "\x01\x02\x03\x04");

    array.RemoveAll();
    array.AppendReversed(DWORD(0x0A0B0C0D), 3);  // the three low bytes, most significant first
    // A count above the value's width pads with leading zeros: 2 bytes of 0 give 00 00, and 10
    // bytes of a ULONGLONG give 00 00 followed by its eight bytes.
    array.AppendReversed(0, 2);
    array.AppendReversed(-1, 1);
    array.AppendReversed(ULONGLONG(0x0102030405060708), 10);
    EXPECT_EQ(bytes_of(array), std::string("\x0B\x0C\x0D\x00\x00\xFF\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08", 16));

    array.RemoveAll();
    array.Append(little_endian, 2);
    // Adds the range [first, last) at the end: 03 02 01 after 04 03. The empty range on the next
    // line and the zero-length Append add nothing.
    array.InsertBytes(little_endian + 1, little_endian + 4);
    array.InsertBytes(little_endian + 2, little_endian + 2);
    array.Append(little_endian, 0);
    EXPECT_EQ(bytes_of(array), "\x04\x03\x03\x02\x01");
}

// --- Files ---------------------------------------------------------------------------------

TEST(ByteArrayTest, FileRoundTripIsByteForByte)
{
    // 120000 bytes are exactly two reading pieces, so the last read comes back empty.
    test_support::TempDir dir;
    const std::string original = dir.write("original.bin", random_bytes(120000, 120000));

    ByteArray array;
    array.Append(reinterpret_cast<const BYTE*>("old"), 3);
    CFile file;
    ASSERT_TRUE(file.Open(original.c_str(), CFile::modeRead | CFile::typeBinary));
    file.Seek(500, CFile::begin); // reading starts at the beginning wherever the file stands
    ASSERT_TRUE(array.ReadFromFile(file));
    file.Close();
    EXPECT_EQ(array.GetCount(), 120000);

    const std::string copy = dir.file("copy.bin");
    ASSERT_TRUE(array.SaveToFile(copy.c_str()));
    // cmp exits with 0 only when the two files are identical.
    const test_support::ToolResult cmp = test_support::run_tool({"cmp", original, copy});
    EXPECT_EQ(cmp.exit_status, 0) << cmp.out << cmp.err;

    // WriteToFile writes at the current position.
    ASSERT_TRUE(file.Open(copy.c_str(), CFile::modeReadWrite | CFile::typeBinary));
    file.SeekToEnd();
    const ByteArray tail = array_of("tail");
    ASSERT_TRUE(tail.WriteToFile(file));
    file.Close();
    // 120000 copied bytes plus the 4 of "tail" written at the end.
    EXPECT_EQ(test_support::read_file(copy).size(), 120004u);
}

TEST(ByteArrayTest, FileErrorsGiveFalse)
{
    test_support::TempDir dir;
    const std::string path = dir.write("data.bin", "abc");
    ByteArray array = array_of("xyz");

    CFile write_only;
    // modeNoTruncate keeps "abc" in the file, which the check at the end of this test relies on.
    ASSERT_TRUE(write_only.Open(path.c_str(), CFile::modeWrite | CFile::modeNoTruncate));
    EXPECT_FALSE(array.ReadFromFile(write_only));
    // A failed read leaves the array empty, not holding "xyz".
    EXPECT_EQ(array.GetCount(), 0);

    array = array_of("xyz");
    CFile read_only;
    ASSERT_TRUE(read_only.Open(path.c_str(), CFile::modeRead));
    EXPECT_FALSE(array.WriteToFile(read_only));

    // The folder "missing" does not exist, so the save fails.
    EXPECT_FALSE(array.SaveToFile(dir.file("missing/data.bin").c_str()));
    EXPECT_EQ(test_support::read_file(path), "abc");
}

// A save writes beside the file and replaces it only when every byte is written.
TEST(ByteArrayTest, SaveOnAFullDiskKeepsTheOldFile)
{
    test_support::SmallDisk disk;
    const std::string path = disk.file("data.bin");
    ASSERT_TRUE(array_of("old bytes").SaveToFile(path.c_str()));
    const ByteArray larger = array_of(std::string(20000, 'n'));
    test_support::expect_full_disk_keeps_file(disk, path, [&] { return larger.SaveToFile(path.c_str()) != FALSE; });
}

} // namespace

} // namespace byte_array_test
} // namespace
