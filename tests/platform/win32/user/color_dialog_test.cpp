// The colour dialog on the headless host's scripted answers.
#include <gtest/gtest.h>

#include "platform/win32/user/color_dialog.h"
#include "platform/win32/user/common_dialogs.h"
#include "tests/support/headless/print_script.h"

namespace {
namespace color_dialog_test {
TEST(ColorDialogTest, ChosenColourComesBackAndCancelChangesNothing)
{
    // Grey custom colours let the test see that the dialog leaves the caller's array untouched.
    COLORREF custom[16];
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(i, i, i);
    CHOOSECOLORA cc {};
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(1, 2, 3);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    // The scripted answer is queued before the call, which takes it as the user's choice.
    platform::user::script::answer_color_dialog(RGB(200, 100, 50));
    ASSERT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
    EXPECT_EQ(custom[15], RGB(15, 15, 15));
    const platform::host::ColorDialogRecord shown = platform::user::script::color_dialogs().back();
    // With CC_RGBINIT the request starts from rgbResult, and the record keeps all 16 custom
    // colours.
    EXPECT_EQ(shown.request.color, RGB(1, 2, 3));
    EXPECT_TRUE(shown.request.full_open);
    EXPECT_EQ(shown.request.custom.size(), 16u);

    // Without CC_RGBINIT the request starts from black and not fully open; cancel returns FALSE
    // with no extended error and keeps rgbResult.
    cc.Flags = 0;
    platform::user::script::cancel_color_dialog();
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
    EXPECT_EQ(platform::user::script::color_dialogs().back().request.color, RGB(0, 0, 0));
    EXPECT_FALSE(platform::user::script::color_dialogs().back().request.full_open);

    // A missing custom colour array fails with CDERR_INITIALIZATION.
    cc.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColorA(&cc));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
}

} // namespace color_dialog_test
} // namespace
