/*
 * Tests the emulated `Global*` heap. Movable blocks get a handle distinct from their address, a
 * lock count, and a handle that stays the same across growth. Fixed blocks are their own address
 * and never move. Freed handles are checked to stay invalid.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/memory.h"

namespace {
namespace memory_test {
TEST(GlobalMemoryTest, MovableBlocksAreLockedThroughTheirHandle)
{
    // `GHND` asks for a movable block that starts zeroed, as the `memcmp` below checks.
    HGLOBAL block = GlobalAlloc(GHND, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 10u);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<void*>(bytes), block);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0\0\0\0\0", 10), 0);
    EXPECT_EQ(GlobalHandle(bytes), block);
    EXPECT_EQ(GlobalLock(block), bytes);
    // Two `GlobalLock` calls so far, so the count is 2.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(block));
    // Dropping the count to zero returns FALSE with no error. A further unlock is also FALSE but
    // sets `ERROR_NOT_LOCKED`.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));

    std::memcpy(bytes, "abc", 3);
    // A movable block keeps its handle across a `GlobalReAlloc`. `GMEM_ZEROINIT` zeroes the bytes
    // added from 3 to 3999, while "abc" survives.
    ASSERT_EQ(GlobalReAlloc(block, 4000, GMEM_ZEROINIT), block);
    bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    EXPECT_EQ(bytes[3999], 0);
    EXPECT_EQ(GlobalSize(block), 4000u);
    GlobalUnlock(block);

    EXPECT_EQ(GlobalFree(block), nullptr);
    // A freed handle is dead for good.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(block), 0u);
    // `GlobalFree` returns null on success and returns the handle itself when it fails.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalFlags(block), GMEM_INVALID_HANDLE);
}

TEST(GlobalMemoryTest, FixedBlocksAreTheirOwnAddress)
{
    HGLOBAL block = GlobalAlloc(GPTR, 3);
    ASSERT_NE(block, nullptr);
    // `GPTR` gives a fixed, zeroed block whose handle is its address.
    EXPECT_EQ(GlobalLock(block), block);
    // A fixed block has no lock count, so unlocking returns FALSE.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalSize(block), 3u);
    // Growing would move it, which a fixed block never does.
    EXPECT_EQ(GlobalReAlloc(block, 100, 0), nullptr);
    // Shrinking needs no move, so the block stays where it is.
    EXPECT_EQ(GlobalReAlloc(block, 2, 0), block);
    EXPECT_EQ(GlobalSize(block), 2u);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

} // namespace memory_test
} // namespace
