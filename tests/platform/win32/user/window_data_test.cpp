/*
 * Checks how the window layer stores style words set through SetWindowLongA and how it announces
 * the change. A StyleRecorder handler, installed with the fixture's set_handler, copies each
 * WM_STYLECHANGING and WM_STYLECHANGED with its STYLESTRUCT values and the thread that ran it, and
 * can rewrite the proposed style. Each test installs the handler just before the call and removes
 * it right after, so only that call's messages are recorded. The tests cover the stored and
 * returned values, the handler's power over what is stored, and delivery on the window's own
 * thread when another thread makes the call.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "tests/platform/win32/user/window_spy.h"

namespace {
namespace window_data_test {
namespace {

using window_test::WindowTest;

using WindowDataTest = WindowTest;

/// Low style bits that belong to the window class; the layer stores them without reading them.
constexpr DWORD k_class_bit_a = 0x0004;
// Set in the wanted or edited styles so the tests show these bits come back exactly as given.
constexpr DWORD k_class_bit_b = 0x0010;

/// One style message as the window procedure saw it; the STYLESTRUCT lives only during the call.
struct StyleSeen {
    UINT message;
    WPARAM index;
    DWORD old_style;
    DWORD new_style;
    // Taken with GetCurrentThreadId inside the handler, to show which thread ran the window
    // procedure.
    DWORD thread;

    // Defaulted equality lets a test compare a whole recorded sequence with one EXPECT_EQ.
    bool operator==(const StyleSeen&) const = default;
};

/// Records the style messages and lets WM_STYLECHANGING rewrite the proposed value.
class StyleRecorder {
public:
    // With no edit function, the proposed style passes through unchanged.
    explicit StyleRecorder(std::function<DWORD(DWORD)> edit = nullptr)
        : m_edit(std::move(edit))
    {
    }

    window_test::Handler handler()
    {
        // The lambda captures this, so the recorder must outlive every call made while the handler
        // is installed; each test resets the handler before the recorder leaves scope.
        return [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            // Returning nullopt lets spy_proc hand every other message to DefWindowProcA.
            if (message != WM_STYLECHANGING && message != WM_STYLECHANGED)
                return std::nullopt;
            auto* styles = reinterpret_cast<STYLESTRUCT*>(lParam);
            if (message == WM_STYLECHANGING && m_edit)
                styles->styleNew = m_edit(styles->styleNew);
            m_seen.push_back({ message, wParam, styles->styleOld, styles->styleNew, GetCurrentThreadId() });
            return 0;
        };
    }

    const std::vector<StyleSeen>& seen() const { return m_seen; }

private:
    std::function<DWORD(DWORD)> m_edit;
    std::vector<StyleSeen> m_seen;
};

TEST_F(WindowDataTest, StyleChangesAreAnnouncedBeforeAndAfterTheyAreStored)
{
    HWND parent = create(WS_POPUP, nullptr, { 0, 0, 300, 300 });
    struct Case {
        const char* name;
        int index;
        DWORD initial;
        DWORD wanted;
    };
    const Case cases[] = {
        { "style", GWL_STYLE, WS_CHILD | WS_VISIBLE, WS_CHILD | WS_VISIBLE | WS_BORDER | k_class_bit_a },
        { "extended style", GWL_EXSTYLE, WS_EX_CLIENTEDGE, WS_EX_TOOLWINDOW },
        { "unchanged value", GWL_STYLE, WS_CHILD, WS_CHILD },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Style cases create the window with the initial value; extended cases use a plain child
        // and pass the initial value as its extended style.
        HWND hwnd = c.index == GWL_STYLE ? create(c.initial, parent, { 0, 0, 50, 50 })
                                         : create(WS_CHILD, parent, { 0, 0, 50, 50 }, c.initial);
        StyleRecorder recorder;
        set_handler(recorder.handler());
        // Read before the change, so the expected messages and return value use whatever creation
        // left stored.
        DWORD stored_before = DWORD(GetWindowLongA(hwnd, c.index));
        EXPECT_EQ(DWORD(SetWindowLongA(hwnd, c.index, LONG(c.wanted))), stored_before);
        // Removed before the checking reads so that nothing else is recorded.
        set_handler(nullptr);
        EXPECT_EQ(DWORD(GetWindowLongA(hwnd, c.index)), c.wanted);
        const DWORD me = GetCurrentThreadId();
        // Exactly one changing and one changed message are expected, each with the index as
        // wParam; the unchanged case shows they are sent even when the value stays the same.
        const std::vector<StyleSeen> expected {
            { WM_STYLECHANGING, WPARAM(c.index), stored_before, c.wanted, me },
            { WM_STYLECHANGED, WPARAM(c.index), stored_before, c.wanted, me },
        };
        EXPECT_EQ(recorder.seen(), expected);
    }
}

TEST_F(WindowDataTest, TheWindowDecidesWhatIsStoredWhileTheStyleIsChanging)
{
    HWND parent = create(WS_POPUP, nullptr, { 0, 0, 300, 300 });
    HWND hwnd = create(WS_CHILD | WS_BORDER, parent, { 0, 0, 50, 50 });
    // The window refuses to lose its border and adds a bit of its own.
    StyleRecorder recorder([](DWORD proposed) { return proposed | WS_BORDER | k_class_bit_b; });
    set_handler(recorder.handler());
    // Returns the value before the call, WS_CHILD | WS_BORDER, not the edited one.
    LONG previous = SetWindowLongA(hwnd, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE));
    set_handler(nullptr);
    EXPECT_EQ(DWORD(previous), DWORD(WS_CHILD | WS_BORDER));
    // Wanted WS_CHILD | WS_VISIBLE; the edit ORs in WS_BORDER and k_class_bit_b, giving this word.
    const DWORD stored = WS_CHILD | WS_VISIBLE | WS_BORDER | k_class_bit_b;
    EXPECT_EQ(DWORD(GetWindowLongA(hwnd, GWL_STYLE)), stored);
    ASSERT_EQ(recorder.seen().size(), 2u);
    EXPECT_EQ(recorder.seen()[1].message, UINT(WM_STYLECHANGED));
    EXPECT_EQ(recorder.seen()[1].new_style, stored) << "the changed message reports what was stored";
}

TEST_F(WindowDataTest, StyleMessagesRunOnTheWindowsOwnThread)
{
    HWND hwnd = create(WS_POPUP, nullptr, { 0, 0, 50, 50 });
    StyleRecorder recorder;
    set_handler(recorder.handler());
    // Atomic because the worker sets it while this thread polls it.
    std::atomic<bool> done = false;
    LONG previous = 0;
    // The worker calls SetWindowLongA on a window this thread created.
    std::thread other([&] {
        previous = SetWindowLongA(hwnd, GWL_EXSTYLE, LONG(WS_EX_TOPMOST));
        done = true;
    });
    // The sends from the other thread are delivered while this thread looks at its queue.
    while (!done)
        window_test::pump();
    // After join, the worker's write to previous is visible here.
    other.join();
    set_handler(nullptr);
    // The window was created with extended style 0, and that is expected back as the previous
    // value.
    EXPECT_EQ(previous, 0);
    ASSERT_EQ(recorder.seen().size(), 2u);
    for (const StyleSeen& seen : recorder.seen())
        EXPECT_EQ(seen.thread, GetCurrentThreadId());
    EXPECT_EQ(DWORD(GetWindowLongA(hwnd, GWL_EXSTYLE)), DWORD(WS_EX_TOPMOST));
}

} // namespace

} // namespace window_data_test
} // namespace
