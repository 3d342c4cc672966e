// Scratch tests that each leave one kind of process-wide state changed, run by the state
// listener's test as a program of their own: every one of them must fail with its state's name,
// and the one that leaves everything as it found it must pass. They restore nothing on purpose.

#include <gtest/gtest.h>

#include <fstream>

#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/stationery/papier.h"
#include "framework/base/date_format_code.h"
#include "framework/base/ui_language.h"
#include "framework/controls/theme_tables.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/user/system_tables.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/headless/headless_render.h"

namespace {

TEST(StateLeaks, LeavesNothingChanged)
{
    SetCurrentLanguage(GetCurrentLanguage());
}

TEST(StateLeaks, LeavesAFileInTheBaseFolder)
{
    std::ofstream(app_test::data_file("leak.txt")) << "left behind";
}

TEST(StateLeaks, LeavesTheCurrentDocumentModified)
{
    GetCurrentDocument()->m_modified = TRUE;
}

TEST(StateLeaks, LeavesAnotherCurrentContact)
{
    GetCurrentContact()->id = 7;
}

TEST(StateLeaks, LeavesAnotherContactSource)
{
    g_ContactTyp = g_ContactTyp + 1;
}

TEST(StateLeaks, LeavesAnotherLanguage)
{
    SetCurrentLanguage(GetCurrentLanguage() + 1);
}

TEST(StateLeaks, LeavesAnotherDateFormat)
{
    SetDateFormatCode(GetDateFormatCode() + 1);
}

TEST(StateLeaks, LeavesAThemeColourChanged)
{
    ThemeColors[0] ^= RGB(1, 0, 0);
}

TEST(StateLeaks, LeavesAStationeryRenamed)
{
    GetPapier(2)->m_name = "Rechnungen";
}

TEST(StateLeaks, LeavesAPostedMessage)
{
    // A thread gets its queue with its first message call.
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
}

TEST(StateLeaks, LeavesAQuitMessage)
{
    PostQuitMessage(3);
}

TEST(StateLeaks, LeavesAScriptStepPending)
{
    platform::user::script::then([] {});
}

TEST(StateLeaks, LeavesAnotherWorkArea)
{
    platform::user::PrimaryMonitor monitor = platform::user::primary_monitor();
    monitor.work_area.bottom -= 1;
    platform::user::set_primary_monitor(monitor);
}

} // namespace
