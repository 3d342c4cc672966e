#include "platform/win32/user/mapi.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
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

// Texts arrive as UTF-8 without control characters (CR, LF and Tab stay), files with absolute
// paths, and only the plain addresses of MAPI_TO recipients, after the files, each as one argument.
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
    const std::vector<Arguments> expected = {{"--utf8", "--subject", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "--body", "Zeile 1\r\n\tZeile 2",
        "--attach", folder.path() + "/Brief \xC3\xBC.pdf", "--attach", folder.path() + "/b.txt", "a@b.de", "c@d.de"}};
    EXPECT_EQ(programs.records("xdg-email", 1), expected);
}

// A recipient reaches the composer only as one plain address; anything that could become an
// option, a second recipient, a header or an attachment leaves the mail without a recipient.
TEST_F(MapiTest, OnlyPlainAddressesBecomeRecipients)
{
    const std::string longest = std::string(64, 'a') + "@" + std::string(189, 'b');
    const struct {
        std::string address;
        bool passed;
    } cases[] = {
        {"a@b.de", true},
        {"smtp:Max.Muster+post_1@mail-server.example.de", true},
        {"1x@localhost", true},
        {longest, true},
        {longest + "b", false},
        {"-x@y.de", false},
        {".x@y.de", false},
        {"a@b.de,c@d.de", false},
        {"a@b.de?attach=/etc/passwd", false},
        {"x y@z.de", false},
        {"a@b@c.de", false},
        {"<a@b.de>", false},
        {"\xE4@b.de", false},
        {"a@b.de\n-x", false},
        {"@b.de", false},
        {"a@", false},
        {"ab.de", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        test_support::FakeDesktopPrograms fakes;
        EXPECT_EQ(send("S", "B", {to(c.address.c_str(), c.address.c_str())}), SUCCESS_SUCCESS);
        Arguments expected = {"--utf8", "--subject", "S", "--body", "B"};
        if (c.passed)
            expected.push_back(c.address.substr(c.address.find(':') + 1));
        EXPECT_EQ(fakes.records("xdg-email", 1), std::vector<Arguments> {expected});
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
