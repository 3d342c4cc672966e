#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/md5.h"
#include "tests/support/cstring.h"
#include "tests/support/run_tool.h"
#include "tests/support/strings.h"

namespace {
namespace md5_test {
namespace {

using test_support::random_bytes;
using test_support::std_string;
using test_support::tool_output;

TEST(Md5Test, MatchesMd5sum)
{
    // 55, 56 and 64 bytes sit at the edges of MD5's padding; 1 MB spans many blocks.
    std::vector<std::string> inputs = {"", "Gr\xFC\xDF" "e \x80 und \xC4pfel"};
    for (const size_t size : {55, 56, 63, 64, 65})
        inputs.push_back(random_bytes(size, static_cast<unsigned>(size)));
    inputs.push_back(random_bytes(1 << 20, 1108));

    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.size());
        const std::string expected = tool_output({"md5sum"}, input);
        ASSERT_EQ(expected.size(), 32u);
        EXPECT_EQ(std_string(Md5Hex(test_support::cstring(input))), expected);

        // The same digest fed in uneven runs.
        Md5Digest digest;
        for (size_t offset = 0, run = 1; offset < input.size(); offset += run, run = run * 3 % 1000 + 1)
            digest.Update(input.data() + offset, std::min(run, input.size() - offset));
        EXPECT_STREQ(digest.GetHex(), "");
        digest.Finish();
        EXPECT_EQ(std_string(digest.GetHex()), expected);
        // Finished means finished: more bytes or a second Finish change nothing.
        digest.Update("x", 1);
        digest.Finish();
        EXPECT_EQ(std_string(digest.GetHex()), expected);
    }
}

} // namespace

} // namespace md5_test
} // namespace
