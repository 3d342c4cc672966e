/*
 * Tests the find dialog on its own: the OK caption, which controls are enabled and visible for
 * given shared search values and first-of-run flag, and what the dialog stores when it is closed
 * with replace all. Each test queues script steps that run inside DoModal's message loop; they
 * inspect the live dialog and then post the command that ends it. The shared values are reset
 * around each test, and the virtual clock is swapped back for the real one in TearDown.
 */
#include "app/documents/text_suchen_dlg.h"

#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace text_suchen_dlg_test {
namespace {

namespace script = platform::user::script;

class TextSuchenDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        GetTextSearchValues() = TextSearchValues();
    }
    void TearDown() override
    {
        GetTextSearchValues() = TextSearchValues();
        platform::base::use_real_clock();
    }

    /// What the open dialog shows.
    struct Seen {
        CString ok;
        bool okEnabled = false;
        bool allVisible = false;
        bool allEnabled = false;
        bool replacementEnabled = false;
        bool operator==(const Seen&) const = default;
    };
    // Raw Win32 calls read from the live dialog handle, so this only works while the dialog is
    // open.
    static Seen Look(const CDialog& dlg)
    {
        Seen seen;
        char szText[64] = {};
        ::GetDlgItemTextA(dlg.m_hWnd, IDOK, szText, sizeof(szText));
        seen.ok = szText;
        seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDOK)) != FALSE;
        seen.allVisible = ::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, IDC_SEARCH_REPLACE_ALL)) != FALSE;
        seen.allEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_SEARCH_REPLACE_ALL)) != FALSE;
        seen.replacementEnabled = ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, IDC_SEARCH_REPLACEMENT)) != FALSE;
        return seen;
    }

    CWinApp m_app {"Textverarbeitung"};
};

TEST_F(TextSuchenDlgTest, ShowsWhatTheValuesAllow)
{
    struct Case {
        const char* name;
        const char* search;
        BOOL replace;
        BOOL first;
        Seen seen;
    };
    // OK reads "Ersetzen" only in a later dialog of a replace run. An empty search disables OK and
    // replace all. Replace all is shown, and the replacement field enabled, only when replace is
    // set.
    const Case cases[] = {
        {"search only", "Herr", FALSE, FALSE, {"Suchen", true, false, true, false}},
        {"first dialog of a replace run", "Herr", TRUE, TRUE, {"Suchen", true, true, true, true}},
        {"later dialog of a replace run", "Herr", TRUE, FALSE, {"Ersetzen", true, true, true, true}},
        {"nothing to search for", "", TRUE, FALSE, {"Ersetzen", false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetTextSearchValues().m_strSearch = c.search;
        GetTextSearchValues().m_bReplace = c.replace;
        CTextSuchenDlg dlg;
        dlg.m_first = c.first;
        Seen seen;
        // The step runs inside DoModal, and posting IDCANCEL ends it.
        script::then([&] {
            seen = Look(dlg);
            dlg.PostMessage(WM_COMMAND, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen, c.seen);
    }
}

TEST_F(TextSuchenDlgTest, FollowsTheEntriesAndEndsWithReplaceAll)
{
    CTextSuchenDlg dlg;
    dlg.m_first = FALSE;
    Seen empty, typed, switched;
    // The steps run in order. Each one changes the dialog, by typing or clicking, for the next one
    // to see.
    script::then([&] {
        empty = Look(dlg);
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_SEARCH_TEXT, "Herr");
    });
    script::then([&] {
        typed = Look(dlg);
        const HWND hSwitch = ::GetDlgItem(dlg.m_hWnd, IDC_SEARCH_REPLACE);
        RECT rc {};
        ::GetClientRect(hSwitch, &rc);
        // The click lands 5 pixels in and halfway down the switch.
        script::click(hSwitch, POINT {5, rc.bottom / 2});
    });
    script::then([&] {
        switched = Look(dlg);
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_SEARCH_REPLACEMENT, "Herrn");
        EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("text-suchen-dialog.png").c_str()));
        // Clicking replace all closes the dialog with IDOK, sets m_replaceAll and stores the
        // entries in the shared values.
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH_REPLACE_ALL, BN_CLICKED));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(empty, (Seen {"Suchen", false, false, false, false}));
    EXPECT_EQ(typed, (Seen {"Suchen", true, false, true, false}));
    EXPECT_EQ(switched, (Seen {"Ersetzen", true, true, true, true}));
    EXPECT_TRUE(dlg.m_replaceAll);
    EXPECT_EQ(GetTextSearchValues().m_strSearch, "Herr");
    EXPECT_EQ(GetTextSearchValues().m_strReplacement, "Herrn");
    EXPECT_TRUE(GetTextSearchValues().m_bReplace);
}

} // namespace

} // namespace text_suchen_dlg_test
} // namespace
