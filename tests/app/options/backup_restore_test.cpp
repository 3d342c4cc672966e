// Backups against an independent reader and writer of the format (oracles/bk3_file.py): what a
// backup holds, that a restore gives the same bytes back, and that a damaged or crafted backup or
// a failing folder leaves every file as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/documents/text_document.h"
#include "app/options/backup_restore.h"
#include "app/shell/main_frame.h"
#include "framework/base/program_folders.h"
#include "platform/win32/controls/standard_classes.h"
#include "resources/resource.h"
#include "tests/app/file_errors_seen.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/show_main_frame.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/oracle.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace backup_restore_test {
namespace {

namespace fs = std::filesystem;
namespace script = platform::user::script;
using test_support::TempDir;

/// Boxes need an application object; steps scripted for a box that never came must not reach the
/// next test.
class BackupRestoreTest : public testing::Test {
public:
    // Each test registers the standard control classes before anything runs, so a box that the
    // code under test opens can create its buttons and text.
    void SetUp() override { platform::controls::register_standard_classes(); }
    // run_to_end must report true, so a scripted click left over for a box that never opened fails
    // the test that scripted it and not a later one.
    void TearDown() override { EXPECT_TRUE(script::run_to_end()); }

protected:
    // One application object per test; RestoreData shows its frame and boxes through it.
    CWinApp m_app {"Textverarbeitung"};
};

/// The three folders of a backup below a folder of the test's own.
BackupFolders folders_in(const TempDir& dir)
{
    // create_directories does not fail on a folder that already exists, so the folders of a test
    // folder can be asked for more than once.
    for (const char* pszFolder : {"daten", "bilder", "lex"})
        fs::create_directories(dir.file(pszFolder));
    BackupFolders folders;
    // Each path keeps its trailing slash, as dir.file gets "daten/" and not "daten".
    folders.strData = dir.file("daten/").c_str();
    folders.strPictures = dir.file("bilder/").c_str();
    folders.strLex = dir.file("lex/").c_str();
    return folders;
}

std::string random_bytes(size_t nCount, unsigned nSeed)
{
    // A fixed seed gives the same bytes on every call, so full_set() called twice builds identical
    // data and a failing row can be run again as it was.
    std::mt19937 random(nSeed);
    std::string bytes(nCount, '\0');
    for (char& byte : bytes)
        byte = char(random());
    return bytes;
}

/// Every file, folder and link below a folder: file bytes, "<folder>" or "<link> target".
std::map<std::string, std::string> snapshot(const std::string& root)
{
    std::map<std::string, std::string> tree;
    // The iterator does not descend into a linked folder, so a link is recorded once, as its
    // target.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // The link test comes first, because is_directory and reading the file would follow the
        // link; a link replaced by a plain file then shows up as a difference.
        if (entry.is_symlink())
            tree[name] = "<link> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "<folder>";
        else
            tree[name] = test_support::read_file(entry.path().string());
    }
    return tree;
}

std::vector<std::string> oracle_list(const std::string& backup)
{
    return test_support::oracle_lines("bk3_file.py", {"list", backup});
}

void oracle_build(const std::string& backup, const std::string& plan)
{
    // The plan is JSON; each entry names only the fields a case varies, such as version, kind,
    // count or length, and "cut" shortens the built file.
    test_support::oracle_output("bk3_file.py", {"build", backup}, plan);
}

/// A file the data set holds, as the backup should list it (empty kind: not listed).
struct SourceFile {
    // For example "daten/a.rtf" or "lex/ovlex.txt"; the first folder decides where a restore puts
    // the file.
    std::string path; ///< below the test folder
    std::string bytes;
};

std::vector<SourceFile> full_set()
{
    // Empty and large bodies sit beside the fixed files; b, c and d are one byte apart across
    // 30000 and 60000, and Brief.RTF carries an upper-case extension.
    std::vector<SourceFile> files = {
        {"daten/documents.vdt", random_bytes(4 * 256, 1)},
        {"daten/data.ini", "[GLOBAL]\r\nLastDocID=3\r\n"},
        {"daten/katalog.txt", "Privat;6\r\nKunden;3\r\n"},
        {"daten/ssce.ini", "[Options]\r\nLanguage=1\r\n"},
        {"daten/a.rtf", ""},
        {"daten/b.rtf", random_bytes(30000, 2)},
        {"daten/c.rtf", random_bytes(30001, 3)},
        {"daten/d.rtf", random_bytes(60001, 4)},
        {"daten/Brief.RTF", "{\\rtf1 Brief}"},
        {"lex/ovlex.txt", "Zoë\r\nGrüße\r\n"},
    };
    // Stationery papier0.txt to papier7.txt, 100 to 107 bytes, seeded 10 to 17 so that none
    // repeats a body's bytes.
    for (int nSlot = 0; nSlot < 8; ++nSlot)
        files.push_back({"daten/papier" + std::to_string(nSlot) + ".txt", random_bytes(100 + size_t(nSlot), 10 + unsigned(nSlot))});
    return files;
}

/// The oracle's listing line of a source.
std::string listed(const SourceFile& file)
{
    // rfind at position 0 is a starts-with test. For "daten/data.ini", 23 bytes, the line is
    // "0\t23\tdata.ini": kind 0, the size, and the name after the first slash.
    const bool bLex = file.path.rfind("lex/", 0) == 0;
    return std::string(bLex ? "3" : "0") + "\t" + std::to_string(file.bytes.size()) + "\t"
        + file.path.substr(file.path.find('/') + 1);
}

TEST_F(BackupRestoreTest, ABackupHoldsTheDataFilesAndRestoresTheirBytes)
{
    // Takes the files by value and returns the copy without the named paths.
    const auto without = [](std::vector<SourceFile> files, std::vector<std::string> names) {
        std::erase_if(files, [&](const SourceFile& f) { return std::find(names.begin(), names.end(), f.path) != names.end(); });
        return files;
    };
    const std::string long_name = std::string(81, 'x') + ".rtf"; // 85 characters
    struct Row {
        const char* what;
        std::vector<SourceFile> files;
        // Runs after the row's files are written; it may also fail the row through ASSERT.
        std::function<void(const TempDir&)> extra; ///< files that must stay out of the backup
        // Expected in sorted order, as the names reported are sorted before they are compared.
        std::vector<std::string> left_out;
    };
    const Row rows[] = {
        {"the full set", full_set(), [](const TempDir& dir) {
             // Neither file is in row.files, so the expected listing leaves them out.
             dir.write("daten/notiz.txt", "not ours");
             dir.write("bilder/logo.jpg", "not taken");
         }, {}},
        {"without ssce.ini and ovlex.txt", without(full_set(), {"daten/ssce.ini", "lex/ovlex.txt"}), nullptr, {}},
        {"beside a FIFO, a folder and Thumbs.db", full_set(), [](const TempDir& dir) {
             // A FIFO named like a body: opening it for reading would block until a writer came,
             // so the listing must pass over anything that is not a regular file.
             ASSERT_EQ(mkfifo(dir.file("daten/x.rtf").c_str(), 0600), 0);
             fs::create_directory(dir.file("daten/y.rtf"));
             dir.write("daten/Thumbs.db", "cache");
         }, {}},
        {"with names a header cannot hold", full_set(), [&](const TempDir& dir) {
             // Both go to leftOut; the Omega name comes back as "?mega.rtf", and '?' sorts before
             // 'x', which fixes the order of left_out.
             dir.write("daten/" + long_name, "long");
             dir.write("daten/\xCE\xA9mega.rtf", "greek"); // no Windows-1252 character
         }, {"?mega.rtf", long_name}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const BackupFolders folders = folders_in(dir);
        for (const SourceFile& file : row.files)
            dir.write(file.path, file.bytes);
        if (row.extra)
            row.extra(dir);

        // The listing decides what WriteBackupTo takes; leftOut gets the listed names that no
        // header can hold.
        CStringArray list;
        ListBackupFiles(folders, list);
        CStringArray leftOut;
        const std::string backup = dir.file("backup.bk3");
        ASSERT_TRUE(WriteBackupTo(backup.c_str(), list, folders, leftOut));
        std::vector<std::string> leftOutNames;
        for (INT_PTR i = 0; i < leftOut.GetSize(); ++i)
            leftOutNames.emplace_back(LPCSTR(leftOut[i]));
        // The order of leftOut is not part of the contract, so it is sorted first.
        std::sort(leftOutNames.begin(), leftOutNames.end());
        EXPECT_EQ(leftOutNames, row.left_out);

        // The fixed files first, then the bodies and the stationery in name order, then the
        // dictionary; every header counts the entries written.
        std::vector<SourceFile> order = row.files;
        // Fixed files rank 0 to 3 in their fixed order, bodies 5, stationery 6, the dictionary 7.
        // Within a rank paths sort by bytes, so "daten/Brief.RTF" precedes "daten/a.rtf" because
        // 'B' is below 'a'.
        const auto rank = [](const SourceFile& f) {
            static const std::vector<std::string> fixed = {"daten/documents.vdt", "daten/data.ini", "daten/katalog.txt",
                                                           "daten/ssce.ini"};
            const auto it = std::find(fixed.begin(), fixed.end(), f.path);
            if (it != fixed.end())
                return int(it - fixed.begin());
            // Checked before the ".txt" test, as ovlex.txt would otherwise rank as stationery.
            if (f.path.rfind("lex/", 0) == 0)
                return 7;
            return f.path.find(".txt") == std::string::npos ? 5 : 6;
        };
        std::stable_sort(order.begin(), order.end(), [&](const SourceFile& a, const SourceFile& b) {
            return rank(a) != rank(b) ? rank(a) < rank(b) : a.path < b.path;
        });
        // Every header carries the same count, the number of entries written, so the rows with
        // left-out names still count only row.files.
        std::vector<std::string> expected = {"version 25 count " + std::to_string(order.size())};
        for (const SourceFile& file : order)
            expected.push_back(listed(file));
        expected.push_back("trailing 0");
        EXPECT_EQ(oracle_list(backup), expected);

        // The oracle's extraction holds the sources' bytes, and so does our restore into empty
        // folders.
        TempDir extracted;
        // Extraction by the oracle checks the format independently of our restore, which goes into
        // fresh, empty folders.
        test_support::oracle_output("bk3_file.py", {"extract", backup, extracted.path()});
        TempDir restored;
        ASSERT_TRUE(RestoreBackupFrom(backup.c_str(), folders_in(restored)));
        for (const SourceFile& file : row.files) {
            EXPECT_EQ(extracted.read(file.path), file.bytes) << file.path;
            // cmp exits 0 only when the bytes are the same.
            EXPECT_EQ(test_support::run_tool({"cmp", dir.file(file.path), restored.file(file.path)}).exit_status, 0)
                << file.path;
        }
        // Folders are dropped because folders_in creates daten, bilder and lex for the restore,
        // while the extraction makes only the folders it writes into.
        const auto files = [](std::map<std::string, std::string> tree) {
            std::erase_if(tree, [](const auto& item) { return item.second == "<folder>"; });
            return tree;
        };
        EXPECT_EQ(files(snapshot(restored.path())), files(snapshot(extracted.path()))) << "nothing else, no temporary file";

        // The same data gives the same bytes.
        const std::string again = dir.file("again.bk3");
        // leftOut is reused as it is; equal bytes from a second write show that nothing such as a
        // time varies between runs.
        ASSERT_TRUE(WriteBackupTo(again.c_str(), list, folders, leftOut));
        EXPECT_EQ(test_support::read_file(again), test_support::read_file(backup));
    }
}

TEST_F(BackupRestoreTest, ListFolderFilesListsOnlyRegularFiles)
{
    TempDir dir;
    dir.write("Brief.RTF", "");
    dir.write("a.rtf", "");
    dir.write("THUMBS.DB", "");
    fs::create_directory(dir.file("ordner.rtf"));
    ASSERT_EQ(mkfifo(dir.file("fifo.rtf").c_str(), 0600), 0);
    CStringArray list;
    // The stale entry must go, so the call clears the list before it fills it.
    list.Add("stale");
    ASSERT_TRUE(ListFolderFiles(dir.file("*").c_str(), list));
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.emplace_back(LPCSTR(list[i]));
    // THUMBS.DB is skipped in upper case as well; the directory, the FIFO and the stale entry are
    // missing.
    EXPECT_EQ(names, (std::vector<std::string>{"Brief.RTF", "a.rtf"}));
    // No match gives FALSE and still an empty list.
    EXPECT_FALSE(ListFolderFiles(dir.file("*.vdt").c_str(), list));
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(BackupRestoreTest, ABackupOfTheWindowsProgramWithMissingFilesRestores)
{
    // Its headers count the listed files, also those it did not find; it ends after the last
    // entry it wrote.
    TempDir source;
    const std::string backup = source.file("windows.bk3");
    // Count 7 against five entries written: a restore accepts headers that agree with each other
    // without requiring the count to match what follows.
    oracle_build(backup, R"({"entries": [
        {"name": "documents.vdt", "data": "store", "count": 7},
        {"name": "data.ini", "data": "[GLOBAL]", "count": 7},
        {"name": "katalog.txt", "data": "Privat;6", "count": 7},
        {"name": "Brief.rtf", "data": "{\\rtf1}", "count": 7},
        {"name": "ovlex.txt", "kind": 3, "data": "Wort", "count": 7}]})");
    TempDir dir;
    ASSERT_TRUE(RestoreBackupFrom(backup.c_str(), folders_in(dir)));
    EXPECT_EQ(dir.read("daten/katalog.txt"), "Privat;6");
    EXPECT_EQ(dir.read("daten/Brief.rtf"), "{\\rtf1}");
    EXPECT_EQ(dir.read("lex/ovlex.txt"), "Wort");
}

/// How a refused restore should tell the user.
enum class Told { WrongProgram, Damaged, FileError };

/// The folders of a restore that must not change, with a sentinel folder beside them.
struct KnownData {
    // The sentinel folder lies outside the backup's folders, so a name escaping them would change
    // it and fail the snapshot comparison.
    KnownData()
        : folders(folders_in(dir))
    {
        dir.write("daten/data.ini", "old ini");
        dir.write("daten/katalog.txt", "old katalog");
        dir.write("daten/a.rtf", "old a");
        dir.write("lex/ovlex.txt", "old lex");
        dir.write("sentinel/x.rtf", "beside");
    }
    TempDir dir;
    BackupFolders folders;
};

/// Restores and checks that the expected message came and nothing changed.
void expect_refused(const std::string& backup, KnownData& data, Told told)
{
    // The whole test folder is taken, sentinel included.
    const std::map<std::string, std::string> before = snapshot(data.dir.path());
    app_test::FileErrorsSeen errors;
    uni_box_probe::BoxSeen box;
    // A refusal box is modal: its capture and a click on the first button are scripted before the
    // restore that opens it.
    if (told != Told::FileError) {
        uni_box_probe::CaptureWhenOpen(box);
        uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    }
    EXPECT_FALSE(RestoreBackupFrom(backup.c_str(), data.folders));
    // Runs any steps still waiting so that the box's view is filled; TearDown reports steps that
    // never ran.
    script::run_to_end();
    switch (told) {
    case Told::WrongProgram:
        EXPECT_NE(box.view.Find("Falsche Sicherung"), -1) << test_support::std_string(box.view);
        break;
    case Told::Damaged:
        // The match stops before the umlaut, so it does not depend on how the box text is encoded.
        EXPECT_NE(box.view.Find("Sicherung besch"), -1) << test_support::std_string(box.view);
        break;
    case Told::FileError:
        EXPECT_EQ(errors.m_files.size(), 1u);
        break;
    }
    if (told != Told::FileError) {
        // A refused backup is told in the box alone, with no file error besides.
        EXPECT_TRUE(errors.m_files.empty());
    }
    // Nothing below the test folder may differ, not even a temporary file left over.
    EXPECT_EQ(snapshot(data.dir.path()), before);
}

TEST_F(BackupRestoreTest, ADamagedOrCraftedBackupChangesNothing)
{
    const std::string a = R"({"name": "a.rtf", "data": "new a"})";
    const std::string ini = R"({"name": "data.ini", "data": "new ini"})";
    struct Row {
        const char* what;
        std::string plan;
        Told told;
    };
    // Each plan is refused as a whole; the rows with valid entries before the bad one show that
    // nothing written so far stays.
    const Row rows[] = {
        {"empty", R"({"entries": []})", Told::Damaged},
        {"95 bytes", R"({"entries": [)" + a + R"(], "cut": 95})", Told::Damaged},
        {"a length past the end", R"({"entries": [{"name": "a.rtf", "data": "abc", "length": 1000}]})", Told::Damaged},
        {"a truncated body", R"({"entries": [)" + ini + "," + a + R"(], "cut": 201})", Told::Damaged},
        {"a partial last header", R"({"entries": [)" + ini + "," + a + R"(], "cut": 150})", Told::Damaged},
        {"version 8 at entry 1", R"({"entries": [{"name": "a.rtf", "version": 8}, )" + ini + "]}", Told::WrongProgram},
        {"version 8 at entry 3", R"({"entries": [)" + ini + "," + a + R"(, {"name": "b.rtf", "version": 8}]})",
         Told::WrongProgram},
        {"kind 2", R"({"entries": [{"name": "a.rtf", "kind": 2}]})", Told::Damaged},
        {"kind -1", R"({"entries": [{"name": "a.rtf", "kind": -1}]})", Told::Damaged},
        {"count 0", R"({"entries": [{"name": "a.rtf", "count": 0}]})", Told::Damaged},
        {"differing counts", R"({"entries": [{"name": "a.rtf", "count": 2}, {"name": "data.ini", "count": 3}]})",
         Told::Damaged},
        {"80 name bytes without NUL", R"({"entries": [{"name_hex": ")" + std::string(160, '6') + R"("}]})",
         Told::Damaged},
        {"two valid entries, then a bad one", R"({"entries": [)" + ini + "," + a + R"(, {"name": "../x.rtf"}]})",
         Told::Damaged},
        {"one file twice", R"({"entries": [)" + a + R"(, {"name": "A.RTF"}]})", Told::Damaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        KnownData data;
        TempDir source;
        const std::string backup = source.file("crafted.bk3");
        oracle_build(backup, row.plan);
        expect_refused(backup, data, row.told);
    }

    // Names that no backup of the program holds, each in an otherwise valid backup.
    struct Name {
        const char* name;
        int kind;
    };
    const Name names[] = {
        {"../x.rtf", 0}, {"/abs/x.rtf", 0}, {"..\\\\x.rtf", 0}, {"a/b.rtf", 0}, {"C:x.rtf", 0}, {"..", 0}, {"", 0},
        {"local.ini", 0}, {"evil.sh", 0}, {"data.ini", 3}, {"..", 1}, {"x\\u0001.jpg", 1},
    };
    for (const Name& name : names) {
        SCOPED_TRACE(name.name);
        KnownData data;
        TempDir source;
        const std::string backup = source.file("crafted.bk3");
        // Each name follows the valid data.ini entry, so the refusal must also leave the old
        // data.ini in place.
        oracle_build(backup, std::string(R"({"entries": [)") + ini + R"(, {"name": ")" + name.name + R"(", "kind": )"
                                 + std::to_string(name.kind) + "}]}");
        expect_refused(backup, data, Told::Damaged);
    }
}

TEST_F(BackupRestoreTest, AFolderThatRefusesPutsEveryReplacedFileBack)
{
    const std::string plan = R"({"entries": [{"name": "katalog.txt", "data": "new katalog"},
        {"name": "a.rtf", "data": "new a"}, {"name": "neu.rtf", "data": "new"},
        {"name": "data.ini", "data": "new ini"}, {"name": "ovlex.txt", "kind": 3, "data": "new lex"}]})";
    {
        // The other files are replaced before data.ini fails, and every one of them must be put
        // back.
        SCOPED_TRACE("data.ini is a folder: the last phase fails");
        KnownData data;
        fs::remove(data.dir.file("daten/data.ini"));
        fs::create_directory(data.dir.file("daten/data.ini"));
        TempDir source;
        oracle_build(source.file("b.bk3"), plan);
        expect_refused(source.file("b.bk3"), data, Told::FileError);
    }
    {
        SCOPED_TRACE("a read-only lex folder: staging fails");
        KnownData data;
        app_test::ReadOnlyDataFolder readOnly(data.dir.file("lex"));
        // The case is stopped here if the folder could not be made read-only.
        ASSERT_TRUE(readOnly.active());
        TempDir source;
        oracle_build(source.file("b.bk3"), plan);
        expect_refused(source.file("b.bk3"), data, Told::FileError);
    }
}

TEST_F(BackupRestoreTest, ARestoreReplacesUnderExistingNamesAndThroughLinks)
{
    KnownData data;
    // katalog.txt becomes a link into the sentinel folder, to see that a restore writes through
    // the link and keeps it.
    fs::rename(data.dir.file("daten/katalog.txt"), data.dir.file("sentinel/katalog.txt"));
    fs::create_symlink(data.dir.file("sentinel/katalog.txt"), data.dir.file("daten/katalog.txt"));
    TempDir source;
    oracle_build(source.file("b.bk3"), R"({"entries": [{"name": "DATA.INI", "data": "new ini"},
        {"name": "katalog.txt", "data": "new katalog"}]})");
    ASSERT_TRUE(RestoreBackupFrom(source.file("b.bk3").c_str(), data.folders));
    EXPECT_EQ(data.dir.read("daten/data.ini"), "new ini");
    // DATA.INI replaces data.ini under the name already on disk instead of adding a second file.
    EXPECT_FALSE(fs::exists(data.dir.file("daten/DATA.INI")));
    EXPECT_TRUE(fs::is_symlink(data.dir.file("daten/katalog.txt")));
    EXPECT_EQ(data.dir.read("sentinel/katalog.txt"), "new katalog");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data.dir.file("daten")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.rtf", "data.ini", "katalog.txt"})) << "no temporary file";
}

// Every staged and every replaced file waits under a temporary name of its own until the end, so
// an installation of a thousand letters and more needs that many names at once.
TEST_F(BackupRestoreTest, ThousandsOfFilesRestoreIntoEmptyAndIntoFullFolders)
{
    // Above a thousand, so the restore needs more than a thousand temporary names at once.
    constexpr int kBodies = 1010;
    TempDir source;
    const BackupFolders sourceFolders = folders_in(source);
    for (int i = 0; i < kBodies; ++i)
        source.write("daten/brief_" + std::to_string(i) + ".rtf", "{\\rtf1 " + std::to_string(i) + "}");
    CStringArray list;
    ListBackupFiles(sourceFolders, list);
    CStringArray leftOut;
    const std::string backup = source.file("backup.bk3");
    ASSERT_TRUE(WriteBackupTo(backup.c_str(), list, sourceFolders, leftOut));

    TempDir restored;
    const BackupFolders folders = folders_in(restored);
    // The second pass replaces every file, so each replaced file also needs a temporary name.
    for (const char* pszWhat : {"into empty folders", "over the same files"}) {
        SCOPED_TRACE(pszWhat);
        ASSERT_TRUE(RestoreBackupFrom(backup.c_str(), folders));
        // Only daten is compared, as the bodies are all the data there is.
        EXPECT_EQ(snapshot(restored.file("daten")), snapshot(source.file("daten")));
    }
}

TEST_F(BackupRestoreTest, AFailedBackupLeavesNoFileAndKeepsAnOlderOne)
{
    TempDir dir;
    const BackupFolders folders = folders_in(dir);
    // Sized in SmallDisk pages and together with b.rtf large enough to run the small disk out of
    // room.
    dir.write("daten/data.ini", random_bytes(3 * test_support::SmallDisk::page_size, 5));
    dir.write("daten/b.rtf", random_bytes(50000, 6));
    CStringArray list;
    ListBackupFiles(folders, list);
    CStringArray leftOut;
    {
        SCOPED_TRACE("a full disk");
        test_support::SmallDisk disk;
        const std::string backup = disk.file("backup.bk3");
        // The older backup must survive the failed write byte for byte.
        std::ofstream(backup, std::ios::binary) << "older backup";
        app_test::FileErrorsSeen errors;
        test_support::expect_full_disk_keeps_file(disk, backup, [&] {
            return WriteBackupTo(backup.c_str(), list, folders, leftOut) != FALSE;
        });
        // Exactly one error, naming the backup's path.
        EXPECT_EQ(errors.m_files, std::vector<std::string>{backup});
    }
    {
        SCOPED_TRACE("a read-only target folder");
        TempDir target;
        target.write("backup.bk3", "older backup");
        app_test::ReadOnlyDataFolder readOnly(target.path());
        ASSERT_TRUE(readOnly.active());
        app_test::FileErrorsSeen errors;
        EXPECT_FALSE(WriteBackupTo(target.file("backup.bk3").c_str(), list, folders, leftOut));
        EXPECT_EQ(errors.m_files.size(), 1u);
        EXPECT_EQ(target.read("backup.bk3"), "older backup");
    }
}

TEST_F(BackupRestoreTest, RestoreDataEndsTheProgramWithoutWritingTheReplacedData)
{
    app_test::BaseFolderRestored baseFolder;
    ThemeStateGuard theme; // the frame sets the command images
    TempDir source;
    const std::string backup = source.file("b.bk3");
    const std::string ini = "[GLOBAL]\r\nRememberDoc=1\r\n";
    // The JSON escapes decode to CR LF, so the restored data.ini holds the same bytes as ini.
    oracle_build(backup, R"({"entries": [{"name": "data.ini", "data": "[GLOBAL]\r\nRememberDoc=1\r\n"}]})");
    auto* pFrame = new CMainFrame;
    ASSERT_TRUE(app_test::ShowMainFrame(m_app, pFrame, 900, 600));
    const HWND hFrame = pFrame->m_hWnd;
    CTextDocument& document = *GetCurrentDocument();
    // A modified document with an id would be written when the program ends; the restore must drop
    // both.
    document.m_data.m_dwId = 42;
    document.m_body.Write("{\\rtf1 alt}", 11);
    document.m_modified = TRUE;

    // Every answer is scripted before RestoreData, as it shows the file dialog, the question and
    // the closing box one after the other, modally.
    script::answer_file_dialog(backup);
    uni_box_probe::BoxSeen question;
    uni_box_probe::BoxSeen done;
    uni_box_probe::CaptureWhenOpen(question);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    uni_box_probe::CaptureWhenOpen(done);
    uni_box_probe::ClickItem(IDC_UNI_BOX_BUTTON1);
    RestoreData(pFrame);
    EXPECT_NE(question.view.Find("Daten wiederherstellen"), -1) << test_support::std_string(question.view);
    EXPECT_NE(done.view.Find("Daten wiederhergestellt"), -1) << test_support::std_string(done.view);
    EXPECT_TRUE(IsDataRestored());
    EXPECT_EQ(document.m_data.m_dwId, 0u);
    EXPECT_FALSE(document.m_modified);

    // The posted exit ends the window; it writes neither the old ids nor a recovery copy.
    test_support::ProcessQueue();
    // The exit posted by RestoreData has destroyed the frame once the queue is worked off.
    EXPECT_FALSE(::IsWindow(hFrame));
    app_test::CloseMainFrame(m_app, nullptr);
    // Reset so that later tests in the run do not see the flag.
    SetDataRestored(FALSE);
    // data.ini still holds the restored bytes, not the old document's id.
    EXPECT_EQ(test_support::read_file(app_test::data_file("data.ini")), ini);
    // An empty temporary folder shows that no recovery copy was written.
    EXPECT_TRUE(fs::is_empty(std::string(TmpFolderFile(""))));
}

} // namespace
} // namespace backup_restore_test
} // namespace
