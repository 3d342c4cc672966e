/*
 * Tests the byte encoding of CVarStream in both directions. Each test serialises values into a
 * storing stream, then reads them back, either through RestartLoading on the same stream or
 * through a loading stream that Loading builds from 256-byte blocks the way JoinBlocks takes them.
 * Every field goes through one serialize call whose direction the stream decides, so the same
 * lambda both writes and reads. StoringWithRemaining and LoadingWithRemaining place the position a
 * given number of bytes before the buffer end by serialising one filler string. That lets the
 * tests probe the edge, where a value that does not fit is skipped whole and Overflowed turns
 * true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/date_value.h"
#include "framework/base/time_stamp.h"
#include "framework/base/uni_array.h"
#include "framework/base/var_blob.h"
#include "framework/base/var_stream.h"
#include "tests/framework/base/blob_bytes.h"
#include "tests/support/cstring.h"
#include "tests/support/strings.h"

namespace {
namespace var_stream_test {
namespace {

using test_support::from_hex;
using test_support::random_bytes;
using test_support::std_string;
using test_support::to_hex;

// Capacity of one stream buffer. The split test shows it needs 242 blocks of 248 payload bytes,
// and the filler helpers rely on a string of kBufferSize - 1 characters plus its NUL filling it
// exactly.
constexpr int kBufferSize = CVarStream::BufferSize;

// A loading stream over `bytes`, filled the way the store fills it: through blocks.
std::unique_ptr<CVarStream> Loading(std::string_view bytes)
{
    // Each 256-byte block carries an 8-byte header and 248 payload bytes, so 249 bytes need two
    // blocks, and one block is built even for empty input. Byte 250, for example, lands in block 1
    // at offset 8 + 2, index 266 of the vector. Header bytes stay zero.
    const int nBlocks = std::max(1, int((bytes.size() + 247) / 248));
    std::vector<BYTE> blocks(size_t(nBlocks) * 256);
    for (size_t i = 0; i < bytes.size(); ++i)
        blocks[i / 248 * 256 + 8 + i % 248] = BYTE(bytes[i]);
    // The stream is built storing. JoinBlocks turns it into a loading stream positioned at byte 0,
    // as the split test checks.
    auto stream = std::make_unique<CVarStream>(TRUE);
    stream->JoinBlocks(blocks.data(), nBlocks);
    return stream;
}

std::string Written(const CVarStream& stream)
{
    // Only the bytes up to the current position count as written; the rest of the buffer is left
    // out.
    return std::string(reinterpret_cast<const char*>(stream.GetData()), size_t(stream.GetUsed()));
}

std::string Text(const CString& str)
{
    return std_string(str);
}

std::string Text(const CDateValue& date)
{
    return std::to_string(date.m_nDay) + "." + std::to_string(date.m_nMonth) + "." + std::to_string(date.m_nYear);
}

std::string Text(const CTimeStamp& stamp)
{
    return std::to_string(stamp.m_nDay) + "." + std::to_string(stamp.m_nMonth) + "." + std::to_string(stamp.m_nYear)
        + " " + std::to_string(stamp.m_nHour) + ":" + std::to_string(stamp.m_nMinute) + ":"
        + std::to_string(stamp.m_nSecond);
}

std::string Text(const CVarBlob& blob)
{
    return to_hex(std::string_view(reinterpret_cast<const char*>(blob.m_pData), size_t(blob.m_nUsed)));
}

std::string Text(const Uni::StringArray& list)
{
    std::string text;
    for (const CString& str : list)
        text += "[" + std_string(str) + "]";
    return text;
}

std::string Flag(const int* pFlag)
{
    // A dash marks a flag passed as a null pointer, so the text shows which position the flag
    // functions skipped.
    return pFlag == nullptr ? "-" : std::to_string(*pFlag);
}

// One field of a record: the function sets the field to its sample value when the stream
// stores (and to a blank when it loads), serialises it and describes what the field then holds.
struct EncodingCase {
    const char* name;
    // Returns the description after serialising. The encoding test compares the description from
    // storing with the one from loading.
    std::function<std::string(CVarStream&)> serialize;
    const char* hex;           // the stored bytes
    // Null means the loaded description must equal the stored one.
    const char* loaded = nullptr; // what loading gives when it differs from the stored value
};

const std::vector<EncodingCase>& EncodingCases()
{
    // Numbers are stored little-endian, as the order cases show: 0x12345678 becomes 78 56 34 12. A
    // blob is a 16-bit length then its bytes (0300 then 0100ff), and a string is its bytes then a
    // NUL, so an empty string is a lone 00 that loading turns "old" into "".
    static const std::vector<EncodingCase> cases = {
        { "int32", [](CVarStream& s) { int n = s.IsStoring() ? -2 : 0; s.SerializeInt32(n); return std::to_string(n); },
          "feffffff" },
        { "int32 order", [](CVarStream& s) { int n = s.IsStoring() ? 0x12345678 : 0; s.SerializeInt32(n); return std::to_string(n); },
          "78563412" },
        { "uint32", [](CVarStream& s) { DWORD n = s.IsStoring() ? 3000000000u : 0; s.SerializeUInt32(n); return std::to_string(n); },
          "005ed0b2" },
        { "int16", [](CVarStream& s) { short n = s.IsStoring() ? short(-2) : short(0); s.SerializeInt16(n); return std::to_string(n); },
          "feff" },
        { "int16 order", [](CVarStream& s) { short n = s.IsStoring() ? short(0x1234) : short(0); s.SerializeInt16(n); return std::to_string(n); },
          "3412" },
        { "byte", [](CVarStream& s) { BYTE n = s.IsStoring() ? BYTE(0xAB) : BYTE(0); s.SerializeByte(n); return std::to_string(n); },
          "ab" },
        { "empty blob", [](CVarStream& s) { CVarBlob b; s.SerializeBlob(b); return Text(b); }, "0000" },
        { "blob", [](CVarStream& s) { CVarBlob b = s.IsStoring() ? Blob(from_hex("0100ff")) : CVarBlob(); s.SerializeBlob(b); return Text(b); },
          "030001" "00ff" },
        { "empty string", [](CVarStream& s) { CString t(s.IsStoring() ? "" : "old"); s.SerializeString(t); return Text(t); },
          "00" },
        { "string", [](CVarStream& s) { CString t(s.IsStoring() ? "a\xE4z" : ""); s.SerializeString(t); return Text(t); },
          "61e47a00" },
        { "string list",
          [](CVarStream& s) {
              // The list is filled only when storing. It is stored as a 32-bit count of 3 followed
              // by each string with its NUL, the empty middle item being a lone 00.
              Uni::StringArray list;
              for (const char* item : { "ab", "", "c" })
                  if (s.IsStoring())
                      list.Add(item);
              s.SerializeStringList(list);
              return Text(list);
          },
          "03000000" "616200" "00" "6300" },
        { "9 flags",
          [](CVarStream& s) {
              // Flags are packed one bit each, low bit first, and any non-zero value gives 1.
              // Flags 0, 3 and 7 make 0x89 and flag 8 sets bit 0 of a second byte, so 5 and -1
              // load back as 1.
              int flags[9] = {};
              if (s.IsStoring())
                  flags[0] = 1, flags[3] = 1, flags[7] = 5, flags[8] = -1;
              s.SerializeFlags(flags, 9);
              std::string text;
              for (int flag : flags)
                  text += std::to_string(flag) + " ";
              return text;
          },
          "8901", "1 0 0 1 0 0 0 1 1 " },
        { "flags3 with a null pointer",
          [](CVarStream& s) {
              // The null middle pointer keeps its bit clear. Here a sets bit 0 and c sets bit 2,
              // giving 05, and c's 7 loads back as 1.
              int a = s.IsStoring() ? 1 : 9, c = s.IsStoring() ? 7 : 9;
              s.SerializeFlags3(&a, nullptr, &c);
              return Flag(&a) + Flag(nullptr) + Flag(&c);
          },
          "05", "1-1" },
        { "flags2",
          [](CVarStream& s) {
              // a = 0 leaves bit 0 clear and b = 1 sets bit 1, so the single byte is 02.
              int a = s.IsStoring() ? 0 : 9, b = s.IsStoring() ? 1 : 9;
              s.SerializeFlags2(&a, &b);
              return Flag(&a) + Flag(&b);
          },
          "02" },
        { "date",
          [](CVarStream& s) {
              // Day, month, then a 16-bit year: 24 is 18, 12 is 0c and 2023 is e707.
              CDateValue d = s.IsStoring() ? CDateValue(24, 12, 2023) : CDateValue();
              s.SerializeDate(d);
              return Text(d);
          },
          "180ce707" },
        { "day 0 is no date",
          [](CVarStream& s) {
              // A date with day 0 is written as four zero bytes even though month and year are
              // set, and it loads as 0.0.0.
              CDateValue d;
              if (s.IsStoring())
                  d.m_nMonth = 5, d.m_nYear = 2020;
              s.SerializeDate(d);
              return Text(d);
          },
          "00000000", "0.0.0" },
        { "time stamp",
          [](CVarStream& s) {
              // SetPacked takes day | month << 8 | year << 16, and the same layout for hour,
              // minute and second. The stamp is stored as the date's four bytes, then 0d 2d 3b 00.
              CTimeStamp t;
              if (s.IsStoring())
                  t.SetPacked(24 | 12 << 8 | 2023 << 16, 13 | 45 << 8 | 59 << 16);
              s.SerializeTimeStamp(t);
              return Text(t);
          },
          "180ce707" "0d2d3b00" },
        { "time stamp with day 0",
          [](CVarStream& s) {
              // These fields are set in both directions, so the stored and loaded descriptions
              // must agree on whatever serialising makes of a day-0 stamp; all eight stored bytes
              // are zero.
              CTimeStamp t;
              t.m_nHour = 13, t.m_nMinute = 45, t.m_nYear = 2023;
              s.SerializeTimeStamp(t);
              return Text(t);
          },
          "0000000000000000" },
    };
    return cases;
}

// Streams with exactly `remaining` bytes left, reached through one long string.
std::unique_ptr<CVarStream> StoringWithRemaining(int remaining)
{
    auto stream = std::make_unique<CVarStream>(TRUE);
    // The filler of kBufferSize - remaining - 1 characters plus its NUL uses kBufferSize -
    // remaining bytes. For remaining 4 that leaves exactly four bytes free.
    CString filler('x', kBufferSize - remaining - 1);
    stream->SerializeString(filler);
    return stream;
}

// `tail` holds what the last `remaining` bytes of the buffer start with.
std::unique_ptr<CVarStream> LoadingWithRemaining(int remaining, std::string_view tail)
{
    // The filler and its NUL come first and `tail` right after, so reading the filler leaves the
    // position at `tail`. The bytes after `tail` are zeros from Loading.
    auto stream = Loading(std::string(size_t(kBufferSize - remaining - 1), 'x') + '\0' + std::string(tail));
    CString filler;
    stream->SerializeString(filler);
    return stream;
}

} // namespace

TEST(VarStreamTest, EncodesEachValueAndReadsItBack)
{
    for (const EncodingCase& c : EncodingCases()) {
        SCOPED_TRACE(c.name);
        CVarStream storing(TRUE);
        const std::string stored = c.serialize(storing);
        EXPECT_EQ(to_hex(Written(storing)), c.hex);
        EXPECT_FALSE(storing.Overflowed());

        const auto loading = Loading(from_hex(c.hex));
        // A loading stream must consume exactly as many bytes as storing produced.
        EXPECT_EQ(c.serialize(*loading), c.loaded != nullptr ? c.loaded : stored);
        EXPECT_EQ(loading->GetUsed(), storing.GetUsed());
        EXPECT_FALSE(loading->Overflowed());
    }
}

// A value is taken whole or not at all: at the very end of the buffer it fits exactly, and one
// byte less skips it without moving the position.
TEST(VarStreamTest, ValueAtTheEndOfTheBufferFitsExactlyOrIsSkipped)
{
    for (const EncodingCase& c : EncodingCases()) {
        if (std::string_view(c.name) == "string list" || std::string_view(c.name) == "blob")
            continue; // a length or count goes before the rest as a value of its own
        SCOPED_TRACE(c.name);
        const std::string bytes = from_hex(c.hex);
        const int size = int(bytes.size());

        // With exactly `size` bytes left, the value takes the last bytes of the buffer and no
        // overflow is flagged.
        const auto exact = StoringWithRemaining(size);
        c.serialize(*exact);
        EXPECT_EQ(exact->GetUsed(), kBufferSize);
        EXPECT_EQ(Written(*exact).substr(size_t(kBufferSize - size)), bytes);
        EXPECT_FALSE(exact->Overflowed());

        // One byte short, nothing of the value is written. The position stays put, the trailing
        // bytes stay zero and Overflowed turns true.
        const auto shortStore = StoringWithRemaining(size - 1);
        c.serialize(*shortStore);
        EXPECT_EQ(shortStore->GetUsed(), kBufferSize - size + 1);
        EXPECT_TRUE(std::all_of(shortStore->GetData() + shortStore->GetUsed(), shortStore->GetData() + kBufferSize,
                                [](BYTE b) { return b == 0; }));
        EXPECT_TRUE(shortStore->Overflowed());

        // Loading offers only the first size - 1 bytes of the value. For a string that leaves no
        // NUL inside the buffer.
        const auto shortLoad = LoadingWithRemaining(size - 1, std::string_view(bytes).substr(0, size_t(size - 1)));
        // The reference is the same lambda run with no bytes left at all, so a read skipped for
        // lack of room must leave the field as a read with no room does.
        const std::string blank = c.serialize(*LoadingWithRemaining(0, ""));
        EXPECT_EQ(c.serialize(*shortLoad), blank);
        EXPECT_EQ(shortLoad->GetUsed(), kBufferSize - size + 1);
        EXPECT_TRUE(shortLoad->Overflowed());
    }
}

TEST(VarStreamTest, StringOf59999BytesFillsTheBuffer)
{
    CString text('s', kBufferSize - 1);
    CVarStream storing(TRUE);
    storing.SerializeString(text);
    EXPECT_EQ(storing.GetUsed(), kBufferSize);
    EXPECT_EQ(storing.GetRemaining(), 0);
    EXPECT_FALSE(storing.Overflowed());
    // A full buffer takes no more. The int32 is refused, Overflowed turns true and the position
    // stays at kBufferSize.
    int next = 7;
    storing.SerializeInt32(next);
    EXPECT_TRUE(storing.Overflowed());
    EXPECT_EQ(storing.GetUsed(), kBufferSize);

    // RestartLoading switches the same stream to reading from byte 0 and clears the overflow flag,
    // so the written bytes are read back in place.
    storing.RestartLoading();
    EXPECT_FALSE(storing.IsStoring());
    EXPECT_FALSE(storing.Overflowed());
    CString loaded;
    storing.SerializeString(loaded);
    EXPECT_EQ(loaded, text);
    // The byte after the string would lie beyond the buffer, so the read is skipped and `after`
    // keeps 5.
    BYTE after = 5;
    storing.SerializeByte(after);
    EXPECT_EQ(after, 5);
    EXPECT_TRUE(storing.Overflowed());
}

TEST(VarStreamTest, StringWithoutNulInsideTheBufferIsSkipped)
{
    // A whole buffer of 'n' has no NUL, so the string has no end inside the buffer. The read keeps
    // the old text and leaves the position at 0.
    const auto loading = Loading(std::string(size_t(kBufferSize), 'n'));
    CString target("kept");
    loading->SerializeString(target);
    EXPECT_EQ(target, "kept");
    EXPECT_EQ(loading->GetUsed(), 0);
    EXPECT_TRUE(loading->Overflowed());
}

// The length word says at most 65530; bytes that cannot fit are not written, and loading keeps
// the target blob as it was.
TEST(VarStreamTest, BlobLongerThanTheBufferKeepsOnlyItsLength)
{
    CVarBlob big;
    ASSERT_TRUE(big.SetSize(65535));
    big.m_nUsed = 65535;
    CVarStream storing(TRUE);
    storing.SerializeBlob(big);
    // Only the two-byte length word is written. The data behind it does not fit, so none of it
    // goes in and Overflowed turns true.
    EXPECT_EQ(to_hex(Written(storing)), "faff");
    EXPECT_TRUE(storing.Overflowed());

    const auto loading = Loading(Written(storing));
    CVarBlob target = Blob("old");
    loading->SerializeBlob(target);
    EXPECT_EQ(Text(target), to_hex("old"));
    // Loading consumes the length word, finds too few bytes behind it and skips the data. The
    // position is therefore 2 and the target still holds "old".
    EXPECT_EQ(loading->GetUsed(), 2);
    EXPECT_TRUE(loading->Overflowed());
}

TEST(VarStreamTest, LoadedBlobReusesALargerBuffer)
{
    const auto loading = Loading(from_hex("0200abcd"));
    CVarBlob target = Blob("longer");
    loading->SerializeBlob(target);
    EXPECT_EQ(Text(target), "abcd");
    // Two bytes fit in the six already allocated for "longer", so the capacity stays 6 while the
    // content becomes abcd.
    EXPECT_EQ(target.m_nCapacity, 6);
}

TEST(VarStreamTest, LoadedDateOutsideTheValidRangeIsNoDate)
{
    struct Case {
        const char* hex;
        const char* date;
    };
    // A rejected date replaces the 5.5.2005 start value with 0.0.0. Day 0, month 13, year 0 and
    // year 3000 are rejected, while day 32 and year 2999 pass.
    const Case cases[] = {
        { "200ce707", "32.12.2023" }, // day 32 passes
        { "000ce707", "0.0.0" },     // day 0
        { "010cb80b", "0.0.0" },     // year 3000
        { "010cb70b", "1.12.2999" },
        { "010d0100", "0.0.0" },     // month 13
        { "01010000", "0.0.0" },     // year 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const auto loading = Loading(from_hex(c.hex));
        CDateValue date(5, 5, 2005);
        loading->SerializeDate(date);
        EXPECT_EQ(Text(date), c.date);
    }
}

TEST(VarStreamTest, ScrambledStringRoundTrips)
{
    CString text("Kennwort \xE4\xF6\xFC 42"); // cp1252 umlauts
    CVarStream storing(TRUE);
    storing.SerializeScrambledString(text);
    const std::string written = Written(storing);
    // Each character takes two output bytes, after a two-byte lead and before one closing byte.
    // This 15-character text gives 2 + 30 + 1 = 33 bytes.
    EXPECT_EQ(written.size(), size_t(2 + 2 * text.GetLength() + 1));
    // All but the final byte are lowercase letters or digits, even for the umlauts.
    EXPECT_EQ(written.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), written.size() - 1);

    storing.RestartLoading();
    CString loaded;
    storing.SerializeScrambledString(loaded);
    EXPECT_EQ(loaded, text);
    EXPECT_EQ(size_t(storing.GetUsed()), written.size());
}

// Counts come from files written by other programs: a wild count must neither reserve nor loop
// for it.
TEST(VarStreamTest, StringListCountIsBoundedByTheBuffer)
{
    struct Case {
        const char* name;
        int remaining;
        const char* hex;
        int used;
        bool overflow;
    };
    // Each case sits `remaining` bytes before the end. A count of 0x7fffffff is read and then
    // overflows. A count that does not fit is not read, so the position stays at kBufferSize - 3.
    // A count of -2 is read (four bytes, ending at kBufferSize - 96) and no strings are read after
    // it, so the 616200 behind it stays unread. In every case the old entry is gone.
    const Case cases[] = {
        { "huge count at the end of a full buffer", 4, "ffffff7f", kBufferSize, true },
        { "count that does not fit", 3, "ffffff", kBufferSize - 3, true },
        { "negative count", 100, "feffffff616200", kBufferSize - 96, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loading = LoadingWithRemaining(c.remaining, from_hex(c.hex));
        Uni::StringArray list;
        list.Add("old");
        loading->SerializeStringList(list);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(loading->GetUsed(), c.used);
        EXPECT_EQ(bool(loading->Overflowed()), c.overflow);
    }
}

TEST(VarStreamTest, SplitAndJoinKeepEveryByte)
{
    struct Case {
        int used;
        int blocks;
    };
    // 248 bytes still fit one block and 249 need a second; a full buffer needs 242.
    const Case cases[] = { { 0, 1 }, { 248, 1 }, { 249, 2 }, { kBufferSize, 242 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.used);
        const std::string payload = random_bytes(size_t(c.used), unsigned(c.used));
        CVarStream storing(TRUE);
        for (char ch : payload) {
            BYTE b = BYTE(ch);
            storing.SerializeByte(b);
        }
        ASSERT_EQ(storing.GetBlockCount(), c.blocks);
        // The blocks start filled with EE, so the checks show that SplitIntoBlocks writes every
        // header byte and zero-pads the last block's payload.
        std::vector<BYTE> blocks(size_t(c.blocks) * 256, 0xEE);
        ASSERT_EQ(storing.SplitIntoBlocks(blocks.data()), c.blocks);

        std::string joined;
        for (int i = 0; i < c.blocks; ++i) {
            const BYTE* block = blocks.data() + size_t(i) * 256;
            EXPECT_EQ(block[1], i);
            EXPECT_EQ(block[2], c.blocks);
            // Each header is zero except byte 1, the block's index, and byte 2, the block count.
            const BYTE header[8] = { 0, BYTE(i), BYTE(c.blocks), 0, 0, 0, 0, 0 };
            EXPECT_TRUE(std::equal(header, header + 8, block));
            joined.append(reinterpret_cast<const char*>(block) + 8, 248);
        }
        EXPECT_EQ(joined, payload + std::string(joined.size() - payload.size(), '\0'));

        // JoinBlocks on a storing stream switches it to loading at position 0 and leaves zeros
        // after the joined payload.
        CVarStream loading(TRUE);
        loading.JoinBlocks(blocks.data(), c.blocks);
        EXPECT_FALSE(loading.IsStoring());
        EXPECT_EQ(loading.GetUsed(), 0);
        const std::string buffer(reinterpret_cast<const char*>(loading.GetData()), size_t(kBufferSize));
        EXPECT_EQ(buffer, payload + std::string(size_t(kBufferSize - c.used), '\0'));
    }
}

// A scan joins record after record into one stream: whatever an earlier, longer record or a
// write left in the buffer reads as zeros after a shorter join.
TEST(VarStreamTest, JoinAfterALongerRecordOrAWriteLeavesOnlyZerosBehind)
{
    struct Case {
        const char* name;
        std::function<void(CVarStream&)> before;
    };
    const std::string longRecord = random_bytes(size_t(kBufferSize), 5);
    const Case cases[] = {
        { "longer join", [&](CVarStream& s) {
             // The longest join: MaxBlocks blocks filled with AB, headers included.
             std::vector<BYTE> blocks(size_t(CVarStream::MaxBlocks) * 256, 0xAB);
             s.JoinBlocks(blocks.data(), CVarStream::MaxBlocks);
         } },
        { "written bytes", [&](CVarStream& s) {
             for (char ch : longRecord) {
                 BYTE b = BYTE(ch);
                 s.SerializeByte(b);
             }
         } },
        { "written flags", [](CVarStream& s) {
             // 4000 set flags pack into 500 bytes of FF.
             std::vector<int> flags(4000, 1);
             s.SerializeFlags(flags.data(), int(flags.size()));
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = std::make_unique<CVarStream>(TRUE);
        c.before(*stream);
        std::vector<BYTE> block(256, 0);
        block[8] = 'a';
        stream->JoinBlocks(block.data(), 1);
        const std::string buffer(reinterpret_cast<const char*>(stream->GetData()), size_t(kBufferSize));
        // After joining one block, only its byte 'a' remains; everything from the earlier content
        // reads as zero.
        EXPECT_EQ(buffer, "a" + std::string(size_t(kBufferSize - 1), '\0'));
        CString text;
        int beyond = -1;
        stream->SerializeString(text);
        stream->SerializeInt32(beyond);
        EXPECT_EQ(text, "a");
        // The int32 after the string reads the zeros behind it rather than leftovers, so -1
        // becomes 0.
        EXPECT_EQ(beyond, 0);
    }
}

TEST(VarStreamTest, RestartLoadingReadsARecordBackInOrder)
{
    int number = -77;
    CString name("M\xFCller"); // cp1252 u-umlaut
    CDateValue date(29, 2, 2024);
    Uni::StringArray list;
    list.Add("one");
    list.Add("two");
    CVarStream stream(TRUE);
    stream.SerializeInt32(number);
    stream.SerializeString(name);
    stream.SerializeDate(date);
    stream.SerializeStringList(list);
    const int used = stream.GetUsed();

    // Reading back must follow the writing order, since the encodings above carry no field tags.
    stream.RestartLoading();
    int loadedNumber = 0;
    CString loadedName;
    CDateValue loadedDate;
    Uni::StringArray loadedList;
    stream.SerializeInt32(loadedNumber);
    stream.SerializeString(loadedName);
    stream.SerializeDate(loadedDate);
    stream.SerializeStringList(loadedList);
    EXPECT_EQ(loadedNumber, number);
    EXPECT_EQ(loadedName, name);
    EXPECT_EQ(Text(loadedDate), "29.2.2024");
    EXPECT_EQ(Text(loadedList), "[one][two]");
    // Reading consumes exactly the bytes that were written.
    EXPECT_EQ(stream.GetUsed(), used);
}

} // namespace var_stream_test
} // namespace
