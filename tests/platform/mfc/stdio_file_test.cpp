/*
 * Checks CStdioFile's text and binary modes against the bytes on disk. Writes go through both
 * WriteString and Write, and the file is compared byte for byte, using cmp, with what the
 * text_mode.py oracle writes for the same input in the same mode. Reads check that text mode folds
 * CR LF into LF through Read and both ReadString overloads, and that binary mode keeps every byte.
 * Further tests pin where ReadString stops and show that Write, Seek and SetLength act at the
 * reader's position. Each test works inside its own TempDir.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/exception.h"
#include "platform/mfc/stdio_file.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace stdio_file_test {
using test_support::split_lines;
using test_support::std_string;
using test_support::TempDir;

TEST(StdioFileTest, WritesBytesAsTheTextModeOfTheRunTime)
{
    TempDir dir;
    // Each piece is written by a single call, so both write paths land in the same file.
    struct Piece {
        std::string bytes;
        bool as_string; // WriteString, else Write
    };
    // The pieces carry a lone CR, a 0x1a byte, a CR LF and an embedded NUL. The NUL piece goes
    // through Write because WriteString gets a C string that ends at the NUL. Its explicit length
    // of 21 keeps the NUL and the final LF.
    const std::vector<Piece> pieces = {
        {"first line\n", true},
        {"\n", true},
        {"a CR\rstays, so does \x1a and CR LF\r\n", true},
        {std::string("a NUL\0 through Write\n", 21), false},
        {"no line end", true},
    };
    // The concatenation is handed to the oracle, which writes it in the same mode for comparison.
    std::string all;
    for (const Piece& piece : pieces)
        all += piece.bytes;

    // The same pieces are written twice: without a type flag, which is text mode, and with
    // typeBinary.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string ours = dir.file(binary ? "ours.bin" : "ours.txt");
        const std::string expected = dir.file(binary ? "expected.bin" : "expected.txt");
        {
            // The enclosing block ends before the comparison, so the destructor closes the file
            // and its buffered bytes are on disk for cmp.
            CStdioFile file(ours.c_str(), CFile::modeCreate | CFile::modeWrite | (binary ? CFile::typeBinary : 0u));
            for (const Piece& piece : pieces) {
                if (piece.as_string)
                    file.WriteString(piece.bytes.c_str());
                else
                    file.Write(piece.bytes.data(), UINT(piece.bytes.size()));
            }
        }
        // cmp exits with 0 only for byte-identical files, and its output is shown on failure.
        test_support::oracle_output("text_mode.py", {binary ? "write-binary" : "write-text", expected}, all);
        const auto cmp = test_support::run_tool({"cmp", expected, ours});
        EXPECT_EQ(cmp.exit_status, 0) << cmp.out;
    }
}

TEST(StdioFileTest, ReadsCrLfAsLfAndKeepsEveryOtherByte)
{
    TempDir dir;
    const std::string raw_path = dir.file("raw.txt");
    // raw.txt gets the bytes on disk and text.txt the bytes a text-mode read should give back.
    test_support::oracle_output("text_mode.py", {"fixture", raw_path, dir.file("text.txt")});
    const std::string raw = dir.read("raw.txt");
    const std::string text = dir.read("text.txt");
    // An empty expected text would let every comparison below pass without reading anything.
    ASSERT_FALSE(text.empty());

    {
        // Read in pieces of an odd size.
        CStdioFile file(raw_path.c_str(), CFile::modeRead | CFile::typeText);
        std::string got;
        char buffer[1000];
        // Read returns 0 only once nothing is left, and only count bytes are appended, so no NUL
        // is relied on.
        for (UINT count; (count = file.Read(buffer, 999)) > 0;)
            got.append(buffer, count);
        EXPECT_EQ(got, text);
        // The position counts bytes on disk, so it reaches raw.size(), which is larger than
        // got.size() by one for every CR LF.
        EXPECT_EQ(file.GetPosition(), raw.size());
    }
    {
        // Without a type flag the file reads as text, and ReadString into a CString drops each
        // line end.
        CStdioFile file(raw_path.c_str(), CFile::modeRead);
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line))
            lines.push_back(std_string(line));
        EXPECT_EQ(lines, split_lines(text));
    }
    {
        // At most n - 1 bytes a call, the LF kept: the pieces join up to the whole text.
        CStdioFile file(raw_path.c_str(), CFile::modeRead);
        std::string joined;
        char piece[8];
        // With an 8-byte buffer each call yields at most 7 bytes plus a NUL, stops after an LF,
        // and returns nullptr at the end.
        while (file.ReadString(piece, sizeof piece) != nullptr) {
            const std::string_view got = piece;
            ASSERT_FALSE(got.empty());
            ASSERT_LE(got.size(), sizeof piece - 1);
            // An LF may appear only as the last byte: for "ab\n", find gives 2, which is size() -
            // 1, and otherwise find must give npos.
            ASSERT_EQ(got.find('\n'), got.back() == '\n' ? got.size() - 1 : std::string_view::npos);
            joined += got;
        }
        EXPECT_EQ(joined, text);
    }
    {
        // Binary mode keeps the CR of each CR LF, so lines are compared with the raw bytes split
        // the same way.
        CStdioFile file(raw_path.c_str(), CFile::modeRead | CFile::typeBinary);
        std::vector<std::string> lines;
        CString line;
        while (file.ReadString(line))
            lines.push_back(std_string(line));
        EXPECT_EQ(lines, split_lines(raw));
    }
}

TEST(StdioFileTest, ReadStringEndsOnlyWhenNothingIsLeft)
{
    struct Case {
        const char* content;
        std::vector<std::string> lines;
    };
    // A last line without an LF still counts, "\r\n" is one empty line, and a CR that is not
    // followed by LF stays in the line.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"last", {"last"}},
        {"one\r\ntwo", {"one", "two"}},
        {"cr at the end\r", {"cr at the end\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.content)));
        TempDir dir;
        const std::string path = dir.write("lines.txt", c.content);
        CStdioFile file(path.c_str(), CFile::modeRead);
        std::vector<std::string> lines;
        // The string starts as "stale", so the check after the loop shows that the failing
        // ReadString empties it.
        CString line("stale");
        while (file.ReadString(line))
            lines.push_back(std_string(line));
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(line.IsEmpty());
        char buffer[16];
        // The buffer overload also signals the end, by returning nullptr.
        EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
    }
}

TEST(StdioFileTest, PositionAndWritesFollowTheReader)
{
    TempDir dir;
    const std::string path = dir.write("mixed.txt", "abc\r\ndef\r\nghi\r\n");
    CStdioFile file(path.c_str(), CFile::modeReadWrite);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, CString("abc"));
    // Position 5 counts "abc\r\n" as it lies on disk, although the line read back has only 3
    // characters.
    EXPECT_EQ(file.GetPosition(), 5u);

    // The write lands where the reader stands, not where reading ahead left the file.
    file.Write("X", 1);
    // The X overwrote the 'd' at offset 5, so the next line is "ef".
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, CString("ef"));

    // The file is 15 bytes, so -5 from the end is offset 10, the start of "ghi\r\n".
    file.Seek(-5, CFile::end);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, CString("ghi"));
    EXPECT_FALSE(file.ReadString(line));

    file.SeekToBegin();
    // SetLength(8) cuts the file to "abc\r\nXef". The expected content shows that the text-mode
    // "\n" then lands after those 8 bytes as CR LF.
    file.SetLength(8);
    file.WriteString("\n");
    // The file is closed before it is read back, so the written bytes are on disk.
    file.Close();
    EXPECT_EQ(dir.read("mixed.txt"), "abc\r\nXef\r\n");
}

} // namespace stdio_file_test
} // namespace
