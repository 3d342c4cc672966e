/*
 * Loads the compiled IDD_SHARED dialog resource and checks that read_dialog_template decodes its
 * header, font and single static item. It also checks that the reader refuses every truncated
 * prefix of those bytes, and a copy whose header no longer carries the extended-form marker.
 */
#include <gtest/gtest.h>

#include <span>

#include "platform/win32/base/ansi_literal.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialog_template.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/window_styles.h"
#include "tests/platform/win32/user/fixtures/user_test.h"

namespace {
namespace dialog_template_test {
namespace {

std::span<const BYTE> dialog_bytes()
{
    // The template is taken from the module loaded under the name user_test, the same resource
    // both tests read.
    const HMODULE module = GetModuleHandleA("user_test");
    const HRSRC resource = FindResourceA(module, MAKEINTRESOURCE(IDD_SHARED), RT_DIALOG);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    // The span covers exactly SizeofResource bytes, so the truncation test can cut it at every
    // shorter length.
    return {data, SizeofResource(module, resource)};
}

TEST(DialogTemplateTest, ReadsACompiledDialog)
{
    const std::optional<platform::user::DialogTemplate> dialog =
        platform::user::read_dialog_template(dialog_bytes());
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, DS_SETFONT | WS_CHILD);
    EXPECT_EQ(dialog->cx, 120);
    EXPECT_EQ(dialog->cy, 40);
    // With no menu in the template, the menu has neither an ordinal nor a name.
    EXPECT_FALSE(dialog->menu.ordinal.has_value());
    EXPECT_EQ(dialog->menu.text, "");
    EXPECT_EQ(dialog->title, "");
    EXPECT_TRUE(dialog->has_font);
    EXPECT_EQ(dialog->point_size, 8);
    EXPECT_EQ(dialog->face, "MS Shell Dlg");

    ASSERT_EQ(dialog->items.size(), 1u);
    const platform::user::DialogItemTemplate& text = dialog->items[0];
    EXPECT_EQ(text.id, IDC_TEXT);
    EXPECT_EQ(text.window_class.ordinal, 0x82); // Static
    EXPECT_EQ(text.style, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP);
    EXPECT_EQ(text.title.text, "Über"_ansi);
    EXPECT_EQ(text.x, 5);
    EXPECT_EQ(text.cx, 100);
}

TEST(DialogTemplateTest, RefusesTruncatedOrForeignBytes)
{
    const std::span<const BYTE> bytes = dialog_bytes();
    ASSERT_FALSE(bytes.empty());
    // Every length from 0 up to one byte short of the whole must be refused rather than read as a
    // partial dialog.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(platform::user::read_dialog_template(bytes.first(length)).has_value());
    }
    // A classic DLGTEMPLATE starts with its style, not with version 1 and 0xFFFF.
    std::vector<BYTE> classic(bytes.begin(), bytes.end());
    // Bytes 2 and 3 hold the 0xFFFF marker after the version word; clearing byte 2 leaves 0xFF00,
    // so the header no longer claims the extended form.
    classic[2] = 0;
    EXPECT_FALSE(platform::user::read_dialog_template(classic).has_value());
}

} // namespace

} // namespace dialog_template_test
} // namespace
