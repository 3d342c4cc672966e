/*
 * Tests WriteTextOrZipEntry and ReadTextOrZipEntry, which keep text in a plain file or, for names
 * ending in .zip in any case, as one entry named after the zip without that suffix.
 * DeriveZipPassword gives the password the reader uses for AES-encrypted entries. Results are
 * checked with the functions themselves and with external unzip, 7z and sha256sum run through
 * run_tool, so the archives stay readable by and from other tools. Further cases pin error
 * messages on standard error, line-end conversion for plain text files, and that a write onto a
 * full disk leaves the previous file in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/base/string_scrambling.h"
#include "framework/base/zip_text_entry.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace zip_text_entry_test {
namespace {

using test_support::std_string;

// Turns a std::string path into the CString that the functions under test take.
CString Path(const std::string& path)
{
    return CString(path.c_str());
}

} // namespace

TEST(ZipTextEntryTest, WritesOneEntryThatOtherToolsAndWeReadBack)
{
    test_support::TempDir dir;
    const std::string zip = dir.file("Reply.TXT.ZIP");
    const std::string text = "line 1\r\nline 2 \xE4\nend"; // cp1252 bytes, line ends as given
    ASSERT_TRUE(WriteTextOrZipEntry(Path(zip), CString(text.c_str())));

    // unzip -Z1 lists only entry names, one per line. The single entry is the zip's file name
    // without ".ZIP", with its case kept.
    const test_support::ToolResult names = test_support::run_tool({"unzip", "-Z1", zip});
    EXPECT_EQ(names.exit_status, 0) << names.err;
    EXPECT_EQ(names.out, "Reply.TXT\n");
    // unzip -p writes the entry's bytes to stdout, and they equal the input exactly: the zip entry
    // gets no line-end conversion.
    const test_support::ToolResult bytes = test_support::run_tool({"unzip", "-p", zip, "Reply.TXT"});
    EXPECT_EQ(bytes.exit_status, 0) << bytes.err;
    EXPECT_EQ(bytes.out, text);
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(zip))), text);

    // Writing again replaces the zip.
    ASSERT_TRUE(WriteTextOrZipEntry(Path(zip), "new"));
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(zip))), "new");
}

TEST(ZipTextEntryTest, ReadsNothingFromZipsWithoutTheirEntry)
{
    test_support::TempDir dir;
    ASSERT_TRUE(WriteTextOrZipEntry(Path(dir.file("other.txt.zip")), "text"));
    // After the rename the reader looks for an entry called reply.txt, but the zip holds
    // other.txt, so the result is empty.
    std::filesystem::rename(dir.file("other.txt.zip"), dir.file("reply.txt.zip"));
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(dir.file("reply.txt.zip")))), "");
    // A missing zip and a file that is not a zip also read as empty text, not as an error.
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(dir.file("missing.txt.zip")))), "");
    dir.write("plain.txt.zip", "not a zip");
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(dir.file("plain.txt.zip")))), "");
}

TEST(ZipTextEntryTest, FailedZipWritesSayWhyOnStandardError)
{
    test_support::TempDir dir;
    testing::internal::CaptureStderr();
    // The folder does not exist, so creating the zip fails and the message says so.
    EXPECT_FALSE(WriteTextOrZipEntry(Path(dir.file("no/such/folder/reply.txt.zip")), "text"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to create zipfile"), std::string::npos);

    // An entry without a name cannot be written: the zip library's reason is reported.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteTextOrZipEntry(Path(dir.file(".zip")), "text"));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST(ZipTextEntryTest, OpensAesZipsWithThePasswordDerivedFromTheName)
{
    test_support::TempDir dir;
    const std::string zip = dir.file("invoice.xml.zip");
    const std::string text = "<invoice>\r\n  <total>12.50</total>\r\n</invoice>\r\n";
    const std::string source = dir.write("source/invoice.xml", text);
    // The password comes from the zip's own path, so 7z encrypts with exactly what the reader will
    // derive.
    const CString password = DeriveZipPassword(Path(zip));
    const test_support::ToolResult made =
        test_support::run_tool({"7z", "a", "-tzip", "-mem=AES256", std::string("-p") + static_cast<const char*>(password), zip, source});
    ASSERT_EQ(made.exit_status, 0) << made.err;
    const test_support::ToolResult listing = test_support::run_tool({"7z", "l", "-slt", zip});
    // -slt lists the details of each entry. Finding AES-256 proves the entry is really encrypted,
    // so the read below shows decryption and not a plain copy.
    EXPECT_NE(listing.out.find("AES-256"), std::string::npos) << listing.out;
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(zip))), text);

    // Under another name the password differs, and the entry cannot be read.
    const std::string renamed = dir.file("other.xml.zip");
    const std::string other_source = dir.write("other/other.xml", text);
    const test_support::ToolResult other =
        test_support::run_tool({"7z", "a", "-tzip", "-mem=AES256", std::string("-p") + static_cast<const char*>(password), renamed, other_source});
    ASSERT_EQ(other.exit_status, 0) << other.err;
    // The password derived for invoice.xml.zip does not open other.xml.zip, so the read gives
    // empty text instead of wrong bytes.
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(renamed))), "");
}

TEST(ZipTextEntryTest, PasswordIsTheSha256OfTheScrambledBaseName)
{
    // Fixed for good: peers derive the same password for the same file name.
    EXPECT_STREQ(DeriveZipPassword("C:\\daten\\invoice.xml.zip"), "ab01bae6aac70671468d21fdbac5dbae117710a8e42d9232326fa4827dd8896c");
    // Only the part of the file name before its first dot counts. The folder and every extension
    // are dropped, so both of these reduce to invoice.
    EXPECT_STREQ(DeriveZipPassword("/other/folder/invoice.pdf.zip"), DeriveZipPassword("invoice.zip"));

    // Cross-check with sha256sum: Rechnung.2024.zip reduces to Rechnung, and the first 64
    // characters of the tool's output, the hex digest of the scrambled text, must equal the
    // password.
    const test_support::ToolResult digest = test_support::run_tool({"sha256sum"}, std_string(ScrambleString("Rechnung", 20)));
    ASSERT_EQ(digest.exit_status, 0) << digest.err;
    EXPECT_EQ(digest.out.substr(0, 64), std_string(DeriveZipPassword("/x/Rechnung.2024.zip")));

    // An empty base name, from a leading dot or from an empty path, gives an empty password rather
    // than a hash of nothing.
    EXPECT_STREQ(DeriveZipPassword("/x/.hidden.zip"), "");
    EXPECT_STREQ(DeriveZipPassword(""), "");
}

TEST(ZipTextEntryTest, TextBeforeTheFirstDot)
{
    EXPECT_STREQ(GetTextBeforeDot("invoice.xml.zip"), "invoice");
    EXPECT_STREQ(GetTextBeforeDot("invoice"), "invoice");
    EXPECT_STREQ(GetTextBeforeDot(".hidden"), "");
    EXPECT_STREQ(GetTextBeforeDot(""), "");
}

TEST(ZipTextEntryTest, TextFilesAreReadAndWrittenInTextMode)
{
    test_support::TempDir dir;
    dir.write("two.txt", "first\r\nsecond");
    // Plain files are read in text mode: CRLF becomes LF, and a final newline is added where the
    // file had none.
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(dir.file("two.txt")))), "first\nsecond\n");
    EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(dir.file("missing.txt")))), "");

    dir.write("old.txt", "old content that is longer");
    // Writing turns LF back into CRLF and truncates, so the longer old content leaves no tail.
    ASSERT_TRUE(WriteTextOrZipEntry(Path(dir.file("old.txt")), "a\nb"));
    EXPECT_EQ(dir.read("old.txt"), "a\r\nb");
    EXPECT_FALSE(WriteTextOrZipEntry(Path(dir.file("no/such/folder/x.txt")), "a"));
}

// Text files and zips are written beside the old file and replace it only when complete.
TEST(ZipTextEntryTest, SaveOnAFullDiskKeepsTheOldFile)
{
    std::string text;
    // 500 lines of 24 bytes give 12000 bytes, far more than the 8 bytes of old content.
    for (int i = 0; i < 500; ++i)
        text += "a new line of the reply\n";
    for (const char* name : {"reply.txt", "reply.txt.zip"}) {
        SCOPED_TRACE(name);
        test_support::SmallDisk disk;
        const std::string path = disk.file(name);
        ASSERT_TRUE(WriteTextOrZipEntry(Path(path), "old\ntext"));
        testing::internal::CaptureStderr();
        // The write runs inside expect_full_disk_keeps_file. Standard error is captured around it
        // because a failed zip write reports there.
        test_support::expect_full_disk_keeps_file(disk, path, [&] {
            return WriteTextOrZipEntry(Path(path), CString(text.c_str())) != FALSE;
        });
        testing::internal::GetCapturedStderr();
        // Once the helper returns, the file reads back as the whole new text, for the plain file
        // and for the zip alike.
        EXPECT_EQ(std_string(ReadTextOrZipEntry(Path(path))), text);
    }
}

} // namespace zip_text_entry_test
} // namespace
