/*
 * Tests the Edit window class through the ControlTest fixture: a parent window, the heard() log of
 * what the parent receives, an answer() hook that lets a test answer those messages, create, pump
 * and scripted input. Input is queued and only takes effect when run_script or
 * dialog_test::run_dialog_script runs it, so the checks come after those calls. It covers
 * notification order, keyboard and mouse selection, limits, code-page conversion of typed and
 * clipboard text, read-only and password fields, undo, positions and margins, wrapping, scrolling,
 * tabs, the context menu and a subclass that reshapes the client area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/controls/edit.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/scroll_bars.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/platform/win32/user/dialog_script.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/run_tool.h"

namespace {
namespace edit_test {
namespace {

using namespace control_test;
using platform::host::Modifiers;
using platform::user::script::click;
using platform::user::script::move_mouse;
using platform::user::script::press_key;
using platform::user::script::type_text;

// Adds helpers that create a single-line edit and read back its text and selection.
class EditTest : public ControlTest {
protected:
    // Control id 31. The font is set without a redraw, and heard() is cleared so that creation
    // messages never count in a test's notifications.
    HWND make(DWORD style = ES_AUTOHSCROLL, const char* text = "")
    {
        HWND edit = create("Edit", text, WS_BORDER | style, { 10, 10, 210, 34 }, 31);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        heard().clear();
        return edit;
    }

    // Reads at most 255 bytes. The texts these tests check are shorter than that.
    static std::string text(HWND edit)
    {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }

    // EM_GETSEL fills the two DWORDs through its pointer arguments; the packed return value is not
    // used.
    static std::pair<DWORD, DWORD> selection(HWND edit)
    {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return { start, end };
    }
};

TEST_F(EditTest, TypingAndFocusNotifyTheParentWithTheEditAsLParam)
{
    HWND edit = make();
    HWND other = create("Button", "b", BS_PUSHBUTTON, { 10, 50, 60, 70 }, 2);
    heard().clear();
    SetFocus(edit);
    type_text("ab");
    press_key(VK_BACK);
    run_script();
    SetFocus(other);
    EXPECT_EQ(text(edit), "a");
    // EN_SETFOCUS comes first. 'a', 'b' and Backspace each send EN_UPDATE and then EN_CHANGE, and
    // moving the focus to the button sends EN_KILLFOCUS.
    const std::vector<WORD> expected = { EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
        EN_KILLFOCUS };
    EXPECT_EQ(commands(edit), expected);
    // Every command from the edit carries its own window as lParam and its control id, 31, in the
    // low word of wParam.
    for (const Heard& h : of(WM_COMMAND)) {
        if (h.lParam == reinterpret_cast<LPARAM>(edit)) {
            EXPECT_EQ(LOWORD(h.wParam), 31);
        }
    }
    // Moving the caret changes nothing the parent hears of.
    heard().clear();
    SetFocus(edit);
    press_key(VK_HOME);
    press_key(VK_END, { .shift = true });
    run_script();
    EXPECT_EQ(commands(edit), std::vector<WORD> { EN_SETFOCUS });
    // The single-line edit claims characters and arrows but neither Tab nor Enter, which is why a
    // dialog keeps handling those keys.
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
}

TEST_F(EditTest, EditingKeysMoveAndExtendTheSelection)
{
    struct Step {
        UINT key;
        Modifiers modifiers;
    };
    struct Case {
        const char* name;
        std::vector<Step> keys;
        const char* text;
        DWORD start;
        DWORD end;
    };
    const Modifiers none {};
    const Modifiers shift { .shift = true };
    const Modifiers control { .control = true };
    const Modifiers both { .shift = true, .control = true };
    // Worked cases on "one two three" (13 bytes): Ctrl+Left from 13 stops at the start of "three",
    // 8. Shift+Ctrl+Right from 0 selects "one " up to 4, and Delete then removes it. Shift+Left at
    // 0 has nowhere to go.
    const Case cases[] = {
        { "ctrl+left from the end", { { VK_END, none }, { VK_LEFT, control } }, "one two three", 8, 8 },
        { "shift+ctrl+right selects a word and its blank", { { VK_HOME, none }, { VK_RIGHT, both } }, "one two three", 0,
            4 },
        { "shift+home from the middle", { { VK_HOME, none }, { VK_RIGHT, none }, { VK_RIGHT, none }, { VK_HOME, shift } },
            "one two three", 0, 2 },
        { "delete removes the selection", { { VK_HOME, none }, { VK_RIGHT, both }, { VK_DELETE, none } },
            "two three", 0, 0 },
        { "delete at the caret", { { VK_HOME, none }, { VK_DELETE, none } }, "ne two three", 0, 0 },
        { "shift+left over the start stays", { { VK_HOME, none }, { VK_LEFT, shift } }, "one two three", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = make(ES_AUTOHSCROLL, "one two three");
        SetFocus(edit);
        for (const Step& step : c.keys)
            press_key(step.key, step.modifiers);
        run_script();
        EXPECT_EQ(text(edit), c.text);
        EXPECT_EQ(selection(edit), std::make_pair(c.start, c.end));
        // Each case creates a new edit with id 31, so the previous one is destroyed first.
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, ClicksPlaceTheCaretAndDragsOrShiftClicksSelect)
{
    HWND edit = make(ES_AUTOHSCROLL, "abcdef");
    // The click is at x 150, past the end of the text, so the caret goes to the end, 6.
    click(edit, { 150, 8 });
    run_script();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(6), DWORD(6)));
    // Shift+click extends from the existing anchor at 6 to the clicked position 0.
    click(edit, { 0, 8 }, platform::host::MouseButton::Left, { .shift = true });
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(6)));

    // Advances the clock so the coming press is not paired with the earlier click as a double
    // click.
    platform::base::advance_virtual_clock(1000);
    press(edit, { 0, 8 });
    move_mouse(edit, { 300, 8 }); // past the right edge while the edit holds the capture
    release(edit, { 300, 8 });
    run_script();
    // Dragging past the right edge clamps the selection at the end of the text.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(6)));
    // Releasing the button gives back the capture the edit took on the press.
    EXPECT_EQ(GetCapture(), nullptr);

    // The caret follows the pointer between characters: halfway through a drag it is inside.
    platform::base::advance_virtual_clock(1000);
    POINT end_of_c {};
    SendMessageA(edit, EM_SETSEL, 3, 3);
    GetCaretPos(&end_of_c);
    click(edit, { end_of_c.x + 1, 8 });
    // This EM_SETSEL is sent at once, before the queued click runs, so the final 3,3 can only come
    // from the click landing one pixel right of the boundary after "c".
    SendMessageA(edit, EM_SETSEL, 0, 0);
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(3), DWORD(3)));
}

TEST_F(EditTest, TheLimitCutsTypingAndReportsIt)
{
    HWND edit = make();
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(edit);
    heard().clear();
    type_text("abcd");
    run_script();
    EXPECT_EQ(text(edit), "abc");
    // Three accepted characters each give EN_UPDATE and EN_CHANGE. The refused 'd' sends only
    // EN_MAXTEXT.
    const std::vector<WORD> expected = { EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT };
    EXPECT_EQ(commands(edit), expected);
    // The program is not limited.
    SetWindowTextA(edit, "longer text");
    EXPECT_EQ(text(edit), "longer text");
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheWidth)
{
    // Without ES_AUTOHSCROLL the field cannot scroll, so typing stops once the text fills the
    // visible width.
    HWND edit = make(0);
    SetFocus(edit);
    heard().clear();
    const int beeps = platform::user::headless_host().beeps();
    type_text(std::string(100, 'W').c_str());
    run_script();
    const std::string kept = text(edit);
    EXPECT_GT(kept.size(), 3u);
    EXPECT_LT(kept.size(), 100u);
    // Every refused character beeps and tells the parent.
    const std::vector<WORD> heard_codes = commands(edit);
    const auto refusals = std::count(heard_codes.begin(), heard_codes.end(), EN_MAXTEXT);
    // Each of the 100 characters either stays in the text or is refused, so refusals = 100 - kept.
    EXPECT_EQ(refusals, 100 - static_cast<long>(kept.size()));
    EXPECT_EQ(platform::user::headless_host().beeps() - beeps, refusals);
}

TEST_F(EditTest, ProgramChangesNotifyAndSurviveAParentThatRewritesTheText)
{
    HWND edit = make();
    // Stays installed for every message the parent receives until it is reset below. It reads the
    // edit's text through the captured edit.
    answer() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Upper-cases what it is given, once: the rewrite changes the text again, which comes
        // back here and leaves it.
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
            std::string now = text(edit);
            std::string upper = now;
            for (char& c : upper)
                c = char(toupper(static_cast<unsigned char>(c)));
            if (upper != now)
                SetWindowTextA(edit, upper.c_str());
        }
        return std::nullopt;
    };
    SetWindowTextA(edit, "abc");
    // SetWindowTextA sends EN_UPDATE and EN_CHANGE. The hook then writes "ABC", which sends a
    // second pair, and on the third pass upper equals now, so the recursion stops.
    EXPECT_EQ(text(edit), "ABC");
    EXPECT_EQ(commands(edit), (std::vector<WORD> { EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE }));

    heard().clear();
    SendMessageA(edit, EM_SETSEL, 1, 2);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xy"));
    // "xy" replaces "B" in "ABC", giving "AxyC", and the parent upper-cases that to "AXYC".
    EXPECT_EQ(text(edit), "AXYC");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(0))); // the rewrite reset it
    // The parent's SetWindowTextA both reset the selection and cleared the modified flag that
    // EM_REPLACESEL set.
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0) == FALSE);
    answer() = nullptr;
    SendMessageA(edit, EM_SETSEL, 4, 4);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("!"));
    // Without the hook, the replacement stays as typed, the caret follows the inserted text to 5,
    // and the field counts as modified.
    EXPECT_EQ(text(edit), "AXYC!");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(5), DWORD(5)));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, TypedCharactersAreStoredInTheCodePageOfTheFont)
{
    // What Python's codecs make of the typed Windows-1252 bytes in Windows-1250.
    const std::string typed = "\xE4\xF1\x8A\x9F\x80";
    // Asks python3 to decode the bytes as cp1252 and encode them as cp1250, substituting for
    // characters that cp1250 cannot hold. Its output is the expected text of the Central European
    // field.
    const auto oracle = test_support::run_tool({ "/usr/bin/python3", "-c",
        "import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]).decode('cp1252').encode('cp1250', "
        "'replace'))",
        "E4F18A9F80" });
    // Stops the test if the tool could not run, showing its error output.
    ASSERT_EQ(oracle.exit_status, 0) << oracle.err;

    HFONT central = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    HWND edit = make();
    // This edit never gets WM_SETFONT, so the bytes typed into it are expected to stay as typed.
    HWND plain = create("Edit", "", ES_AUTOHSCROLL, { 10, 50, 210, 74 }, 32);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(central), FALSE);
    SetFocus(edit);
    type_text(typed.c_str());
    // Queued with the input, so the focus moves only after the first run of typing has been
    // handled.
    platform::user::script::then([&] { SetFocus(plain); });
    type_text(typed.c_str());
    run_script();
    EXPECT_EQ(text(edit), oracle.out);
    EXPECT_EQ(text(plain), typed);
    DestroyWindow(edit);
    DeleteObject(central);
}

TEST_F(EditTest, ReadOnlyFieldsIgnoreTypingAndAskForStaticColours)
{
    HWND edit = make(ES_AUTOHSCROLL | ES_READONLY, "fixed");
    SetFocus(edit);
    type_text("x");
    press_key(VK_BACK);
    press_key(VK_DELETE);
    run_script();
    EXPECT_EQ(text(edit), "fixed");
    // A read-only field asks its parent for static colours when it paints, never edit colours.
    EXPECT_FALSE(of(WM_CTLCOLORSTATIC).empty());
    EXPECT_TRUE(of(WM_CTLCOLOREDIT).empty());

    heard().clear();
    // Clearing read-only repaints the field, and the repaint asks for edit colours with the edit
    // as lParam.
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    pump();
    ASSERT_FALSE(of(WM_CTLCOLOREDIT).empty());
    EXPECT_EQ(of(WM_CTLCOLOREDIT).back().lParam, reinterpret_cast<LPARAM>(edit));
}

TEST_F(EditTest, TheSelectionShowsOnlyWhileFocusedUnlessNoHideSel)
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    HWND edit = make(ES_AUTOHSCROLL, "WWWW");
    HWND keeps = create("Edit", "WWWW", ES_AUTOHSCROLL | ES_NOHIDESEL, { 10, 50, 210, 74 }, 32);
    // Both fields get all of their text selected, but neither has the focus yet.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(keeps, EM_SETSEL, 0, -1);
    RECT area { 2, 0, 20, 14 };
    pump();
    // Unfocused and without ES_NOHIDESEL, the field draws no highlight. The ES_NOHIDESEL field
    // draws it anyway.
    EXPECT_FALSE(shows(edit, area, highlight));
    EXPECT_TRUE(shows(keeps, area, highlight));
    SetFocus(edit);
    pump();
    EXPECT_TRUE(shows(edit, area, highlight));
}

TEST_F(EditTest, ParentColoursFillTheFieldAndDrawTheText)
{
    const COLORREF fill = RGB(255, 230, 230);
    const COLORREF ink = RGB(200, 0, 0);
    HBRUSH brush = CreateSolidBrush(fill);
    // Answers WM_CTLCOLOREDIT by setting the text colour on the given DC and returning the brush
    // that fills the field. All other messages pass on.
    answer() = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_CTLCOLOREDIT)
            return std::nullopt;
        SetTextColor(reinterpret_cast<HDC>(wParam), ink);
        return reinterpret_cast<LRESULT>(brush);
    };
    HWND edit = make(ES_AUTOHSCROLL, "MMMM");
    InvalidateRect(edit, nullptr, TRUE);
    pump();
    RECT client;
    GetClientRect(edit, &client);
    // Three pixels in from the bottom-right corner there is no text, so the pixel shows the
    // parent's brush.
    EXPECT_EQ(ProbePixel(edit, client.right - 3, client.bottom - 3), fill);
    EXPECT_TRUE(shows(edit, { 2, 0, 30, 16 }, ink));
    answer() = nullptr;
    DestroyWindow(edit);
    DeleteObject(brush);
}

} // namespace

namespace {

std::string clipboard_bytes()
{
    std::string text;
    // Returns a marker string when the clipboard cannot be opened, so a comparison fails with a
    // readable value. It returns an empty string when no CF_TEXT is present.
    if (!OpenClipboard(nullptr))
        return "(not open)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // Copies up to the first NUL, so the bytes must be NUL-terminated.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::u16string clipboard_unicode()
{
    std::u16string text;
    // Same pattern as clipboard_bytes, for the UTF-16 format.
    if (!OpenClipboard(nullptr))
        return u"(not open)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const char16_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void put_on_clipboard(const std::string& bytes)
{
    // Inside a void helper the assertion returns early, so nothing else runs when the clipboard
    // cannot be opened.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // One extra byte holds the NUL that CF_TEXT needs. After SetClipboardData the clipboard owns
    // the block, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPasteCodePageText)
{
    HWND edit = make(ES_AUTOHSCROLL, "a\x80\xE4z"); // a, euro sign, a-umlaut, z
    SetFocus(edit);
    // Selects the two bytes between "a" and "z".
    SendMessageA(edit, EM_SETSEL, 1, 3);
    press_key('C', { .control = true });
    run_script();
    EXPECT_EQ(clipboard_bytes(), "\x80\xE4");
    // The edit also offers CF_UNICODETEXT, converted from its bytes through the code page of its
    // font.
    EXPECT_EQ(clipboard_unicode(), u"\u20AC\u00E4");

    // Shift+Del cuts, Shift+Ins and Ctrl+V paste at the caret.
    press_key(VK_DELETE, { .shift = true });
    press_key(VK_END);
    press_key(VK_INSERT, { .shift = true });
    press_key('V', { .control = true });
    run_script();
    // The cut leaves "az" and End puts the caret at 2. Shift+Insert and Ctrl+V each paste the two
    // cut bytes, so they appear twice.
    EXPECT_EQ(text(edit), "az\x80\xE4\x80\xE4");

    // A single line takes a pasted text up to its first line break.
    put_on_clipboard("one\r\ntwo");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_PASTE, 0, 0);
    // Everything selected is replaced by "one", the part of "one\r\ntwo" before its line break.
    EXPECT_EQ(text(edit), "one");

    // Ctrl+X leaves the text on the clipboard; a field in a Central European font hands its
    // bytes over as the characters they stand for in that code page.
    HFONT central = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    HWND polish = create("Edit", "\xB3\xF3", ES_AUTOHSCROLL, { 10, 50, 210, 74 }, 33); // l-stroke, o-acute
    SendMessageA(polish, WM_SETFONT, reinterpret_cast<WPARAM>(central), FALSE);
    SetFocus(polish);
    SendMessageA(polish, EM_SETSEL, 0, -1);
    press_key('X', { .control = true });
    run_script();
    EXPECT_EQ(text(polish), "");
    EXPECT_EQ(clipboard_unicode(), u"\u0142\u00F3");
    DestroyWindow(polish);
    DeleteObject(central);
}

TEST_F(EditTest, PasswordsAreNotCopiedAndReadOnlyFieldsTakeNoPaste)
{
    put_on_clipboard("kept");
    HWND secret = make(ES_AUTOHSCROLL | ES_PASSWORD, "secret");
    SendMessageA(secret, EM_SETSEL, 0, -1);
    // With ES_PASSWORD, copying and cutting do nothing: the clipboard keeps "kept" and the text
    // stays as it was.
    SendMessageA(secret, WM_COPY, 0, 0);
    SendMessageA(secret, WM_CUT, 0, 0);
    EXPECT_EQ(clipboard_bytes(), "kept");
    EXPECT_EQ(text(secret), "secret");
    // It shows stars, not the text: its ink covers the same width as "******".
    HWND stars = create("Edit", "******", ES_AUTOHSCROLL, { 10, 50, 210, 74 }, 32);
    SendMessageA(stars, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    pump();
    Snapshot shown(secret);
    const COLORREF paper = GetSysColor(COLOR_WINDOW);
    // Counts the pixels of the reference field that differ from the window colour. The password
    // field must cover exactly as many.
    const int star_ink = shown.count_other(stars, { 0, 0, 100, 20 }, paper);
    EXPECT_GT(star_ink, 0);
    EXPECT_EQ(shown.count_other(secret, { 0, 0, 100, 20 }, paper), star_ink);

    HWND fixed = create("Edit", "fixed", ES_AUTOHSCROLL | ES_READONLY, { 10, 80, 210, 104 }, 34);
    SendMessageA(fixed, EM_SETSEL, 0, -1);
    // A read-only field ignores paste and clear, but it still copies.
    SendMessageA(fixed, WM_PASTE, 0, 0);
    SendMessageA(fixed, WM_CLEAR, 0, 0);
    EXPECT_EQ(text(fixed), "fixed");
    SendMessageA(fixed, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard_bytes(), "fixed");
}

} // namespace

namespace {

TEST_F(EditTest, CtrlZUndoesTheLastChangeAndRedoesItTheSecondTime)
{
    HWND edit = make(ES_AUTOHSCROLL, "start");
    // A new field has nothing to undo.
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    SetFocus(edit);
    press_key(VK_END);
    type_text(" one");
    // Typing " one" after End is a single change, so one Ctrl+Z removes all of it.
    press_key('Z', { .control = true });
    run_script();
    EXPECT_EQ(text(edit), "start");
    heard().clear();
    press_key('Z', { .control = true });
    run_script();
    EXPECT_EQ(text(edit), "start one");
    // The redo is one change and sends a single EN_UPDATE and EN_CHANGE pair.
    EXPECT_EQ(commands(edit), (std::vector<WORD> { EN_UPDATE, EN_CHANGE }));
    EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    // The program's text leaves nothing to undo.
    SetWindowTextA(edit, "program");
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    EXPECT_FALSE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(text(edit), "program");
}

} // namespace

namespace {

TEST_F(EditTest, CharacterPositionsAndMarginsAgree)
{
    HWND edit = make(ES_AUTOHSCROLL, "Wide iii");
    RECT formatting {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
    int previous = -1;
    // "Wide iii" has 8 bytes. For each one the x must grow, the y must equal the formatting
    // rectangle's top, and EM_CHARFROMPOS at that x must map back to the same index.
    for (WPARAM i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, i, 0);
        ASSERT_NE(at, -1);
        // The coordinates are signed 16-bit halves, so SHORT keeps a negative value negative.
        int x = SHORT(LOWORD(at));
        EXPECT_GT(x, previous);
        EXPECT_EQ(SHORT(HIWORD(at)), formatting.top);
        EXPECT_EQ(LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(WORD(x), 2))), i);
        previous = x;
    }
    EXPECT_EQ(SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0))), formatting.left);
    // Position 8 is the end of the text, and EM_POSFROMCHAR answers -1 for it.
    EXPECT_EQ(SendMessageA(edit, EM_POSFROMCHAR, 8, 0), -1);
    // An x well past the text maps to the end position, 8.
    EXPECT_EQ(LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(190, 2))), 8);

    // MAKELONG packs the left margin, 10, in the low word and the right margin, 20, in the high
    // word.
    SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(10, 20));
    EXPECT_EQ(SendMessageA(edit, EM_GETMARGINS, 0, 0), MAKELONG(10, 20));
    EXPECT_EQ(SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0))), 10);
    RECT client;
    GetClientRect(edit, &client);
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
    EXPECT_EQ(formatting.left, 10);
    // The formatting rectangle ends the right margin, 20 pixels, before the client area's right
    // edge.
    EXPECT_EQ(formatting.right, client.right - 20);
}

} // namespace

namespace {

using platform::user::script::double_click;

/// A step of an edit script: a key, typed text, or text put on the clipboard first.
struct Step {
    // Key uses key and modifiers, Type and Clipboard use text. The builders below fill only the
    // fields their kind needs.
    enum class Kind { Key, Type, Clipboard } kind;
    UINT key = 0;
    Modifiers modifiers {};
    const char* text = nullptr;
};

Step key(UINT vk, Modifiers modifiers = {}) { return { Step::Kind::Key, vk, modifiers }; }
Step typed(const char* text) { return { Step::Kind::Type, 0, {}, text }; }
Step clipboard(const char* text) { return { Step::Kind::Clipboard, 0, {}, text }; }

class EditScriptTest : public EditTest {
protected:
    // Multi-line field with id 41 and a taller default rectangle than make, so several lines show.
    HWND make_multiline(DWORD style, const char* text, RECT at = { 10, 10, 210, 110 })
    {
        HWND edit = create("Edit", text, WS_BORDER | ES_MULTILINE | style, at, 41);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        heard().clear();
        return edit;
    }

    static int line_height(HWND edit)
    {
        const LRESULT first = SendMessageA(edit, EM_POSFROMCHAR, SendMessageA(edit, EM_LINEINDEX, 0, 0), 0);
        const LRESULT second = SendMessageA(edit, EM_POSFROMCHAR, SendMessageA(edit, EM_LINEINDEX, 1, 0), 0);
        return SHORT(HIWORD(second)) - SHORT(HIWORD(first));
    }

    // For a multi-line field the answer is a line number, which the scrolling tests compare with
    // line counts.
    static LRESULT first_visible(HWND edit) { return SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0); }
};

TEST_F(EditScriptTest, ScriptsGiveBytesSelectionAndNotifications)
{
    constexpr WORD U = EN_UPDATE;
    constexpr WORD C = EN_CHANGE;
    constexpr WORD M = EN_MAXTEXT;
    const Modifiers shift { .shift = true };
    const Modifiers control { .control = true };
    const Modifiers both { .shift = true, .control = true };
    const DWORD single = ES_AUTOHSCROLL;
    const DWORD multi = ES_MULTILINE | ES_AUTOVSCROLL;
    struct Script {
        const char* name;
        DWORD style;
        const char* text;
        int start;
        int end;
        WPARAM limit; ///< 0: the default
        std::vector<Step> steps;
        const char* bytes;
        DWORD selection_start;
        DWORD selection_end;
        std::vector<WORD> notifications;
        bool dialog_pressed_ok = false;
    };
    // Worked cases: three Shift+Ctrl+Right from 0 stop at 4, at the line end 7 and at "three" 9.
    // In "up keeps the column", End goes to 11 and Up goes from column 6 to the end of "abc" at 3;
    // Shift+Ctrl+End then selects 3..11. "tab is the dialog's" ends with all of "ab" selected
    // because the dialog's Tab handling focuses the edit again.
    const Script scripts[] = {
        { "word moves stop at the line end", multi, "one two\r\nthree", 0, 0, 0,
            { key(VK_RIGHT, both), key(VK_RIGHT, both), key(VK_RIGHT, both) }, "one two\r\nthree", 0, 9, {} },
        { "up keeps the column as far as the line goes", multi, "abc\r\nabcdef", 5, 5, 0,
            { key(VK_END), key(VK_UP), key(VK_END, both) }, "abc\r\nabcdef", 3, 11, {} },
        { "typing stops at the limit", single, "ab", 2, 2, 3, { typed("cd") }, "abc", 3, 3, { U, C, M } },
        { "an oversize paste is cut to the limit", single, "a", 1, 1, 4,
            { clipboard("12345"), key('V', control) }, "a123", 4, 4, { U, C, M } },
        { "a single line pastes up to the first line break", single, "x", 0, -1, 0,
            { clipboard("one\r\ntwo"), key('V', control) }, "one", 3, 3, { U, C } },
        { "a multi-line field pastes every line", multi, "x", 0, -1, 0,
            { clipboard("one\r\ntwo"), key('V', control) }, "one\r\ntwo", 8, 8, { U, C } },
        { "undo takes the typing back and redo brings it again", single, "ab", 2, 2, 0,
            { typed("cd"), key('Z', control), key('Z', control) }, "abcd", 4, 4, { U, C, U, C, U, C, U, C } },
        { "enter breaks the line with ES_WANTRETURN", multi | ES_WANTRETURN, "ab", 1, 1, 0, { key(VK_RETURN) },
            "a\r\nb", 3, 3, { U, C } },
        { "enter without ES_WANTRETURN is the dialog's", multi, "ab", 1, 1, 0, { key(VK_RETURN) }, "ab", 1, 1, {},
            true },
        { "ctrl+enter breaks the line without ES_WANTRETURN", multi, "ab", 1, 1, 0, { key(VK_RETURN, control) },
            "a\r\nb", 3, 3, { U, C } },
        { "enter on a single line is the dialog's", single, "ab", 1, 1, 0, { key(VK_RETURN) }, "ab", 1, 1, {}, true },
        { "tab is the dialog's", multi, "ab", 1, 1, 0, { key(VK_TAB) }, "ab", 0, 2, {} },
        { "ctrl+tab types a tab", multi, "ab", 1, 1, 0, { key(VK_TAB, control) }, "a\tb", 2, 2, { U, C } },
        { "backspace joins two lines", multi, "ab\r\ncd", 4, 4, 0, { key(VK_BACK) }, "abcd", 2, 2, { U, C } },
        { "shift+home selects to the line start", multi, "ab\r\ncd", 6, 6, 0, { key(VK_HOME, shift) }, "ab\r\ncd", 4,
            6, {} },
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // Picks the helper that matches the style, so a multi-line script also gets the taller
        // rectangle.
        HWND edit = (script.style & ES_MULTILINE) ? make_multiline(script.style, script.text)
                                                   : make(script.style, script.text);
        // A limit of 0 in the table means the field's default, so no message is sent.
        if (script.limit != 0)
            SendMessageA(edit, EM_LIMITTEXT, script.limit, 0);
        SetFocus(edit);
        // An end of -1 selects the whole text.
        SendMessageA(edit, EM_SETSEL, WPARAM(script.start), LPARAM(script.end));
        // Cleared after setup, so only the notifications the steps cause are compared.
        heard().clear();
        for (const Step& step : script.steps) {
            switch (step.kind) {
            case Step::Kind::Key: press_key(step.key, step.modifiers); break;
            case Step::Kind::Type: type_text(step.text); break;
            case Step::Kind::Clipboard: {
                const std::string text = step.text;
                // Queued with the keys so the clipboard changes at the point the script reaches.
                // The text is copied into the capture because the lambda runs later.
                platform::user::script::then([text] { put_on_clipboard(text); });
                break;
            }
            }
        }
        // The parent stands in for a dialog: keys go through IsDialogMessage first.
        dialog_test::run_dialog_script(parent);
        EXPECT_EQ(text(edit), script.bytes);
        EXPECT_EQ(selection(edit), std::make_pair(script.selection_start, script.selection_end));
        EXPECT_EQ(commands(edit), script.notifications);
        bool pressed_ok = false;
        // True if any WM_COMMAND with IDOK reached the parent, meaning the dialog handling took
        // the Enter key.
        for (const Heard& h : of(WM_COMMAND))
            pressed_ok = pressed_ok || LOWORD(h.wParam) == IDOK;
        EXPECT_EQ(pressed_ok, script.dialog_pressed_ok);
        DestroyWindow(edit);
    }
}

TEST_F(EditScriptTest, ClipboardTextIsTheCodePagesAsIconvHasIt)
{
    const std::string bytes = "\x80\xE4"; // euro sign, a-umlaut
    // Two iconv runs: cp1252 bytes to UTF-16LE, then that UTF-16 to cp1250. Together they give the
    // expected clipboard text and the expected bytes of the Central European field.
    const auto utf16 = test_support::run_tool({ "iconv", "-f", "CP1252", "-t", "UTF-16LE" }, bytes);
    ASSERT_EQ(utf16.exit_status, 0) << utf16.err;
    const auto in_1250 = test_support::run_tool({ "iconv", "-f", "UTF-16LE", "-t", "CP1250" }, utf16.out);
    ASSERT_EQ(in_1250.exit_status, 0) << in_1250.err;

    HWND edit = make(ES_AUTOHSCROLL, bytes.c_str());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_COPY, 0, 0);
    const std::u16string copied = clipboard_unicode();
    // Compares raw memory, two bytes per char16_t, with iconv's UTF-16LE output.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copied.data()), copied.size() * 2), utf16.out);

    // Back from the oracle's UTF-16, into a Western and a Central European field.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Two extra bytes for the UTF-16 terminator, zeroed below.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, utf16.out.size() + 2);
    auto* block = static_cast<char*>(GlobalLock(memory));
    std::memcpy(block, utf16.out.data(), utf16.out.size());
    std::memset(block + utf16.out.size(), 0, 2);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    HFONT central = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    HWND western = create("Edit", "", ES_AUTOHSCROLL, { 10, 50, 210, 74 }, 32);
    HWND polish = create("Edit", "", ES_AUTOHSCROLL, { 10, 80, 210, 104 }, 33);
    SendMessageA(polish, WM_SETFONT, reinterpret_cast<WPARAM>(central), FALSE);
    // With no CF_TEXT on the clipboard, each field converts the UTF-16 through its own font's code
    // page. The Western field gets back the original bytes, and the Central European one gets
    // iconv's cp1250 bytes.
    SendMessageA(western, WM_PASTE, 0, 0);
    SendMessageA(polish, WM_PASTE, 0, 0);
    EXPECT_EQ(text(western), bytes);
    EXPECT_EQ(text(polish), in_1250.out);
    DestroyWindow(polish);
    DeleteObject(central);
}

/// Queues menu steps for the context menu once it shows: the input that opens it is still on its
/// way when the script's next step runs.
void when_menu_opens(std::function<void()> steps)
{
    // The menu only shows after the input that opens it has been handled, so this step queues
    // itself again until a tracked menu exists, and only then runs the steps.
    platform::user::script::then([steps] {
        if (platform::user::tracked_menu() == nullptr)
            when_menu_opens(steps);
        else
            steps();
    });
}

TEST_F(EditScriptTest, TheContextMenuRunsTheEditingCommandsAndGreysWhatDoesNotApply)
{
    using platform::user::script::choose_menu_item;
    using platform::user::script::dismiss_menu;
    // The menu item ids are the message ids the items send. Their order matches the order of the
    // greyed vectors below.
    static constexpr UINT menu_commands[] = { WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, EM_SETSEL };
    std::vector<bool> greyed;
    // Wraps a step so that the greyed state of every item is read while the menu is open, before
    // the step chooses an item or closes the menu.
    auto read_then = [&](std::function<void()> next) {
        return [&greyed, next] {
            greyed.clear();
            for (UINT id : menu_commands)
                greyed.push_back((GetMenuState(platform::user::tracked_menu(), id, MF_BYCOMMAND) & MF_GRAYED) != 0);
            next();
        };
    };

    put_on_clipboard("pasted");
    HWND edit = make(ES_AUTOHSCROLL, "one two");
    click(edit, { 5, 8 }, platform::host::MouseButton::Right);
    when_menu_opens(read_then([] { choose_menu_item(EM_SETSEL); })); // Select all
    run_script();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(7)));
    // Nothing to undo and nothing selected yet.
    EXPECT_EQ(greyed, (std::vector<bool> { true, true, true, false, true, false }));

    // Shift+F10 opens the same menu from the keyboard.
    press_key(VK_F10, { .shift = true });
    when_menu_opens(read_then([] { choose_menu_item(WM_CUT); }));
    run_script();
    // Now all text is selected. Cut, copy and delete are enabled, and select all is greyed because
    // there is nothing more to select.
    EXPECT_EQ(greyed, (std::vector<bool> { true, false, false, false, false, true }));
    EXPECT_EQ(text(edit), "");
    EXPECT_EQ(clipboard_bytes(), "one two");

    // Advances the clock so this right click is not paired with the earlier one as a double click.
    platform::base::advance_virtual_clock(1000);
    click(edit, { 5, 8 }, platform::host::MouseButton::Right);
    when_menu_opens([] { choose_menu_item(WM_UNDO); });
    run_script();
    EXPECT_EQ(text(edit), "one two");

    // A password is never copied: Cut and Copy are grey even with all of it selected.
    DestroyWindow(edit);
    HWND secret = make(ES_AUTOHSCROLL | ES_PASSWORD, "secret");
    SendMessageA(secret, EM_SETSEL, 0, -1);
    platform::base::advance_virtual_clock(1000);
    click(secret, { 5, 8 }, platform::host::MouseButton::Right);
    when_menu_opens(read_then([] { dismiss_menu(); }));
    run_script();
    // Cut and copy are greyed for the password field, delete stays enabled, and select all is
    // greyed because everything is already selected.
    EXPECT_EQ(greyed, (std::vector<bool> { true, true, true, false, false, true }));
    EXPECT_EQ(text(secret), "secret"); // the dialog still reads it
    // The field's default password character is '*'.
    EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    // Setting the password character to 0 turns the mask off, and copying then works.
    SendMessageA(secret, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(SendMessageA(secret, EM_GETPASSWORDCHAR, 0, 0), 0);
    SendMessageA(secret, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard_bytes(), "secret");
}

TEST_F(EditScriptTest, MultiLineFieldsWrapAtTheFormattingRectangleAndAnswerLineQueries)
{
    std::string words;
    // 30 words of the form "wordN ", enough to wrap over several lines in a 200-pixel field.
    for (int i = 0; i < 30; ++i)
        words += "word" + std::to_string(i) + " ";
    HWND edit = make_multiline(0, words.c_str());
    const auto lines = SendMessageA(edit, EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(lines, 2);
    // The lines cover the text in order; each reads back through EM_GETLINE.
    std::string joined;
    for (LRESULT line = 0; line < lines; ++line) {
        SCOPED_TRACE(line);
        const auto index = SendMessageA(edit, EM_LINEINDEX, WPARAM(line), 0);
        const auto length = SendMessageA(edit, EM_LINELENGTH, WPARAM(index), 0);
        // Each line must start where the text read so far ends, so the wrapped blanks belong to a
        // line and no byte falls between lines.
        EXPECT_EQ(index, LRESULT(joined.size()));
        EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, WPARAM(index), 0), line);
        char buffer[256] = {};
        const WORD size = sizeof buffer;
        // EM_GETLINE reads the buffer size from the first WORD of the buffer. It returns the count
        // copied without a NUL, hence the append by length.
        std::memcpy(buffer, &size, sizeof size);
        ASSERT_EQ(SendMessageA(edit, EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(buffer)), length);
        joined.append(buffer, std::size_t(length));
        const LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, WPARAM(index), 0);
        // EM_CHARFROMPOS answers with the character index in the low word and the line in the high
        // word.
        EXPECT_EQ(SendMessageA(edit, EM_CHARFROMPOS, 0, at), MAKELONG(WORD(index), WORD(line)));
    }
    EXPECT_EQ(joined, words);
    // A line number past the last line gives -1.
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, WPARAM(lines), 0), -1);

    // A narrower formatting rectangle wraps into more lines and is reported back.
    RECT narrow { 4, 2, 100, 90 };
    // EM_SETRECTNP sets the formatting rectangle without a redraw. The line count is recomputed
    // anyway.
    SendMessageA(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&narrow));
    RECT reported {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&reported));
    EXPECT_EQ(reported.left, 4);
    EXPECT_EQ(reported.right, 100);
    EXPECT_GT(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), lines);
    EXPECT_EQ(SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0))), 4);

    // Horizontal scrolling turns wrapping off; a single line ignores EM_SETRECT.
    HWND wide = make_multiline(WS_HSCROLL, words.c_str(), { 10, 120, 210, 200 });
    // The whole text stays on one line.
    EXPECT_EQ(SendMessageA(wide, EM_GETLINECOUNT, 0, 0), 1);
    HWND single = make(ES_AUTOHSCROLL, "x");
    RECT before {};
    SendMessageA(single, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&before));
    SendMessageA(single, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&narrow));
    SendMessageA(single, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&reported));
    // The single-line field kept its formatting rectangle.
    EXPECT_EQ(reported.left, before.left);
    EXPECT_EQ(reported.right, before.right);
}

TEST_F(EditScriptTest, ScrollingFollowsTheCaretTheBarAndTheWheel)
{
    std::string text;
    // 30 lines, each ending in CR LF, so the field holds 31 lines and the last one is empty.
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    HWND edit = make_multiline(WS_VSCROLL, text.c_str());
    RECT rect {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // Number of whole lines that fit, found by integer division of the formatting height by the
    // line height.
    const int visible = int(rect.bottom - rect.top) / line_height(edit);
    ASSERT_GT(visible, 2);
    ASSERT_LT(visible, 30);

    SetFocus(edit);
    press_key(VK_END, { .control = true });
    run_script();
    EXPECT_EQ(first_visible(edit), 30 - visible + 1); // the empty last line shows at the bottom
    // The scroll bar's position follows the first visible line.
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), first_visible(edit));

    heard().clear();
    SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(first_visible(edit), 0);
    SendMessageA(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(first_visible(edit), visible);
    // Each WM_VSCROLL that scrolls sends one EN_VSCROLL.
    EXPECT_EQ(commands(edit), (std::vector<WORD> { EN_VSCROLL, EN_VSCROLL }));
    // lParam -2 scrolls two lines back. A multi-line field answers TRUE.
    EXPECT_TRUE(SendMessageA(edit, EM_LINESCROLL, 0, -2));
    EXPECT_EQ(first_visible(edit), visible - 2);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), visible - 2);

    heard().clear();
    platform::user::script::wheel(edit, { 20, 20 }, -1);
    run_script();
    // One wheel notch down scrolls three lines: visible - 2 + 3 = visible + 1.
    EXPECT_EQ(first_visible(edit), visible + 1);
    EXPECT_EQ(commands(edit), std::vector<WORD> { EN_VSCROLL });

    // Page keys move the caret by the lines in view.
    SendMessageA(edit, EM_SETSEL, 0, 0);
    press_key(VK_NEXT);
    run_script();
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, WPARAM(-1), 0), visible);
    // A single-line field refuses EM_LINESCROLL.
    EXPECT_FALSE(SendMessageA(make(ES_AUTOHSCROLL, "x"), EM_LINESCROLL, 0, 1));
}

TEST_F(EditScriptTest, DoubleClicksSelectWordsAndDragsBeyondTheEdgeScrollOnTheClock)
{
    std::string text = "alpha beta gamma\r\n";
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    HWND edit = make_multiline(0, text.c_str());
    const LRESULT beta = SendMessageA(edit, EM_POSFROMCHAR, 7, 0);
    // The point is 2 pixels below the top of character 7, inside "beta".
    double_click(edit, { SHORT(LOWORD(beta)), SHORT(HIWORD(beta)) + 2 });
    run_script();
    // A double click selects the word together with its trailing blank, bytes 6 up to 11.
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(6), DWORD(11))); // "beta "

    RECT client;
    GetClientRect(edit, &client);
    RECT rect {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    const int visible = int(rect.bottom - rect.top) / line_height(edit);
    // Advances the clock so the press below starts a new selection and does not make a triple
    // click.
    platform::base::advance_virtual_clock(1000);
    press(edit, { 5, 5 });
    move_mouse(edit, { 5, client.bottom + 10 });
    run_script();
    // The first visible line once the pointer has moved below the bottom edge. The ticks are
    // counted from here.
    const LRESULT held = first_visible(edit);
    // Each 100-unit tick scrolls one line while the button is held outside the field, so five
    // ticks scroll five lines.
    for (int tick = 0; tick < 5; ++tick) {
        platform::base::advance_virtual_clock(100);
        pump();
    }
    EXPECT_EQ(first_visible(edit), held + 5);
    release(edit, { 5, client.bottom + 10 });
    run_script();
    EXPECT_EQ(GetCapture(), nullptr);
    const auto [start, end] = selection(edit);
    EXPECT_EQ(start, 0u);
    // The selection ends on the last visible line, the one nearest the pointer below the field.
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, end, 0), held + 5 + visible - 1);
    // Once released, the clock moves nothing.
    platform::base::advance_virtual_clock(500);
    pump();
    EXPECT_EQ(first_visible(edit), held + 5);
}

TEST_F(EditScriptTest, ADragAfterADoubleClickExtendsTheSelectionByWholeWords)
{
    // Words "alpha " 0..6, "beta " 6..11, "gamma " 11..17, "delta" 17..22.
    HWND edit = make(ES_AUTOHSCROLL, "alpha beta gamma delta");
    // A point 2 pixels right of and 4 below the character's top-left corner, inside that
    // character.
    auto inside = [edit](WPARAM position) {
        const LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, position, 0);
        return POINT { SHORT(LOWORD(at)) + 2, SHORT(HIWORD(at)) + 4 };
    };
    press(edit, inside(7));
    release(edit, inside(7));
    // The second press right after a press and release is a double click, and dragging from it
    // extends by words. Moving into "gamma" gives 6..17.
    press(edit, inside(7));
    move_mouse(edit, inside(13));
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(6), DWORD(17)));
    // Back before the first word, the selection keeps that word and grows to the left.
    move_mouse(edit, inside(2));
    release(edit, inside(2));
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(11)));
    EXPECT_EQ(GetCapture(), nullptr);
    press_key(VK_RIGHT, { .shift = true }); // the caret is at the start
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(1), DWORD(11)));

    // The next plain drag selects by characters again.
    platform::base::advance_virtual_clock(1000);
    press(edit, inside(2));
    move_mouse(edit, inside(8));
    release(edit, inside(8));
    run_script();
    const auto [start, end] = selection(edit);
    EXPECT_EQ(start, 2u);
    // A plain drag ends at whichever character boundary lies nearer the pointer, 8 or 9.
    EXPECT_GE(end, 8u);
    EXPECT_LE(end, 9u);
}

TEST_F(EditScriptTest, TabsReachTheNextStopEveryEightAverageCharacters)
{
    HDC screen = GetDC(nullptr);
    // Measures the field's font on a screen DC and puts the previous font back before releasing
    // the DC.
    HGDIOBJ previous = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics {};
    GetTextMetricsA(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // One tab stop is eight average character widths.
    const int stop = 8 * metrics.tmAveCharWidth;

    struct Case {
        DWORD style;
        const char* text;
        WPARAM position;
        int stops; ///< where the position is drawn, in tab stops from the line start
    };
    // The position is the character after the tabs. In "xyz\r\n\tb", 6 is the "b" on the second
    // line, one stop from that line's start.
    const Case cases[] = {
        { ES_AUTOHSCROLL, "a\tb", 2, 1 },
        { ES_MULTILINE, "a\tb", 2, 1 },
        { ES_MULTILINE, "\t\tb", 2, 2 },
        { ES_MULTILINE, "xyz\r\n\tb", 6, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HWND edit = create("Edit", c.text, WS_BORDER | c.style, { 10, 10, 210, 60 }, 41);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        RECT formatting {};
        SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
        EXPECT_EQ(SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, c.position, 0))), formatting.left + c.stops * stop);
        DestroyWindow(edit);
    }

    // The gap stays blank and the text after it is drawn at the stop; selected, the gap is
    // highlighted with the text.
    HWND edit = make_multiline(0, "a\tb\r\nc");
    RECT formatting {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
    const int left = formatting.left;
    const int height = line_height(edit);
    const int a_end = SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 1, 0)));
    const COLORREF paper = GetSysColor(COLOR_WINDOW);
    pump();
    {
        Snapshot shown(edit);
        // From just after "a" to just before the stop, the line shows only the window colour.
        EXPECT_EQ(shown.count_other(edit, { a_end + 1, 0, left + stop - 1, height }, paper), 0);
        // Ink begins at the stop, where "b" is drawn.
        EXPECT_GT(shown.count_other(edit, { left + stop, 0, left + stop + 8, height }, paper), 0);
    }
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, 3);
    pump();
    Snapshot selected(edit);
    // With "a", the tab and "b" selected, a pixel just left of the stop, inside the tab's gap, is
    // highlighted.
    EXPECT_EQ(selected.at(edit, left + stop - 2, height / 2), GetSysColor(COLOR_HIGHLIGHT));

    // A password shows a tab as one more password character.
    HWND secret = make(ES_AUTOHSCROLL | ES_PASSWORD, "a\tb");
    auto x_of = [secret](WPARAM position) { return SHORT(LOWORD(SendMessageA(secret, EM_POSFROMCHAR, position, 0))); };
    // A tab is drawn as one password character, so two characters span twice the width of one.
    EXPECT_EQ(x_of(2) - x_of(0), 2 * (x_of(1) - x_of(0)));
}

/// Types text at the caret; "\r" presses Enter.
void type_lines(const std::string& input)
{
    for (char c : input) {
        // Keys here go through run_script without dialog handling, so Enter reaches the edit even
        // without ES_WANTRETURN.
        if (c == '\r')
            press_key(VK_RETURN);
        else
            type_text(std::string(1, c).c_str());
    }
}

TEST_F(EditScriptTest, WithoutAutoVScrollInputStopsAtTheLastVisibleLine)
{
    RECT rect {};
    HWND probe = make_multiline(0, "1\r\n2");
    SendMessageA(probe, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    const int visible = int(rect.bottom - rect.top) / line_height(probe);
    ASSERT_GT(visible, 1);
    DestroyWindow(probe);

    // One numbered line more than fits, and the bytes the field keeps of it.
    std::string numbered;
    // The numbers 1 to visible + 1 separated by "\r", which type_lines turns into Enter presses.
    for (int line = 1; line <= visible + 1; ++line)
        numbered += (line > 1 ? "\r" : "") + std::to_string(line);
    std::string all_lines = numbered;
    // Inserts a "\n" after each "\r" to give the bytes a field keeps when every Enter is taken.
    // The search resumes at at + 2 to skip the inserted "\n". With visible 3 it gives
    // "1\r\n2\r\n3\r\n4".
    for (std::size_t at = all_lines.find('\r'); at != std::string::npos; at = all_lines.find('\r', at + 2))
        all_lines.insert(at + 1, "\n");
    // The last Enter is refused, so the last number joins the line before.
    std::string last_break_refused = all_lines;
    last_break_refused.erase(last_break_refused.rfind("\r\n"), 2);
    // visible - 1 line ends make exactly visible lines, the last of them empty.
    std::string empty_lines;
    for (int line = 1; line < visible; ++line)
        empty_lines += "\r\n";
    const std::string too_many_lines = empty_lines + "\r\n"; // one line more than fits

    struct Case {
        const char* name;
        DWORD style;
        std::string initial;
        std::string input;
        std::optional<std::string> bytes; ///< none: only the initial text is checked
        LRESULT lines;
        bool refused;
    };
    // In the last case the program set visible + 1 lines, which is allowed. The "x" goes onto the
    // last line, and only the Enter that would add a line is refused.
    const Case cases[] = {
        { "no line past the bottom", 0, "", numbered, last_break_refused, visible, true },
        { "ES_AUTOVSCROLL scrolls to the caret", ES_AUTOVSCROLL, "", numbered, all_lines, visible + 1, false },
        { "a vertical bar scrolls like ES_AUTOVSCROLL", WS_VSCROLL, "", numbered, all_lines, visible + 1, false },
        { "a wrap past the bottom is refused like a break", 0, empty_lines,
            "www www www www www www www www www www www www www www www www www", std::nullopt, visible, true },
        { "program text past the bottom takes what adds no line", 0, too_many_lines, "x\r",
            too_many_lines + "x", visible + 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = make_multiline(c.style, c.initial.c_str());
        SetFocus(edit);
        // Puts the caret at the end of the initial text, so typing always adds at the bottom.
        SendMessageA(edit, EM_SETSEL, WPARAM(c.initial.size()), LPARAM(c.initial.size()));
        heard().clear();
        const int beeps = platform::user::headless_host().beeps();
        type_lines(c.input);
        run_script();
        if (c.bytes) {
            EXPECT_EQ(text(edit), *c.bytes);
        }
        EXPECT_EQ(text(edit).substr(0, c.initial.size()), c.initial);
        EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), c.lines);
        const std::vector<WORD> codes = commands(edit);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT) > 0, c.refused);
        // A refusal both sends EN_MAXTEXT and beeps.
        EXPECT_EQ(platform::user::headless_host().beeps() > beeps, c.refused);
        // Whatever was refused, the caret's line stays within the visible lines.
        const LRESULT caret_line = SendMessageA(edit, EM_LINEFROMCHAR, WPARAM(-1), 0);
        EXPECT_GE(caret_line, first_visible(edit));
        EXPECT_LT(caret_line, first_visible(edit) + visible);
        DestroyWindow(edit);
    }
}

TEST_F(EditScriptTest, ASelectionAcrossLinesIsHighlightedOnEachLine)
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    HWND edit = make_multiline(0, "first line\r\nsecond line\r\nthird line");
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 6, 18); // "line" of the first line to "second" of the next
    pump();
    const int height = line_height(edit);
    Snapshot shown(edit);
    const int first = SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 6, 0)));
    EXPECT_EQ(shown.count(edit, { 0, 0, first - 1, height }, highlight), 0); // "first " stays plain
    EXPECT_GT(shown.count(edit, { first, 0, first + 20, height }, highlight), 0);
    EXPECT_GT(shown.count(edit, { 0, height, 30, 2 * height }, highlight), 0);
    // The third line lies outside the selection and shows no highlight.
    EXPECT_EQ(shown.count(edit, { 0, 2 * height, 150, 3 * height }, highlight), 0);
    // Writes an image of the parent for inspection. The result is not checked.
    RenderToPng(parent, test_support::artifact_path("edit-multiline-selection.png").c_str());
}

TEST_F(EditScriptTest, AColourAnswerMayCollapseTheSelectionWhilePainting)
{
    // Framework fields reset a dialog's select-all in their first colour answer.
    bool first = true;
    HWND edit = make(ES_AUTOHSCROLL, "a text much longer than the field is wide, so that it scrolls");
    // The first WM_CTLCOLOREDIT, sent while the field paints, collapses the selection and scrolls
    // the caret back into view.
    answer() = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CTLCOLOREDIT && first) {
            first = false;
            SendMessageA(reinterpret_cast<HWND>(lParam), EM_SETSEL, 0, 0);
            SendMessageA(reinterpret_cast<HWND>(lParam), EM_SCROLLCARET, 0, 0);
        }
        return std::nullopt;
    };
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // For a single-line field this is the first visible character. Selecting all scrolled to the
    // caret at the end, so it is above 0.
    ASSERT_GT(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0); // scrolled to the caret at the end
    pump();
    EXPECT_FALSE(first);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(0)));
    // The scroll made inside the colour answer took effect.
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // The paint used the selection left by the colour answer, so no highlight shows.
    EXPECT_FALSE(shows(edit, { 0, 0, 190, 16 }, GetSysColor(COLOR_HIGHLIGHT)));
}

TEST_F(EditScriptTest, ProgramTextNotifiesOnlyOnSingleLines)
{
    struct Case {
        DWORD style;
        std::vector<WORD> expected;
    };
    // A program's SetWindowTextA sends EN_UPDATE and EN_CHANGE in a single-line field and nothing
    // in a multi-line one.
    const Case cases[] = {
        { ES_AUTOHSCROLL, { EN_UPDATE, EN_CHANGE } },
        { ES_MULTILINE, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND edit = create("Edit", "", c.style, { 10, 10, 210, 60 }, 41);
        heard().clear();
        SetWindowTextA(edit, "new");
        EXPECT_EQ(commands(edit), c.expected);
        DestroyWindow(edit);
    }
}

/// A subclass that takes a 6-pixel band of the client area for a frame of its own.
LRESULT framed_edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lets edit_proc compute its client area first, then takes 6 pixels off each side of the
    // rectangle it left and returns edit_proc's result.
    if (message == WM_NCCALCSIZE) {
        LRESULT result = platform::controls::edit_proc(hwnd, message, wParam, lParam);
        RECT* r = reinterpret_cast<RECT*>(lParam);
        InflateRect(r, -6, -6);
        return result;
    }
    // All other messages go to the edit procedure unchanged.
    return platform::controls::edit_proc(hwnd, message, wParam, lParam);
}

TEST_F(EditScriptTest, ASubclassCanShrinkTheClientAreaAndTheTextFollows)
{
    HWND edit = make_multiline(0, "text");
    RECT before {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&before));
    // Subclasses the edit by replacing its window procedure.
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(framed_edit_proc));
    // SWP_FRAMECHANGED sends a new WM_NCCALCSIZE without moving or resizing the window.
    SetWindowPos(edit, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    RECT after {};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&after));
    // 6 pixels off each side make the formatting rectangle 12 pixels narrower and 12 pixels
    // shorter than before.
    EXPECT_EQ(after.right - after.left, before.right - before.left - 12);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top - 12);
}

} // namespace

} // namespace edit_test
} // namespace
