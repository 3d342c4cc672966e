// The desktop host on a private Xvfb screen without a window manager, driven by xdotool and
// checked against ImageMagick's screen captures.
#include "platform/host/gtk/gtk_host.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <gtk/gtk.h>
#include <cctype>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

// Declared here so posix_spawnp can hand Xvfb the test's own environment.
extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
// GTK, GLib and fontconfig keep process-lifetime caches behind pointers the leak checker cannot
// follow.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\nleak:libpango-1.0.so\nleak:libcairo.so\nleak:libX11.so\n";
}
#endif

namespace platform::host {
namespace {
namespace gtk_host_test {
namespace {

/// Every event the host delivered, in order.
class RecordingSink final : public EventSink {
public:
    // One record per delivered event; only the field that matches kind is filled, and the rest
    // keep their defaults.
    struct Entry {
        enum class Kind { Mouse, Scroll, Key, Text, Configured, State, Close, Focus } kind;
        NativeWindow window = 0;
        MouseEvent mouse;
        ScrollEvent scroll;
        KeyEvent key;
        std::string text;
        Rect client;
        bool focused = false;
    };

    void mouse(NativeWindow window, const MouseEvent& event) override { add(Entry::Kind::Mouse, window).mouse = event; }
    void scroll(NativeWindow window, const ScrollEvent& event) override { add(Entry::Kind::Scroll, window).scroll = event; }
    void key(NativeWindow window, const KeyEvent& event) override { add(Entry::Kind::Key, window).key = event; }
    void text(NativeWindow window, const std::string& utf8) override { add(Entry::Kind::Text, window).text = utf8; }
    void configured(NativeWindow window, const Rect& client) override { add(Entry::Kind::Configured, window).client = client; }
    void state_changed(NativeWindow window, WindowState) override { add(Entry::Kind::State, window); }
    void close_requested(NativeWindow window) override { add(Entry::Kind::Close, window); }
    void focus_changed(NativeWindow window, bool focused) override { add(Entry::Kind::Focus, window).focused = focused; }

    std::vector<Entry> entries;

private:
    // Appends a blank entry and returns it so each override fills in only its own field. The
    // reference points into the vector, so it must be filled before another event is added.
    Entry& add(Entry::Kind kind, NativeWindow window)
    {
        entries.push_back({ kind, window, {}, {}, {}, {}, {}, false });
        return entries.back();
    }
};

/// A private X server, found through -displayfd so that parallel tests never collide.
class Xvfb {
public:
    // Xvfb writes its display number followed by a newline to the pipe's write end; the test reads
    // it from the other end. On any failure m_display stays empty, and every test's SetUp then
    // skips.
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child does not need the read end, so it does not inherit it.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent drops its copy of the write end so that the read below sees end of file if
        // Xvfb exits without writing, instead of blocking forever.
        close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        // Reads one byte at a time up to the newline, so "99\n" becomes the display ":99".
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    // Only a server that was actually spawned is stopped, and it is reaped so no zombie is left
    // behind.
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// rgb holds width × height × 3 bytes, row after row with no padding, which is the layout of both
// capture and surface_pixels.
struct Pixels {
    int width = 0;
    int height = 0;
    std::string rgb;
};

class GtkHostTest : public testing::Test {
protected:
    // One server and one host serve the whole suite. DISPLAY must be set before GtkHost::open so
    // that GTK connects to the private server and not to the desktop's.
    static void SetUpTestSuite()
    {
        xvfb = new Xvfb;
        if (xvfb->display().empty())
            return;
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        // Device pixels equal GDK's pixels here, whatever the machine's desktop sets.
        unsetenv("GDK_SCALE");
        unsetenv("GDK_DPI_SCALE");
        // On failure, open leaves its reason in open_error, which SetUp reports. release hands
        // ownership to the static pointer that TearDownTestSuite deletes.
        host = GtkHost::open(open_error).release();
    }
    static void TearDownTestSuite()
    {
        // GTK stays initialised; its windows and its connection go before the server does. A
        // connection left to a server that is gone ends the process at the next turn of the main
        // loop, in whichever test runs it next.
        delete host;
        host = nullptr;
        if (GdkDisplay* display = gdk_display_get_default())
            gdk_display_close(display);
        delete xvfb;
        xvfb = nullptr;
    }
    // Skipping is checked first because a missing server also leaves host null, and that case
    // should skip rather than fail.
    void SetUp() override
    {
        if (xvfb->display().empty())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_NE(host, nullptr) << open_error;
        host->set_sink(&sink);
    }
    // Destroys every window this test created, even after a failed assertion. Three idle rounds
    // let the host process the destruction before the sink is detached, because the sink is a
    // fixture member that dies with the test.
    void TearDown() override
    {
        if (!host)
            return;
        for (NativeWindow window : created)
            host->destroy_window(window);
        pump_until([] { return false; }, 3);
        host->set_sink(nullptr);
    }

    // The window is recorded before anyone checks it, so a failed create (0) is also passed to
    // destroy_window in TearDown.
    NativeWindow create(NativeKind kind, Rect client, const std::string& title = "scrivlo test")
    {
        NativeWindowSpec spec;
        spec.kind = kind;
        spec.client = client;
        spec.title = title;
        const NativeWindow window = host->create_window(spec);
        created.push_back(window);
        return window;
    }

    /// Lets the host deliver events until the condition holds; gives up after many rounds.
    static bool pump_until(const std::function<bool()>& done, int rounds = 400)
    {
        // Each round checks first and then waits up to 25 ms, so the default of 400 rounds gives
        // up after roughly ten seconds of waiting. A condition that is never true simply runs all
        // the rounds.
        for (int i = 0; i < rounds; ++i) {
            if (done())
                return true;
            host->wait_events(25, "test");
        }
        // One last check after the final wait, so an event delivered in that wait still counts.
        return done();
    }

    static test_support::ToolResult xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        return test_support::run_tool(args);
    }

    /// The screen's pixels in a rectangle, as ImageMagick reads them from the server.
    static Pixels capture(const Rect& r)
    {
        // For example, the rectangle {40, 30, 104, 78} becomes "64x48+40+30". "+repage" drops the
        // crop offset from the output image.
        const std::string geometry = std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + "+"
            + std::to_string(r.left) + "+" + std::to_string(r.top);
        const test_support::ToolResult result
            = test_support::run_tool({ "import", "-window", "root", "-crop", geometry, "+repage", "-depth", "8", "ppm:-" });
        Pixels pixels;
        // Binary PPM: "P6", width, height, maximum, one white-space byte, then RGB rows.
        std::size_t pos = 0;
        std::vector<int> fields;
        const std::string& out = result.out;
        // Anything that is not binary PPM yields width 0, which never equals a real surface's
        // width, so the comparison simply fails and is retried.
        if (out.compare(0, 2, "P6") != 0)
            return pixels;
        pos = 2;
        // Reads width, height and maximum in that order, skipping the white space before each
        // number. A field with no digits reads as 0.
        while (fields.size() < 3 && pos < out.size()) {
            while (pos < out.size() && std::isspace(static_cast<unsigned char>(out[pos])))
                ++pos;
            std::size_t end = pos;
            while (end < out.size() && std::isdigit(static_cast<unsigned char>(out[end])))
                ++end;
            fields.push_back(std::atoi(out.substr(pos, end - pos).c_str()));
            pos = end;
        }
        if (fields.size() < 3)
            return pixels;
        pixels.width = fields[0];
        pixels.height = fields[1];
        // The single white-space byte after the maximum is skipped here.
        pixels.rgb = out.substr(pos + 1);
        return pixels;
    }

    /// What a surface holds, in the capture's layout.
    static Pixels surface_pixels(cairo_surface_t* surface)
    {
        // Pending cairo drawing must reach the memory before it is read.
        cairo_surface_flush(surface);
        Pixels pixels;
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                std::uint32_t value;
                // In RGB24 each pixel is a native-endian 32-bit word with red in bits 16–23, green
                // in bits 8–15, blue in bits 0–7 and the top byte unused. Copying into a uint32_t
                // makes the shifts independent of byte order.
                std::memcpy(&value, data + y * stride + x * 4, 4);
                pixels.rgb += static_cast<char>((value >> 16) & 0xFF);
                pixels.rgb += static_cast<char>((value >> 8) & 0xFF);
                pixels.rgb += static_cast<char>(value & 0xFF);
            }
        }
        return pixels;
    }

    bool screen_shows(const Rect& where, cairo_surface_t* surface)
    {
        const Pixels expected = surface_pixels(surface);
        // The screen only changes as the host processes events, so the capture is retried for up
        // to 40 rounds until it matches exactly in size and bytes.
        return pump_until([&] {
            const Pixels shown = capture(where);
            return shown.width == expected.width && shown.height == expected.height && shown.rgb == expected.rgb;
        }, 40);
    }

    /// The X window of a visible top-level with this exact title, once it is shown.
    static std::string find_window(const std::string& title)
    {
        std::string id;
        pump_until([&] {
            // ^ and $ anchor the title, so "Frage" does not also match longer titles. Only the
            // first id found is kept.
            const test_support::ToolResult found = xdotool({ "search", "--onlyvisible", "--name", "^" + title + "$" });
            id = found.out.substr(0, found.out.find('\n'));
            return found.exit_status == 0 && !id.empty();
        });
        return id;
    }

    // Returns copies, so the result stays valid while pump_until adds more entries.
    std::vector<RecordingSink::Entry> of_kind(RecordingSink::Entry::Kind kind) const
    {
        std::vector<RecordingSink::Entry> found;
        for (const RecordingSink::Entry& entry : sink.entries) {
            if (entry.kind == kind)
                found.push_back(entry);
        }
        return found;
    }

    // Static, because the server and the host live for the whole suite, while sink and created are
    // new for each test.
    static inline Xvfb* xvfb = nullptr;
    static inline GtkHost* host = nullptr;
    static inline std::string open_error;
    RecordingSink sink;
    std::vector<NativeWindow> created;
};

using Kind = RecordingSink::Entry::Kind;

cairo_surface_t* patterned_surface(int width, int height)
{
    // The caller owns the returned surface and must destroy it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each coordinate gives a different colour, so a shifted or misplaced pixel shows up
            // as a mismatch. For example, pixel (10, 5) gets red 40, green 25 and blue 15.
            const std::uint32_t value = (static_cast<std::uint32_t>(x * 4 % 256) << 16)
                | (static_cast<std::uint32_t>(y * 5 % 256) << 8) | static_cast<std::uint32_t>((x + y) % 256);
            std::memcpy(data + y * stride + x * 4, &value, 4);
        }
    }
    // The surface was written directly in memory, so cairo has to be told its contents changed.
    cairo_surface_mark_dirty(surface);
    return surface;
}

TEST_F(GtkHostTest, PopupShowsThePresentedPixelsWhereAskedAndRepaintsTheDamage)
{
    // The client area is 64 × 48 pixels, matching the surface, which screen_shows requires.
    const Rect client { 40, 30, 104, 78 };
    const NativeWindow window = create(NativeKind::Popup, client);
    ASSERT_NE(window, 0u);
    cairo_surface_t* surface = patterned_surface(64, 48);
    // Presenting before showing means the first frame on screen already has content.
    host->present(window, surface, nullptr);
    host->show_window(window, true, false);
    EXPECT_TRUE(screen_shows(client, surface));

    // Only the damaged part is copied again; the host reads the surface it was given.
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 10, 5, 20, 15);
    cairo_fill(cr);
    cairo_destroy(cr);
    const cairo_rectangle_int_t damaged { 10, 5, 20, 15 };
    cairo_region_t* damage = cairo_region_create_rectangle(&damaged);
    host->present(window, surface, damage);
    cairo_region_destroy(damage);
    cairo_surface_destroy(surface); // the host keeps its own reference
    // Built from scratch, because the surface the host read has already been released by the test.
    cairo_surface_t* expected = patterned_surface(64, 48);
    cr = cairo_create(expected);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 10, 5, 20, 15);
    cairo_fill(cr);
    cairo_destroy(cr);
    EXPECT_TRUE(screen_shows(client, expected));
    cairo_surface_destroy(expected);
}

cairo_surface_t* filled_surface(int width, int height, double red, double green, double blue)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

TEST_F(GtkHostTest, RaisingPutsAShownWindowAboveTheOthers)
{
    // The two popups overlap at x 230–260 and y 210–240, a 30 × 30 square. The window created
    // later starts on top.
    const NativeWindow lower = create(NativeKind::Popup, { 200, 200, 260, 240 });
    const NativeWindow upper = create(NativeKind::Popup, { 230, 210, 290, 250 });
    cairo_surface_t* red = filled_surface(60, 40, 1, 0, 0);
    cairo_surface_t* blue = filled_surface(60, 40, 0, 0, 1);
    host->present(lower, red, nullptr);
    host->show_window(lower, true, false);
    host->present(upper, blue, nullptr);
    host->show_window(upper, true, false);

    const Rect overlap { 230, 210, 260, 240 };
    cairo_surface_t* expect_blue = filled_surface(30, 30, 0, 0, 1);
    cairo_surface_t* expect_red = filled_surface(30, 30, 1, 0, 0);
    EXPECT_TRUE(screen_shows(overlap, expect_blue));
    host->raise_window(lower);
    EXPECT_TRUE(screen_shows(overlap, expect_red));
    for (cairo_surface_t* surface : { red, blue, expect_blue, expect_red })
        cairo_surface_destroy(surface);
}

TEST_F(GtkHostTest, MouseWheelAndKeysArriveInScreenPixelsWithCommittedText)
{
    const Rect client { 100, 120, 300, 220 };
    const NativeWindow window = create(NativeKind::Decorated, client);
    cairo_surface_t* surface = patterned_surface(200, 100);
    host->present(window, surface, nullptr);
    host->show_window(window, true, true);
    // Without a window manager the client area lands exactly where the layer put it.
    ASSERT_TRUE(screen_shows(client, surface));
    cairo_surface_destroy(surface);
    EXPECT_TRUE(of_kind(Kind::Configured).empty()) << "the layer's own placement is not echoed";

    xdotool({ "mousemove", "150", "140", "click", "1", "click", "3" });
    // At least five events: the pointer move, then a press and a release for each of the two
    // buttons.
    ASSERT_TRUE(pump_until([&] { return of_kind(Kind::Mouse).size() >= 5; }));
    std::vector<std::tuple<MouseAction, MouseButton, int, int>> clicks;
    for (const RecordingSink::Entry& entry : of_kind(Kind::Mouse)) {
        EXPECT_EQ(entry.window, window);
        if (entry.mouse.action != MouseAction::Move)
            clicks.emplace_back(entry.mouse.action, entry.mouse.button, entry.mouse.screen.x, entry.mouse.screen.y);
    }
    const std::vector<std::tuple<MouseAction, MouseButton, int, int>> expected_clicks {
        { MouseAction::Press, MouseButton::Left, 150, 140 },
        { MouseAction::Release, MouseButton::Left, 150, 140 },
        { MouseAction::Press, MouseButton::Right, 150, 140 },
        { MouseAction::Release, MouseButton::Right, 150, 140 },
    };
    EXPECT_EQ(clicks, expected_clicks);
    // The last event is the right button's release, and its state still shows the button as held.
    EXPECT_TRUE(of_kind(Kind::Mouse).back().mouse.state.right_button) << "state before the release";

    // Button 4 is wheel up and gives +120 per notch; button 5 is wheel down and gives −120.
    xdotool({ "click", "4", "click", "5", "click", "5" });
    ASSERT_TRUE(pump_until([&] { return of_kind(Kind::Scroll).size() >= 3; }));
    std::vector<int> deltas;
    for (const RecordingSink::Entry& entry : of_kind(Kind::Scroll)) {
        EXPECT_FALSE(entry.scroll.horizontal);
        EXPECT_EQ(entry.scroll.screen.x, 150);
        deltas.push_back(entry.scroll.delta);
    }
    EXPECT_EQ(deltas, (std::vector<int> { 120, -120, -120 }));

    const std::string id = std::to_string(host->x_window_id(window));
    // --sync makes xdotool return only once the window has focus.
    ASSERT_EQ(xdotool({ "windowfocus", "--sync", id }).exit_status, 0);
    ASSERT_TRUE(pump_until([&] { return !of_kind(Kind::Focus).empty(); }));
    EXPECT_TRUE(of_kind(Kind::Focus).back().focused);
    // xdotool gives "ä" a spare key code only while it types it, so the host must read the key map
    // meanwhile: type from another thread while this one delivers events.
    std::thread typist([] {
        xdotool({ "type", "--delay", "150", "a\xC3\xA4" }); // "aä" in UTF-8
        xdotool({ "key", "shift+b" });
    });
    auto presses = [&] {
        std::vector<KeyEvent> found;
        for (const RecordingSink::Entry& entry : of_kind(Kind::Key)) {
            if (entry.key.press && !entry.key.text.empty())
                found.push_back(entry.key);
        }
        return found;
    };
    // The thread is joined before the assertion, because returning from the test with a joinable
    // std::thread would call std::terminate.
    const bool all_typed = pump_until([&] { return presses().size() >= 3; });
    typist.join();
    // On failure this lists every key event with its direction, keysym and text.
    ASSERT_TRUE(all_typed) << [&] {
        std::string keys;
        for (const RecordingSink::Entry& entry : of_kind(Kind::Key))
            keys += (entry.key.press ? " down " : " up ") + std::to_string(entry.key.keysym) + "'" + entry.key.text + "'";
        return keys;
    }();
    const std::vector<KeyEvent> typed = presses();
    // Indexing is safe because the assertion above guarantees at least three presses.
    EXPECT_EQ(typed[0].text, "a");
    EXPECT_EQ(typed[0].keysym, 0x61u);
    EXPECT_EQ(typed[1].text, "\xC3\xA4");
    EXPECT_EQ(typed[1].keysym, 0xE4u); // adiaeresis
    EXPECT_EQ(typed[2].text, "B");
    EXPECT_EQ(typed[2].keysym, 0x42u);
    EXPECT_EQ(typed[2].unshifted_keysym, 0x62u);
    EXPECT_TRUE(typed[2].state.shift);
    EXPECT_NE(typed[2].scan_code, 0u);
    EXPECT_FALSE(typed[2].repeat);
    // Waits for the final release, so no key is left pressed for later tests.
    EXPECT_TRUE(pump_until([&] {
        const std::vector<RecordingSink::Entry> keys = of_kind(Kind::Key);
        return !keys.empty() && !keys.back().key.press;
    })) << "every press is released";

    // Lock states are the keyboard's, not the modifiers of the last event.
    const bool caps_before = host->input_state().caps_lock;
    xdotool({ "key", "Caps_Lock" });
    EXPECT_TRUE(pump_until([&] { return host->input_state().caps_lock != caps_before; }));
    // Toggling twice leaves the server's lock state as the test found it.
    xdotool({ "key", "Caps_Lock" });
    EXPECT_TRUE(pump_until([&] { return host->input_state().caps_lock == caps_before; }));
}

TEST_F(GtkHostTest, MovesAndCloseRequestsByTheDesktopAreReported)
{
    const Rect client { 50, 60, 250, 160 };
    const NativeWindow window = create(NativeKind::Decorated, client, "close me");
    cairo_surface_t* surface = patterned_surface(200, 100);
    host->present(window, surface, nullptr);
    host->show_window(window, true, true);
    ASSERT_TRUE(screen_shows(client, surface));
    cairo_surface_destroy(surface);
    // The window is moved to 300, 200; keeping its 200 × 100 size gives right 500 and bottom 300.
    xdotool({ "windowmove", std::to_string(host->x_window_id(window)), "300", "200" });
    ASSERT_TRUE(pump_until([&] {
        const std::vector<RecordingSink::Entry> moves = of_kind(Kind::Configured);
        return !moves.empty() && moves.back().client.left == 300;
    }));
    const Rect moved = of_kind(Kind::Configured).back().client;
    EXPECT_EQ(moved.top, 200);
    EXPECT_EQ(moved.right, 500);
    EXPECT_EQ(moved.bottom, 300);

    // A close request as a window manager sends it; the window stays until the layer destroys it.
    // GTK keeps untitled top-levels of its own (tooltips, completion pop-ups) once a dialog of an
    // earlier test has made them.
    GList* top_levels = gtk_window_list_toplevels();
    for (GList* item = top_levels; item; item = item->next) {
        const char* title = gtk_window_get_title(GTK_WINDOW(item->data));
        if (title && std::strcmp(title, "close me") == 0)
            gtk_window_close(GTK_WINDOW(item->data));
    }
    g_list_free(top_levels);
    ASSERT_TRUE(pump_until([&] { return !of_kind(Kind::Close).empty(); }));
    EXPECT_EQ(of_kind(Kind::Close).back().window, window);
    // A few extra rounds give the host time to act; the search below then still finds the window
    // (exit status 0).
    pump_until([] { return false; }, 5);
    EXPECT_EQ(xdotool({ "search", "--onlyvisible", "--name", "^close me$" }).exit_status, 0);
}

TEST_F(GtkHostTest, WaitEndsOnAWakeFromAnotherThreadOrAtItsTimeout)
{
    // The wake comes before the wait starts, so an unbounded wait returns at once. The wait after
    // it has nothing pending and runs into its 5 ms timeout.
    std::thread waker([] { host->wake(); });
    waker.join();
    EXPECT_EQ(host->wait_events(std::nullopt, "test"), WaitResult::Event);
    EXPECT_EQ(host->wait_events(5, "test"), WaitResult::Timeout);
    EXPECT_FALSE(host->virtual_clock());

    // GTK belongs to the host's thread: no other thread gets a native window.
    NativeWindow elsewhere = 1;
    std::thread creator([&] { elsewhere = host->create_window({ NativeKind::Popup, { 0, 0, 10, 10 }, "", 0, false }); });
    creator.join();
    EXPECT_EQ(elsewhere, 0u);
}

TEST_F(GtkHostTest, ScreenFactsComeFromTheServer)
{
    // Xvfb was started with one 1280 × 1024 screen. Without a window manager nothing reserves
    // space, so the work area reaches the bottom.
    const std::vector<Monitor> monitors = host->monitors();
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(monitors[0].bounds.right, 1280);
    EXPECT_EQ(monitors[0].bounds.bottom, 1024);
    EXPECT_EQ(monitors[0].work_area.bottom, 1024);

    // The variable is cleared afterwards so later tests see the default of 96.
    unsetenv("SCRIVLO_DPI");
    EXPECT_EQ(host->dpi(), 96);
    setenv("SCRIVLO_DPI", "120", 1);
    EXPECT_EQ(host->dpi(), 120);
    unsetenv("SCRIVLO_DPI");

    // The X server's own repeat defaults: 660 ms delay, 25 per second.
    const KeyboardRepeat repeat = host->keyboard_repeat();
    EXPECT_EQ(repeat.delay, 2);
    EXPECT_EQ(repeat.speed, 30);

    host->set_cursor_position({ 321, 234 });
    const Point position = host->cursor_position();
    EXPECT_EQ(position.x, 321);
    EXPECT_EQ(position.y, 234);
    // xdotool reads the position from the server independently of the host.
    const test_support::ToolResult located = xdotool({ "getmouselocation", "--shell" });
    EXPECT_NE(located.out.find("X=321\nY=234\n"), std::string::npos) << located.out;
}

TEST_F(GtkHostTest, MessageBoxAnswersWithItsButtonsAndClosesOnlyWhereItMay)
{
    struct Case {
        unsigned int style;
        const char* keys; ///< pressed in order
        int answer;
    };
    // The answers 6, 7 and 2 are the Windows results IDYES, IDNO and IDCANCEL.
    const Case cases[] = {
        { 0x24, "Escape Return", 6 },   // MB_YESNO | MB_ICONQUESTION: Escape is refused, Return is "Yes"
        { 0x104, "Return", 7 },         // MB_YESNO | MB_DEFBUTTON2
        { 0x31, "Escape", 2 },          // MB_OKCANCEL | MB_ICONEXCLAMATION: closing cancels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::optional<int> answer;
        host->start_message_box(0, { "Weiter?", "Frage", c.style }, [&](int result) { answer = result; });
        const std::string id = find_window("Frage");
        ASSERT_FALSE(id.empty());
        ASSERT_EQ(xdotool({ "windowfocus", "--sync", id }).exit_status, 0);
        // A 100 ms delay separates the keys, so a refused Escape is handled before Return arrives.
        std::vector<std::string> args { "key", "--delay", "100" };
        // Splits the key list on spaces, so "Escape Return" becomes two arguments.
        for (const char* key = c.keys; *key;) {
            const char* end = std::strchr(key, ' ');
            args.emplace_back(key, end ? end - key : std::strlen(key));
            key = end ? end + 1 : key + std::strlen(key);
        }
        xdotool(args);
        ASSERT_TRUE(pump_until([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
    }
}

TEST_F(GtkHostTest, FileDialogKeepsARefusedChoiceOpenAndAnswersOnce)
{
    test_support::TempDir folder;
    FileDialogRequest request;
    request.save = true;
    request.title = "Speichern unter";
    request.filters = { { "Texte", { "*.txt" } }, { "Alle Dateien", { "*.*" } } };
    request.filter_index = 1;
    request.initial_folder = folder.path();
    request.proposed_name = "erst.txt";
    std::vector<std::string> checked;
    // Refuses the first chosen path and accepts every later one, recording each path it is asked
    // about.
    request.check = [&](const std::string& path) -> std::optional<std::string> {
        checked.push_back(path);
        if (checked.size() == 1)
            return std::string("Dieser Name geht nicht.");
        return std::nullopt;
    };
    std::vector<FileDialogResult> answers;
    host->start_file_dialog(0, request, [&](const FileDialogResult& result) { answers.push_back(result); });
    const std::string dialog = find_window("Speichern unter");
    ASSERT_FALSE(dialog.empty());
    xdotool({ "windowfocus", "--sync", dialog });
    xdotool({ "key", "Return" });
    ASSERT_TRUE(pump_until([&] { return checked.size() == 1; }));
    // The first Return accepts the proposed name inside the initial folder.
    EXPECT_EQ(checked[0], folder.path() + "/erst.txt");

    // The refusal is a box of its own above the dialog, which stays open under it.
    std::string refusal;
    ASSERT_TRUE(pump_until([&] {
        const test_support::ToolResult found = xdotool({ "search", "--onlyvisible", "--name", "^Speichern unter$" });
        std::size_t start = 0;
        // The refusal box has the same title as the dialog, so any visible id other than the
        // dialog's belongs to the refusal.
        for (std::size_t end; (end = found.out.find('\n', start)) != std::string::npos; start = end + 1) {
            if (found.out.substr(start, end - start) != dialog)
                refusal = found.out.substr(start, end - start);
        }
        return !refusal.empty();
    }));
    xdotool({ "windowfocus", "--sync", refusal });
    xdotool({ "key", "Return" });
    // Waits until the dialog is the only visible window with that title, meaning the refusal has
    // gone and the dialog is still open.
    ASSERT_TRUE(pump_until([&] { return xdotool({ "search", "--onlyvisible", "--name", "^Speichern unter$" }).out == dialog + "\n"; }));
    EXPECT_TRUE(answers.empty());

    xdotool({ "windowfocus", "--sync", dialog });
    // Selects the proposed name so that the typed name replaces it.
    xdotool({ "key", "ctrl+a" });
    xdotool({ "type", "zweit.txt" });
    xdotool({ "key", "Return" });
    ASSERT_TRUE(pump_until([&] { return !answers.empty(); }));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].path, folder.path() + "/zweit.txt");
    EXPECT_EQ(answers[0].filter_index, 1);
    // The check runs once for each Return on a chosen name: the refused one and the accepted one.
    EXPECT_EQ(checked.size(), 2u);

    // Without a check, Escape ends the second dialog with ok false, making exactly one new answer.
    request.check = nullptr;
    host->start_file_dialog(0, request, [&](const FileDialogResult& result) { answers.push_back(result); });
    const std::string second = find_window("Speichern unter");
    xdotool({ "windowfocus", "--sync", second });
    xdotool({ "key", "Escape" });
    ASSERT_TRUE(pump_until([&] { return answers.size() == 2; }));
    EXPECT_FALSE(answers[1].ok);
}

} // namespace
} // namespace gtk_host_test
} // namespace
} // namespace platform::host
