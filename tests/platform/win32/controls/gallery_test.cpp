/*
 * Builds one window holding a tab control with three tabs, buttons of five styles, two static
 * labels, an edit box, a status bar and a window with both scroll bars. It puts each control into
 * a state other than its default, then renders the parent to a PNG artifact that a person can
 * inspect. The only assertion is that rendering succeeded, so the picture itself is judged by eye.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/controls/button.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/status_bar.h"
#include "platform/win32/controls/tab_control.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/scroll_bars.h"
#include "tests/platform/win32/controls/control_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace gallery_test {
namespace {

using namespace control_test;

using GalleryTest = ControlTest;

TEST_F(GalleryTest, RendersOneOfEachControlForAReviewer)
{
    // The negative height asks for a character height of 12 rather than a cell height. The font is
    // deleted only after rendering, because every control keeps drawing with this handle until
    // then.
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Segoe UI");
    HWND tab = create("SysTabControl32", "", 0, { 10, 10, 390, 250 }, 12320);
    HWND controls[] = {
        create("Button", "&Push", BS_PUSHBUTTON, { 30, 60, 120, 84 }, 1),
        create("Button", "&Default", BS_DEFPUSHBUTTON, { 130, 60, 220, 84 }, 2),
        create("Button", "&Check", BS_AUTOCHECKBOX, { 30, 95, 150, 115 }, 3),
        create("Button", "&Three", BS_AUTO3STATE, { 160, 95, 280, 115 }, 4),
        create("Button", "&Radio", BS_AUTORADIOBUTTON, { 30, 120, 150, 140 }, 5),
        create("Button", "&Group", BS_GROUPBOX, { 20, 150, 370, 235 }, 6),
        create("Static", "&Left text", SS_LEFT, { 30, 170, 150, 190 }, 7),
        create("Static", "Right", SS_RIGHT, { 160, 170, 300, 190 }, 8),
        create("Edit", "Some text", WS_BORDER | ES_AUTOHSCROLL, { 30, 200, 250, 222 }, 9),
        create("msctls_statusbar32", "Ready", 0, { 0, 0, 0, 0 }, 10),
    };
    // FALSE asks for no immediate redraw; the pump() before rendering lets the controls paint once
    // with the new font.
    for (HWND control : controls)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(tab, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Index 99 lies past the end each time, so each tab is appended and the tabs keep this order.
    for (const char* text : { "General", "&Layout", "More" }) {
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text);
        SendMessageA(tab, TCM_INSERTITEMA, 99, reinterpret_cast<LPARAM>(&item));
    }
    // controls[3] is the three-state box, [4] the radio button and [2] the check box, so each
    // shows a different mark.
    SendMessageA(controls[3], BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageA(controls[4], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(controls[2], BM_SETCHECK, BST_CHECKED, 0);
    // The first part ends at x 200 and -1 stretches the second part to the right edge, which is
    // where part 1 shows "NUM".
    int parts[] = { 200, -1 };
    SendMessageA(controls[9], SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SendMessageA(controls[9], SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("NUM"));
    // A window with both scroll bars, the vertical one scrolled halfway.
    HWND scrolled = create("Static", "", WS_VSCROLL | WS_HSCROLL | WS_BORDER, { 300, 60, 380, 140 }, 11);
    // The range is 0..99 with a page of 20, so the highest position is 80 and 40 puts the thumb
    // halfway; the horizontal bar reuses the same range at position 0.
    SCROLLINFO info { sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 40, 0 };
    SetScrollInfo(scrolled, SB_VERT, &info, TRUE);
    info.nPos = 0;
    SetScrollInfo(scrolled, SB_HORZ, &info, TRUE);
    // controls[8] is the edit box; it is given focus so that the selection of characters 5..8,
    // "text", is drawn highlighted.
    SetFocus(controls[8]);
    SendMessageA(controls[8], EM_SETSEL, 5, 9);
    pump();
    EXPECT_TRUE(RenderToPng(parent, test_support::artifact_path("controls.png").c_str()));
    DeleteObject(font);
}

} // namespace

} // namespace gallery_test
} // namespace
