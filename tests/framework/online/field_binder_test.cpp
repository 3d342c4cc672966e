/*
 * Checks FieldBinder, which moves values between variables and either a CSqlItem row, with
 * readFromRow choosing the direction, or a CVarStream. It also gathers listed strings into a value
 * list. The tests pin the exact row texts and stream bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/base/var_stream.h"
#include "framework/online/field_binder.h"
#include "framework/online/sql_item.h"

namespace {
namespace field_binder_test {
namespace {

// Builds a binder on a row: bRead TRUE copies from the row into the variables, FALSE writes the
// variables into the row.
FieldBinder RowBinder(CSqlItem& row, BOOL bRead)
{
    FieldBinder binder;
    binder.row = &row;
    binder.readFromRow = bRead;
    return binder;
}

} // namespace

TEST(FieldBinder, FlagsAreHexNibbles)
{
    int flags[100] = {};
    flags[0] = flags[1] = flags[3] = 1;
    flags[99] = 1;
    CSqlItem row;
    // Each hex digit holds four flags, lowest bit first. Flags 0, 1 and 3 give 1+2+8 = 11, written
    // B, and flag 99 is bit 3 of the 25th digit, written 8.
    RowBinder(row, FALSE).BindFlags("grp", flags, 100);
    const std::string text = (const char*)row.GetText("grp");
    EXPECT_EQ(text, "B00000000000000000000000" "8");

    struct Case { const char* text; int first[8]; };
    const Case cases[] = {
        {"B", {1, 1, 0, 1, 0, 0, 0, 0}},
        {"G", {}},
        {"f1", {1, 1, 1, 1, 1, 0, 0, 0}},
        {"", {}},
    };
    // Every slot starts at 1 so that clearing shows. A digit that is not hex reads as 0, lowercase
    // is accepted, and flags past the end of the text are set to 0.
    for (const Case& c : cases) {
        int read[100];
        std::fill(std::begin(read), std::end(read), 1);
        row.SetText("grp", c.text);
        RowBinder(row, TRUE).BindFlags("grp", read, 100);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(read[i], c.first[i]) << c.text << " flag " << i;
        EXPECT_EQ(read[99], 0) << c.text;
    }
    EXPECT_EQ(HexFlagDigit('9'), 9);
    EXPECT_EQ(HexFlagDigit('a'), 10);
    EXPECT_EQ(HexFlagDigit('0'), 0);
}

TEST(FieldBinder, OptionFlagsBidAndEncodedTextInRows)
{
    int a = 1, c = 1;
    short bid = -2;
    CString iban = "DE02 1203";
    CSqlItem row;
    FieldBinder writer = RowBinder(row, FALSE);
    // a and c set bits 0 and 2, giving the leading 5; when read back, b gets 0 because its bit was
    // clear.
    writer.BindOptionFlags(&a, nullptr, &c);
    writer.BindBid(bid);
    writer.BindEncodedString("iban", iban, 40);
    EXPECT_EQ(std::string((const char*)row.GetText("optionen")), "50");
    // The bid is written as an unsigned 16-bit number, so -2 becomes 65536 - 2 = 65534, and it
    // reads back as -2.
    EXPECT_EQ(std::string((const char*)row.GetText("bid")), "65534");
    EXPECT_NE(row.GetText("iban"), iban);

    int ra = 0, rb = 7, rc = 0;
    short rbid = 0;
    CString riban;
    FieldBinder reader = RowBinder(row, TRUE);
    reader.BindOptionFlags(&ra, &rb, &rc);
    reader.BindBid(rbid);
    reader.BindEncodedString("iban", riban, 40);
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 0);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(rbid, -2);
    EXPECT_EQ(riban, iban);
}

TEST(FieldBinder, StreamFormsHaveTheirWidths)
{
    CVarStream s(TRUE);
    FieldBinder binder;
    binder.stream = &s;
    int n = 0x01020304;
    LONG l = -1;
    DWORD u = 5;
    short bid = 1;
    int flags[8] = {1, 0, 1};
    CString text = "ab";
    binder.BindInt("i", n);
    binder.BindLong("l", l);
    binder.BindULong("u", u);
    binder.BindBid(bid);
    binder.BindFlags("f", flags, 8);
    binder.BindString("t", text, 10);
    // Ints and longs take 4 little-endian bytes each, the bid 2, and eight flags 1 byte (bits 0
    // and 2 give 5). The string takes its bytes plus a terminating zero: 18 bytes in all.
    const std::string expected("\x04\x03\x02\x01\xff\xff\xff\xff\x05\0\0\0\x01\0\x05" "ab\0", 18);
    EXPECT_EQ(std::string((const char*)s.GetData(), size_t(s.GetUsed())), expected);
}

TEST(FieldBinder, ListedStringsCollectDistinctValues)
{
    CStringArray values;
    CSqlItem row;
    FieldBinder writer = RowBinder(row, FALSE);
    writer.valueList = &values;
    for (const char* psz : {"a.jpg", "", "b.jpg", "a.jpg"}) {
        CString value = psz;
        writer.BindListedString("foto", value, 80);
    }
    // The empty value and the repeated a.jpg are not added, and entries keep the order in which
    // they were first seen.
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_EQ(values.GetAt(1), CString("b.jpg"));
}

} // namespace field_binder_test
} // namespace
