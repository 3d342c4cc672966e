/*
 * Checks SelectOpenFile and SelectSaveFile against a scripted headless dialog. Each test queues an
 * answer or a cancel with the script calls before the call that shows the dialog, then reads back
 * the recorded request and the two CString out-arguments. The fixture makes a fresh temporary
 * folder the current directory, so each check that the current directory still equals m_start
 * shows that browsing to another folder left the process's directory as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/base/file_dialogs.h"
#include "tests/support/environment.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace {
namespace file_dialogs_test {
namespace script = platform::user::script;

namespace {

/// Runs the test in a folder of its own, so that a changed current directory shows.
class FileDialogsTest : public testing::Test {
protected:
    static std::string CurrentDirectory() { return std::filesystem::current_path().string(); }

    test_support::TempDir m_start;
    test_support::TempDir m_elsewhere;
    // Its initialiser uses m_start's path, which is why it is declared after m_start: C++ builds
    // members in declaration order.
    test_support::ScopedCurrentDirectory m_current { m_start.path() };
};

} // namespace

TEST_F(FileDialogsTest, OpenStartsInTheInitialFolderAndLeavesTheCurrentDirectory)
{
    // A folder apart from both fixture folders, so initial_folder can only match if the argument
    // reached the dialog.
    test_support::TempDir initial;
    m_elsewhere.write("Briefe/Antwort.txt", "x");

    // The user browses from the initial folder to another one.
    script::answer_file_dialog(m_elsewhere.file("Briefe/Antwort.txt"));
    // strPath goes in as the proposed name and comes back as the chosen full path; strFileName
    // gets only its last part.
    CString strPath = "vorschlag.txt";
    CString strFileName;
    ASSERT_TRUE(SelectOpenFile("Texte (*.txt)|*.txt|Alle Dateien|*.*||", initial.path().c_str(), strPath, strFileName));
    EXPECT_STREQ(strPath, m_elsewhere.file("Briefe/Antwort.txt").c_str());
    EXPECT_STREQ(strFileName, "Antwort.txt");
    EXPECT_EQ(CurrentDirectory(), m_start.path());

    // back() is taken as the request of the dialog just shown.
    const auto request = script::file_dialogs().back().request;
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.initial_folder, initial.path());
    EXPECT_EQ(request.proposed_name, "vorschlag.txt");
    EXPECT_TRUE(request.file_must_exist);
    // The filter string holds name|pattern pairs, and the closing || ends the list, so "Texte
    // (*.txt)|*.txt|Alle Dateien|*.*||" gives two filters.
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].name, "Texte (*.txt)");

    // Cancelled after browsing: both arguments and the current directory stay.
    script::cancel_file_dialog();
    CString strKept = "bleibt.txt";
    CString strKeptName = "bleibt";
    // On cancel the call returns false and leaves both out-arguments as they were.
    EXPECT_FALSE(SelectOpenFile("Alle|*.*||", m_elsewhere.path().c_str(), strKept, strKeptName));
    EXPECT_STREQ(strKept, "bleibt.txt");
    EXPECT_STREQ(strKeptName, "bleibt");
    EXPECT_EQ(CurrentDirectory(), m_start.path());

    // Without an initial folder the dialog starts in the current directory.
    script::cancel_file_dialog();
    SelectOpenFile("Alle|*.*||", nullptr, strKept, strKeptName);
    EXPECT_EQ(script::file_dialogs().back().request.initial_folder, m_start.path());
}

// Both spellings of the extension must give "brief.pdf": neither "brief..pdf" for the dotted one
// nor "briefpdf" for the bare one.
TEST_F(FileDialogsTest, SaveAppendsTheDefaultExtensionGivenWithOrWithoutItsDot)
{
    for (const char* pszExtension : {".pdf", "pdf"}) {
        SCOPED_TRACE(pszExtension);
        script::answer_file_dialog(m_elsewhere.file("brief"));
        CString strPath = "brief";
        CString strFileName;
        ASSERT_TRUE(SelectSaveFile("PDF-Dokument|*.pdf||", pszExtension, strPath, strFileName));
        EXPECT_STREQ(strPath, m_elsewhere.file("brief.pdf").c_str());
        EXPECT_STREQ(strFileName, "brief.pdf");
        EXPECT_TRUE(script::file_dialogs().back().request.save);
        EXPECT_EQ(CurrentDirectory(), m_start.path());
    }

    // The existing file is asked about, by its final name.
    m_elsewhere.write("brief.pdf", "x");
    // Counted first, so the size check below sees exactly the one box this call adds, whatever
    // earlier tests showed.
    const size_t boxes = script::message_boxes().size();
    // The queued answers are used in order: the chosen name, No to the question about the existing
    // file, then a cancel for the dialog that follows, so the call ends false.
    script::answer_file_dialog(m_elsewhere.file("brief"));
    script::answer_message_box(IDNO);
    script::cancel_file_dialog();
    CString strPath = "brief";
    CString strFileName = "vorher";
    EXPECT_FALSE(SelectSaveFile("PDF-Dokument|*.pdf||", "pdf", strPath, strFileName));
    EXPECT_STREQ(strPath, "brief");
    EXPECT_STREQ(strFileName, "vorher");
    ASSERT_EQ(script::message_boxes().size(), boxes + 1);
    // The question names "brief.pdf", the name after the extension was added, not the "brief" the
    // user picked.
    EXPECT_NE(script::message_boxes().back().request.text.find("brief.pdf"), std::string::npos);
    EXPECT_EQ(CurrentDirectory(), m_start.path());
}

} // namespace file_dialogs_test
} // namespace
