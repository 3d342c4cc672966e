// CMenu: owner-drawn items measured and drawn by the permanent menu object through the owner
// window's default handlers.

#include "tests/platform/mfc/wnd_spy.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace menu_test_cases {
namespace {

using wnd_spy::calls;
using wnd_spy::record;
using MenuTest = wnd_spy::WndTest;

// The value needs more than 16 bits, so any path that cut the id to a WORD would fail the measure,
// draw and return checks.
constexpr UINT kWideId = 0x12345678; // ids stay 32-bit through the owner-draw messages

// Writes each measure call and the first draw of each item into the shared spy log.
class COwnerDrawnMenu : public CMenu {
public:
    // Every item gets 80 by 20, whatever its id.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override
    {
        record("measure " + std::to_string(lpMeasureItemStruct->itemID));
        lpMeasureItemStruct->itemWidth = 80;
        lpMeasureItemStruct->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        // Only whether it was drawn counts here: the number of repaints is the menu loop's.
        std::string entry = "draw " + std::to_string(lpDrawItemStruct->itemID);
        if (std::find(calls().begin(), calls().end(), entry) == calls().end())
            record(entry);
    }
};

TEST_F(MenuTest, OwnerDrawnItemsGoToThePermanentMenuHoldingThem)
{
    CWnd owner;
    ASSERT_TRUE(CreateTop(owner, WS_POPUP | WS_VISIBLE));
    COwnerDrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    // With MF_OWNERDRAW the last argument is item data rather than text, so small integers are
    // cast in; the handlers never read them.
    ASSERT_TRUE(sub.AppendMenu(MF_OWNERDRAW, 7, reinterpret_cast<LPCSTR>(2)));
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, kWideId, reinterpret_cast<LPCSTR>(1)));
    // sub is detached first, so the sub-menu handle has no object of its own, which the second
    // half of the test relies on.
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub.Detach()), "More"));
    // menu created the handle, so the permanent lookup returns this object, the one whose
    // MeasureItem and DrawItem must run.
    EXPECT_EQ(CMenu::FromHandlePermanent(menu.m_hMenu), &menu);

    // The script picks the item once the menu loop runs; TPM_RETURNCMD makes TrackPopupMenu return
    // the chosen id.
    platform::user::script::choose_menu_item(kWideId);
    EXPECT_EQ(static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 20, 20, &owner)), kWideId);
    ASSERT_GE(calls().size(), 2u);
    // Measuring comes before any drawing, so the first log entry is the measure call.
    EXPECT_EQ(calls()[0], "measure " + std::to_string(kWideId));
    EXPECT_NE(std::find(calls().begin(), calls().end(), "draw " + std::to_string(kWideId)), calls().end());

    // An item of a sub-menu without an object of its own is the outer menu's to draw.
    calls().clear();
    // Opens the sub-menu at position 1, "More", before choosing its item 7.
    platform::user::script::choose_menu_position(1);
    platform::user::script::choose_menu_item(7);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 20, 20, &owner), 7);
    EXPECT_NE(std::find(calls().begin(), calls().end(), "measure 7"), calls().end());
    EXPECT_NE(std::find(calls().begin(), calls().end(), "draw 7"), calls().end());
    owner.DestroyWindow();
}

TEST_F(MenuTest, AttachIsRefusedForAMenuWithAnObjectAndDetachKeepsTheMenu)
{
    CMenu first;
    ASSERT_TRUE(first.CreateMenu());
    CMenu second;
    // first already has an object bound to the handle, so a second Attach fails and leaves second
    // empty.
    EXPECT_FALSE(second.Attach(first.m_hMenu));
    EXPECT_EQ(second.m_hMenu, nullptr);
    // Detach drops the permanent mapping but keeps the menu alive, so second can then attach and
    // destroy it.
    HMENU hMenu = first.Detach();
    EXPECT_EQ(CMenu::FromHandlePermanent(hMenu), nullptr);
    EXPECT_TRUE(second.Attach(hMenu));
    EXPECT_TRUE(second.DestroyMenu());
    EXPECT_FALSE(IsMenu(hMenu));
}

TEST_F(MenuTest, CommandUiOfAMenuItemSetsItsStateTextAndBullet)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 501, "&First"));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 502, "&Second"));
    // Fills in menu, index and id by hand as update routing would, so Enable, SetRadio and SetText
    // act on the second item.
    CCmdUI state;
    state.m_pMenu = &menu;
    state.m_nIndex = 1;
    state.m_nID = 502;
    state.Enable(FALSE);
    state.SetRadio(TRUE);
    state.SetText("&Zweite");
    // Disabling shows as MF_GRAYED, and the radio check sets both MF_CHECKED and the
    // MFT_RADIOCHECK type.
    EXPECT_EQ(menu.GetMenuState(502, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
    MENUITEMINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(menu.GetMenuItemInfo(1, &info, TRUE));
    EXPECT_TRUE(info.fType & MFT_RADIOCHECK);
    EXPECT_EQ(info.wID, 502u);
    CString text;
    // SetText replaced the text while keeping id 502, which is why the item can still be read by
    // command.
    menu.GetMenuString(502, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Zweite");
    // The other item is untouched.
    EXPECT_EQ(menu.GetMenuState(501, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
}

} // namespace

} // namespace menu_test_cases
} // namespace
