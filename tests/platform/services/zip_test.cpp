/*
 * Tests write_zip_with_entry and ZipArchive against readers outside this code: a Python oracle
 * that lists each entry's name, method and data, the unzip tool, and 7z for making encrypted
 * archives. Written entries must read back byte for byte with all three readers. Names must match
 * exactly, a rewrite must replace the file and leave no temporary file behind, and failures must
 * carry an error text and leave no file. Two tests locate the central directory with
 * central_directory_offset and patch the bytes there or before it, to check that unknown
 * encryption flags and tampered encrypted data are refused.
 */
#include "platform/services/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace zip_test {
namespace {

using platform::services::ZipArchive;
using platform::services::write_zip_with_entry;
using test_support::TempDir;

// One line per entry as Python's zipfile sees it: name, compression method, data (hex).
std::string python_listing(const std::string& zip_path)
{
    // Runs zip_listing.py with the archive path and returns its standard output for exact
    // comparison.
    return test_support::oracle_output("zip_listing.py", {zip_path});
}

// Name and data are compared as hex, so non-ASCII bytes and NULs survive as text. The method is
// fixed at 8, so every entry written here, even an empty one, is expected to be deflated.
std::string python_line(std::string_view name, std::string_view bytes)
{
    constexpr int deflated = 8;
    return test_support::to_hex(name) + " " + std::to_string(deflated) + " " + test_support::to_hex(bytes) + "\n";
}

TEST(ZipTest, WrittenEntryReadsBackWithUnzipPythonAndOurReader)
{
    struct Case { std::string name; std::string bytes; };
    std::string long_text;
    // About 5000 short lines, then three NULs and 70000 bytes from random_bytes, make one large
    // entry that mixes compressible and hardly compressible data.
    for (int line = 0; line < 5000; ++line)
        long_text += "Zeile " + std::to_string(line) + "\r\n";
    const Case cases[] = {
        {"invoice.xml", "<?xml version=\"1.0\"?>\r\n<a>M\xFCller</a>\r\n"},
        {"empty.txt", ""},
        {"log.txt", long_text + std::string(3, '\0') + test_support::random_bytes(70000, 7)},
        {"Rechnung-\xC3\xBC.txt", "\xE4\xF6\xFC"},
        {"folder/entry.txt", "in a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("out.zip");
        std::string error;
        ASSERT_TRUE(write_zip_with_entry(path, c.name, c.bytes, &error)) << error;

        EXPECT_TRUE(python_listing(path) == python_line(c.name, c.bytes));
        // unzip -p writes only the entry's data to standard output, so out must equal the bytes
        // exactly.
        test_support::ToolResult unzip = test_support::run_tool({"unzip", "-p", path, c.name});
        EXPECT_EQ(unzip.exit_status, 0) << unzip.err;
        EXPECT_TRUE(unzip.out == c.bytes);

        std::unique_ptr<ZipArchive> archive = ZipArchive::open(path, &error);
        ASSERT_NE(archive, nullptr) << error;
        EXPECT_TRUE(archive->has_entry(c.name));
        EXPECT_FALSE(archive->is_aes_encrypted(c.name));
        EXPECT_TRUE(archive->read_entry(c.name, nullptr, &error) == c.bytes) << error;
        // A password given for an entry that is not encrypted must not change the result.
        EXPECT_TRUE(archive->read_entry(c.name, "ignored for a plain entry", &error) == c.bytes);
    }
}

TEST(ZipTest, EntryNamesMatchExactly)
{
    TempDir dir;
    std::string path = dir.file("names.zip");
    ASSERT_TRUE(write_zip_with_entry(path, "folder/Invoice.xml", "x", nullptr));
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(path, nullptr);
    ASSERT_NE(archive, nullptr);

    // A different case, a missing folder, one missing character and the empty name must all miss;
    // a miss gives an empty optional and an error text, not empty data.
    for (const char* other : {"folder/invoice.xml", "Invoice.xml", "folder/Invoice.xm", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(archive->has_entry(other));
        std::string error;
        EXPECT_FALSE(archive->read_entry(other, nullptr, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ZipTest, WritingReplacesWhateverWasThere)
{
    TempDir dir;
    // The target starts as a file that is not a zip, so the writer has to replace it rather than
    // open it as an archive.
    std::string path = dir.write("out.zip", "not a zip at all");
    std::string error;
    ASSERT_TRUE(write_zip_with_entry(path, "first.txt", "one", &error)) << error;
    ASSERT_TRUE(write_zip_with_entry(path, "second.txt", "two", &error)) << error;

    // Only the second entry is listed: the second write replaced the archive instead of adding to
    // it.
    EXPECT_EQ(python_listing(path), python_line("second.txt", "two"));
    // libzip writes beside the target and renames; nothing else may be left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(ZipTest, FailuresComeWithLibzipsText)
{
    TempDir dir;
    std::string error;

    // The parent folder does not exist; the write fails and does not create it.
    EXPECT_FALSE(write_zip_with_entry(dir.file("missing/out.zip"), "a.txt", "a", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    // Entry names are UTF-8 and not empty; a Windows-1252 byte alone is refused rather than
    // stored garbled.
    for (const char* bad_name : {"M\xFCller.txt", ""}) {
        SCOPED_TRACE(bad_name);
        error.clear();
        EXPECT_FALSE(write_zip_with_entry(dir.file("bad-name.zip"), bad_name, "a", &error));
        EXPECT_FALSE(error.empty());
        // A refused name leaves no archive file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file("bad-name.zip")));
    }

    error.clear();
    EXPECT_EQ(ZipArchive::open(dir.file("absent.zip"), &error), nullptr);
    EXPECT_FALSE(error.empty());

    error.clear();
    // An existing file that is not a zip is refused at open with a text, as a missing file is.
    EXPECT_EQ(ZipArchive::open(dir.write("text.zip", "plain text, no zip"), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The central directory follows the last entry's data; its offset stands in the end record,
// the last 22 bytes of a zip without a comment.
size_t central_directory_offset(const std::string& zip)
{
    // Assumes an archive of at least 22 bytes and no comment, so the end record sits at the very
    // end.
    EXPECT_EQ(zip.compare(zip.size() - 22, 4, "PK\x05\x06"), 0);
    size_t offset = 0;
    // The offset is four little-endian bytes at position 16 of the end record, read from the
    // highest byte down. For example, bytes 10 02 00 00 give 0x0210 = 528.
    for (int i = 3; i >= 0; --i)
        offset = offset << 8 | static_cast<unsigned char>(zip[zip.size() - 22 + 16 + i]);
    return offset;
}

// The central directory's flags can claim an encryption that no reader here knows (bit 6, the
// strong encryption): reading then fails with a text, with or without a password, and leaves
// nothing behind for the leak check.
TEST(ZipTest, RefusesAnEntryEncryptedInAnUnknownWay)
{
    TempDir dir;
    std::string error;
    const std::string path = dir.file("strong.zip");
    ASSERT_TRUE(write_zip_with_entry(path, "brief.txt", "Sehr geehrte Damen und Herren", &error)) << error;
    std::string bytes = test_support::read_file(path);
    // The general purpose flags sit 8 bytes into a central directory header. With one entry that
    // header is the first, and writing 0xFF to the low flag byte sets bits 0 to 7.
    const size_t flags = central_directory_offset(bytes) + 8;
    bytes[flags] = char(0xFF);
    // The patched bytes overwrite the file at the same path that is opened next.
    dir.write("strong.zip", bytes);

    std::unique_ptr<ZipArchive> archive = ZipArchive::open(path, &error);
    ASSERT_NE(archive, nullptr) << error;
    // The cast gives nullptr and the literal one element type, so the list deduces as const char*.
    for (const char* password : {static_cast<const char*>(nullptr), "password"}) {
        SCOPED_TRACE(password ? password : "no password");
        error.clear();
        EXPECT_FALSE(archive->read_entry("brief.txt", password, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(ZipTest, ReadsEncryptedEntriesMadeBy7z)
{
    struct Case { const char* method; const char* level; bool aes; };
    const Case cases[] = {
        {"AES128", "-mx5", true},
        {"AES192", "-mx5", true},
        {"AES256", "-mx5", true},
        {"AES256", "-mx0", true}, // stored, not deflated
        {"ZipCrypto", "-mx5", false},
    };
    const std::string password = "3f1c0a9e-password";
    const std::string bytes = "Zeile 1\r\nZeile 2 \xFC\r\n" + test_support::random_bytes(100000, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.level);
        TempDir dir;
        std::string source = dir.write("note.txt", bytes);
        std::string path = dir.file("protected.zip");
        // -mem picks 7z's zip encryption method and -mx0 stores without compression; only the
        // ZipCrypto case is expected to report as not AES.
        test_support::ToolResult made = test_support::run_tool(
            {"7z", "a", "-tzip", c.level, std::string("-mem=") + c.method, "-p" + password, path,
             source});
        ASSERT_EQ(made.exit_status, 0) << made.out << made.err;

        std::string error;
        std::unique_ptr<ZipArchive> archive = ZipArchive::open(path, &error);
        ASSERT_NE(archive, nullptr) << error;
        ASSERT_TRUE(archive->has_entry("note.txt"));
        EXPECT_EQ(archive->is_aes_encrypted("note.txt"), c.aes);
        EXPECT_TRUE(archive->read_entry("note.txt", password.c_str(), &error) == bytes) << error;

        // No password, an empty one and a near miss of the right one must each fail with a text.
        for (const char* wrong : {static_cast<const char*>(nullptr), "", "3f1c0a9e-passwort"}) {
            SCOPED_TRACE(wrong ? wrong : "no password");
            error.clear();
            EXPECT_FALSE(archive->read_entry("note.txt", wrong, &error).has_value());
            EXPECT_FALSE(error.empty());
        }

        // One flipped bit in the encrypted data or in what follows it (the authentication code
        // for AES) must fail the read, even with the right password.
        const std::string original = test_support::read_file(path);
        // With one entry, the central directory starts right after that entry's data. data_end - 1
        // is its last byte, and data_end / 2 falls inside the encrypted data, since the local
        // header is small beside about 100000 data bytes.
        const size_t data_end = central_directory_offset(original);
        for (size_t position : {data_end / 2, data_end - 1}) {
            SCOPED_TRACE("bit flipped at " + std::to_string(position));
            std::string tampered = original;
            tampered[position] = char(tampered[position] ^ 0x01);
            std::string tampered_path = dir.write("tampered.zip", tampered);
            // The central directory is untouched, so open succeeds and only the read may fail.
            std::unique_ptr<ZipArchive> damaged = ZipArchive::open(tampered_path, &error);
            ASSERT_NE(damaged, nullptr) << error;
            error.clear();
            EXPECT_FALSE(damaged->read_entry("note.txt", password.c_str(), &error).has_value());
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace

} // namespace zip_test
} // namespace
