/*
 * Checks the memory file through its CFile interface. Random writes use a small growth step, and
 * seeks are made from each origin. Reads stop short at the end, and writing past the end fills the
 * gap with zeros. Truncation pulls the position back, Detach hands the buffer to the caller, and
 * lengths that cannot be allocated throw while the file stays empty. read_from always seeks before
 * it reads, so each check states its own start position.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/mfc/exception.h"
#include "platform/mfc/mem_file.h"

namespace {
namespace mem_file_test {
namespace {

// Seeks to position from the start, reads up to count bytes, then shrinks the string to the count
// Read returned. A read past the end therefore yields only the bytes that exist; for example,
// position 100 with count 50 gives bytes 100 to 149.
std::string read_from(CFile& file, ULONGLONG position, UINT count)
{
    file.Seek(LONGLONG(position), CFile::begin);
    std::string bytes(count, '\0');
    bytes.resize(file.Read(bytes.data(), count));
    return bytes;
}

} // namespace

TEST(MemFileTest, RoundTripsThroughTheFileInterface)
{
    // An odd growth step, so that writes keep crossing the end of the buffer.
    CMemFile memory(7);
    // Every call below goes through this base reference, so the test sees the memory file as code
    // that only knows CFile would.
    CFile& file = memory;
    // A fixed seed gives the same piece lengths and bytes on every run.
    std::mt19937 random(42);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        // Each piece is 0 to 39 bytes long, so some writes have zero length.
        std::string piece(random() % 40, '\0');
        for (char& byte : piece)
            byte = char(random());
        file.Write(piece.data(), UINT(piece.size()));
        expected += piece;
    }
    EXPECT_EQ(file.GetLength(), expected.size());
    EXPECT_EQ(file.GetPosition(), expected.size());
    EXPECT_EQ(read_from(file, 0, UINT(expected.size() + 10)), expected); // short count at the end
    EXPECT_EQ(read_from(file, 100, 50), expected.substr(100, 50));
    // Seek returns the new absolute position: -3 from the end lands at length - 3, and +1 from
    // there gives length - 2.
    EXPECT_EQ(file.Seek(-3, CFile::end), expected.size() - 3);
    EXPECT_EQ(file.Seek(1, CFile::current), expected.size() - 2);
}

TEST(MemFileTest, SeeksPastTheEndAndCuts)
{
    CMemFile file(16);
    file.Write("hello", 5);
    file.Seek(2, CFile::begin);
    // Overwriting inside the data replaces bytes without growing the file: "hello" becomes
    // "heXYo", still 5 bytes.
    file.Write("XY", 2);
    EXPECT_EQ(file.GetLength(), 5u);
    // Writing one byte at 8 in a 5-byte file fills positions 5 to 7 with zeros, giving length 9.
    file.Seek(8, CFile::begin);
    file.Write("Z", 1);
    EXPECT_EQ(read_from(file, 0, 100), std::string("heXYo\0\0\0Z", 9));

    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3u); // it was beyond the new end
    // Growing back to 5 does not bring "Yo" back; the two new bytes are zeros.
    file.SetLength(5);
    EXPECT_EQ(read_from(file, 0, 100), std::string("heX\0\0", 5));

    try {
        // From the end of a 5-byte file, -6 would land at -1, so Seek throws a CFileException
        // pointer with badSeek, which the catcher must Delete.
        file.Seek(-6, CFile::end);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    // The failed seek keeps the position 5 that the last read_from left.
    EXPECT_EQ(file.GetPosition(), 5u);

    // The length is read before Detach, because Detach leaves the file empty; the caller then owns
    // the buffer and frees it with std::free.
    const ULONGLONG length = file.GetLength();
    BYTE* data = file.Detach();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), std::string("heX\0\0", 5));
    std::free(data);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, ImpossibleSizesThrowMemoryExceptions)
{
    struct Case {
        const char* what;
        UINT grow_bytes;
        ULONGLONG length;
    };
    const Case cases[] = {
        {"a length no allocation can hold", 1024, 1ull << 63},
        {"growing without a growth step", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // grow_bytes is the constructor's growth step; with 0 the file has no step to grow by.
        CMemFile file(c.grow_bytes);
        bool thrown = false;
        try {
            // Each length must throw a CMemoryException pointer, which is caught and Deleted here,
            // and must leave the file at length 0.
            file.SetLength(c.length);
        } catch (CMemoryException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(file.GetLength(), 0u);
    }
}

} // namespace mem_file_test
} // namespace
