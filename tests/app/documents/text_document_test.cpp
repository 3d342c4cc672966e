/*
 * Tests how a text document's body round-trips through files, what a failed or refused save leaves
 * behind, how Clear resets the document, and how titles become file-name stems. The helpers write
 * straight into the document's body stream and modified flag, so each test starts from a known
 * body. Results are checked three ways: files are compared with cmp, folder listings are taken
 * before and after each step, and the modified flag is inspected. A successful save or load leaves
 * the flag cleared, and a failed save leaves it set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "app/documents/text_document.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace text_document_test {
namespace {

using test_support::std_string;

// The generator is seeded so that the same seed gives the same bytes on every run. Keeping the low
// eight bits of each draw lets a body hold zero bytes and high bytes as well as printable ones.
std::string random_bytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

void set_body(CTextDocument& document, const std::string& bytes)
{
    // Truncating first matters: writing a shorter body over a longer one would otherwise keep the
    // old tail. The flag is set so that a later save has to clear it for the check to pass.
    document.m_body.SetLength(0);
    document.m_body.SeekToBegin();
    document.m_body.Write(bytes.data(), UINT(bytes.size()));
    document.m_modified = TRUE;
}

std::string body_of(CTextDocument& document)
{
    // The buffer is sized from the stream's length, and the stream is rewound because the read
    // starts at the current position, which a write leaves at the end.
    std::string bytes(size_t(document.m_body.GetLength()), '\0');
    document.m_body.SeekToBegin();
    document.m_body.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

// Only file names are kept, not full paths, so two listings of one folder compare equal exactly
// when no file was added or removed.
std::set<std::string> names_in(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(TextDocumentTest, BodiesAroundTheChunkSizeSaveAndLoadWhole)
{
    test_support::TempDir dir;
    // Three sizes are tried: 0, one full chunk, and one chunk plus one byte. Together they cover
    // an empty body, a body that fills exactly one chunk, and a body that spills a single byte
    // into a second chunk. The size also serves as the seed, so each case gets its own bytes.
    for (const size_t size : {size_t(0), size_t(CTextDocument::BodyChunkSize), size_t(CTextDocument::BodyChunkSize) + 1}) {
        SCOPED_TRACE(size);
        const std::string bytes = random_bytes(size, unsigned(size));
        const std::string expected = dir.write("expected.rtf", bytes);
        const std::string saved = dir.file("saved.rtf");

        CTextDocument writer;
        set_body(writer, bytes);
        ASSERT_TRUE(writer.SaveBody(saved.c_str()));
        EXPECT_FALSE(writer.m_modified);
        // An exit status of 0 from cmp means the saved file matches the expected bytes exactly.
        const test_support::ToolResult cmp = test_support::run_tool({"cmp", expected, saved});
        EXPECT_EQ(cmp.exit_status, 0) << cmp.out << cmp.err;

        CTextDocument reader;
        // The reader starts with an older body, so the check shows that loading replaces it
        // instead of appending to it.
        set_body(reader, "an earlier body");
        ASSERT_TRUE(reader.LoadBody(expected.c_str()));
        EXPECT_FALSE(reader.m_modified);
        EXPECT_TRUE(body_of(reader) == bytes);
    }
}

TEST(TextDocumentTest, AFailedSaveKeepsTheOldBodyAndTheModifiedFlag)
{
    test_support::SmallDisk disk;
    const std::string file = disk.file("brief.rtf");
    CTextDocument document;
    set_body(document, "{\\rtf1 old}");
    ASSERT_TRUE(document.SaveBody(file.c_str()));

    // The second body is three chunks long. The lambda checks, for each save attempt, that the
    // flag is set exactly when that save failed.
    set_body(document, random_bytes(3 * CTextDocument::BodyChunkSize, 1));
    test_support::expect_full_disk_keeps_file(disk, file, [&] {
        const BOOL bSaved = document.SaveBody(file.c_str());
        EXPECT_EQ(document.m_modified, !bSaved);
        return bSaved != FALSE;
    });

    CTextDocument inMissingFolder;
    set_body(inMissingFolder, "text");
    // A folder that does not exist makes the save fail, and the flag stays set.
    EXPECT_FALSE(inMissingFolder.SaveBody(disk.file("missing/brief.rtf").c_str()));
    EXPECT_TRUE(inMissingFolder.m_modified);
}

TEST(TextDocumentTest, AMissingBodyLoadsNothing)
{
    CTextDocument document;
    set_body(document, "old");
    // A failed load still empties the body, so the old text does not remain.
    EXPECT_FALSE(document.LoadBody(app_test::data_file("missing.rtf").c_str()));
    EXPECT_EQ(document.m_body.GetLength(), 0u);
}

TEST(TextDocumentTest, ClearEmptiesRecordAndBodyButKeepsTheMergeLines)
{
    // This is the shared current document. Its merge lines are removed at the end so that later
    // users of it start without them.
    CTextDocument& document = *GetCurrentDocument();
    EXPECT_EQ(&document, GetCurrentDocument());
    document.m_data.SetTitle("Brief");
    document.m_data.m_dwId = 4;
    document.m_mergeLines.Add("Frau;Anna;M\xFCller");
    set_body(document, "body");
    // Clear resets the id, title, body and flag but leaves the merge lines, which is why one line
    // is still counted afterwards.
    document.Clear();
    EXPECT_EQ(document.m_data.m_dwId, 0u);
    EXPECT_EQ(std_string(document.m_data.GetTitle()), "");
    EXPECT_EQ(document.m_body.GetLength(), 0u);
    EXPECT_FALSE(document.m_modified);
    ASSERT_EQ(document.m_mergeLines.GetSize(), 1);
    document.m_mergeLines.RemoveAll();
    CTextData& record = document; // a document stands for its record
    EXPECT_EQ(&record, &document.m_data);
}

TEST(TextDocumentTest, OnlyPlainNamesBecomeBodyPaths)
{
    EXPECT_EQ(std_string(GetDocumentFilePath("Brief.rtf")), app_test::data_file("Brief.rtf"));
    EXPECT_EQ(std_string(GetDocumentFilePath("Gr\xFC\xDF" "e (2).rtf")), app_test::data_file("Gr\xFC\xDF" "e (2).rtf"));

    // Each name would reach a file outside the data folder, which the test puts there.
    const std::string base = app_test::base_folder();
    // Any file that the escaping names could reach is removed when the test ends.
    const test_support::RemovedAtScopeEnd removed {base + "escape.rtf", base + "daten/sub"};
    struct Case {
        const char* name;
        std::string target; ///< where a careless join would land
    };
    // Some names use a parent reference or a slash of either kind. Their targets are written
    // beforehand, so a load would find them and a save would overwrite them. The other names are
    // refused outright and have no target.
    const Case cases[] = {
        {"../escape.rtf", base + "escape.rtf"},
        {"..\\escape.rtf", base + "escape.rtf"},
        {"sub/escape.rtf", base + "daten/sub/escape.rtf"},
        {"sub\\escape.rtf", base + "daten/sub/escape.rtf"},
        {"C:escape.rtf", {}},
        {"..", {}},
        {".", {}},
        {"", {}},
        {"tab\there.rtf", {}},
        {"line\nbreak.rtf", {}},
    };
    std::filesystem::create_directories(base + "daten/sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.target.empty())
            write_file(c.target, "must stay");
        // Every one of these names maps to an empty path. Loading and saving that path must then
        // both fail, leave the target untouched and add no file to the data folder.
        EXPECT_EQ(std_string(GetDocumentFilePath(c.name)), "");

        const std::set<std::string> before = names_in(base + "daten");
        CTextDocument document;
        set_body(document, "old");
        EXPECT_FALSE(document.LoadBody(GetDocumentFilePath(c.name)));
        EXPECT_EQ(document.m_body.GetLength(), 0u);
        set_body(document, "new");
        EXPECT_FALSE(document.SaveBody(GetDocumentFilePath(c.name)));
        EXPECT_TRUE(document.m_modified);
        EXPECT_EQ(names_in(base + "daten"), before);
        if (!c.target.empty()) {
            EXPECT_EQ(test_support::read_file(c.target), "must stay");
        }
    }
}

// Every name the file system keeps (up to 255 bytes as it stores them, in UTF-8) saves and loads
// again; a longer one is refused before anything is written; a save that fails, on a full disk,
// leaves no file where none was, not even an empty one that would load as an empty letter.
TEST(TextDocumentTest, BodyNamesUpToTheFileSystemsLimitSaveAndLoad)
{
    // The data folder is given back when the test ends, because successful saves leave files in
    // it.
    const test_support::RestoredAtScopeEnd dataFolder(app_test::base_folder() + "daten");
    test_support::SmallDisk disk;
    struct Case {
        const char* row;
        std::string name; ///< Windows-1252
        bool onFullDisk;
        bool saved;
    };
    // Lengths include ".rtf". For example, 251 + 4 = 255 fits, while 252 + 4 = 256 is refused. In
    // UTF-8, 125 two-byte characters plus "x.rtf" make 250 + 5 = 255 bytes, and "xy.rtf" makes
    // 256.
    const Case cases[] = {
        {"1 byte", "a", false, true},
        {"200 bytes", std::string(196, 'b') + ".rtf", false, true},
        {"247 bytes", std::string(243, 'c') + ".rtf", false, true},
        {"248 bytes", std::string(244, 'd') + ".rtf", false, true},
        {"255 bytes", std::string(251, 'e') + ".rtf", false, true},
        {"255 bytes in UTF-8", std::string(125, '\xFC') + "x.rtf", false, true}, // each umlaut two bytes
        {"256 bytes", std::string(252, 'g') + ".rtf", false, false},
        {"256 bytes in UTF-8", std::string(125, '\xFC') + "xy.rtf", false, false},
        {"full disk", "brief.rtf", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The full-disk row builds its path on the small disk directly. Every other row goes
        // through GetDocumentFilePath, which must return empty exactly for the names that cannot
        // be saved.
        const CString strPath = c.onFullDisk ? CString((disk.path() + "/").c_str()) + c.name.c_str()
                                             : GetDocumentFilePath(c.name.c_str());
        if (!c.onFullDisk) {
            EXPECT_EQ(strPath.IsEmpty(), !c.saved);
        }
        const std::string folder = c.onFullDisk ? disk.path() : app_test::base_folder() + "daten";
        const std::set<std::string> before = names_in(folder);
        // The body is one byte over a chunk, so each save needs two writes.
        const std::string bytes = random_bytes(CTextDocument::BodyChunkSize + 1, unsigned(c.name.size()));
        CTextDocument document;
        set_body(document, bytes);
        // The disk is filled only for the full-disk row. It is freed right after the save,
        // whatever the outcome, so later rows have room.
        if (c.onFullDisk)
            disk.fill();
        const BOOL bSaved = document.SaveBody(strPath);
        disk.free_space();
        EXPECT_EQ(bSaved != FALSE, c.saved);
        EXPECT_EQ(document.m_modified, !c.saved);
        if (!c.saved) {
            EXPECT_EQ(names_in(folder), before);
            continue;
        }
        // A successful save adds exactly one file, so nothing else is left beside it.
        EXPECT_EQ(names_in(folder).size(), before.size() + 1);
        CTextDocument reader;
        EXPECT_TRUE(reader.LoadBody(strPath));
        EXPECT_TRUE(body_of(reader) == bytes);
    }
}

TEST(TextDocumentTest, FileNameStemsSpellTheTitleInPlainBytes)
{
    struct Case {
        const char* title; ///< Windows-1252
        const char* stem;
    };
    // Letters, digits and "-_()[]" pass through unchanged. Characters with a plain spelling become
    // one or two letters, as the stems show. Everything else is dropped, and a title left empty
    // becomes "document".
    const Case cases[] = {
        {"Gr\xFC\xDF" "e an Zo\xEB", "GruesseanZo"},
        {"AZaz09-_()[]", "AZaz09-_()[]"},
        {"\xE4\xC4\xF6\xD6\xFC\xDC\xDF", "aeaeoeoeueuess"},
        {"\xE9\xE8\xC9\xC8\xE2\xC2\xE7\xC7\xF1\xD1\xF3\xD3", "eeeeaaccnnoo"},
        {"Caf\xE9 & Cr\xEApes.", "CafeCrpes"},
        {" .,;:!?/\\\"'", "document"},
        {"", "document"},
        {"\x80\xFF\x01\t", "document"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(std_string(MakeFileNameFromTitle(c.title)), c.stem);
    }
    EXPECT_EQ(std_string(MakeFileNameFromTitle(nullptr)), "document");

    // A long title is cut after the spelling, so an umlaut at the edge loses its second letter.
    const std::string long_title = std::string(63, 'x') + "\xFC" + std::string(56, 'y');
    // Worked example: 63 x's are followed by the umlaut, which is spelled as two letters, so the
    // result has 65 letters before the cut. The cut keeps 64, which leaves only "u" from the
    // umlaut's spelling.
    EXPECT_EQ(std_string(MakeFileNameFromTitle(long_title.c_str())), std::string(63, 'x') + "u");
    EXPECT_EQ(MakeFileNameFromTitle(std::string(120, 'a').c_str()).GetLength(), MaxBodyFileStem);
}

} // namespace text_document_test
} // namespace
