#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/base/file_error.h"
#include "framework/base/text_conversions.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"
#include "tests/framework/base/language_table_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"
#include "tests/support/temp_dir.h"

namespace {
namespace ui_language_test {
namespace {

/// A string id that the resource script leaves free.
constexpr UINT kNoSuchString = 29999;

class UiLanguageTest : public LanguageTableTest {
protected:
    /// Loads `name` with `language` current.
    static BOOL Load(unsigned int language, const std::string& name)
    {
        SetCurrentLanguage(language);
        return LoadLanguageFile(GetLanguageTable(), name.c_str());
    }

    static CString Translate(const char* text, unsigned int language)
    {
        return TranslateText(GetLanguageTable(), text, language);
    }

    test_support::TempDir dir;
};

std::vector<std::string> g_reported_files;
void RecordFileError(const char* pszFileName, const CString&)
{
    g_reported_files.emplace_back(pszFileName);
}

TEST(UiLanguageNames, LanguageIndexFromFileNameAndCodes)
{
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"lang_text_de.ini", 0},      {"lang_text_DE.ini", 0}, {"lang_text_nl.ini", 1},
        {"lang_text_com.ini", 2},     {"x_pl.txt", 6},         {"dir_fr/lang_es.ini", 4},
        {"lang_mylib.ini", -1},       {"langde.ini", -1},      {"lang_de", -1},
        {"lang_d.ini", -1},           {"lang.de_ini", -1},     {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageIndexFromFileName(c.name), c.index) << c.name;

    const char* codes[] = {"de", "nl", "com", "fr", "es", "it", "pl"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(GetLanguageCode(i), codes[i]);
    EXPECT_STREQ(GetLanguageCode(7), "de");
    SetCurrentLanguage(6);
    EXPECT_STREQ(GetLanguageCode(-1), "pl");
    SetCurrentLanguage(9);
    EXPECT_STREQ(GetLanguageCode(-1), "de");
    SetCurrentLanguage(0);
}

TEST(UiLanguageCells, UtfEightCellsDecodeLikeHtmlUnescapeAndIconv)
{
    // Cells the language files hold (UTF-8, escapes, numeric references), decoded against what a
    // browser would read and what iconv makes of it in Windows-1252.
    const std::vector<std::string> cells = {
        "plain text",
        "Caf&#233;",
        "Gr&#246;&#223;e &#8364; 5",
        "&#65;&#66;&#67;",
        "&#38;#233;",
        "Gr\xC3\xB6\xC3\x9F" "e",
        "eins\\nzwei\\tdrei",
        "&#8220;quoted&#8221; &#8230;",
        "a &#60;b&#62; &#255;",
        "Fichier & dossier",
    };
    std::string input;
    for (const std::string& cell : cells)
        input += cell + "\n";
    const std::string browser = test_support::oracle_output("language_cells.py", {}, input);
    const test_support::ToolResult ansi = test_support::run_tool({"iconv", "-f", "UTF-8", "-t", "WINDOWS-1252"}, browser);
    ASSERT_EQ(ansi.exit_status, 0) << ansi.err;
    std::vector<std::string> expected;
    for (size_t start = 0, end; (end = ansi.out.find('\0', start)) != std::string::npos; start = end + 1)
        expected.push_back(ansi.out.substr(start, end - start));
    ASSERT_EQ(expected.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(std::string(DecodeLanguageCell(cells[i].c_str(), TRUE)), expected[i]) << cells[i];
}

TEST(UiLanguageCells, MalformedReferencesAndPlainForm)
{
    const struct {
        const char* cell;
        BOOL utf8;
        const char* decoded;
    } cases[] = {
        {"&#;", TRUE, "&#;"},                 // no digits
        {"&#233 x", TRUE, "&#233 x"},         // no ";"
        {"&#0;", TRUE, "&#0;"},               // nothing to show
        {"&#70000;", TRUE, "&#70000;"},       // beyond what the table holds
        {"&#1046;x", TRUE, "?x"},             // not in Windows-1252
        {"&#233;\\n", FALSE, "&#233;\n"},     // the plain form knows only the escapes
        {"Gr\xF6\xDF" "e", FALSE, "Gr\xF6\xDF" "e"}, // plain form is ANSI already
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DecodeLanguageCell(c.cell, c.utf8), c.decoded) << c.cell;
}

TEST_F(UiLanguageTest, SevenColumnFileSwitchesToUtf8AndSkipsOddLines)
{
    const std::string path = dir.write("lang_mylib.ini",
                                       "[Texte]\n"
                                       "item=Datei#Bestand#File#Fichier#Fichero#File#Plik\n"
                                       "comment without an equals sign\n"
                                       "item=#leer#empty\n"
                                       "item=Nur Deutsch\n"
                                       "ITEM=Hilfe#Help NL\r#Help\n"
                                       "item=Datei#Zweite#Second\n"
                                       "UTF8=1\n"
                                       "item=Caf&#233;\tKoffie\t\tCaf&#233;\n"
                                       "item=Ende#Eind\n"
                                       "item=Zeilen\tRegels\\nTwee\tLines\tLignes\tL\xC3\xADneas\tRighe\tWiersze\textra\n");
    ASSERT_TRUE(Load(1, path));
    const UiTextTable& table = GetLanguageTable();
    EXPECT_TRUE(table.m_bLoaded);
    for (const CMyStringArray& column : table.m_astrColumns)
        EXPECT_EQ(column.GetSize(), 7);

    const struct {
        const char* german;
        unsigned int language;
        const char* translated;
    } cases[] = {
        {"Datei", 1, "Bestand"},      {"datei", 6, "Plik"},      // case-blind, first row wins
        {"Nur Deutsch", 2, "Nur Deutsch"},                        // other cells empty
        {"Hilfe", 1, "Help NL"},      {"Hilfe", 3, "Hilfe"},     // "\r" removed; empty cell
        {"Caf\xE9", 1, "Koffie"},     {"caf\xC9", 3, "Caf\xE9"}, // decoded key, Windows-1252 fold
        {"Caf\xE9", 2, "Caf\xE9"},
        {"Ende#Eind", 1, "Ende#Eind"},                           // "#" is text after utf8
        {"Zeilen", 1, "Regels\nTwee"}, {"Zeilen", 4, "L\xEDneas"},
        {"Zeilen", 0, "Zeilen"},      {"Zeilen", 7, "Zeilen"},
        {"Unbekannt", 1, "Unbekannt"}, {"", 1, ""},
        {"leer", 1, "leer"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Translate(c.german, c.language), c.translated) << c.german << " " << c.language;
}

TEST_F(UiLanguageTest, TwoColumnFileOfTheCurrentLanguageIsRead)
{
    dir.write("lang_text_nl.ini", "item=Datei\tBestand\nitem=Hilfe\nitem=Gr&#246;&#223;e\tGrootte\n");
    dir.write("lang_text_com.ini", "item=Datei\tFile\n");
    dir.write("lang_text_DE.ini", "item=Datei\tDatei (NL)\n");
    const std::string family = dir.file("lang_text_de.ini");

    ASSERT_TRUE(Load(1, family));
    EXPECT_STREQ(Translate("Datei", 1), "Bestand");
    EXPECT_STREQ(Translate("Hilfe", 1), "Hilfe");
    EXPECT_STREQ(Translate("Gr\xF6\xDF" "e", 1), "Grootte");
    EXPECT_STREQ(Translate("Datei", 2), "Datei"); // only the Dutch column is filled
    EXPECT_EQ(GetLanguageTable().m_astrColumns[6].GetSize(), 3);

    ASSERT_TRUE(Load(2, family));
    EXPECT_STREQ(Translate("Datei", 2), "File");
    EXPECT_STREQ(Translate("Datei", 1), "Datei");

    // The code is found ignoring case, but "_de.ini" is replaced only as written, so this name is
    // read itself, as the two-column file of the current language.
    ASSERT_TRUE(Load(1, dir.file("lang_text_DE.ini")));
    EXPECT_STREQ(Translate("Datei", 1), "Datei (NL)");
}

TEST_F(UiLanguageTest, MissingFileIsSilentAndUnreadableFileIsReported)
{
    g_reported_files.clear();
    const FileErrorReporter previous = SetFileErrorReporter(RecordFileError);
    dir.write("lang_text_nl.ini", "item=Datei\tBestand\n");
    ASSERT_TRUE(Load(1, dir.file("lang_text_de.ini")));

    // Missing here and in the program folder: FALSE, no message, the loaded flag stays.
    EXPECT_FALSE(Load(3, dir.file("lang_text_de.ini")));
    EXPECT_TRUE(g_reported_files.empty());
    EXPECT_TRUE(GetLanguageTable().m_bLoaded);
    EXPECT_STREQ(Translate("Datei", 1), "Datei");

    // A folder in the file's place exists but cannot be read as a file.
    ASSERT_EQ(mkdir(dir.file("lang_text_es.ini").c_str(), 0700), 0);
    EXPECT_FALSE(Load(4, dir.file("lang_text_de.ini")));
    ASSERT_EQ(g_reported_files.size(), 1u);
    EXPECT_EQ(g_reported_files[0], dir.file("lang_text_de.ini"));
    SetFileErrorReporter(previous);
}

TEST_F(UiLanguageTest, FileWithByteOrderMarkLosesItsUmlauts)
{
    // The reader already turns marked UTF-8 into ANSI; the cell decoding then reads those bytes as
    // UTF-8 again and each umlaut becomes "?". The same file without the mark keeps them.
    const std::string rows = "item=Schlie\xC3\x9F" "en\tSluiten\nitem=Datei\tBestandsgr\xC3\xB6\xC3\x9F" "e\n";
    dir.write("bom_nl.ini", "\xEF\xBB\xBF" + rows);
    dir.write("plain_nl.ini", rows);

    ASSERT_TRUE(Load(1, dir.file("bom_de.ini")));
    EXPECT_STREQ(Translate("Datei", 1), "Bestandsgr??e");
    EXPECT_STREQ(Translate("Schlie\xDF" "en", 1), "Schlie\xDF" "en"); // the key no longer matches

    ASSERT_TRUE(Load(1, dir.file("plain_de.ini")));
    EXPECT_STREQ(Translate("Datei", 1), "Bestandsgr\xF6\xDF" "e");
    EXPECT_STREQ(Translate("Schlie\xDF" "en", 1), "Sluiten");
}

TEST_F(UiLanguageTest, ResourceStringsAreTranslatedOnlyWhenLoadedAndNotGerman)
{
    const CString german = "%02d:%02d Uhr";
    dir.write("lang_text_nl.ini", "item=%02d:%02d Uhr\t%02d:%02d uur\n"
                                  "item=Fehler [NUMBER] von [NUMBER]\tFout [NUMBER] van [NUMBER]\n");

    CString text = "unchanged";
    SetCurrentLanguage(1); // Dutch, but nothing loaded yet
    EXPECT_TRUE(LoadTranslatedString(text, IDS_TIME_OF_DAY));
    EXPECT_EQ(text, german);

    ASSERT_TRUE(Load(1, dir.file("lang_text_de.ini")));
    EXPECT_TRUE(LoadTranslatedString(text, IDS_TIME_OF_DAY));
    EXPECT_STREQ(text, "%02d:%02d uur");
    EXPECT_STREQ(ResourceString(IDS_TIME_OF_DAY), "%02d:%02d uur");

    text = "unchanged";
    EXPECT_FALSE(LoadTranslatedString(text, kNoSuchString));
    EXPECT_STREQ(text, "unchanged");
    EXPECT_STREQ(ResourceString(0), "");
    EXPECT_STREQ(ResourceString(kNoSuchString), "");

    CString message = "Fehler [NUMBER] von [NUMBER]";
    EXPECT_TRUE(TranslateReplace(message, "[NUMBER]", "42"));
    EXPECT_STREQ(message, "Fout 42 van 42");

    SetCurrentLanguage(0);
    EXPECT_STREQ(ResourceString(IDS_TIME_OF_DAY), german);
    message = "Fehler [NUMBER] von [number]";
    EXPECT_TRUE(TranslateReplace(message, "[NUMBER]", "7"));
    EXPECT_STREQ(message, "Fehler 7 von [number]");
}

TEST(UiLanguageFormats, ConversionSequences)
{
    const struct {
        const char* format;
        const char* sequence;
    } cases[] = {
        {"%02d:%02d Uhr", "dd"},   {"100%% %s", "s"},       {"%-*.*s|%I64u|%lu", "**suu"},
        {"%+.2f %c %X", "fcX"},    {"kein Platzhalter", ""}, {"offen %", "%"},
        {"%hhd %lld %zu", "ddu"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FormatConversionSequence(c.format), c.sequence) << c.format;
}

TEST_F(UiLanguageTest, FormatResourceStringKeepsTheGermanConversions)
{
    const struct {
        const char* translation;
        const char* formatted;
    } cases[] = {
        {"%02d.%02d uur", "09.05 uur"},
        {"%02d uur", "09:05 Uhr"},        // one conversion missing
        {"%s:%02d uur", "09:05 Uhr"},     // text where a number goes
        {"%02d:%02d:%02d", "09:05 Uhr"},  // one conversion too many
        {"", "09:05 Uhr"},                // no translation
    };
    for (const auto& c : cases) {
        dir.write("lang_text_nl.ini", std::string("item=%02d:%02d Uhr\t") + c.translation + "\n");
        ASSERT_TRUE(Load(1, dir.file("lang_text_de.ini")));
        CString out = "old";
        FormatResourceString(out, IDS_TIME_OF_DAY, 9, 5);
        EXPECT_STREQ(out, c.formatted) << c.translation;
    }

    CString out = "old";
    FormatResourceString(out, kNoSuchString, 9, 5);
    EXPECT_STREQ(out, "old");
}

/// The German strings of the program's resource script: the quoted texts of its STRINGTABLE, in
/// Windows-1252 as the resource compiler stores them.
std::vector<std::string> GermanResourceStrings()
{
    const std::string script = test_support::read_file(std::string(SCRIVLO_SOURCE_DIR) + "/resources/scrivlo.rc");
    std::vector<std::string> strings;
    bool in_table = false;
    for (const std::string& line : test_support::split_lines(script)) {
        if (line.rfind("STRINGTABLE", 0) == 0)
            in_table = true;
        else if (line.rfind("END", 0) == 0)
            in_table = false;
        const size_t first = line.find('"');
        const size_t last = line.rfind('"');
        if (in_table && first != std::string::npos && last > first) {
            // The escapes of the script's strings, as the resource compiler reads them: command
            // strings carry their short name after "\n".
            CString text = Utf8ToAnsi(line.substr(first + 1, last - first - 1).c_str());
            text.Replace("\\n", "\n");
            text.Replace("\\t", "\t");
            text.Replace("\"\"", "\"");
            // Numbers, such as the version string, are the same in every language.
            if (std::string_view(text).find_first_not_of("0123456789") == std::string_view::npos)
                continue;
            strings.emplace_back(static_cast<LPCSTR>(text));
        }
    }
    return strings;
}

TEST_F(UiLanguageTest, ShippedLanguageFilesTranslateEveryStringKeepingItsConversions)
{
    const std::vector<std::string> german = GermanResourceStrings();
    ASSERT_FALSE(german.empty());
    const std::string folder = std::string(SCRIVLO_SOURCE_DIR) + "/resources/lang/";
    const struct {
        const char* code;
        unsigned int language;
    } files[] = {{"nl", 1}, {"com", 2}, {"fr", 3}, {"es", 4}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.code);
        const std::string bytes = test_support::read_file(folder + "lang_text_" + file.code + ".ini");
        EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
        const test_support::ToolResult utf8 = test_support::run_tool({"iconv", "-f", "UTF-8", "-t", "UTF-8"}, bytes);
        EXPECT_EQ(utf8.exit_status, 0) << "not UTF-8";

        ASSERT_TRUE(Load(file.language, folder + "lang_text_de.ini"));
        const UiTextTable& table = GetLanguageTable();
        for (int row = 0; row < table.m_astrColumns[0].GetSize(); ++row) {
            const CString& source = table.m_astrColumns[0][row];
            const CString& target = table.m_astrColumns[file.language][row];
            EXPECT_FALSE(target.IsEmpty()) << source;
            EXPECT_EQ(FormatConversionSequence(target), FormatConversionSequence(source)) << source;
            // A character that did not convert becomes "?"; a question keeps its own.
            if (std::string(source).find('?') == std::string::npos) {
                EXPECT_EQ(std::string(target).find('?'), std::string::npos) << target;
            }
        }
        for (const std::string& text : german) {
            bool found = false;
            for (int row = 0; row < table.m_astrColumns[0].GetSize(); ++row)
                found = found || table.m_astrColumns[0][row] == CString(text.c_str());
            EXPECT_TRUE(found) << text;
        }
    }
}

TEST_F(UiLanguageTest, ShippedCountdownTextsKeepTheirNumberAndPlaceholder)
{
    // A translation that lost "%d" falls back to German, and one that lost "[SEKUNDEN]" shows no
    // number at all: both would pass the file checks above unnoticed.
    const std::string folder = std::string(SCRIVLO_SOURCE_DIR) + "/resources/lang/";
    const struct {
        unsigned int language;
        const char* seconds;
        const char* countdown;
    } cases[] = {
        {0, "3 Sekunden", "Automatisch in 3 Sekunden"},
        {1, "3 seconden", "Automatisch over 3 seconden"},
        {2, "3 seconds", "Automatically in 3 seconds"},
        {3, "3 secondes", "Automatiquement dans 3 secondes"},
        {4, "3 segundos", "Autom\xE1ticamente en 3 segundos"}, // a-acute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Reset();
        if (c.language != 0) {
            ASSERT_TRUE(Load(c.language, folder + "lang_text_de.ini"));
        }
        CString seconds;
        FormatResourceString(seconds, IDS_SECONDS, 3);
        EXPECT_STREQ(seconds, c.seconds);
        CString countdown = ResourceString(IDS_AUTOCLOSE_COUNTDOWN);
        TranslateReplace(countdown, "[SEKUNDEN]", seconds);
        EXPECT_STREQ(countdown, c.countdown);
    }
}

TEST_F(UiLanguageTest, ShippedListPrintStringsAreTranslated)
{
    // A page label that lost or swapped a "%d" would fall back to German without a word.
    const std::string folder = std::string(SCRIVLO_SOURCE_DIR) + "/resources/lang/";
    const struct {
        unsigned int language;
        const char* label;
        const char* rubrics;
    } cases[] = {
        {0, "Seite 2 von 5", "Rubriken"},
        {1, "Pagina 2 van 5", "Rubrieken"},
        {2, "Page 2 of 5", "Categories"},
        {3, "Page 2 sur 5", "Rubriques"},
        {4, "P\xE1gina 2 de 5", "R\xFA" "bricas"}, // a-acute, u-acute
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Reset();
        if (c.language != 0) {
            ASSERT_TRUE(Load(c.language, folder + "lang_text_de.ini"));
        }
        CString label;
        FormatResourceString(label, IDS_PAGE_OF_PAGES, 2, 5);
        EXPECT_STREQ(label, c.label);
        EXPECT_STREQ(ResourceString(IDS_RUBRICS), c.rubrics);
    }
}

} // namespace

} // namespace ui_language_test
} // namespace
