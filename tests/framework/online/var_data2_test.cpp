/*
 * Checks CVarData2 records through CBoundRecord, which binds a number, a name of up to 20
 * characters and a date after the base's own fields. The local stream form leaves out id and
 * stamp. A FieldBinder whose row points at a CSqlItem writes both. Copies between records succeed
 * only for the same object type.
 */
#include <gtest/gtest.h>

#include "framework/base/var_stream.h"
#include "framework/online/field_binder.h"
#include "framework/online/sql_item.h"
#include "framework/online/var_data2.h"

namespace {
namespace var_data2_test {
namespace {

class CBoundRecord : public CVarData2 {
public:
    // Type 40 by default; any other value gives a record that CopyFrom refuses to copy from a
    // type-40 one.
    explicit CBoundRecord(int nType = 40) : CVarData2(nType, "t_bound") {}
    void BindFields(FieldBinder& binder) override
    {
        CVarData2::BindFields(binder);
        binder.BindInt("n", m_nNumber);
        binder.BindString("name", m_strName, 20);
        binder.BindDate("d", m_Date);
    }
    int m_nNumber = 0;
    CString m_strName;
    CDateValue m_Date;
};

} // namespace

TEST(VarData2, LocalFormHasNeitherIdNorStamp)
{
    CBoundRecord rec;
    rec.m_dwId = 9;
    rec.m_Stamp.SetPacked(1 | 1 << 8 | 2024 << 16, 0);
    rec.m_nNumber = 3;
    rec.m_strName = "x";
    CVarStream s(TRUE);
    rec.Serialize(s);
    // Ten bytes, holding only the number, name and date; neither the id 9 nor the stamp is
    // written.
    EXPECT_EQ(s.GetUsed(), 4 + 2 + 4);

    CBoundRecord back;
    // The stamp is set beforehand so the test can see loading clear it.
    back.m_Stamp = rec.m_Stamp;
    s.RestartLoading();
    back.Serialize(s);
    EXPECT_EQ(back.m_nNumber, 3);
    EXPECT_EQ(back.m_strName, CString("x"));
    EXPECT_EQ(back.m_Stamp.m_nDay, 0) << "loading clears the stamp";
}

TEST(VarData2, RowsCarryIdAndStamp)
{
    CBoundRecord rec;
    rec.m_dwId = 9;
    // Day 2, month 3, 2024, with 1 as the time part, which the row shows as 01:00:00.
    rec.m_Stamp.SetPacked(2 | 3 << 8 | 2024 << 16, 1);
    CSqlItem row;
    FieldBinder writer;
    writer.row = &row;
    rec.BindFields(writer);
    EXPECT_EQ(std::string((const char*)row.GetText("id")), "9");
    EXPECT_EQ(std::string((const char*)row.GetText("stamp")), "2024-03-02 01:00:00");
    // An unset date binds as all zeros.
    EXPECT_EQ(std::string((const char*)row.GetText("d")), "0000-00-00");
}

TEST(VarData2, CopiesNeedTheSameObjectType)
{
    CBoundRecord src;
    src.m_dwId = 4;
    src.m_nNumber = 11;
    src.m_strName = "Anna";
    src.m_Date = CDateValue(29, 2, 2024);
    src.m_Stamp.SetPacked(5 | 6 << 8 | 2025 << 16, 0);

    CBoundRecord other(41);
    other.m_nNumber = 1;
    // Type 41 differs from the source's 40, so both copies fail and leave the number at 1. A null
    // source fails as well.
    EXPECT_FALSE(other.CopyFrom(&src));
    EXPECT_FALSE(other.CopyIdAndStamp(&src));
    EXPECT_FALSE(other.CopyFrom(nullptr));
    EXPECT_EQ(other.m_nNumber, 1);

    CBoundRecord copy;
    ASSERT_TRUE(copy.CopyFrom(&src));
    EXPECT_EQ(copy.m_dwId, 4u);
    EXPECT_EQ(copy.m_nNumber, 11);
    EXPECT_EQ(copy.m_strName, CString("Anna"));
    EXPECT_EQ(copy.m_Date, src.m_Date);
    EXPECT_EQ(copy.m_Stamp, src.m_Stamp);

    CBoundRecord local;
    ASSERT_TRUE(local.CopyIdAndStamp(&src));
    EXPECT_EQ(local.m_dwId, 4u);
    // Besides id and stamp, the name also matches the source after CopyIdAndStamp.
    EXPECT_EQ(local.m_strName, CString("Anna"));
    EXPECT_EQ(local.m_Stamp, src.m_Stamp);
}

} // namespace var_data2_test
} // namespace
