/*
 * Tests the address check and the hand-off of mail to the desktop mail program.
 * FakeDesktopPrograms records each call of xdg-email or xdg-open as a list of arguments, which the
 * tests compare with the command line they expect. exit_with sets the exit code that program
 * returns. remove together with use_only_fakes leaves no mail program to start. SendMail's result
 * and m_nError tell the caller whether the program started and succeeded.
 */
#include "framework/base/mapi_mail.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/fake_desktop_programs.h"
#include "tests/support/temp_dir.h"

namespace {
namespace mapi_mail_test {
namespace {

// A leading hyphen, a query part, spaces, quotes, bytes above 127, a domain without a dot, empty
// or trailing dots, a missing local part or domain, and a second at sign all make the address
// fail.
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
    // IsMailAddress returns a BOOL, so comparing it with FALSE turns it into a bool before it is
    // checked against the row.
    for (const auto& c : cases)
        EXPECT_EQ(IsMailAddress(c.address) != FALSE, c.valid) << c.address;
}

// A plain address reaches the mail program whole, as the new mail's one recipient; anything else
// starts nothing.
TEST(MapiMailTest, SendMailHandsThePlainAddressToTheMailProgram)
{
    test_support::FakeDesktopPrograms programs;
    CMapiMail mail;
    EXPECT_TRUE(mail.SendMail("a@b.de"));
    EXPECT_FALSE(mail.SendMail("-oX@y.de"));
    EXPECT_FALSE(mail.SendMail("a@b.de?attach=/etc/passwd"));
    // Exactly one xdg-email call is expected, with the mailto: URL as its only argument. The two
    // rejected addresses leave no record, and xdg-open is never used.
    const std::vector<std::vector<std::string>> expected = {{"mailto:a@b.de"}};
    EXPECT_EQ(programs.records("xdg-email", 1), expected);
    EXPECT_TRUE(programs.records("xdg-open", 0).empty());
}

// The full form: what the mail program gets for each message, and what the caller learns.
TEST(MapiMailTest, FullMailsArriveAsBuilt)
{
    test_support::TempDir folder;
    std::string list;
    std::vector<std::string> attached;
    // Seven files are written, but attached takes only five --attach/path pairs. The size check
    // stops once the vector holds 10 strings, and the "seven files, five go" row expects exactly
    // those five.
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        const std::string path = folder.write(std::string(name) + ".pdf", "%PDF");
        list += (list.empty() ? "" : ";") + path;
        if (attached.size() < 10)
            attached.insert(attached.end(), {"--attach", path});
    }
    const std::string a = folder.file("a.pdf");
    const std::string b = folder.file("b.pdf");
    const std::string subject300(300, 's');
    using Arguments = std::vector<std::string>;
    // Builds the expected argument list: --utf8 only when files are attached, then the file
    // arguments, then the mailto: URL last.
    const auto mail = [](const std::string& address, Arguments files = {}) {
        Arguments arguments;
        if (!files.empty())
            arguments.push_back("--utf8");
        arguments.insert(arguments.end(), files.begin(), files.end());
        arguments.push_back(address);
        return arguments;
    };
    // The rows expect the following. A 300-character subject is cut to 255 characters. Non-ASCII
    // subject and body text arrives percent-encoded, with CR LF as %0D%0A. An empty second path in
    // the list fails before any program starts. A nonzero exit code still leaves the call
    // recorded, but the send fails.
    const struct {
        const char* row;
        std::string address, subject, body, attachments;
        int exit_code;
        bool result;
        int error;
        std::optional<Arguments> arrived; ///< nothing when nothing started
    } cases[] = {
        {"no files", "", "S", "B", "", 0, true, CMapiMail::errNone, mail("mailto:?subject=S&body=B")},
        {"subject cut", "", subject300, "", "", 0, true, CMapiMail::errNone,
            mail("mailto:?subject=" + subject300.substr(0, 255))},
        {"one file", "a@b.de", "S", "B", a, 0, true, CMapiMail::errNone,
            mail("mailto:a@b.de?subject=S&body=B", {"--attach", a})},
        {"two files", "", "S", "B", a + ";" + b, 0, true, CMapiMail::errNone,
            mail("mailto:?subject=S&body=B", {"--attach", a, "--attach", b})},
        {"seven files, five go", "", "S", "B", list, 0, true, CMapiMail::errNone,
            mail("mailto:?subject=S&body=B", attached)},
        {"empty second file", "", "S", "B", a + ";", 0, false, CMapiMail::errFailed, std::nullopt},
        {"umlauts", "", "\xC4nderung", "Gr\xFC\xDF" "e\r\n", "", 0, true, CMapiMail::errNone,
            mail("mailto:?subject=%C3%84nderung&body=Gr%C3%BC%C3%9Fe%0D%0A")},
        {"mail program refuses", "", "S", "B", "", 4, false, CMapiMail::errFailed, mail("mailto:?subject=S&body=B")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        test_support::FakeDesktopPrograms programs;
        programs.exit_with(c.exit_code);
        CMapiMail sender;
        // m_nError starts at -1, so each row proves that SendMail sets it, to errNone on success
        // as well as to errFailed.
        sender.m_nError = -1;
        EXPECT_EQ(sender.SendMail(c.address.c_str(), c.subject.c_str(), c.body.c_str(), c.attachments.c_str()) != FALSE,
                  c.result);
        EXPECT_EQ(sender.m_nError, c.error);
        if (c.arrived)
            EXPECT_EQ(programs.records("xdg-email", 1), std::vector<Arguments> {*c.arrived});
        else
            EXPECT_TRUE(programs.records("xdg-email", 0).empty());
    }
}

// SendMapiMail sends the files with an empty text; without a mail program the mail fails.
TEST(MapiMailTest, SendMapiMailSendsFilesWithoutText)
{
    test_support::TempDir folder;
    const std::string a = folder.write("a.pdf", "%PDF");
    test_support::FakeDesktopPrograms programs;
    // SendMapiMail uses its first argument as the subject and sends no body, so only subject=
    // appears in the URL.
    EXPECT_TRUE(SendMapiMail("Brief.pdf", a.c_str(), "x@y.de"));
    const std::vector<std::vector<std::string>> expected = {{"--utf8", "--attach", a, "mailto:x@y.de?subject=Brief.pdf"}};
    EXPECT_EQ(programs.records("xdg-email", 1), expected);
    // Once the fake xdg-email is removed and use_only_fakes is in effect, no mail program can
    // start. The full SendMail then fails and sets errFailed.
    programs.remove("xdg-email");
    programs.use_only_fakes();
    CMapiMail mail;
    EXPECT_FALSE(mail.SendMail("x@y.de", "S", "B", a.c_str()));
    EXPECT_EQ(mail.m_nError, CMapiMail::errFailed);
}

// Without a mail program, the address-only SendMail returns FALSE and does not turn to xdg-open
// instead.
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

} // namespace mapi_mail_test
} // namespace
