#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/uni_stdio_file.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace uni_stdio_file_test {
namespace {

/// Every piece ReadString returns until it reports the end.
std::vector<std::string> read_pieces(CUniStdioFile& file)
{
    std::vector<std::string> pieces;
    CString piece("not touched");
    while (file.ReadString(piece))
        pieces.push_back(test_support::std_string(piece));
    EXPECT_TRUE(piece.IsEmpty());
    return pieces;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += part;
    return joined;
}

std::vector<size_t> sizes_of(const std::vector<std::string>& parts)
{
    std::vector<size_t> sizes;
    for (const std::string& part : parts)
        sizes.push_back(part.size());
    return sizes;
}

TEST(UniStdioFileTest, ReadsLinesAsPythonDecodesThem)
{
    test_support::TempDir dir;
    const std::vector<std::string> manifest = test_support::oracle_lines("text_file_fixtures.py", {dir.path()});

    // Lines longer than a piece: 511999 bytes of ANSI or UTF-8, cut before a UTF-8 sequence that
    // does not fit whole; 14999 UTF-16 code units, cut before a surrogate pair that does not fit.
    const std::map<std::string, std::vector<size_t>> long_line_pieces = {
        {"ansi_long.txt", {511999, 88001, 5}},
        {"utf8_cut.txt", {511998, 3, 4}},
        {"utf16_long.txt", {14998, 6002, 14999, 1, 3}},
    };

    int files = 0;
    for (const std::string& line : manifest) {
        const std::vector<std::string> fields = test_support::split_fields(line);
        const std::string& name = fields[0];
        const bool binary = fields[1] == "binary";
        std::vector<std::string> expected;
        for (size_t i = 2; i < fields.size(); ++i)
            expected.push_back(test_support::from_hex(fields[i]));
        const auto long_line = long_line_pieces.find(name);
        if (binary && (long_line != long_line_pieces.end() || name == "ansi_crlf_at_cut.txt"))
            continue;
        SCOPED_TRACE(name + (binary ? " (binary)" : " (text)"));

        CUniStdioFile file;
        ASSERT_TRUE(file.Open(dir.file(name).c_str(), CFile::modeRead | (binary ? UINT(CFile::typeBinary) : 0u)));
        const int expected_encoding = name.starts_with("utf16") ? CUniStdioFile::encodingUtf16LE
                                      : name.starts_with("utf8") ? CUniStdioFile::encodingUtf8
                                                                 : CUniStdioFile::encodingAnsi;
        EXPECT_EQ(file.GetReadEncoding(), expected_encoding);
        const std::vector<std::string> pieces = read_pieces(file);
        if (long_line != long_line_pieces.end()) {
            EXPECT_EQ(sizes_of(pieces), long_line->second);
            EXPECT_TRUE(join(pieces) == join(expected)) << "the pieces do not add up to the lines";
        } else {
            EXPECT_EQ(pieces, expected);
        }
        ++files;
    }
    EXPECT_EQ(files, 10 + 6); // every file in text mode, the short ones in binary mode too
}

/// The text of a file converted by iconv, or the error when iconv fails.
std::string iconv_to_cp1252(const char* from, const std::string& path)
{
    const test_support::ToolResult result = test_support::run_tool({"iconv", "-f", from, "-t", "CP1252", path});
    return result.exit_status == 0 ? result.out : "iconv failed: " + result.err;
}

TEST(UniStdioFileTest, WritesTheChosenEncodingWithCrLfLineEnds)
{
    test_support::TempDir dir;
    const char* first = "Zeile\n";
    const char* second = "\xC4pfel \x80\n"; // "Äpfel €" in cp1252
    const std::string written = "Zeile\r\n\xC4pfel \x80\r\n";

    struct Case {
        int encoding;
        const char* iconv_from; // null: the bytes are the ANSI text itself
    };
    const Case cases[] = {
        {CUniStdioFile::encodingUtf16LE, "UTF-16"},
        {7, "UTF-16"}, // any other value is UTF-16LE too
        {CUniStdioFile::encodingUtf8, "UTF-8"},
        {CUniStdioFile::encodingAnsi, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const std::string path = dir.file("out" + std::to_string(c.encoding) + ".txt");
        {
            CUniStdioFile file(c.encoding);
            ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
            file.WriteString(first);
            file.WriteString(second);
            file.Close();
        }
        const std::string bytes = test_support::read_file(path);
        if (c.iconv_from == nullptr) {
            EXPECT_EQ(bytes, written);
            continue;
        }
        // iconv takes the UTF-16 mark as the byte order; a second mark inside would be a
        // character that cp1252 cannot hold, and iconv would fail.
        const bool utf16 = std::string(c.iconv_from) == "UTF-16";
        EXPECT_EQ(bytes.substr(0, 2), utf16 ? "\xFF\xFE" : "Ze");
        EXPECT_EQ(iconv_to_cp1252(c.iconv_from, path), written);
    }

    // Reading the UTF-16 file back keeps the CR of each line: the per-unit reader translates
    // nothing.
    CUniStdioFile file;
    ASSERT_TRUE(file.Open(dir.file("out0.txt").c_str(), CFile::modeRead));
    EXPECT_EQ(read_pieces(file), (std::vector<std::string>{"Zeile\r", "\xC4pfel \x80\r"}));
}

TEST(UniStdioFileTest, BinaryModeWritesLineFeedsAsTheyAre)
{
    test_support::TempDir dir;
    for (const int encoding : {CUniStdioFile::encodingAnsi, CUniStdioFile::encodingUtf16LE}) {
        const std::string path = dir.file("binary" + std::to_string(encoding) + ".txt");
        CUniStdioFile file(encoding);
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        file.WriteString("a\nb");
        file.Close();
        if (encoding == CUniStdioFile::encodingAnsi)
            EXPECT_EQ(test_support::read_file(path), "a\nb");
        else
            EXPECT_EQ(iconv_to_cp1252("UTF-16", path), "a\nb");
    }
}

TEST(UniStdioFileTest, OpenFailsForAMissingFileAndReadsNoMarkWhenWriting)
{
    test_support::TempDir dir;
    CUniStdioFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(dir.file("missing.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    // A file opened for writing only is not read: its mark does not count.
    const std::string path = dir.write("marked.txt", std::string("\xFF\xFE" "a\0", 4));
    CUniStdioFile writer;
    ASSERT_TRUE(writer.Open(path.c_str(), CFile::modeWrite | CFile::modeNoTruncate));
    EXPECT_EQ(writer.GetReadEncoding(), CUniStdioFile::encodingAnsi);
    CUniStdioFile both;
    ASSERT_TRUE(both.Open(path.c_str(), CFile::modeReadWrite | CFile::modeNoTruncate));
    EXPECT_EQ(both.GetReadEncoding(), CUniStdioFile::encodingUtf16LE);
}

} // namespace

} // namespace uni_stdio_file_test
} // namespace
