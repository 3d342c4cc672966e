/*
 * Checks CSqlItem, a row of named text fields with typed getters and setters. Dates and stamps are
 * written as text and also kept packed in a cache, and numbers parse from the text's leading
 * digits. Text forms split on tabs and unescape. Serialize writes or reads fields by a list of
 * names and can load over a row of defaults. Text and Names are helpers that turn a field into
 * std::string and a name list into a Uni::StringArray.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/base/var_stream.h"
#include "framework/online/sql_item.h"

namespace {
namespace sql_item_test {
namespace {

std::string Text(const CSqlItem& row, const char* pszName)
{
    return (const char*)row.GetText(pszName);
}

Uni::StringArray Names(std::initializer_list<const char*> names)
{
    Uni::StringArray list;
    for (const char* psz : names)
        list.Add(psz);
    return list;
}

} // namespace

TEST(SqlItem, DatesLimitTheDayOnlyWhereTheyShould)
{
    CSqlItem row;
    CDateValue unlimited;
    unlimited.m_nDay = 31;
    unlimited.m_nMonth = 2;
    unlimited.m_nYear = 2023;
    row.SetDate("d", unlimited);
    // Writing a date limits its text to the month's last day, so 31.2.2023 becomes 2023-02-28.
    EXPECT_EQ(Text(row, "d"), "2023-02-28");
    EXPECT_EQ(row.GetInt("d"), CSqlItem::PackDate(31, 2, 2023)) << "the cache keeps the day as given";

    row.SetText("d", "2024-02-31");
    // GetDate parses the text and limits the day to 29 in the leap year 2024. The cache that
    // GetDateTo reads next still holds 31.
    const CDateValue limited = row.GetDate("d");
    EXPECT_EQ(limited.m_nDay, 29);
    EXPECT_EQ(limited.m_nMonth, 2);
    EXPECT_EQ(limited.m_nYear, 2024);
    CDateValue raw;
    row.GetDateTo("d", &raw); // now from the cache
    EXPECT_EQ(raw.m_nDay, 31);
    EXPECT_EQ(raw.m_nMonth, 2);

    // Eight digits without dashes parse as a date too.
    row.SetText("c", "20240229");
    EXPECT_EQ(row.GetDate("c"), CDateValue(29, 2, 2024));
    row.SetDate("z", CDateValue());
    EXPECT_EQ(Text(row, "z"), "0000-00-00");
    // A missing field gives an all-zero date.
    row.GetDateTo("missing", &raw);
    EXPECT_EQ(raw.m_nDay + raw.m_nMonth + raw.m_nYear, 0);
}

TEST(SqlItem, StampsPackAsTheKey)
{
    CSqlItem row;
    CTimeStamp stamp;
    // Packs day | month << 8 | year << 16, here 1.1.2000, with 0 as the time part.
    stamp.SetPacked(1 | 1 << 8 | 2000 << 16, 0);
    row.SetStamp(stamp);
    EXPECT_EQ(Text(row, "stamp"), "2000-01-01 00:00:00");
    EXPECT_EQ(row.GetInt("stamp"), 1 << 17);

    row.SetText("stamp", "2031-12-24 18:30:59");
    CTimeStamp parsed;
    row.GetStamp(&parsed);
    CTimeStamp cached;
    // The second GetStamp reads the cache the first one filled, and both must agree.
    row.GetStamp(&cached);
    EXPECT_EQ(cached, parsed);
    EXPECT_EQ(cached.FormatIso(), CString("2031-12-24 18:30:59"));

    CSqlItem empty;
    // A row without a stamp field gives a stamp whose day is zero.
    empty.GetStamp(&cached);
    EXPECT_EQ(cached.m_nDay, 0);
}

TEST(SqlItem, NumbersTextsAndSumId)
{
    CSqlItem row;
    row.SetLong("l", -7);
    row.SetULong("u", 4000000000u);
    row.SetText("n", "12abc");
    row.SetText("sumid", "12345678901234");
    EXPECT_EQ(Text(row, "l"), "-7");
    EXPECT_EQ(Text(row, "u"), "4000000000");
    // Parsing stops at the first non-digit, so "12abc" gives 12.
    EXPECT_EQ(row.GetInt("n"), 12);
    EXPECT_EQ(row.GetLong("missing"), 0);
    // The sumid value needs more than 32 bits, and GetSumId keeps all of it.
    EXPECT_EQ(row.GetSumId(), 12345678901234ull);
    EXPECT_EQ(Text(row, "missing"), "");

    Uni::StringArray names;
    row.SetText("B", "");
    row.GetFieldNames(names);
    // The five names come sorted by byte value, so B leads, followed by l, n, sumid and u.
    ASSERT_EQ(names.GetCount(), 5);
    EXPECT_EQ(std::string((const char*)names.GetAt(0)), "B") << "upper case sorts first";
    EXPECT_EQ(std::string((const char*)names.GetAt(4)), "u");
}

TEST(SqlItem, TextFormsUnescape)
{
    CSqlItem row;
    // Fields are tab-separated name:=value pairs. A pair with an empty name is skipped, &#61;
    // becomes '=', and a backslash followed by t becomes a tab.
    EXPECT_TRUE(row.FromText("a:=1\tb:=x&#61;y\t:=skipped\tc:=tab\\there"));
    EXPECT_EQ(row.GetCount(), 3);
    EXPECT_EQ(Text(row, "a"), "1");
    EXPECT_EQ(Text(row, "b"), "x=y");
    EXPECT_EQ(Text(row, "c"), "tab\there");
    // A text with no named field fails.
    EXPECT_FALSE(row.FromText(":=only"));

    const Uni::StringArray names = Names({"x", "y", "z"});
    // A data line fills the names in order. Fewer values leave later names out, extra values are
    // dropped, and each call replaces the fields the row held before.
    EXPECT_TRUE(row.FromDataLine(names, "1\t2"));
    EXPECT_EQ(row.GetCount(), 2);
    EXPECT_EQ(Text(row, "y"), "2");
    EXPECT_TRUE(row.FromDataLine(names, "1\t2\t3\t4"));
    EXPECT_EQ(row.GetCount(), 3);
    EXPECT_EQ(Text(row, "z"), "3");
}

TEST(SqlItem, SerializeWritesNamedFieldsAndLoadsOverDefaults)
{
    CSqlItem row;
    row.SetText("b", "B");
    row.SetText("a", "A");
    CVarStream out(TRUE);
    // The names b and a cover every field, so the row is written in its own order a, b, each value
    // ended by a zero byte.
    row.Serialize(Names({"b", "a"}), out, nullptr);
    EXPECT_EQ(std::string((const char*)out.GetData(), size_t(out.GetUsed())), std::string("A\0B\0", 4))
        << "a full row is written in its own order";

    CVarStream partial(TRUE);
    // These names do not match the row's fields, so b, c and d are written in that order.
    row.Serialize(Names({"b", "c", "d"}), partial, nullptr);
    EXPECT_EQ(std::string((const char*)partial.GetData(), size_t(partial.GetUsed())), std::string("B\0\0\0", 4))
        << "otherwise the named fields in the names' order, missing ones empty";

    CSqlItem defaults;
    defaults.SetText("keep", "k");
    CSqlItem loaded;
    partial.RestartLoading();
    // Loading keeps the defaults' keep field and adds b, c and d from the stream, which makes four
    // fields.
    loaded.Serialize(Names({"b", "c", "d"}), partial, &defaults);
    EXPECT_EQ(Text(loaded, "keep"), "k");
    EXPECT_EQ(Text(loaded, "b"), "B");
    EXPECT_EQ(loaded.GetCount(), 4);
}

} // namespace sql_item_test
} // namespace
