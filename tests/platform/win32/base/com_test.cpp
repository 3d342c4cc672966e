#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/base/com.h"

namespace {
namespace com_test {
TEST(ComTaskMemoryTest, BlocksAreWritableAndZeroByteRequestsStayDistinct)
{
    // Each pair runs under the sanitizers: a leak or a double free fails the run.
    auto* text = static_cast<OLECHAR*>(CoTaskMemAlloc(6 * sizeof(OLECHAR)));
    ASSERT_NE(text, nullptr);
    std::memcpy(text, u"Hallo", 6 * sizeof(OLECHAR));
    EXPECT_EQ(text[4], u'o');
    CoTaskMemFree(text);

    void* first = CoTaskMemAlloc(0);
    void* second = CoTaskMemAlloc(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    CoTaskMemFree(first);
    CoTaskMemFree(second);
    CoTaskMemFree(nullptr);
}

} // namespace com_test
} // namespace
