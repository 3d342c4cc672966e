/*
 * Tests the controls gallery against the controls the platform layer creates, with the gallery's
 * resource module made current for each test. One test checks that the template and the controls'
 * owners produce fifteen window classes. Others check the pixels the owner-drawn code and image
 * lists paint, and the state the template styles and fill code leave behind. A scripted user
 * session, run inside DoModal, is checked against the dialog's log with ContainsInOrder. The last
 * test checks that a template naming an unregistered class produces no dialog and leaves the owner
 * enabled and alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "tests/platform/mfc/controls_gallery_dialog.h"
#include "tests/platform/mfc/dialog_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace controls_gallery_test {
namespace {

using dialog_fixture::DialogTestBase;
using dialog_fixture::TextOf;
namespace script = platform::user::script;

// A copy of the dialog file's helper; it returns an empty string if the call fails, and truncates
// names past 63 characters.
std::string ClassOf(HWND hWnd)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

POINT CentreOf(const RECT& rc)
{
    // Integer halves of the rectangle's edges, used as click and probe points.
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

RECT ClientOf(HWND hWnd)
{
    RECT rc {};
    ::GetClientRect(hWnd, &rc);
    return rc;
}

/// The gallery's template is a module of its own, made the resource module while a test runs,
/// as a program whose resources are elsewhere does.
class ControlsGalleryTest : public DialogTestBase {
protected:
    void SetUp() override
    {
        DialogTestBase::SetUp();
        // The module must already be loaded; if not, the assertion stops SetUp before the resource
        // handle is switched.
        HINSTANCE hGallery = ::GetModuleHandleA("controls_gallery");
        ASSERT_NE(hGallery, nullptr);
        AfxSetResourceHandle(hGallery);
    }

    void TearDown() override
    {
        // The resource handle is reset so later tests don't load from the gallery module.
        AfxSetResourceHandle(nullptr);
        DialogTestBase::TearDown();
    }

    /// The gallery as a shown modeless dialog.
    void Open(CControlsGalleryDialog& dlg)
    {
        // Create runs OnInitDialog, so by the time the window is shown and painted, logging is
        // already on.
        ASSERT_TRUE(dlg.Create(CControlsGalleryDialog::IDD, Owner()));
        dlg.ShowWindow(SW_SHOW);
        platform::user::paint_and_present();
    }

    static HWND Item(const CDialog& dlg, UINT nID) { return ::GetDlgItem(dlg.m_hWnd, int(nID)); }
};

/// Whether every line of expected appears in log, in this order, other lines between allowed.
::testing::AssertionResult ContainsInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected)
{
    // The search resumes after each match, so expected lines must appear in order, with other
    // lines allowed between them.
    auto next = log.begin();
    for (const std::string& line : expected) {
        next = std::find(next, log.end(), line);
        if (next == log.end()) {
            std::string all;
            for (const std::string& logged : log)
                all += "\n  " + logged;
            // On failure the whole log is printed, one line per logged entry, after the line that
            // wasn't found.
            return ::testing::AssertionFailure() << "missing or out of order: \"" << line << "\"; the log:" << all;
        }
        ++next;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ControlsGalleryTest, TheTemplateAndTheOwnersMakeAllFifteenClasses)
{
    CControlsGalleryDialog dlg;
    Open(dlg);

    struct Case {
        UINT nID;
        const char* pszClass;
    };
    const Case cases[] = {
        {IDC_GALLERY_PUSH, "Button"},       {IDC_GALLERY_OWNER_BUTTON, "Button"},
        {IDC_GALLERY_TEXT, "Static"},       {IDC_GALLERY_BITMAP, "Static"},
        {IDC_GALLERY_EDIT, "Edit"},         {IDC_GALLERY_PASSWORD, "Edit"},
        {IDC_GALLERY_LIST, "ListBox"},      {IDC_GALLERY_DROPLIST, "ComboBox"},
        {IDC_GALLERY_COMBO, "ComboBox"},    {IDC_GALLERY_SCROLL, "ScrollBar"},
        {IDC_GALLERY_REPORT, "SysListView32"}, {IDC_GALLERY_OWNERDATA, "SysListView32"},
        {IDC_GALLERY_ICONS, "SysListView32"}, {IDC_GALLERY_PROGRESS, "msctls_progress32"},
        {IDC_GALLERY_TABS, "SysTabControl32"}, {IDC_GALLERY_REBAR, "ReBarWindow32"},
        {IDC_GALLERY_STATUS, "msctls_statusbar32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CControlsGalleryDialog::Name(c.nID));
        // The owner-drawn button is still of class "Button"; only its drawing is handled by its
        // object.
        EXPECT_EQ(ClassOf(Item(dlg, c.nID)), c.pszClass);
    }
    // The toolbar lives in the rebar's band.
    EXPECT_EQ(ClassOf(dlg.m_wndToolBar.m_hWnd), "ToolbarWindow32");
    // FillBars moved the toolbar into the rebar, so its parent is the rebar rather than the
    // dialog.
    EXPECT_EQ(::GetParent(dlg.m_wndToolBar.m_hWnd), dlg.m_wndRebar.m_hWnd);

    // The three classes no template names come from their owners.
    const auto hWndHeader = reinterpret_cast<HWND>(::SendMessageA(Item(dlg, IDC_GALLERY_REPORT), LVM_GETHEADER, 0, 0));
    EXPECT_EQ(ClassOf(hWndHeader), "SysHeader32");
    const auto hWndTips = reinterpret_cast<HWND>(dlg.m_wndToolBar.SendMessage(TB_GETTOOLTIPS));
    EXPECT_EQ(ClassOf(hWndTips), "tooltips_class32");
    // The drop-down list's popup only exists on screen while the list is dropped, so it is opened,
    // found at its centre, and closed again.
    dlg.m_wndDropList.ShowDropDown(TRUE);
    RECT rcDropped {};
    dlg.m_wndDropList.GetDroppedControlRect(&rcDropped);
    const HWND hWndPopup = ::WindowFromPoint(CentreOf(rcDropped));
    EXPECT_EQ(ClassOf(hWndPopup), "ComboLBox");
    dlg.m_wndDropList.ShowDropDown(FALSE);

    // The set is seeded with the tooltip and popup classes found above, so it matches all fifteen
    // classes whether or not enumerating the dialog's descendants reaches those two windows.
    std::set<std::string> classes = {ClassOf(hWndTips), ClassOf(hWndPopup)};
    ::EnumChildWindows(
        dlg.m_hWnd,
        [](HWND hWnd, LPARAM lParam) {
            reinterpret_cast<std::set<std::string>*>(lParam)->insert(ClassOf(hWnd));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&classes));
    const std::set<std::string> expected = {
        "Button",          "Static",           "Edit",         "ListBox",         "ComboBox",
        "ComboLBox",       "ScrollBar",        "SysListView32", "SysHeader32",     "msctls_progress32",
        "SysTabControl32", "ToolbarWindow32",  "ReBarWindow32", "msctls_statusbar32", "tooltips_class32",
    };
    EXPECT_EQ(classes, expected);
    dlg.DestroyWindow();
}

TEST_F(ControlsGalleryTest, OwnerDrawnItemsAndImagesShowWhatTheirCodePaints)
{
    CControlsGalleryDialog dlg;
    Open(dlg);

    // Owner-drawn button and static: the subclass objects got the drawing, with their structures.
    EXPECT_EQ(ProbePixel(dlg.m_wndOwnerButton.m_hWnd, 3, 3), CGalleryOwnerButton::crFace);
    EXPECT_EQ(dlg.m_wndOwnerButton.m_lastDraw.CtlType, UINT(ODT_BUTTON));
    EXPECT_EQ(dlg.m_wndOwnerButton.m_lastDraw.CtlID, UINT(IDC_GALLERY_OWNER_BUTTON));
    EXPECT_EQ(dlg.m_wndOwnerButton.m_lastDraw.itemAction, UINT(ODA_DRAWENTIRE));
    EXPECT_EQ(ProbePixel(dlg.m_wndOwnerStatic.m_hWnd, 3, 3), CGalleryOwnerStatic::crFace);
    EXPECT_EQ(dlg.m_wndOwnerStatic.m_lastDraw.CtlType, UINT(ODT_STATIC));
    EXPECT_EQ(dlg.m_wndOwnerStatic.m_lastDraw.hwndItem, dlg.m_wndOwnerStatic.m_hWnd);

    // The bitmap static shows the swatches from its own template's module, left to right.
    const HWND hWndBitmap = Item(dlg, IDC_GALLERY_BITMAP);
    EXPECT_NE(::SendMessageA(hWndBitmap, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // The swatches sit side by side, so x 2 is in the first (red) swatch and x 18 in the second
    // (green) one.
    EXPECT_EQ(ProbePixel(hWndBitmap, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(ProbePixel(hWndBitmap, 18, 8), RGB(0, 160, 0));

    // The owner-drawn report measured its rows through the object and drew each one there.
    EXPECT_GE(dlg.m_wndReport.m_nMeasures, 1);
    // At least one draw per visible row shows that every row on the page was painted through the
    // object.
    EXPECT_GE(dlg.m_wndReport.m_nDraws, dlg.m_wndReport.GetCountPerPage());
    for (int nItem : {0, 1}) {
        SCOPED_TRACE(nItem);
        CRect rcRow;
        ASSERT_TRUE(dlg.m_wndReport.GetItemRect(nItem, &rcRow, LVIR_BOUNDS));
        EXPECT_EQ(rcRow.Height(), int(CGalleryReport::nRowHeight));
        // x 80 lies inside the first column (90 wide), so the probe reads the stripe colour rather
        // than text; row 0 is even and row 1 odd.
        EXPECT_EQ(ProbePixel(dlg.m_wndReport.m_hWnd, rcRow.left + 80, rcRow.top + 2),
                  nItem == 0 ? CGalleryReport::crEvenRow : CGalleryReport::crOddRow);
    }

    // Images of one list in two controls: the icon view's items and the toolbar's buttons.
    struct Swatch {
        int nItem;
        COLORREF cr;
    };
    // Icon items 0 and 1 use images 0 and 1 of the shared list.
    for (const Swatch& icon : {Swatch {0, RGB(255, 0, 0)}, Swatch {1, RGB(0, 160, 0)}}) {
        SCOPED_TRACE(icon.nItem);
        CRect rcIcon;
        ASSERT_TRUE(dlg.m_wndIcons.GetItemRect(icon.nItem, &rcIcon, LVIR_ICON));
        EXPECT_EQ(ProbePixel(dlg.m_wndIcons.m_hWnd, rcIcon.CenterPoint().x, rcIcon.CenterPoint().y), icon.cr);
    }
    for (const Swatch& button : {Swatch {0, RGB(255, 0, 0)}, Swatch {2, RGB(0, 0, 255)}}) {
        SCOPED_TRACE(button.nItem);
        RECT rcButton {};
        ASSERT_TRUE(dlg.m_wndToolBar.SendMessage(TB_GETITEMRECT, WPARAM(button.nItem), reinterpret_cast<LPARAM>(&rcButton)));
        const POINT ptButton = CentreOf(rcButton);
        EXPECT_EQ(ProbePixel(dlg.m_wndToolBar.m_hWnd, ptButton.x, ptButton.y), button.cr);
    }

    // The progress bar at 40 of 100: filled at a fifth of its width, empty at four fifths.
    const RECT rcProgress = ClientOf(dlg.m_wndProgress.m_hWnd);
    const int nMiddle = rcProgress.bottom / 2;
    // 40 of 100 fills the first 40% of the bar, so a fifth of the width is filled and four fifths
    // is not.
    EXPECT_EQ(ProbePixel(dlg.m_wndProgress.m_hWnd, rcProgress.right / 5, nMiddle), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ProbePixel(dlg.m_wndProgress.m_hWnd, rcProgress.right * 4 / 5, nMiddle), ::GetSysColor(COLOR_BTNFACE));

    // Renders the whole dialog to a PNG artifact for inspection.
    EXPECT_TRUE(RenderToPng(dlg.m_hWnd, test_support::artifact_path("controls-gallery.png").c_str()));
    dlg.DestroyWindow();
}

TEST_F(ControlsGalleryTest, ControlsAnswerAsTheirTemplateStylesAndOwnersMakeThem)
{
    CControlsGalleryDialog dlg;
    Open(dlg);

    // The password edit's style makes it report '*' as its masking character.
    EXPECT_EQ(::SendMessageA(Item(dlg, IDC_GALLERY_PASSWORD), EM_GETPASSWORDCHAR, 0, 0), '*');
    EXPECT_EQ(::SendMessageA(Item(dlg, IDC_GALLERY_MULTILINE), EM_GETLINECOUNT, 0, 0), 2);
    // Only the editable combo has an edit field of its own.
    EXPECT_EQ(ClassOf(::GetWindow(dlg.m_wndCombo.m_hWnd, GW_CHILD)), "Edit");
    EXPECT_EQ(::GetWindow(dlg.m_wndDropList.m_hWnd, GW_CHILD), nullptr);
    // The owner-data list asks the dialog for every text.
    EXPECT_STREQ(dlg.m_wndOwnerData.GetItemText(57, 0), "Line 57");
    EXPECT_EQ(dlg.m_wndOwnerData.GetItemCount(), CControlsGalleryDialog::nOwnerDataRows);
    // The report's header took its widths from the columns.
    RECT rcColumn {};
    ASSERT_TRUE(dlg.m_wndReport.GetHeaderCtrl()->GetItemRect(1, &rcColumn));
    // Column 1 was inserted 70 pixels wide, and the header item has the same width.
    EXPECT_EQ(rcColumn.right - rcColumn.left, 70);
    // The toolbar registered a tool per button with its tooltip control.
    const auto hWndTips = reinterpret_cast<HWND>(dlg.m_wndToolBar.SendMessage(TB_GETTOOLTIPS));
    // One tool per button, for the three buttons added in FillBars.
    EXPECT_EQ(::SendMessageA(hWndTips, TTM_GETTOOLCOUNT, 0, 0), 3);
    // The status bar and the rebar placed themselves along the dialog's bottom and top edges.
    const RECT rcDialog = ClientOf(dlg.m_hWnd);
    CRect rcStatus;
    dlg.m_wndStatus.GetWindowRect(&rcStatus);
    dlg.ScreenToClient(&rcStatus);
    EXPECT_EQ(rcStatus.bottom, rcDialog.bottom);
    // The status bar spans the full client width and sits at the bottom edge of the client area.
    EXPECT_EQ(rcStatus.Width(), rcDialog.right);
    CRect rcRebar;
    dlg.m_wndRebar.GetWindowRect(&rcRebar);
    dlg.ScreenToClient(&rcRebar);
    EXPECT_EQ(rcRebar.top, 0);
    EXPECT_EQ(rcRebar.Width(), rcDialog.right);
    EXPECT_EQ(dlg.m_wndRebar.SendMessage(RB_GETBANDCOUNT), 1);
    dlg.DestroyWindow();
}

TEST_F(ControlsGalleryTest, AScriptedSessionIsLoggedInOrder)
{
    // A modal dialog this time; the script steps queued below run inside its message loop once
    // DoModal starts.
    CControlsGalleryDialog dlg(Owner());
    std::string strEdit;
    const auto click_centre = [&](UINT nID) {
        // nID is captured by value because the step runs later, after click_centre's own parameter
        // is gone.
        script::then([&dlg, nID] {
            const HWND hWnd = Item(dlg, nID);
            script::click(hWnd, CentreOf(ClientOf(hWnd)));
        });
    };
    click_centre(IDC_GALLERY_CHECK);
    click_centre(IDC_GALLERY_RADIO2);
    click_centre(IDC_GALLERY_EDIT);
    // Typed into the edit focused by the previous click; the same bytes are expected back in
    // strEdit.
    script::type_text("Gr\xFC\xDF" "e \x80");
    script::then([&] {
        RECT rcRow {};
        dlg.m_wndList.GetItemRect(2, &rcRow);
        script::click(dlg.m_wndList.m_hWnd, CentreOf(rcRow));
    });
    // Focus is set directly so the two Down presses change the drop list's selection, logged as
    // sel 1 and then sel 2.
    script::then([&] { dlg.m_wndDropList.SetFocus(); });
    script::press_key(VK_DOWN);
    script::press_key(VK_DOWN);
    script::then([&] {
        CRect rcRow;
        dlg.m_wndReport.GetItemRect(3, &rcRow, LVIR_LABEL);
        script::click(dlg.m_wndReport.m_hWnd, rcRow.CenterPoint());
        // The click selects and focuses row 3; the double click on the same point follows it.
        script::double_click(dlg.m_wndReport.m_hWnd, rcRow.CenterPoint());
    });
    script::then([&] {
        RECT rcTab {};
        dlg.m_wndTabs.SendMessage(TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcTab));
        script::click(dlg.m_wndTabs.m_hWnd, CentreOf(rcTab));
    });
    script::then([&] {
        // The right arrow of the horizontal bar.
        const RECT rcBar = ClientOf(dlg.m_wndScroll.m_hWnd);
        // Three pixels from the right edge lands on the right arrow, one line step, so the
        // position goes from 0 to 1.
        script::click(dlg.m_wndScroll.m_hWnd, {rcBar.right - 3, rcBar.bottom / 2});
    });
    script::then([&] {
        RECT rcButton {};
        dlg.m_wndToolBar.SendMessage(TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcButton));
        script::click(dlg.m_wndToolBar.m_hWnd, CentreOf(rcButton));
    });
    script::then([&] { dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_GALLERY_PUSH)); });
    script::press_key(VK_SPACE);
    // The text is read before Esc, because the edit is destroyed when DoModal returns.
    script::then([&] { strEdit = TextOf(Item(dlg, IDC_GALLERY_EDIT)); });
    script::press_key(VK_ESCAPE);

    // Esc clicks the template's Cancel button, and its command ends the modal loop with IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(strEdit, "Gr\xFC\xDF" "e \x80");
    EXPECT_TRUE(ContainsInOrder(dlg.GetLog(), {
        "check BN_CLICKED",
        "radio2 BN_CLICKED",
        "edit EN_SETFOCUS",
        "edit EN_UPDATE",
        "edit EN_CHANGE",
        "list LBN_SELCHANGE sel 2",
        "droplist CBN_SETFOCUS",
        "droplist CBN_SELCHANGE sel 1",
        "droplist CBN_SELCHANGE sel 2",
        "report NM_SETFOCUS",
        "report LVN_ITEMCHANGED item 3 state 0x3 was 0x0",
        "report NM_CLICK item 3",
        "report NM_DBLCLK item 3",
        "tabs TCN_SELCHANGING",
        "tabs TCN_SELCHANGE sel 1",
        "scroll SB_LINERIGHT 1",
        "scroll SB_ENDSCROLL 1",
        "tool-green BN_CLICKED",
        "push BN_CLICKED",
        // Esc clicks the Cancel button the template has.
        "cancel BN_CLICKED",
    }));
    // What painting asks for never reaches the log, though the toolbar and lists repainted.
    const std::string strCustomDraw = " " + std::to_string(int(NM_CUSTOMDRAW));
    // A logged custom draw would end in " " plus its signed code; min keeps substr valid for lines
    // shorter than that suffix.
    for (const std::string& line : dlg.GetLog())
        EXPECT_NE(line.substr(line.size() - std::min(line.size(), strCustomDraw.size())), strCustomDraw) << line;
}

TEST_F(ControlsGalleryTest, ATemplateNamingAnUnregisteredClassMakesNoDialog)
{
    // Both templates are expected to fail the same way, as the loop runs each through both the
    // modal and the modeless path.
    for (UINT nIDTemplate : {UINT(IDD_GALLERY_UNKNOWN_CLASS), UINT(IDD_GALLERY_MISSPELT_CLASS)}) {
        SCOPED_TRACE(nIDTemplate);
        CDialog modal(nIDTemplate, Owner());
        // DoModal returns -1 when the dialog can't be created.
        EXPECT_EQ(modal.DoModal(), -1);
        CDialog modeless;
        EXPECT_FALSE(modeless.Create(nIDTemplate, Owner()));
        EXPECT_EQ(modeless.GetSafeHwnd(), nullptr);
        // A failed modal attempt must still re-enable the owner it disabled.
        EXPECT_TRUE(::IsWindowEnabled(m_hWndOwner));
        // Nothing of the half-made dialog stays behind: the owner is again the only window.
        std::vector<HWND> windows;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lParam) {
                // Only visible windows on this thread are collected, so the owner should be the
                // only entry.
                if (::IsWindowVisible(hWnd))
                    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&windows));
        EXPECT_EQ(windows, std::vector<HWND>{m_hWndOwner});
    }
}

} // namespace

} // namespace controls_gallery_test
} // namespace
