// The clipboard and printing of the window layer on the desktop host: a private Xvfb screen
// whose CLIPBOARD selection xclip reads and sets, and GTK's "Print to File" printer, whose PDF
// files pdfinfo and qpdf check. Xvfb and the tools come with scripts/install-deps; a machine
// without them fails here rather than passing quietly.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/host/gtk/gtk_host.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/gdi/printer_dc.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/drop_files.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/window_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {
namespace desktop_clipboard_print_test {
namespace {

/// A private X server with the desktop host on it, for the whole binary.
class Desktop final : public testing::Environment {
public:
    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        ASSERT_EQ(spawned, 0) << "Xvfb is missing: run scripts/install-deps";
        std::atexit(stop_server);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty());
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        // Only GTK's file printer: no print server is asked.
        setenv("GTK_PRINT_BACKENDS", "file", 1);
        std::string error;
        std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
        ASSERT_TRUE(host) << error;
        platform::host::install_host(std::move(host));
    }
    void TearDown() override {}

private:
    // The server goes last: the host hands its clipboard to the desktop at exit, after this
    // environment is gone.
    static void stop_server()
    {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }

    static inline pid_t m_server = 0;
};

const testing::Environment* const desktop = testing::AddGlobalTestEnvironment(new Desktop);

/// Runs a tool while the layer's loop keeps serving the desktop (the tool may ask this process
/// for the clipboard).
test_support::ToolResult run_serving(const std::vector<std::string>& argv, std::string_view input = {})
{
    test_support::ToolResult result;
    std::atomic<bool> done { false };
    std::thread tool([&] {
        result = test_support::run_tool(argv, input);
        done = true;
        platform::user::window_host().wake();
    });
    platform::user::run_nested_loop([&] { return done.load(); }, "tool");
    tool.join();
    return result;
}

/// Lets xclip own the clipboard with a file's bytes as `type`; it serves the selection until
/// another owner takes it.
void xclip_offers(const std::string& type, const std::string& file)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const char* argv[] = { "xclip", "-verbose", "-selection", "clipboard", "-t", type.c_str(), "-i", file.c_str(), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xclip", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    ASSERT_EQ(spawned, 0) << "xclip is missing: run scripts/install-deps";
    // xclip says so once it owns the selection. Its later lines need a reader, so the pipe stays
    // open for the rest of the run.
    std::string said;
    char c = 0;
    while (said.find("Waiting for selection requests") == std::string::npos && read(fds[0], &c, 1) == 1)
        said += c;
    ASSERT_NE(said.find("Waiting for selection requests"), std::string::npos) << said;
    // Its claim may still sit in its connection's buffer; another client sees it once it landed.
    bool offered = false;
    for (int attempt = 0; attempt < 100 && !offered; ++attempt)
        offered = run_serving({ "xclip", "-selection", "clipboard", "-o", "-t", "TARGETS" }).out.find(type) != std::string::npos;
    ASSERT_TRUE(offered);
}

std::string dc_pdf_info(const std::string& path, const std::string& key)
{
    const test_support::ToolResult result = test_support::run_tool({ "pdfinfo", path });
    EXPECT_EQ(result.exit_status, 0) << result.err;
    const std::string lines = "\n" + result.out;
    const std::size_t at = lines.find("\n" + key + ":");
    if (at == std::string::npos)
        return {};
    const std::size_t start = lines.find_first_not_of(' ', at + key.size() + 2);
    return lines.substr(start, lines.find('\n', start) - start);
}

} // namespace

TEST(DesktopClipboardTest, TextSetByTheProgramReadsAsUtf8WithLineFeeds)
{
    const std::string ansi = "\xE4\x80 zwei\r\ndrei\r\n";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    std::memcpy(GlobalLock(block), ansi.c_str(), ansi.size() + 1);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
    ASSERT_TRUE(CloseClipboard());

    const test_support::ToolResult read = run_serving({ "xclip", "-selection", "clipboard", "-o" });
    ASSERT_EQ(read.exit_status, 0) << read.err;
    std::string expected = test_support::run_tool({ "iconv", "-f", "CP1252", "-t", "UTF-8" }, ansi).out;
    std::erase(expected, '\r');
    EXPECT_EQ(read.out, expected);
    EXPECT_EQ(read.out, "\xC3\xA4\xE2\x82\xAC zwei\ndrei\n");
}

TEST(DesktopClipboardTest, FileListsAndRichTextFromAnotherProgramReadAsWin32Formats)
{
    test_support::TempDir dir;
    const std::string list = dir.write("list.txt",
        "file:///tmp/eins%20zwei.txt\r\nfile:///tmp/%C3%A4.doc\r\nfile:///tmp/%CE%A9.txt\r\n");
    xclip_offers("text/uri-list", list);
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    ASSERT_NE(drop, nullptr);
    // The name the code page cannot hold is left out.
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    char path[MAX_PATH] = {};
    DragQueryFileA(drop, 0, path, MAX_PATH);
    EXPECT_STREQ(path, "/tmp/eins zwei.txt");
    DragQueryFileA(drop, 1, path, MAX_PATH);
    EXPECT_STREQ(path, "/tmp/\xE4.doc");
    CloseClipboard();

    // A GNOME file manager's own list: its first line says copy or cut.
    xclip_offers("x-special/gnome-copied-files", dir.write("gnome.txt", "copy\nfile:///tmp/bild%201.png"));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_HDROP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    ASSERT_NE(drop, nullptr);
    ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 1u);
    DragQueryFileA(drop, 0, path, MAX_PATH);
    EXPECT_STREQ(path, "/tmp/bild 1.png");
    CloseClipboard();

    const UINT rtf = RegisterClipboardFormatA("Rich Text Format");
    for (const char* type : { "text/rtf", "application/rtf" }) {
        SCOPED_TRACE(type);
        const std::string document = std::string("{\\rtf1\\ansi ") + type + " \\'e4}";
        xclip_offers(type, dir.write("doc.rtf", document));
        ASSERT_TRUE(IsClipboardFormatAvailable(rtf));
        ASSERT_TRUE(OpenClipboard(nullptr));
        HANDLE data = GetClipboardData(rtf);
        ASSERT_NE(data, nullptr);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), document.c_str());
        GlobalUnlock(data);
        EXPECT_EQ(GetClipboardData(CF_HDROP), nullptr);
        CloseClipboard();
    }
}

TEST(DesktopPrintTest, JobsOnThePrintToFilePrinterWriteWholeA4Sheets)
{
    struct Case {
        platform::host::PageOrientation orientation;
        const char* size;
    };
    const Case cases[] = {
        { platform::host::PageOrientation::Portrait, "595.276 x 841.89 pts (A4)" },
        { platform::host::PageOrientation::Landscape, "841.89 x 595.276 pts (A4)" },
    };
    test_support::TempDir dir;
    platform::host::Host& host = platform::user::window_host();
    for (const Case& c : cases) {
        const std::string pdf = dir.file(c.orientation == platform::host::PageOrientation::Portrait ? "p.pdf" : "l.pdf");
        SCOPED_TRACE(pdf);
        ASSERT_TRUE(host.select_printer("Print to File", pdf));
        HDC dc = platform::gdi::create_printer_dc(host, { c.orientation, {} });
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 0);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, PHYSICALWIDTH));
        DOCINFOA doc { sizeof(DOCINFOA), "Testdruck", nullptr, nullptr, 0 };
        ASSERT_GT(StartDocA(dc, &doc), 0);
        for (int page = 0; page < 3; ++page) {
            ASSERT_GT(StartPage(dc), 0);
            Rectangle(dc, 100, 100, 900, 500);
            ASSERT_GT(EndPage(dc), 0);
        }
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_EQ(dc_pdf_info(pdf, "Pages"), "3");
        EXPECT_EQ(dc_pdf_info(pdf, "Page size"), c.size);
        const test_support::ToolResult check = test_support::run_tool({ "qpdf", "--check", pdf });
        EXPECT_EQ(check.exit_status, 0) << check.out << check.err;
    }

    const std::string aborted = dir.file("aborted.pdf");
    ASSERT_TRUE(host.select_printer("Print to File", aborted));
    HDC dc = platform::gdi::create_printer_dc(host, {});
    DOCINFOA doc { sizeof(DOCINFOA), "Abbruch", nullptr, nullptr, 0 };
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_FALSE(std::filesystem::exists(aborted));
}

} // namespace desktop_clipboard_print_test
} // namespace
