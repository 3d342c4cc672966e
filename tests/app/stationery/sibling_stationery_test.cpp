#include "app/stationery/sibling_stationery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/stationery/papier.h"
#include "framework/base/program_folders.h"
#include "framework/base/ui_language.h"
#include "framework/ui/new_html_ctrl.h"
#include "resources/resource.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/app/read_only_data_folder.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/app/temp_base_folder.h"
#include "tests/framework/base/language_restored.h"
#include "tests/support/cstring.h"
#include "tests/support/environment.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace sibling_stationery_test {
using test_support::std_string;

const std::string kOracle = std::string(SCRIVLO_SOURCE_DIR) + "/tests/oracles/papier_file.py";

// The contact sources whose folders the copies read.
constexpr int kSourceBelvano3 = 2;
constexpr int kSourceBelvano4 = 3;
constexpr int kSourceGremvo = 5;
constexpr int kSourceBelvano5 = 6;
constexpr int kSourceBelvano6 = 7;
constexpr int kSourceBelvano7 = 8;
constexpr int kSourceBelvano9 = 10;

/// A text as a JSON string; every byte outside printable ASCII as an escape, so Python reads the
/// same text whatever its locale.
std::string Json(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string json = "\"";
    for (const unsigned char ch : text) {
        if (ch == '"' || ch == '\\') {
            json += '\\';
            json += char(ch);
        } else if (ch < 0x20 || ch >= 0x7F) {
            json += "\\u00";
            json += kHex[ch >> 4];
            json += kHex[ch & 0xF];
        } else {
            json += char(ch);
        }
    }
    return json + "\"";
}

/// Has the outside writer put a stationery file (fields as JSON) at the path.
void WriteStationery(const std::string& path, const std::string& json)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const test_support::ToolResult result = test_support::run_python(kOracle, {"write", path}, json);
    ASSERT_EQ(result.exit_status, 0) << path << ": " << result.err;
}

/// The outside reader's fields of a stationery file, as one line of JSON.
std::string ReadFields(const std::string& path)
{
    const test_support::ToolResult result = test_support::run_python(kOracle, {"read", path});
    EXPECT_EQ(result.exit_status, 0) << path << ": " << result.err;
    return result.out;
}

/// A classic stationery of one text, as the own files are before a copy.
std::string OwnJson(const std::string& name)
{
    return "{\"name\":" + Json(name) + ",\"rand\":[20,60,10,20],\"rand2\":[20,100,10,20],"
           "\"items\":[{\"kind\":2,\"text\":" + Json(name) + ",\"x\":30,\"y\":40,\"size\":12}]}";
}

/// A sibling's new-form stationery: one picture per name, a text and a line, and with an address
/// field its "adrpos" line. As the own file saves it, the address field's top has become the
/// first page's top margin and the line is gone.
std::string SiblingJson(const std::vector<std::string>& pictures, bool bAddressField, bool bAsSaved = false)
{
    std::string json = "{\"name\":\"M\\u00fcller Vorlage\",\"rand\":[20," + std::string(bAsSaved ? "45" : "60") +
                       ",10,20],\"rand2\":[22,100,12,25],\"items2\":[";
    for (const std::string& name : pictures)
        json += "{\"typ\":1,\"name\":" + Json(name) + ",\"draw\":[1200,100,1900,400],\"page\":1},";
    json += "{\"typ\":2,\"name\":\"M\\u00fcller GmbH\\r\\nHauptstr. 1\",\"draw\":[200,450,1000,520],\"size\":9,"
            "\"align\":1,\"page\":1,\"bold\":true,\"font\":\"Times New Roman\",\"group\":2,\"color\":255,"
            "\"underline\":true},"
            "{\"typ\":3,\"draw\":[200,2800,1900,2805],\"color\":8421504}]";
    if (bAddressField && !bAsSaved)
        json += ",\"adrpos\":[25,45]";
    return json + "}";
}

bool SameBytes(const std::string& a, const std::string& b)
{
    return test_support::run_tool({"cmp", "-s", a, b}).exit_status == 0;
}

bool IsWindows1252(const std::string& path)
{
    return test_support::run_tool({"iconv", "-f", "CP1252", "-t", "UTF-8", path}).exit_status == 0;
}

std::string OwnFile(int i)
{
    return app_test::data_file("papier" + std::to_string(i) + ".txt");
}

std::string Numbered(const char* pszPrefix, int i)
{
    return pszPrefix + std::to_string(i) + ".txt";
}

/// Each test starts with no own stationery files, a home folder of its own (where the newest
/// invoicing versions have their default folders) and the contact source 0; it gives back the
/// base folder, the contact sources, the client numbers and the eight slots it found.
class SiblingStationeryTest : public testing::Test {
protected:
    SiblingStationeryTest()
    {
        m_environment.set("HOME", m_home.path().c_str());
        SetMandant(0);
        g_ContactTyp = 0;
        contacts_test::RereadSiblingFolders();
        for (int i = 0; i < PapierSlotCount; ++i) {
            m_slots[size_t(i)] = std::make_unique<app_test::PapierSlotRestored>(i);
            std::filesystem::remove(OwnFile(i));
        }
    }

    /// A temporary folder as the folder of the contact source, which stays 0.
    static std::unique_ptr<contacts_test::SiblingFolder> Sibling(int nSource)
    {
        auto pFolder = std::make_unique<contacts_test::SiblingFolder>(nSource);
        g_ContactTyp = 0;
        return pFolder;
    }

    /// The default folder of an invoicing version below the test's home.
    std::string DefaultFolder(const char* pszProgram) const
    {
        return m_home.path() + "/Ostrevi/" + pszProgram + "/";
    }

    app_test::BaseFolderRestored m_base;
    contacts_test::ContactSourcesRestored m_sources;
    test_support::TempDir m_home;
    test_support::ScopedEnvironment m_environment;
    std::array<std::unique_ptr<app_test::PapierSlotRestored>, PapierSlotCount> m_slots;
};

// One row per command: the own files before the copy are 0, 1, 2 and 5; the sibling holds its
// files 0 and 2, and a folder where file 1 would be.
TEST_F(SiblingStationeryTest, EachCommandCopiesItsSiblingsFilesIntoTheFirstOwnSlots)
{
    struct Row {
        UINT nCommand;
        int nSource;
        ULONG nClient;
        const char* pszClientFolder;
        bool bPicturesAbsolute;
    };
    const Row rows[] = {
        {ID_COPY_BELVANO3, kSourceBelvano3, 0, "", false},  {ID_COPY_BELVANO4, kSourceBelvano4, 0, "", false},
        {ID_COPY_BELVANO5, kSourceBelvano5, 0, "", true},   {ID_COPY_BELVANO6, kSourceBelvano6, 0, "", true},
        {ID_COPY_BELVANO7, kSourceBelvano7, 12, "0012/", true}, {ID_COPY_BELVANO9, kSourceBelvano9, 12, "0012/", true},
        {ID_COPY_GREMVO, kSourceGremvo, 0, "", false},
    };
    // Only one plain path component is a name in the sibling's picture folder.
    const std::vector<std::string> pictures = {"logo.jpg", "L\xF6go 2.png", "a/b.jpg", "..", ".", "x\ty",
                                               "C:\\bilder\\x.jpg", "", "ordner\\"};
    // The files every row starts from, written once; "before" also keeps the own files to compare.
    const test_support::TempDir before;
    WriteStationery(before.file("sibling0.txt"), SiblingJson(pictures, true));
    WriteStationery(before.file("sibling2.txt"), SiblingJson({"a/b.jpg", "..", "x\ty"}, false));
    for (const int i : {0, 1, 2, 5})
        WriteStationery(before.file(Numbered("papier", i)), OwnJson("Eigen " + std::to_string(i)));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nCommand);
        const SiblingCopyCommand* pCopy = FindSiblingCopyCommand(row.nCommand);
        ASSERT_NE(pCopy, nullptr);
        const bool bClub = row.nCommand == ID_COPY_GREMVO;
        // The ninth version always has its default folder, empty here.
        EXPECT_EQ(IsSiblingFolderKnown(*pCopy), row.nCommand == ID_COPY_BELVANO9);
        EXPECT_TRUE(ListSiblingStationery(*pCopy).empty());

        const auto pSibling = Sibling(row.nSource);
        SetMandant(row.nClient);
        const std::string folder = pSibling->path() + "/" + row.pszClientFolder;
        const std::string sibling0 = folder + (bClub ? "daten/papier.txt" : "daten/papier0.txt");
        const std::string sibling2 = folder + "daten/papier2.txt";
        std::filesystem::create_directories(folder + "daten/papier1.txt");
        std::filesystem::copy_file(before.file("sibling0.txt"), sibling0);
        std::filesystem::copy_file(before.file("sibling2.txt"), sibling2);
        for (const int i : {0, 1, 2, 5}) {
            std::filesystem::copy_file(before.file(Numbered("papier", i)), OwnFile(i),
                                       std::filesystem::copy_options::overwrite_existing);
        }

        EXPECT_TRUE(IsSiblingFolderKnown(*pCopy));
        const std::vector<CString> files = ListSiblingStationery(*pCopy);
        std::vector<std::string> expectedFiles = {sibling0};
        if (!bClub)
            expectedFiles.push_back(sibling2);
        ASSERT_EQ(files.size(), expectedFiles.size());
        for (size_t j = 0; j < files.size(); ++j)
            EXPECT_EQ(std_string(files[j]), expectedFiles[j]);

        CString strFailed;
        ASSERT_TRUE(CopySiblingStationery(files, &strFailed));
        ReloadPapierSlots();
        EXPECT_EQ(bool(pCopy->bPicturesAbsolute), row.bPicturesAbsolute);
        if (pCopy->bPicturesAbsolute) {
            ASSERT_TRUE(MakeSiblingPicturesAbsolute(*pCopy, int(files.size()), &strFailed));
        }

        if (row.bPicturesAbsolute) {
            std::vector<std::string> saved = pictures;
            saved[0] = folder + "bilder/logo.jpg";
            saved[1] = folder + "bilder/L\xF6go 2.png";
            const test_support::TempDir expected;
            WriteStationery(expected.file("papier0.txt"), SiblingJson(saved, true, true));
            EXPECT_EQ(ReadFields(OwnFile(0)), ReadFields(expected.file("papier0.txt")));
            EXPECT_EQ(std_string(GetPapier(0)->GetItem2(0)->name), saved[0]);
        } else {
            EXPECT_TRUE(SameBytes(OwnFile(0), sibling0));
            EXPECT_EQ(std_string(GetPapier(0)->GetItem2(0)->name), "logo.jpg");
        }
        EXPECT_EQ(GetPapier(0)->m_rand.top, 45);
        EXPECT_TRUE(IsWindows1252(OwnFile(0)));
        // A file in which no name changed is not saved again.
        EXPECT_TRUE(SameBytes(OwnFile(1), bClub ? before.file("papier1.txt") : sibling2));
        for (const int i : {2, 5})
            EXPECT_TRUE(SameBytes(OwnFile(i), before.file(Numbered("papier", i)))) << i;
        SetMandant(0);
    }
}

TEST_F(SiblingStationeryTest, TheFileListKeepsTheOrderOfTheNumbersAndSkipsFolders)
{
    struct Row {
        const char* what;
        std::vector<int> files;
        std::vector<int> folders;
        std::vector<int> expected;
    };
    const Row rows[] = {
        {"none", {}, {}, {}},
        {"only file 3", {3}, {}, {3}},
        {"all eight", {7, 0, 1, 2, 3, 4, 5, 6}, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a folder in place of file 1", {4}, {1}, {4}},
    };
    const SiblingCopyCommand& copy = *FindSiblingCopyCommand(ID_COPY_BELVANO5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto pSibling = Sibling(kSourceBelvano5);
        for (const int i : row.files)
            WriteStationery(pSibling->file(Numbered("daten/papier", i)), SiblingJson({"bild" + std::to_string(i)}, false));
        for (const int i : row.folders)
            std::filesystem::create_directories(pSibling->file(Numbered("daten/papier", i)));
        const std::vector<CString> files = ListSiblingStationery(copy);
        ASSERT_EQ(files.size(), row.expected.size());
        for (size_t j = 0; j < files.size(); ++j)
            EXPECT_EQ(std_string(files[j]), pSibling->file(Numbered("daten/papier", row.expected[j])));
    }

    // The sibling's only file 3 becomes the own slot 0; the own file 1 stays.
    const auto pSibling = Sibling(kSourceBelvano5);
    WriteStationery(pSibling->file("daten/papier3.txt"), SiblingJson({"drei.jpg"}, false));
    WriteStationery(OwnFile(1), OwnJson("Eigen 1"));
    const test_support::TempDir before;
    std::filesystem::copy_file(OwnFile(1), before.file("papier1.txt"));
    CString strFailed;
    ASSERT_TRUE(CopySiblingStationery(ListSiblingStationery(copy), &strFailed));
    EXPECT_TRUE(SameBytes(OwnFile(0), pSibling->file("daten/papier3.txt")));
    EXPECT_TRUE(SameBytes(OwnFile(1), before.file("papier1.txt")));
}

// A failing copy stops at once and names the own file being written; the old own files stay
// whole, and no later file is copied.
TEST_F(SiblingStationeryTest, AFailedCopyStopsAtTheFirstFileAndKeepsTheOwnFiles)
{
    struct Row {
        const char* what;
        bool bReadOnlyDataFolder;
        bool bFifo;
    };
    const Row rows[] = {
        {"a read-only data folder", true, false},
        {"a FIFO as the sibling's file 0", false, true},
    };
    const SiblingCopyCommand& copy = *FindSiblingCopyCommand(ID_COPY_BELVANO6);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto pSibling = Sibling(kSourceBelvano6);
        if (row.bFifo) {
            std::filesystem::create_directories(pSibling->file("daten"));
            ASSERT_EQ(mkfifo(pSibling->file("daten/papier0.txt").c_str(), 0600), 0);
        } else {
            WriteStationery(pSibling->file("daten/papier0.txt"), SiblingJson({"null.jpg"}, false));
        }
        WriteStationery(pSibling->file("daten/papier1.txt"), SiblingJson({"eins.jpg"}, false));
        const test_support::TempDir before;
        for (const int i : {0, 1}) {
            WriteStationery(OwnFile(i), OwnJson("Eigen " + std::to_string(i)));
            std::filesystem::copy_file(OwnFile(i), before.file(Numbered("papier", i)));
        }
        const std::vector<CString> files = ListSiblingStationery(copy);
        ASSERT_EQ(files.size(), 2u);

        std::optional<app_test::ReadOnlyDataFolder> readOnly;
        if (row.bReadOnlyDataFolder) {
            readOnly.emplace();
            ASSERT_TRUE(readOnly->active());
        }
        CString strFailed;
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CopySiblingStationery(files, &strFailed));
        EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
        EXPECT_EQ(std_string(strFailed), std_string(DataFolderFile("papier0.txt")));
        readOnly.reset();
        for (const int i : {0, 1})
            EXPECT_TRUE(SameBytes(OwnFile(i), before.file(Numbered("papier", i)))) << i;
    }
}

TEST_F(SiblingStationeryTest, AFailedPictureSaveNamesTheOwnFileAndKeepsIt)
{
    const SiblingCopyCommand& copy = *FindSiblingCopyCommand(ID_COPY_BELVANO5);
    const auto pSibling = Sibling(kSourceBelvano5);
    WriteStationery(pSibling->file("daten/papier0.txt"), SiblingJson({"logo.jpg"}, true));
    const std::vector<CString> files = ListSiblingStationery(copy);
    CString strFailed;
    ASSERT_TRUE(CopySiblingStationery(files, &strFailed));

    const app_test::ReadOnlyDataFolder readOnly;
    ASSERT_TRUE(readOnly.active());
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(MakeSiblingPicturesAbsolute(copy, int(files.size()), &strFailed));
    EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(std_string(strFailed), std_string(DataFolderFile("papier0.txt")));
    EXPECT_TRUE(SameBytes(OwnFile(0), pSibling->file("daten/papier0.txt")));
}

// The page offers a copy by itself only for the newest invoicing version with a folder, which is
// always the ninth (its default folder), and only while no own stationery exists.
TEST_F(SiblingStationeryTest, TheOfferLooksAtTheNewestKnownVersionAndTheOwnFiles)
{
    struct Row {
        const char* what;
        const char* pszNinthFile; ///< below the ninth version's default folder, or none
        ULONG nClient;
        bool bBelvano4Files;
        int nOwnFile; ///< -1 for none
        int nExpected;
    };
    const Row rows[] = {
        {"no stationery anywhere", nullptr, 0, false, -1, 0},
        {"the ninth version's file 2", "daten/papier2.txt", 0, false, -1, 9},
        {"the same beside an own file 5", "daten/papier2.txt", 0, false, 5, 0},
        {"client 12's file", "0012/daten/papier0.txt", 12, false, -1, 9},
        {"client 12 without a file of its own", "daten/papier0.txt", 12, false, -1, 0},
        {"only an older version's files", nullptr, 0, true, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto pBelvano4 = Sibling(kSourceBelvano4);
        const test_support::RemovedAtScopeEnd removed {m_home.path() + "/Ostrevi", OwnFile(5)};
        SetMandant(row.nClient);
        if (row.pszNinthFile != nullptr)
            WriteStationery(DefaultFolder("Belvano9") + row.pszNinthFile, SiblingJson({"neun.jpg"}, false));
        if (row.bBelvano4Files)
            WriteStationery(pBelvano4->file("daten/papier0.txt"), SiblingJson({"vier.jpg"}, false));
        if (row.nOwnFile >= 0)
            WriteStationery(OwnFile(row.nOwnFile), OwnJson("Eigen"));
        EXPECT_EQ(FindSiblingStationery(), row.nExpected);
        SetMandant(0);
    }
}

TEST_F(SiblingStationeryTest, TheClubOfferNeedsItsFileAndNoOwnFirstSlot)
{
    struct Row {
        const char* what;
        bool bFolder;
        bool bFile;
        int nOwnFile; ///< -1 for none
        BOOL bExpected;
    };
    const Row rows[] = {
        {"no folder", false, false, -1, FALSE},
        {"a folder without the file", true, false, -1, FALSE},
        {"the file, no own files", true, true, -1, TRUE},
        {"the file beside an own file 1", true, true, 1, TRUE},
        {"the file beside an own file 0", true, true, 0, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const test_support::RemovedAtScopeEnd removed {OwnFile(0), OwnFile(1)};
        std::unique_ptr<contacts_test::SiblingFolder> pClub;
        if (row.bFolder)
            pClub = Sibling(kSourceGremvo);
        if (row.bFile)
            WriteStationery(pClub->file("daten/papier.txt"), SiblingJson({"verein.jpg"}, false));
        if (row.nOwnFile >= 0)
            WriteStationery(OwnFile(row.nOwnFile), OwnJson("Eigen"));
        EXPECT_EQ(HasGremvoStationery(), row.bExpected);
    }
}

/// Several sibling folders at once; each gives back the settings it found, so the last made goes
/// first.
class SiblingFolders {
public:
    SiblingFolders() = default;
    ~SiblingFolders()
    {
        while (!m_folders.empty())
            m_folders.pop_back();
    }
    SiblingFolders(const SiblingFolders&) = delete;
    SiblingFolders& operator=(const SiblingFolders&) = delete;

    const contacts_test::SiblingFolder& Add(int nSource)
    {
        m_folders.push_back(std::make_unique<contacts_test::SiblingFolder>(nSource));
        g_ContactTyp = 0;
        return *m_folders.back();
    }

private:
    std::vector<std::unique_ptr<contacts_test::SiblingFolder>> m_folders;
};

// The button copies from the newest of versions 6 to 3 that holds stationery, and a copy through
// it makes the pictures of version 5 absolute as the drop-down's does.
TEST_F(SiblingStationeryTest, TheButtonChoosesAVersionWithStationery)
{
    struct Row {
        const char* what;
        std::vector<int> known;     ///< versions with a folder
        std::vector<int> withFiles; ///< versions whose folder holds stationery
        int nExpected;
    };
    const Row rows[] = {
        {"no folder", {}, {}, 3},
        {"6 known and empty, 4 with files", {6, 4}, {4}, 4},
        {"6 and 4 known, both empty", {6, 4}, {}, 6},
        {"5 and 6 with files", {5, 6}, {5, 6}, 6},
        {"only 3 with files, 5 known", {5, 3}, {3}, 3},
        {"only 4 known, empty", {4}, {}, 4},
        {"5 with files", {5}, {5}, 5},
    };
    const int kSources[] = {0, 0, 0, kSourceBelvano3, kSourceBelvano4, kSourceBelvano5, kSourceBelvano6};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SiblingFolders folders;
        std::string version5Folder;
        for (const int nVersion : row.known) {
            const contacts_test::SiblingFolder& folder = folders.Add(kSources[nVersion]);
            if (nVersion == 5)
                version5Folder = folder.path() + "/";
            if (std::count(row.withFiles.begin(), row.withFiles.end(), nVersion) > 0)
                WriteStationery(folder.file("daten/papier0.txt"), SiblingJson({"logo.jpg"}, false));
        }
        const int nVersion = ChooseOfferVersion();
        EXPECT_EQ(nVersion, row.nExpected);
        const SiblingCopyCommand* pCopy = SiblingCopyForVersion(nVersion);
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->nVersion, nVersion);
        if (nVersion != 5 || version5Folder.empty())
            continue;
        const test_support::RemovedAtScopeEnd removed {OwnFile(0)};
        const std::vector<CString> files = ListSiblingStationery(*pCopy);
        CString strFailed;
        ASSERT_TRUE(CopySiblingStationery(files, &strFailed));
        ASSERT_TRUE(pCopy->bPicturesAbsolute);
        ASSERT_TRUE(MakeSiblingPicturesAbsolute(*pCopy, int(files.size()), &strFailed));
        CPapier own;
        ASSERT_TRUE(own.ReadFile(OwnFile(0).c_str()));
        EXPECT_EQ(std_string(own.GetItem2(0)->name), version5Folder + "bilder/logo.jpg");
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The text without its digits.
std::string WithoutDigits(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), IsDigit), text.end());
    return text;
}

// In every language each message shows the version's digit right after the program's name and
// nowhere else, and its markup holds only tags the message box knows, each opened one closed.
TEST(SiblingStationeryTexts, EveryLanguageShowsTheVersionAtTheProgramName)
{
    struct Message {
        UINT nId;
        int nVersionMentions;
    };
    const Message messages[] = {
        {IDS_COPY_NOT_FOUND, 2},  {IDS_COPY_NO_STATIONERY, 0}, {IDS_COPY_QUESTION, 1}, {IDS_COPY_OFFER, 1},
        {IDS_COPY_DONE_SIBLING, 2}, {IDS_GREMVO_NOT_FOUND, 0},  {IDS_GREMVO_QUESTION, 0}, {IDS_GREMVO_DONE, 0},
    };
    const framework_test::LanguageRestored restored;
    for (const unsigned int nLanguage : {0u, 1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        if (nLanguage != 0) {
            ASSERT_TRUE(LoadLanguageFile(GetLanguageTable(), SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"));
        }
        for (const Message& message : messages) {
            CString strGerman;
            ASSERT_TRUE(strGerman.LoadString(message.nId));
            const std::string first = std_string(LoadVersionText(message.nId, 3));
            if (nLanguage != 0) {
                EXPECT_NE(first, std_string(strGerman)) << "untranslated " << message.nId;
            }
            for (int nVersion = 3; nVersion <= 9; ++nVersion) {
                SCOPED_TRACE(std::to_string(message.nId) + " in language " + std::to_string(nLanguage) +
                             " with version " + std::to_string(nVersion));
                const std::string text = std_string(LoadVersionText(message.nId, nVersion));
                const std::string mention = "Belvano " + std::to_string(nVersion);
                int nMentions = 0;
                for (size_t at = text.find(mention); at != std::string::npos; at = text.find(mention, at + 1))
                    ++nMentions;
                EXPECT_EQ(nMentions, message.nVersionMentions) << text;
                EXPECT_EQ(WithoutDigits(text), WithoutDigits(first));

                // Tags by number; a heading closed as bold (or the reverse) leaves both counts off.
                std::map<int, int> tags;
                std::string words;
                CString strRest = text.c_str();
                for (CString strToken = CNewHtmlCtrl::NextToken(strRest); !strToken.IsEmpty();
                     strToken = CNewHtmlCtrl::NextToken(strRest)) {
                    if (strToken[0] != '<') {
                        words += std_string(strToken);
                        continue;
                    }
                    int nValue = 0;
                    const int nTag = CNewHtmlCtrl::TagId(strToken, &nValue);
                    EXPECT_NE(nTag, HTML_VIEW_TAG_NONE) << std_string(strToken);
                    ++tags[nTag];
                }
                EXPECT_EQ(std::count_if(words.begin(), words.end(), IsDigit), message.nVersionMentions) << text;
                EXPECT_EQ(tags[HTML_VIEW_TAG_STRONG], tags[HTML_VIEW_TAG_STRONG_END]) << text;
                EXPECT_EQ(tags[HTML_VIEW_TAG_H1], tags[HTML_VIEW_TAG_H1_END]) << text;
                EXPECT_EQ(tags[HTML_VIEW_TAG_STRONG] + tags[HTML_VIEW_TAG_H1], 1) << text;
            }
        }
    }
}

} // namespace sibling_stationery_test
} // namespace
