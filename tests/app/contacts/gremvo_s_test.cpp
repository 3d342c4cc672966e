/*
 * Tests the club member record CGremvoS against an outside model and through its own loading. One
 * member is filled with values near the limits of their types and written. The model reads it
 * back, and the model's rewrite must match byte for byte. Load by id, GetText with out-of-range
 * indices, the defaults of a fresh member and the global iteration g_GremvoIteration are checked
 * as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/contacts/gremvo_s.h"
#include "framework/base/string_scrambling.h"
#include "tests/app/contacts/sibling_fixture.h"
#include "tests/support/cstring.h"

namespace {
namespace gremvo_s_test {
using namespace contacts_test;
using test_support::read_file;
using test_support::std_string;

namespace {

// Source number 5 is the club member source.
constexpr int kGremvoSource = 5;

// The values test the limits of their types: 4000000000 is above the largest signed 32-bit int,
// two fields are negative, and the item bytes include 0x00 and 0xFF.
void FillMember(CGremvoS& member)
{
    member.m_nTyp = 2;
    member.m_Created = CDateValue(20240229);
    member.m_Geb = CDateValue(19700102);
    member.m_nAnr = 1;
    member.m_anGrp[0] = member.m_anGrp[99] = 1;
    member.m_dwFamilie = 4000000000u;
    member.m_nOption1 = 1;
    member.m_nOption3 = 0;
    member.m_nErstbeitrag = -500;
    member.m_nLsgr = 3;
    member.m_aMahn[3] = CDateValue(20250101);
    member.m_nBid = -2;
    member.m_Item.SetSize(3);
    member.m_Item.m_nUsed = 3;
    member.m_Item.m_pData[0] = 0x00;
    member.m_Item.m_pData[1] = 0xFF;
    member.m_Item.m_pData[2] = 0x41;
    for (int i = 0; i < CGremvoS::TextCount; ++i)
        member.m_astrTexts[i].Format("T%d \xF6", i);
}

} // namespace

TEST(GremvoSTest, LocalFormAgreesWithTheOutsideModel)
{
    SiblingFolder folder(kGremvoSource);
    CGremvoS written;
    FillMember(written);
    const std::string cxxPath = folder.path() + "/written.vdt";
    WriteRecords(cxxPath, {&written});

    // The model reads our file; written back by the model it gives the same bytes. The scrambled
    // texts start with a random shift, so they travel as the model read them.
    const std::vector<std::string> read = test_support::oracle_lines("online_records.py", {"read", cxxPath, "gremvo"});
    ASSERT_EQ(read.size(), 1u);
    const std::string pyPath = folder.file("daten/gremvo.vdt");
    // The model's reading is written to the source's own file, which Load reads below.
    test_support::oracle_output("online_records.py", {"write", pyPath, "gremvo"}, "[" + read[0] + "]");
    EXPECT_EQ(read_file(pyPath), read_file(cxxPath));
    EXPECT_NE(read[0].find("\"bitem\": \"00ff41\""), std::string::npos) << read[0];
    EXPECT_NE(read[0].find("\"familie\": 4000000000"), std::string::npos) << read[0];
    EXPECT_NE(read[0].find("\"optionen\": 1"), std::string::npos) << read[0];

    // Load(1) finds the member by id in the file the model wrote from its reading of written.vdt.
    CGremvoS member;
    ASSERT_TRUE(member.Load(1));
    EXPECT_EQ(member.m_nAnr, 1);
    EXPECT_EQ(member.m_anGrp[99], 1);
    EXPECT_EQ(member.m_dwFamilie, 4000000000u);
    EXPECT_EQ(member.m_nOption1, 1);
    EXPECT_EQ(member.m_nOption3, 0);
    EXPECT_EQ(member.m_nErstbeitrag, -500);
    EXPECT_EQ(member.m_aMahn[3], CDateValue(1, 1, 2025));
    EXPECT_EQ(member.m_nBid, -2);
    EXPECT_EQ(member.m_Item.m_nUsed, 3);
    EXPECT_EQ(member.m_Item.m_pData[1], 0xFF);
    EXPECT_EQ(std_string(member.GetText(CGremvoS::iban)), "T16 \xF6");
    EXPECT_EQ(std_string(member.GetText(CGremvoS::email)), "T12 \xF6");
    // Indices outside the text list go to the nearest end: 99 gives text 22, and -1 gives text 0.
    EXPECT_EQ(std_string(member.GetText(99)), "T22 \xF6");
    EXPECT_EQ(std_string(member.GetText(-1)), "T0 \xF6");

    // The unknown id leaves the record as it was.
    EXPECT_FALSE(member.Load(2));
    EXPECT_EQ(member.m_dwId, 1u);
}

// A fresh member already has a creation date, and m_VBegin starts on that same date.
TEST(GremvoSTest, FreshMembersAndTheIterationOverTheFile)
{
    CGremvoS fresh;
    EXPECT_EQ(fresh.m_nLsgr, -1);
    EXPECT_EQ(fresh.m_nBid, 1);
    EXPECT_EQ(fresh.m_nOption3, 1);
    EXPECT_EQ(fresh.m_VBegin, fresh.m_Created);
    EXPECT_NE(fresh.m_Created.m_nDay, 0);

    SiblingFolder folder(kGremvoSource);
    const std::string path = folder.file("daten/gremvo.vdt");
    test_support::oracle_output("online_records.py", {"write", path, "gremvo"},
                                R"([{"id": 3, "anr": 5, "texts": ["3", "", "", "Anna"]},)"
                                R"( {"id": 9, "texts": ["9", "", "", "Otto"]}])");
    const std::string before = read_file(path);
    std::vector<std::string> names;
    // Each call fills the global g_GremvoIteration with the next member and returns false once the
    // file is used up.
    while (ReadNextGremvoRecord())
        names.push_back(std_string(g_GremvoIteration.GetText(CGremvoS::name)));
    EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Otto"}));
    // The call after the end starts again at the first member, whose anr is 5.
    EXPECT_TRUE(ReadNextGremvoRecord()) << "the iteration starts again after its end";
    EXPECT_EQ(g_GremvoIteration.m_nAnr, 5);
    g_GremvoIteration.Init();
    // Running the iteration and Init leaves the file's bytes unchanged.
    EXPECT_EQ(read_file(path), before);
}

} // namespace gremvo_s_test
} // namespace
