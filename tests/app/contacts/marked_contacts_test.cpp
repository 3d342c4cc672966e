/*
 * Checks that the process-wide list of marked contact ids is saved to and loaded from listen.txt
 * in the data folder. A missing file loads nothing, a saved list is read back both by an outside
 * Python reader and by the program, and a file with bare line feeds still loads. The fixture gives
 * the list and the data folder back as each test found them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/contacts/marked_contacts.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace marked_contacts_test {
namespace {

// Reads the file as a plain reader would: every line must end in CR LF, the first is the count.
constexpr const char* kReadBack = R"(
import sys
data = open(sys.argv[1], 'rb').read()
lines = data.split(b'\r\n')
assert lines[-1] == b'', 'no CR LF at the end'
assert all(b'\n' not in l and b'\r' not in l for l in lines), 'bare line end'
count = int(lines[0])
ids = [int(l) for l in lines[1:-1]]
assert count == len(ids), (count, ids)
print(' '.join(str(i) for i in ids))
)";

/// The marks are the process's and their file lies in the shared data folder: each test gives
/// back both as it found them.
class MarkedContactsTest : public testing::Test {
protected:
    // The ids are copied rather than pointed to, so TearDown can put back whatever earlier code
    // had marked.
    void SetUp() override { m_savedIds.Copy(*MarkedContactIds()); }
    void TearDown() override { MarkedContactIds()->Copy(m_savedIds); }

    app_test::BaseFolderRestored m_baseFolder;
    CDWordArray m_savedIds;
};

} // namespace

TEST_F(MarkedContactsTest, MarksSurviveTheFileAndAreReadByAnOutsideReader)
{
    // Removing the file first shows that a missing file makes the load fail and leaves the list
    // empty.
    std::filesystem::remove(app_test::data_file("listen.txt"));
    EXPECT_FALSE(LoadMarkedContacts());
    EXPECT_EQ(MarkedContactIds()->GetSize(), 0);

    CMyDWordArray* pIds = MarkedContactIds();
    // Ids with the top bit set show that they are written unsigned: the reader prints 2147483648
    // and 4294967295, not negative numbers.
    for (const DWORD dwId : {DWORD(7), DWORD(0x80000000), DWORD(0xFFFFFFFF), DWORD(3)})
        pIds->Add(dwId);
    ASSERT_TRUE(SaveMarkedContacts());
    EXPECT_EQ(std::string(MarkedContactsFile()), app_test::data_file("listen.txt"));

    const test_support::TempDir scripts;
    const std::string script = scripts.write("listen_read_back.py", kReadBack);
    const test_support::ToolResult result = test_support::run_python(script, {app_test::data_file("listen.txt")});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "7 2147483648 4294967295 3\n");

    // One stray id is left in the list, so a size of 4 rather than 5 shows that loading replaces
    // the list instead of adding to it.
    pIds->RemoveAll();
    pIds->Add(1);
    ASSERT_TRUE(LoadMarkedContacts());
    ASSERT_EQ(pIds->GetSize(), 4);
    EXPECT_EQ(pIds->GetAt(1), 0x80000000u);
    EXPECT_EQ(pIds->GetAt(3), 3u);
}

TEST_F(MarkedContactsTest, PlainLineFeedsStillRead)
{
    {
        std::FILE* pFile = std::fopen(app_test::data_file("listen.txt").c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fputs("2\n11\n4294967294\n", pFile);
        std::fclose(pFile);
    }
    ASSERT_TRUE(LoadMarkedContacts());
    ASSERT_EQ(MarkedContactIds()->GetSize(), 2);
    EXPECT_EQ(MarkedContactIds()->GetAt(1), 4294967294u);
}

} // namespace marked_contacts_test
} // namespace
