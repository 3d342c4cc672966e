#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/file_error.h"
#include "framework/base/text_conversions.h"
#include "tests/support/cstring.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace file_error_test {
namespace {

struct Report {
    std::string file_name;
    std::string error_text;
    DWORD last_error;
};

std::vector<Report> g_reports;

void RecordReport(const char* pszFileName, const CString& strErrorText)
{
    g_reports.push_back({pszFileName, test_support::std_string(strErrorText), GetLastError()});
}

/// The system's text for a code, read straight from FormatMessageA.
std::string system_text(DWORD code)
{
    char buffer[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                        buffer, sizeof buffer, nullptr);
    return std::string(buffer, length);
}

} // namespace

TEST(FileErrorTest, ReportsTheFileWithTheTextOfTheLastError)
{
    g_reports.clear();
    const FileErrorReporter previous = SetFileErrorReporter(RecordReport);
    SetLastError(ERROR_ACCESS_DENIED);
    ShowFileError("daten/documents.vdt");
    SetLastError(0x2F0F0); // a code the system has no text for
    ShowFileError("x.ini");
    EXPECT_EQ(SetFileErrorReporter(previous), RecordReport);

    ASSERT_EQ(g_reports.size(), 2u);
    EXPECT_EQ(g_reports[0].file_name, "daten/documents.vdt");
    EXPECT_EQ(g_reports[0].error_text, system_text(ERROR_ACCESS_DENIED));
    EXPECT_EQ(g_reports[0].error_text.substr(g_reports[0].error_text.size() - 2), "\r\n");
    EXPECT_EQ(g_reports[0].last_error, ERROR_ACCESS_DENIED);
    EXPECT_EQ(g_reports[1].error_text, "");
    EXPECT_EQ(g_reports[1].last_error, 0x2F0F0u);
}

TEST(FileErrorTest, TheDefaultReporterWritesOneLine)
{
    const FileErrorReporter previous = SetFileErrorReporter(nullptr);
    testing::internal::CaptureStderr();
    SetLastError(ERROR_FILE_NOT_FOUND);
    ShowFileError("daten/data.ini");
    const std::string written = testing::internal::GetCapturedStderr();
    SetFileErrorReporter(previous);

    std::string text = system_text(ERROR_FILE_NOT_FOUND);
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
    const Case cases[] = {
        {"<h1>Dateifehler</h1><br><br>Fehler:<br>a<br><br>b", "Fehler:\na\n\nb", "Dateifehler"},
        {"Ohne <b>Titel</b><BR>zwei", "Ohne Titel\nzwei", ""},
        {"<h1>Nur Titel", "", "Nur Titel"},
        {"a < b", "a < b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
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
    ShowFileError("daten/Gr\xF6\xDF" "e.vdt");
    SetFileErrorReporter(previous);

    const auto box = platform::user::script::message_boxes().back();
    EXPECT_EQ(box.request.style, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(box.request.style, 48u);
    EXPECT_EQ(box.request.caption, "Dateifehler");
    EXPECT_EQ(box.request.text, "Beim Dateizugriff ist ein Fehler aufgetreten:\n" + system_text(ERROR_ACCESS_DENIED) +
                                    "\n\ndaten/Gr\xC3\xB6\xC3\x9F" "e.vdt");
}

} // namespace file_error_test
} // namespace
