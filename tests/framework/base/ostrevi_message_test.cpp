#include "framework/base/ostrevi_message.h"

#include <gtest/gtest.h>

namespace {
namespace ostrevi_message_test {
TEST(OstreviMessageTest, RegistersTheNumberAnotherInstanceRegistersForTheName)
{
    // Another process registers the same text; the layer must give both the same number.
    const UINT nPeer = ::RegisterWindowMessage("MSG_OSTREVI");
    ASSERT_NE(nPeer, 0u);
    EXPECT_EQ(RegisterOstreviMessage(), nPeer);
    EXPECT_EQ(g_nMsgOstrevi, nPeer);
    EXPECT_EQ(RegisterOstreviMessage(), nPeer);
}

} // namespace ostrevi_message_test
} // namespace
