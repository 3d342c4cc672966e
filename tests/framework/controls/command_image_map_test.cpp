/*
 * Tests the process-wide command-to-image table. SetCommandImage stores or replaces a command's
 * image, or frees it when given -1, and GetCommandImage returns the image or -1. A slot with
 * command id 0 counts as free, so the fixture zeroes the whole array around each case and counts
 * used slots directly. The cases check slot reuse, that id 0 and values above 0xFFFF are never
 * stored, and that a full table refuses new commands but still replaces and frees.
 */
#include "framework/controls/command_image_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {
namespace command_image_map_test {
namespace {

class CommandImageMapTest : public testing::Test {
protected:
    void SetUp() override { ClearMap(); }
    void TearDown() override { ClearMap(); }

    // The map is process-wide: each case starts from an empty one and leaves one behind, so
    // that the menus tested in the same process see no images stored here. The lookup first lets the
    // map's own clearing at first use happen, so that it cannot undo what a case stores.
    static void ClearMap()
    {
        GetCommandImage(1);
        // Value-initialised slots have command id 0, the free marker.
        std::fill(std::begin(CommandImageMap), std::end(CommandImageMap), CommandImageSlot{});
    }

    // Used means a command id other than 0.
    static int UsedSlots()
    {
        return static_cast<int>(std::count_if(std::begin(CommandImageMap),
                                              std::end(CommandImageMap),
                                              [](const CommandImageSlot& slot) {
                                                  return slot.wCommandId != 0;
                                              }));
    }
};

TEST_F(CommandImageMapTest, StoresReplacesAndFrees)
{
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, int>> stores; // (command, image) in order
        std::vector<std::pair<UINT, int>> lookups; // (command, expected image)
        int nUsedSlots;
        UINT nFirstSlotCommand;
    };
    // Each case restarts from an empty map; nUsedSlots and nFirstSlotCommand show where its stores
    // landed.
    const Case cases[] = {
        {"store", {{32771, 5}}, {{32771, 5}, {32772, -1}}, 1, 32771},
        {"replace", {{32771, 5}, {32771, 9}}, {{32771, 9}}, 1, 32771},
        {"free", {{32771, 5}, {32771, -1}}, {{32771, -1}}, 0, 0},
        {"freeing an absent command stores nothing", {{100, -1}}, {{100, -1}}, 0, 0},
        {"a freed slot is reused by the next new command",
         {{100, 1}, {200, 2}, {100, -1}, {300, 3}}, {{100, -1}, {200, 2}, {300, 3}}, 2, 300},
        {"a command behind a free slot is replaced, not stored twice",
         {{1, 1}, {2, 2}, {1, -1}, {2, 7}}, {{2, 7}}, 1, 0},
        {"image 0 is an image", {{7, 0}}, {{7, 0}}, 1, 7},
        {"image 0xFFFF fits", {{9, 0xFFFF}}, {{9, 0xFFFF}}, 1, 9},
        {"id 0 marks free slots and is never stored", {{0, 5}}, {{0, -1}}, 0, 0},
        {"ids above 0xFFFF are not cut onto another command",
         {{4464, 1}, {70000, 2}, {70000, -1}, {65536, 3}}, {{4464, 1}, {70000, -1}, {65536, -1}},
         1, 4464},
        {"images above 0xFFFF are ignored", {{8, 70000}, {4464, 1}, {4464, 65536}},
         {{8, -1}, {4464, 1}}, 1, 4464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the process-wide map, so each one clears it first.
        ClearMap();
        for (const auto& [nCommandId, nImage] : c.stores)
            SetCommandImage(nCommandId, nImage);
        for (const auto& [nCommandId, nImage] : c.lookups)
            EXPECT_EQ(GetCommandImage(nCommandId), nImage) << "command " << nCommandId;
        EXPECT_EQ(UsedSlots(), c.nUsedSlots);
        // Slot 0 shows placement: in the reuse case command 300 takes the slot freed by 100, and
        // in the replace-behind-a-gap case slot 0 stays free.
        EXPECT_EQ(CommandImageMap[0].wCommandId, c.nFirstSlotCommand);
    }
}

TEST_F(CommandImageMapTest, FullMapTakesNoNewCommandButStillReplacesAndFrees)
{
    // The slot count comes from the array's size.
    const UINT nSlots = static_cast<UINT>(std::size(CommandImageMap));
    for (UINT nCommandId = 1; nCommandId <= nSlots; ++nCommandId)
        SetCommandImage(nCommandId, static_cast<int>(nCommandId % 7));
    ASSERT_EQ(UsedSlots(), static_cast<int>(nSlots));
    EXPECT_EQ(GetCommandImage(nSlots), static_cast<int>(nSlots % 7));

    // With no free slot the new command is dropped and reads back -1.
    SetCommandImage(nSlots + 1, 1);
    EXPECT_EQ(GetCommandImage(nSlots + 1), -1);

    SetCommandImage(5, 42);
    EXPECT_EQ(GetCommandImage(5), 42);

    // Freeing command 10 opens one slot, which the next new command then takes.
    SetCommandImage(10, -1);
    SetCommandImage(nSlots + 1, 1);
    EXPECT_EQ(GetCommandImage(nSlots + 1), 1);
    EXPECT_EQ(GetCommandImage(10), -1);
}

} // namespace

} // namespace command_image_map_test
} // namespace
