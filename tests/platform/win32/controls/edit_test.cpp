#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/controls/edit.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/virtual_keys.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/run_tool.h"

namespace {

using namespace control_test;
using platform::host::Modifiers;
using platform::user::script::click;
using platform::user::script::move_mouse;
using platform::user::script::press_key;
using platform::user::script::type_text;

class EditTest : public ControlTest {
protected:
    HWND make(DWORD style = ES_AUTOHSCROLL, const char* text = "")
    {
        HWND edit = create("Edit", text, WS_BORDER | style, { 10, 10, 210, 34 }, 31);
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        heard().clear();
        return edit;
    }

    static std::string text(HWND edit)
    {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }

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
    const std::vector<WORD> expected = { EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
        EN_KILLFOCUS };
    EXPECT_EQ(commands(edit), expected);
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
        DestroyWindow(edit);
    }
}

TEST_F(EditTest, ClicksPlaceTheCaretAndDragsOrShiftClicksSelect)
{
    HWND edit = make(ES_AUTOHSCROLL, "abcdef");
    click(edit, { 150, 8 });
    run_script();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(6), DWORD(6)));
    click(edit, { 0, 8 }, platform::host::MouseButton::Left, { .shift = true });
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(6)));

    platform::base::advance_virtual_clock(1000);
    press(edit, { 0, 8 });
    move_mouse(edit, { 300, 8 }); // past the right edge while the edit holds the capture
    release(edit, { 300, 8 });
    run_script();
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(6)));
    EXPECT_EQ(GetCapture(), nullptr);

    // The caret follows the pointer between characters: halfway through a drag it is inside.
    platform::base::advance_virtual_clock(1000);
    POINT end_of_c {};
    SendMessageA(edit, EM_SETSEL, 3, 3);
    GetCaretPos(&end_of_c);
    click(edit, { end_of_c.x + 1, 8 });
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
    const std::vector<WORD> expected = { EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT };
    EXPECT_EQ(commands(edit), expected);
    // The program is not limited.
    SetWindowTextA(edit, "longer text");
    EXPECT_EQ(text(edit), "longer text");
}

TEST_F(EditTest, WithoutAutoScrollTypingStopsAtTheWidth)
{
    HWND edit = make(0);
    SetFocus(edit);
    type_text(std::string(100, 'W').c_str());
    run_script();
    const std::string kept = text(edit);
    EXPECT_GT(kept.size(), 3u);
    EXPECT_LT(kept.size(), 100u);
}

TEST_F(EditTest, ProgramChangesNotifyAndSurviveAParentThatRewritesTheText)
{
    HWND edit = make();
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
    EXPECT_EQ(text(edit), "ABC");
    EXPECT_EQ(commands(edit), (std::vector<WORD> { EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE }));

    heard().clear();
    SendMessageA(edit, EM_SETSEL, 1, 2);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xy"));
    EXPECT_EQ(text(edit), "AXYC");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(0), DWORD(0))); // the rewrite reset it
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0) == FALSE);
    answer() = nullptr;
    SendMessageA(edit, EM_SETSEL, 4, 4);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("!"));
    EXPECT_EQ(text(edit), "AXYC!");
    EXPECT_EQ(selection(edit), std::make_pair(DWORD(5), DWORD(5)));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, TypedCharactersAreStoredInTheCodePageOfTheFont)
{
    // What Python's codecs make of the typed Windows-1252 bytes in Windows-1250.
    const std::string typed = "\xE4\xF1\x8A\x9F\x80";
    const auto oracle = test_support::run_tool({ "/usr/bin/python3", "-c",
        "import sys; sys.stdout.buffer.write(bytes.fromhex(sys.argv[1]).decode('cp1252').encode('cp1250', "
        "'replace'))",
        "E4F18A9F80" });
    ASSERT_EQ(oracle.exit_status, 0) << oracle.err;

    HFONT central = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, EASTEUROPE_CHARSET, 0, 0, 0, 0, "Arial");
    HWND edit = make();
    HWND plain = create("Edit", "", ES_AUTOHSCROLL, { 10, 50, 210, 74 }, 32);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(central), FALSE);
    SetFocus(edit);
    type_text(typed.c_str());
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
    EXPECT_FALSE(of(WM_CTLCOLORSTATIC).empty());
    EXPECT_TRUE(of(WM_CTLCOLOREDIT).empty());

    heard().clear();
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
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(keeps, EM_SETSEL, 0, -1);
    RECT area { 2, 0, 20, 14 };
    pump();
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
    if (!OpenClipboard(nullptr))
        return "(not open)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::u16string clipboard_unicode()
{
    std::u16string text;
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
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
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
    SendMessageA(edit, EM_SETSEL, 1, 3);
    press_key('C', { .control = true });
    run_script();
    EXPECT_EQ(clipboard_bytes(), "\x80\xE4");
    EXPECT_EQ(clipboard_unicode(), u"\u20AC\u00E4");

    // Shift+Del cuts, Shift+Ins and Ctrl+V paste at the caret.
    press_key(VK_DELETE, { .shift = true });
    press_key(VK_END);
    press_key(VK_INSERT, { .shift = true });
    press_key('V', { .control = true });
    run_script();
    EXPECT_EQ(text(edit), "az\x80\xE4\x80\xE4");

    // A single line takes a pasted text up to its first line break.
    put_on_clipboard("one\r\ntwo");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_PASTE, 0, 0);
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
    const int star_ink = shown.count_other(stars, { 0, 0, 100, 20 }, paper);
    EXPECT_GT(star_ink, 0);
    EXPECT_EQ(shown.count_other(secret, { 0, 0, 100, 20 }, paper), star_ink);

    HWND fixed = create("Edit", "fixed", ES_AUTOHSCROLL | ES_READONLY, { 10, 80, 210, 104 }, 34);
    SendMessageA(fixed, EM_SETSEL, 0, -1);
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
    EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
    SetFocus(edit);
    press_key(VK_END);
    type_text(" one");
    press_key('Z', { .control = true });
    run_script();
    EXPECT_EQ(text(edit), "start");
    heard().clear();
    press_key('Z', { .control = true });
    run_script();
    EXPECT_EQ(text(edit), "start one");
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
    for (WPARAM i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, i, 0);
        ASSERT_NE(at, -1);
        int x = SHORT(LOWORD(at));
        EXPECT_GT(x, previous);
        EXPECT_EQ(SHORT(HIWORD(at)), formatting.top);
        EXPECT_EQ(LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(WORD(x), 2))), i);
        previous = x;
    }
    EXPECT_EQ(SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0))), formatting.left);
    EXPECT_EQ(SendMessageA(edit, EM_POSFROMCHAR, 8, 0), -1);
    EXPECT_EQ(LOWORD(SendMessageA(edit, EM_CHARFROMPOS, 0, MAKELPARAM(190, 2))), 8);

    SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(10, 20));
    EXPECT_EQ(SendMessageA(edit, EM_GETMARGINS, 0, 0), MAKELONG(10, 20));
    EXPECT_EQ(SHORT(LOWORD(SendMessageA(edit, EM_POSFROMCHAR, 0, 0))), 10);
    RECT client;
    GetClientRect(edit, &client);
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&formatting));
    EXPECT_EQ(formatting.left, 10);
    EXPECT_EQ(formatting.right, client.right - 20);
}

} // namespace
