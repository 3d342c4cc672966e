#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/program_folders.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {
namespace program_folders_test {
// Tests leave the current directory as they found it, so the base folder, taken from it at the
// first request in this process, is still the current directory here.
TEST(ProgramFoldersTest, FoldersComeFromTheStartDirectoryAndTheExecutable)
{
    const std::vector<std::string> folders = test_support::oracle_lines("parent_process.py");
    ASSERT_EQ(folders.size(), 2u);
    const std::string& base = folders[0];
    const std::string& program = folders[1];
    EXPECT_EQ(test_support::std_string(GetBaseFolder()), base);
    EXPECT_EQ(test_support::std_string(GetProgramFolder()), program);

    test_support::TempDir elsewhere;
    test_support::ScopedCurrentDirectory moved(elsewhere.path());
    struct Case {
        CString path;
        std::string expected;
    };
    const Case cases[] = {
        {GetBaseFolder(), base},
        {BaseFolderFile("lex"), base + "lex"},
        {DataFolderFile("data.ini"), base + "daten/data.ini"},
        {DataFolderFile(""), base + "daten/"},
        {ImageFolderFile("logo.png"), base + "bilder/logo.png"},
        {ImageFolderFile(""), base + "bilder/"},
        {TmpFolderFile("x.tmp"), base + "tmp/x.tmp"},
        {TmpFolderFile(""), base + "tmp"},
        {PdfFolderFile("a.pdf"), base + "pdf/a.pdf"},
        {PdfFolderFile(""), base + "pdf"},
        {ProgramFolderFile("sRGB.icc"), program + "sRGB.icc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test_support::std_string(c.path), c.expected);
}

} // namespace program_folders_test
} // namespace
