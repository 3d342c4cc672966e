/*
 * Tests for CStammdaten, which reads and writes data.ini in the data folder and, for the Kistrel
 * settings, the application profile. Each test restores the base folder at its end and starts from
 * a deleted data.ini. Raw values are written with SetString, then read back through the typed
 * getters and compared as text. A Python configparser oracle reads the same file as cp1252, so
 * what is on disk is checked apart from CStammdaten's own reader. The contact source tests pass
 * FakeIsInstalled, which records the order in which sources are probed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/stammdaten.h"
#include "framework/base/computer_name.h"
#include "framework/base/my_string_array.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"
#include "framework/base/uni_stammdaten.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/cstring.h"
#include "tests/support/oracle.h"
#include "tests/support/strings.h"

namespace {
namespace stammdaten_test {
namespace {

using test_support::std_string;

// These overloads turn every getter's result into a string, so one Getter type and one
// expected-string column can cover ints, DWORDs, CStrings and rectangles.
std::string text(int n) { return std::to_string(n); }
// Kept apart from the int overload so that 4294967295 prints as unsigned and not as -1.
std::string text(DWORD n) { return std::to_string(n); }
std::string text(const CString& str) { return std_string(str); }
// A rectangle reads as "left,top,right,bottom"; for example {25, 30, 15, 10} gives "25,30,15,10".
std::string text(const RECT& rc)
{
    return text(int(rc.left)) + "," + text(int(rc.top)) + "," + text(int(rc.right)) + "," + text(int(rc.bottom));
}

/// Every item of the settings file as Python's configparser reads it as cp1252: section, key,
/// value.
std::vector<std::vector<std::string>> settings_file_items()
{
    // The oracle prints one line per item, and each field is hex-decoded. Bytes such as 0xFC
    // therefore come back unchanged across the process boundary.
    std::vector<std::vector<std::string>> items;
    for (const std::string& line : test_support::oracle_lines("ini_items_cp1252.py", {app_test::data_file("data.ini")})) {
        std::vector<std::string> fields;
        for (const std::string& field : test_support::split_fields(line))
            fields.push_back(test_support::from_hex(field));
        items.push_back(fields);
    }
    return items;
}

/// The untranslated resource string.
CString ResourceStringGerman(UINT nId)
{
    // LoadString reads the resource text directly, without the language table, so the result is
    // the German original that translated formats are compared with.
    CString strText;
    strText.LoadString(nId);
    return strText;
}

void clear_settings()
{
    // Deleting the file makes every key missing. The result of std::remove is ignored, so an
    // absent file is fine.
    std::remove(app_test::data_file("data.ini").c_str());
}

// A fake installed test: the sources it knows, and every source it was asked about in order.
std::vector<int> g_installed;
// Both globals are set or cleared by each test before GetContactTyp is called.
std::vector<int> g_asked;
BOOL FakeIsInstalled(int nType)
{
    // Every call is recorded before it is answered, so a test can check both the chosen source and
    // the probe order.
    g_asked.push_back(nType);
    return std::find(g_installed.begin(), g_installed.end(), nType) != g_installed.end();
}

} // namespace

TEST(StammdatenTest, EachKeyReadsItsDefaultWhenUnsetAndItsValueWhenSet)
{
    const app_test::BaseFolderRestored baseFolder;
    using Getter = std::function<std::string(CStammdaten&)>;
    // A null stored value leaves the key absent; "" writes it empty. Either way RememberContact
    // reads 1 and DefFont reads Arial.
    struct Case {
        const char* key;
        const char* stored; ///< null: the key is missing
        Getter get;
        std::string expected;
    };
    const Getter contactTyp = [](CStammdaten& s) { return text(s.GetContactTyp(FakeIsInstalled)); };
    const Getter rememberContact = [](CStammdaten& s) { return text(s.GetRememberContact()); };
    const Getter lastContact = [](CStammdaten& s) { return text(s.GetLastContactID()); };
    const Getter rememberDoc = [](CStammdaten& s) { return text(s.GetRememberDoc()); };
    const Getter lastDoc = [](CStammdaten& s) { return text(s.GetLastDocID()); };
    const Getter defFont = [](CStammdaten& s) { return text(s.GetDefFont()); };
    const Getter defFontSize = [](CStammdaten& s) { return text(s.GetDefFontSize()); };
    const Getter defPaper = [](CStammdaten& s) { return text(s.GetDefPaper()); };
    const Getter vorlage = [](CStammdaten& s) { return text(s.GetVorlage()); };
    const Getter vorlageId = [](CStammdaten& s) { return text(s.GetVorlageId()); };
    const Getter defRand = [](CStammdaten& s) { return text(s.GetDefRand()); };
    const Getter listenRand = [](CStammdaten& s) { return text(s.GetListenRand()); };
    const Getter useLex = [](CStammdaten& s) { return text(s.GetUseLex()); };
    const Getter nextNumber = [](CStammdaten& s) { return text(s.GetNextNumber()); };
    const Getter aussteller = [](CStammdaten& s) { return text(s.GetAussteller()); };
    const Getter listenHinweis = [](CStammdaten& s) { return text(s.GetListenHinweis()); };
    const Getter lastGroup = [](CStammdaten& s) { return text(s.GetLastGroup()); };
    const Getter filterGruppen = [](CStammdaten& s) { return text(s.GetFilterGruppen()); };
    const Getter filterLand = [](CStammdaten& s) { return text(s.GetFilterLand()); };
    const Getter listeLand = [](CStammdaten& s) { return text(s.GetListeLand()); };
    const Getter jpgQuality = [](CStammdaten& s) { return text(s.GetPdfJpgQuality()); };
    const Getter papierHinweis = [](CStammdaten& s) { return text(s.GetPapierHinweis()); };
    // For LastDocID, "12abc" reads its leading digits, 12. DefRand needs four numbers: "15,15"
    // falls back to 20,20,20,20, "1,2,3,4,5" keeps the first four, and "1,2,x,4" reads the x as 0.
    const Case cases[] = {
        {"ContactTyp", "0", contactTyp, "0"}, // "no source" is a choice, not unset
        {"ContactTyp", "7", contactTyp, "7"},
        {"RememberContact", nullptr, rememberContact, "1"},
        {"RememberContact", "", rememberContact, "1"},
        {"RememberContact", "0", rememberContact, "0"},
        {"LastContactID", nullptr, lastContact, "0"},
        {"LastContactID", "4294967295", lastContact, "4294967295"},
        {"RememberDoc", nullptr, rememberDoc, "1"},
        {"RememberDoc", "0", rememberDoc, "0"},
        {"LastDocID", "", lastDoc, "0"},
        {"LastDocID", "3000000000", lastDoc, "3000000000"},
        {"LastDocID", "12abc", lastDoc, "12"},
        {"DefFont", nullptr, defFont, "Arial"},
        {"DefFont", "", defFont, "Arial"},
        {"DefFont", "Times New Roman", defFont, "Times New Roman"},
        {"DefFontSize", nullptr, defFontSize, "12"},
        {"DefFontSize", "10", defFontSize, "10"},
        {"DefPaper", nullptr, defPaper, "0"},
        {"DefPaper", "-1", defPaper, "-1"},
        {"Vorlage", nullptr, vorlage, "0"},
        {"Vorlage", "1", vorlage, "1"},
        {"VorlageId", nullptr, vorlageId, "0"},
        {"VorlageId", "17", vorlageId, "17"},
        {"DefRand", nullptr, defRand, "20,20,20,20"},
        {"DefRand", "15,15", defRand, "20,20,20,20"},
        {"DefRand", "", defRand, "20,20,20,20"},
        {"DefRand", "25,30,15,10", defRand, "25,30,15,10"},
        {"DefRand", "1,2,3,4,5", defRand, "1,2,3,4"},
        {"DefRand", "1,2,x,4", defRand, "1,2,0,4"},
        {"ListenRand", nullptr, listenRand, "10,10,10,10"},
        {"ListenRand", "5,5,5", listenRand, "10,10,10,10"},
        {"ListenRand", "5,6,7,8", listenRand, "5,6,7,8"},
        {"UseLex", nullptr, useLex, "-1"},
        {"UseLex", "0", useLex, "0"},
        {"NextNumber", nullptr, nextNumber, "1"},
        {"NextNumber", "42", nextNumber, "42"},
        {"Aussteller", nullptr, aussteller, ""},
        {"Aussteller", "J\xFCrgen M\xFC\xDF", aussteller, "J\xFCrgen M\xFC\xDF"},
        {"ListenHinweis", nullptr, listenHinweis, "1"},
        {"ListenHinweis", "0", listenHinweis, "0"},
        {"LastGroup", nullptr, lastGroup, "200"},
        {"LastGroup", "0", lastGroup, "0"},
        {"FilterGruppen", nullptr, filterGruppen, "0"},
        {"FilterGruppen", "1", filterGruppen, "1"},
        {"FilterLand", nullptr, filterLand, "0"},
        {"FilterLand", "1", filterLand, "1"},
        {"ListeLand", nullptr, listeLand, ""},
        {"ListeLand", "\xD6sterreich", listeLand, "\xD6sterreich"},
        {"GetPdfJpgQuality", nullptr, jpgQuality, "100"},
        {"GetPdfJpgQuality", "75", jpgQuality, "75"},
        {"PapierHinweis", nullptr, papierHinweis, "1"},
        {"PapierHinweis", "0", papierHinweis, "0"},
    };
    // Source 12 is installed, yet the ContactTyp rows store "0" and "7", and those values come
    // back as stored.
    g_installed = {12};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored : "(missing)"));
        // Each row starts from a deleted file and a new CStammdaten, so no value carries over from
        // the row before.
        clear_settings();
        CStammdaten settings;
        if (c.stored != nullptr) {
            // SetString writes the raw text, so malformed values such as "12abc" or "15,15" reach
            // the file unchanged.
            ASSERT_TRUE(settings.SetString(c.key, c.stored));
        }
        EXPECT_EQ(c.get(settings), c.expected);
    }
}

// Kistrel's switch and folder are the user's own: they live in the application profile, a value
// in the shared settings file is never read, and setting them leaves that file as it was.
TEST(StammdatenTest, KistrelFolderSettingsLiveInTheProfileNotInTheSettingsFile)
{
    const app_test::BaseFolderRestored baseFolder;
    clear_settings();
    CStammdaten settings;
    // Without a CWinApp there is no profile: the setter fails, and the getters return 0 and the
    // empty string.
    EXPECT_FALSE(settings.SetKistrelManuell(1)); // no application object, no profile
    EXPECT_EQ(settings.GetKistrelManuell(), 0);
    EXPECT_EQ(text(settings.GetKistrelPath()), "");

    CWinApp app("Textverarbeitung");
    app.SetRegistryKey("StammdatenKistrelTest");
    // Values under the same key names are put into the shared file and then snapshotted. The first
    // case expects 0 and "", so these values must not be read, and the file must equal the
    // snapshot at the end.
    ASSERT_TRUE(settings.SetString("KistrelManuell", "1"));
    ASSERT_TRUE(settings.SetString("KistrelPath", "/srv/shared/"));
    const std::vector<std::vector<std::string>> shared = settings_file_items();
    const struct {
        int manual;
        const char* folder;
    } cases[] = {{0, ""}, {1, "/home/eva/Kistrel 2/"}, {0, "J\xFCrgen/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(settings.SetKistrelManuell(c.manual));
        ASSERT_TRUE(settings.SetKistrelPath(c.folder));
        // A new CStammdaten reads each value back, so the check does not rely on the object that
        // wrote it.
        EXPECT_EQ(CStammdaten().GetKistrelManuell(), c.manual);
        EXPECT_EQ(text(CStammdaten().GetKistrelPath()), c.folder);
        // The folder must appear in the profile, in section "Kistrel" under "KistrelPath".
        EXPECT_EQ(text(app.GetProfileString("Kistrel", "KistrelPath")), c.folder);
    }
    EXPECT_EQ(settings_file_items(), shared);
}

TEST(StammdatenTest, ContactSourceIsProbedOnlyWhenUnsetOrNegative)
{
    const app_test::BaseFolderRestored baseFolder;
    struct Case {
        const char* stored; ///< null: missing
        std::vector<int> installed;
        int expected;
        const char* storedAfter; ///< null: still missing
        std::vector<int> asked;
    };
    // The full probe order: 12 down to 6, then 3, 5, 4, 2, 1, which is twelve sources.
    const std::vector<int> allAsked = {12, 11, 10, 9, 8, 7, 6, 3, 5, 4, 2, 1};
    // Probing stops at the first installed source and stores it. For example, missing with {1, 3,
    // 5} asks 12 through 6 and then 3, and stores "3". A stored "0" is never probed; when nothing
    // is installed the result is 0 and the stored value stays as it was.
    const Case cases[] = {
        {"0", {12}, 0, "0", {}},
        {nullptr, {12, 1}, 12, "12", {12}},
        {nullptr, {1, 3, 5}, 3, "3", {12, 11, 10, 9, 8, 7, 6, 3}},
        {"", {4}, 4, "4", {12, 11, 10, 9, 8, 7, 6, 3, 5, 4}},
        {"-1", {2}, 2, "2", {12, 11, 10, 9, 8, 7, 6, 3, 5, 4, 2}},
        {nullptr, {}, 0, nullptr, allAsked},
        {"-1", {}, 0, "-1", allAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        clear_settings();
        CStammdaten settings;
        if (c.stored != nullptr) {
            ASSERT_TRUE(settings.SetString("ContactTyp", c.stored));
        }
        g_installed = c.installed;
        g_asked.clear();
        EXPECT_EQ(settings.GetContactTyp(FakeIsInstalled), c.expected);
        EXPECT_EQ(g_asked, c.asked);
        // A new reader with the default "(missing)" tells a key that was never written from one
        // that was.
        EXPECT_EQ(std_string(CStammdaten().GetString("ContactTyp", "(missing)")),
                  c.storedAfter ? c.storedAfter : "(missing)");
    }
}

TEST(StammdatenTest, WritersRoundTripAndPythonReadsTheSameFile)
{
    const app_test::BaseFolderRestored baseFolder;
    clear_settings();
    CStammdaten settings;
    ASSERT_TRUE(settings.SetDefRand({25, 30, 15, 10}));
    // Negative values and 100 are kept as given, since the file holds "-1,0,7,100".
    ASSERT_TRUE(settings.SetListenRand({-1, 0, 7, 100}));
    // The text mixes CRLF with a bare LF. The file holds "<br>" for each break, and reading gives
    // CRLF for both, so the bare LF comes back as CRLF.
    ASSERT_TRUE(settings.SetMailText("Sehr geehrte Frau M\xFCller,\r\n\r\nanbei.\nGr\xFC\xDF" "e"));
    // Source paths go to the computer's own section as EnablePathN and FixedPathN; source 5, never
    // written, reads 0 and an empty folder.
    ASSERT_TRUE(settings.SetSourcePath(2, 1, "/srv/belvano3/"));
    ASSERT_TRUE(settings.SetSourcePath(12, 0, ""));
    ASSERT_TRUE(settings.SetUnsigned("LastDocID", 4294967295u));
    ASSERT_TRUE(settings.SetString("ListeLand", "\xD6sterreich"));

    CStammdaten reader;
    EXPECT_EQ(text(reader.GetDefRand()), "25,30,15,10");
    EXPECT_EQ(text(reader.GetListenRand()), "-1,0,7,100");
    EXPECT_EQ(text(reader.GetMailText()), "Sehr geehrte Frau M\xFCller,\r\n\r\nanbei.\r\nGr\xFC\xDF" "e");
    EXPECT_EQ(reader.GetLastDocID(), 4294967295u);
    int nManual = -1;
    CString strFolder;
    reader.GetSourcePath(2, nManual, strFolder);
    EXPECT_EQ(nManual, 1);
    EXPECT_EQ(text(strFolder), "/srv/belvano3/");
    reader.GetSourcePath(12, nManual, strFolder);
    EXPECT_EQ(nManual, 0);
    EXPECT_EQ(text(strFolder), "");
    reader.GetSourcePath(5, nManual, strFolder); // never written
    EXPECT_EQ(nManual, 0);
    EXPECT_EQ(text(strFolder), "");

    // The per-computer section name is built with MakeSectionName from this machine's name, the
    // same way the writer builds it.
    const std::string computer = std_string(MakeSectionName(GetComputerNameString()));
    const std::vector<std::vector<std::string>> expected = {
        {"GLOBAL", "DefRand", "25,30,15,10"},
        {"GLOBAL", "ListenRand", "-1,0,7,100"},
        {"GLOBAL", "MailText", "Sehr geehrte Frau M\xFCller,<br><br>anbei.<br>Gr\xFC\xDF" "e"},
        {computer, "EnablePath2", "1"},
        {computer, "FixedPath2", "/srv/belvano3/"},
        {computer, "EnablePath12", "0"},
        {computer, "FixedPath12", ""},
        {"GLOBAL", "LastDocID", "4294967295"},
        {"GLOBAL", "ListeLand", "\xD6sterreich"},
    };
    std::vector<std::vector<std::string>> items = settings_file_items();
    // configparser groups by section; compare as sets of items.
    std::sort(items.begin(), items.end());
    std::vector<std::vector<std::string>> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(items, sorted);
}

TEST(StammdatenTest, MailTextDefaultsToTheTranslatedLetterWithLineBreaks)
{
    const app_test::BaseFolderRestored baseFolder;
    clear_settings();
    CStammdaten settings;
    EXPECT_EQ(text(settings.GetMailText()),
              "[Sehr geehrte],\r\n\r\nanbei senden wir Ihnen unser Schreiben als Pdf-Dokument.\r\n\r\nFreundliche Gr\xFCsse");
    // Only the lowercase "<br>" becomes CRLF; "<BR>" is returned as it stands.
    ASSERT_TRUE(settings.SetString("MailText", "Hallo<br>Welt<BR>!"));
    EXPECT_EQ(text(settings.GetMailText()), "Hallo\r\nWelt<BR>!");
}

TEST(StammdatenTest, MailTextDefaultFollowsTheUiLanguage)
{
    const app_test::BaseFolderRestored baseFolder;
    clear_settings();
    UiTextTable& table = GetLanguageTable();
    std::vector<std::string> mailTexts;
    std::vector<std::string> shapes; // the document messages keep their "%s" in every language
    // The same language file is loaded for each language number from 1 to 4, and the mail text and
    // the two message templates are read each time.
    for (const unsigned int nLanguage : {1u, 2u, 3u, 4u}) {
        SetCurrentLanguage(nLanguage);
        EXPECT_TRUE(LoadLanguageFile(table, SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini")) << nLanguage;
        mailTexts.push_back(text(CStammdaten().GetMailText()));
        for (const UINT nId : {IDS_SAVE_DOCUMENT_FAILED, IDS_LOAD_DOCUMENT_FAILED}) {
            CString strTemplate;
            EXPECT_TRUE(LoadTranslatedFormat(strTemplate, nId));
            // Each translated template must differ from the German resource string.
            EXPECT_NE(strTemplate, ResourceStringGerman(nId)) << nLanguage << " " << nId;
            // FormatConversionSequence reduces a template to its conversion letters, and every
            // language must give "s".
            shapes.push_back(text(FormatConversionSequence(strTemplate)));
        }
    }
    // The language and the global table are reset before the checks, so later tests read
    // untranslated strings even if a check here fails.
    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    // Language 2 gives the English default letter.
    EXPECT_EQ(mailTexts[1], "[Dear],\r\n\r\nplease find attached our letter as a PDF document.\r\n\r\nKind regards");
    for (const std::string& mailText : mailTexts) {
        EXPECT_EQ(mailText.find("<br>"), std::string::npos);
        EXPECT_NE(mailText.find("\r\n\r\n"), std::string::npos);
        // None of the four languages returns the German greeting, and none leaves a "<br>" in the
        // text.
        EXPECT_EQ(mailText.find("Sehr geehrte"), std::string::npos);
    }
    for (const std::string& shape : shapes)
        EXPECT_EQ(shape, "s");
}

} // namespace stammdaten_test
} // namespace
