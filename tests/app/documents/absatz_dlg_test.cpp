/*
 * Drives the paragraph dialog CAbsatzDlg through a queue of scripted steps that run while DoModal
 * is open. Tabs are added, changed and deleted through the tab dialog, the list is snapshotted
 * after chosen steps, and the margins are edited. After OK the test compares the snapshots with
 * m_tabs. The snapshots must list tabs by numeric position, while the five slots of m_tabs keep
 * the order of entry and mark a free slot with -1.
 */
#include "app/documents/absatz_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/standard_classes.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace absatz_dlg_test {
namespace {

namespace script = platform::user::script;

class AbsatzDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is virtual during each test and real again in TearDown. The standard control
        // classes must be registered before the dialog can create its list and its edits.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
    }
    void TearDown() override { platform::base::use_real_clock(); }

    /// The rows of the tab list, top to bottom.
    std::vector<CString> Rows() const
    {
        std::vector<CString> rows;
        const HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ABSATZ_TABS);
        const int nCount = static_cast<int>(::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i) {
            // 64 chars is ample for a row such as "120 mm".
            char szText[64] = {};
            LVITEMA item {};
            item.iSubItem = 0;
            item.pszText = szText;
            item.cchTextMax = sizeof(szText);
            ::SendMessageA(hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            rows.emplace_back(szText);
        }
        return rows;
    }
    bool Enabled(int nID) const { return ::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, nID)) != FALSE; }
    CString Text(int nID) const
    {
        char szText[64] = {};
        ::GetDlgItemTextA(dlg.m_hWnd, nID, szText, sizeof(szText));
        return szText;
    }

    /// Scripts a command of the paragraph dialog answered by a tab dialog given the position.
    void TabCommand(int nID, const char* position)
    {
        // There are two queued steps: the click is posted, and the next step runs once the tab
        // dialog is active, types the bare number and confirms it.
        script::then([this, nID] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED)); });
        script::then([position] {
            const HWND hTabDlg = ::GetActiveWindow();
            ::SetDlgItemTextA(hTabDlg, IDC_TAB_POSITION, position);
            ::PostMessageA(hTabDlg, WM_COMMAND, IDOK, 0);
        });
    }
    void Check(std::function<void()> check) { script::then(std::move(check)); }
    void SelectRow(int nRow)
    {
        script::then([this, nRow] {
            LVITEMA item {};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            // The row is made selected and focused together, as a click would leave it, and that
            // enables Change and Delete.
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            ::SendMessageA(::GetDlgItem(dlg.m_hWnd, IDC_ABSATZ_TABS), LVM_SETITEMSTATE, static_cast<WPARAM>(nRow),
                           reinterpret_cast<LPARAM>(&item));
        });
    }

    CWinApp m_app {"Textverarbeitung"};
    CAbsatzDlg dlg;
};

TEST_F(AbsatzDlgTest, TabsKeepTheirSlotsAndListByPosition)
{
    // Slot 0 is filled before DoModal, so the list opens with the one row "120 mm".
    dlg.m_tabs[0] = 120;
    dlg.m_alignment = CAbsatzDlg::ALIGN_CENTER;
    dlg.m_leftMm = 20;
    dlg.m_rightMm = 15;
    std::vector<std::vector<CString>> seen;
    // note queues a snapshot of the rows for that point in the script; it does not take one at
    // once.
    const auto note = [&] { Check([&] { seen.push_back(Rows()); }); };

    Check([&] {
        EXPECT_EQ(Text(IDC_ABSATZ_LEFT), "20 mm");
        EXPECT_EQ(Text(IDC_ABSATZ_ALIGNMENT), "Zentriert");
        EXPECT_TRUE(Enabled(IDC_ABSATZ_ADD));
        // With no row selected, Change and Delete start out disabled.
        EXPECT_FALSE(Enabled(IDC_ABSATZ_CHANGE));
        EXPECT_FALSE(Enabled(IDC_ABSATZ_DELETE));
    });
    TabCommand(IDC_ABSATZ_ADD, "50");
    TabCommand(IDC_ABSATZ_ADD, "30");
    note();
    TabCommand(IDC_ABSATZ_ADD, "100");
    note();
    TabCommand(IDC_ABSATZ_ADD, "8");
    Check([&] {
        seen.push_back(Rows());
        EXPECT_FALSE(Enabled(IDC_ABSATZ_ADD)) << "five tabs fill every slot";
        EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("absatz-dialog.png").c_str()));
    });
    // "30 mm" is the second row; it becomes 200 and moves to the end, still selected.
    SelectRow(1);
    Check([&] { EXPECT_TRUE(Enabled(IDC_ABSATZ_CHANGE)); });
    TabCommand(IDC_ABSATZ_CHANGE, "200");
    Check([&] {
        seen.push_back(Rows());
        const HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ABSATZ_TABS);
        // Asking for the next selected item after -1 gives the first selected row: 4, the last
        // one.
        EXPECT_EQ(::SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4);
    });
    // Delete the first row, "8 mm".
    SelectRow(0);
    script::then([this] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ABSATZ_DELETE, BN_CLICKED)); });
    note();
    Check([&] {
        // Deleting freed a slot, so Add is enabled again.
        EXPECT_TRUE(Enabled(IDC_ABSATZ_ADD));
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_ABSATZ_LEFT, "25");
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_ABSATZ_RIGHT, "99999");
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_ABSATZ_RIGHT));
    });
    // Moving the focus from the left edit to the right one formatted the left value; moving it
    // back formats the right one.
    Check([&] {
        EXPECT_EQ(Text(IDC_ABSATZ_LEFT), "25 mm") << "leaving the edit shows the unit";
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_ABSATZ_LEFT));
    });
    Check([&] {
        EXPECT_EQ(Text(IDC_ABSATZ_RIGHT), "210 mm") << "margins stay on the page";
        dlg.PostMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);

    using Rows = std::vector<CString>;
    // Three note calls and two direct snapshots make five.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (Rows {"30 mm", "50 mm", "120 mm"}));
    EXPECT_EQ(seen[1], (Rows {"30 mm", "50 mm", "100 mm", "120 mm"})) << "by number, not by text";
    EXPECT_EQ(seen[2], (Rows {"8 mm", "30 mm", "50 mm", "100 mm", "120 mm"}));
    EXPECT_EQ(seen[3], (Rows {"8 mm", "50 mm", "100 mm", "120 mm", "200 mm"}));
    EXPECT_EQ(seen[4], (Rows {"50 mm", "100 mm", "120 mm", "200 mm"}));
    // 120 was preset in slot 0, then 50, 30, 100 and 8 took slots 1 to 4. The change turned the 30
    // in slot 2 into 200, and the delete freed slot 4.
    EXPECT_EQ(std::vector<int>(std::begin(dlg.m_tabs), std::end(dlg.m_tabs)),
              (std::vector<int> {120, 50, 200, 100, -1})) << "slots in the order of entry";
    EXPECT_EQ(dlg.m_alignment, CAbsatzDlg::ALIGN_CENTER);
    EXPECT_EQ(dlg.m_leftMm, 25);
    EXPECT_EQ(dlg.m_rightMm, 210);
}

} // namespace

} // namespace absatz_dlg_test
} // namespace
