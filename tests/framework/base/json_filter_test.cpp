#include <gtest/gtest.h>

#include "framework/base/x_json_value.h"

namespace {
namespace json_filter_test {
namespace {

XJsonValue Parsed(const char* pszJson)
{
    XJsonValue value;
    EXPECT_TRUE(value.Parse(pszJson)) << pszJson;
    return value;
}

} // namespace

TEST(JsonFilterTest, TestsEveryConditionAgainstTheRowsLastField)
{
    struct Case {
        const char* filter;
        const char* row;
        BOOL matches;
    };
    const Case cases[] = {
        { "{}", "{\"n\":1}", TRUE },
        { "{}", "{}", TRUE },
        // "op" 4 with 10: ten or more, and never a row without the field.
        { "{\"n\":{\"op\":4,\"value\":10}}", "{\"n\":10}", TRUE },
        { "{\"n\":{\"op\":4,\"value\":10}}", "{\"n\":11}", TRUE },
        { "{\"n\":{\"op\":4,\"value\":10}}", "{\"n\":9}", FALSE },
        { "{\"n\":{\"op\":4,\"value\":10}}", "{\"m\":10}", FALSE },
        { "{\"n\":{\"op\":0,\"value\":5}}", "{\"n\":5}", TRUE },
        { "{\"n\":{\"op\":0,\"value\":5}}", "{\"n\":6}", FALSE },
        { "{\"n\":{\"op\":1,\"value\":5}}", "{\"n\":4}", TRUE },
        { "{\"n\":{\"op\":1,\"value\":5}}", "{\"n\":5}", FALSE },
        { "{\"n\":{\"op\":2,\"value\":5}}", "{\"n\":6}", TRUE },
        { "{\"n\":{\"op\":2,\"value\":5}}", "{\"n\":5}", FALSE },
        { "{\"n\":{\"op\":3,\"value\":5}}", "{\"n\":5}", TRUE },
        { "{\"n\":{\"op\":3,\"value\":5}}", "{\"n\":6}", FALSE },
        { "{\"n\":{\"op\":5,\"value\":5}}", "{\"n\":6}", TRUE },
        { "{\"n\":{\"op\":5,\"value\":5}}", "{\"n\":5}", FALSE },
        // An unknown op rejects every row, also one that would pass any comparison.
        { "{\"n\":{\"op\":6,\"value\":5}}", "{\"n\":5}", FALSE },
        { "{\"n\":{\"op\":-1,\"value\":5}}", "{\"n\":5}", FALSE },
        // The value's type decides: a numeric text field against a number compares numbers, a
        // number against a text compares display texts, and texts order without regard to case.
        { "{\"n\":{\"op\":0,\"value\":10}}", "{\"n\":\"10\"}", TRUE },
        { "{\"n\":{\"op\":0,\"value\":\"10\"}}", "{\"n\":10}", TRUE },
        { "{\"name\":{\"op\":1,\"value\":\"b\"}}", "{\"name\":\"A\"}", TRUE },
        { "{\"name\":{\"op\":0,\"value\":\"a\"}}", "{\"name\":\"A\"}", FALSE },
        // The row's last field of a repeated name counts.
        { "{\"n\":{\"op\":0,\"value\":5}}", "{\"n\":1,\"n\":5}", TRUE },
        { "{\"n\":{\"op\":0,\"value\":1}}", "{\"n\":1,\"n\":5}", FALSE },
        // Every condition must hold.
        { "{\"n\":{\"op\":4,\"value\":1},\"k\":{\"op\":0,\"value\":\"x\"}}", "{\"n\":3,\"k\":\"x\"}", TRUE },
        { "{\"n\":{\"op\":4,\"value\":1},\"k\":{\"op\":0,\"value\":\"x\"}}", "{\"n\":3,\"k\":\"y\"}", FALSE },
        { "{\"n\":{\"op\":4,\"value\":1},\"k\":{\"op\":0,\"value\":\"x\"}}", "{\"n\":3}", FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " on " + c.row);
        EXPECT_EQ(Parsed(c.filter).MatchesFilter(Parsed(c.row)), c.matches);
    }
}

} // namespace json_filter_test
} // namespace
