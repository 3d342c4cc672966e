/*
 * Checks `CMyICmdUI`, a command-UI object aimed at one slot of a `CMyImageButton`. `Enable` and
 * `SetCheck` should write that slot's disabled and checked flags, and `m_bChanged` should record
 * whether either flag actually changed. The cases run in order on one bar, so each case's expected
 * change depends on the state the previous case left.
 */
#include "framework/controls/my_i_cmd_ui.h"

#include <gtest/gtest.h>

#include "framework/controls/my_image_button.h"

namespace {
namespace my_i_cmd_ui_test {
namespace {

TEST(MyICmdUITest, ChangesOnlyTheNamedSlotAndNotesRealChanges)
{
    CMyImageButton bar;
    struct Case {
        int slot;
        BOOL enable;
        int check;
        BOOL changed;
    };
    const Case cases[] = {
        {0, TRUE, 0, FALSE}, // the states it has
        {0, FALSE, 0, TRUE},
        {1, TRUE, 2, TRUE},  // indeterminate counts as checked
        {-1, FALSE, 1, FALSE},
        {CMyImageButton::kMaxSlots, FALSE, 1, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Copies of both arrays, so the out-of-range cases can show that no slot changed.
        const auto disabled = bar.m_bDisabled;
        const auto checked = bar.m_bChecked;
        // A fresh object per case, so `m_bChanged` reflects this case alone.
        CMyICmdUI state;
        state.m_pButton = &bar;
        state.m_nSlot = c.slot;
        state.Enable(c.enable);
        state.SetCheck(c.check);
        EXPECT_EQ(state.m_bChanged, c.changed);
        if (c.slot >= 0 && c.slot < CMyImageButton::kMaxSlots) {
            EXPECT_EQ(bar.m_bDisabled[c.slot], !c.enable);
            EXPECT_EQ(bar.m_bChecked[c.slot], c.check > 0);
        } else {
            // A negative slot or one equal to `kMaxSlots` must leave every flag as it was and
            // report no change.
            EXPECT_EQ(bar.m_bDisabled, disabled);
            EXPECT_EQ(bar.m_bChecked, checked);
        }
    }
    // With no button attached, `Enable` must change nothing and note nothing.
    CMyICmdUI orphan;
    orphan.m_nSlot = 0;
    orphan.Enable(FALSE);
    EXPECT_FALSE(orphan.m_bChanged);
}

} // namespace

} // namespace my_i_cmd_ui_test
} // namespace
