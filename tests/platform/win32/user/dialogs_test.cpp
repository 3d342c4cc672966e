/*
 * Tests the dialog manager end to end: dialogs built from in-memory templates in both forms and
 * from compiled resources, placement, menus, results through DWLP_MSGRESULT, keyboard navigation,
 * the modal loop, item helpers and base units. Button, Edit and Static are registered here with
 * stand_in_proc, which logs every message into the shared events() list and answers just enough
 * for the dialog manager. Every dialog runs test_dialog_proc, which logs too and consults the
 * per-test dialog_handler. The DialogsTest fixture puts the clock on virtual time and clears the
 * log and handler. Its TearDown runs what remains of the input script, destroys tracked windows
 * newest first and drains the queue.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/win32/base/ansi_literal.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/dialog_template.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/menus.h"
#include "tests/platform/win32/user/dialog_script.h"
#include "tests/platform/win32/user/dialog_template_writer.h"
#include "tests/platform/win32/user/fixtures/user_test.h"
#include "tests/support/headless/headless_render.h"

// Rectangles compare and print in the global namespace, where gtest finds them beside RECT.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets gtest print a failed rectangle comparison as its four edges.
inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {
namespace dialogs_test {
namespace {

using namespace dialog_test;
using namespace platform::user;
using platform::host::Modifiers;

// Button and edit messages; the controls library defines them, which these tests do not link.
constexpr UINT bm_getcheck = 0x00F0;
constexpr UINT bm_setcheck = 0x00F1;
constexpr UINT bm_setstyle = 0x00F4;
constexpr UINT bm_click = 0x00F5;
constexpr UINT em_setsel = 0x00B1;

struct Event {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A single function-local list shared by every procedure and test; tests clear it before the step
// whose messages they inspect.
std::vector<Event>& events()
{
    static std::vector<Event> list;
    return list;
}

using DialogHandler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;

// Empty unless a test sets one; SetUp and TearDown reset it, so a handler capturing a test's
// locals is never called after that test.
DialogHandler& dialog_handler()
{
    static DialogHandler handler;
    return handler;
}

/// The dialog procedure of every test dialog: logs, asks the test's handler, and otherwise
/// lets WM_INITDIALOG put the focus on the first tab stop.
INT_PTR test_dialog_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    events().push_back({ hwnd, message, wParam, lParam });
    // An empty std::function tests false, so with no handler every message falls through to the
    // default answer below.
    if (dialog_handler()) {
        if (std::optional<INT_PTR> answer = dialog_handler()(hwnd, message, wParam, lParam))
            return *answer;
    }
    // FALSE marks a message as unhandled, leaving the dialog manager's own behaviour, such as
    // WM_CLOSE becoming IDCANCEL, in force.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::string class_of(HWND hwnd)
{
    // The 32-byte buffer is enough for every class name these tests compare, including "#32770".
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

/// What the stand-in controls answer to WM_GETDLGCODE, by class and button type.
LRESULT code_of(HWND hwnd)
{
    const std::string name = class_of(hwnd);
    const DWORD type = DWORD(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    // Edit and Static are told apart by name first, so only buttons reach the switch on the BS_
    // type.
    if (name == "Edit")
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (name == "Static")
        return DLGC_STATIC;
    switch (type) {
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_RADIOBUTTON;
    // A group box reports itself as static, so navigation passes over it like a label.
    case BS_GROUPBOX: return DLGC_STATIC;
    // Check boxes land here: BS_AUTOCHECKBOX answers plain DLGC_BUTTON, which
    // ItemFunctionsWorkByIdAndTolerateMissingItems reads back for item 301.
    default: return DLGC_BUTTON;
    }
}

/// Small stand-ins for Button, Edit and Static: enough of the dialog codes, check state, styles
/// and clicks for the dialog manager to work with.
LRESULT stand_in_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logging comes before anything else, so even a control that refuses creation leaves its
    // WM_NCCREATE in the log.
    events().push_back({ hwnd, message, wParam, lParam });
    const DWORD style = DWORD(GetWindowLongA(hwnd, GWL_STYLE));
    switch (message) {
    case WM_CREATE:
        // Returning -1 from WM_CREATE makes creation of a FailingControl window fail; every other
        // class succeeds.
        return class_of(hwnd) == "FailingControl" ? -1 : 0;
    case WM_GETDLGCODE:
        return code_of(hwnd);
    case WM_LBUTTONDOWN:
        // Taking the focus on a press lets script::click move the focus the way a real button
        // would.
        SetFocus(hwnd);
        return 0;
    case bm_getcheck:
        // The check state lives in GWLP_USERDATA, which is 0 for a new window, so every button
        // starts unchecked.
        return GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    case bm_setcheck:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(wParam));
        return 0;
    case bm_setstyle:
        // Only the low word is replaced, keeping the WS_ bits; turning BS_DEFPUSHBUTTON into
        // BS_PUSHBUTTON this way is what button_type observes.
        SetWindowLongA(hwnd, GWL_STYLE, LONG((style & 0xFFFF0000) | LOWORD(wParam)));
        return 0;
    case bm_click:
        // Only an auto radio button checks itself on a click; every button type still reports the
        // click below.
        if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 1);
        // A notification code of 0 in the high word is BN_CLICKED. The control id goes in the low
        // word and the control's handle in lParam, which is how commands() sees clicks.
        SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), 0),
            reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

LRESULT owner_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A bare window used as owner or parent of the dialogs under test.
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void register_classes()
{
    // The lambda runs once per process, so each class is registered a single time and later tests
    // reuse the registrations.
    static const bool registered = [] {
        // Registering these names gives the dialog manager windows for the predefined atoms 0x80
        // to 0x82, as MakesTheTemplateInOrderWithItsFont checks by class name.
        for (const char* name : { "Button", "Edit", "Static", "FailingControl" }) {
            WNDCLASSA wc {};
            wc.lpfnWndProc = stand_in_proc;
            wc.lpszClassName = name;
            RegisterClassA(&wc);
        }
        WNDCLASSA owner {};
        owner.lpfnWndProc = owner_proc;
        owner.lpszClassName = "DialogTestOwner";
        RegisterClassA(&owner);
        return true;
    }();
    (void)registered;
}

void pump()
{
    MSG msg;
    // Dispatches only what is already queued and returns without waiting, so tests can drain
    // posted messages after a send or a destroy.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

/// A dialog's control by id, pages included.
HWND find_control(HWND parent, int id)
{
    // Depth first: a control is checked before its own children are searched. The search reaches
    // the page's controls 501 and 502, which are children of the page rather than the dialog.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id)
            return child;
        if (HWND inner = find_control(child, id))
            return inner;
    }
    return nullptr;
}

RECT rect_in_client(HWND control, HWND dialog)
{
    RECT r;
    GetWindowRect(control, &r);
    // Maps the control's screen rectangle into the dialog's client coordinates, as two POINTs.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class DialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Tests run on the virtual clock; TearDown switches back to the real one.
        platform::base::use_virtual_clock(100000, 1'700'000'000'000);
        register_classes();
        events().clear();
        dialog_handler() = nullptr;
    }

    void TearDown() override
    {
        // The release of the key that ended a modal loop comes after it.
        EXPECT_TRUE(platform::user::script::run_to_end());
        // Newest windows go first. Destroying an owner or parent also destroys what it owns or
        // contains, so the IsWindow check skips handles already gone.
        for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        // Messages posted during destruction are delivered while this test's handler and log are
        // still in place, before both are cleared.
        pump();
        dialog_handler() = nullptr;
        events().clear();
        platform::base::use_real_clock();
    }

    HWND owner(RECT at = { 300, 200, 700, 500 }, DWORD style = WS_POPUP | WS_VISIBLE)
    {
        HWND hwnd = CreateWindowExA(0, "DialogTestOwner", "owner", style, at.left, at.top, at.right - at.left,
            at.bottom - at.top, nullptr, nullptr, nullptr, nullptr);
        m_windows.push_back(hwnd);
        return hwnd;
    }

    HWND create(const DialogSpec& spec, HWND parent = nullptr, TemplateForm form = TemplateForm::Extended,
        LPARAM init = 0)
    {
        const std::vector<DWORD> words = TemplateWriter(form).write(spec);
        // init arrives as WM_INITDIALOG's lParam. With a null instance the dialog gets no module
        // to load resources from.
        HWND dialog = CreateDialogIndirectParamA(nullptr, as_template(words), parent, test_dialog_proc, init);
        // Only dialogs that were made are tracked; a failed create leaves nothing to destroy.
        if (dialog)
            m_windows.push_back(dialog);
        return dialog;
    }

    static std::vector<Event> seen(UINT message, HWND hwnd = nullptr)
    {
        // A null hwnd matches every window.
        std::vector<Event> result;
        for (const Event& e : events())
            if (e.message == message && (!hwnd || e.hwnd == hwnd))
                result.push_back(e);
        return result;
    }

    /// The ids of the WM_COMMANDs the dialog procedure received.
    static std::vector<int> commands(HWND dialog)
    {
        std::vector<int> ids;
        for (const Event& e : seen(WM_COMMAND, dialog))
            ids.push_back(LOWORD(e.wParam));
        return ids;
    }

    std::vector<HWND> m_windows;
};

DialogSpec probe_dialog()
{
    DialogSpec spec;
    // The edit, id 100, is the first item with WS_TABSTOP, so WM_INITDIALOG names it.
    spec.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    spec.x = 10;
    spec.y = 10;
    spec.cx = 180;
    spec.cy = 90;
    spec.title = "Probe";
    // The last item names its class as "button" rather than by atom; class names match without
    // regard to case, so it is still a Button. Its id of -16216 exercises the 16-bit truncation of
    // plain templates.
    spec.items = {
        { WS_CHILD | WS_VISIBLE, 7, 9, 40, 8, -1, WORD(0x82), "&Name:" },
        { WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 50, 7, 120, 14, 100, WORD(0x81), "" },
        { WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 66, 69, 50, 14, IDOK, WORD(0x80), "OK" },
        { WS_CHILD | WS_VISIBLE | WS_TABSTOP, 123, 69, 50, 14, -16216, std::string("button"), "Far" },
    };
    return spec;
}

class DialogFormTest : public DialogsTest, public testing::WithParamInterface<TemplateForm> {};

TEST_P(DialogFormTest, MakesTheTemplateInOrderWithItsFont)
{
    const DialogSpec spec = probe_dialog();
    // The last argument is an arbitrary value checked to come back unchanged as WM_INITDIALOG's
    // lParam.
    HWND dialog = create(spec, nullptr, GetParam(), 0x5EED);
    ASSERT_NE(dialog, nullptr);
    // With no class in the template, the dialog gets the predefined dialog class.
    EXPECT_EQ(class_of(dialog), "#32770");
    char title[16] = {};
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Probe");

    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA log {};
    ASSERT_EQ(GetObjectA(font, sizeof log, &log), int(sizeof log));
    EXPECT_EQ(log.lfHeight, -11); // 8 points at 96 DPI
    EXPECT_EQ(log.lfWeight, FW_NORMAL);
    EXPECT_STREQ(log.lfFaceName, "MS Shell Dlg");

    // The template's size is the client size, in the dialog font's units.
    const SIZE units = dialog_base_units(font);
    RECT client;
    GetClientRect(dialog, &client);
    // Width is cx times units.cx over 4 and height cy times units.cy over 8, with MulDiv rounding.
    // With units of 6 by 13, for example, 180 maps to 270 and 90 to 146.25, rounded to 146.
    EXPECT_EQ(client, (RECT { 0, 0, MulDiv(180, units.cx, 4), MulDiv(90, units.cy, 8) }));

    // Plain templates carry 16-bit ids.
    const bool ex = GetParam() == TemplateForm::Extended;
    // A plain WORD holds -1 as 0xFFFF and -16216 as 65536 − 16216 = 49320 = 0xC0A8.
    const std::vector<int> ids = { ex ? -1 : 0xFFFF, 100, IDOK, ex ? -16216 : 0xC0A8 };
    std::vector<HWND> children;
    // Child order follows template order, so children[i] pairs with spec.items[i].
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), spec.items.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        const ItemSpec& item = spec.items[i];
        EXPECT_EQ(GetDlgCtrlID(children[i]), ids[i]);
        EXPECT_EQ(GetDlgItem(dialog, ids[i]), children[i]);
        // Position and size map separately, each rounded on its own.
        RECT mapped { item.x, item.y, item.cx, item.cy };
        MapDialogRect(dialog, &mapped);
        const RECT expected { mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom };
        EXPECT_EQ(rect_in_client(children[i], dialog), expected);
        EXPECT_EQ(class_of(children[i]), i == 0 ? "Static" : i == 1 ? "Edit" : "Button");
    }

    // The dialog gets the font first, every control before WM_INITDIALOG, which names the first
    // tab stop and passes the caller's parameter.
    std::vector<HWND> order;
    for (const Event& e : events()) {
        if (e.message == WM_SETFONT) {
            EXPECT_EQ(reinterpret_cast<HFONT>(e.wParam), font);
            order.push_back(e.hwnd);
        }
        if (e.message == WM_INITDIALOG) {
            // A null entry marks when WM_INITDIALOG came; no child handle is null, so it cannot be
            // mistaken for a WM_SETFONT.
            order.push_back(nullptr);
            EXPECT_EQ(reinterpret_cast<HWND>(e.wParam), children[1]);
            EXPECT_EQ(e.lParam, 0x5EED);
        }
    }
    EXPECT_EQ(order, (std::vector<HWND> { dialog, children[0], children[1], children[2], children[3], nullptr }));

    // TRUE from WM_INITDIALOG focuses the first tab stop with its text selected.
    EXPECT_EQ(GetFocus(), children[1]);
    const std::vector<Event> selections = seen(em_setsel, children[1]);
    ASSERT_FALSE(selections.empty());
    // An EM_SETSEL ending at -1 selects through the end of the text.
    EXPECT_EQ(selections.back().lParam, -1);
    // The default id comes from the BS_DEFPUSHBUTTON item, with DC_HASDEFID in the high word.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(IDOK, DC_HASDEFID)));
}

INSTANTIATE_TEST_SUITE_P(BothForms, DialogFormTest, testing::Values(TemplateForm::Plain, TemplateForm::Extended));

TEST(DialogTemplateReaderTest, ReadsThePlainFormAndRefusesItsTruncations)
{
    TemplateWriter writer(TemplateForm::Plain);
    const std::vector<DWORD> words = writer.write(probe_dialog());
    // writer.size() excludes the zero padding to whole DWORDs, so each cut in the loop below truly
    // truncates the template.
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(words.data()), writer.size());
    const std::optional<DialogTemplate> dialog = read_plain_dialog_template(bytes);
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, probe_dialog().style);
    EXPECT_EQ(dialog->title, "Probe");
    EXPECT_TRUE(dialog->has_font);
    EXPECT_EQ(dialog->point_size, 8);
    // Plain templates carry no weight, yet the reader reports FW_NORMAL.
    EXPECT_EQ(dialog->weight, FW_NORMAL);
    EXPECT_EQ(dialog->face, "MS Shell Dlg");
    ASSERT_EQ(dialog->items.size(), 4u);
    EXPECT_EQ(dialog->items[0].window_class.ordinal, std::optional<WORD>(0x82));
    EXPECT_EQ(dialog->items[0].title.text, "&Name:");
    EXPECT_EQ(dialog->items[3].window_class.text, "button");
    // The id −16216 was truncated to its 16-bit form on the way in.
    EXPECT_EQ(dialog->items[3].id, 0xC0A8);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(read_plain_dialog_template(bytes.first(length)).has_value());
    }
}

TEST_F(DialogsTest, MakesADialogFromACompiledResource)
{
    HWND parent = owner();
    HWND dialog = CreateDialogParamA(GetModuleHandleA("user_test"), MAKEINTRESOURCE(IDD_SHARED), parent,
        test_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    m_windows.push_back(dialog);
    EXPECT_EQ(GetParent(dialog), parent);
    HWND text = GetDlgItem(dialog, IDC_TEXT);
    ASSERT_NE(text, nullptr);
    char caption[16] = {};
    GetDlgItemTextA(dialog, IDC_TEXT, caption, sizeof caption);
    // The text is compared against the ANSI form of the resource's string.
    EXPECT_EQ(std::string(caption), "Über"_ansi);

    // Resource 999 does not exist in the module, so both the modeless and the modal call fail.
    EXPECT_EQ(CreateDialogParamA(GetModuleHandleA("user_test"), MAKEINTRESOURCE(999), parent, test_dialog_proc, 0),
        nullptr);
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA("user_test"), MAKEINTRESOURCE(999), parent, test_dialog_proc, 0), -1);
    // A modal call that fails before its loop leaves the owner enabled.
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(DialogsTest, AFailingItemOrInitFailsTheWholeDialog)
{
    enum class Refusal { None, Create, InitDialog };
    struct Case {
        const char* name;
        std::variant<WORD, std::string> item_class;
        Refusal refusal;
    };
    // Each case makes the second item, or the dialog itself, fail after at least one window
    // already exists.
    const Case cases[] = {
        { "unknown class name", std::string("NoSuchClass"), Refusal::None },
        { "unknown class atom", WORD(0x86), Refusal::None },
        { "control refusing WM_CREATE", std::string("FailingControl"), Refusal::None },
        { "dialog refusing WM_CREATE", WORD(0x82), Refusal::Create },
        { "dialog destroyed in WM_INITDIALOG", WORD(0x82), Refusal::InitDialog },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events().clear();
        dialog_handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_CREATE && c.refusal == Refusal::Create) {
                // A dialog procedure returns a message result through DWLP_MSGRESULT; −1 for
                // WM_CREATE refuses creation.
                SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, -1);
                return TRUE;
            }
            if (message == WM_INITDIALOG && c.refusal == Refusal::InitDialog) {
                // Destroying the dialog inside WM_INITDIALOG must also make the create call return
                // null.
                DestroyWindow(hwnd);
                return TRUE;
            }
            return std::nullopt;
        };
        DialogSpec spec;
        spec.style = WS_POPUP | WS_VISIBLE;
        spec.cx = 100;
        spec.cy = 50;
        spec.items = { { WS_CHILD | WS_VISIBLE, 5, 5, 20, 10, 10, WORD(0x82), "x" },
            { WS_CHILD | WS_VISIBLE, 5, 20, 20, 10, 11, c.item_class, "y" } };
        HWND parent = owner();
        EXPECT_EQ(create(spec, parent), nullptr);
        if (c.refusal == Refusal::None) {
            // All three item failures, the refusing control included, are expected to report
            // ERROR_CANNOT_FIND_WND_CLASS.
            EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
        }
        // The dialog and the controls made before the failure are gone again.
        const std::vector<Event> made = seen(WM_NCCREATE);
        ASSERT_FALSE(made.empty());
        for (const Event& e : made)
            EXPECT_FALSE(IsWindow(e.hwnd));

        const std::vector<DWORD> words = TemplateWriter(TemplateForm::Extended).write(spec);
        // The modal form of the same failure returns −1 and must not leave the owner disabled.
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, as_template(words), parent, test_dialog_proc, 0), -1);
        EXPECT_TRUE(IsWindowEnabled(parent));
    }
}

TEST_F(DialogsTest, PlacesRelativeToTheOwnerCentredAndOnTheMonitor)
{
    HWND parent = owner({ 300, 200, 700, 500 });
    // Centring and clamping below are measured against this work area, not the full screen.
    const RECT work { 0, 0, 1920, 1040 }; // the headless monitor above its taskbar
    struct Case {
        const char* name;
        DWORD style;
        short x;
        short y;
    };
    const Case cases[] = {
        { "owner's client origin", WS_POPUP, 10, 20 },
        { "screen with DS_ABSALIGN", WS_POPUP | DS_ABSALIGN, 10, 20 },
        { "centred in the work area", WS_POPUP | WS_CAPTION | DS_CENTER, 10, 20 },
        { "pulled back onto the monitor", WS_POPUP | WS_CAPTION, 3000, 3000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSpec spec;
        spec.style = c.style | WS_VISIBLE | DS_SETFONT;
        spec.x = c.x;
        spec.y = c.y;
        spec.cx = 100;
        spec.cy = 60;
        HWND dialog = create(spec, parent);
        ASSERT_NE(dialog, nullptr);
        RECT expected_client { 0, 0, 100, 60 };
        MapDialogRect(dialog, &expected_client);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client, expected_client);
        RECT offset { c.x, c.y, 0, 0 };
        MapDialogRect(dialog, &offset);
        POINT origin {};
        ClientToScreen(dialog, &origin);
        RECT window;
        GetWindowRect(dialog, &window);
        // The pointer difference is the case's index in cases.
        switch (&c - cases) {
        case 0:
            // The owner is a frameless popup at 300,200, so its client origin is that point, and
            // the mapped template offset is added to it.
            EXPECT_EQ(origin.x, 300 + offset.left);
            EXPECT_EQ(origin.y, 200 + offset.top);
            break;
        case 1:
            EXPECT_EQ(origin.x, offset.left);
            EXPECT_EQ(origin.y, offset.top);
            break;
        case 2:
            // Centred with integer halves. For a window 300 wide, left is 960 − 150 = 810.
            EXPECT_EQ(window.left, (work.left + work.right) / 2 - (window.right - window.left) / 2);
            EXPECT_EQ(window.top, (work.top + work.bottom) / 2 - (window.bottom - window.top) / 2);
            break;
        default:
            // From 3000,3000 the window is pulled back until its right and bottom edges meet the
            // work area's.
            EXPECT_EQ(window.right, work.right);
            EXPECT_EQ(window.bottom, work.bottom);
            break;
        }
        DestroyWindow(dialog);
    }

    // DM_REPOSITION brings a dialog moved off the monitor back.
    DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    spec.cx = 100;
    spec.cy = 60;
    HWND dialog = create(spec, parent);
    ASSERT_NE(dialog, nullptr);
    // Moved to 1900,−50, the window sticks out past the right and top edges; DM_REPOSITION must
    // pull it inside both.
    SetWindowPos(dialog, nullptr, 1900, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(dialog, DM_REPOSITION, 0, 0);
    RECT window;
    GetWindowRect(dialog, &window);
    EXPECT_EQ(window.right, work.right);
    EXPECT_EQ(window.top, work.top);
}

TEST_F(DialogsTest, CentreMouseCentresOnThePointerWithinTheMonitor)
{
    DialogSpec spec;
    // DS_CENTER is set as well, yet the pointer decides the position.
    spec.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_CENTERMOUSE | DS_CENTER;
    spec.x = 10;
    spec.y = 20;
    spec.cx = 100;
    spec.cy = 60;
    // The second window would stick out past the top-left corner and is pushed back in.
    SetCursorPos(900, 500);
    HWND centred = create(spec, owner());
    SetCursorPos(3, 3);
    HWND cornered = create(spec, owner());
    ASSERT_NE(centred, nullptr);
    ASSERT_NE(cornered, nullptr);
    RECT window;
    GetWindowRect(centred, &window);
    // A difference of 1 is allowed because an odd width or height cannot be split evenly.
    EXPECT_LE(std::abs((window.left + window.right) / 2 - 900), 1);
    EXPECT_LE(std::abs((window.top + window.bottom) / 2 - 500), 1);
    GetWindowRect(cornered, &window);
    // Centred on 3,3, the window would reach negative coordinates, so it is clamped to the work
    // area's corner.
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
}

TEST_F(DialogsTest, ATemplateMenuBecomesTheBarAndGoesWithTheDialog)
{
    const HINSTANCE module = GetModuleHandleA("user_test");
    DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    spec.cx = 100;
    spec.cy = 60;
    spec.menu = IDM_SHARED;
    const std::vector<DWORD> words = TemplateWriter(TemplateForm::Extended).write(spec);
    // The module handle is needed here, since the template names its menu by resource number in
    // that module.
    HWND dialog = CreateDialogIndirectParamA(module, as_template(words), owner(), test_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    m_windows.push_back(dialog);
    // The template still gives the client size; the bar comes on top of it.
    RECT expected { 0, 0, 100, 60 };
    MapDialogRect(dialog, &expected);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client, expected);
    HMENU menu = GetMenu(dialog);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(menu, 0), UINT(ID_NEW));
    DestroyWindow(dialog);
    // The menu made from the template is destroyed together with the dialog.
    EXPECT_FALSE(IsMenu(menu));

    // A menu the module does not have fails the dialog.
    spec.menu = 999;
    // The plain form is used here so that its menu field is covered too.
    const std::vector<DWORD> missing = TemplateWriter(TemplateForm::Plain).write(spec);
    EXPECT_EQ(CreateDialogIndirectParamA(module, as_template(missing), owner(), test_dialog_proc, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(DialogsTest, DialogProcedureResultsGoThroughMsgResult)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    dialog_handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_USER + 7) {
            // The result is stored before a nested unhandled message; that nested message must not
            // overwrite the 1234.
            SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 1234);
            SendMessageA(hwnd, WM_USER + 9, 0, 0); // unhandled on the way out
            return TRUE;
        }
        // Returning TRUE without setting DWLP_MSGRESULT is expected to give 0, not the 1234 from
        // the earlier message.
        if (message == WM_USER + 8) // handled without a result
            return TRUE;
        // A WM_CTLCOLORDLG answer is returned directly as the brush rather than through
        // DWLP_MSGRESULT.
        if (message == WM_CTLCOLORDLG)
            return reinterpret_cast<INT_PTR>(brush);
        return std::nullopt;
    };
    DialogSpec spec;
    spec.style = WS_POPUP | WS_VISIBLE;
    spec.cx = 50;
    spec.cy = 50;
    HWND dialog = create(spec);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageA(dialog, WM_USER + 7, 0, 0), 1234);
    EXPECT_EQ(SendMessageA(dialog, WM_USER + 8, 0, 0), 0);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORDLG, 0, 0), reinterpret_cast<LRESULT>(brush));
    SetWindowLongPtrA(dialog, DWLP_USER, 77);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 77);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&test_dialog_proc));
    // The background comes from WM_CTLCOLORDLG.
    paint_and_present();
    // The pixel lies inside the client area, which was painted with the brush returned by
    // WM_CTLCOLORDLG.
    EXPECT_EQ(ProbePixel(dialog, 10, 10), RGB(1, 2, 3));
    DestroyWindow(dialog);
    DeleteObject(brush);
}

DialogSpec keyboard_dialog()
{
    DialogSpec spec;
    spec.style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT;
    spec.x = 20;
    spec.y = 20;
    spec.cx = 240;
    spec.cy = 140;
    spec.title = "Keys";
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Groups: the edit; the radios 201–203 with 203 disabled; the check box; a hidden edit 102
    // with a tab stop; then Apply, OK and Cancel. "&Name:" comes just before the edit so its
    // mnemonic leads there.
    spec.items = {
        { child, 5, 5, 40, 10, -1, WORD(0x82), "&Name:" },
        { child | WS_TABSTOP | WS_GROUP, 50, 5, 80, 12, 101, WORD(0x81), "" },
        { child | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 5, 25, 60, 10, 201, WORD(0x80), "&First" },
        { child | BS_AUTORADIOBUTTON, 5, 37, 60, 10, 202, WORD(0x80), "Second" },
        { child | BS_AUTORADIOBUTTON | WS_DISABLED, 5, 49, 60, 10, 203, WORD(0x80), "Third" },
        { child | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 5, 63, 60, 10, 301, WORD(0x80), "&Wrap" },
        { WS_CHILD | WS_TABSTOP, 5, 75, 60, 12, 102, WORD(0x81), "" },
        { child | WS_TABSTOP | WS_GROUP, 5, 120, 50, 14, 401, WORD(0x80), "&Apply" },
        { child | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 120, 50, 14, IDOK, WORD(0x80), "OK" },
        { child | WS_TABSTOP, 115, 120, 50, 14, IDCANCEL, WORD(0x80), "Cancel" },
    };
    return spec;
}

/// A page inside the keyboard dialog: a DS_CONTROL child dialog, entered and left by Tab.
DialogSpec page_dialog()
{
    DialogSpec spec;
    // DS_CONTROL makes the page a control of its parent; the test checks it gains
    // WS_EX_CONTROLPARENT, which lets Tab walk through its controls.
    spec.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
    spec.x = 140;
    spec.y = 20;
    spec.cx = 90;
    spec.cy = 60;
    spec.items = {
        { WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 12, 501, WORD(0x81), "" },
        { WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 25, 80, 12, 502, WORD(0x81), "" },
    };
    return spec;
}

class DialogKeyboardTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        dialog = create(keyboard_dialog());
        ASSERT_NE(dialog, nullptr);
        page = create(page_dialog(), dialog);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(GetWindowLongA(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
        // Runs the startup messages through the dialog loop before any case sets its own focus.
        run_dialog_script(dialog);
    }

    // Only the BS_ type bits of the style are compared, so WS_ bits do not matter.
    DWORD button_type(int id) { return DWORD(GetWindowLongA(find_control(dialog, id), GWL_STYLE)) & BS_TYPEMASK; }

    HWND dialog = nullptr;
    HWND page = nullptr;
};

TEST_F(DialogKeyboardTest, KeysMoveTheFocusAndSendCommands)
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
    // Each case starts from a focused control, presses its keys, and expects a final focus and the
    // ids of the WM_COMMANDs received, in order.
    const std::vector<Case> cases = {
        { "tab goes to the group's tab stop", 101, { { VK_TAB } }, 201, {} },
        { "tab skips the hidden edit", 301, { { VK_TAB } }, 401, {} },
        { "tab enters the page", IDCANCEL, { { VK_TAB } }, 501, {} },
        { "tab leaves the page and wraps", 502, { { VK_TAB } }, 101, {} },
        { "shift tab wraps backwards into the page", 101, { { VK_TAB, shift } }, 502, {} },
        { "down checks the next auto radio", 201, { { VK_DOWN } }, 202, { 202 } },
        { "down skips the disabled radio and wraps", 202, { { VK_DOWN } }, 201, { 201 } },
        { "up wraps inside the group", 201, { { VK_UP } }, 202, { 202 } },
        { "arrows stay in an edit that wants them", 101, { { VK_DOWN } }, 101, {} },
        { "enter sends the default id", 101, { { VK_RETURN } }, 101, { IDOK } },
        { "enter on a push button sends its id", 401, { { VK_RETURN } }, 401, { 401 } },
        { "escape cancels", 101, { { VK_ESCAPE } }, 101, { IDCANCEL } },
        { "alt and a mnemonic clicks the button", 101, { { 'A', alt } }, 101, { 401 } },
        { "a static's mnemonic focuses the next tab stop", IDOK, { { 'N' } }, 101, {} },
        { "a check box's mnemonic focuses and clicks it", IDOK, { { 'W' } }, 301, { 301 } },
        { "letters typed into an edit stay there", 101, { { 'W' } }, 101, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Focus is set directly before the log is cleared, so only the keys' effects are counted.
        SetFocus(find_control(dialog, c.start));
        events().clear();
        for (const Key& key : c.keys)
            script::press_key(key.vk, key.modifiers);
        run_dialog_script(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
        EXPECT_EQ(commands(dialog), c.commands);
    }
    // Down and up each clicked an auto radio button, and the last case to do so left 202 checked.
    EXPECT_EQ(SendMessageA(find_control(dialog, 202), bm_getcheck, 0, 0), 1);
}

TEST_F(DialogKeyboardTest, APageHandsNavigationToItsDialog)
{
    // Keys reaching the page's own IsDialogMessage move through the whole dialog.
    SetFocus(find_control(dialog, 502));
    events().clear();
    script::press_key(VK_RETURN);
    script::press_key(VK_TAB);
    // The keys go through the page's own IsDialogMessage, yet Enter must reach the outer dialog
    // and Tab must wrap within it.
    run_dialog_script(page);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
    EXPECT_EQ(commands(dialog), std::vector<int> { IDOK });
    EXPECT_TRUE(commands(page).empty());
}

TEST_F(DialogKeyboardTest, EndDialogHidesAModelessDialogAndKeepsIt)
{
    EXPECT_EQ(dialog_end_result(dialog), std::nullopt);
    // For a modeless dialog, EndDialog records 9 and hides the window without destroying it.
    EXPECT_TRUE(EndDialog(dialog, 9));
    EXPECT_EQ(dialog_end_result(dialog), std::optional<INT_PTR>(9));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
}

TEST_F(DialogKeyboardTest, DefaultButtonFollowsTheFocusAndTheDefaultId)
{
    HWND apply = find_control(dialog, 401);
    HWND ok = find_control(dialog, IDOK);
    HWND edit = find_control(dialog, 101);
    EXPECT_EQ(button_type(IDOK), DWORD(BS_DEFPUSHBUTTON));

    // WM_NEXTDLGCTL: a window, then the next and the previous tab stop.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(apply), TRUE);
    EXPECT_EQ(GetFocus(), apply);
    // A push button that takes the focus takes the default look from OK.
    EXPECT_EQ(button_type(401), DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button_type(IDOK), DWORD(BS_PUSHBUTTON));
    SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(button_type(401), DWORD(BS_PUSHBUTTON));
    EXPECT_EQ(button_type(IDOK), DWORD(BS_DEFPUSHBUTTON));
    SendMessageA(dialog, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), apply);

    // Away from the push buttons the default look returns to the default id.
    events().clear();
    // Leaving the push buttons gives the default look back to the default id, and an edit
    // receiving the focus this way gets its text selected.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_FALSE(seen(em_setsel, edit).empty());
    EXPECT_EQ(button_type(IDOK), DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button_type(401), DWORD(BS_PUSHBUTTON));

    // Changing the default id moves the default look at once, and Enter now sends 401.
    EXPECT_EQ(SendMessageA(dialog, DM_SETDEFID, 401, 0), TRUE);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), LRESULT(MAKELONG(401, DC_HASDEFID)));
    EXPECT_EQ(button_type(401), DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button_type(IDOK), DWORD(BS_PUSHBUTTON));
    events().clear();
    script::press_key(VK_RETURN);
    run_dialog_script(dialog);
    EXPECT_EQ(commands(dialog), std::vector<int> { 401 });

    // A click moves the focus too.
    script::click(ok, { 5, 5 });
    run_dialog_script(dialog);
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_EQ(button_type(IDOK), DWORD(BS_DEFPUSHBUTTON));
    EXPECT_EQ(button_type(401), DWORD(BS_PUSHBUTTON));
}

TEST_F(DialogKeyboardTest, CloseCancelsUnlessCancelIsDisabled)
{
    events().clear();
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    pump();
    ASSERT_EQ(commands(dialog), std::vector<int> { IDCANCEL });
    // The IDCANCEL made from WM_CLOSE names the Cancel button's handle in lParam.
    EXPECT_EQ(reinterpret_cast<HWND>(seen(WM_COMMAND, dialog)[0].lParam), GetDlgItem(dialog, IDCANCEL));
    EXPECT_TRUE(IsWindow(dialog));

    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    events().clear();
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    // With Cancel disabled, neither WM_CLOSE nor Escape produces IDCANCEL.
    script::press_key(VK_ESCAPE);
    run_dialog_script(dialog);
    EXPECT_TRUE(commands(dialog).empty());
}

TEST_F(DialogKeyboardTest, FocusComesBackWhenTheDialogIsActivatedAgain)
{
    HWND second = find_control(dialog, 301);
    SetFocus(second);
    HWND other = owner({ 0, 0, 100, 100 });
    SetActiveWindow(other);
    // Activating another window takes the focus away from the dialog's control.
    EXPECT_NE(GetFocus(), second);
    SetActiveWindow(dialog);
    // On reactivation the dialog puts the focus back on the control that last had it.
    EXPECT_EQ(GetFocus(), second);
    // The dialog itself getting the focus hands it on as well.
    SetFocus(dialog);
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(DialogsTest, DialogBoxDisablesTheOwnerOnlyWhileItRuns)
{
    struct Case {
        const char* name;
        bool owner_enabled;
        bool parent_is_child;
    };
    const Case cases[] = {
        { "enabled owner", true, false },
        { "owner already disabled", false, false },
        { "a child as parent: its top-level is the owner", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND top = owner();
        HWND parent = top;
        // With a child as parent, the dialog is expected to be owned by the child's top-level
        // window instead.
        if (c.parent_is_child) {
            parent = CreateWindowExA(0, "DialogTestOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr,
                nullptr, nullptr);
        }
        EnableWindow(top, c.owner_enabled);
        std::optional<BOOL> enabled_during;
        std::optional<BOOL> enabled_at_destroy;
        HWND dialog = nullptr;
        dialog_handler() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
            if (message == WM_INITDIALOG)
                dialog = hwnd;
            if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
                EndDialog(hwnd, 42);
                return TRUE;
            }
            if (message == WM_DESTROY)
                enabled_at_destroy = IsWindowEnabled(top);
            return std::nullopt;
        };
        // Queued before the Enter press, so this check runs inside the modal loop while the dialog
        // is still up.
        script::then([&] {
            enabled_during = IsWindowEnabled(top);
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), top);
            EXPECT_EQ(GetParent(dialog), top);
            EXPECT_EQ(GetLastActivePopup(top), dialog);
            EXPECT_TRUE(IsWindowVisible(dialog));
            // Shown, the dialog focuses its first tab stop with the text selected.
            HWND edit = GetDlgItem(dialog, 100);
            EXPECT_EQ(GetFocus(), edit);
            EXPECT_FALSE(seen(em_setsel, edit).empty());
        });
        // Enter sends the default IDOK, which the handler ends with 42.
        script::press_key(VK_RETURN);
        DialogSpec spec = probe_dialog();
        const std::vector<DWORD> words = TemplateWriter(TemplateForm::Extended).write(spec);
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, as_template(words), parent, test_dialog_proc, 0), 42);
        EXPECT_EQ(enabled_during, std::optional<BOOL>(FALSE));
        // At WM_DESTROY the owner is already back to its earlier state, so it is enabled again
        // before the dialog goes.
        EXPECT_EQ(enabled_at_destroy, std::optional<BOOL>(c.owner_enabled));
        EXPECT_EQ(IsWindowEnabled(top), BOOL(c.owner_enabled));
        EXPECT_FALSE(IsWindow(dialog));
        // The handler captures this iteration's locals, so it is cleared before they go out of
        // scope.
        dialog_handler() = nullptr;
    }
}

TEST_F(DialogsTest, EndDialogDuringInitEndsBeforeTheDialogIsShown)
{
    HWND top = owner();
    HWND dialog = nullptr;
    dialog_handler() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
        if (message == WM_INITDIALOG) {
            dialog = hwnd;
            EndDialog(hwnd, 5);
            return TRUE;
        }
        return std::nullopt;
    };
    const std::vector<DWORD> words = TemplateWriter(TemplateForm::Extended).write(probe_dialog());
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, as_template(words), top, test_dialog_proc, 0), 5);
    ASSERT_NE(dialog, nullptr);
    // If any WM_SHOWWINDOW comes at all, it only hides.
    for (const Event& e : seen(WM_SHOWWINDOW, dialog))
        EXPECT_FALSE(e.wParam) << "shown";
    EXPECT_TRUE(seen(WM_PAINT, dialog).empty());
    EXPECT_TRUE(IsWindowEnabled(top));
}

TEST_F(DialogsTest, QuitEndsTheModalLoopAndIsPostedAgain)
{
    HWND top = owner();
    script::then([] { PostQuitMessage(3); });
    const std::vector<DWORD> words = TemplateWriter(TemplateForm::Extended).write(probe_dialog());
    // A WM_QUIT ends the modal loop with IDCANCEL.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, as_template(words), top, test_dialog_proc, 0), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(top));
    MSG msg;
    // The quit is posted again with its exit code 3, so the outer loop still sees it.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(DialogsTest, ItemFunctionsWorkByIdAndTolerateMissingItems)
{
    DialogSpec spec = keyboard_dialog();
    // The dialog stays hidden; these calls work on its items without showing it.
    spec.style &= ~WS_VISIBLE;
    HWND dialog = create(spec);
    ASSERT_NE(dialog, nullptr);

    struct IntCase {
        const char* text;
        BOOL is_signed;
        UINT value;
        BOOL translated;
    };
    // Spaces around digits are accepted. A minus sign needs is_signed. Values outside the 32-bit
    // range for the chosen signedness fail, as do stray characters, an empty text and a sign split
    // from its digits.
    const IntCase ints[] = {
        { " 42 ", FALSE, 42, TRUE },
        { "-7", TRUE, UINT(-7), TRUE },
        { "-7", FALSE, 0, FALSE },
        { "4294967295", FALSE, 4294967295u, TRUE },
        { "4294967296", FALSE, 0, FALSE },
        { "2147483647", TRUE, 2147483647u, TRUE },
        { "2147483648", TRUE, 0, FALSE },
        { "-2147483648", TRUE, 0x80000000u, TRUE },
        { "12a", FALSE, 0, FALSE },
        { "", FALSE, 0, FALSE },
        { "- 3", TRUE, 0, FALSE },
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.text);
        SetDlgItemTextA(dialog, 101, c.text);
        // translated starts at the opposite of the expected value, so the test sees that
        // GetDlgItemInt wrote it.
        BOOL translated = !c.translated;
        EXPECT_EQ(GetDlgItemInt(dialog, 101, &translated, c.is_signed), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    SetDlgItemInt(dialog, 101, UINT(-5), TRUE);
    char text[16] = {};
    EXPECT_EQ(GetDlgItemTextA(dialog, 101, text, sizeof text), 2u);
    EXPECT_STREQ(text, "-5");
    SetDlgItemInt(dialog, 101, UINT(-5), FALSE);
    GetDlgItemTextA(dialog, 101, text, sizeof text);
    // The same bits read as unsigned: 4294967296 − 5 = 4294967291.
    EXPECT_STREQ(text, "4294967291");

    // Checking 203 clears the others in the 201–203 range.
    EXPECT_TRUE(CheckRadioButton(dialog, 201, 203, 203));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 201), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 203), 1u);
    CheckDlgButton(dialog, 201, 1);
    EXPECT_TRUE(CheckRadioButton(dialog, 201, 202, 202));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 201), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 202), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 203), 1u); // outside the range
    EXPECT_EQ(SendDlgItemMessageA(dialog, 301, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_BUTTON));

    // Missing items answer with nothing.
    std::strcpy(text, "old");
    EXPECT_EQ(GetDlgItemTextA(dialog, 999, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(SetDlgItemTextA(dialog, 999, "x"));
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 999, &translated, TRUE), 0u);
    EXPECT_FALSE(translated);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 999, WM_GETDLGCODE, 0, 0), 0);
    EXPECT_FALSE(CheckDlgButton(dialog, 999, 1));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 999), 0u);
    // A control is not a dialog, so EndDialog on it fails.
    EXPECT_FALSE(EndDialog(GetDlgItem(dialog, 101), 1)); // no dialog
}

TEST_F(DialogsTest, BaseUnitsComeFromTheFont)
{
    const SIZE system = dialog_base_units(nullptr);
    // GetDialogBaseUnits packs the system font's units as width in the low word and height in the
    // high word.
    EXPECT_EQ(GetDialogBaseUnits(), LONG(MAKELONG(WORD(system.cx), WORD(system.cy))));
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics {};
    GetTextMetricsA(dc, &metrics);
    DeleteDC(dc);
    EXPECT_EQ(system.cy, metrics.tmHeight);

    // A dialog without DS_SETFONT measures in the system font and sends no WM_SETFONT.
    DialogSpec spec;
    spec.style = WS_POPUP;
    spec.cx = 40;
    spec.cy = 16;
    spec.items = { { WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, 7, WORD(0x82), "x" } };
    HWND dialog = create(spec);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(seen(WM_SETFONT).empty());
    RECT client;
    GetClientRect(dialog, &client);
    // 40 template units across is 40 × cx / 4 = 10 × cx, and 16 down is 16 × cy / 8 = 2 × cy.
    EXPECT_EQ(client, (RECT { 0, 0, system.cx * 10, system.cy * 2 }));

    // DS_FIXEDSYS measures in the fixed system font instead.
    spec.style = WS_POPUP | DS_FIXEDSYS;
    HWND fixed = create(spec);
    ASSERT_NE(fixed, nullptr);
    // The expected size uses the fixed system font's units with the same 10 and 2 multipliers.
    const SIZE fixed_units = dialog_base_units(HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
    GetClientRect(fixed, &client);
    EXPECT_EQ(client, (RECT { 0, 0, fixed_units.cx * 10, fixed_units.cy * 2 }));
}

} // namespace

} // namespace dialogs_test
} // namespace
