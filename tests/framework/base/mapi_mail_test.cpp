#include "framework/base/mapi_mail.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/fake_desktop_programs.h"

namespace {

TEST(MapiMailTest, OnlyPlainAddressesPass)
{
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"a@b.de", true},
        {"Max.Mustermann+post_1@mail-server.example.de", true},
        {"a-b@c.de", true},
        {"-oX@y.de", false},
        {"a@b.de?attach=/etc/passwd", false},
        {"a@b.de ", false},
        {"a b@c.de", false},
        {"a@localhost", false},
        {"a@b..de", false},
        {"a@.b.de", false},
        {"a@b.de.", false},
        {"@b.de", false},
        {"a@", false},
        {"ab.de", false},
        {"a@b@c.de", false},
        {"a\"@b.de", false},
        {"\xE4@b.de", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMailAddress(c.address) != FALSE, c.valid) << c.address;
}

// A plain address reaches the mail program whole, as its one argument; anything else starts
// nothing.
TEST(MapiMailTest, SendMailHandsThePlainAddressToTheMailProgram)
{
    test_support::FakeDesktopPrograms programs;
    CMapiMail mail;
    EXPECT_TRUE(mail.SendMail("a@b.de"));
    EXPECT_FALSE(mail.SendMail("-oX@y.de"));
    EXPECT_FALSE(mail.SendMail("a@b.de?attach=/etc/passwd"));
    const std::vector<std::vector<std::string>> expected = {{"mailto:a@b.de"}};
    EXPECT_EQ(programs.records("xdg-email", 1), expected);
    EXPECT_TRUE(programs.records("xdg-open", 0).empty());
}

TEST(MapiMailTest, NoMailProgramGivesFalse)
{
    test_support::FakeDesktopPrograms programs;
    programs.remove("xdg-email");
    programs.use_only_fakes();
    CMapiMail mail;
    EXPECT_FALSE(mail.SendMail("a@b.de"));
    EXPECT_TRUE(programs.records("xdg-open", 0).empty());
}

} // namespace
