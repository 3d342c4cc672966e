/*
 * Builds a real two-level menu and runs TranslateMenu over it, using a language table filled in
 * memory. The first test checks that texts change at every level while IDs, grey and checked
 * states, separators and sub-menu handles stay. The second shows that nothing changes while German
 * is current or no table is loaded, and that a null menu fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/base/translate_menu.h"
#include "framework/base/ui_language.h"
#include "tests/framework/base/language_table_fixture.h"

namespace {
namespace translate_menu_test {
namespace {

class TranslateMenuTest : public LanguageTableTest {
protected:
    /// English translations of two texts, as a loaded language file would give them.
    static void LoadEnglish()
    {
        UiTextTable& table = GetLanguageTable();
        // Column 0 holds the German key and column 2 its English text, and the other columns stay
        // empty. That makes language 2 the only one with translations.
        const char* rows[][2] = {{"&Datei", "&File"}, {"&Neu\tStrg+N", "&New\tCtrl+N"}, {"Zuletzt", "Recent"}};
        for (const auto& row : rows) {
            for (int i = 0; i < UiTextTable::nLanguages; ++i)
                table.m_astrColumns[i].Add(i == 0 ? row[0] : i == 2 ? row[1] : "");
        }
        // Without this flag TranslateMenu leaves the texts alone, as the second test shows.
        table.m_bLoaded = TRUE;
        SetCurrentLanguage(2);
    }

    static std::string Text(HMENU menu, UINT position)
    {
        char buffer[64] = {};
        // Reads the text by position. An item without text leaves the zeroed buffer, so the result
        // is an empty string.
        GetMenuStringA(menu, position, buffer, sizeof buffer, MF_BYPOSITION);
        return buffer;
    }

    /// "&Datei" opening "&Neu\tStrg+N" (100, grey), a separator, "Zuletzt" opening "Eins" (101,
    /// checked); then "Ende" (102) at the top level.
    void Build()
    {
        // Built bottom up, so each popup already exists when its parent appends it by handle.
        recent = CreatePopupMenu();
        AppendMenuA(recent, MF_STRING | MF_CHECKED, 101, "Eins");
        file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING | MF_GRAYED, 100, "&Neu\tStrg+N");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Zuletzt");
        ASSERT_TRUE(menu.CreateMenu());
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
        menu.AppendMenu(MF_STRING, 102, "Ende");
    }

    CMenu menu;
    HMENU file = nullptr;
    HMENU recent = nullptr;
};

TEST_F(TranslateMenuTest, TranslatesEveryLevelAndKeepsIdsStatesSubMenusAndSeparators)
{
    Build();
    LoadEnglish();
    EXPECT_TRUE(TranslateMenu(&menu));

    EXPECT_EQ(Text(menu, 0), "&File");
    // The same handle shows the sub-menu was kept in place.
    EXPECT_EQ(GetSubMenu(menu, 0), file);
    EXPECT_EQ(Text(menu, 1), "Ende"); // no translation: stays German
    EXPECT_EQ(GetMenuItemID(menu, 1), 102u);

    EXPECT_EQ(Text(file, 0), "&New\tCtrl+N");
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    // By position GetMenuState returns only the state flags here, so the grey item reads exactly
    // MF_GRAYED and the separator MF_SEPARATOR.
    EXPECT_EQ(GetMenuState(file, 0, MF_BYPOSITION), MF_GRAYED);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(Text(file, 2), "Recent");
    EXPECT_EQ(GetSubMenu(file, 2), recent);
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_EQ(GetMenuState(recent, 101, MF_BYCOMMAND), MF_CHECKED);
}

TEST_F(TranslateMenuTest, GermanOrNoLoadedTableChangesNothing)
{
    Build();
    EXPECT_TRUE(TranslateMenu(&menu)); // German current
    EXPECT_EQ(Text(menu, 0), "&Datei");
    LoadEnglish();
    // LoadEnglish also made language 2 current, so clearing m_bLoaded is the only thing keeping
    // the texts German.
    GetLanguageTable().m_bLoaded = FALSE;
    EXPECT_TRUE(TranslateMenu(&menu));
    EXPECT_EQ(Text(file, 0), "&Neu\tStrg+N");
    EXPECT_FALSE(TranslateMenu(nullptr));
}

} // namespace

} // namespace translate_menu_test
} // namespace
