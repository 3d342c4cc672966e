// The application object's start-up as far as it needs no window, in this process and as the
// program itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/shell/scrivlo_app.h"
#include "app/stationery/papier.h"
#include "framework/base/date_format_code.h"
#include "framework/base/file_error.h"
#include "framework/base/program_version.h"
#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"
#include "framework/base/var_base.h"
#include "framework/controls/theme_tables.h"
#include "tests/app/catalogue/katalog_restored.h"
#include "tests/app/shell/theme_state_guard.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/process_queue.h"
#include "tests/support/run_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace {
namespace scrivlo_app_test {
namespace {

using test_support::std_string;
namespace fs = std::filesystem;

// The data folders the start-up is expected to make under the base folder; TearDown and the
// first-start test walk this same list, so a folder added here is checked and repaired in each of
// them.
const char* const kDataFolders[] = {"daten", "bilder", "tmp", "pdf", "lex"};

/// Opens the protected steps for the tests.
class CStartupSteps : public CscrivloApp {
public:
    using CscrivloApp::CreateDataFolders;
};

/// Keeps what the start-up changes process-wide and puts it back afterwards.
class ScrivloAppTest : public testing::Test {
protected:
    // Copies what the start-up overwrites: the app configuration, the program version, the default
    // store's file name and the process's argument vector, which the tests point at arrays on
    // their own stack.
    void SetUp() override
    {
        m_config = GetAppConfig();
        m_nVersion = ProgramVersion;
        m_strStore = g_DefaultVarBase.GetFileName();
        m_nArgc = __argc;
        m_ppszArgv = __argv;
    }
    // Puts back the copies taken in SetUp plus the language and date format read when the fixture
    // was built; __argv must be restored because the tests leave it pointing at local arrays that
    // die with the test body.
    void TearDown() override
    {
        GetAppConfig() = m_config;
        ProgramVersion = m_nVersion;
        g_DefaultVarBase.SetFileName(m_strStore);
        __argc = m_nArgc;
        __argv = m_ppszArgv;
        SetCurrentLanguage(m_nLanguage);
        SetDateFormatCode(m_nDateFormat);
        // A test may remove a data folder or leave a plain file where one belongs, as the
        // reporting test does for pdf and lex; anything at these paths that is not a directory is
        // removed and an empty folder made, so the next test finds all five.
        for (const char* pszFolder : kDataFolders) {
            const fs::path folder = fs::path(app_test::base_folder()) / pszFolder;
            if (!fs::is_directory(folder)) {
                fs::remove(folder);
                fs::create_directory(folder);
            }
        }
    }

private:
    // The start-up applies the program's theme and command images to the process's tables, and
    // the language settings.
    ThemeStateGuard m_theme;
    // Initialised when the fixture object is built, before SetUp runs, so the language and date
    // format in force before any start-up are what TearDown restores.
    unsigned int m_nLanguage = GetCurrentLanguage();
    int m_nDateFormat = GetDateFormatCode();
    CUniAppConfig m_config;
    int m_nVersion = 0;
    CString m_strStore;
    int m_nArgc = 0;
    char** m_ppszArgv = nullptr;
};

// Runs InitInstance with only the program name, expecting FALSE as the start ends without a
// window, then checks what it left behind: resource ids, names, theme style, version 138, the
// available languages, the data folders and the store's file name.
TEST_F(ScrivloAppTest, StartUpConfiguresTheProgramMakesItsFoldersAndEndsWithoutWindow)
{
    // Removing two of the folders makes the start-up create them rather than find them.
    fs::remove(app_test::base_folder() + "pdf");
    fs::remove(app_test::base_folder() + "lex");
    char szProgram[] = "scrivlo";
    char* apszArgs[] = {szProgram, nullptr};
    // The start-up's switches are expected to come from __argc and __argv, which SetUp saved; with
    // only the program name no switch is set, as the last check requires.
    __argc = 1;
    __argv = apszArgs;

    CscrivloApp app;
    EXPECT_FALSE(app.InitInstance());

    const CUniAppConfig& config = GetAppConfig();
    EXPECT_EQ(config.m_nProgramIconId, 130);
    EXPECT_EQ(config.m_nVersionTextId, 100);
    EXPECT_EQ(config.m_nProductNumberTextId, 101);
    EXPECT_EQ(std_string(config.m_strLanguageFile), "lang_text_de.ini");
    EXPECT_EQ(std_string(config.m_strRegistryKey), "ostrevi");
    EXPECT_EQ(std_string(config.m_strShortName), "text");
    EXPECT_EQ(config.m_nThemeStyle, 1);
    EXPECT_EQ(config.m_nEdition, 0);
    EXPECT_EQ(ProgramVersion.load(), 138);
    // The start-up writes the theme tables as well; the fixture's ThemeStateGuard member copies
    // them back after the test.
    EXPECT_EQ(ThemeMetrics[THEME_METRIC_HEADER_GRADIENT], 1);

    EXPECT_EQ(std_string(app.m_pszRegistryKey), "ostrevi");

    const UiTextTable& table = GetLanguageTable();
    // The first five languages are expected available and the last two not; any entries past the
    // seven listed would default to FALSE.
    const BOOL abExpected[UiTextTable::nLanguages] = {TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE};
    for (int i = 0; i < UiTextTable::nLanguages; i++)
        EXPECT_EQ(table.m_abAvailable[i], abExpected[i]) << "language " << i;

    for (const char* pszFolder : kDataFolders)
        EXPECT_TRUE(fs::is_directory(app_test::base_folder() + pszFolder)) << pszFolder;
    EXPECT_EQ(std_string(g_DefaultVarBase.GetFileName()), app_test::data_file("documents.vdt"));
    // No switch was given, so none of the three switch flags may be set.
    EXPECT_FALSE(app.GetSwitches().m_bVersion || app.GetSwitches().m_bInit || app.GetSwitches().m_bOpen);
}

// With /open and the desktop flag the start shows the open-document dialog; the scripted Escape
// cancels it, and the start must then return FALSE with a main frame that was never shown.
TEST_F(ScrivloAppTest, OpenCancelledEndsTheStartOnTheDesktop)
{
    // The start reads the settings, the stationery, the rubrics and the contact source into the
    // process; all of it is given back.
    const app_test::BaseFolderRestored baseFolder;
    const app_test::KatalogRestored katalog;
    std::vector<std::unique_ptr<app_test::PapierSlotRestored>> slots;
    // One restorer per stationery slot, each built with its slot index; the vector owns them, so
    // every slot is put back when the test ends.
    for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot)
        slots.push_back(std::make_unique<app_test::PapierSlotRestored>(nSlot));
    // g_ContactTyp has no restorer object, so it is saved here and written back by hand at the
    // end.
    const int nContactTyp = g_ContactTyp;
    char szProgram[] = "scrivlo";
    char szOpen[] = "/open";
    char* apszArgs[] = {szProgram, szOpen, nullptr};
    __argc = 2;
    __argv = apszArgs;

    CscrivloApp app;
    app.m_bOnDesktop = TRUE;
    bool bDialogShown = false;
    // Queued before InitInstance, in this order: the caption check, then Escape to cancel the
    // dialog it saw.
    platform::user::script::then([&] {
        char szCaption[64] = {};
        ::GetWindowTextA(::GetActiveWindow(), szCaption, sizeof szCaption);
        bDialogShown = std::string(szCaption) == "Dokument \xF6" "ffnen";
    });
    platform::user::script::press_key(VK_ESCAPE);
    const BOOL bStarted = app.InitInstance();
    // run_to_end is expected to return true only once every queued step has run, which shows the
    // dialog met both steps.
    EXPECT_TRUE(platform::user::script::run_to_end());

    EXPECT_FALSE(bStarted);
    EXPECT_TRUE(bDialogShown);
    // The frame stands until the framework destroys it, as it does after a FALSE start.
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(app.m_pMainWnd->IsWindowVisible()) << "the window never showed";
    // The test destroys the frame itself and clears m_pMainWnd so nothing later reaches the dead
    // window, then runs what the destruction queued.
    app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    test_support::ProcessQueue();
    g_ContactTyp = nContactTyp;
}

// Every file name the recording reporter receives; it outlives the tests, so a test clears it
// before use.
std::vector<std::string> g_reported;

// Matches the FileErrorReporter signature; it records only the file name and ignores the message.
void RecordFileError(const char* pszFileName, const CString&)
{
    g_reported.push_back(pszFileName);
}

TEST_F(ScrivloAppTest, AFolderThatCannotBeMadeIsReportedOnce)
{
    // Files where two folders belong: both stay missing, one message says so.
    fs::remove(app_test::base_folder() + "pdf");
    fs::remove(app_test::base_folder() + "lex");
    std::ofstream(app_test::base_folder() + "pdf") << "x";
    std::ofstream(app_test::base_folder() + "lex") << "x";
    g_reported.clear();
    // The previous reporter is taken and reinstalled around the single call, so the recorder sees
    // only CreateDataFolders' reports and the process reporter is back before any expectation can
    // fail.
    const FileErrorReporter pPrevious = SetFileErrorReporter(RecordFileError);
    // Called through CStartupSteps, which only exposes the protected step; it is called without an
    // object, so it needs no app.
    CStartupSteps::CreateDataFolders();
    SetFileErrorReporter(pPrevious);
    // Exactly one report, naming pdf, the earlier of the two blocked folders in kDataFolders,
    // while lex stays the plain file written above.
    EXPECT_EQ(g_reported, std::vector<std::string>{app_test::base_folder() + "pdf"});
    EXPECT_TRUE(fs::is_regular_file(app_test::base_folder() + "lex"));
}

/// The program, copied into a folder of its own, run in another folder with its own settings.
struct ProgramRun {
    // Exit status and captured output of the run, plus both folders so a test can look into them
    // afterwards.
    test_support::ToolResult result;
    std::string strProgramFolder;
    std::string strWorkFolder;
};

/// `beforeStart` runs once the program's folder stands, right before the program starts.
ProgramRun run_program(const test_support::TempDir& dir, const std::vector<std::string>& env,
                       const std::vector<std::string>& args, bool bBlockVersionFile = false,
                       const std::function<void(const ProgramRun&)>& beforeStart = {})
{
    // Lays out program, work, config and runtime folders inside dir; the program runs from work,
    // with HOME and the XDG folders inside dir, so its settings stay within the temporary folder.
    ProgramRun run;
    run.strProgramFolder = dir.file("program");
    run.strWorkFolder = dir.file("work");
    fs::create_directories(run.strProgramFolder);
    // A folder where the version file belongs: the file cannot be made, whoever runs the test.
    if (bBlockVersionFile)
        fs::create_directories(run.strProgramFolder + "/version.htm");
    fs::create_directories(run.strWorkFolder);
    fs::create_directories(dir.file("config"));
    fs::create_directories(dir.file("runtime"));
    const std::string strProgram = run.strProgramFolder + "/scrivlo";
    // A copy of the built program in its own folder, so a version file written beside it lands
    // inside the temporary folder.
    fs::copy_file(SCRIVLO_EXECUTABLE, strProgram, fs::copy_options::overwrite_existing);

    // env removes DISPLAY and WAYLAND_DISPLAY so the program starts without a display unless a
    // row's env sets one again, and -C makes the work folder current; the caller's variables come
    // after the fixed ones.
    std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-C", run.strWorkFolder,
                                     "HOME=" + dir.path(), "XDG_CONFIG_HOME=" + dir.file("config"),
                                     "XDG_RUNTIME_DIR=" + dir.file("runtime")};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.push_back(strProgram);
    argv.insert(argv.end(), args.begin(), args.end());
    // Runs after the folders and the program copy exist and just before the program starts, so it
    // can fill a disk the program will write to.
    if (beforeStart)
        beforeStart(run);
    run.result = test_support::run_tool(argv);
    return run;
}

// Each row runs the program in a fresh temporary folder and expects exit 0 and "Version 138"
// whether the display is missing, unreachable or the switch sits among others, with the work
// folder left empty.
TEST(ScrivloProgramTest, VersionNeedsNoDisplayAndTouchesNoData)
{
    struct Row {
        const char* label;
        std::vector<std::string> env;
        std::vector<std::string> args;
        bool bBlockVersionFile;
        const char* pszVersionFile;
    };
    // The third row passes "/VERSION /init" as one argument, the whole-command-line form, and
    // still expects only the version output.
    const Row rows[] = {
        {"without a display", {}, {"/version"}, false, "138"},
        {"with an unreachable display", {"DISPLAY=:99"}, {"/version"}, false, "138"},
        {"among other switches", {"DISPLAY=:99"}, {"/open", "/VERSION /init"}, false, "138"},
        {"version file that cannot be made", {}, {"/version"}, true, ""},
    };
    for (const Row& row : rows) {
        test_support::TempDir dir;
        const ProgramRun run = run_program(dir, row.env, row.args, row.bBlockVersionFile);
        EXPECT_EQ(run.result.exit_status, 0) << row.label << ": " << run.result.err;
        EXPECT_EQ(run.result.out, "Version 138\n") << row.label;
        EXPECT_EQ(test_support::read_file(run.strProgramFolder + "/version.htm"), row.pszVersionFile) << row.label;
        EXPECT_TRUE(fs::is_empty(run.strWorkFolder)) << row.label << ": the working folder is not touched";
    }
}

// version.htm is a link to a file on a small disk that beforeStart fills: the old 137 must
// survive, the error output must name the file and the disk must hold only version.htm afterwards.
TEST(ScrivloProgramTest, AFullDiskKeepsTheVersionFileThatWasThereAndSaysSo)
{
    // The version file is a link into a small disk, so that only its own writes meet the full disk.
    test_support::TempDir dir;
    test_support::SmallDisk disk;
    const std::string strKept = disk.file("version.htm");
    std::ofstream(strKept) << "137";
    fs::create_directories(dir.file("program"));
    fs::create_symlink(strKept, dir.file("program/version.htm"));
    // The disk is filled just before the program starts and freed right after, so the checks below
    // and the temporary folder's cleanup run with room on the disk.
    const ProgramRun run = run_program(dir, {}, {"/version"}, false, [&](const ProgramRun&) { disk.fill(); });
    disk.free_space();
    EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
    EXPECT_EQ(run.result.out, "Version 138\n");
    EXPECT_EQ(test_support::read_file(strKept), "137");
    EXPECT_NE(run.result.err.find("version.htm"), std::string::npos) << run.result.err;
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(disk.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> {"version.htm"}) << "no temporary file stays";
}

// A start with no arguments from an empty work folder must create every data folder there and exit
// 0 without writing a version file beside the program.
TEST(ScrivloProgramTest, AFirstStartMakesTheDataFoldersAndEndsWithStatusZero)
{
    test_support::TempDir dir;
    const ProgramRun run = run_program(dir, {}, {});
    EXPECT_EQ(run.result.exit_status, 0) << run.result.err;
    for (const char* pszFolder : kDataFolders)
        EXPECT_TRUE(fs::is_directory(run.strWorkFolder + "/" + pszFolder)) << pszFolder;
    EXPECT_FALSE(fs::exists(run.strProgramFolder + "/version.htm"));
}

} // namespace

} // namespace scrivlo_app_test
} // namespace
