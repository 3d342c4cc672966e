#include <gtest/gtest.h>

#include <string>

#include "framework/online/x_options.h"
#include "tests/support/temp_dir.h"

namespace {
namespace x_options_test {
TEST(XOptions, JsonValuesRoundTripThroughTheIniFile)
{
    test_support::TempDir dir;
    const std::string ini = dir.file("data.ini");
    XOptions options(ini.c_str(), "b10_option");
    EXPECT_EQ(options.m_strOptionTableName, CString("b10_option"));

    XJsonValue value;
    ASSERT_TRUE(value.Parse(R"({"items":[{"index":1,"name":"A"}]})"));
    EXPECT_TRUE(options.SetJson("groups", value));
    XJsonValue back;
    ASSERT_TRUE(options.GetJson("groups", back));
    EXPECT_EQ(back.ToJson(), value.ToJson());

    EXPECT_TRUE(options.SetJson("groups", XJsonValue()));
    back.SetString("stale");
    EXPECT_TRUE(options.GetJson("groups", back));
    EXPECT_EQ(back.m_nType, XJsonValue::typeEmpty);

    dir.write("data.ini", "[GLOBAL]\nbad={no json\n");
    EXPECT_FALSE(options.GetJson("bad", back));
}

} // namespace x_options_test
} // namespace
