#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/base/string_scrambling.h"
#include "tests/support/cstring.h"

namespace {
namespace string_scrambling_test {
namespace {

using test_support::cstring;
using test_support::std_string;

std::string Unscrambled(const CString& scrambled)
{
    return std_string(UnscrambleString(scrambled));
}

std::string UnscrambledTo(const CString& scrambled)
{
    CString out("previous content");
    UnscrambleStringTo(scrambled, out);
    return std_string(out);
}

} // namespace

// The alphabet and the start shift of zip passwords are fixed for good: stored texts and
// protected zips of earlier builds and of peers must stay readable. A change here is a format
// change.
TEST(StringScramblingTest, GoldenValuesPinTheFormat)
{
    // "Passwort: Ärger & Ehe 2024!" in cp1252.
    EXPECT_STREQ(ScrambleString("Passwort: \xC4rger & Ehe 2024!", 17),
                 "2rr7wr1wv1icxvggzk0x0huqs2phqmoru9oo3tr5yw1ww0tydejic0g0");
    EXPECT_STREQ(ScrambleString("", 7), "qr");
    // Byte 250 under shift 10 wraps to the value 5: the digits "10" "05".
    EXPECT_STREQ(ScrambleString("\xFA", 10), "22or");
    EXPECT_EQ(Unscrambled("22or"), "\xFA");
    EXPECT_EQ(UnscrambledTo("22or"), "\xFA");
}

TEST(StringScramblingTest, EveryByteButTheLastRoundTripsUnderEveryShift)
{
    std::mt19937 generator(1125);
    std::uniform_int_distribution<int> byte(1, 254);
    std::uniform_int_distribution<int> length(0, 60);
    for (int shift = 0; shift <= 48; ++shift) {
        for (int round = 0; round < 20; ++round) {
            std::string text(size_t(length(generator)), '\0');
            for (char& ch : text)
                ch = char(byte(generator));
            const CString scrambled = ScrambleString(cstring(text), shift);
            SCOPED_TRACE(testing::Message() << "shift " << shift << " scrambled " << scrambled);
            ASSERT_EQ(scrambled.GetLength(), int(2 + 2 * text.size()));
            ASSERT_EQ(std::string(scrambled).find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
            ASSERT_EQ(Unscrambled(scrambled), text);
            ASSERT_EQ(UnscrambledTo(scrambled), text);
        }
    }
    // Long texts push the running shift far beyond its start.
    std::string all;
    for (int i = 0; i < 4; ++i)
        for (int b = 1; b <= 254; ++b)
            all += char(b);
    EXPECT_EQ(Unscrambled(ScrambleString(cstring(all), 48)), all);
    EXPECT_EQ(UnscrambledTo(ScrambleString(cstring(all), 1)), all);
}

TEST(StringScramblingTest, RandomStartShiftsVaryAndStillRoundTrip)
{
    const CString text("Geheimnis");
    bool varied = false;
    const CString first = ScrambleString(text, 0);
    for (int i = 0; i < 200; ++i) {
        const CString scrambled = ScrambleString(text, 0);
        varied = varied || scrambled != first;
        ASSERT_EQ(Unscrambled(scrambled), "Geheimnis");
        ASSERT_EQ(UnscrambledTo(scrambled), "Geheimnis");
    }
    EXPECT_TRUE(varied);
}

TEST(StringScramblingTest, ByteTwoHundredFiftyFiveReadsBackAsZero)
{
    const CString scrambled = ScrambleString("ab\xFF" "cd", 12);
    EXPECT_EQ(Unscrambled(scrambled), std::string("ab\0cd", 5));
    EXPECT_EQ(UnscrambledTo(scrambled), "ab");
}

TEST(StringScramblingTest, ForeignTextGivesBytesNotErrors)
{
    // Odd lengths, characters outside the alphabet and the empty text never fail.
    for (const char* text : {"", "q", "qr5", "ABC!", "zzzzzzzzzzzz", "--", "  7"}) {
        SCOPED_TRACE(text);
        UnscrambleString(text);
        CString out("x");
        UnscrambleStringTo(text, out);
    }
    EXPECT_EQ(Unscrambled(""), "");
    EXPECT_EQ(UnscrambledTo(""), "");
    // A lone shift digit: the missing one counts as 0 and there is no byte.
    EXPECT_EQ(Unscrambled("q"), "");
}

} // namespace string_scrambling_test
} // namespace
