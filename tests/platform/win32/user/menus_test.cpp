/*
 * Tests the menu layer through its public calls: menus are built with CreateMenu, CreatePopupMenu,
 * AppendMenuA and related calls, then read back with GetMenuItemID, GetMenuStringA, GetMenuState
 * and GetMenuItemInfoA. A call addresses an item either by command id, which also searches
 * sub-menus, or by position, which stays in the menu given. The template tests get their bytes
 * from an external oracle script, turn its hex output into a buffer and load it with
 * LoadMenuIndirectA, once in the plain form and once in the extended form. Destroying a menu also
 * destroys the sub-menus still attached to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/user/menus.h"
#include "tests/platform/win32/user/fixtures/user_test.h"
#include "tests/support/oracle.h"

namespace {
namespace menus_test {
namespace {

// Reads an item's text into a zeroed 64-byte buffer, so a failed lookup yields an empty string and
// a longer text comes back cut to 63 characters.
std::string item_text(HMENU menu, UINT item, UINT flags)
{
    char buffer[64] = {};
    GetMenuStringA(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

/// A menu template written by the documented-format oracle from a JSON description.
std::vector<BYTE> oracle_template(const std::string& json)
{
    // The oracle prints the template as hex text, and each pair of digits becomes one byte. The i
    // + 1 bound drops a trailing odd digit, and std::stoi throws on a pair that is not hex.
    const std::string hex = test_support::oracle_output("menu_template.py", {}, json);
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

} // namespace

TEST(MenuObjectsTest, ItemsKeepTheirKindsIdsAndTexts)
{
    HMENU sub = CreatePopupMenu();
    // This id is later found through the outer menu by command, which shows that command lookups
    // descend into sub-menus.
    ASSERT_TRUE(AppendMenuA(sub, MF_STRING, 0x7FFF0001, "&Tief"));
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 0x12345678, "&Gro\xDF\tStrg+G"));
    ASSERT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Mehr"));
    // For an owner-drawn item the string argument is not text: the pointer value is stored as the
    // item data and read back as dwItemData below.
    ASSERT_TRUE(AppendMenuA(menu, MF_OWNERDRAW | MF_GRAYED | MF_CHECKED, 7, reinterpret_cast<LPCSTR>(0xABCD)));

    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 0x12345678u);
    // A separator reports id 0.
    EXPECT_EQ(GetMenuItemID(menu, 1), 0u);
    // Position 2 is the sub-menu item, which has no command id, and position 4 is past the end, so
    // both give -1.
    EXPECT_EQ(GetMenuItemID(menu, 2), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemID(menu, 4), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(menu, 2), sub);
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);

    // By command the search goes into sub-menus; by position it stays in the menu.
    EXPECT_EQ(item_text(menu, 0x12345678, MF_BYCOMMAND), "&Gro\xDF\tStrg+G");
    EXPECT_EQ(item_text(menu, 0x7FFF0001, MF_BYCOMMAND), "&Tief");
    EXPECT_EQ(item_text(menu, 2, MF_BYPOSITION), "&Mehr");
    // A null buffer asks for the length: "&Gro", one byte, a tab and "Strg+G" make 12 characters,
    // not counting the terminator.
    EXPECT_EQ(GetMenuStringA(menu, 0x12345678, nullptr, 0, MF_BYCOMMAND), 12);
    char small[4];
    // With room for 4 bytes, 3 characters and the terminator are copied, and the call returns 3.
    EXPECT_EQ(GetMenuStringA(menu, 0x12345678, small, sizeof small, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Gr");

    // By command, an owner-drawn item's state is its type and state flags together.
    EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), MF_OWNERDRAW | MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
    // A sub-menu item: its item count in the high byte, MF_POPUP in the low one.
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), (1u << 8) | MF_POPUP);
    // An id that is nowhere in the tree gives -1.
    EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

    MENUITEMINFOA info {};
    info.cbSize = sizeof info;
    // Here the mask asks for type and state separately: the owner-draw bit comes back in fType,
    // and the grayed and checked bits come back in fState.
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoA(menu, 7, FALSE, &info));
    EXPECT_EQ(info.dwItemData, 0xABCDu);
    EXPECT_EQ(info.fType, MFT_OWNERDRAW);
    EXPECT_EQ(info.fState, MF_GRAYED | MF_CHECKED);
    DestroyMenu(menu);
}

TEST(MenuObjectsTest, StatesReportWhatTheyWereAndMissingItemsFail)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "Eins");
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 2, "Zwei");
    AppendMenuA(menu, MF_STRING, 3, "Drei");

    // EnableMenuItem and CheckMenuItem return the state from before the change. The first call
    // sees MF_ENABLED, and the second, which re-enables the same item at position 0, sees
    // MF_GRAYED.
    EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    // A missing item gives -1, whether it is looked up by command or by position.
    EXPECT_EQ(EnableMenuItem(menu, 42, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(menu, 2, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 2, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 9, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(-1));

    // Checks id 3 within the id range 1 to 3, clears the check that id 2 had, and marks id 3 as a
    // radio check.
    ASSERT_TRUE(CheckMenuRadioItem(menu, 1, 3, 3, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);

    // One default item at a time; a disabled one counts only with GMDI_USEDISABLED.
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
    // Setting position 0 as the default takes the default off id 2, since a menu keeps one default
    // item. The query returns id 1 because fByPos is FALSE.
    ASSERT_TRUE(SetMenuDefaultItem(menu, 2, FALSE));
    ASSERT_TRUE(SetMenuDefaultItem(menu, 0, TRUE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 1u);
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYCOMMAND) & MF_DEFAULT, 0u);
    // Once the default item is grayed, a plain query no longer sees it, but a query with
    // GMDI_USEDISABLED still does and reports position 0 when asked by position.
    EnableMenuItem(menu, 1, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED), 1u);
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, GMDI_USEDISABLED), 0u);
    // An item value of -1 clears the default, while an id that is not in the menu makes
    // SetMenuDefaultItem fail.
    ASSERT_TRUE(SetMenuDefaultItem(menu, static_cast<UINT>(-1), FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED), static_cast<UINT>(-1));
    EXPECT_FALSE(SetMenuDefaultItem(menu, 77, FALSE));
    DestroyMenu(menu);

    // After DestroyMenu the handle is dead: reads fail with ERROR_INVALID_MENU_HANDLE and edits
    // return FALSE.
    SetLastError(0);
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
}

TEST(MenuObjectsTest, ItemInfoChangesOnlyWhatTheMaskNames)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 5, "&Datei");
    AppendMenuA(menu, MF_STRING, 6, "Ende");

    // Turning a string item owner-drawn keeps its text (menus of the framework rely on it).
    MENUITEMINFOA set {};
    set.cbSize = sizeof set;
    set.fMask = MIIM_FTYPE | MIIM_DATA;
    set.fType = MFT_OWNERDRAW;
    set.dwItemData = 0xFFFF0300;
    // The mask names only type and data, so id 5 and the text "&Datei" stay as they were.
    ASSERT_TRUE(SetMenuItemInfoA(menu, 0, TRUE, &set));
    MENUITEMINFOA get {};
    get.cbSize = sizeof get;
    get.fMask = MIIM_STRING | MIIM_ID | MIIM_DATA | MIIM_FTYPE;
    // The zero initialisation leaves dwTypeData null here, so cch receives the 6 characters of
    // "&Datei" and nothing is copied.
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &get));
    EXPECT_EQ(get.cch, 6u); // a null buffer asks for the length
    char text[4];
    get.dwTypeData = text;
    get.cch = sizeof text;
    // A cch of 4 leaves room for 3 characters and the terminator, and on return cch holds the 3
    // that were copied.
    ASSERT_TRUE(GetMenuItemInfoA(menu, 0, TRUE, &get));
    EXPECT_STREQ(text, "&Da");
    EXPECT_EQ(get.cch, 3u);
    EXPECT_EQ(get.wID, 5u);
    EXPECT_EQ(get.fType, MFT_OWNERDRAW);
    EXPECT_EQ(get.dwItemData, 0xFFFF0300u);

    MENUITEMINFOA state {};
    state.cbSize = sizeof state;
    state.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
    state.fState = MFS_DEFAULT | MFS_CHECKED;
    state.wID = 0xFEDCBA98;
    state.dwTypeData = const_cast<LPSTR>("Beenden");
    // The item is found by its old id 6, and this one call gives it a new id, new text, and the
    // default and checked states.
    ASSERT_TRUE(SetMenuItemInfoA(menu, 6, FALSE, &state));
    EXPECT_EQ(GetMenuItemID(menu, 1), 0xFEDCBA98u);
    EXPECT_EQ(item_text(menu, 1, MF_BYPOSITION), "Beenden");
    // The default set through MFS_DEFAULT is reported under the new id.
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 0xFEDCBA98u);

    // Id 6 no longer exists after the change, so repeating the request fails, and so does reading
    // position 2 of a menu with two items.
    MENUITEMINFOA missing = state;
    EXPECT_FALSE(SetMenuItemInfoA(menu, 6, FALSE, &missing));
    EXPECT_FALSE(GetMenuItemInfoA(menu, 2, TRUE, &get));
    DestroyMenu(menu);
}

TEST(MenuObjectsTest, InsertModifyRemoveAndDeleteKeepSubMenusRight)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 20, "Innen");
    HMENU sub_kept = CreatePopupMenu();
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "A");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Unter");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_kept), "Bleibt");

    // By command, the new item goes before the found one, in the menu that holds it.
    ASSERT_TRUE(InsertMenuA(menu, 20, MF_BYCOMMAND | MF_STRING, 19, "Davor"));
    EXPECT_EQ(GetMenuItemID(sub, 0), 19u);
    // Position 0 puts "Null" first and position -1 appends. The menu then holds Null, A, Unter,
    // Bleibt and the separator at positions 0 to 4.
    ASSERT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 0, "Null"));
    ASSERT_TRUE(InsertMenuA(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYPOSITION), MF_SEPARATOR);

    MENUITEMINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_STRING;
    info.wID = 3;
    info.dwTypeData = const_cast<LPSTR>("Drei");
    // FALSE makes uItem an id: id 1 is "A" at position 1, so "Drei" goes before it and takes
    // position 1.
    ASSERT_TRUE(InsertMenuItemA(menu, 1, FALSE, &info));
    EXPECT_EQ(item_text(menu, 1, MF_BYPOSITION), "Drei");

    // Position 2 now holds "A", which is replaced in place by a grayed "Anders" that keeps id 1.
    ASSERT_TRUE(ModifyMenuA(menu, 2, MF_BYPOSITION | MF_STRING | MF_GRAYED, 1, "Anders"));
    EXPECT_EQ(item_text(menu, 1, MF_BYCOMMAND), "Anders");
    EXPECT_EQ(GetMenuState(menu, 1, MF_BYCOMMAND), MF_GRAYED);

    // Position 4 is "Bleibt": RemoveMenu detaches its sub-menu without destroying it. DeleteMenu
    // on position 3, "Unter", then destroys sub.
    ASSERT_TRUE(RemoveMenu(menu, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub_kept));
    ASSERT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    // Id 20 was destroyed along with sub, so the command search finds nothing. Four items remain:
    // Null, Drei, Anders and the separator.
    EXPECT_FALSE(DeleteMenu(menu, 20, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(menu), 4);

    // Destroying a menu takes its whole tree.
    HMENU deep = CreatePopupMenu();
    HMENU deeper = CreatePopupMenu();
    AppendMenuA(deep, MF_POPUP, reinterpret_cast<UINT_PTR>(deeper), "tiefer");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(deep), "tief");
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(deep));
    EXPECT_FALSE(IsMenu(deeper));
    EXPECT_TRUE(IsMenu(sub_kept));
    // A second DestroyMenu on the dead handle fails. sub_kept was detached earlier, so it has to
    // be destroyed separately.
    EXPECT_FALSE(DestroyMenu(menu));
    DestroyMenu(sub_kept);
}

TEST(MenuTemplatesTest, LoadsBothTemplateFormsAsWrittenByTheDocumentedLayout)
{
    // "Gr\u00fc\u00dfe" is stored as Windows-1252 bytes in the menu.
    const std::vector<BYTE> plain = oracle_template(R"({"items": [
        {"text": "&Neu\tStrg+N", "id": 100},
        {"text": "", "id": 0},
        {"text": "&Ansicht", "flags": 1, "children": [
            {"text": "Gr\u00fc\u00dfe", "id": 65535, "flags": 8},
            {"text": "Aus", "id": 3, "flags": 3}]},
        {"text": "Ende", "id": 101}]})");
    // The extended form carries 32-bit ids, a help id per menu, and separate type and state
    // fields. Its id 2147483649 is the 0x80000001 checked below, while the plain form, limited to
    // 16-bit ids, uses 65535 instead.
    const std::vector<BYTE> extended = oracle_template(R"({"extended": true, "help_id": 9, "items": [
        {"text": "&Neu\tStrg+N", "id": 100},
        {"type": 2048},
        {"text": "&Ansicht", "id": 200, "state": 3, "help_id": 4, "children": [
            {"text": "Gr\u00fc\u00dfe", "id": 2147483649, "state": 8},
            {"text": "Aus", "id": 3, "state": 4099}]},
        {"text": "Ende", "id": 101, "type": 256}]})");

    // Both templates describe the same tree, so one set of checks covers both forms, and
    // SCOPED_TRACE names the form when a check fails.
    for (bool ex : { false, true }) {
        SCOPED_TRACE(ex ? "MENUEX" : "MENU");
        HMENU menu = LoadMenuIndirectA(ex ? extended.data() : plain.data());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(GetMenuItemCount(menu), 4);
        EXPECT_EQ(GetMenuItemID(menu, 0), 100u);
        EXPECT_EQ(item_text(menu, 0, MF_BYPOSITION), "&Neu\tStrg+N");
        EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), MF_SEPARATOR);
        HMENU sub = GetSubMenu(menu, 2);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(item_text(menu, 2, MF_BYPOSITION), "&Ansicht");
        EXPECT_EQ(GetMenuItemCount(sub), 2);
        EXPECT_EQ(item_text(sub, 0, MF_BYPOSITION), "Gr\xFC\xDF" "e");
        EXPECT_EQ(GetMenuItemID(sub, 0), ex ? 0x80000001u : 65535u);
        EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION), MF_CHECKED);
        // Only the grayed and disabled bits are compared, so any other state bits of "Aus" may be
        // set.
        EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
        EXPECT_EQ(GetMenuItemID(menu, 3), 101u);
        if (ex) {
            EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
            // The default query finds id 3 only because GMDI_USEDISABLED lets a disabled item
            // count, and "Aus" is grayed, as the check above shows.
            EXPECT_EQ(GetMenuDefaultItem(sub, FALSE, GMDI_USEDISABLED), 3u);
            // Help ids belong to menus: the sub-menu takes its id from its popup item's entry, and
            // the top menu takes its id from the template header.
            EXPECT_EQ(GetMenuContextHelpId(sub), 4u);
            EXPECT_EQ(GetMenuContextHelpId(menu), 9u);
            EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MF_OWNERDRAW);
        }
        DestroyMenu(menu);
    }

    SetLastError(0);
    // A template header starts with a version word. A value of 7 is neither the plain version nor
    // the extended one, so loading fails with ERROR_INVALID_DATA.
    const std::vector<BYTE> bad_version { 7, 0, 0, 0 };
    EXPECT_EQ(LoadMenuIndirectA(bad_version.data()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
}

TEST(MenuTemplatesTest, LoadsAMenuResourceOfAModule)
{
    // The resource is looked up in the module named user_test, and an id with no resource, 999,
    // gives a null menu.
    HMENU menu = LoadMenuA(GetModuleHandleA("user_test"), MAKEINTRESOURCEA(IDM_SHARED));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(ID_NEW));
    EXPECT_EQ(item_text(menu, 0, MF_BYPOSITION), "&Neu");
    DestroyMenu(menu);
    EXPECT_EQ(LoadMenuA(GetModuleHandleA("user_test"), MAKEINTRESOURCEA(999)), nullptr);
}

} // namespace menus_test
} // namespace
