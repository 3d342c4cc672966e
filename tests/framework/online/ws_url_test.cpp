#include "framework/online/ws_url.h"

#include <gtest/gtest.h>

namespace {
namespace ws_url_test {
TEST(WsUrl, SplitsAnAddressIntoHostPortPathAndTls)
{
    struct Case {
        const char* url;
        const char* host;
        int port;
        const char* path;
        bool tls;
    };
    const Case cases[] = {
        {"ws://live.example", "live.example", 80, "", false},
        {"wss://live.example", "live.example", 443, "", true},
        {"  WSS://Live.Example:8443/Channel \t", "live.example", 8443, "channel", true},
        {"ws://127.0.0.1:9000/", "127.0.0.1", 9000, "", false},
        // A colon with nothing behind it keeps the scheme's port.
        {"ws://host:/x", "host", 80, "x", false},
        {"wss://host:/", "host", 443, "", true},
        // Only the last segment is the path; what stands before it stays with the host.
        {"wss://host/a/b", "host/a", 443, "b", true},
        {"host:81", "host", 81, "", false},
        {"", "", 80, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WsUrl url;
        url.m_nPort = 1;
        url.m_strPath = "stale";
        url.m_bTls = TRUE;
        EXPECT_TRUE(url.Parse(c.url));
        EXPECT_EQ(url.m_strHost, CString(c.host));
        EXPECT_EQ(url.m_nPort, c.port);
        EXPECT_EQ(url.m_strPath, CString(c.path));
        EXPECT_EQ(url.m_bTls != FALSE, c.tls);
    }
}
} // namespace ws_url_test
} // namespace
