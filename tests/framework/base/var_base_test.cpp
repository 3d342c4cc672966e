/*
 * Tests CVarBase, a store that keeps variable-length records in runs of 256-byte blocks behind a
 * one-block header, where the blocks name their record's id, type and block count. Most tests
 * write a file through the fixture's model, run the store on it, and compare the file with what
 * the model reports afterwards: the record list, the first-fit search and the consistency check.
 * Other tests hold byte ranges or the store's mutex from other handles and threads, replace the
 * file under the store, kill a peer mid-insert, or fill the disk. Each of them checks that one
 * readable copy of each record survives. A read-only store reads past duplicate copies and torn
 * records without changing the file, while a store that may write frees them as it builds its
 * index.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/var_base.h"
#include "tests/framework/base/test_record.h"
#include "tests/framework/base/var_store_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace var_base_test {
using namespace store_test;

namespace {

/// Holds byte ranges of a file through a handle of its own, as another program would.
class RangeHolder {
public:
    // Opens a CFile of its own with shareDenyNone, so it and the store's handle coexist. The locks
    // last until the holder is destroyed and its file closes, which is why the tests keep it in an
    // inner scope.
    explicit RangeHolder(const std::string& path) : m_file(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone) {}
    void hold(ULONGLONG offset, ULONGLONG length) { m_file.LockRange(offset, length); }

private:
    CFile m_file;
};

/// Whether another handle could lock the range now; it lets go again at once.
bool can_lock(CFile& file, ULONGLONG offset, ULONGLONG length)
{
    // LockRange throws a heap-allocated CFileException pointer on a conflict, and that exception
    // must be freed with Delete. A successful probe is undone at once, so it leaves no lock
    // behind.
    try {
        file.LockRange(offset, length);
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
    file.UnlockRange(offset, length);
    return true;
}

/// A block buffer whose first block carries the record id.
std::vector<BYTE> blocks_with_id(int count, DWORD id)
{
    // Fills every block with 0x5A and writes an eight-byte head per block: 1, the block's index in
    // the run, the run length, 1, and the id's low byte. Only ids up to 255 can be built this way,
    // and a count of 256 is stored as BYTE(256), which is 0.
    std::vector<BYTE> blocks(size_t(count) * CVarBase::BlockSize, 0x5A);
    for (int i = 0; i < count; ++i) {
        BYTE* block = blocks.data() + size_t(i) * CVarBase::BlockSize;
        block[0] = 1;
        block[1] = BYTE(i);
        block[2] = BYTE(count);
        block[3] = 1;
        block[4] = BYTE(id);
        block[5] = block[6] = block[7] = 0;
    }
    return blocks;
}

} // namespace

TEST_F(VarStoreTest, FirstInsertWritesHeaderAndRecordAtBlockOne)
{
    // The fixture starts from a path with no file: no id has been handed out and there are no
    // blocks.
    EXPECT_EQ(store.GetNextId(), 1u);
    EXPECT_EQ(store.GetBlockCount(), 0);

    CTestRecord rec(1, 10, &store);
    // With TRUE the record takes the next id from the header and lands on block 1, right after the
    // header block. The dump then shows the header's counter advanced to 2.
    ASSERT_TRUE(store.InsertRecord(rec, TRUE));
    EXPECT_EQ(rec.m_dwId, 1u);
    EXPECT_EQ(rec.m_nFirstBlock, 1);
    EXPECT_EQ(rec.m_nBlockCount, 1);
    EXPECT_TRUE(rec.m_bInUse);
    EXPECT_EQ(model("dump", path)[0], "header 1 2");
    EXPECT_EQ(model_check(path), "next 2 records 1");

    // Without a new id the record keeps its own and the header stays.
    CTestRecord other(2, 20, &store);
    // The preset id 1 is kept under type 2, so the model lists id 1 twice, once for each type.
    other.m_dwId = 1;
    ASSERT_TRUE(store.InsertRecord(other, FALSE));
    EXPECT_EQ(other.m_dwId, 1u);
    EXPECT_EQ(other.m_nFirstBlock, 2);
    EXPECT_EQ(store.GetNextId(), 2u);
    EXPECT_EQ(model("records", path), (std::vector<std::string>{record_line(1, 1, 1, 1), record_line(1, 2, 2, 1)}));
    EXPECT_EQ(model_check(path), "next 2 records 2");

    // A record whose fields are all empty still takes a block, or it would exist nowhere.
    CVarData bare;
    // A bare CVarData of type 3 with nothing to store; the model is asked for type 3 records only.
    bare.m_nObjectType = 3;
    ASSERT_TRUE(store.InsertRecord(bare, TRUE));
    EXPECT_EQ(bare.m_nBlockCount, 1);
    EXPECT_EQ(model("records", path, {"3"}), std::vector<std::string>{record_line(2, 3, 3, 1)});
    EXPECT_TRUE(log().empty());

    // RemoveFile deletes the file and resets the store: the index is marked invalid and the next
    // id falls back to 1.
    EXPECT_TRUE(store.RemoveFile());
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(path.c_str(), status));
    EXPECT_FALSE(store.m_bIndexValid);
    EXPECT_EQ(store.GetNextId(), 1u);
}

TEST_F(VarStoreTest, StampModePutsTheTickCountIntoEveryWrite)
{
    // In stamp mode each write sets m_nStamp from GetTickCount, and a load reads the same value
    // back along with an intact record.
    store.m_bStampMode = TRUE;
    CTestRecord rec(1, 10, &store);
    ASSERT_TRUE(store.InsertRecord(rec, TRUE));
    EXPECT_EQ(DWORD(rec.m_nStamp), GetTickCount());
    CTestRecord loaded(1, 0, &store);
    ASSERT_TRUE(store.LoadRecord(loaded, rec.m_dwId));
    EXPECT_EQ(loaded.m_nStamp, rec.m_nStamp);
    EXPECT_TRUE(loaded.m_bIntact);

    // The pause lets the tick count move on before the second save. The reload into the other
    // object must then show the new stamp and the new length.
    Sleep(25);
    loaded.m_nLength = 20;
    ASSERT_TRUE(store.SaveRecord(loaded));
    EXPECT_EQ(DWORD(loaded.m_nStamp), GetTickCount());
    ASSERT_TRUE(store.LoadRecord(rec, rec.m_dwId));
    EXPECT_EQ(rec.m_nStamp, loaded.m_nStamp);
    EXPECT_EQ(rec.m_nLength, 20);
    EXPECT_TRUE(rec.m_bIntact);
}

TEST_F(VarStoreTest, RecordTakesOneBlockPer248Bytes)
{
    // Each block carries 248 bytes of the stored record: 248 bytes fit in one block, 249 need two,
    // and 60000 need 242, since 241 blocks hold only 59768.
    struct Case { int stored; int blocks; };
    const Case cases[] = { {248, 1}, {249, 2}, {60000, 242} };
    std::vector<std::string> expected;
    int first = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // LengthForStoredSize turns a stored size into the payload length that produces it, so the
        // case values count stored bytes.
        CTestRecord rec(1, CTestRecord::LengthForStoredSize(c.stored), &store);
        ASSERT_TRUE(store.InsertRecord(rec, TRUE));
        EXPECT_EQ(rec.m_nBlockCount, c.blocks);
        expected.push_back(record_line(rec.m_dwId, 1, first, c.blocks));
        // Each record follows the previous one, at blocks 1, 2..3 and 4..245. After three inserts
        // the next id is 4.
        first += c.blocks;

        CTestRecord loaded(1, 0, &store);
        ASSERT_TRUE(store.LoadRecord(loaded, rec.m_dwId));
        EXPECT_EQ(loaded.m_nLength, rec.m_nLength);
        EXPECT_TRUE(loaded.m_bIntact);
    }
    EXPECT_EQ(model("records", path), expected);
    EXPECT_EQ(model_check(path), "next 4 records 3");
}

TEST_F(VarStoreTest, WriteBlocksRefuses256Blocks)
{
    // The file holds the header only, and all 256 blocks carry id 77.
    model_write(path, {"header 1"});
    std::vector<BYTE> blocks = blocks_with_id(256, 77);

    // A run of 256 blocks is refused before anything is written: the file stays at the header's
    // 256 bytes and the log names the count.
    EXPECT_FALSE(store.WriteBlocks(1, 256, blocks.data(), 0));
    EXPECT_EQ(bytes().size(), 256u);
    EXPECT_EQ(log(), log_entry({"SAVERAW(77) - OVERFLOW blockcount: 256"}));

    // 255 blocks, the largest run, are written from block 1 on. The file grows to the header plus
    // 255 blocks and holds the buffer byte for byte.
    ASSERT_TRUE(store.WriteBlocks(1, 255, blocks.data(), 0));
    const std::string written = bytes();
    ASSERT_EQ(written.size(), 256u * 256);
    EXPECT_EQ(written.substr(256), std::string(blocks.begin(), blocks.begin() + 255 * 256));
}

TEST_F(VarStoreTest, InsertTakesFirstFreeRunTheSearchLooksAt)
{
    // Each case writes its own file into a fresh folder and uses a fresh store, so no index
    // carries over. A 2-block insert must land where the model's first-fit search for 2 blocks
    // points. A single free block is too short, and a type 3 block with count 0 still counts as
    // occupied.
    struct Case { const char* name; std::vector<std::string> file; int length; };
    // A 2-block record needs 249..496 stored bytes.
    const Case cases[] = {
        { "run of exactly two in the middle", {"header 6", "record 1 1 10", "free 2", "record 2 1 10", "record 3 1 10", "record 4 1 10"}, 300 },
        { "run after one too short", {"header 6", "record 1 1 10", "free 1", "record 2 1 10", "free 2", "record 3 1 10", "record 4 1 10", "record 5 1 10"}, 300 },
        { "run too short", {"header 6", "record 1 1 10", "free 1", "record 2 1 10", "record 3 1 10"}, 300 },
        { "run ending in the last blocks", {"header 6", "record 1 1 10", "free 2", "record 2 1 10"}, 300 },
        { "free tail", {"header 6", "record 1 1 10", "record 2 1 10", "free 2"}, 300 },
        { "live block of count 0 is not free", {"header 9", "record 1 1 10", "block 1 0 0 3 8", "free 1", "record 2 1 10", "record 3 1 10"}, 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir folder;
        const std::string file = folder.file("fit.vdt");
        model_write(file, c.file);
        const int predicted = std::stoi(model("firstfit", file, {"2"})[0]);

        CVarBase fit;
        fit.SetFileName(file.c_str());
        CTestRecord rec(1, c.length, &fit);
        ASSERT_TRUE(fit.InsertRecord(rec, TRUE));
        EXPECT_EQ(rec.m_nBlockCount, 2);
        EXPECT_EQ(rec.m_nFirstBlock, predicted);
        const std::vector<std::string> records = model("records", file);
        // The model's list must also show the record at that place under its new id.
        EXPECT_NE(std::find(records.begin(), records.end(), record_line(rec.m_dwId, 1, predicted, 2)), records.end());
    }
}

TEST_F(VarStoreTest, InsertsAndMovesLandWhereTheModelPredicts)
{
    // Deletes open holes of all sizes; each new place must be the one the search over the whole
    // file from block 1 gives, however the store got there.
    std::mt19937 random(7);
    // The fixed seed makes the 60 steps the same on every run. live holds the ids of records that
    // have not been deleted.
    std::vector<DWORD> live;
    for (int step = 0; step < 60; ++step) {
        const unsigned choice = random() % 3;
        const int length = int(random() % 1000);
        // The block count the new length needs, rounded up: a stored size of 249 bytes gives (249
        // + 247) / 248 = 2.
        const int blocks = (kTestRecordOverhead + length + 247) / 248;
        // A deletion is a save with m_bInUse cleared; its blocks become free for later steps.
        if (choice == 0 && !live.empty()) {
            const size_t index = random() % live.size();
            CTestRecord rec(1, 0, &store);
            ASSERT_TRUE(store.LoadRecord(rec, live[index]));
            rec.m_bInUse = FALSE;
            ASSERT_TRUE(store.SaveRecord(rec));
            live.erase(live.begin() + std::ptrdiff_t(index));
            continue;
        }
        CTestRecord rec(1, length, &store);
        // Choice 1 loads a live record and saves it with the new length. Otherwise, or when
        // nothing is live, a new record is inserted.
        const bool save = choice == 1 && !live.empty();
        if (save) {
            ASSERT_TRUE(store.LoadRecord(rec, live[random() % live.size()]));
            rec.m_nLength = length;
        }
        // A record that grows moves, and so does one whose blocks span a page (16 blocks) of the file.
        const bool spansPage = rec.m_nFirstBlock / 16 != (rec.m_nFirstBlock + rec.m_nBlockCount - 1) / 16;
        // Example of a run that spans a page: first block 14 with 3 blocks ends at 16, and 14 / 16
        // = 0 while 16 / 16 = 1. A saved record that neither grows nor spans a page must stay at
        // its first block.
        const bool moves = !save || blocks > rec.m_nBlockCount || spansPage;
        // The model is asked before the write, while a moving record's old blocks are still
        // occupied, so its answer is the place the store has to pick.
        const int predicted = moves ? std::stoi(model("firstfit", path, {std::to_string(blocks)})[0]) : rec.m_nFirstBlock;
        ASSERT_TRUE(save ? store.SaveRecord(rec) : store.InsertRecord(rec, TRUE));
        EXPECT_EQ(rec.m_nFirstBlock, predicted) << "step " << step;
        if (!save)
            live.push_back(rec.m_dwId);
    }
    // At the end the model must find the file consistent, with the store's next id and one record
    // for each live id.
    EXPECT_EQ(model_check(path), "next " + std::to_string(store.GetNextId()) + " records " + std::to_string(live.size()));
}

TEST_F(VarStoreTest, SaveRewritesInPlaceMovesOrFrees)
{
    struct Case {
        const char* name;
        int length;     // of record 1 when saved
        BOOL inUse;
        std::vector<std::string> records; // by the model afterwards
    };
    // Record 1 takes blocks 1..3 (600 bytes), record 2 block 4.
    const Case cases[] = {
        { "shrinks to one block", 10, TRUE, {record_line(1, 1, 1, 1), record_line(2, 1, 4, 1)} },
        { "keeps its size", 600, TRUE, {record_line(1, 1, 1, 3), record_line(2, 1, 4, 1)} },
        { "grows and moves to the end", 1000, TRUE, {record_line(2, 1, 4, 1), record_line(1, 1, 5, 5)} },
        { "is deleted", 600, FALSE, {record_line(2, 1, 4, 1)} },
        { "is deleted after growing", 1000, FALSE, {record_line(2, 1, 4, 1)} },
    };
    // Each case restores the same file and uses a fresh store, so every save starts from record 1
    // at blocks 1..3 and record 2 at block 4. Shrinking stays at block 1 and frees 2..3. Growing
    // to 1000 bytes needs 5 blocks and moves to 5..9. Deleting frees the blocks whether or not the
    // length changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, {"header 3", "record 1 1 600", "record 2 1 10"});
        CVarBase fresh;
        fresh.SetFileName(path.c_str());
        CTestRecord rec(1, 0, &fresh);
        ASSERT_TRUE(fresh.LoadRecord(rec, 1));
        rec.m_nLength = c.length;
        rec.m_bInUse = c.inUse;
        ASSERT_TRUE(fresh.SaveRecord(rec));
        EXPECT_EQ(model("records", path), c.records);
        EXPECT_EQ(model_check(path), "next 3 records " + std::to_string(c.records.size()));

        CTestRecord loaded(1, 0, &fresh);
        // Loading the id succeeds exactly when the saved record was still in use.
        EXPECT_EQ(fresh.LoadRecord(loaded, 1), c.inUse);
        if (c.inUse) {
            EXPECT_EQ(loaded.m_nLength, c.length);
            EXPECT_TRUE(loaded.m_bIntact);
            // The record object knows its new place: a second save passes the test block.
            EXPECT_EQ(rec.m_nFirstBlock, loaded.m_nFirstBlock);
            EXPECT_EQ(rec.m_nBlockCount, loaded.m_nBlockCount);
            EXPECT_TRUE(fresh.SaveRecord(rec));
        }
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(VarStoreTest, SaveOverAChangedFirstBlockFailsAndChangesNothing)
{
    struct Case { const char* name; std::vector<std::string> file; const char* id; const char* count; const char* object; };
    // The save compares the id, block count and type found in the record's first block with its
    // own, and each case changes one of them. Record 5 sits in block 1, or record 1 has grown to
    // 300 bytes and so to 2 blocks, or the type is 2. In the last case the file is cut after its
    // header, and every value found reads as 0.
    const Case cases[] = {
        { "another record", {"header 6", "record 5 1 10", "record 2 1 10"}, "Block Id: 1 / Test Id: 5", "Blockcount: 1 / Testcount: 1", "Block Object: 1 / Test Object: 1" },
        { "another count", {"header 3", "record 1 1 300", "record 2 1 10"}, "Block Id: 1 / Test Id: 1", "Blockcount: 1 / Testcount: 2", "Block Object: 1 / Test Object: 1" },
        { "another type", {"header 3", "record 1 2 10", "record 2 1 10"}, "Block Id: 1 / Test Id: 1", "Blockcount: 1 / Testcount: 1", "Block Object: 1 / Test Object: 2" },
        { "file cut before it", {"header 3"}, "Block Id: 1 / Test Id: 0", "Blockcount: 1 / Testcount: 0", "Block Object: 1 / Test Object: 0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store loads record 1 from the intact file first, so rec remembers block 1 with a
        // count of 1. The file is then swapped under it.
        model_write(path, {"header 3", "record 1 1 10", "record 2 1 10"});
        // The log file is removed before each case, so log() holds only this case's entry.
        std::remove((path + "-log.txt").c_str());
        CTestRecord rec(1, 0, &store);
        ASSERT_TRUE(store.LoadRecord(rec, 1));

        model_write(path, c.file);
        const std::string before = bytes();
        rec.m_nLength = 20;
        // The failed save changes no byte, logs what it found next to what it expected, and marks
        // the index invalid.
        EXPECT_FALSE(store.SaveRecord(rec));
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(log(), log_entry({"SAVE(1) - TEST BLOCK FAILED", c.id, c.count, c.object}));
        EXPECT_FALSE(store.m_bIndexValid);
    }
}

TEST_F(VarStoreTest, MovedSaveKeepsOneLiveCopyWhenAWriteFails)
{
    // Record 1 takes blocks 1..2, record 2 block 3; grown to 4 blocks, record 1 moves to 4..7.
    struct Case {
        const char* name;
        std::vector<std::pair<ULONGLONG, ULONGLONG>> held; // byte ranges another handle holds
        std::vector<std::string> entry;
        std::vector<std::string> records;
        const char* check;
        int loadedFirst; // where the next load finds the record
        int loadedLength;
    };
    // kept is record 1 at its old place and other is record 2. Every failed save must leave at
    // least the kept copy.
    const std::string kept = record_line(1, 1, 1, 2);
    const std::string other = record_line(2, 1, 3, 1);
    // The offsets follow from 256-byte blocks: 0 is the header, 512 is block 2 (the last of record
    // 1's old blocks), and 1024 with length 1024 covers blocks 4..7, the new place.
    const Case cases[] = {
        // A save looks for other copies under the header hold, so it writes nothing without it.
        { "header held: no new copy", {{0, 256}},
          {"SAVE(1) - LOCK HEADER FAILED"},
          {kept, other}, "next 3 records 2", 1, 400 },
        { "last old block held: new copy freed again", {{512, 256}},
          {"SAVE(1) - REMOVE OLD DATA FAILED", "Block Id: 1", "Blockcount: 2", "RESTORE(1) - DATA SUCCESSFULLY RESTORED"},
          {kept, other}, "next 3 records 2", 1, 400 },
        // As after a kill between the two writes: the longer copy is the newer one and stays.
        { "new place held too: both copies stay until the next index build", {{512, 256}, {1024, 1024}},
          {"SAVE(1) - REMOVE OLD DATA FAILED", "Block Id: 1", "Blockcount: 2", "RESTORE(1) - RESTORE DATA FAILED"},
          {kept, other, record_line(1, 1, 4, 4)}, "record 1 at 4: id found twice", 4, 900 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, {"header 3", "record 1 1 400", "record 2 1 10"});
        std::remove((path + "-log.txt").c_str());
        CVarBase fresh;
        fresh.SetFileName(path.c_str());
        CTestRecord rec(1, 0, &fresh);
        ASSERT_TRUE(fresh.LoadRecord(rec, 1));
        {
            // The holder's locks end with this scope, before the file and the next load are
            // checked.
            RangeHolder holder(path);
            for (const auto& [offset, length] : c.held)
                holder.hold(offset, length);
            rec.m_nLength = 900;
            EXPECT_FALSE(fresh.SaveRecord(rec));
        }
        // After the failed save the object still points at its old blocks 1..2.
        EXPECT_EQ(rec.m_nFirstBlock, 1);
        EXPECT_EQ(rec.m_nBlockCount, 2);
        EXPECT_EQ(log(), log_entry(c.entry));
        EXPECT_EQ(model("records", path), c.records);
        EXPECT_EQ(model_check(path), c.check);

        CTestRecord loaded(1, 0, &fresh);
        ASSERT_TRUE(fresh.LoadRecord(loaded, 1));
        // In the third case the load finds the longer copy at block 4 with length 900. The
        // duplicate is gone afterwards, so the consistency check passes in every case.
        EXPECT_EQ(loaded.m_nFirstBlock, c.loadedFirst);
        EXPECT_EQ(loaded.m_nLength, c.loadedLength);
        EXPECT_TRUE(loaded.m_bIntact);
        EXPECT_EQ(model_check(path), "next 3 records 2");
        // Lock failures are not passed to the file error reporter.
        EXPECT_TRUE(g_reportedFiles.empty());
    }
}

TEST_F(VarStoreTest, RecordTooLargeForTheStreamIsRefused)
{
    model_write(path, {"header 2", "record 1 1 10"});
    const std::string before = bytes();
    // One byte more than the 60000 stored bytes that are accepted in
    // RecordTakesOneBlockPer248Bytes. Both the insert and the growing save must refuse it.
    const int tooLong = CTestRecord::LengthForStoredSize(60001);

    CTestRecord fresh(1, tooLong, &store);
    EXPECT_FALSE(store.InsertRecord(fresh, TRUE));
    CTestRecord loaded(1, 0, &store);
    ASSERT_TRUE(store.LoadRecord(loaded, 1));
    loaded.m_nLength = tooLong;
    EXPECT_FALSE(store.SaveRecord(loaded));

    EXPECT_EQ(bytes(), before);
    // The refused insert uses up no id: its log line names 2, the id it would have taken, and the
    // next id stays 2.
    EXPECT_EQ(store.GetNextId(), 2u);
    EXPECT_EQ(log(), log_entry({"SAVE(2) - RECORD TOO LARGE"}) + log_entry({"SAVE(1) - RECORD TOO LARGE"}));
}

namespace {

// The reporter is a plain function, so the store it probes and the number of probes that found the
// mutex free pass through these globals.
CVarBase* g_pReportingStore = nullptr;
std::atomic<int> g_freeMutexReports{0};

/// Reports whether another thread could take the store's mutex while the report runs.
void MutexCheckingReporter(const char* pszFileName, const CString&)
{
    g_reportedFiles.push_back(pszFileName);
    // The probe runs on a new thread, since a lock attempt from the reporting thread could succeed
    // on a mutex that thread already owns. Lock(0) does not wait, and joining at once ends the
    // probe before the report returns.
    std::thread([] {
        if (g_pReportingStore->m_Mutex.Lock(0)) {
            ++g_freeMutexReports;
            g_pReportingStore->m_Mutex.Unlock();
        }
    }).join();
}

} // namespace

TEST_F(VarStoreTest, MissingFileReadsAsEmptyAndOnlyInsertCreatesIt)
{
    // Two missing files: one in an existing folder, and one whose folder does not exist either.
    const std::string inMissingFolder = dir.file("missing/store.vdt");
    for (const std::string& file : {path, inMissingFolder}) {
        SCOPED_TRACE(file);
        CVarBase missing;
        missing.SetFileName(file.c_str());
        CTestRecord rec(1, 10, &missing);
        BYTE blocks[CVarBase::BlockSize] = {};
        // Every read and write below fails, but RemoveFile of an absent file succeeds. Afterwards
        // neither the file nor its log exists.
        EXPECT_FALSE(missing.LoadRecord(rec, 1));
        EXPECT_FALSE(missing.ReadRecordAt(rec, 1));
        EXPECT_FALSE(missing.ReadBlocks(1, 1, blocks));
        EXPECT_FALSE(missing.BuildIndex());
        EXPECT_EQ(missing.GetNextId(), 1u);
        EXPECT_EQ(missing.GetBlockCount(), 0);
        EXPECT_FALSE(rec.ReadNext());
        EXPECT_FALSE(rec.ScanFailed());
        EXPECT_FALSE(missing.SaveRecord(rec));
        EXPECT_FALSE(missing.WriteBlocks(1, 1, blocks, 0));
        EXPECT_TRUE(missing.RemoveFile());
        EXPECT_FALSE(missing.IsOpen());
        CFileStatus status;
        EXPECT_FALSE(CFile::GetStatus(file.c_str(), status));
        EXPECT_FALSE(CFile::GetStatus((file + "-log.txt").c_str(), status));
    }
    // An empty file reads as a new one and stays empty.
    CVarBase empty;
    // A zero-length file gives next id 1 and an empty scan without failure, and the reads leave it
    // at zero bytes.
    empty.SetFileName(dir.write("empty.vdt", "").c_str());
    CTestRecord emptyScan(1, 0, &empty);
    EXPECT_EQ(empty.GetNextId(), 1u);
    EXPECT_FALSE(emptyScan.ReadNext());
    EXPECT_FALSE(emptyScan.ScanFailed());
    EXPECT_TRUE(dir.read("empty.vdt").empty());
    EXPECT_TRUE(g_reportedFiles.empty());

    // An insert into the missing folder fails and reports the file once. The probe found the
    // store's mutex free, so the report is made while the store does not hold it.
    CVarBase missing;
    missing.SetFileName(inMissingFolder.c_str());
    g_pReportingStore = &missing;
    g_freeMutexReports = 0;
    SetFileErrorReporter(MutexCheckingReporter);
    CTestRecord rec(1, 10, &missing);
    EXPECT_FALSE(missing.InsertRecord(rec, TRUE));
    EXPECT_EQ(g_reportedFiles, std::vector<std::string>{inMissingFolder});
    EXPECT_EQ(g_freeMutexReports, 1);
}

TEST_F(VarStoreTest, LoadFindsRecordThatAnotherStoreInsertedLater)
{
    const DWORD first = insert(10);
    CTestRecord rec(1, 0, &store);
    // After this load the index is valid, and the second store's insert then happens without this
    // store taking part.
    ASSERT_TRUE(store.LoadRecord(rec, first));
    ASSERT_TRUE(store.m_bIndexValid);

    CVarBase other;
    other.SetFileName(path.c_str());
    CTestRecord added(1, 500, &other);
    ASSERT_TRUE(other.InsertRecord(added, TRUE));

    // The new id is still found, at the block where the other store put it. An id past it is not
    // found, and neither is the right id under another type.
    ASSERT_TRUE(store.LoadRecord(rec, added.m_dwId));
    EXPECT_EQ(rec.m_nLength, 500);
    EXPECT_TRUE(rec.m_bIntact);
    EXPECT_EQ(rec.m_nFirstBlock, added.m_nFirstBlock);
    EXPECT_FALSE(store.LoadRecord(rec, added.m_dwId + 1));
    CTestRecord otherType(2, 0, &store);
    EXPECT_FALSE(store.LoadRecord(otherType, first));

    // The other store deletes the first record and puts a new one in its block.
    CTestRecord gone(1, 0, &other);
    ASSERT_TRUE(other.LoadRecord(gone, first));
    gone.m_bInUse = FALSE;
    ASSERT_TRUE(other.SaveRecord(gone));
    CTestRecord reused(1, 10, &other);
    ASSERT_TRUE(other.InsertRecord(reused, TRUE));
    ASSERT_EQ(reused.m_nFirstBlock, 1);
    // Block 1 now holds a different id, so the deleted id must not load from its old block.
    EXPECT_FALSE(store.LoadRecord(rec, first));
    ASSERT_TRUE(store.LoadRecord(rec, reused.m_dwId));
    EXPECT_EQ(rec.m_nFirstBlock, 1);
}

TEST_F(VarStoreTest, BlockWriteGivesUpWhenTheMutexStaysTaken)
{
    model_write(path, {"header 1"});
    const std::string before = bytes();
    // The handshake makes the write run only while the other thread owns the store's mutex. held
    // is set after Lock returns, and release is set under m so the waiting owner cannot miss it.
    std::mutex m;
    std::condition_variable changed;
    bool held = false;
    bool release = false;
    std::thread owner([&] {
        store.m_Mutex.Lock();
        {
            std::unique_lock lock(m);
            held = true;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        }
        store.m_Mutex.Unlock();
    });
    {
        std::unique_lock lock(m);
        changed.wait(lock, [&] { return held; });
    }
    // With a mutex timeout of 20, the write gives up instead of waiting for the owner. It leaves
    // the file as it was and logs id 9, the id of its block.
    store.m_dwMutexTimeout = 20;
    std::vector<BYTE> blocks = blocks_with_id(1, 9);
    EXPECT_FALSE(store.WriteBlocks(1, 1, blocks.data(), 0));
    {
        std::scoped_lock lock(m);
        release = true;
    }
    changed.notify_all();
    owner.join();

    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(log(), log_entry({"SAVERAW(9) - LOCK MUTEX FAILED"}));
}

TEST_F(VarStoreTest, BlockWriteRefusesToOverwriteAnotherRecord)
{
    // Block 1 holds record 1, block 2 is free and block 3 holds record 2.
    model_write(path, {"header 3", "record 1 1 10", "free 1", "record 2 1 10"});
    const std::string before = bytes();
    std::vector<BYTE> blocks = blocks_with_id(3, 1);
    // With 1 as the last argument, the write checks the blocks it would cover. Three blocks from
    // block 1 reach record 2 at block 3, so nothing is written.
    EXPECT_FALSE(store.WriteBlocks(1, 3, blocks.data(), 1));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(log(), log_entry({"SAVERAW(1) - CHECK BLOCK FOUND DIFFERENT ID"}));
    // Its own blocks and free blocks may be overwritten.
    EXPECT_TRUE(store.WriteBlocks(1, 2, blocks.data(), 1));
}

TEST_F(VarStoreTest, NextIdIsReadSetAndRepaired)
{
    struct Case { const char* name; std::vector<std::string> file; DWORD repaired; };
    // RepairNextId sets the counter one past the larger of the header's counter and the highest id
    // in the file. Header 1 with ids 7 and 3 gives 8, header 20 with id 7 gives 21, and header 5
    // alone gives 6.
    const Case cases[] = {
        { "counter behind the records", {"header 1", "record 7 1 10", "record 3 2 10"}, 8 },
        { "counter ahead of the records", {"header 20", "record 7 1 10"}, 21 },
        { "header only", {"header 5"}, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, c.file);
        CVarBase fresh;
        fresh.SetFileName(path.c_str());
        ASSERT_TRUE(fresh.RepairNextId());
        EXPECT_EQ(fresh.GetNextId(), c.repaired);
        EXPECT_EQ(model("dump", path)[0], "header 1 " + std::to_string(c.repaired));
    }
    // SetNextId writes the counter; the next insert takes 50 and leaves 51 in the header.
    ASSERT_TRUE(store.SetNextId(50));
    EXPECT_EQ(store.GetNextId(), 50u);
    EXPECT_EQ(insert(10), 50u);
    EXPECT_EQ(model("dump", path)[0], "header 1 51");
}

TEST_F(VarStoreTest, ReadOnlyStoreReadsAndNeverWrites)
{
    // Records 1, 2 and 9, with a stray block line between 2 and 9 that the scan must skip. The
    // bytes taken here are compared at the end to show that nothing changed.
    model_write(path, {"header 3", "record 1 1 10", "record 2 1 300", "block 5 2 3 1 200000000", "record 9 1 10"});
    const std::string before = bytes();
    store.SetReadOnly(TRUE);

    CTestRecord rec(1, 0, &store);
    ASSERT_TRUE(store.LoadRecord(rec, 2));
    EXPECT_EQ(rec.m_nLength, 300);
    EXPECT_EQ(store.GetNextId(), 3u);
    std::vector<DWORD> scanned;
    CTestRecord scan(1, 0, &store);
    while (scan.ReadNext())
        scanned.push_back(scan.m_dwId);
    EXPECT_EQ(scanned, (std::vector<DWORD>{1, 2, 9}));
    EXPECT_FALSE(scan.ScanFailed());

    CTestRecord fresh(1, 10, &store);
    // Every write path fails in read-only mode, including the 256-block write that fails for its
    // size anyway. ReadHeader takes no hold in this mode, as m_nHeaderHolds of 0 shows.
    EXPECT_FALSE(store.InsertRecord(fresh, TRUE));
    rec.m_nLength = 10;
    EXPECT_FALSE(store.SaveRecord(rec));
    rec.m_bInUse = FALSE;
    EXPECT_FALSE(store.SaveRecord(rec));
    EXPECT_FALSE(store.SetNextId(7));
    EXPECT_FALSE(store.RepairNextId());
    std::vector<BYTE> blocks = blocks_with_id(256, 1);
    EXPECT_FALSE(store.WriteBlocks(1, 1, blocks.data(), 0));
    EXPECT_FALSE(store.WriteBlocks(1, 256, blocks.data(), 0));
    ASSERT_TRUE(store.Open());
    BYTE header[CVarBase::HeaderSize];
    ASSERT_TRUE(store.ReadHeader(header));
    EXPECT_FALSE(store.WriteHeader(header, TRUE));
    EXPECT_EQ(store.m_nHeaderHolds, 0);
    store.Close();
    EXPECT_FALSE(store.RemoveFile());

    EXPECT_EQ(bytes(), before);
    CFileStatus status;
    // No read-only operation, failed or not, creates the log file.
    EXPECT_FALSE(CFile::GetStatus((path + "-log.txt").c_str(), status));

    CVarBase missing;
    missing.SetFileName(dir.file("none.vdt").c_str());
    // A missing file opened read-only is not created, and no error is reported.
    missing.SetReadOnly(TRUE);
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.GetNextId(), 1u);
    EXPECT_FALSE(CFile::GetStatus(dir.file("none.vdt").c_str(), status));
    EXPECT_TRUE(g_reportedFiles.empty());
}

TEST_F(VarStoreTest, HeaderHoldLocksBlockZeroUntilTheLastHoldEnds)
{
    model_write(path, {"header 4"});
    ASSERT_TRUE(store.Open());
    BYTE header[CVarBase::HeaderSize];
    // The header is read twice while the file is open. Byte 4 holds the next id, which is 4 here.
    ASSERT_TRUE(store.ReadHeader(header));
    ASSERT_TRUE(store.ReadHeader(header));
    EXPECT_EQ(header[4], 4);

    CFile other(path.c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
    EXPECT_FALSE(can_lock(other, 0, 256));
    // Blocks are not locked while the header is held: its lock covers the operation.
    EXPECT_TRUE(store.LockRange(256, 256, FALSE));
    EXPECT_TRUE(can_lock(other, 256, 256));

    header[4] = 9;
    // WriteHeader with TRUE keeps block 0 locked; with FALSE the hold ends and another handle may
    // lock it again.
    EXPECT_TRUE(store.WriteHeader(header, TRUE));
    EXPECT_FALSE(can_lock(other, 0, 256));
    EXPECT_TRUE(store.WriteHeader(header, FALSE));
    EXPECT_TRUE(can_lock(other, 0, 256));
    store.Close();
    // After Close the next id comes from the written header byte, which is 9.
    EXPECT_EQ(store.GetNextId(), 9u);
}

TEST_F(VarStoreTest, TwoThreadsShareOneStore)
{
    // Two threads run 2000 random operations each on the same store object. Each thread changes
    // only records it inserted itself, so its loads must always succeed.
    constexpr int kOperations = 2000;
    std::mutex expectedMutex;
    std::map<DWORD, int> expected; // id -> payload length of every live record

    auto worker = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<DWORD> own;
        for (int op = 0; op < kOperations; ++op) {
            // Choices 0..44 insert, 45..94 load and save, with 85..94 deleting, and 95..99 scan.
            // expected is shared by both threads and guarded by expectedMutex.
            const unsigned choice = random() % 100;
            if (choice < 45 || own.empty()) {
                CTestRecord rec(1, int(random() % 700), &store);
                ASSERT_TRUE(store.InsertRecord(rec, TRUE));
                own.push_back(rec.m_dwId);
                std::scoped_lock lock(expectedMutex);
                expected[rec.m_dwId] = rec.m_nLength;
            } else if (choice < 95) {
                const size_t index = random() % own.size();
                CTestRecord rec(1, 0, &store);
                ASSERT_TRUE(store.LoadRecord(rec, own[index]));
                ASSERT_TRUE(rec.m_bIntact);
                const bool remove = choice >= 85;
                rec.m_nLength = int(random() % 1200);
                rec.m_bInUse = !remove;
                ASSERT_TRUE(store.SaveRecord(rec));
                std::scoped_lock lock(expectedMutex);
                if (remove) {
                    expected.erase(own[index]);
                    own.erase(own.begin() + std::ptrdiff_t(index));
                } else {
                    expected[rec.m_dwId] = rec.m_nLength;
                }
            } else {
                // A scan that stops after a few records, as a list filling its first page would.
                CTestRecord rec(1, 0, &store);
                for (int i = 0; i < 20 && rec.ReadNext(); ++i)
                    ASSERT_TRUE(rec.m_bIntact);
                // Jumping the position to the total ends the scan early. ReadNext must then report
                // the end, and the scan must not count as failed.
                if (rec.m_nScanTotal != 0) {
                    rec.m_nScanPos = rec.m_nScanTotal;
                    ASSERT_FALSE(rec.ReadNext());
                }
                ASSERT_FALSE(rec.ScanFailed());
            }
        }
    };
    std::thread first(worker, 1u);
    std::thread second(worker, 2u);
    first.join();
    second.join();

    // Afterwards the file must be consistent, and a full scan must yield exactly the ids and
    // lengths that the threads left live.
    EXPECT_EQ(model_check(path), "next " + std::to_string(store.GetNextId()) + " records " + std::to_string(expected.size()));
    CTestRecord rec(1, 0, &store);
    std::map<DWORD, int> scanned;
    while (rec.ReadNext())
        scanned[rec.m_dwId] = rec.m_nLength;
    EXPECT_EQ(scanned, expected);
    EXPECT_TRUE(log().empty());
}

namespace {

/// "id type first count" of every record of the type that a scan of the store yields; each must
/// arrive intact.
std::vector<std::string> scan_lines(CVarBase& store, int type)
{
    std::vector<std::string> found;
    // Reads every record of the type in block order. record_line gives the same text as the
    // model's records listing.
    CTestRecord rec(type, 0, &store);
    while (rec.ReadNext()) {
        found.push_back(record_line(rec.m_dwId, type, rec.m_nFirstBlock, rec.m_nBlockCount));
        EXPECT_TRUE(rec.m_bIntact) << found.back();
    }
    EXPECT_FALSE(rec.ScanFailed());
    return found;
}

} // namespace

TEST_F(VarStoreTest, LoadAfterEachOwnWriteFindsWhatAFreshStoreFinds)
{
    // Between loads the store remembers where each record starts and follows its own inserts,
    // moves, shrinks and deletes; a store that reads the file anew is the reference.
    std::vector<DWORD> ids;
    CTestRecord rec(1, 0, &store);
    // change loads by id, sets the length and in-use flag, and saves through the long-lived store,
    // so that store's remembered places must follow its own writes.
    const auto change = [&](DWORD id, int length, BOOL bInUse) {
        ASSERT_TRUE(store.LoadRecord(rec, id));
        rec.m_nLength = length;
        rec.m_bInUse = bInUse;
        ASSERT_TRUE(store.SaveRecord(rec));
    };
    const auto expect_fresh_loads = [&](const char* step) {
        SCOPED_TRACE(step);
        CVarBase fresh;
        fresh.SetFileName(path.c_str());
        // Every id up to one past the highest is tried, so an id never used must fail to load in
        // both stores.
        for (DWORD id = 1; id <= ids.back() + 1; ++id) {
            CTestRecord kept(1, 0, &store);
            CTestRecord reread(1, 0, &fresh);
            const BOOL bKept = store.LoadRecord(kept, id);
            ASSERT_EQ(bKept, fresh.LoadRecord(reread, id)) << id;
            if (bKept) {
                EXPECT_EQ(kept.m_nFirstBlock, reread.m_nFirstBlock) << id;
                EXPECT_EQ(kept.m_nLength, reread.m_nLength) << id;
            }
        }
    };
    // Five records; the second and the fourth take more than one block.
    for (int length : {10, 300, 10, 600, 10})
        ids.push_back(insert(length));
    expect_fresh_loads("inserted");
    change(ids[1], 900, TRUE);
    expect_fresh_loads("grown and moved to the end");
    change(ids[0], 0, FALSE);
    expect_fresh_loads("first deleted");
    ids.push_back(insert(10));
    expect_fresh_loads("inserted into the freed block");
    change(ids[3], 10, TRUE);
    expect_fresh_loads("shrunk in place");
    ids.push_back(insert(300));
    expect_fresh_loads("inserted into the freed tail");
    change(ids[5], 900, TRUE);
    expect_fresh_loads("moved out of a run in the middle");
    // Seven inserts and one delete leave six records and next id 8.
    EXPECT_EQ(model_check(path), "next 8 records 6");
}

TEST_F(VarStoreTest, OperationsAfterTheFileWasReplacedUseTheNewFile)
{
    // The store keeps its descriptor between operations. Another file put under the name in the
    // meantime, of the same length, is the one the next load reads and the next insert writes.
    const std::string other = dir.file("other.vdt");
    // kept is a second name for the old file in the cases that keep it. It is removed before each
    // case so that link can create it again.
    const std::string kept = dir.file("kept.vdt");
    struct Case { const char* name; bool bKeepOld; bool bOlderTime; };
    const Case cases[] = {
        { "renamed over it", false, false },
        { "renamed over it, the old file kept under another name", true, false },
        { "the same, the new file with an older write time, as a restore leaves it", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(kept.c_str());
        model_write(path, {"header 3", "record 1 1 10", "record 2 1 10"});
        CTestRecord rec(1, 0, &store);
        ASSERT_TRUE(store.LoadRecord(rec, 1));
        ASSERT_EQ(rec.m_nLength, 10);
        model_write(other, {"header 3", "record 1 1 20", "record 2 1 10"});
        if (c.bKeepOld) {
            // link gives the old file a second name, so it survives the rename and can be compared
            // with its bytes from before.
            ASSERT_EQ(link(path.c_str(), kept.c_str()), 0);
        }
        if (c.bOlderTime) {
            // Sets only the new file's write time; UTIME_OMIT leaves its access time as it is.
            const timespec times[2] = {{0, UTIME_OMIT}, {kWallTime / 1000, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
        }
        const std::string old = bytes();
        // Both files hold three blocks, so the replacement has the old file's length. The next
        // load must still read length 20 from the new file, and the insert must land at its block
        // 3.
        ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);

        ASSERT_TRUE(store.LoadRecord(rec, 1));
        EXPECT_EQ(rec.m_nLength, 20);
        const DWORD id = insert(10);
        EXPECT_EQ(model("records", path), (std::vector<std::string>{record_line(1, 1, 1, 1), record_line(2, 1, 2, 1),
                                                                    record_line(id, 1, 3, 1)}));
        if (c.bKeepOld) {
            EXPECT_TRUE(test_support::read_file(kept) == old) << "the old file was written";
        }
    }
}

TEST_F(VarStoreTest, InsertThatDiesAfterTakingItsIdWastesTheIdOnly)
{
    model_write(path, {"header 3", "record 1 1 10", "record 2 1 300"});
    const std::string before = bytes();
    // The peer may not grow the file: its first write past the end ends it, as a kill would.
    const test_support::ToolResult peer =
        test_support::run_tool({STORE_PEER, "insert-within", path, "300", std::to_string(before.size())});
    // An exit status of -1 means the peer was killed, as the failure message says. The header
    // already shows next id 4, so the peer took id 3, while every byte after the header is
    // unchanged.
    EXPECT_EQ(peer.exit_status, -1) << "not killed: " << peer.out << peer.err;
    EXPECT_EQ(model("dump", path)[0], "header 1 4");
    EXPECT_EQ(bytes().substr(CVarBase::HeaderSize), before.substr(CVarBase::HeaderSize));

    // The next insert gets 4 and id 3 never loads. Record 2 keeps its two blocks 2..3.
    EXPECT_EQ(insert(500), 4u);
    CVarBase fresh;
    fresh.SetFileName(path.c_str());
    CTestRecord rec(1, 0, &fresh);
    EXPECT_FALSE(fresh.LoadRecord(rec, 3));
    ASSERT_TRUE(fresh.LoadRecord(rec, 4));
    EXPECT_EQ(rec.m_nLength, 500);
    EXPECT_TRUE(rec.m_bIntact);
    rec.m_bInUse = FALSE;
    ASSERT_TRUE(fresh.SaveRecord(rec));
    EXPECT_FALSE(fresh.LoadRecord(rec, 4));
    EXPECT_EQ(scan_lines(fresh, 1), (std::vector<std::string>{record_line(1, 1, 1, 1), record_line(2, 1, 2, 2)}));
    // After 4 is deleted, two records remain and the next id is 5.
    EXPECT_EQ(model_check(path), "next 5 records 2");
}

TEST_F(VarStoreTest, OfTwoCopiesOfARecordTheLongerOneStays)
{
    // What a move leaves when its process dies between writing the new, longer copy and freeing
    // the old one; the new copy may lie after the old one or in a free run before it.
    struct Case {
        const char* name;
        std::vector<std::string> file;
        std::vector<std::string> scanned; // in block order, the stale copy passed over
        std::string repair;               // the log line of its removal
    };
    // Record 1 is written twice: 300 bytes in 2 blocks and 900 bytes in 4 blocks. The 4-block copy
    // is the one kept, whether it lies at block 4 after the old copy or at block 1 before it.
    const Case cases[] = {
        { "new copy after the old", {"header 3", "record 1 1 300", "record 2 1 10", "record 1 1 900"},
          {record_line(2, 1, 3, 1), record_line(1, 1, 4, 4)}, "REPAIR(1) - REMOVED COPY AT 1 (BLOCKCOUNT 2), KEPT 4 (BLOCKCOUNT 4)" },
        { "new copy before the old", {"header 3", "record 1 1 900", "record 2 1 10", "record 1 1 300"},
          {record_line(1, 1, 1, 4), record_line(2, 1, 5, 1)}, "REPAIR(1) - REMOVED COPY AT 6 (BLOCKCOUNT 2), KEPT 1 (BLOCKCOUNT 4)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, c.file);
        std::remove((path + "-log.txt").c_str());
        const std::string before = bytes();

        // A read-only store finds the longer copy by id and by scan, and changes nothing.
        CVarBase reader;
        reader.SetFileName(path.c_str());
        reader.SetReadOnly(TRUE);
        CTestRecord rec(1, 0, &reader);
        ASSERT_TRUE(reader.LoadRecord(rec, 1));
        EXPECT_EQ(rec.m_nLength, 900);
        EXPECT_EQ(scan_lines(reader, 1), c.scanned);
        EXPECT_EQ(bytes(), before);

        // A store that may write frees the shorter copy as soon as it builds its index.
        CVarBase writer;
        writer.SetFileName(path.c_str());
        CTestRecord loaded(1, 0, &writer);
        // This load builds the writer's index, which frees the 2-block copy and logs its removal.
        // The file is then consistent, with record 1 and record 2 only.
        ASSERT_TRUE(writer.LoadRecord(loaded, 1));
        EXPECT_EQ(loaded.m_nLength, 900);
        EXPECT_TRUE(loaded.m_bIntact);
        EXPECT_EQ(model_check(path), "next 3 records 2");
        EXPECT_EQ(model("records", path), c.scanned);
        EXPECT_EQ(log(), log_entry({c.repair}));

        // Deleted, the record stays deleted.
        loaded.m_bInUse = FALSE;
        ASSERT_TRUE(writer.SaveRecord(loaded));
        CVarBase fresh;
        fresh.SetFileName(path.c_str());
        // A fresh store finds no record 1, because the stale copy was freed and does not come back
        // once the kept copy is deleted. The scan yields record 2 only.
        EXPECT_FALSE(fresh.LoadRecord(rec, 1));
        EXPECT_EQ(scan_lines(fresh, 1).size(), 1u);
        EXPECT_EQ(model_check(path), "next 3 records 1");
    }
}

TEST_F(VarStoreTest, TornRecordsAreNoRecordsAndAreFreed)
{
    // What a writer killed inside a record's write leaves: a first block without all the blocks
    // it claims, and then what other writers put into the missing blocks.
    struct Case {
        const char* name;
        std::vector<std::string> file;
        std::vector<std::string> scanned; // type 1, in block order
        std::string repair;               // the log line of the torn record's removal
    };
    // In the first case block 2 starts record 2 and claims 4 blocks, but only blocks 2 and 3 carry
    // it, and records 3 and 4 sit where the rest should be. In the second case the 9 claimed
    // blocks run past the end of the file. In the third case the copy at 2..3 claims 3 blocks
    // while block 4 is free.
    const Case cases[] = {
        { "an insert into the torn record's missing blocks",
          {"header 5", "record 1 1 10", "block 1 0 4 1 2", "block 1 1 4 1 2", "record 3 1 10", "record 4 1 300"},
          {record_line(1, 1, 1, 1), record_line(3, 1, 4, 1), record_line(4, 1, 5, 2)},
          "REPAIR(2) - REMOVED TORN RECORD AT 2 (BLOCKCOUNT 4, 2 PRESENT)" },
        { "a torn record claiming blocks past the end of the file",
          {"header 5", "record 1 1 10", "block 1 0 9 2 2", "record 3 1 10", "record 4 1 10"},
          {record_line(1, 1, 1, 1), record_line(3, 1, 3, 1), record_line(4, 1, 4, 1)},
          "REPAIR(2) - REMOVED TORN RECORD AT 2 (BLOCKCOUNT 9, 1 PRESENT)" },
        // A move whose longer new copy was cut: the whole old copy is the record.
        { "a moved copy torn", {"header 3", "record 1 1 10", "block 1 0 3 1 1", "block 1 1 3 1 1", "free 1", "record 2 1 10"},
          {record_line(1, 1, 1, 1), record_line(2, 1, 5, 1)},
          "REPAIR(1) - REMOVED TORN RECORD AT 2 (BLOCKCOUNT 3, 2 PRESENT)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_write(path, c.file);
        std::remove((path + "-log.txt").c_str());
        const std::string before = bytes();
        // The model must agree that the torn blocks hold no record before the store is tried.
        ASSERT_EQ(model("records", path, {"1"}), c.scanned);

        // A read-only store finds every whole record by scan and by id, and changes nothing.
        CVarBase reader;
        reader.SetFileName(path.c_str());
        reader.SetReadOnly(TRUE);
        EXPECT_EQ(scan_lines(reader, 1), c.scanned);
        CTestRecord rec(1, 0, &reader);
        ASSERT_TRUE(reader.LoadRecord(rec, 1));
        EXPECT_TRUE(rec.m_bIntact);
        EXPECT_EQ(rec.m_nLength, 10);
        EXPECT_EQ(bytes(), before);

        // A store that may write frees the torn blocks as it builds its index, and its next
        // insert is found by every scan.
        CVarBase writer;
        writer.SetFileName(path.c_str());
        EXPECT_EQ(scan_lines(writer, 1), c.scanned);
        EXPECT_EQ(log(), log_entry({c.repair}));
        CTestRecord inserted(1, 300, &writer);
        // A 2-block insert after the repair must appear in the model's list at the place it
        // reports, and the store's next scan must find it.
        ASSERT_TRUE(writer.InsertRecord(inserted, TRUE));
        const std::vector<std::string> after = model("records", path, {"1"});
        EXPECT_EQ(scan_lines(writer, 1), after);
        EXPECT_NE(std::find(after.begin(), after.end(), record_line(inserted.m_dwId, 1, inserted.m_nFirstBlock, 2)), after.end());
        // Only the start of the check's output is compared, since the counts depend on where the
        // insert went. Output starting with "next" means the check found no fault.
        EXPECT_EQ(model_check(path).rfind("next ", 0), 0u) << model_check(path);
    }
}

TEST_F(VarStoreTest, TheTornInsertOfACrashCampaignIsFreed)
{
    // A file left by a crash run is copied, so the test works on its own copy. Its 127 records are
    // split between types 1 and 2.
    const std::string fixture = std::string(SCRIVLO_TEST_DIR) + "/fixtures/store/torn-insert.vdt";
    ASSERT_TRUE(CopyFile(fixture.c_str(), path.c_str(), FALSE));
    const std::vector<std::string> type1 = model("records", path, {"1"});
    const std::vector<std::string> type2 = model("records", path, {"2"});
    ASSERT_EQ(type1.size() + type2.size(), 127u);
    // The first scan builds the index and frees exactly one torn record. The dump then shows its
    // two present blocks, 382 and 383, zeroed.
    EXPECT_EQ(scan_lines(store, 1), type1);
    EXPECT_EQ(scan_lines(store, 2), type2);
    EXPECT_EQ(log(), log_entry({"REPAIR(11797) - REMOVED TORN RECORD AT 382 (BLOCKCOUNT 4, 2 PRESENT)"}));

    const std::vector<std::string> freed = model("dump", path);
    EXPECT_NE(std::find(freed.begin(), freed.end(), "block 382 0 0 0 0 0"), freed.end());
    EXPECT_NE(std::find(freed.begin(), freed.end(), "block 383 0 0 0 0 0"), freed.end());

    CTestRecord rec(1, 400, &store);
    ASSERT_TRUE(store.InsertRecord(rec, TRUE));
    const std::vector<std::string> after = model("records", path, {"1"});
    EXPECT_EQ(after.size(), type1.size() + 1);
    EXPECT_EQ(scan_lines(store, 1), after);
    // The insert adds one type 1 record, and the file stays consistent with 128 records.
    EXPECT_EQ(model_check(path), "next 145593 records 128");
}

TEST_F(VarStoreTest, RepairDuplicatesFreesStaleCopiesOfEveryRecord)
{
    // Record 1 has copies of 2, 3 and 4 blocks at blocks 1, 4 and 9. Record 3 of type 2 has copies
    // of 1 and 2 blocks at 3 and 7. Only the longest copy of each stays.
    model_write(path, {"header 4", "record 1 1 300", "record 3 2 10", "record 1 1 600", "record 3 2 300", "record 1 1 900"});
    ASSERT_TRUE(store.RepairDuplicates());
    EXPECT_EQ(model("records", path), (std::vector<std::string>{record_line(3, 2, 7, 2), record_line(1, 1, 9, 4)}));
    EXPECT_EQ(model_check(path), "next 4 records 2");
    // The removals are logged in the block order of the removed copies: 1, 3, then 4.
    EXPECT_EQ(log(), log_entry({"REPAIR(1) - REMOVED COPY AT 1 (BLOCKCOUNT 2), KEPT 9 (BLOCKCOUNT 4)"}) +
                         log_entry({"REPAIR(3) - REMOVED COPY AT 3 (BLOCKCOUNT 1), KEPT 7 (BLOCKCOUNT 2)"}) +
                         log_entry({"REPAIR(1) - REMOVED COPY AT 4 (BLOCKCOUNT 3), KEPT 9 (BLOCKCOUNT 4)"}));
    store.SetReadOnly(TRUE);
    // RepairDuplicates is refused in read-only mode.
    EXPECT_FALSE(store.RepairDuplicates());
}

TEST_F(VarStoreTest, FullDiskFailsWritesWithoutTornRecordsOrReusedIds)
{
    test_support::SmallDisk disk;
    // SmallDisk makes the disk full either on a tmpfs, where fails_inside holds, or through a file
    // size limit. The property records which of the two ran.
    RecordProperty("full_disk", disk.fails_inside() ? "tmpfs" : "file size limit");
    const std::string file = disk.file("store.vdt");
    // 13 blocks: the file's first page has room for 3 more, so that 5-block writes tear.
    model_write(file, {"header 4", "record 1 1 300", "record 2 1 10", "record 3 1 2000"});
    store.SetFileName(file.c_str());
    CTestRecord grown(1, 0, &store);
    // Record 2 is loaded before the disk fills, so that it can be grown afterwards.
    ASSERT_TRUE(store.LoadRecord(grown, 2));
    const std::string before = test_support::read_file(file);
    disk.fill(file);

    CTestRecord inserted(1, 1100, &store);
    // A 1100-byte record needs 5 blocks. The insert fails, and the blocks after the header stay as
    // before, but the header's next id moves to 5, so the id 4 it took is never handed out again.
    EXPECT_FALSE(store.InsertRecord(inserted, TRUE));
    const std::string after = test_support::read_file(file);
    EXPECT_EQ(after.substr(CVarBase::HeaderSize), before.substr(CVarBase::HeaderSize));
    EXPECT_EQ(model("dump", file)[0], "header 1 5") << "the failed insert's id is used up";
    grown.m_nLength = 1100;
    // Growing record 2 to 1100 bytes fails as well and changes no byte. Both failures reach the
    // file error reporter.
    EXPECT_FALSE(store.SaveRecord(grown));
    EXPECT_EQ(test_support::read_file(file), after);
    EXPECT_FALSE(g_reportedFiles.empty());

    if (disk.fails_inside()) {
        // Blocks 13..15 end the first page and the second page is freed: a 5-block insert into
        // the free run 13..17 writes block 13 to 15 and fails at the missing page.
        disk.free_space();
        // The punched hole keeps the file's size but gives up the space of its second page, so
        // writing from block 16 on needs new space on the full disk. The index is built before the
        // disk fills.
        model_write(file, {"header 5", "record 1 1 300", "record 2 1 10", "record 3 1 2000", "free 19", "record 4 1 10"});
        const int fd = open(file.c_str(), O_RDWR);
        ASSERT_EQ(fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, test_support::SmallDisk::page_size, test_support::SmallDisk::page_size), 0);
        close(fd);
        const std::string holed = test_support::read_file(file);
        CVarBase fresh;
        fresh.SetFileName(file.c_str());
        ASSERT_TRUE(fresh.BuildIndex());
        disk.fill(file);
        CTestRecord inside(1, 1100, &fresh);
        EXPECT_FALSE(fresh.InsertRecord(inside, TRUE));
        // Past the header, the file must equal its holed state: the failed insert leaves none of
        // its blocks behind.
        EXPECT_EQ(test_support::read_file(file).substr(CVarBase::HeaderSize), holed.substr(CVarBase::HeaderSize));
    }

    disk.free_space();
    CTestRecord next(1, 1100, &store);
    // With space again, the insert succeeds under a fresh id. The id just before it was used up by
    // a failed insert and never loads.
    ASSERT_TRUE(store.InsertRecord(next, TRUE));
    CVarBase fresh;
    fresh.SetFileName(file.c_str());
    CTestRecord loaded(1, 0, &fresh);
    EXPECT_FALSE(fresh.LoadRecord(loaded, next.m_dwId - 1));
    ASSERT_TRUE(fresh.LoadRecord(loaded, next.m_dwId));
    EXPECT_EQ(loaded.m_nLength, 1100);
    EXPECT_TRUE(loaded.m_bIntact);
    // The tmpfs branch rewrote the file with a fourth record, so the count is 5 there and 4
    // otherwise.
    EXPECT_EQ(model_check(file), "next " + std::to_string(next.m_dwId + 1) + " records " +
                                     std::to_string(disk.fails_inside() ? 5 : 4));
}

} // namespace var_base_test
} // namespace
