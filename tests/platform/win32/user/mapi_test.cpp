#include "platform/win32/user/mapi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/user/messages.h"
#include "tests/platform/win32/user/window_spy.h"
#include "tests/support/environment.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/temp_dir.h"

namespace {
namespace mapi_test {
namespace {

using window_test::WindowTest;
using Arguments = std::vector<std::string>;

LPSTR Text(const std::string& text)
{
    return const_cast<LPSTR>(text.c_str());
}

class MapiTest : public WindowTest {
protected:
    /// Sends a mail with the subject, body, recipients and files.
    ULONG send(const std::string& subject, const std::string& body, std::vector<MapiRecipDesc> recipients = {},
        std::vector<std::string> paths = {}, HWND owner = nullptr)
    {
        std::vector<MapiFileDesc> files;
        for (const std::string& path : paths)
            files.push_back({0, 0, 0xFFFFFFFF, Text(path), nullptr, nullptr});
        MapiMessage message {};
        message.lpszSubject = Text(subject);
        message.lpszNoteText = Text(body);
        message.nRecipCount = ULONG(recipients.size());
        message.lpRecips = recipients.data();
        message.nFileCount = ULONG(files.size());
        message.lpFiles = files.data();
        return MAPISendMail(0, reinterpret_cast<ULONG_PTR>(owner), &message, MAPI_DIALOG, 0);
    }

    static MapiRecipDesc to(const char* name, const char* address, ULONG recipient_class = MAPI_TO)
    {
        return {0, recipient_class, const_cast<LPSTR>(name), const_cast<LPSTR>(address), 0, nullptr};
    }

    test_support::FakeDesktopPrograms programs;
    test_support::TempDir folder;
};

// Files arrive with absolute paths, the rest as one "mailto:" address after them: the plain
// addresses of MAPI_TO recipients, then the texts as UTF-8 without control characters (line breaks
// and Tab stay), percent-encoded.
TEST_F(MapiTest, TheComposerGetsTheMessageAsArguments)
{
    // The file system holds UTF-8 names; the message names the file in Windows-1252.
    folder.write("Brief \xC3\xBC.pdf", "%PDF");
    const std::string letter = folder.path() + "/Brief \xFC.pdf";
    folder.write("b.txt", "b");
    test_support::ScopedCurrentDirectory inside(folder.path());
    EXPECT_EQ(send("Gr\xFC\xDF" "e\x01\x1B\x7F\x81 \x80", "Zeile 1\r\n\tZeile 2\x0C\x9D",
                  {to("Name", "SMTP:a@b.de"), to("c@d.de", nullptr), to("e@f.de", "e@f.de", MAPI_CC),
                      to("-x@y.de", "-x@y.de")},
                  {letter, "b.txt"}),
        SUCCESS_SUCCESS);
    const std::vector<Arguments> expected = {{"--utf8", "--attach", folder.path() + "/Brief \xC3\xBC.pdf", "--attach",
        folder.path() + "/b.txt",
        "mailto:a@b.de,c@d.de?subject=Gr%C3%BC%C3%9Fe%20%E2%82%AC&body=Zeile%201%0D%0A%09Zeile%202"}};
    EXPECT_EQ(programs.records("xdg-email", 1), expected);
}

// A recipient reaches the composer only as one plain address; anything that could become an
// option, a second recipient, a header or an attachment leaves the mail without a recipient.
TEST_F(MapiTest, OnlyPlainAddressesBecomeRecipients)
{
    const std::string longest = std::string(64, 'a') + "@" + std::string(189, 'b');
    const struct {
        std::string address;
        std::string recipient; ///< as the mail address carries it; empty when refused
    } cases[] = {
        {"a@b.de", "a@b.de"},
        {"smtp:Max.Muster+post_1@mail-server.example.de", "Max.Muster%2Bpost_1@mail-server.example.de"},
        {"1x@localhost", "1x@localhost"},
        {longest, longest},
        {longest + "b", ""},
        {"-x@y.de", ""},
        {".x@y.de", ""},
        {"a@b.de,c@d.de", ""},
        {"a@b.de?attach=/etc/passwd", ""},
        {"x y@z.de", ""},
        {"a@b@c.de", ""},
        {"<a@b.de>", ""},
        {"\xE4@b.de", ""},
        {"a@b.de\n-x", ""},
        {"@b.de", ""},
        {"a@", ""},
        {"ab.de", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        test_support::FakeDesktopPrograms fakes;
        EXPECT_EQ(send("S", "B", {to(c.address.c_str(), c.address.c_str())}), SUCCESS_SUCCESS);
        const Arguments expected = {"mailto:" + c.recipient + "?subject=S&body=B"};
        EXPECT_EQ(fakes.records("xdg-email", 1), std::vector<Arguments> {expected});
    }
}

// The machine's own xdg-email gets the message as it is: whatever the texts hold, the address it
// finally hands on decodes to exactly the recipients, subject, body and files that were sent, and
// an empty text is simply absent. A text is never an option, and a shell's echo on the way cannot
// touch a backslash.
TEST_F(MapiTest, TheRealComposerHandsOnExactlyTheMessage)
{
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // The file system holds UTF-8 names; the message names the file in Windows-1252.
    const std::string resolved = std::filesystem::canonical(folder.write("Brief \xC3\xBC.pdf", "%PDF")).string();
    const std::string letter = folder.path() + "/Brief \xFC.pdf";
    const struct {
        const char* row;
        std::string subject, body; ///< Windows-1252
        std::vector<MapiRecipDesc> recipients;
        std::vector<std::string> files;
        Fields arrived; ///< UTF-8
    } cases[] = {
        {"empty texts", "", "", {to("a@b.de", "a@b.de")}, {}, {{"to", "a@b.de"}}},
        {"nothing at all", "", "", {}, {}, {}},
        {"empty subject", "", "B", {}, {}, {{"body", "B"}}},
        {"backslashes", "C:\\new\\text", "C:\\new\\text\\tab \\c cut? \\\\server\\x\\0101",
            {to("a@b.de", "a@b.de")}, {},
            {{"to", "a@b.de"}, {"subject", "C:\\new\\text"}, {"body", "C:\\new\\text\\tab \\c cut? \\\\server\\x\\0101"}}},
        {"quotes and delimiters", "\"Angebot\" & 'Preis'?", "a=1&b=2?c#d%20e+f,g;h $(id) `id`", {}, {},
            {{"subject", "\"Angebot\" & 'Preis'?"}, {"body", "a=1&b=2?c#d%20e+f,g;h $(id) `id`"}}},
        {"line breaks", "S", "Zeile 1\r\nZeile 2\r\n\r\n\tEnde\nlose\rZeilen\r\n", {}, {},
            {{"subject", "S"}, {"body", "Zeile 1\r\nZeile 2\r\n\r\n\tEnde\r\nlose\r\nZeilen\r\n"}}},
        {"umlauts", "Gr\xFC\xDF" "e \x80", "\xC4rger \xFC" "ber \xD6l", {}, {},
            {{"subject", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"}, {"body", "\xC3\x84rger \xC3\xBC" "ber \xC3\x96l"}}},
        {"options as texts", "-oX --help", "--attach=/etc/passwd", {}, {},
            {{"subject", "-oX --help"}, {"body", "--attach=/etc/passwd"}}},
        {"a letter", "Brief.pdf", "Anbei", {to("x@y.de", "x@y.de"), to("c@d.de", "c@d.de")}, {letter},
            {{"to", "x@y.de"}, {"to", "c@d.de"}, {"subject", "Brief.pdf"}, {"body", "Anbei"}, {"attach", resolved}}},
    };
    // Each row's fakes come first on PATH, the fixture's after them: its fake composer must not
    // stand in for the machine's.
    programs.remove("xdg-email");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        test_support::FakeDesktopPrograms row_programs;
        row_programs.use_real_mail_composer();
        EXPECT_EQ(send(c.subject, c.body, c.recipients, c.files), SUCCESS_SUCCESS);
        const std::vector<Arguments> handed_on = row_programs.records(row_programs.mail_hook, 1);
        ASSERT_EQ(handed_on.size(), 1u);
        ASSERT_EQ(handed_on[0].size(), 1u);
        EXPECT_EQ(test_support::mailto_fields(handed_on[0][0]), c.arrived) << handed_on[0][0];
    }
}

// A file that is not an existing regular file stops the mail before anything starts.
TEST_F(MapiTest, AMissingAttachmentStartsNothing)
{
    const std::string letter = folder.write("a.pdf", "%PDF");
    const std::vector<std::string> bad[] = {{""}, {folder.file("missing.pdf")}, {folder.path()}, {letter, ""}};
    for (const auto& paths : bad) {
        SCOPED_TRACE(paths.back());
        EXPECT_EQ(send("S", "B", {}, paths), MAPI_E_ATTACHMENT_NOT_FOUND);
    }
    EXPECT_TRUE(programs.records("xdg-email", 0).empty());
}

// The composer's exit tells whether the mail program took the mail; without a composer nothing
// can take it.
TEST_F(MapiTest, TheComposersExitIsTheResult)
{
    EXPECT_EQ(send("S", "B"), SUCCESS_SUCCESS);
    programs.exit_with(4);
    EXPECT_EQ(send("S", "B"), MAPI_E_FAILURE);
    programs.remove("xdg-email");
    programs.use_only_fakes();
    EXPECT_EQ(send("S", "B"), MAPI_E_FAILURE);
    EXPECT_EQ(programs.records("xdg-email", 2).size(), 2u);
}

// A composer that keeps running has its window up: after ten seconds of the layer's clock the call
// returns success. Meanwhile the caller's window is disabled like the owner of a modal dialog, and
// its messages keep flowing.
TEST_F(MapiTest, AComposerThatKeepsRunningIsLeftAfterTenSeconds)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 200, 100});
    bool disabled_while_waiting = false;
    // Once the composer runs, a message reaches the waiting caller, and the clock moves on as it
    // would while the user looks at the compose window.
    set_handler([&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == owner && message == WM_APP) {
            disabled_while_waiting = !IsWindowEnabled(owner);
            platform::base::advance_virtual_clock(10000);
        }
        return std::nullopt;
    });
    programs.never_end();
    std::thread clock([this, owner] {
        programs.records("xdg-email", 1);
        PostMessageA(owner, WM_APP, 0, 0);
    });
    const DWORD before = GetTickCount();
    EXPECT_EQ(send("S", "B", {}, {}, owner), SUCCESS_SUCCESS);
    clock.join();
    EXPECT_GE(GetTickCount() - before, 10000u);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(entries({WM_APP}, owner).size(), 1u);
    EXPECT_TRUE(disabled_while_waiting);
    set_handler(nullptr);
}

} // namespace

} // namespace mapi_test
} // namespace
