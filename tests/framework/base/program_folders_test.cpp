#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "framework/base/program_folders.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

/// Changes the current directory for a scope.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::string& path)
    {
        char* previous = getcwd(nullptr, 0);
        m_previous = previous;
        free(previous);
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~ScopedCurrentDirectory() { EXPECT_EQ(chdir(m_previous.c_str()), 0); }
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::string m_previous;
};

} // namespace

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
    ScopedCurrentDirectory moved(elsewhere.path());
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
