/*
 * Tests the file-error helpers. ShowFileError hands the file name and the text for GetLastError to
 * the reporter set with SetFileErrorReporter, and a null reporter falls back to one line on
 * stderr. MarkupToPlainText turns simple HTML-like markup into a caption and plain text, and the
 * message-box reporter shows that result. GetFileErrorText gives the program's own texts for
 * common codes in the current UI language and the system's text for the rest. Each test that swaps
 * the reporter puts back the previous one, which the setter returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/file_error.h"
#include "framework/base/text_conversions.h"
#include "framework/base/ui_language.h"
#include "tests/framework/base/language_restored.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace file_error_test {
using framework_test::LanguageRestored;

namespace {

// One call of RecordReport; last_error is read inside the reporter.
struct Report {
    std::string file_name;
    std::string error_text;
    DWORD last_error;
};

// RecordReport is installed as a plain function and carries no context, so its calls collect here;
// the test that reads it clears it first.
std::vector<Report> g_reports;

void RecordReport(const char* pszFileName, const CString& strErrorText)
{
    // Reading GetLastError here shows whether the code is still set when the reporter runs.
    g_reports.push_back({pszFileName, test_support::std_string(strErrorText), GetLastError()});
}

std::string without_line_end(std::string text)
{
    // System texts from FormatMessageA end in "\r\n", so "Text.\r\n" becomes "Text." before
    // comparing.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

/// The system's text for a code, read straight from FormatMessageA.
std::string system_text(DWORD code)
{
    char buffer[512] = {};
    // FORMAT_MESSAGE_IGNORE_INSERTS keeps any %n placeholders literal, and language 0 lets the
    // system choose. When there is no text the length is 0, which gives an empty string.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

} // namespace

TEST(FileErrorTest, ReportsTheFileWithTheTextOfTheLastError)
{
    g_reports.clear();
    const FileErrorReporter previous = SetFileErrorReporter(RecordReport);
    SetLastError(ERROR_TOO_MANY_OPEN_FILES); // a code the program has no text of its own for
    ShowFileError("daten/documents.vdt");
    SetLastError(0x2F0F0); // a code the system has no text for
    ShowFileError("x.ini");
    // The setter returns the reporter it replaces, so getting RecordReport back shows it was the
    // one installed during both calls.
    EXPECT_EQ(SetFileErrorReporter(previous), RecordReport);

    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0].file_name, "daten/documents.vdt");
    EXPECT_EQ(g_reports[0].error_text, without_line_end(system_text(ERROR_TOO_MANY_OPEN_FILES)));
    EXPECT_FALSE(g_reports[0].error_text.empty());
    EXPECT_EQ(g_reports[0].last_error, ERROR_TOO_MANY_OPEN_FILES);
    // A code without system text still reaches the reporter, with an empty text.
    EXPECT_EQ(g_reports[1].error_text, "");
    EXPECT_EQ(g_reports[1].last_error, 0x2F0F0u);
}

TEST(FileErrorTest, TheDefaultReporterWritesOneLine)
{
    // A null reporter selects the default one, which writes to stderr.
    const FileErrorReporter previous = SetFileErrorReporter(nullptr);
    testing::internal::CaptureStderr();
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    ShowFileError("daten/data.ini");
    const std::string written = testing::internal::GetCapturedStderr();
    SetFileErrorReporter(previous);

    std::string text = system_text(ERROR_TOO_MANY_OPEN_FILES);
    // Drops exactly the "\r\n" FormatMessageA appends; the default line is then the text, ": ",
    // the file name and one "\n".
    text.resize(text.size() - 2);
    EXPECT_EQ(written, text + ": daten/data.ini\n");
}

TEST(FileErrorTest, MarkupBecomesPlainText)
{
    struct Case {
        const char* markup;
        const char* text;
        const char* caption;
    };
    // The h1 content becomes the caption, and breaks directly after it are dropped. <br> becomes a
    // line break whatever its case, other tags vanish, an unclosed h1 still yields a caption, and
    // a lone "<" that opens no tag is kept.
    const Case cases[] = {
        {"<h1>Dateifehler</h1><br><br>Fehler:<br>a<br><br>b", "Fehler:\na\n\nb", "Dateifehler"},
        {"Ohne <b>Titel</b><BR>zwei", "Ohne Titel\nzwei", ""},
        {"<h1>Nur Titel", "", "Nur Titel"},
        {"a < b", "a < b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        // Preset to "alt" so that each case shows the caption being overwritten, even with an
        // empty one when there is no h1.
        CString strCaption = "alt";
        EXPECT_STREQ(MarkupToPlainText(c.markup, strCaption), c.text);
        EXPECT_STREQ(strCaption, c.caption);
    }
}

TEST(FileErrorTest, TheMessageBoxReporterShowsTheFileErrorText)
{
    const FileErrorReporter previous = SetFileErrorReporter(ShowFileErrorMessageBox);
    platform::user::script::answer_message_box(IDOK);
    SetLastError(ERROR_ACCESS_DENIED);
    // The file name is given in ANSI bytes, while the expected box text below holds its UTF-8
    // bytes, so the name is converted on its way into the box.
    ShowFileError("daten/Gr\xF6\xDF" "e.vdt");
    SetFileErrorReporter(previous);

    const auto box = platform::user::script::message_boxes().back();
    EXPECT_EQ(box.request.style, MB_ICONEXCLAMATION | MB_OK);
    // MB_OK is 0 and MB_ICONEXCLAMATION is 0x30, so the raw style is pinned to 48 as well.
    EXPECT_EQ(box.request.style, 48u);
    // The caption comes from the markup's heading; the text has the error text, then a blank line,
    // then the file name.
    EXPECT_EQ(box.request.caption, "Dateifehler");
    EXPECT_EQ(box.request.text, "Beim Dateizugriff ist ein Fehler aufgetreten:\n"
                                "Zugriff verweigert: Es fehlt die Berechtigung f\xC3\xBCr diese Datei oder ihren Ordner."
                                "\n\ndaten/Gr\xC3\xB6\xC3\x9F" "e.vdt");
}

TEST(FileErrorTest, TheFailuresAUserMeetsSpeakTheUiLanguageAndNoTextEndsALine)
{
    struct Case {
        DWORD code;
        const char* german;  ///< null: the system's text
        const char* english;
    };
    const char* const read_only = "Der Datentr\xE4ger oder Ordner ist schreibgesch\xFCtzt.";
    const char* const disk_full = "Auf dem Datentr\xE4ger ist nicht gen\xFCgend Speicherplatz frei.";
    const char* const not_found = "Die Datei oder ihr Ordner wurde nicht gefunden.";
    const char* const denied = "Zugriff verweigert: Es fehlt die Berechtigung f\xFCr diese Datei oder ihren Ordner.";
    const char* const in_use = "Die Datei wird gerade von einem anderen Programm oder Arbeitsplatz verwendet.";
    // Codes that share a cause share a text: both disk-full codes and both not-found codes. Null
    // rows expect the system's text, and the last code has no text at all.
    const Case cases[] = {
        {ERROR_WRITE_PROTECT, read_only, "The disk or folder is write-protected."},
        {ERROR_DISK_FULL, disk_full, "There is not enough free space on the disk."},
        {ERROR_HANDLE_DISK_FULL, disk_full, "There is not enough free space on the disk."},
        {ERROR_FILE_NOT_FOUND, not_found, "The file or its folder was not found."},
        {ERROR_PATH_NOT_FOUND, not_found, "The file or its folder was not found."},
        {ERROR_ACCESS_DENIED, denied, "Access denied: there is no permission for this file or its folder."},
        {ERROR_FILENAME_EXCED_RANGE, "Der Dateiname oder der Pfad ist zu lang.", "The file name or path is too long."},
        {ERROR_SHARING_VIOLATION, in_use, "The file is in use by another program or workstation."},
        {ERROR_LOCK_VIOLATION, in_use, "The file is in use by another program or workstation."},
        {ERROR_TOO_MANY_OPEN_FILES, nullptr, nullptr},
        {ERROR_NOT_SUPPORTED, nullptr, nullptr},
        {0x2F0F0, "", ""},
    };
    const LanguageRestored language;
    // German needs no file; each other language reads its own from the family's German name.
    for (const unsigned int language_index : {0u, 1u, 2u, 3u, 4u}) {
        // Index 0 is checked against the German texts and index 2 against the English ones below;
        // the others are only checked to be translated.
        SetCurrentLanguage(language_index);
        if (language_index != 0) {
            ASSERT_TRUE(LoadLanguageFile(GetLanguageTable(), SCRIVLO_SOURCE_DIR "/resources/lang/lang_text_de.ini"));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << language_index << ", code " << c.code);
            // ERROR_BUSY is set before and checked after, so GetFileErrorText must leave the last
            // error untouched, even when it asks the system for text.
            SetLastError(ERROR_BUSY);
            const std::string text = test_support::std_string(GetFileErrorText(c.code));
            EXPECT_EQ(GetLastError(), ERROR_BUSY);
            if (c.german == nullptr) {
                EXPECT_EQ(text, without_line_end(system_text(c.code)));
                EXPECT_FALSE(text.empty());
            } else if (language_index == 0) {
                EXPECT_EQ(text, c.german);
            } else if (language_index == 2) {
                EXPECT_EQ(text, c.english);
            } else if (*c.german != '\0') {
                EXPECT_NE(text, c.german) << "translated";
                EXPECT_FALSE(text.empty());
            }
            // Whatever the language or source, no text may end in a line break.
            EXPECT_TRUE(text.empty() || (text.back() != '\n' && text.back() != '\r')) << text;
        }
    }
}

} // namespace file_error_test
} // namespace
