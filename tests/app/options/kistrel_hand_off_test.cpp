#include "app/options/kistrel_hand_off.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/options/shell_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/registry_paths.h"
#include "platform/win32/base/clock.h"
#include "tests/app/file_errors_seen.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/temp_base_folder.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace kistrel_hand_off_test {
namespace {

using Arguments = std::vector<std::string>;

const char kLetter[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hallo Archiv\\par }";
const char* const kKistrel2Key = "HKEY_CURRENT_USER/Software/Ostrevi/Kistrel2/Kistrel2";
const char* const kKistrelKey = "HKEY_CURRENT_USER/Software/Ostrevi/Kistrel/Kistrel";
/// 14 November 2023, noon UTC: the same day in every time zone the tests run in.
constexpr std::int64_t kNoonUnixMs = 1'699'963'200'000;

/// A fake Kistrel in a folder whose path holds a blank and a quotation mark. Each start writes
/// its working folder and its arguments (argv[0] first), each ended by a NUL byte, into a record
/// file of its own, then exits with SCRIVLO_TEST_FAKE_EXIT.
class FakeKistrel {
public:
    FakeKistrel()
    {
        m_folder = m_dir.path() + "/Kistrel \"2\" Archiv";
        m_records = m_dir.path() + "/records";
        std::filesystem::create_directories(m_folder);
        std::filesystem::create_directories(m_records);
        m_environment.set("SCRIVLO_TEST_RECORDS", m_records.c_str());
    }

    /// Puts a program of that name into the folder; executable unless told otherwise.
    std::string install(const std::string& name, bool bExecutable = true) const
    {
        const std::string path = m_dir.write(
            "Kistrel \"2\" Archiv/" + name,
            "#!/bin/sh\nout=\"$SCRIVLO_TEST_RECORDS/kistrel.$$\"\n"
            "printf '%s\\0' \"$(pwd)\" \"$0\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n"
            "exit \"${SCRIVLO_TEST_FAKE_EXIT:-0}\"\n");
        chmod(path.c_str(), bExecutable ? 0755 : 0644);
        return path;
    }

    /// The folder as the user gives it, with or without a final separator.
    std::string folder() const { return m_folder; }

    /// Every start's record: the working folder, then argv; waits up to 30 seconds for `count`.
    std::vector<Arguments> starts(size_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::vector<Arguments> found;
            for (const auto& entry : std::filesystem::directory_iterator(m_records)) {
                const std::string name = entry.path().filename().string();
                if (name.find(".tmp") != std::string::npos)
                    continue;
                Arguments arguments;
                const std::string bytes = test_support::read_file(entry.path().string());
                for (size_t start = 0; start < bytes.size();) {
                    const size_t end = bytes.find('\0', start);
                    arguments.push_back(bytes.substr(start, end - start));
                    start = end == std::string::npos ? bytes.size() : end + 1;
                }
                found.push_back(arguments);
            }
            if (found.size() >= count || std::chrono::steady_clock::now() > deadline)
                return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    test_support::TempDir m_dir;
    std::string m_folder;
    std::string m_records;
    test_support::ScopedEnvironment m_environment;
};

std::string ImportFile() { return app_test::data_file("kistrelimport.txt"); }

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class KistrelHandOffTest : public dialog_fixture::DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // The letter is laid out for its PDF through windows of the main window.
        m_app.m_pMainWnd = Owner();
        platform::base::use_virtual_clock(100000, kNoonUnixMs);
        m_app.SetRegistryKey("KistrelHandOffTest");
        // The sibling programs' keys lie below HKEY_CURRENT_USER\Software, which a fresh per-user
        // registry lacks; the set-up's folders are empty unless a test names them.
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &hKey, nullptr),
                  LSTATUS(ERROR_SUCCESS));
        RegCloseKey(hKey);
        ASSERT_TRUE(RegWriteString(kKistrel2Key, "Path", ""));
        ASSERT_TRUE(RegWriteString(kKistrelKey, "Path", ""));
        CTextDocument& document = *GetCurrentDocument();
        document.Clear();
        document.m_body.Write(kLetter, UINT(sizeof kLetter - 1));
    }

    void TearDown() override
    {
        GetCurrentDocument()->Clear();
        GetCurrentContact()->Reset();
        g_ContactTyp = 0;
        CStammdaten().SetKistrelManuell(0);
        GetKistrelProgramFolder("", TRUE);
        m_app.m_pMainWnd = nullptr;
        DialogTestBase::TearDown();
    }

    /// Kistrel's folder as the user gives it in the options.
    static void UseFolder(const std::string& folder)
    {
        CStammdaten settings;
        ASSERT_TRUE(settings.SetKistrelManuell(1));
        ASSERT_TRUE(settings.SetKistrelPath(folder.c_str()));
        GetKistrelProgramFolder("", TRUE);
    }

    app_test::BaseFolderRestored m_baseFolder;
    CWinApp m_app {"Textverarbeitung"};
};

// The letter goes to Kistrel as a PDF in the "pdf" folder and the import file's lines, written
// in Windows-1252 with CR LF; Kistrel starts in its folder with "/import:" and the file's path as
// two arguments, and each hand-off raises the number by one.
TEST_F(KistrelHandOffTest, TheLetterIsHandedOverWithTheImportFile)
{
    const std::string pdf_folder = app_test::base_folder() + "pdf/";
    struct Case {
        const char* name;
        DWORD id;
        const char* file;
        const char* title;
        const char* handedTitle;
        const char* author;
        DWORD contact;
        int source;
        std::string pdf;
        std::string lines; ///< after the PDF's line and the number's
    };
    const Case cases[] = {
        {"stored letter with a contact", 17, "brief.rtf", "Angebot Nr. 5", "Angebot Nr. 5", "Eva Muster", 23, 3, "brief.pdf",
         "author=Eva Muster\r\nkid=23\r\ntyp=3\r\n"},
        {"never stored", 0, "", "", "", "", 0, 0, "document.pdf", "author=\r\n"},
        {"title with line breaks", 4, "b2.rtf", "Erste Zeile\r\nzweite Zeile\n", "Erste Zeilezweite Zeile", "", 0, 0, "b2.pdf", "author=\r\n"},
        {"contact without a source", 5, "b3.rtf", "Brief", "Brief", "", 9, 0, "b3.pdf", "author=\r\n"},
        {"umlauts", 6, "b4.rtf", "Gr\xFC\xDF" "e an M\xFCller", "Gr\xFC\xDF" "e an M\xFCller", "J\xFCrgen M\xFC\xDF", 0, 0, "b4.pdf",
         "author=J\xFCrgen M\xFC\xDF\r\n"},
    };
    FakeKistrel kistrel;
    const std::string program = kistrel.install("kistrel2");
    kistrel.install("kistrel"); // the newer program comes first
    UseFolder(kistrel.folder());
    ASSERT_TRUE(CStammdaten().SetInt("NextNumber", 41));
    int nNumber = 41;
    size_t nStarts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTextDocument& document = *GetCurrentDocument();
        document.m_data.m_dwId = c.id;
        document.m_data.SetFileName(c.file);
        document.m_data.SetTitle(c.title);
        ASSERT_TRUE(CStammdaten().SetString("Aussteller", c.author));
        GetCurrentContact()->id = c.contact;
        g_ContactTyp = c.source;

        EXPECT_EQ(HandOffToKistrel(), KistrelHandOff::Started);
        const std::string pdf = pdf_folder + c.pdf;
        const std::string expected = "textid=" + std::to_string(c.id) + "\r\ntitel=" + c.handedTitle +
                                     "\r\ndate=14.11.2023\r\npdffile=" + pdf + "\r\nnumber=" + std::to_string(nNumber) +
                                     "\r\n" + c.lines;
        EXPECT_EQ(test_support::read_file(ImportFile()), expected);
        EXPECT_EQ(test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8", ImportFile()}).exit_status, 0);
        EXPECT_EQ(test_support::pdf_info(pdf, "Pages"), "1");
        const std::string text = test_support::run_tool({"pdftotext", pdf, "-"}).out;
        EXPECT_NE(text.find("Hallo Archiv"), std::string::npos) << text;
        EXPECT_EQ(CStammdaten().GetNextNumber(), ++nNumber);

        const std::vector<Arguments> starts = kistrel.starts(++nStarts);
        ASSERT_EQ(starts.size(), nStarts);
        // The records come in no order; the newest names this case's number in its file.
        bool bFound = false;
        for (const Arguments& start : starts)
            bFound = bFound || start == Arguments {kistrel.folder(), program, "/import:", ImportFile()};
        EXPECT_TRUE(bFound);
    }
    // The umlauts reach Kistrel as Windows-1252, which iconv reads back.
    EXPECT_NE(test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8", ImportFile()}).out.find("J\xC3\xBCrgen"),
              std::string::npos);
}

// Without Kistrel's folder, or without a program of Kistrel in it, the caller is told to show
// the notice, and nothing is written or started.
TEST_F(KistrelHandOffTest, WithoutKistrelNothingIsWritten)
{
    FakeKistrel kistrel;
    std::filesystem::create_directory(kistrel.folder() + "/kistrel2"); // a folder is no program
    ASSERT_TRUE(CStammdaten().SetInt("NextNumber", 5));
    for (const std::string& folder : {std::string(), kistrel.folder()}) {
        SCOPED_TRACE(folder);
        UseFolder(folder);
        EXPECT_EQ(HandOffToKistrel(), KistrelHandOff::NoKistrel);
        EXPECT_FALSE(Exists(ImportFile()));
        EXPECT_FALSE(Exists(app_test::base_folder() + "pdf/document.pdf"));
        EXPECT_EQ(CStammdaten().GetNextNumber(), 5);
    }
    EXPECT_TRUE(kistrel.starts(0).empty());
}

// A program that cannot run is reported by its path once the files are written and the number
// is raised; a data folder that refuses the import file stops before the start and keeps the
// number, and the PDF stays.
TEST_F(KistrelHandOffTest, FailuresOnceKistrelIsFoundAreFileErrors)
{
    FakeKistrel kistrel;
    const std::string program = kistrel.install("kistrel2", false);
    UseFolder(kistrel.folder());
    GetCurrentDocument()->m_data.SetFileName("brief.rtf");
    ASSERT_TRUE(CStammdaten().SetInt("NextNumber", 8));
    {
        app_test::FileErrorsSeen errors;
        EXPECT_EQ(HandOffToKistrel(), KistrelHandOff::Failed);
        EXPECT_EQ(errors.m_files, std::vector<std::string> {program});
        EXPECT_TRUE(Exists(ImportFile()));
        EXPECT_EQ(CStammdaten().GetNextNumber(), 9);
    }

    std::filesystem::remove(ImportFile());
    std::filesystem::remove(app_test::base_folder() + "pdf/brief.pdf");
    kistrel.install("kistrel2");
    app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());
    app_test::FileErrorsSeen errors;
    EXPECT_EQ(HandOffToKistrel(), KistrelHandOff::Failed);
    EXPECT_EQ(errors.m_files, std::vector<std::string> {ImportFile()});
    EXPECT_FALSE(Exists(ImportFile()));
    EXPECT_TRUE(Exists(app_test::base_folder() + "pdf/brief.pdf"));
    EXPECT_EQ(CStammdaten().GetNextNumber(), 9);
    EXPECT_TRUE(kistrel.starts(0).empty());
}

// The folder comes from the user's profile only: a folder written into the shared settings file
// (as Windows workstations keep it) is not used, and a hand-off adds no Kistrel key there.
TEST_F(KistrelHandOffTest, TheSharedSettingsFileNeitherGivesNorGainsTheFolder)
{
    FakeKistrel kistrel;
    kistrel.install("kistrel2");
    CStammdaten settings;
    ASSERT_TRUE(settings.SetString("KistrelManuell", "1"));
    ASSERT_TRUE(settings.SetString("KistrelPath", kistrel.folder().c_str()));
    ASSERT_TRUE(settings.SetKistrelManuell(0));
    GetKistrelProgramFolder("", TRUE);
    EXPECT_EQ(HandOffToKistrel(), KistrelHandOff::NoKistrel);

    std::filesystem::remove(app_test::data_file("data.ini"));
    UseFolder(kistrel.folder());
    EXPECT_EQ(HandOffToKistrel(), KistrelHandOff::Started);
    ASSERT_EQ(kistrel.starts(1).size(), 1u);
    const std::string ini = test_support::read_file(app_test::data_file("data.ini"));
    EXPECT_EQ(ini.find("Kistrel"), std::string::npos) << ini;
}

} // namespace
} // namespace kistrel_hand_off_test
} // namespace
