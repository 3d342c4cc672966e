/*
 * Tests the tab control through its messages and scripted input. The make helper inserts labelled
 * items carrying data 100, 101 and so on, then clears the recorded messages so each test sees only
 * its own; notifications collects WM_NOTIFY codes while checking each came from the control with
 * its id. The tests cover item storage, selection shifts on insert, tab layout and TCM_ADJUSTRECT,
 * images in tabs, click selection the parent may veto, and arrow keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/base/rect.h"
#include "platform/win32/controls/image_list.h"
#include "platform/win32/controls/tab_control.h"
#include "platform/win32/user/dialogs.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace tab_control_test {
namespace {

using namespace control_test;
using platform::user::script::click;

class TabControlTest : public ControlTest {
protected:
    HWND make(std::initializer_list<const char*> texts)
    {
        // 12320 is the control id that notifications checks against both idFrom and wParam.
        HWND tab = create("SysTabControl32", "", 0, { 10, 10, 390, 290 }, 12320);
        int index = 0;
        for (const char* text : texts) {
            TCITEMA item {};
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = const_cast<char*>(text);
            item.lParam = 100 + index;
            // An index past the end appends, so the returned position equals the running count.
            EXPECT_EQ(SendMessageA(tab, TCM_INSERTITEMA, 1000, reinterpret_cast<LPARAM>(&item)), index);
            ++index;
        }
        // Clears the messages heard during creation and insertion, so tests start from an empty
        // record.
        heard().clear();
        return tab;
    }

    static RECT item_rect(HWND tab, int index)
    {
        RECT r {};
        EXPECT_TRUE(SendMessageA(tab, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    static std::vector<UINT> notifications(HWND tab)
    {
        std::vector<UINT> codes;
        for (const Heard& h : of(WM_NOTIFY)) {
            EXPECT_EQ(h.header.hwndFrom, tab);
            EXPECT_EQ(h.header.idFrom, 12320u);
            EXPECT_EQ(h.wParam, 12320u);
            codes.push_back(h.header.code);
        }
        return codes;
    }
};

TEST_F(TabControlTest, ItemsKeepTextAndDataAndInsertionKeepsTheSelectedTab)
{
    HWND tab = make({ "General", "Layout" });
    EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0); // the first tab is selected at once
    SendMessageA(tab, TCM_SETCURSEL, 1, 0);
    TCITEMA first {};
    first.mask = TCIF_TEXT;
    first.pszText = const_cast<char*>("Start");
    // Inserting before the selected tab moves it from index 1 to 2, so the same tab stays
    // selected.
    EXPECT_EQ(SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);

    char buffer[5];
    TCITEMA read {};
    read.mask = TCIF_TEXT | TCIF_PARAM;
    read.pszText = buffer;
    // With room for 5 chars, "General" comes back cut to the 4 chars "Gene" plus the terminator;
    // its data is still 100 from make.
    read.cchTextMax = sizeof buffer;
    ASSERT_TRUE(SendMessageA(tab, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&read)));
    EXPECT_STREQ(buffer, "Gene");
    EXPECT_EQ(read.lParam, 100);
    EXPECT_FALSE(SendMessageA(tab, TCM_GETITEMA, 3, reinterpret_cast<LPARAM>(&read)));
    EXPECT_TRUE(notifications(tab).empty());
}

TEST_F(TabControlTest, TabsSitSideBySideAsWideAsTheirTexts)
{
    HWND tab = make({ "A", "Much longer", "B" });
    RECT a = item_rect(tab, 0);
    RECT b = item_rect(tab, 1);
    RECT c = item_rect(tab, 2);
    EXPECT_EQ(a.right, b.left);
    EXPECT_EQ(b.right, c.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, c.bottom);
    EXPECT_GT(b.right - b.left, a.right - a.left);
    EXPECT_EQ(a.right - a.left, c.right - c.left);
    // The display area lies below the row of tabs, and the adjustment goes both ways exactly.
    RECT window { 10, 10, 390, 290 };
    RECT display = window;
    // FALSE turns a window rectangle into its display area; TRUE below turns it back, which must
    // give the starting rectangle exactly.
    SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    // a.bottom is the tab row's bottom in control coordinates, so the display area begins at least
    // a row below the window top.
    EXPECT_GE(display.top - window.top, a.bottom);
    EXPECT_GT(display.left, window.left);
    EXPECT_LT(display.right, window.right);
    EXPECT_LT(display.bottom, window.bottom);
    RECT back = display;
    SendMessageA(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
    EXPECT_TRUE(EqualRect(&back, &window));
}

TEST_F(TabControlTest, AnImageStandsBeforeItsCaptionAndWidensOnlyItsTab)
{
    HWND tab = make({ "A", "A" });
    const int plain = item_rect(tab, 0).right - item_rect(tab, 0).left;
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
    HDC screen = GetDC(nullptr);
    HBITMAP red = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    ImageList_Add(images, red, nullptr);
    EXPECT_EQ(SendMessageA(tab, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tab, TCM_GETIMAGELIST, 0, 0)), images);

    TCITEMA item {};
    item.mask = TCIF_IMAGE;
    item.iImage = 0;
    ASSERT_TRUE(SendMessageA(tab, TCM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item_rect(tab, 0).right - item_rect(tab, 0).left, plain) << "no image index, no room";
    // Tab 1 now has an image of 16 pixels, plus some gap, in front of its caption.
    EXPECT_GT(item_rect(tab, 1).right - item_rect(tab, 1).left, plain + 16);
    // The list holds one image, so index 5 lies outside it.
    item.iImage = 5;
    SendMessageA(tab, TCM_SETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item_rect(tab, 1).right - item_rect(tab, 1).left, plain) << "an index outside the list draws nothing";

    // Setting a null list returns the previous one; detaching it before ImageList_Destroy keeps
    // the control from holding a destroyed list.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(tab, TCM_SETIMAGELIST, 0, 0)), images);
    ImageList_Destroy(images);
    DeleteObject(red);
}

TEST_F(TabControlTest, ClicksAskBeforeChangingAndTheParentMayRefuse)
{
    HWND tab = make({ "One", "Two", "Three" });
    bool refuse = true;
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TCN_SELCHANGING) {
            // The selection has not moved yet while the parent is asked.
            EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
            // TRUE vetoes the change; FALSE lets it go ahead.
            return refuse ? TRUE : FALSE;
        }
        return std::nullopt;
    };
    RECT third = item_rect(tab, 2);
    POINT at { (third.left + third.right) / 2, (third.top + third.bottom) / 2 };
    click(tab, at);
    run_script();
    EXPECT_EQ(notifications(tab), std::vector<UINT> { TCN_SELCHANGING });
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);

    heard().clear();
    refuse = false;
    // Puts time between the clicks at the same point so each is taken on its own.
    platform::base::advance_virtual_clock(1000);
    click(tab, at);
    run_script();
    // Allowed, the parent hears TCN_SELCHANGING and then TCN_SELCHANGE, and the selection moves to
    // tab 2.
    EXPECT_EQ(notifications(tab), (std::vector<UINT> { TCN_SELCHANGING, TCN_SELCHANGE }));
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);

    // Clicking the selected tab or beside the tabs changes nothing.
    heard().clear();
    platform::base::advance_virtual_clock(1000);
    click(tab, at);
    click(tab, { 370, at.y });
    run_script();
    EXPECT_TRUE(notifications(tab).empty());
    // TCM_SETCURSEL returns the previous selection, 2, and sends no notification.
    EXPECT_EQ(SendMessageA(tab, TCM_SETCURSEL, 1, 0), 2);
    EXPECT_TRUE(notifications(tab).empty());
    // Drops the handler so it cannot outlive this test's captured locals.
    answer() = nullptr;
}

TEST_F(TabControlTest, ArrowKeysMoveTheSelectionWhileFocused)
{
    HWND tab = make({ "One", "Two" });
    EXPECT_EQ(SendMessageA(tab, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    SetFocus(tab);
    platform::user::script::press_key(VK_RIGHT);
    platform::user::script::press_key(VK_RIGHT);
    run_script();
    // Two right presses from tab 0 stop at the last tab, 1, and only the first press changes
    // anything, giving one notification pair.
    EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(tab), (std::vector<UINT> { TCN_SELCHANGING, TCN_SELCHANGE }));
}

} // namespace

} // namespace tab_control_test
} // namespace
