/*
 * Checks the process-wide CommandImageMap as StoreDefaultCommandImages, SetCommandImage and
 * StoreSchemeCommandImages fill it. The fixture empties the map before each case and copies the
 * saved contents back afterwards, so cases neither see nor change what the process stored.
 * UsedSlots counts the filled slots, which shows whether the scheme swap only replaces images or
 * also adds entries. HasDefaultPrintImage is checked across the same sequence.
 */
#include "framework/ui/default_command_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "framework/controls/command_image_map.h"
#include "resources/resource.h"

namespace {
namespace default_command_images_test {
namespace {

class DefaultCommandImagesTest : public testing::Test {
protected:
    // The map is process-wide: each case starts empty and puts back what the process had. The
    // lookup lets the map's clearing at first use happen before the copy.
    void SetUp() override
    {
        GetCommandImage(1);
        std::copy(std::begin(CommandImageMap), std::end(CommandImageMap), m_saved.begin());
        std::fill(std::begin(CommandImageMap), std::end(CommandImageMap), CommandImageSlot{});
    }
    void TearDown() override
    {
        std::copy(m_saved.begin(), m_saved.end(), std::begin(CommandImageMap));
    }

    static int UsedSlots()
    {
        return static_cast<int>(std::count_if(std::begin(CommandImageMap), std::end(CommandImageMap),
                                              [](const CommandImageSlot& slot) {
                                                  // A slot whose command id is 0 counts as free.
                                                  return slot.wCommandId != 0;
                                              }));
    }

private:
    // The copy has exactly the map's element count, so SetUp and TearDown copy the whole map and
    // nothing past it.
    std::array<CommandImageSlot, std::size(CommandImageMap)> m_saved{};
};

TEST_F(DefaultCommandImagesTest, DefaultsAndTheirSchemeImages)
{
    // A program image stored in between must survive the swap.
    StoreDefaultCommandImages();
    // This image is stored between the two calls; its row expects 9 both before and after the
    // swap.
    SetCommandImage(ID_FILE_PRINT_DOCUMENT, 9);
    const int nStored = UsedSlots();

    struct Row {
        UINT nCommandId;
        int nDefault;
        int nScheme;
    };
    // Each row gives a command, its image after the defaults and its image after the scheme swap.
    // Where both match, as in {ID_WINDOW_EXIT_APP, 3, 3}, the swap leaves the command as it was.
    const Row rows[] = {
        {ID_PAGE_BACK, 0, 25},           {ID_APP_ABOUT, 19, 2},
        {ID_PRINT_PAGE_ZOOM, 23, 13},    {ID_PRINT_PAGE_LANDSCAPE, 14, 51},
        {ID_PRINT_PAGE_PDF, 1, 14},      {ID_PRINT_PAGE_PDF_MAIL, 25, 41},
        {ID_PRINT_PAGE_PRINT, 32, 9},    {ID_FRAME_ABOUT, 19, 2},
        {ID_WINDOW_EXIT_APP, 3, 3},      {ID_WINDOW_RESTORE_SIZE, 4, 4},
        {ID_WINDOW_MINIMIZE_FRAME, 5, 5}, {ID_PREVIEW_LARGER, 1, 1},
        {ID_PREVIEW_SMALLER, 0, 0},      {ID_PREVIEW_FLICKER_CODE, 2, 2},
        {ID_PREVIEW_QR_CODE, 3, 3},      {ID_PREVIEW_ZOOM, 4, 4},
        {ID_FILE_PRINT_DOCUMENT, 9, 9},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetCommandImage(row.nCommandId), row.nDefault) << row.nCommandId;
    // 17 equals the number of rows, so the map holds one slot for each listed command and no
    // others.
    EXPECT_EQ(nStored, 17);

    StoreSchemeCommandImages();
    for (const Row& row : rows)
        EXPECT_EQ(GetCommandImage(row.nCommandId), row.nScheme) << row.nCommandId;
    EXPECT_EQ(UsedSlots(), nStored) << "the swap replaces images, it adds no entries";
}

TEST_F(DefaultCommandImagesTest, SchemeImagesAloneStoreOnlyTheReplacedCommands)
{
    // Commands whose picture is the same in every look get no entry from the swap.
    StoreSchemeCommandImages();
    EXPECT_EQ(GetCommandImage(ID_PRINT_PAGE_PRINT), 9);
    // GetCommandImage gives -1 for a command that has no slot.
    EXPECT_EQ(GetCommandImage(ID_WINDOW_EXIT_APP), -1);
    // 8 is the number of rows whose scheme image differs from the default: page back, both about
    // commands, zoom, landscape, PDF, PDF mail and print.
    EXPECT_EQ(UsedSlots(), 8);
}

TEST_F(DefaultCommandImagesTest, ThePrintImageTellsWhetherTheDefaultsStillStand)
{
    // The answer follows what the map holds: false when empty, true after the defaults, and false
    // again once the scheme swap has replaced the stored images.
    EXPECT_FALSE(HasDefaultPrintImage()) << "nothing stored";
    StoreDefaultCommandImages();
    EXPECT_TRUE(HasDefaultPrintImage());
    StoreSchemeCommandImages();
    EXPECT_FALSE(HasDefaultPrintImage());
}

} // namespace

} // namespace default_command_images_test
} // namespace
