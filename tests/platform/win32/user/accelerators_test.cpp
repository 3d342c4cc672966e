/*
 * Checks that accelerator tables built in code or loaded from resources turn key presses into
 * WM_COMMAND messages. Each test presses keys through AcceleratorTest::press, which runs its own
 * message loop that offers every message to TranslateAcceleratorA before dispatching it, and reads
 * what the window received from the window spy. Calling clear() before each press keeps the
 * recorded entries to that one press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"
#include "tests/platform/win32/user/fixtures/user_test.h"
#include "tests/platform/win32/user/window_spy.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace accelerators_test {
namespace {

using namespace platform::user;
using window_test::Entry;
using window_test::WindowTest;

class AcceleratorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A visible window with the focus is needed, because the scripted key presses reach the
        // focused window.
        target = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, { 100, 100, 400, 300 });
        ASSERT_NE(target, nullptr);
        SetFocus(target);
        window_test::pump();
        // Drops the messages that creating and focusing the window recorded, so the tests count
        // only their own.
        clear();
    }

    /// Presses a key as the user would and runs the program's loop over it: each message goes
    /// through TranslateAccelerator first. Returns how many messages it translated.
    int press(HACCEL table, UINT vk, script::Modifiers modifiers = {})
    {
        bool done = false;
        script::press_key(vk, modifiers);
        // The callback runs once the scripted key has been queued. The posted WM_NULL wakes
        // GetMessageA so the loop sees done and stops, and does not block on an empty queue.
        script::then([&] {
            done = true;
            PostMessageA(target, WM_NULL, 0, 0);
        });
        int translated = 0;
        MSG msg;
        while (!done && GetMessageA(&msg, nullptr, 0, 0) > 0) {
            // A translated message is not passed to TranslateMessage, so no WM_CHAR is made from a
            // key the table used.
            if (TranslateAcceleratorA(target, table, &msg)) {
                ++translated;
                continue;
            }
            TranslateMessage(&msg);
            window_test::dispatch(msg);
        }
        // Handles what is still queued after the loop stops, before the caller reads the spy.
        window_test::pump();
        return translated;
    }

    std::vector<Entry> commands() const { return entries({ WM_COMMAND }, target); }

    HWND target = nullptr;
};

TEST_F(AcceleratorTest, VirtualKeysNeedExactlyTheirModifiersAndCharactersMatchWmChar)
{
    ACCEL entries_in[] = {
        { FVIRTKEY | FCONTROL, 'N', 100 },
        { FVIRTKEY | FCONTROL | FSHIFT, 'N', 101 },
        { FVIRTKEY, VK_DELETE, 102 },
        { 0, 'x', 103 },
        { FALT, 'y', 104 },
        { FVIRTKEY | FALT, VK_F4, 105 },
    };
    HACCEL table = CreateAcceleratorTableA(entries_in, 6);
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* what;
        UINT vk;
        script::Modifiers modifiers;
        WORD command; ///< 0: none
    };
    const Case cases[] = {
        { "Ctrl+N", 'N', { .control = true }, 100 },
        { "Ctrl+Shift+N", 'N', { .shift = true, .control = true }, 101 },
        { "N alone", 'N', {}, 0 },
        { "Ctrl+Alt+N has a modifier too many", 'N', { .control = true, .alt = true }, 0 },
        { "Delete", VK_DELETE, {}, 102 },
        { "Shift+Delete", VK_DELETE, { .shift = true }, 0 },
        { "x typed", 'X', {}, 103 },
        { "X typed is another character", 'X', { .shift = true }, 0 },
        { "Alt+y", 'Y', { .alt = true }, 104 },
        { "y without Alt", 'Y', {}, 0 },
        { "Alt+F4", VK_F4, { .alt = true }, 105 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        const int translated = press(table, c.vk, c.modifiers);
        const std::vector<Entry> sent = commands();
        if (c.command == 0) {
            EXPECT_EQ(translated, 0);
            EXPECT_TRUE(sent.empty());
            continue;
        }
        EXPECT_EQ(translated, 1);
        ASSERT_EQ(sent.size(), 1u);
        // A high word of 1 marks the command as coming from an accelerator and not from a menu.
        EXPECT_EQ(sent[0].wParam, MAKEWPARAM(c.command, 1));
        EXPECT_EQ(sent[0].lParam, 0);
        EXPECT_FALSE(sent[0].posted); // sent, not posted
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

TEST_F(AcceleratorTest, LoadedTablesTranslateAndAGreyedMenuItemEatsTheKey)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA("user_test"), MAKEINTRESOURCEA(IDA_EDITOR));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(press(table, 'N', { .control = true }), 1);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].wParam, MAKEWPARAM(ID_NEW, 1));

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING | MF_GRAYED, ID_NEW, "&Neu");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    ASSERT_TRUE(SetMenu(target, bar));
    EXPECT_EQ(GetMenu(target), bar);
    clear();
    // The greyed item still counts as a translation, but no WM_COMMAND is sent.
    EXPECT_EQ(press(table, 'N', { .control = true }), 1);
    EXPECT_TRUE(commands().empty());
    for (const Entry& key : entries({ WM_KEYDOWN }, target))
        EXPECT_NE(key.wParam, WPARAM('N')); // the key was used up all the same

    EnableMenuItem(bar, ID_NEW, MF_BYCOMMAND | MF_ENABLED);
    clear();
    // After the item is enabled again, another key from the loaded table gives exactly one
    // command.
    EXPECT_EQ(press(table, VK_DELETE), 1);
    EXPECT_EQ(commands().size(), 1u);
    SetMenu(target, nullptr);
    DestroyMenu(bar);
    // A null table and a null message give 0 rather than a translation.
    EXPECT_EQ(TranslateAcceleratorA(target, nullptr, nullptr), 0);
}

} // namespace

} // namespace accelerators_test
} // namespace
