#include "app/documents/editor_margins.h"

#include <gtest/gtest.h>

#include "app/settings/stammdaten.h"
#include "app/stationery/papier.h"
#include "tests/app/stationery/papier_slot_restored.h"
#include "tests/app/temp_base_folder.h"

namespace {
namespace editor_margins_test {
TEST(EditorMarginsTest, TakesDefRandWithoutStationeryAndTheFirstPageMarginsWithIt)
{
    struct Case {
        const char* name;
        int slot;
        RECT stored; // "DefRand" for slot -1, the slot's first-page margins otherwise
        int left, right;
    };
    const Case cases[] = {
        {"DefRand", -1, {25, 20, 15, 20}, 25, 15},
        {"stationery", 2, {30, 60, 12, 20}, 30, 12},
        {"too wide: right yields", -1, {150, 0, 60, 0}, 150, 40},
        {"too wide: both yield", 3, {200, 0, 30, 0}, 190, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file and the row's slot (slot 0 stands for none) come back after each row.
        const app_test::BaseFolderRestored baseFolder;
        const app_test::PapierSlotRestored slot(c.slot);
        if (c.slot < 0)
            ASSERT_TRUE(CStammdaten().SetDefRand(c.stored));
        else
            GetPapier(c.slot)->m_rand = c.stored;
        int nLeft = -1;
        int nRight = -1;
        GetEditorMarginsMm(c.slot, nLeft, nRight);
        EXPECT_EQ(nLeft, c.left);
        EXPECT_EQ(nRight, c.right);
    }
}

} // namespace editor_margins_test
} // namespace
