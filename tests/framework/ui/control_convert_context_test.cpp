#include "framework/ui/control_convert_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/x_font.h"
#include "platform/mfc/mfc.h"
#include "resources/resource.h"
#include "tests/framework/ui/dialog_gallery_fixture.h"

namespace {

using dialog_gallery::ClassOf;
using dialog_gallery::ClientRectOf;
using dialog_gallery::RectInParent;
using dialog_fixture::TextOf;

/// The gallery as a plain dialog, so that only ConvertDialogControls changes its items.
class ConvertDialogControlsTest : public dialog_gallery::GalleryTestBase {
protected:
    void Open(CDialog& dlg)
    {
        ASSERT_TRUE(dlg.Create(IDD_DIALOG_GALLERY, Owner()));
        dlg.ShowWindow(SW_SHOW);
    }

    /// A context whose only region is the gallery's content panel.
    static void PanelContext(const CDialog& dlg, ControlConvertContext& context)
    {
        context.Reset();
        context.m_Regions.Add(RectInParent(Item(dlg, IDC_CONTENT_PANEL)));
    }

    static DWORD StyleOf(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)); }
    static DWORD ExStyleOf(HWND hWnd) { return static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE)); }
};

TEST_F(ConvertDialogControlsTest, RowsOfLaterControlsMatchAndLeaveTheirItemsAsTheyWere)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    // Each of these would be a push button by the last row if its own row did not stop it.
    const UINT ids[] = {IDC_DG_AUTOCHECK,  IDC_DG_CHECK,    IDC_DG_3STATE,  IDC_DG_AUTO3STATE, IDC_DG_GROUP,
                        IDC_DG_OPTIONCTRL, IDC_DG_XTOGGLE,  IDC_DG_COLWND,  IDC_DG_COLWND2,    IDC_DG_TAB,
                        IDC_DG_TEXTWND,    IDC_DG_BLUEWND,  IDC_DG_HEADWND, IDC_DG_BUTTONBAR,  IDC_DG_LINE,
                        IDC_DG_GRAYLINE,   IDC_DG_SPIN,     IDC_DG_DROPDOWN, IDC_DG_GROUPBOX};
    struct Before {
        std::string caption;
        DWORD style;
    };
    std::vector<Before> before;
    for (UINT nID : ids)
        before.push_back({TextOf(Item(dlg, nID)), StyleOf(Item(dlg, nID))});

    ControlConvertContext context;
    PanelContext(dlg, context);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    for (std::size_t i = 0; i < std::size(ids); ++i) {
        SCOPED_TRACE(before[i].caption);
        const HWND hItem = Item(dlg, ids[i]);
        EXPECT_EQ(CWnd::FromHandlePermanent(hItem), nullptr);
        EXPECT_EQ(TextOf(hItem), before[i].caption);
        EXPECT_EQ(StyleOf(hItem), before[i].style);
    }
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, ButtonsWithoutIdAndOwnerDrawnButtonsAreNeverConverted)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    ControlConvertContext context;
    PanelContext(dlg, context);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    int nUnnamed = 0;
    for (HWND hChild = ::GetWindow(dlg.m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (ClassOf(hChild) != "Button" || static_cast<WORD>(::GetDlgCtrlID(hChild)) != 0xFFFF)
            continue;
        SCOPED_TRACE(TextOf(hChild));
        ++nUnnamed;
        EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
        EXPECT_NE(StyleOf(hChild) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    }
    EXPECT_EQ(nUnnamed, 2); // the push button and the group box of the template
    EXPECT_EQ(CWnd::FromHandlePermanent(Item(dlg, IDC_DG_OWNERDRAWN)), nullptr);
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, TextStaticsBecomeOwnerDrawnWithTheirOtherBitsKept)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    struct Case {
        UINT nID;
        BOOL bConverted;
    };
    const Case cases[] = {
        {IDC_DG_LEFT, TRUE}, {IDC_DG_CENTER, TRUE}, {IDC_DG_RIGHT, TRUE},
        {IDC_DG_SIMPLE, TRUE}, {IDC_DG_BITMAP, FALSE},
    };
    DWORD before[std::size(cases)] = {};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        before[i] = StyleOf(Item(dlg, cases[i].nID));

    ControlConvertContext context;
    PanelContext(dlg, context);
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].nID);
        const DWORD dwStyle = StyleOf(Item(dlg, cases[i].nID));
        if (cases[i].bConverted) {
            EXPECT_EQ(dwStyle & SS_TYPEMASK, DWORD(SS_OWNERDRAW));
            EXPECT_EQ(dwStyle & ~SS_TYPEMASK, before[i] & ~SS_TYPEMASK);
        } else {
            EXPECT_EQ(dwStyle, before[i]);
        }
    }
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, EditsCombosAndListsTakeTheFrameworkMetrics)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    const CRect rcNotesBefore = RectInParent(Item(dlg, IDC_DG_NOTES));
    const CRect rcNameBefore = RectInParent(Item(dlg, IDC_DG_NAME_EDIT));
    ASSERT_NE(ExStyleOf(Item(dlg, IDC_DG_REPORT)) & WS_EX_CLIENTEDGE, 0u);

    ControlConvertContext context;
    PanelContext(dlg, context);
    constexpr int nTextHeight = 20;
    context.m_TextHeight = nTextHeight;
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));

    // Single-line edits are 14 eighths of the text height high, in place; multi-line edits stay.
    const CRect rcName = RectInParent(Item(dlg, IDC_DG_NAME_EDIT));
    EXPECT_EQ(rcName.Height(), 35);
    EXPECT_EQ(rcName.TopLeft(), rcNameBefore.TopLeft());
    EXPECT_EQ(rcName.Width(), rcNameBefore.Width());
    EXPECT_EQ(RectInParent(Item(dlg, IDC_DG_NOTES)), rcNotesBefore);

    // Combo fields are the text height of the 9-point dialog font plus 4.
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, 90, nullptr);
    for (UINT nID : {IDC_DG_CHOICE_COMBO, IDC_DG_DROPLIST}) {
        SCOPED_TRACE(nID);
        EXPECT_EQ(::SendMessageA(Item(dlg, nID), CB_GETITEMHEIGHT, WPARAM(-1), 0), tm.tmHeight + 4);
    }

    // List boxes and list views lose their edges and get a thin border.
    for (UINT nID : {IDC_DG_LIST, IDC_DG_REPORT}) {
        SCOPED_TRACE(nID);
        EXPECT_EQ(ExStyleOf(Item(dlg, nID)) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        EXPECT_NE(StyleOf(Item(dlg, nID)) & WS_BORDER, 0u);
    }
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, WithoutTextHeightEditsAreFourteenPixelsHigh)
{
    CDialog dlg(IDD_DIALOG_GALLERY, Owner());
    Open(dlg);
    ControlConvertContext context;
    context.Reset();
    EXPECT_TRUE(ConvertDialogControls(&dlg, &context));
    EXPECT_EQ(RectInParent(Item(dlg, IDC_DG_LOW_EDIT)).Height(), 14);
    dlg.DestroyWindow();
}

TEST_F(ConvertDialogControlsTest, MakeControlFlatReplacesEdgesAndBorder)
{
    struct Case {
        DWORD dwStyle;
        DWORD dwExStyle;
        DWORD dwBorder;
    };
    const Case cases[] = {
        {WS_BORDER, WS_EX_CLIENTEDGE, 0},
        {0, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, WS_BORDER},
        {WS_BORDER, 0, WS_BORDER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwBorder);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(c.dwExStyle, "Static", "", WS_POPUP | c.dwStyle, CRect(0, 0, 40, 20), nullptr, 0));
        MakeControlFlat(&wnd, c.dwBorder);
        EXPECT_EQ(wnd.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0u);
        EXPECT_EQ(wnd.GetStyle() & WS_BORDER, c.dwBorder);
        wnd.DestroyWindow();
    }
}

} // namespace
