/*
 * Drives CTabEditDlg modally through a scripted message queue. Each case types a position into the
 * edit field, posts OK and checks whether the dialog closes with that position. A refused entry
 * raises a message box, whose first button is clicked. The script then records where focus and the
 * selection landed, and Escape cancels the dialog. Script steps are queued before DoModal and run
 * inside its loop, in the order they were queued.
 */
#include "app/documents/tab_edit_dlg.h"

#include <gtest/gtest.h>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/uni_box_probe.h"

namespace {
namespace tab_edit_dlg_test {
namespace {

namespace script = platform::user::script;
using uni_box_probe::BoxSeen;
using uni_box_probe::CaptureWhenOpen;
using uni_box_probe::ClickItem;

// Reads at most 255 characters plus the terminator. ReleaseBuffer then takes the length from the
// terminator that GetDlgItemText wrote.
CString ItemText(HWND hDlg, int nID)
{
    CString strText;
    ::GetDlgItemText(hDlg, nID, strText.GetBuffer(256), 256);
    strText.ReleaseBuffer();
    return strText;
}

class TabEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test runs on the virtual clock until TearDown switches back to the real one.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
    }
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        platform::base::use_real_clock();
    }
    /// Message boxes run on the application's thread, which is the test's.
    CWinApp m_app {"Textverarbeitung"};
};

TEST_F(TabEditDlgTest, AcceptsOnlyPositionsTheRulerCanShow)
{
    struct Case {
        const char* typed;
        bool accepted;
        int position; ///< after OK
    };
    // Positions 2 and 208 are accepted, with or without the mm unit. The entries 1, 209 and a
    // non-number are refused.
    const Case cases[] = {
        {"1", false, 0}, {"2", true, 2}, {"208 mm", true, 208}, {"209", false, 0}, {"abc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CTabEditDlg dlg;
        // The dialog must first show this value as "40 mm", which the first script step records
        // before overwriting the field.
        dlg.m_position = 40;
        CString strShown;
        BoxSeen box;
        HWND hFocusAfterBox = nullptr;
        DWORD dwSelection = 0;
        int nTextLength = -1;
        bool bFocusOnEdit = false;
        // This runs once the dialog is up: it captures the initial text, then types the case's
        // entry.
        script::then([&] {
            const HWND hDlg = dlg.m_hWnd;
            strShown = ItemText(hDlg, IDC_TAB_POSITION);
            ::SetDlgItemTextA(hDlg, IDC_TAB_POSITION, c.typed);
        });
        // Posting rather than sending lets the dialog's own loop handle OK after the typing step.
        script::then([&] { dlg.PostMessage(WM_COMMAND, IDOK); });
        if (!c.accepted) {
            // Only refused entries open the box. Its text is captured and its first button closes
            // it.
            CaptureWhenOpen(box);
            ClickItem(uni_box_probe::kButtonIds[0]);
            // One idle turn for the box's loop to end.
            script::then([] {});
            script::then([&] {
                hFocusAfterBox = ::GetFocus();
                const HWND hEdit = ::GetDlgItem(dlg.m_hWnd, IDC_TAB_POSITION);
                // IsChild also counts focus on a child window of the edit field as focus on the
                // field.
                bFocusOnEdit = hFocusAfterBox == hEdit || ::IsChild(hEdit, hFocusAfterBox);
                nTextLength = ::GetWindowTextLengthA(hFocusAfterBox);
                // EM_GETSEL packs the start into the low word and the end into the high word. Both
                // are checked below against the length of the focused text.
                dwSelection = static_cast<DWORD>(::SendMessageA(hFocusAfterBox, EM_GETSEL, 0, 0));
            });
            // Escape then dismisses the dialog itself, so DoModal returns IDCANCEL for refused
            // entries.
            script::press_key(VK_ESCAPE);
        }
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(strShown, "40 mm");
        EXPECT_EQ(nResult, c.accepted ? IDOK : IDCANCEL);
        if (c.accepted) {
            EXPECT_EQ(dlg.m_position, c.position);
            continue;
        }
        // Only the start of the message is matched, so the rest of its wording may change.
        EXPECT_NE(box.view.Find("Position ung"), -1) << box.view.GetString();
        EXPECT_TRUE(bFocusOnEdit);
        EXPECT_EQ(LOWORD(dwSelection), 0);
        EXPECT_EQ(HIWORD(dwSelection), nTextLength) << "the whole entry is selected";
    }
}

} // namespace

} // namespace tab_edit_dlg_test
} // namespace
