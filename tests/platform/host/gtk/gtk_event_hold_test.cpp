// While the desktop host waits on GTK for the clipboard or a printer, desktop events must not
// reach the window layer; they arrive afterwards, in order.
#include "platform/host/gtk/gtk_event_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::host {
namespace {
namespace gtk_event_hold_test {
namespace {

class KeyLog final : public EventSink {
public:
    void mouse(NativeWindow, const MouseEvent&) override { log.push_back("mouse"); }
    void scroll(NativeWindow, const ScrollEvent&) override {}
    void key(NativeWindow window, const KeyEvent& event) override
    {
        log.push_back("key " + std::to_string(window) + " " + event.text);
    }
    void text(NativeWindow, const std::string&) override {}
    void configured(NativeWindow, const Rect&) override {}
    void state_changed(NativeWindow, WindowState) override {}
    void close_requested(NativeWindow window) override { log.push_back("close " + std::to_string(window)); }
    void focus_changed(NativeWindow, bool) override {}

    std::vector<std::string> log;
};

void press(GtkHostState& state, NativeWindow window, const char* text)
{
    KeyEvent event;
    event.text = text;
    state.deliver([&](EventSink& sink) { sink.key(window, event); });
}

} // namespace

TEST(EventHoldTest, EventsDuringAHoldArriveAfterItInOrder)
{
    GtkHostState state;
    KeyLog sink;
    state.sink = &sink;
    {
        EventHold hold(state);
        press(state, 1, "a");
        {
            // A hold inside a hold keeps the same queue.
            EventHold inner(state);
            state.deliver([](EventSink& s) { s.close_requested(2); });
        }
        bool answered = false;
        g_idle_add(
            [](gpointer data) {
                *static_cast<bool*>(data) = true;
                return G_SOURCE_REMOVE;
            },
            &answered);
        hold.wait_until([&] { return answered; });
        press(state, 1, "b");
        EXPECT_TRUE(sink.log.empty());
    }
    EXPECT_TRUE(sink.log.empty()); // delivered from the main loop, not from inside the caller
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    EXPECT_EQ(sink.log, (std::vector<std::string> { "key 1 a", "close 2", "key 1 b" }));
    EXPECT_EQ(state.sink, &sink);
}

} // namespace gtk_event_hold_test
} // namespace
} // namespace platform::host
