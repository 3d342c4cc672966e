/*
 * Checks that GetCommandAt returns the command at a key's index, and that IntVectorGetAt reads an
 * index from an IntVectorPair, with 0 for any index out of range.
 */
#include <gtest/gtest.h>

#include "framework/base/int_vector_pair.h"
#include "framework/base/key_command_table.h"

namespace {
namespace key_command_table_test {
namespace {

TEST(KeyCommandTableTest, CommandsByKeyIndexAndZeroOutside)
{
    KeyCommandTable table;
    EXPECT_EQ(table.m_nLastIndex, -1);
    // Keys and commands are added in step, so index 1 pairs 0x2E with 32772.
    table.m_Keys.Add(0x70);
    table.m_Commands.Add(32771);
    table.m_Keys.Add(0x2E);
    table.m_Commands.Add(32772);
    EXPECT_EQ(table.GetCommandAt(1), 32772u);
    EXPECT_EQ(table.GetCommandAt(2), 0u);
    EXPECT_EQ(table.GetCommandAt(-1), 0u);

    // Index 0 yields 1, the first entry of the second vector, not 4.
    const IntVectorPair states{{4, 9}, {1, 0}};
    EXPECT_EQ(IntVectorGetAt(states, 0), 1);
    EXPECT_EQ(IntVectorGetAt(states, 2), 0);
    EXPECT_EQ(IntVectorGetAt(states, -1), 0);
}

} // namespace

} // namespace key_command_table_test
} // namespace
