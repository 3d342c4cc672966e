/*
 * Tests a headless host that replays scripted input, dialog answers and window presents as steps,
 * checking what each step delivers to an event sink. A fixture installs a LogSink that turns each
 * delivery into one text line, creates and shows windows, drains the script with zero-timeout
 * waits and takes the log for comparison with an expected sequence. The tests cover hit testing of
 * mouse input, modifier and button state around clicks, keysyms with shift levels and text, how
 * waits end under the virtual clock and other threads, dialog answers, fatal stalls, and the
 * pixels and PNG kept from a presented surface.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace headless_host_test {
namespace {

using namespace platform::host;

// Joins the names of held modifiers, buttons and caps lock, in the fixed order of the table,
// inside brackets; shift with the left button gives "[shift,left]", nothing held gives "[]".
std::string describe(const InputState& state)
{
    std::string out;
    const std::pair<bool, const char*> flags[] = {
        { state.shift, "shift" }, { state.control, "ctrl" }, { state.alt, "alt" },
        { state.left_button, "left" }, { state.right_button, "right" }, { state.middle_button, "middle" },
        { state.caps_lock, "caps" },
    };
    for (const auto& [on, name] : flags) {
        // Only names after the first get a leading comma.
        if (on)
            out += out.empty() ? name : std::string(",") + name;
    }
    return "[" + out + "]";
}

/// Writes every delivery as one line, so that a test compares the whole sequence at once.
class LogSink final : public EventSink {
public:
    std::vector<std::string> log;

    void mouse(NativeWindow window, const MouseEvent& event) override
    {
        // Both arrays are indexed by the event's enum values cast to int; button index 0 adds
        // nothing, which is how plain moves appear in the logs below.
        static const char* const actions[] = { "move", "press", "release" };
        static const char* const buttons[] = { "", " left", " right", " middle" };
        // A line reads like "mouse 2 press left 310,320 [ctrl]": window, action, optional button,
        // screen point, then the state.
        log.push_back("mouse " + std::to_string(window) + " " + actions[int(event.action)] + buttons[int(event.button)]
            + " " + std::to_string(event.screen.x) + "," + std::to_string(event.screen.y) + " " + describe(event.state));
    }
    void scroll(NativeWindow window, const ScrollEvent& event) override
    {
        // The delta is logged as delivered; in the first test, wheel with -2 yields two lines of
        // -120.
        log.push_back("scroll " + std::to_string(window) + " " + std::to_string(event.delta) + (event.horizontal ? " h" : " v"));
    }
    void key(NativeWindow window, const KeyEvent& event) override
    {
        char keysyms[32];
        // Keysym and unshifted keysym in lowercase hex, so shift+a logs "41/61"; 32 bytes hold two
        // 32-bit hex values and the slash.
        std::snprintf(keysyms, sizeof keysyms, "%x/%x", event.keysym, event.unshifted_keysym);
        log.push_back("key " + std::to_string(window) + (event.press ? " press " : " release ") + keysyms + " \""
            + event.text + "\" " + describe(event.state));
    }
    void text(NativeWindow window, const std::string& utf8) override
    {
        log.push_back("text " + std::to_string(window) + " \"" + utf8 + "\"");
    }
    // Configure and state changes log no details, so a test can only see that they happened.
    void configured(NativeWindow, const Rect&) override { log.push_back("configured"); }
    void state_changed(NativeWindow, WindowState) override { log.push_back("state"); }
    void close_requested(NativeWindow window) override { log.push_back("close " + std::to_string(window)); }
    void focus_changed(NativeWindow window, bool focused) override
    {
        log.push_back("focus " + std::to_string(window) + (focused ? " in" : " out"));
    }
};

class HeadlessHostTest : public testing::Test {
protected:
    // Every delivery of every test lands in this sink's log from construction on.
    HeadlessHostTest() { host.set_sink(&sink); }

    // Only the client rectangle and topmost flag are set; activate decides whether the window
    // becomes the active one, which is where key events go.
    NativeWindow shown(Rect client, bool activate, bool topmost = false)
    {
        NativeWindowSpec spec;
        spec.client = client;
        spec.topmost = topmost;
        const NativeWindow window = host.create_window(spec);
        host.show_window(window, true, activate);
        return window;
    }

    /// What the layer's idle loop does: one wait per step while the script lasts.
    void run_script()
    {
        // ASSERT_EQ in a void helper returns only from the helper, so a failed step stops the
        // draining and the test goes on to its own checks.
        while (host.pending_steps() > 0)
            ASSERT_EQ(host.wait_events(0, "test loop"), WaitResult::Event);
    }

    // Emptying the log makes each check see only the deliveries since the previous take.
    std::vector<std::string> take_log() { return std::exchange(sink.log, {}); }

    HeadlessHost host;
    LogSink sink;
};

TEST_F(HeadlessHostTest, MouseGoesToTheTopmostVisibleWindowUnderThePoint)
{
    const NativeWindow main = shown({ 0, 0, 200, 200 }, true);
    const NativeWindow topmost = shown({ 50, 50, 150, 150 }, false, true);
    const NativeWindow above_main = shown({ 40, 40, 160, 160 }, false);
    NativeWindowSpec hidden_spec;
    hidden_spec.client = { 0, 0, 1920, 1080 };
    host.create_window(hidden_spec);

    struct Case {
        Point point;
        NativeWindow expected;
    };
    // Rectangles read as left, top, right, bottom with right and bottom exclusive: 159 lies inside
    // above_main's 40 to 160, while 160 falls through to main; above_main was shown after main and
    // so lies above it.
    const Case cases[] = {
        { { 100, 100 }, topmost }, // topmost wins although shown earlier
        { { 45, 45 }, above_main },
        { { 159, 159 }, above_main }, // right and bottom edges are outside
        { { 160, 100 }, main },
        { { 10, 10 }, main },
        { { 300, 300 }, 0 }, // the hidden full-screen window takes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(host.window_at(c.point), c.expected);
        host.move_mouse(c.point);
        run_script();
        const auto log = take_log();
        // A point over no window still moves the cursor but delivers nothing.
        if (c.expected)
            EXPECT_EQ(log, std::vector<std::string>({ "mouse " + std::to_string(c.expected) + " move " + std::to_string(c.point.x) + ","
                + std::to_string(c.point.y) + " []" }));
        else
            EXPECT_TRUE(log.empty());
        EXPECT_EQ(host.cursor_position().x, c.point.x);
    }

    // The cursor was last left at 300,300, so the wheel first moves it to 10,10 over window 1 and
    // then delivers one scroll line per notch.
    host.wheel({ 10, 10 }, -2);
    run_script();
    EXPECT_EQ(take_log(), std::vector<std::string>({ "mouse 1 move 10,10 []", "scroll 1 -120 v", "scroll 1 -120 v" }));
}

TEST_F(HeadlessHostTest, ClickPressesModifiersAroundItAndTheStateIsTheOneBeforeEachEvent)
{
    shown({ 0, 0, 200, 200 }, true);  // 1
    shown({ 300, 300, 400, 400 }, false); // 2
    // Control is pressed before the move and released after the button; each event carries the
    // state from before it, so the press shows no left button and the release does.
    host.click({ 310, 320 }, MouseButton::Left, { .shift = false, .control = true });
    run_script();
    EXPECT_EQ(take_log(), std::vector<std::string>({
                              "key 1 press ffe3/ffe3 \"\" []", // keys go to the active window
                              "mouse 2 move 310,320 [ctrl]",
                              "mouse 2 press left 310,320 [ctrl]",
                              "mouse 2 release left 310,320 [ctrl,left]",
                              "key 1 release ffe3/ffe3 \"\" [ctrl]",
                          }));

    // A second click at the same place needs no move; a double click is two plain clicks, the
    // layer tells them apart.
    host.double_click({ 310, 320 }, MouseButton::Right);
    run_script();
    EXPECT_EQ(take_log(), std::vector<std::string>({
                              "mouse 2 press right 310,320 []",
                              "mouse 2 release right 310,320 [right]",
                              "mouse 2 press right 310,320 []",
                              "mouse 2 release right 310,320 [right]",
                          }));

    // The window that got the press keeps the pointer until the last button goes up.
    host.press_button({ 10, 10 });
    host.release_button({ 1000, 900 });
    host.move_mouse({ 1000, 900 });
    run_script();
    EXPECT_EQ(take_log(), std::vector<std::string>({
                              "mouse 1 move 10,10 []",
                              "mouse 1 press left 10,10 []",
                              "mouse 1 move 1000,900 [left]",
                              "mouse 1 release left 1000,900 [left]",
                          }));
}

TEST_F(HeadlessHostTest, KeysCarryTheShiftLevelAndTheInputMethodText)
{
    shown({ 0, 0, 100, 100 }, true);
    struct Case {
        std::uint32_t keysym;
        Modifiers modifiers;
        const char* press;
    };
    // Shift turns 'a' into 0x41 while the unshifted keysym stays 0x61; control or alt held gives
    // no text, and keysyms above 0x1000000 map to the character they carry.
    const Case cases[] = {
        { 'a', {}, "key 1 press 61/61 \"a\" []" },
        { 'a', { .shift = true }, "key 1 press 41/61 \"A\" [shift]" },
        { 'a', { .control = true }, "key 1 press 61/61 \"\" [ctrl]" },
        { 'a', { .alt = true }, "key 1 press 61/61 \"\" [alt]" },
        { 0xe4, {}, "key 1 press e4/e4 \"\xC3\xA4\" []" },                 // a-umlaut
        { 0xe4, { .shift = true }, "key 1 press c4/e4 \"\xC3\x84\" [shift]" }, // A-umlaut
        { 0x10020ac, {}, "key 1 press 10020ac/10020ac \"\xE2\x82\xAC\" []" }, // euro sign
        { 0xff0d, {}, "key 1 press ff0d/ff0d \"\" []" },                    // Return types nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        host.key(c.keysym, c.modifiers);
        run_script();
        const auto log = take_log();
        // Each held modifier adds a press before the key and a release after it, so with shift the
        // log is shift down, key press, key release, shift up, and the key press sits at index 1.
        const std::size_t held = c.modifiers.shift + c.modifiers.control + c.modifiers.alt;
        ASSERT_EQ(log.size(), 2 + 2 * held);
        EXPECT_EQ(log[held], c.press);
    }

    // Each plain key logs a press and a release, so index 2 is the press of 'b' and index 5 the
    // press of shifted 'b' after the shift press at index 4; caps lock inverts the shift level in
    // both.
    host.key(0xffe5); // Caps Lock on
    host.key('b');
    host.key('b', { .shift = true });
    run_script();
    const auto log = take_log();
    EXPECT_EQ(log[2], "key 1 press 42/62 \"B\" [caps]");
    EXPECT_EQ(log[5], "key 1 press 62/62 \"b\" [shift,caps]");
    EXPECT_TRUE(host.input_state().caps_lock);
    EXPECT_FALSE(host.input_state().shift);

    // Committed text arrives as a single text delivery with no key events around it.
    host.type_text("\xC3\xBC"); // u-umlaut committed without a key
    run_script();
    EXPECT_EQ(take_log(), std::vector<std::string>({ "text 1 \"\xC3\xBC\"" }));
}

TEST_F(HeadlessHostTest, WaitsEndAsTheVirtualClockAndOtherThreadsDemand)
{
    shown({ 0, 0, 100, 100 }, true);
    // Nothing scripted: a timed wait returns at once, the caller moves the clock.
    EXPECT_EQ(host.wait_events(5000, "timer loop"), WaitResult::Timeout);

    // An untimed wait blocks until another thread wakes it or scripts a step.
    std::thread waker([&] { host.wake(); });
    // The wake ends the untimed wait as an event but delivers nothing, as the empty log checks.
    EXPECT_EQ(host.wait_events(std::nullopt, "main loop"), WaitResult::Event);
    waker.join();
    EXPECT_TRUE(sink.log.empty());
    std::thread scripter([&] { host.type_text("x"); });
    EXPECT_EQ(host.wait_events(std::nullopt, "main loop"), WaitResult::Event);
    scripter.join();
    EXPECT_EQ(take_log(), std::vector<std::string>({ "text 1 \"x\"" }));

    // A wake is served before the script goes on.
    host.type_text("y");
    host.wake();
    EXPECT_EQ(host.wait_events(0, "main loop"), WaitResult::Event);
    EXPECT_TRUE(sink.log.empty());

    // Steps scripted by a running step come before the rest, in their order.
    host.then([&] {
        host.type_text("1");
        host.request_close(1);
        host.change_focus(1, false);
    });
    host.type_text("z");
    run_script();
    EXPECT_EQ(take_log(),
        std::vector<std::string>({ "text 1 \"y\"", "text 1 \"1\"", "close 1", "focus 1 out", "text 1 \"z\"" }));
}

TEST_F(HeadlessHostTest, DialogAnswersReachTheNewestOpenDialogAndRequestsStayRecorded)
{
    // An answer waits for its dialog; meanwhile timed waits time out, so that timers run and may
    // open it.
    host.answer_message_box(6);
    EXPECT_EQ(host.wait_events(100, "timer loop"), WaitResult::Timeout);

    FileDialogRequest request;
    request.save = true;
    request.title = "Save as";
    request.filters = { { "Texts", { "*.txt" } }, { "All", { "*.*" } } };
    request.filter_index = 1;
    request.initial_folder = "/data/docs";
    request.proposed_name = "letter.txt";
    request.overwrite_prompt = true;
    std::vector<std::string> checked;
    // The check receives the answer joined to the initial folder; returning a message refuses the
    // name, records it in the dialog's refusals and leaves the dialog waiting for the next answer.
    request.check = [&](const std::string& path) -> std::optional<std::string> {
        checked.push_back(path);
        if (path.find("bad") != std::string::npos)
            return "cannot be written";
        return std::nullopt;
    };
    std::vector<FileDialogResult> results;
    host.start_file_dialog(7, request, [&](const FileDialogResult& result) { results.push_back(result); });

    // A box that opens while the dialog waits gets the next answer.
    std::vector<MessageBoxResult> answers;
    // The box opens on top of the open file dialog, so the held answer 6 goes to it and not to the
    // dialog.
    host.start_message_box(7, { "Overwrite?", "Scrivlo", 0x24 }, [&](MessageBoxResult result) { answers.push_back(result); });
    host.answer_file_dialog("bad.txt");
    // A relative answer is joined to the initial folder and "sub/.." is resolved away; with no
    // filter given, the result keeps the request's filter_index of 1.
    host.answer_file_dialog("sub/../good.txt");
    run_script();

    EXPECT_EQ(answers, std::vector<MessageBoxResult>({ 6 }));
    EXPECT_EQ(checked, std::vector<std::string>({ "/data/docs/bad.txt", "/data/docs/good.txt" }));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].path, "/data/docs/good.txt");
    EXPECT_EQ(results[0].filter_index, 1);

    // Boxes and dialogs stay recorded with their requests and answers after they close.
    const auto boxes = host.message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, 7u);
    EXPECT_EQ(boxes[0].request.text, "Overwrite?");
    EXPECT_EQ(boxes[0].request.caption, "Scrivlo");
    EXPECT_EQ(boxes[0].request.style, 0x24u);
    EXPECT_EQ(boxes[0].answer, 6);
    auto dialogs = host.file_dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].request.title, "Save as");
    EXPECT_EQ(dialogs[0].request.filters[1].patterns, std::vector<std::string>({ "*.*" }));
    EXPECT_EQ(dialogs[0].request.proposed_name, "letter.txt");
    EXPECT_TRUE(dialogs[0].request.overwrite_prompt);
    EXPECT_EQ(dialogs[0].refusals, std::vector<std::string>({ "cannot be written" }));

    // An absolute path with another filter, and a cancel.
    host.start_file_dialog(0, request, [&](const FileDialogResult& result) { results.push_back(result); });
    host.answer_file_dialog("/elsewhere/x.txt", 0);
    host.start_file_dialog(0, request, [&](const FileDialogResult& result) { results.push_back(result); });
    run_script();
    host.cancel_file_dialog();
    run_script();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].path, "/elsewhere/x.txt");
    EXPECT_EQ(results[1].filter_index, 0);
    EXPECT_FALSE(results[2].ok);
    EXPECT_EQ(host.file_dialogs().size(), 3u);
}

using HeadlessHostDeathTest = HeadlessHostTest;

TEST_F(HeadlessHostDeathTest, AWaitThatCanNeverEndOrAWrongAnswerFailsLoudly)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test binary
    // instead of a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A short stall limit makes untimed waits that nothing can end die quickly.
    host.set_stall_limit(std::chrono::milliseconds(10));
    EXPECT_DEATH(host.wait_events(std::nullopt, "modal loop of the print dialog"),
        "the loop \"modal loop of the print dialog\" waits for ever");

    // Each death runs in a child, so the cancel stays scripted here in the parent and shapes the
    // next two checks.
    host.cancel_file_dialog();
    EXPECT_DEATH(host.wait_events(std::nullopt, "main loop"),
        "the loop \"main loop\" waits for ever: the script's next step \\(file dialog cancel\\) waits for a dialog to open");

    // With the box open and a file dialog cancel as the next step, even a zero-timeout wait dies
    // because the step can't apply.
    host.start_message_box(0, { "Delete the file?", "Scrivlo", 0x24 }, [](MessageBoxResult) {});
    EXPECT_DEATH(host.wait_events(0, "message box loop"),
        "the script cancels a file dialog, but a message box waits for an answer");
    // With the script cleared, an untimed wait dies naming the loop and the waiting box's text.
    host.clear_script();
    EXPECT_DEATH(host.wait_events(std::nullopt, "message box loop"),
        "message box loop.*a message box waits for an answer: \"Delete the file\\?\"");
}

TEST_F(HeadlessHostTest, KeepsThePresentedSurfaceAndRendersItsClientArea)
{
    // Client area of 6 by 3 pixels at 100,100, since right and bottom are exclusive.
    const NativeWindow window = shown({ 100, 100, 106, 103 }, true);
    // Nothing has been presented yet, so no pixel can be read.
    EXPECT_FALSE(host.pixel(window, { 0, 0 }));

    // The surface is larger than the client area; only the client area shows.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 6);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 4, 0, 4, 6);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 5, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_region_t* damage = cairo_region_create();
    // The damage region is empty, yet the surface is kept and counted as one present.
    host.present(window, surface, damage);
    cairo_region_destroy(damage);
    cairo_surface_destroy(surface); // the host holds its own reference

    EXPECT_EQ(host.pixel(window, { 0, 0 }), 0xFF0000u);
    EXPECT_EQ(host.pixel(window, { 5, 1 }), 0x00FF00u);
    EXPECT_EQ(host.pixel(window, { 5, 2 }), 0x0000FFu);
    // x 6 is one past the client width, and y -1 is above it.
    EXPECT_FALSE(host.pixel(window, { 6, 0 }));
    EXPECT_FALSE(host.pixel(window, { 0, -1 }));
    EXPECT_EQ(host.window(window)->presents, 1);

    test_support::TempDir folder;
    ASSERT_TRUE(host.write_png(window, folder.file("window.png")));
    // The script decodes the PNG and prints its width and height, then each row as hex colours.
    const auto decoded = test_support::run_python(SCRIVLO_SOURCE_DIR "/tests/platform/win32/user/png_pixels.py",
        { folder.file("window.png") });
    ASSERT_EQ(decoded.exit_status, 0) << decoded.err;
    EXPECT_EQ(decoded.out,
        "6 3\n"
        "FF0000 FF0000 FF0000 FF0000 0000FF 0000FF\n"
        "FF0000 FF0000 FF0000 FF0000 0000FF 00FF00\n"
        "FF0000 FF0000 FF0000 FF0000 0000FF 0000FF\n");

    // After destruction the pixels and PNG are gone, but the window record stays readable and
    // marked destroyed.
    host.destroy_window(window);
    EXPECT_FALSE(host.pixel(window, { 0, 0 }));
    EXPECT_FALSE(host.write_png(window, folder.file("gone.png")));
    EXPECT_TRUE(host.window(window)->destroyed);
}

} // namespace

} // namespace headless_host_test
} // namespace
