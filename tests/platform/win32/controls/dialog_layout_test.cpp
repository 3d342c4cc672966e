/*
 * Builds one dialog from an extended template that holds each standard control class, then checks
 * four things: where every control lands in pixels, that each child already has the dialog font
 * when WM_INITDIALOG arrives, how keys move the focus and send commands, and how the default push
 * button follows the focus. SetUp switches to the virtual clock, registers the classes, resets the
 * shared log, writes the template into m_words, creates the modeless dialog and runs the pending
 * script. The dialog procedure writes into log() and the tests read it back. Tests within one
 * fixture run on a dialog whose state earlier steps have changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/controls/button.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/standard_classes.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "tests/platform/win32/user/dialog_script.h"
#include "tests/platform/win32/user/dialog_template_writer.h"
#include "tests/support/artifact_path.h"
#include "tests/support/headless/headless_render.h"

namespace {
namespace dialog_layout_test {
namespace {

using namespace dialog_test;
using namespace platform::user;
using platform::host::Modifiers;

// One WM_COMMAND the dialog procedure kept, reduced to the control id from the low word of wParam.
struct Command {
    int id;
};

// Shared record of what the dialog procedure saw. It is reset in SetUp before the dialog exists,
// because WM_INITDIALOG writes to it during CreateDialogIndirectParamA.
struct Log {
    std::vector<Command> commands;
    /// Controls whose font was not the dialog's when WM_INITDIALOG arrived.
    std::vector<int> without_font;
    // Set once WM_INITDIALOG has run, so a test can tell an empty without_font list from a
    // procedure that was never called.
    bool initialized = false;
};

// A function-local static, so the capture-free dialog procedure and the tests reach the same Log;
// it outlives each test, which is why SetUp assigns a fresh one.
Log& log()
{
    static Log instance;
    return instance;
}

// Returns TRUE only for the two messages it handles. Everything else gets FALSE and goes to the
// dialog manager's default handling.
INT_PTR layout_dialog_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    // WM_INITDIALOG is sent after every template item has been created, so all children can be
    // inspected here.
    if (message == WM_INITDIALOG) {
        log().initialized = true;
        // The dialog's own font, as set from the DS_SETFONT template. Each child's WM_GETFONT
        // answer is compared with it, and any mismatch is recorded by control id; the unnamed
        // static reports -1.
        const LRESULT font = SendMessageA(hwnd, WM_GETFONT, 0, 0);
        for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (SendMessageA(child, WM_GETFONT, 0, 0) != font)
                log().without_font.push_back(GetDlgCtrlID(child));
        // TRUE asks the dialog manager to give the focus to the first tab stop. The layout test
        // relies on this when it expects edit 101 to be focused with all of its text selected.
        return TRUE;
    }
    // Clicks and the dialog's own commands; the edits' focus notifications are not of interest.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // BN_CLICKED is notification code zero, so IDOK and IDCANCEL commands that the dialog
        // manager raises for Enter and Escape also pass the filter above and are recorded here.
        log().commands.push_back({ LOWORD(wParam) });
        return TRUE;
    }
    // FALSE leaves every other message, including the edits' EN_SETFOCUS and EN_KILLFOCUS
    // notifications, to the default dialog handling.
    return FALSE;
}

/// One template with every standard control class the layer has, in the order Tab visits them.
DialogSpec every_control()
{
    DialogSpec spec;
    // DS_SETFONT makes the template carry a font for the dialog and its children. WS_VISIBLE shows
    // the dialog without a ShowWindow call.
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    spec.x = 20;
    spec.y = 20;
    // The size is in dialog units. With 6 x 13 base units the client area becomes 260 * 6 / 4 =
    // 390 by 180 * 13 / 8 = 292.5, which rounds to 293 pixels; the layout test checks exactly
    // these numbers.
    spec.cx = 260;
    spec.cy = 180;
    spec.title = "Every control";
    // Shared child style. The edit with id 102 leaves it out and uses WS_CHILD alone, so it is
    // created hidden and the Tab cases can check that it is skipped.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Each item is style, x, y, cx, cy, id, class and text. The expected table in the layout test
    // shows that ordinal 0x80 comes out as Button, 0x81 as Edit and 0x82 as Static. WS_GROUP
    // starts each radio, check-box, tab-control and push-button group that arrow keys and Tab move
    // between.
    spec.items = {
        { child | SS_LEFT, 7, 9, 40, 8, -1, WORD(0x82), "&Name:" },
        { child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 7, 120, 14, 101, WORD(0x81), "Probe text" },
        { child | BS_GROUPBOX, 7, 26, 120, 64, -16216, WORD(0x80), "Options" },
        { child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 38, 60, 10, 201, WORD(0x80), "&Left" },
        { child | BS_AUTORADIOBUTTON, 14, 50, 60, 10, 202, WORD(0x80), "&Middle" },
        { child | BS_AUTORADIOBUTTON | WS_DISABLED, 14, 62, 60, 10, 203, WORD(0x80), "&Right" },
        { child | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 14, 75, 80, 10, 301, WORD(0x80), "&Wrap lines" },
        { child | BS_AUTO3STATE | WS_TABSTOP, 135, 30, 60, 10, 302, WORD(0x80), "&Bold" },
        { WS_CHILD | WS_TABSTOP, 135, 44, 60, 14, 102, WORD(0x81), "hidden" },
        { child | WS_TABSTOP | WS_GROUP, 135, 62, 118, 40, 401, std::string("SysTabControl32"), "" },
        { child | SS_CENTER, 7, 98, 120, 8, 501, WORD(0x82), "Centred text" },
        { child | SS_RIGHT, 7, 114, 40, 8, 502, WORD(0x82), "&Zoom:" },
        { child | WS_TABSTOP | WS_BORDER, 50, 112, 40, 14, 103, WORD(0x81), "100" },
        { child | WS_TABSTOP | WS_GROUP, 93, 142, 50, 14, 601, WORD(0x80), "&Apply" },
        { child | WS_TABSTOP | BS_DEFPUSHBUTTON, 148, 142, 50, 14, IDOK, WORD(0x80), "OK" },
        { child | WS_TABSTOP, 203, 142, 50, 14, IDCANCEL, WORD(0x80), "Cancel" },
        { child | CCS_NORESIZE, 0, 166, 260, 14, 701, std::string("msctls_statusbar32"), "Ready" },
    };
    return spec;
}

class DialogLayoutTest : public testing::Test {
protected:
    // Each test gets a newly created dialog. Nothing carries over from one test to the next except
    // through log(), which is reset here.
    void SetUp() override
    {
        // From here on, time comes from the virtual clock and not from real time. TearDown
        // switches back.
        platform::base::use_virtual_clock(1'000'000, 1'700'000'000'000);
        platform::controls::register_standard_classes();
        // Must happen before the dialog is created, because WM_INITDIALOG writes into the log
        // during creation.
        log() = {};
        // The template words are stored in a member so the buffer stays alive for the fixture's
        // lifetime; as_template only points into it.
        m_words = TemplateWriter(TemplateForm::Extended).write(every_control());
        dialog = CreateDialogIndirectParamA(nullptr, as_template(m_words), nullptr, layout_dialog_proc, 0);
        ASSERT_NE(dialog, nullptr);
        // Processes what creation queued, such as focus and paint, so each test starts from a
        // settled dialog.
        run_dialog_script(dialog);
    }

    void TearDown() override
    {
        // Destroys the dialog only if it still exists.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        MSG msg;
        // Dispatches whatever is still queued so that no message reaches the next test after the
        // windows are gone.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        platform::base::use_real_clock();
    }

    HWND item(int id) const { return GetDlgItem(dialog, id); }

    // BS_TYPEMASK isolates the button type, so the result tells BS_PUSHBUTTON from
    // BS_DEFPUSHBUTTON whatever other style bits are set.
    DWORD button_type(int id) const { return DWORD(GetWindowLongA(item(id), GWL_STYLE)) & BS_TYPEMASK; }

    HWND dialog = nullptr;

private:
    // The words of the extended template that the dialog was created from.
    std::vector<DWORD> m_words;
};

TEST_F(DialogLayoutTest, ControlsSitAtTheirDialogUnitsInTemplateOrder)
{
    // "MS Shell Dlg" at 8 points on the project's 96 DPI screen measures 6 x 13 pixels per base
    // unit; every rectangle below follows from x * 6 / 4 and y * 13 / 8, rounded to nearest.
    const SIZE units = dialog_base_units(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    EXPECT_EQ(units.cx, 6);
    EXPECT_EQ(units.cy, 13);
    RECT client;
    GetClientRect(dialog, &client);
    // 260 dialog units * 6 / 4 = 390 pixels.
    EXPECT_EQ(client.right, 390);
    // 180 * 13 / 8 = 292.5, rounded to 293.
    EXPECT_EQ(client.bottom, 293);

    struct Expected {
        int id;
        const char* window_class;
        RECT rect;
    };
    // Worked example: edit 101 at x 50, y 7, cx 120, cy 14 gives left 50 * 6 / 4 = 75, top 7 * 13
    // / 8 = 11.375, which rounds to 11, right 170 * 6 / 4 = 255, and bottom 21 * 13 / 8 = 34.125,
    // which rounds to 34. The status bar's top 166 * 13 / 8 = 269.75 rounds to 270.
    const Expected expected[] = {
        { -1, "Static", { 11, 15, 71, 28 } },
        { 101, "Edit", { 75, 11, 255, 34 } },
        { -16216, "Button", { 11, 42, 191, 146 } },
        { 201, "Button", { 21, 62, 111, 78 } },
        { 202, "Button", { 21, 81, 111, 97 } },
        { 203, "Button", { 21, 101, 111, 117 } },
        { 301, "Button", { 21, 122, 141, 138 } },
        { 302, "Button", { 203, 49, 293, 65 } },
        { 102, "Edit", { 203, 72, 293, 95 } },
        { 401, "SysTabControl32", { 203, 101, 380, 166 } },
        { 501, "Static", { 11, 159, 191, 172 } },
        { 502, "Static", { 11, 185, 71, 198 } },
        { 103, "Edit", { 75, 182, 135, 205 } },
        { 601, "Button", { 140, 231, 215, 254 } },
        { IDOK, "Button", { 222, 231, 297, 254 } },
        { IDCANCEL, "Button", { 305, 231, 380, 254 } },
        { 701, "msctls_statusbar32", { 0, 270, 390, 293 } },
    };
    // Walks the children in Z order, which must match template order, so each entry is checked
    // against the next sibling and not looked up by id.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), e.id);
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        EXPECT_STREQ(name, e.window_class);
        RECT r;
        GetWindowRect(child, &r);
        // Maps both corners of the RECT, as two POINTs, from screen coordinates into the dialog's
        // client coordinates.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, e.rect.left);
        EXPECT_EQ(r.top, e.rect.top);
        EXPECT_EQ(r.right, e.rect.right);
        EXPECT_EQ(r.bottom, e.rect.bottom);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // No child may remain after the last expected one, so any extra window created from the
    // template also fails the test.
    EXPECT_EQ(child, nullptr);

    EXPECT_TRUE(log().initialized);
    EXPECT_TRUE(log().without_font.empty());
    // The first tab stop has the focus with its text selected.
    EXPECT_EQ(GetFocus(), item(101));
    // "Probe text" is 10 bytes long, so a selection from 0 to 10 means the whole text is selected.
    EXPECT_EQ(SendMessageA(item(101), EM_GETSEL, 0, 0), LRESULT(MAKELONG(0, 10)));
    // The high word DC_HASDEFID shows that a default id exists. IDOK comes from the
    // BS_DEFPUSHBUTTON item in the template.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(IDOK, DC_HASDEFID)));

    // Writes an image for a person to inspect; the test checks only that rendering succeeded.
    EXPECT_TRUE(RenderToPng(dialog, test_support::artifact_path("dialog_layout.png").c_str()));
}

TEST_F(DialogLayoutTest, KeyboardDrivesTheStandardControls)
{
    struct Key {
        UINT vk;
        Modifiers modifiers = {};
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Key> keys;
        int focus;
        std::vector<int> commands;
    };
    const Modifiers shift { true, false, false };
    const Modifiers alt { false, false, true };
    // The cases share one dialog and run in order, so their effects add up. The radio cases leave
    // 201 checked, the 'W' mnemonic checks 301, and the 'Z' mnemonic selects the text of edit 103
    // before the last case types into it. The checks after the loop depend on that order.
    const std::vector<Case> cases = {
        { "tab wraps to the first tab stop", IDCANCEL, { { VK_TAB } }, 101, {} },
        { "shift tab wraps to the last", 101, { { VK_TAB, shift } }, IDCANCEL, {} },
        { "tab skips a hidden edit", 302, { { VK_TAB } }, 401, {} },
        { "tab enters a radio group at its tab stop", 101, { { VK_TAB } }, 201, {} },
        { "down checks the next radio", 201, { { VK_DOWN } }, 202, { 202 } },
        { "down skips the disabled radio and wraps", 202, { { VK_DOWN } }, 201, { 201 } },
        { "enter sends the default id", 101, { { VK_RETURN } }, 101, { IDOK } },
        { "enter on a focused push button sends its id", 601, { { VK_RETURN } }, 601, { 601 } },
        { "escape cancels", 103, { { VK_ESCAPE } }, 103, { IDCANCEL } },
        { "a static's mnemonic focuses the next tab stop", IDOK, { { 'Z' } }, 103, {} },
        { "alt and a button's mnemonic clicks it", 101, { { 'A', alt } }, 101, { 601 } },
        { "a check box's mnemonic focuses and checks it", IDOK, { { 'W' } }, 301, { 301 } },
        { "letters typed into an edit stay there", 103, { { 'W' } }, 103, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own focused control whatever the previous case left focused.
        SetFocus(item(c.start));
        // Only the commands of this case are compared, so the ones earlier cases left behind are
        // dropped.
        log().commands.clear();
        for (const Key& key : c.keys)
            script::press_key(key.vk, key.modifiers);
        // Runs the queued keys through the dialog's keyboard handling, which is where Tab, arrows,
        // Enter, Escape and mnemonics are interpreted.
        run_dialog_script(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        std::vector<int> ids;
        for (const Command& command : log().commands)
            ids.push_back(command.id);
        EXPECT_EQ(ids, c.commands);
    }
    // State left over from all the cases: the last radio move checked 201, and the mnemonic case
    // checked 301.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 201), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 301), BST_CHECKED);
    // The static's mnemonic selected the edit's text, so the letter typed later replaced it.
    char typed[8] = {};
    GetDlgItemTextA(dialog, 103, typed, sizeof typed);
    EXPECT_STREQ(typed, "w");
}

TEST_F(DialogLayoutTest, DefaultPushButtonFollowsTheFocus)
{
    EXPECT_EQ(button_type(IDOK), DWORD(BS_DEFPUSHBUTTON));
    // With lParam TRUE, wParam is the window to focus. Focusing a push button moves the default
    // style onto it and off IDOK.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(601)), TRUE);
    EXPECT_EQ(GetFocus(), item(601));
    EXPECT_EQ(button_type(601), DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button_type(IDOK), DWORD(BS_PUSHBUTTON));
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE); // previous: back over the hidden and disabled
    EXPECT_EQ(GetFocus(), item(103));
    EXPECT_EQ(button_type(601), DWORD(BS_PUSHBUTTON));
    // Once the focus leaves a push button for an edit, the default style returns to the dialog's
    // default id, IDOK.
    EXPECT_EQ(button_type(IDOK), DWORD(BS_DEFPUSHBUTTON));

    // DM_SETDEFID changes the dialog's default id itself. The default style then stays on 601
    // although an edit has the focus, and Enter sends 601.
    SendMessageA(dialog, DM_SETDEFID, 601, 0);
    EXPECT_EQ(button_type(601), DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button_type(IDOK), DWORD(BS_PUSHBUTTON));
    log().commands.clear();
    script::press_key(VK_RETURN);
    run_dialog_script(dialog);
    // Exactly one command: Enter sends the new default id and nothing else.
    ASSERT_EQ(log().commands.size(), 1u);
    EXPECT_EQ(log().commands[0].id, 601);
    EXPECT_TRUE(RenderToPng(dialog, test_support::artifact_path("dialog_layout_apply_default.png").c_str()));
}

} // namespace

} // namespace dialog_layout_test
} // namespace
