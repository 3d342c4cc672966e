/*
 * Drives MessageBoxA against the scripted host. script::answer_message_box sets the answer the
 * host gives to the next box, and script::message_boxes() records each box shown with its style,
 * texts and owner. The tests check how answers map to return values, how texts and the caption are
 * converted, that a bad style is refused before anything is shown, and that the owner's top-level
 * window is disabled only while the box runs.
 */
#include <gtest/gtest.h>

#include "platform/win32/user/message_box.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_styles.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace message_box_test {
namespace {

using namespace platform::user;

// Leaves every message to DefWindowProcA, which is enough for an owner window.
LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

TEST(MessageBoxTest, ReturnsTheButtonPressedOrWhatClosingTheBoxMeans)
{
    struct Case {
        UINT type;
        int answer;
        int expected;
    };
    // Each case gives the style, the answer the scripted host gives, and what MessageBoxA must
    // return.
    const Case cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK, IDOK},
        {MB_YESNOCANCEL, IDNO, IDNO},
        {MB_ABORTRETRYIGNORE, IDRETRY, IDRETRY},
        {MB_CANCELTRYCONTINUE, IDCONTINUE, IDCONTINUE},
        // Closed by the desktop: Cancel where there is one, OK for OK alone, else the default.
        {MB_OKCANCEL, IDCLOSE, IDCANCEL},
        {MB_RETRYCANCEL, IDYES, IDCANCEL},
        {MB_OK | MB_ICONEXCLAMATION, IDCANCEL, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDCANCEL, IDNO},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, 0, IDIGNORE},
        {MB_YESNO | MB_DEFBUTTON4, 0, IDYES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", answer " << c.answer);
        script::answer_message_box(c.answer);
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Titel", c.type), c.expected);
        // The style reaches the host unchanged, including the icon and default-button bits.
        EXPECT_EQ(script::message_boxes().back().request.style, c.type);
    }
}

TEST(MessageBoxTest, ShowsTheTextsAsUtf8AndRefusesUnknownButtonSets)
{
    script::answer_message_box(IDOK);
    // The text arrives as ANSI bytes and is recorded after conversion to UTF-8, and a null caption
    // is recorded as "Fehler".
    EXPECT_EQ(MessageBoxA(nullptr, "Gr\xF6\xDF" "e: 3 \x80", nullptr, MB_OK), IDOK);
    const auto box = script::message_boxes().back();
    EXPECT_EQ(box.request.text, "Gr\xC3\xB6\xC3\x9F" "e: 3 \xE2\x82\xAC");
    EXPECT_EQ(box.request.caption, "Fehler");
    EXPECT_EQ(box.owner, 0u);

    const size_t shown = script::message_boxes().size();
    SetLastError(0);
    // A style value of 7 names no button set the layer knows, so MessageBoxA returns 0 with
    // ERROR_INVALID_MSGBOX_STYLE and no box is recorded, as the unchanged count shows.
    EXPECT_EQ(MessageBoxA(nullptr, "Text", "Titel", 7), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MSGBOX_STYLE);
    EXPECT_EQ(script::message_boxes().size(), shown);
}

TEST(MessageBoxTest, DisablesTheOwnersTopLevelWhileItRuns)
{
    WNDCLASSA window_class {};
    window_class.lpfnWndProc = plain_proc;
    window_class.lpszClassName = "MessageBoxOwner";
    RegisterClassA(&window_class);
    HWND owner = CreateWindowExA(0, "MessageBoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "MessageBoxOwner", "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, owner, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(owner && child);

    BOOL enabled_meanwhile = TRUE;
    // This script step is queued ahead of the answer, so it samples whether the owner is enabled
    // while the box is pending.
    script::then([&] { enabled_meanwhile = IsWindowEnabled(owner); });
    script::answer_message_box(IDYES);
    // The box is requested with a child window. The layer disables the child's top-level window,
    // records that window as the owner, and enables it again once the box is answered.
    EXPECT_EQ(MessageBoxA(child, "Weiter?", "Frage", MB_YESNO), IDYES);
    EXPECT_FALSE(enabled_meanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(script::message_boxes().back().owner, native_of_window(owner));
    EXPECT_NE(script::message_boxes().back().owner, 0u);

    // An owner disabled before stays disabled.
    EnableWindow(owner, FALSE);
    script::answer_message_box(IDOK);
    MessageBoxA(owner, "Text", "Titel", MB_OK);
    // A box does not re-enable an owner that was already disabled when it started.
    EXPECT_FALSE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

} // namespace message_box_test
} // namespace
