/*
 * Checks PopupMenuList, which builds a CMetroMenu from parallel arrays of texts, values and images
 * and tracks it as a popup. Each test first queues steps on the headless menu script, such as
 * recording the open menu, probing its pixels, choosing an item, pressing a key or dismissing.
 * Those steps run inside Track's modal loop, and TearDown checks the script ran to its end. The
 * owner window passes owner-draw menu messages to g_ActiveMetroMenu. The fixture saves the theme
 * colour table before each test and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "framework/controls/theme_tables.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/popup_menu_list.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"

namespace {
namespace popup_menu_list_test {
namespace {

using namespace platform::user;

constexpr COLORREF kBackground = RGB(250, 250, 250);

/// Passes owner-drawn menu items to the tracked CMetroMenu, as the framework's windows do.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only menu owner-draw messages go to the active menu, and only while one is set; every other
    // message gets the default handling.
    if (message == WM_MEASUREITEM && g_ActiveMetroMenu != nullptr &&
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_MENU) {
        g_ActiveMetroMenu->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        // Returning TRUE tells the system the item has been measured or drawn.
        return TRUE;
    }
    if (message == WM_DRAWITEM && g_ActiveMetroMenu != nullptr &&
        reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU) {
        g_ActiveMetroMenu->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

/// What the tracked menu looked like while it was open.
struct Seen {
    CMetroMenu* active = nullptr;
    int items = 0;
    UINT defaultId = 0;
    UINT strip = 0;
    BOOL colorMode = FALSE;
};

class PopupMenuListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::copy(std::begin(ThemeColors), std::end(ThemeColors), m_savedColors.begin());
        ThemeColors[THEME_COLOR_MENU_BACKGROUND] = kBackground;
        WNDCLASSA windowClass {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = "PopupMenuListOwner";
        RegisterClassA(&windowClass);
        m_hOwner = CreateWindowExA(0, "PopupMenuListOwner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hOwner, nullptr);
        SetFocus(m_hOwner);
        list.AddItem("&Rot", 0);
        list.AddItem("&Gr\xFCn", 1); // u-umlaut
        // The separator has an empty text and the value POPUP_MENU_SEPARATOR. It stands at index 2
        // among four entries whose values are 0, 1, separator and 7.
        const int separator = list.AddItem("", POPUP_MENU_SEPARATOR);
        EXPECT_EQ(separator, 2);
        list.AddItem("&Blau", 7);
    }
    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        DestroyWindow(m_hOwner);
        std::copy(m_savedColors.begin(), m_savedColors.end(), std::begin(ThemeColors));
    }

    CWnd* Owner() { return CWnd::FromHandle(m_hOwner); }

    /// Records the open menu at the first step of its loop.
    void Watch(Seen& seen)
    {
        // The lambda holds seen by reference and runs later, inside Track's loop, so seen must
        // outlive that Track call.
        script::then([&seen] {
            seen.active = g_ActiveMetroMenu;
            const HMENU menu = tracked_menu();
            seen.items = GetMenuItemCount(menu);
            // GMDI_USEDISABLED counts disabled items as well; a result of -1, read as UINT, means
            // there is no default.
            seen.defaultId = GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
            if (g_ActiveMetroMenu != nullptr) {
                seen.strip = g_ActiveMetroMenu->m_nImageStrip;
                seen.colorMode = g_ActiveMetroMenu->m_bColorMode;
            }
        });
    }

    PopupMenuList list;
    HWND m_hOwner = nullptr;

private:
    // Must be at least as long as ThemeColors, since std::copy writes into it without checking the
    // size.
    std::array<COLORREF, 80> m_savedColors {};
};

TEST_F(PopupMenuListTest, TrackReturnsTheChosenValueAndShowsTheCurrentOneAsDefault)
{
    CMetroMenu outer;
    // An outer menu is made active, so the test can check that Track restores whichever menu was
    // active before it.
    g_ActiveMetroMenu = &outer;
    int value = 1;
    Seen seen;
    Watch(seen);
    COLORREF defaultBackground = CLR_INVALID;
    COLORREF otherBackground = CLR_INVALID;
    script::then([&] {
        const HMENU menu = tracked_menu();
        HWND level = menu_level_window(menu);
        RECT item {};
        // Item 1 holds value 1, the current one, so it is the default item.
        GetMenuItemRect(nullptr, menu, 1, &item);
        // A point 3 pixels in from the item's right edge and 2 down, converted from screen to the
        // menu window's client coordinates.
        POINT corner {item.right - 3, item.top + 2};
        ScreenToClient(level, &corner);
        defaultBackground = ProbePixel(level, corner.x, corner.y);
        // One item height up is the same spot on item 0, which is not the default.
        otherBackground = ProbePixel(level, corner.x, corner.y - (item.bottom - item.top));
        RenderToPng(level, test_support::artifact_path("popup_menu_list.png").c_str());
    });
    // Menu ids are the value plus one, so id 1 chooses value 0, and value 0 still gets a nonzero
    // id.
    script::choose_menu_item(0 + 1);
    EXPECT_TRUE(list.Track(&value, Owner(), 0, 0, 300, 200));
    EXPECT_EQ(value, 0);
    EXPECT_NE(seen.active, nullptr);
    EXPECT_NE(seen.active, &outer);
    EXPECT_EQ(g_ActiveMetroMenu, &outer); // restored
    g_ActiveMetroMenu = nullptr;
    EXPECT_EQ(seen.items, 4);
    // Value 1 maps to id 2.
    EXPECT_EQ(seen.defaultId, 2u);
    EXPECT_EQ(defaultBackground, RGB(0xF0, 0xF0, 0xF0));
    // The default item's background must differ from the menu background that the other items
    // keep.
    EXPECT_EQ(otherBackground, kBackground);
}

TEST_F(PopupMenuListTest, DismissingOrASeparatorLeavesTheValueAlone)
{
    struct Case {
        const char* what;
        int position; ///< chosen first; -1 for none
    };
    const Case cases[] = {{"dismissed", -1}, {"separator", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int value = 5; // matches no entry: no default item
        Seen seen;
        Watch(seen);
        if (c.position >= 0)
            script::choose_menu_position(c.position);
        script::dismiss_menu();
        EXPECT_FALSE(list.Track(&value, Owner(), TPM_RIGHTALIGN, 0, 300, 200));
        EXPECT_EQ(value, 5);
        EXPECT_EQ(seen.defaultId, static_cast<UINT>(-1));
        // No menu was active before Track, so none may be active after it.
        EXPECT_EQ(g_ActiveMetroMenu, nullptr);
    }
}

TEST_F(PopupMenuListTest, KeysChooseTheEntryWithItsMnemonic)
{
    int value = -1;
    // 'B' is the mnemonic of "&Blau", whose value is 7.
    script::press_key('B');
    // The fourth argument is the strip, here POPUP_MENU_NO_ICONS.
    EXPECT_TRUE(list.Track(&value, Owner(), 0, POPUP_MENU_NO_ICONS, 300, 200));
    EXPECT_EQ(value, 7);
}

TEST_F(PopupMenuListTest, StripColoursAndUnequalArraysShapeTheMenu)
{
    struct Case {
        const char* what;
        UINT strip;
        bool colours;
        bool shortValues;
        UINT expectedStrip;
        BOOL expectedColorMode;
        int expectedItems;
    };
    // A strip of 0 selects IDB_COMPOSITE_PLAIN. With colours the strip reads as 0 and colour mode
    // is on. One value fewer than texts leaves the menu with only 3 items.
    const Case cases[] = {
        {"no icons", POPUP_MENU_NO_ICONS, false, false, 0, FALSE, 4},
        {"default strip", 0, false, false, IDB_COMPOSITE_PLAIN, FALSE, 4},
        {"own strip", IDB_TEST_STRIP_89_CELLS, false, false, IDB_TEST_STRIP_89_CELLS, FALSE, 4},
        {"colours", IDB_TEST_STRIP_89_CELLS, true, false, 0, TRUE, 4},
        {"fewer values than texts", 0, false, true, IDB_COMPOSITE_PLAIN, FALSE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupMenuList shaped;
        // Copies of the fixture's arrays, so changes made for one case leave list untouched.
        shaped.m_Texts.Copy(list.m_Texts);
        shaped.m_Values.Copy(list.m_Values);
        shaped.m_Images.Copy(list.m_Images);
        if (c.colours) {
            shaped.m_Colors.Add(RGB(255, 0, 0));
            shaped.m_Images.SetAt(0, 1);
            shaped.m_Images.SetAt(1, 9); // outside the colours: drawn without a swatch
        }
        if (c.shortValues)
            shaped.m_Values.RemoveAt(3);
        Seen seen;
        Watch(seen);
        script::dismiss_menu();
        int value = 0;
        EXPECT_FALSE(shaped.Track(&value, Owner(), 0, c.strip, 300, 200));
        EXPECT_EQ(seen.strip, c.expectedStrip);
        EXPECT_EQ(seen.colorMode, c.expectedColorMode);
        EXPECT_EQ(seen.items, c.expectedItems);
    }
}

TEST_F(PopupMenuListTest, AddItemAppendsParallelEntries)
{
    PopupMenuList added;
    // A new list starts with the value -1.
    EXPECT_EQ(added.m_nValue, -1);
    EXPECT_EQ(added.AddItem("Eins", 10), 0);
    // The UINT overload loads a resource string, and id 999 has none.
    EXPECT_EQ(added.AddItem(999u, 11), 1); // a missing resource string gives an empty text
    EXPECT_EQ(added.m_Texts.GetSize(), 2);
    EXPECT_EQ(added.m_Texts.GetAt(1), "");
    EXPECT_EQ(added.m_Values.GetAt(1), 11u);
    // An entry added without an image gets image 0.
    EXPECT_EQ(added.m_Images.GetAt(0), 0u);
    // With a null owner Track must return FALSE.
    EXPECT_FALSE(added.Track(&added.m_nValue, nullptr, 0, 0, 0, 0));
}

} // namespace

} // namespace popup_menu_list_test
} // namespace
