/*
 * Drives the keyboard path end to end. KeyboardInputTest feeds host KeyEvents into sink() for the
 * native window and pumps the message loop. It then inspects the messages that the spied windows
 * received: key and character messages, their lParam bits, GetKeyState answers, and the default
 * handling of Alt+F4 and context-menu keys. The fixture keeps its own modifier and lock state in
 * m_state and stamps it onto each event. Each test therefore builds state only through key() or by
 * setting m_state directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/win32/user/input_spy.h"
#include "tests/support/run_tool.h"

namespace {
namespace keyboard_input_test {
namespace {

using input_test::InputTest;
using input_test::Seen;
using input_test::handler;
using input_test::seen;

// These keysyms are the only ones that key() tracks in m_state. AltGr is pressed through type()
// but is never recorded as a modifier.
constexpr std::uint32_t k_shift_l = 0xFFE1;
constexpr std::uint32_t k_control_l = 0xFFE3;
constexpr std::uint32_t k_alt_l = 0xFFE9;
constexpr std::uint32_t k_alt_gr = 0xFE03;
constexpr std::uint32_t k_caps_lock = 0xFFE5;

/// Windows-1252 bytes of UTF-8 text by Python's codec, "?" for what it cannot hold.
std::string cp1252_by_python(const std::string& utf8)
{
    // Python's cp1252 codec serves as an independent reference for the expected character bytes.
    // It runs with 'replace', so a character outside Windows-1252 comes back as '?'.
    const test_support::ToolResult result = test_support::run_tool({ "/usr/bin/python3", "-c",
        "import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode('utf-8').encode('cp1252', 'replace'))" },
        utf8);
    // A failing interpreter still returns its partial output. The expectation reports stderr so
    // the later mismatch can be traced.
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return result.out;
}

class KeyboardInputTest : public InputTest {
protected:
    // The focus change is pumped and its messages are cleared. Each test then starts with an empty
    // record and the keyboard focus on left.
    void SetUp() override
    {
        InputTest::SetUp();
        SetFocus(left);
        pump();
        seen().clear();
    }

    // The event carries m_state as it was before this key. A modifier's own press therefore does
    // not show itself as held, and m_state is updated only after sink() has taken the event.
    void key(std::uint32_t keysym, bool press, std::uint32_t unshifted = 0, const std::string& text = {})
    {
        platform::host::KeyEvent event;
        event.press = press;
        event.keysym = keysym;
        // An unshifted keysym of 0 means the key has no distinct unshifted form, so the keysym
        // itself is used.
        event.unshifted_keysym = unshifted != 0 ? unshifted : keysym;
        // Committed text belongs to presses only. A release never carries text, even when the
        // caller passes some.
        event.text = press ? text : std::string();
        event.state = m_state;
        sink().key(native, event);
        const bool down = press;
        // Caps Lock toggles on its press and ignores its release. Shift, Control and Alt simply
        // follow whether the key is down.
        if (keysym == k_caps_lock && press)
            m_state.caps_lock = !m_state.caps_lock;
        else if (keysym == k_shift_l)
            m_state.shift = down;
        else if (keysym == k_control_l)
            m_state.control = down;
        else if (keysym == k_alt_l)
            m_state.alt = down;
    }

    /// Presses the held keys, types the key and lets go in reverse order.
    void type(const std::vector<std::uint32_t>& held, std::uint32_t keysym, std::uint32_t unshifted,
        const std::string& text)
    {
        // Modifiers go down in the order given and come up in reverse. This keeps m_state
        // consistent with what a user's fingers would do.
        for (std::uint32_t modifier : held)
            key(modifier, true);
        key(keysym, true, unshifted, text);
        key(keysym, false, unshifted);
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            key(*it, false);
    }

    /// The characters `hwnd` received as `message`.
    static std::string chars(HWND hwnd, UINT message)
    {
        // Only the low byte of each wParam is kept, which fits the single-byte Windows-1252
        // characters these tests compare.
        std::string result;
        for (const Seen& s : received(hwnd, { message }))
            result.push_back(char(s.wParam));
        return result;
    }

    platform::host::InputState m_state;
};

TEST_F(KeyboardInputTest, KeyPressesAndWhatTranslateMessageMakesOfThem)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> held;
        std::uint32_t keysym;
        std::uint32_t unshifted;
        const char* text; // what the input method committed
        UINT message;
        WPARAM vk;
        DWORD lParam;
        UINT char_message;
        const char* expected; // nullptr: the text in Windows-1252
    };
    // A null expected column means the characters are whatever Python's cp1252 encoding makes of
    // the committed text. Rows with empty text, such as Enter, Ctrl+letters, F10 and arrows, spell
    // out the control character or the empty result instead. For example, Ctrl+A gives "\x01" and
    // Ctrl+Enter gives "\n".
    const Case cases[] = {
        { "letter", {}, 'a', 'a', "a", WM_KEYDOWN, 'A', 0x001E0001, WM_CHAR, nullptr },
        { "shifted letter", { k_shift_l }, 'A', 'a', "A", WM_KEYDOWN, 'A', 0x001E0001, WM_CHAR, nullptr },
        { "a umlaut", {}, 0xE4, 0xE4, "\xC3\xA4", WM_KEYDOWN, VK_OEM_7, 0x00280001, WM_CHAR, nullptr },
        { "euro through AltGr", { k_alt_gr }, 0x20AC, 'e', "\xE2\x82\xAC", WM_KEYDOWN, 'E', 0x00120001, WM_CHAR,
            nullptr },
        { "not in Windows-1252", {}, 0x1B1, 'a', "\xC4\x85", WM_KEYDOWN, 'A', 0x001E0001, WM_CHAR, nullptr },
        { "Enter", {}, 0xFF0D, 0, "", WM_KEYDOWN, VK_RETURN, 0x001C0001, WM_CHAR, "\r" },
        { "Backspace", {}, 0xFF08, 0, "", WM_KEYDOWN, VK_BACK, 0x000E0001, WM_CHAR, "\b" },
        { "Ctrl+Enter", { k_control_l }, 0xFF0D, 0, "", WM_KEYDOWN, VK_RETURN, 0x001C0001, WM_CHAR, "\n" },
        { "Ctrl+Backspace", { k_control_l }, 0xFF08, 0, "", WM_KEYDOWN, VK_BACK, 0x000E0001, WM_CHAR, "\x7F" },
        { "Tab", {}, 0xFF09, 0, "", WM_KEYDOWN, VK_TAB, 0x000F0001, WM_CHAR, "\t" },
        { "Escape", {}, 0xFF1B, 0, "", WM_KEYDOWN, VK_ESCAPE, 0x00010001, WM_CHAR, "\x1B" },
        { "Ctrl+A", { k_control_l }, 'a', 'a', "", WM_KEYDOWN, 'A', 0x001E0001, WM_CHAR, "\x01" },
        { "Ctrl+Z", { k_control_l }, 'z', 'z', "", WM_KEYDOWN, 'Z', 0x002C0001, WM_CHAR, "\x1A" },
        { "Alt+F", { k_alt_l }, 'f', 'f', "", WM_SYSKEYDOWN, 'F', 0x20210001, WM_SYSCHAR, "f" },
        { "F10", {}, 0xFFC7, 0, "", WM_SYSKEYDOWN, VK_F10, 0x00440001, WM_SYSCHAR, "" },
        { "arrow", {}, 0xFF51, 0, "", WM_KEYDOWN, VK_LEFT, 0x014B0001, WM_CHAR, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen().clear();
        type(c.held, c.keysym, c.unshifted, c.text);
        pump();
        std::vector<Seen> presses;
        // Modifier presses are received too, so only messages whose wParam is the case's virtual
        // key are counted.
        for (const Seen& s : received(left, { WM_KEYDOWN, WM_SYSKEYDOWN })) {
            if (s.wParam == c.vk)
                presses.push_back(s);
        }
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].message, c.message);
        EXPECT_EQ(DWORD(presses[0].lParam), c.lParam);
        const std::string expected = c.expected != nullptr ? std::string(c.expected) : cp1252_by_python(c.text);
        EXPECT_EQ(chars(left, c.char_message), expected);
        // The case's character must arrive in only one of WM_CHAR and WM_SYSCHAR, with nothing in
        // the other.
        EXPECT_EQ(chars(left, c.char_message == WM_CHAR ? WM_SYSCHAR : WM_CHAR), "");

        std::vector<Seen> releases;
        for (const Seen& s : received(left, { WM_KEYUP, WM_SYSKEYUP })) {
            if (s.wParam == c.vk)
                releases.push_back(s);
        }
        ASSERT_EQ(releases.size(), 1u);
        // A release differs from its press only in the previous-state and transition bits. For
        // example, 0x001E0001 becomes 0xC01E0001.
        EXPECT_EQ(DWORD(releases[0].lParam), (c.lParam | 0xC0000000u));
    }
}

TEST_F(KeyboardInputTest, OnlyTranslatedPressesType)
{
    type({}, 'a', 'a', "a");
    // Pumping with false delivers the key press but produces no WM_CHAR from it. Text committed on
    // its own, with no key event, is expected as WM_CHAR even so.
    pump(false);
    EXPECT_EQ(received(left, { WM_KEYDOWN }).size(), 1u);
    EXPECT_TRUE(received(left, { WM_CHAR }).empty());

    // A commit without a key press types at once.
    sink().text(native, "\xC3\xBC"); // u umlaut
    pump(false);
    EXPECT_EQ(chars(left, WM_CHAR), cp1252_by_python("\xC3\xBC"));
}

TEST_F(KeyboardInputTest, RepeatedPressSetsThePreviousStateBit)
{
    platform::host::KeyEvent press;
    press.keysym = press.unshifted_keysym = 'x';
    // Only the second press sets repeat. Of the two WM_KEYDOWNs, only the second must carry bit
    // 30.
    sink().key(native, press);
    press.repeat = true;
    sink().key(native, press);
    press.press = false;
    press.repeat = false;
    sink().key(native, press);
    pump(false);
    const std::vector<Seen> got = received(left, { WM_KEYDOWN });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(DWORD(got[0].lParam) & 0x40000000u, 0u);
    EXPECT_EQ(DWORD(got[1].lParam) & 0x40000000u, 0x40000000u);
}

TEST_F(KeyboardInputTest, WithoutFocusKeysGoToTheActiveWindowAsSystemKeys)
{
    // With no focus window, the key goes to top as WM_SYSKEYDOWN and WM_SYSKEYUP, and left
    // receives no key message at all.
    SetFocus(nullptr);
    pump();
    seen().clear();
    type({}, 'a', 'a', "a");
    pump();
    const std::vector<Seen> got = received(top, { WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(got[0].wParam, WPARAM('A'));
    EXPECT_EQ(got[1].message, WM_SYSKEYUP);
    EXPECT_TRUE(received(left, { WM_KEYDOWN, WM_SYSKEYDOWN }).empty());
}

TEST_F(KeyboardInputTest, GetKeyStateAnswersAsOfTheMessageBeingProcessed)
{
    std::vector<std::pair<UINT, SHORT>> states;
    // The handler records GetKeyState while left processes each message. Because everything is
    // queued before pump(), these answers can only be right if key state is replayed per message
    // rather than read as of the queue's end.
    handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (hwnd != left)
            return std::nullopt;
        if (message == WM_KEYDOWN && wParam == 'A') {
            states.emplace_back(message, GetKeyState(VK_SHIFT));
            states.emplace_back(message, GetKeyState(VK_LSHIFT));
        } else if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
            states.emplace_back(message, GetKeyState(VK_LBUTTON));
        }
        return std::nullopt;
    };
    // Everything is queued before the first message is processed.
    type({ k_shift_l }, 'A', 'a', "A");
    click(150, 130);
    pump();

    ASSERT_EQ(states.size(), 4u);
    EXPECT_LT(states[0].second, 0) << "Shift down at the letter";
    EXPECT_LT(states[1].second, 0) << "left Shift down at the letter";
    EXPECT_LT(states[2].second, 0) << "button down at its press";
    EXPECT_GE(states[3].second, 0) << "button up at its release";
    // After the pump has drained the queue, the final state has Shift up again.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LSHIFT), 0);

    // Lock toggles follow the host's state with each key, and a lock key's press flips its own.
    struct Step {
        std::uint32_t keysym;
        SHORT caps;
    };
    // Each step types a key with no text and then reads the toggle bit (bit 0) of VK_CAPITAL. Caps
    // Lock's own press flips it, and the plain letters that follow leave it as it was.
    for (const Step& step : { Step{ k_caps_lock, 1 }, Step{ 'a', 1 }, Step{ k_caps_lock, 0 }, Step{ 'b', 0 } }) {
        type({}, step.keysym, 0, "");
        pump();
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, step.caps) << step.keysym;
    }
    // Only the host state changes here, with no Caps Lock key event. The next ordinary key carries
    // caps_lock in its event state, and the toggle must follow that state.
    m_state.caps_lock = true; // switched on while another program had the keyboard
    type({}, 'c', 0, "");
    pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

TEST_F(KeyboardInputTest, KeysAndButtonsReleasedWhereNoWindowReadsThemAreUp)
{
    // A window that closes on a press (a menu's choice, a dialog's Return) is gone before the
    // release it was meant for is read.
    key(k_shift_l, true);
    mouse(platform::host::MouseAction::Press, 150, 130, platform::host::MouseButton::Left, m_state);
    pump();
    ASSERT_LT(GetKeyState(VK_SHIFT), 0);
    ASSERT_LT(GetKeyState(VK_LBUTTON), 0);
    key(k_shift_l, false);
    mouse(platform::host::MouseAction::Release, 150, 130, platform::host::MouseButton::Left, m_state);
    // Destroying left drops its queued releases. GetKeyState must still report Shift, left Shift
    // and the left button as up.
    DestroyWindow(left);
    pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LSHIFT), 0);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);

    // The last window closes on a press: its release reaches no window at all.
    key(k_control_l, true);
    pump();
    ASSERT_LT(GetKeyState(VK_CONTROL), 0);
    // With top gone, no window remains to read Control's release, yet Control must end up
    // released.
    DestroyWindow(top);
    key(k_control_l, false);
    pump();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST_F(KeyboardInputTest, KeyboardDefaultsCloseAndAskForContextMenus)
{
    std::vector<WPARAM> commands;
    // WM_SYSCOMMAND to top is swallowed with a return of 0. SC_CLOSE is therefore only counted,
    // and top stays alive for the later checks.
    handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == top && message == WM_SYSCOMMAND) {
            commands.push_back(wParam);
            return 0;
        }
        return std::nullopt;
    };
    type({ k_alt_l }, 0xFFC1, 0, ""); // Alt+F4
    pump();
    // The low four bits of a WM_SYSCOMMAND wParam are reserved, so they are masked off before
    // comparing with SC_CLOSE.
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](WPARAM c) { return (c & 0xFFF0) == SC_CLOSE; }), 1);
    EXPECT_TRUE(IsWindow(top));

    for (std::uint32_t keysym : { std::uint32_t(0xFFC7), std::uint32_t(0xFF67) }) {
        SCOPED_TRACE(keysym == 0xFF67 ? "context-menu key" : "Shift+F10");
        seen().clear();
        if (keysym == 0xFF67)
            type({}, keysym, 0, "");
        else
            type({ k_shift_l }, keysym, 0, "");
        pump();
        // WM_CONTEXTMENU reaches left first and is then passed up to top by default handling. Both
        // see left as the source window and -1,-1 as the position, which marks a keyboard request.
        for (HWND hwnd : { left, top }) {
            const std::vector<Seen> got = received(hwnd, { WM_CONTEXTMENU });
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(left));
            EXPECT_EQ(GET_X_LPARAM(got[0].lParam), -1);
            EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), -1);
        }
    }
}

} // namespace

} // namespace keyboard_input_test
} // namespace
