#include "framework/ui/link_opening.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/fake_desktop_programs.h"

namespace {
namespace link_opening_test {
namespace {

TEST(LinkOpeningTest, WebLinksOpenOnlyAsPlainAddresses)
{
    const struct {
        const char* target;
        const char* address; ///< empty: refused
    } cases[] = {
        {"http://example.org/a?b=c&d=e#f  ", "http://example.org/a?b=c&d=e#f"},
        {"www.example.org ", "http://www.example.org"},
        {"WWW.x.de/", "http://WWW.x.de/"},
        {"HTTPS://X.DE", "HTTPS://X.DE"},
        {"https://x.de:8080/p%20q", "https://x.de:8080/p%20q"},
        {"http://", ""},
        {"https://x.de:/", ""},
        {"http://x.de/a b", ""},
        {"http://x.de/\"onload", ""},
        {"http://x.de/'x'", ""},
        {"http://x.de/<script>", ""},
        {"http://x.de\\..\\", ""},
        {"http://x.de/\x01", ""},
        {"http://x.de/\xE4", ""},
        {"http://user@x.de/", ""},
        {"javascript:x", ""},
        {"file:///etc/passwd", ""},
        {"www.x.de/../../bin/sh", "http://www.x.de/../../bin/sh"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(WebLinkAddress(c.target), c.address) << c.target;
}

// What passes reaches the desktop's programs whole: a web address as the opener's one argument, a
// mail address as the one recipient of the mail that the machine's own xdg-email hands on; what is
// refused starts nothing at all.
TEST(LinkOpeningTest, AcceptedLinksArriveAsOneArgument)
{
    test_support::FakeDesktopPrograms programs;
    programs.use_real_mail_composer();
    EXPECT_TRUE(OpenWebLink(" www.example.org/a?b=1&c=2 ", nullptr));
    EXPECT_TRUE(OpenMailLink("a@b.de "));
    const char* refusedWeb[] = {"http://x.de/a b", "javascript:x", "mailto:a@b.de"};
    for (const char* target : refusedWeb)
        EXPECT_FALSE(OpenWebLink(target, nullptr)) << target;
    const char* refusedMail[] = {"-oX@y.de", "a@b.de?attach=/etc/passwd", "a@b.de\n-x", ""};
    for (const char* address : refusedMail)
        EXPECT_FALSE(OpenMailLink(address)) << address;

    const std::vector<std::vector<std::string>> web = {{"http://www.example.org/a?b=1&c=2"}};
    const std::vector<std::vector<std::string>> mail = {{"mailto:a@b.de"}};
    EXPECT_EQ(programs.records("xdg-open", 1), web);
    EXPECT_EQ(programs.records(programs.mail_hook, 1), mail);
}

} // namespace

} // namespace link_opening_test
} // namespace
