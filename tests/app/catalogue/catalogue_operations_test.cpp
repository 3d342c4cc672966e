/*
 * Checks the catalogue operations against a real store file, "documents.vdt" in the test data
 * folder: scanning with rubric counts, moving one document, reassigning a whole rubric, deleting
 * with body files, pasting a copy, and proposing a paste rubric. The fixture inserts records
 * through CVarBase, then checks each result twice: once through the returned values, and once by
 * reading the file back with Python readers that do not use this code. Setting the store read-only
 * is how the tests make every save fail, and each test clears that setting again before reading
 * the file back.
 */
#include "app/catalogue/catalogue_operations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/reserve_body_file_name.h"
#include "app/documents/text_document.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace catalogue_operations_test {
namespace {

namespace fs = std::filesystem;
using test_support::std_string;

/// A document record of the test's store.
struct StoredTextData : CTextData {
    // GetStore reports the fixture's store as the record's own; the reference must not outlive the
    // fixture, and Insert only keeps such a record as a local.
    explicit StoredTextData(CVarBase& store) : m_store(store) {}
    CVarBase* GetStore() override { return &m_store; }
    CVarBase& m_store;
};

/// A record as the outside readers find it in the store file.
struct Outside {
    std::string title;
    std::string file;
    // Fields the reader does not report keep these defaults, so a missing rubric reads as 0.
    int rubric = 0;
    int papier = 0;
    // Kept as the reader prints it, which Today() mimics.
    std::string changed;
};

/// The test's store "documents.vdt" and bodies in the data folder, all removed afterwards.
class CatalogueOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { m_store.SetFileName(app_test::data_file("documents.vdt").c_str()); }
    void TearDown() override { m_store.Close(); }

    // The id is read from the record after InsertRecord; EXPECT instead of ASSERT lets a failed
    // insert report the failure and still return.
    DWORD Insert(const char* title, int rubric, const char* file = "", int papier = 0)
    {
        StoredTextData record(m_store);
        record.m_title = title;
        record.m_rubric = rubric;
        record.m_fileName = file;
        record.m_papier = papier;
        EXPECT_TRUE(m_store.InsertRecord(record, TRUE));
        return record.m_dwId;
    }
    static void WriteBody(const char* name, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the body is fully on disk
        // before the next line runs.
        std::ofstream(app_test::data_file(name), std::ios::binary) << bytes;
    }
    static bool BodyExists(const char* name) { return fs::exists(app_test::data_file(name)); }

    /// Every record of the store file by id, read by the outside readers.
    std::map<DWORD, Outside> ReadOutside()
    {
        // The store is closed first, so that the file the outside reader opens holds every change
        // made so far.
        m_store.Close();
        std::map<DWORD, Outside> records;
        const std::string dump = test_support::run_python(
            std::string(SCRIVLO_SOURCE_DIR) + "/tests/framework/base/oracles/vdt_file.py",
            {"dump", app_test::data_file("documents.vdt")}).out;
        for (const std::string& line : test_support::split_lines(dump)) {
            std::istringstream fields(line);
            std::string word, type, first, count, hex;
            DWORD dwId = 0;
            // Only lines of the form "record <id> <type> <first> <count> <hex>" are used, and of
            // these only the id and the hex payload; any other line is skipped.
            if (!(fields >> word) || word != "record" || !(fields >> dwId >> type >> first >> count >> hex))
                continue;
            Outside record;
            // The payload reader prints one key, a tab, and a value per line; keys it does not
            // know are ignored.
            for (const std::string& field : test_support::oracle_lines("text_data_payload.py", {hex})) {
                const size_t tab = field.find('\t');
                const std::string key = field.substr(0, tab), value = field.substr(tab + 1);
                if (key == "title")
                    record.title = value;
                else if (key == "file")
                    record.file = value;
                else if (key == "rubric")
                    record.rubric = std::stoi(value);
                else if (key == "papier")
                    record.papier = std::stoi(value);
                else if (key == "changed")
                    record.changed = value;
            }
            // A later line with the same id replaces the earlier one.
            records[dwId] = record;
        }
        return records;
    }

    // Declared before m_store, so it is constructed first and destroyed after the store.
    const app_test::BaseFolderRestored m_restored;
    CVarBase m_store;
};

std::vector<std::string> Titles(const std::vector<CatalogueDocument>& documents)
{
    std::vector<std::string> titles;
    for (const CatalogueDocument& document : documents)
        titles.push_back(std_string(document.m_title));
    return titles;
}

std::string Today()
{
    CDateValue today;
    today.SetToday();
    // Zero-padded as year-month-day with four, two and two digits, to match the text the outside
    // reader gives for "changed".
    char text[16] = {};
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", today.m_nYear, today.m_nMonth, today.m_nDay);
    return text;
}

TEST_F(CatalogueOperationsTest, OneScanCountsEveryRubricAndListsOne)
{
    const DWORD dwFirst = Insert("Angebot", 0);
    Insert("Rechnung", 3);
    Insert("Mahnung", 0);
    Insert("Ohne Rubrik", -1);
    Insert("Herausgenommen", RubricSlotExtra);
    Insert("Leere Rubrik", 5);
    Insert("Seltsam", 500);

    struct Case {
        int rubric;
        std::vector<std::string> titles;
    };
    // Whichever rubric is listed, the counts come out the same; the extra slot lists and counts
    // all seven records, while -1 and 500 are counted only there and list nothing when asked for
    // directly.
    const Case cases[] = {
        {0, {"Angebot", "Mahnung"}},
        {3, {"Rechnung"}},
        {RubricSlotExtra,
         {"Angebot", "Rechnung", "Mahnung", "Ohne Rubrik", "Herausgenommen", "Leere Rubrik", "Seltsam"}},
        {7, {}},
        {-1, {}},
        {500, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubric);
        const CatalogueScan scan = ScanCatalogue(m_store, c.rubric);
        EXPECT_TRUE(scan.m_bComplete);
        EXPECT_EQ(Titles(scan.m_documents), c.titles);
        EXPECT_EQ(scan.m_counts[0], 2);
        EXPECT_EQ(scan.m_counts[3], 1);
        EXPECT_EQ(scan.m_counts[5], 1);
        EXPECT_EQ(scan.m_counts[199], 0);
        EXPECT_EQ(scan.m_counts[RubricSlotExtra], 7);
    }
    // Rubric 0 lists in insertion order, so its first entry is the first record inserted, and
    // inserting stamps today as its change date.
    const CatalogueDocument first = ScanCatalogue(m_store, 0).m_documents.front();
    EXPECT_EQ(first.m_dwId, dwFirst);
    EXPECT_EQ(first.m_rubric, 0);
    CDateValue today;
    today.SetToday();
    EXPECT_EQ(first.m_changed, today);
}

TEST_F(CatalogueOperationsTest, ReassigningFindsTheRubricsDocumentsAfresh)
{
    const DWORD dwA = Insert("A", 3);
    const DWORD dwB = Insert("B", 4);
    const DWORD dwC = Insert("C", 3);
    // The page counted rubric 3 before B was moved into it.
    ASSERT_EQ(ScanCatalogue(m_store, 3).m_counts[3], 2);
    ASSERT_EQ(MoveDocumentToRubric(m_store, dwB, 3), DocumentMoveResult::Moved);

    // The moved ids come back in id order, which here is A, B, C.
    const RubricMove move = ReassignRubric(m_store, 3, -1);
    EXPECT_EQ(move.m_moved, (std::vector<DWORD> {dwA, dwB, dwC}));
    EXPECT_TRUE(move.m_failed.empty());
    const std::map<DWORD, Outside> stored = ReadOutside();
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& [dwId, record] : stored)
        EXPECT_EQ(record.rubric, -1) << record.title;
    // Nothing is left in the rubric.
    EXPECT_EQ(ReassignRubric(m_store, 3, 1).m_moved.size(), 0u);

    // A store that takes no change moves nothing and says so.
    m_store.SetReadOnly(TRUE);
    const RubricMove refused = ReassignRubric(m_store, -1, 2);
    m_store.SetReadOnly(FALSE);
    // All three records are reported as failed, and the file still shows each of them at -1.
    EXPECT_TRUE(refused.m_moved.empty());
    EXPECT_EQ(refused.m_failed.size(), 3u);
    for (const auto& [dwId, record] : ReadOutside())
        EXPECT_EQ(record.rubric, -1) << record.title;
}

TEST_F(CatalogueOperationsTest, MovingOneDocumentStoresTheRubricAsGiven)
{
    const DWORD dwId = Insert("Brief", 2, "Brief.rtf", 3);
    struct Case {
        DWORD id;
        int rubric;
        DocumentMoveResult result;
        int stored;
    };
    // The cases run in order and share the one record: the second move to 4 reports Unchanged, the
    // extra slot is stored as an ordinary rubric, and missing ids, the next one up or 0, leave the
    // record at RubricSlotExtra.
    const Case cases[] = {
        {dwId, 4, DocumentMoveResult::Moved, 4},
        {dwId, 4, DocumentMoveResult::Unchanged, 4},
        {dwId, RubricSlotExtra, DocumentMoveResult::Moved, RubricSlotExtra},
        {dwId + 1, 1, DocumentMoveResult::Missing, RubricSlotExtra},
        {0, 1, DocumentMoveResult::Missing, RubricSlotExtra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rubric);
        EXPECT_EQ(MoveDocumentToRubric(m_store, c.id, c.rubric), c.result);
        const std::map<DWORD, Outside> stored = ReadOutside();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.at(dwId).rubric, c.stored);
        EXPECT_EQ(stored.at(dwId).title, "Brief");
        EXPECT_EQ(stored.at(dwId).papier, 3);
    }
    m_store.SetReadOnly(TRUE);
    // With the store read-only, an actual change of rubric reports SaveFailed.
    EXPECT_EQ(MoveDocumentToRubric(m_store, dwId, 1), DocumentMoveResult::SaveFailed);
    m_store.SetReadOnly(FALSE);
}

TEST_F(CatalogueOperationsTest, DeletingRemovesRecordsFirstAndKeepsBodiesStillNamed)
{
    const DWORD dwOwn = Insert("Eigener", 0, "Eigener.rtf");
    const DWORD dwShared = Insert("Geteilt", 0, "Geteilt.rtf");
    const DWORD dwOther = Insert("Auch geteilt", 1, "geteilt.RTF");
    const DWORD dwTwin1 = Insert("Zwilling 1", 0, "Zwilling.rtf");
    const DWORD dwTwin2 = Insert("Zwilling 2", 0, "Zwilling.rtf");
    for (const char* body : {"Eigener.rtf", "Geteilt.rtf", "Zwilling.rtf"})
        WriteBody(body, "{\\rtf1 x}");

    // A store that refuses the deletion keeps records and bodies alike.
    m_store.SetReadOnly(TRUE);
    // When the store refuses, the ids are reported as kept in the order given, and no body is
    // removed.
    const DocumentDeletion refused = DeleteDocuments(m_store, {dwOwn, dwShared});
    m_store.SetReadOnly(FALSE);
    EXPECT_TRUE(refused.m_deleted.empty());
    EXPECT_EQ(refused.m_kept, (std::vector<DWORD> {dwOwn, dwShared}));
    EXPECT_TRUE(BodyExists("Eigener.rtf"));
    EXPECT_TRUE(BodyExists("Geteilt.rtf"));

    // An id no record holds, so its deletion fails and it ends up in m_kept.
    const DWORD dwGone = dwTwin2 + 10;
    const DocumentDeletion deletion = DeleteDocuments(m_store, {dwOwn, dwShared, dwGone, dwTwin1, dwTwin2});
    EXPECT_EQ(deletion.m_deleted, (std::vector<DWORD> {dwOwn, dwShared, dwTwin1, dwTwin2}));
    EXPECT_EQ(deletion.m_kept, std::vector<DWORD> {dwGone});
    EXPECT_FALSE(BodyExists("Eigener.rtf"));
    // Body names are compared regardless of letter case, so the kept record's "geteilt.RTF"
    // protects "Geteilt.rtf"; the twins both go, so their shared body goes with them.
    EXPECT_TRUE(BodyExists("Geteilt.rtf")) << "another record names it in another letter case";
    EXPECT_FALSE(BodyExists("Zwilling.rtf"));
    ASSERT_EQ(deletion.m_sharedBodies.size(), 1u);
    EXPECT_EQ(std_string(deletion.m_sharedBodies[0]), "Geteilt.rtf");
    const std::map<DWORD, Outside> stored = ReadOutside();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.begin()->first, dwOther);

    // The current document among the deleted loses its record, not its text.
    CTextDocument current;
    current.m_data.m_dwId = dwShared;
    current.m_data.m_fileName = "Geteilt.rtf";
    current.m_data.m_title = "Geteilt";
    current.m_body.Write("text", 4);
    current.m_modified = TRUE;
    // Detaching clears the id and the file name but keeps the title, the body and the modified
    // flag, so the text can still be saved as a new document.
    EXPECT_TRUE(DetachDeletedDocument(current, deletion));
    EXPECT_EQ(current.m_data.m_dwId, 0u);
    EXPECT_EQ(std_string(current.m_data.m_fileName), "");
    EXPECT_EQ(std_string(current.m_data.m_title), "Geteilt");
    EXPECT_EQ(current.m_body.GetLength(), 4u);
    EXPECT_TRUE(current.m_modified);
    current.m_data.m_dwId = dwOther;
    // A document whose id was not deleted is left untouched, and the call returns false.
    EXPECT_FALSE(DetachDeletedDocument(current, deletion));
    EXPECT_EQ(current.m_data.m_dwId, dwOther);
}

TEST_F(CatalogueOperationsTest, APastedCopyIsACompleteCopyOrNothing)
{
    // The escapes plus 70000 filler bytes make the body larger than 64 KiB, and cmp checks the
    // copy byte for byte.
    const std::string body = "{\\rtf1\\ansi Gr\\'fc\\'dfe\\par}" + std::string(70000, 'x');
    const DWORD dwSource = Insert("Brief", 2, "Brief.rtf", 3);
    WriteBody("Brief.rtf", body);
    const DWORD dwNoBody = Insert("Ohne Text", 2, "Fehlt.rtf");

    CString strName;
    // Reserving "Kopie Brief" yields the file name "KopieBrief.rtf", which the checks below
    // expect.
    ASSERT_TRUE(ReserveBodyFileName("Kopie Brief", strName));
    const std::optional<CatalogueDocument> copy = PasteDocumentCopy(m_store, dwSource, "Kopie Brief", 5, strName);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(std_string(copy->m_title), "Kopie Brief");
    EXPECT_EQ(copy->m_rubric, 5);
    const test_support::ToolResult cmp =
        test_support::run_tool({"cmp", app_test::data_file("Brief.rtf"), app_test::data_file("KopieBrief.rtf")});
    EXPECT_EQ(cmp.exit_status, 0) << cmp.out;
    std::map<DWORD, Outside> stored = ReadOutside();
    ASSERT_EQ(stored.count(copy->m_dwId), 1u);
    const Outside& pasted = stored.at(copy->m_dwId);
    EXPECT_EQ(pasted.title, "Kopie Brief");
    EXPECT_EQ(pasted.file, "KopieBrief.rtf");
    EXPECT_EQ(pasted.rubric, 5);
    EXPECT_EQ(pasted.papier, 3) << "a copy keeps its letterhead";
    EXPECT_EQ(pasted.changed, Today());

    // Each failure removes the reserved file and adds no record.
    struct Case {
        const char* name;
        DWORD source;
        bool readOnlyStore;
    };
    // The three ways to fail are a missing source record, a missing source body, and a store that
    // refuses the new record.
    const Case cases[] = {
        {"source gone", dwSource + 100, false},
        {"body gone", dwNoBody, false},
        {"store refuses", dwSource, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString strReserved;
        ASSERT_TRUE(ReserveBodyFileName("Kopie", strReserved));
        m_store.SetReadOnly(c.readOnlyStore);
        EXPECT_FALSE(PasteDocumentCopy(m_store, c.source, "Kopie", 0, strReserved).has_value());
        m_store.SetReadOnly(FALSE);
        // The reserved CString converts to the const char* that BodyExists takes.
        EXPECT_FALSE(BodyExists(strReserved));
        EXPECT_EQ(ReadOutside().size(), stored.size());
    }
}

TEST(CataloguePasteRubricTest, ProposesTheCurrentRubricWhenItIsOne)
{
    // The current rubric is proposed only when it is a real rubric; for RubricSlotExtra or -1 the
    // second argument is used instead, and rubric 0 counts as real even when the fallback is -1.
    EXPECT_EQ(PasteRubric(3, 7), 3);
    EXPECT_EQ(PasteRubric(RubricSlotExtra, 7), 7);
    EXPECT_EQ(PasteRubric(-1, 7), 7);
    EXPECT_EQ(PasteRubric(0, -1), 0);
}

} // namespace
} // namespace catalogue_operations_test
} // namespace
