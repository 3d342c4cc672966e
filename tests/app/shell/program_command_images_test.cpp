/*
 * Checks the table that StoreProgramCommandImages leaves behind: three commands lose their entries
 * and read -1, and the program's image indices replace earlier ones. ThemeStateGuard keeps the
 * shared command image table from leaking into other tests.
 */
#include "app/shell/program_command_images.h"

#include <gtest/gtest.h>

#include "framework/controls/command_image_map.h"
#include "resources/resource.h"
#include "tests/app/shell/theme_state_guard.h"

namespace {
namespace program_command_images_test {
namespace {

TEST(ProgramCommandImagesTest, RemovesThreeCommandsAndStoresTheProgramsImages)
{
    ThemeStateGuard guard;
    // Whatever stood for the removed commands before goes; other earlier entries are replaced.
    SetCommandImage(ID_EDIT_TEXT_COLOR, 5);
    SetCommandImage(ID_CONTACTS_MARK_ALL, 5);
    SetCommandImage(ID_CONTACTS_UNMARK_ALL, 5);
    // ID_PAGE_BACK starts at 0, so reading 25 afterwards proves that an existing entry is
    // overwritten.
    SetCommandImage(ID_PAGE_BACK, 0);
    StoreProgramCommandImages();

    struct Row {
        UINT nCommandId;
        int nImage;
    };
    const Row rows[] = {
        {ID_EDIT_TEXT_COLOR, -1},    {ID_CONTACTS_MARK_ALL, -1}, {ID_CONTACTS_UNMARK_ALL, -1},
        {ID_TEXT_BLACK, 0},          {ID_PAGE_BACK, 25},         {ID_INSERT_COUNTRY, 103},
        {ID_HELP_MANUAL, 36},        {ID_APP_ABOUT, 2},          {ID_CATALOGUE_RUBRIC, 101},
        {ID_EDIT_INSERT_PICTURE, 50}, {ID_PAGE_HAND_OFF, 36},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetCommandImage(row.nCommandId), row.nImage) << "command " << row.nCommandId;
}

} // namespace

} // namespace program_command_images_test
} // namespace
