/*
 * Checks MaskedDriveLogText, which turns a log text, a password and the current token into a copy
 * fit for the log. Text that parses as JSON is masked by member name at any depth: "password" and
 * "token" values become "****", and a "data64" value becomes its length in characters. Other text
 * loses token values, the current token wherever it stands, and the password in each form it may
 * take.
 */
#include "framework/online/cloud_drive_log_masking.h"

#include <gtest/gtest.h>

namespace {
namespace cloud_drive_log_masking_test {

TEST(CloudDriveLogMaskingTest, JsonIsMaskedByItsMembersAtAnyDepth)
{
    struct Case {
        const char* name;
        const char* utf8;
        const char* logged;
    };
    // In JSON only members are masked: "from":"a" and "a":"a" stay, though "a" is the password
    // passed in.
    const Case cases[] = {
        {"login body", "{\"user\":\"u\",\"password\":\"pa\\\"ss\",\"from\":\"a\"}",
         "{\"user\":\"u\",\"password\":\"****\",\"from\":\"a\"}"},
        {"two tokens, one nested", "{\"token\":\"t1\",\"x\":[{\"token\":\"t2\"}],\"a\":\"a\"}",
         "{\"token\":\"****\",\"x\":[{\"token\":\"****\"}],\"a\":\"a\"}"},
        {"download", "{\"data64\":\"QUJD+/==\",\"stamp\":\"2025-01-02 03:04:05\"}",
         "{\"data64\":\"...(8 Bytes)...\",\"stamp\":\"2025-01-02 03:04:05\"}"},
        {"umlauts stay UTF-8", "{\"name\":\"Gr\xC3\xBC\xC3\x9F" "e\"}", "{\"name\":\"Gr\xC3\xBC\xC3\x9F" "e\"}"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The password and token given are only for replies that are not JSON.
        EXPECT_STREQ(MaskedDriveLogText(c.utf8, "a", "t1"), c.logged);
    }
}

TEST(CloudDriveLogMaskingTest, TextThatIsNotJsonLosesEveryFormOfTheSecrets)
{
    struct Case {
        const char* name;
        const char* line;
        const char* password;
        const char* logged;
    };
    // Passing "tok-9" as the current token masks it even outside any "token" member.
    const Case cases[] = {
        {"token values, both", "x \"token\": \"t1\" y \"token\":\"t2\"", "", "x \"token\": \"****\" y \"token\":\"****\""},
        {"the current token anywhere", "<html>tok-9</html>", "", "<html>****</html>"},
        {"password as is and escaped", "pa\"ss pa\\\"ss", "pa\"ss", "**** ****"},
        {"password in UTF-8", "Gr\xC3\xBC\xC3\x9F" "e!", "Gr\xFC\xDF" "e", "****!"},
        {"data64 by its length", "{\"data64\":\"QUJD\",\"cut", "", "{\"data64\":\"...(4 Bytes)...\",\"cut"},
        {"a value cut short", "\"token\":\"abc", "", "\"token\":\"****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(MaskedDriveLogText(c.line, c.password, "tok-9"), c.logged);
    }
}

} // namespace cloud_drive_log_masking_test
} // namespace
