#include <gtest/gtest.h>

#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/user/control_styles.h"
#include "tests/platform/win32/controls/control_fixture.h"

namespace {
namespace control_support_test {
namespace {

using control_test::ControlTest;

class ControlSupportTest : public ControlTest { };

// Every class answers the messages all control procedures share through one helper; this walks
// the classes so that none drifts from it (a state whose font member went missing would silently
// hand fonts to DefWindowProc, which forgets them).
TEST_F(ControlSupportTest, EveryClassKeepsTheFontItIsGivenRepaintsForItAndErasesItself)
{
    struct Case {
        const char* window_class;
        DWORD style;
        bool keeps_font;   ///< false: draws no text and leaves fonts to DefWindowProc
        bool repaints;     ///< WM_SETFONT with a redraw request leaves the control to repaint
    };
    const Case cases[] = {
        { "Button", BS_PUSHBUTTON, true, true },
        { "Static", SS_LEFT, true, true },
        { "Edit", ES_MULTILINE, true, true },
        { "ListBox", LBS_NOTIFY, true, true },
        { "ComboBox", CBS_DROPDOWNLIST, true, true },
        { "ComboLBox", 0, true, true },
        { "ScrollBar", SBS_HORZ, false, false },
        { "SysListView32", LVS_REPORT, true, true },
        { "SysHeader32", HDS_BUTTONS, true, true },
        { "msctls_progress32", 0, false, false },
        { "SysTabControl32", 0, true, true },
        { "ToolbarWindow32", 0, true, true },
        { "ReBarWindow32", 0, true, false }, // without bands the bar has no height to repaint
        { "msctls_statusbar32", 0, true, true },
        { "tooltips_class32", WS_POPUP, true, false }, // shows the font from its next appearance on
    };
    HFONT font = CreateFontA(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(font, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window_class);
        HWND control = (c.style & WS_POPUP)
            ? CreateWindowExA(0, c.window_class, "", c.style, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr)
            : create(c.window_class, "Text", c.style, { 10, 10, 210, 110 });
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), 0);
        pump();
        ValidateRect(control, nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), c.keeps_font ? reinterpret_cast<LRESULT>(font) : 0);
        EXPECT_EQ(GetUpdateRect(control, nullptr, FALSE) != FALSE, c.repaints);
        HDC dc = GetDC(control);
        EXPECT_NE(SendMessageA(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
        ReleaseDC(control, dc);
        DestroyWindow(control);
    }
    DeleteObject(font);
}

} // namespace

} // namespace control_support_test
} // namespace
