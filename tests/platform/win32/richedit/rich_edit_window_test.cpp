/*
 * Tests the rich edit window itself: creation by class name, layout, scrolling, the format
 * rectangle, painting of selection, caret and pictures, transparency, and tab leaders. Most checks
 * read the control's RichEditState directly, whose layout measures in twips. Those measures are
 * turned into pixels with dpi_y / 1440, or 15 twips per pixel where the tests assume 96 dpi.
 * Painted results are read from Snapshot captures of the window, and some are also saved as PNG
 * artifacts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/richedit/pictures.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/scroll_bars.h"
#include "tests/platform/win32/richedit/rich_edit_fixture.h"
#include "tests/support/artifact_path.h"

namespace {
namespace rich_edit_window_test {
using namespace platform::richedit;
using control_test::Snapshot;

namespace {

// Adds pixel scans and a twips-to-pixels helper to the shared fixture.
class RichEditWindowTest : public rich_edit_test::RichEditTest {
protected:
    /// The first column of a client rectangle that shows anything but white.
    static int first_ink_column(HWND hwnd, RECT area)
    {
        // One capture serves the whole scan. Columns go left to right, each from top to bottom, so
        // the first hit is the leftmost inked column, and -1 means the area is all white.
        const Snapshot snapshot(hwnd);
        for (int x = area.left; x < area.right; ++x) {
            for (int y = area.top; y < area.bottom; ++y) {
                if (snapshot.at(hwnd, x, y) != RGB(255, 255, 255))
                    return x;
            }
        }
        return -1;
    }

    /// Pixels of a client rectangle close to black.
    static int dark_pixels(const Snapshot& snapshot, HWND hwnd, RECT area)
    {
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = snapshot.at(hwnd, x, y);
                // Each channel must be below 60 for a pixel to count as dark.
                found += GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
            }
        }
        return found;
    }

    /// The top of a line in pixels from the document's top.
    static int line_top(HWND hwnd, LONG line)
    {
        RichEditState& s = state(hwnd);
        // The layout gives the caret rectangle at the line's first character in twips. It is
        // scaled by dpi_y / 1440 and rounded, so 360 twips at 96 dpi become 24 pixels.
        return int(std::lround(s.layout.caret_at(s.layout.line_start(line)).top * s.dpi_y / 1440.0));
    }
};

constexpr char k_short_text[] = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hallo Welt\\par}";

} // namespace

TEST_F(RichEditWindowTest, BothClassNamesMakeTheControlWithItsTextAndDialogCodes)
{
    constexpr LRESULT single = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    struct Case {
        const char* class_name;
        DWORD style;
        LRESULT code;
    };
    // Class names match regardless of case. The multiline row adds DLGC_WANTTAB and
    // DLGC_WANTALLKEYS to the single-line codes.
    const Case cases[] = {
        {"RichEdit20A", ES_MULTILINE, single | DLGC_WANTTAB | DLGC_WANTALLKEYS},
        {"RICHEDIT", 0, single},
        {"richedit20a", 0, single},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.class_name);
        HWND hwnd = create(c.class_name, "Hallo", c.style, {0, 0, 100, 50});
        ASSERT_NE(hwnd, nullptr);
        ASSERT_NE(rich_edit_state(hwnd), nullptr);
        // The creation text (a dialog template's) becomes the document.
        EXPECT_EQ(state(hwnd).document.text(), U"Hallo");
        EXPECT_EQ(SendMessageA(hwnd, WM_GETDLGCODE, 0, 0), c.code);
        DestroyWindow(hwnd);
    }
    // The parent is not a rich edit, so it has no state.
    EXPECT_EQ(rich_edit_state(parent), nullptr);
}

TEST_F(RichEditWindowTest, HiddenControlLaysOutOnlyOnceShown)
{
    HWND hwnd = CreateWindowExA(WS_EX_TRANSPARENT, RICHEDIT_CLASSA, "", WS_CHILD | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE,
                                0, 0, 210, 297, parent, reinterpret_cast<HMENU>(INT_PTR(5000)), nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Loading, resizing, selecting and pumping messages while hidden must all leave the control
    // without a layout (laid_out_width -1).
    load(hwnd, numbered_lines(50));
    SetWindowPos(hwnd, nullptr, 0, 0, 300, 250, SWP_NOZORDER | SWP_NOMOVE);
    select(hwnd, 5, 9);
    pump();
    EXPECT_EQ(state(hwnd).laid_out_width, -1);

    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    RECT format{};
    SendMessageA(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // Once it is shown and painted, the control lays out to the format rectangle's width, at 15
    // twips per pixel.
    EXPECT_EQ(state(hwnd).laid_out_width, (format.right - format.left) * 15);
    int min = 0;
    int max = 0;
    GetScrollRange(hwnd, SB_VERT, &min, &max);
    // The range covers the 50 lines, which go beyond the 250-pixel client height.
    EXPECT_GT(max, 250);
}

TEST_F(RichEditWindowTest, VerticalBarScrollsInPixelsAndTellsTheParent)
{
    HWND hwnd = create_rich_edit(ES_MULTILINE | WS_VSCROLL);
    load(hwnd, numbered_lines(100));
    RichEditState& s = state(hwnd);
    RECT client{};
    GetClientRect(hwnd, &client);
    // The content height in pixels is rounded up, and bottom is the largest scroll position, where
    // the last pixel of content meets the client's bottom.
    const int content = int(std::ceil(s.layout.height() * s.dpi_y / 1440.0));
    const int bottom = content - client.bottom;
    ASSERT_GT(bottom, 1000);

    struct Step {
        WORD code;
        WORD thumb;
        int expected;
    };
    // line_top measures from the document's top, so these expectations hold whatever the scroll
    // position. Line steps go to line tops, and page steps add the client height. Positions clamp
    // to 0..bottom. SB_LINEUP from the bottom goes to the top of the line before the one at the
    // bottom position, converted back into twips with * 15.
    const Step steps[] = {
        {SB_LINEDOWN, 0, line_top(hwnd, 1)},
        {SB_PAGEDOWN, 0, line_top(hwnd, 1) + client.bottom},
        {SB_THUMBPOSITION, 200, 200},
        {SB_THUMBTRACK, 250, 250},
        {SB_BOTTOM, 0, bottom},
        {SB_PAGEDOWN, 0, bottom},
        {SB_LINEUP, 0, line_top(hwnd, s.layout.line_at(bottom * 15.0) - 1)},
        {SB_TOP, 0, 0},
        {SB_PAGEUP, 0, 0},
    };
    int previous = 0;
    int notified = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "code " << step.code);
        SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(step.code, step.thumb), 0);
        EXPECT_EQ(s.scroll_y, step.expected);
        EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), step.expected);
        // The document's top moves up by the scroll position.
        EXPECT_EQ(rich_edit_point(hwnd, s, 0).y, -step.expected);
        // The parent hears EN_VSCROLL only when the position actually changes, so clamped steps
        // such as the second SB_PAGEDOWN and SB_PAGEUP add nothing.
        notified += step.expected != previous;
        EXPECT_EQ(count_command(hwnd, EN_VSCROLL), notified);
        previous = step.expected;
    }
    EXPECT_EQ(count_command(hwnd, EN_HSCROLL), 0);
}

TEST_F(RichEditWindowTest, PageWidthTargetGivesAHorizontalRangeAndFollowsTheCaret)
{
    HWND hwnd = create_rich_edit(ES_MULTILINE | WS_HSCROLL);
    HDC screen = GetDC(nullptr);
    // A target device with a width of 11905 twips wraps at that page width. 11905 / 15 is about
    // 793.7, so the horizontal range spans about 794 pixels.
    EXPECT_EQ(SendMessageA(hwnd, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(screen), 11905), TRUE);
    ReleaseDC(nullptr, screen);
    int min = 0;
    int max = 0;
    GetScrollRange(hwnd, SB_HORZ, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_NEAR(max + 1, 794, 1);

    load(hwnd, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + std::string(100, 'x') + "\\par}");
    RichEditState& s = state(hwnd);
    EXPECT_EQ(s.layout.line_count(), 1);
    // Clears the recorded notifications so that the counts below start from 0.
    control_test::heard().clear();

    const LONG end = s.document.length();
    // The caret at the end of the single long line forces a horizontal scroll that brings it into
    // view, and sends one EN_HSCROLL.
    select(hwnd, end, end);
    EXPECT_GT(s.scroll_x, 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), s.scroll_x);
    const POINT caret = rich_edit_point(hwnd, s, end);
    EXPECT_GE(caret.x, 0);
    EXPECT_LE(caret.x, 400);
    EXPECT_EQ(count_command(hwnd, EN_HSCROLL), 1);

    // Going back to 0 scrolls back and sends a second EN_HSCROLL, while the vertical position
    // never moves.
    select(hwnd, 0, 0);
    EXPECT_EQ(s.scroll_x, 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 0);
    EXPECT_EQ(count_command(hwnd, EN_HSCROLL), 2);
    EXPECT_EQ(count_command(hwnd, EN_VSCROLL), 0);
}

TEST_F(RichEditWindowTest, TargetDeviceChoosesTheWrapWidth)
{
    // About 1000 pixels of text: it wraps in the window and at a page width, never without wrapping.
    const std::string long_line =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 " + std::string(150, 'x') + "\\par}";
    HDC screen = GetDC(nullptr);
    struct Case {
        const char* name;
        HDC hdc;
        LONG width;
        LONG lines;
        int horizontal_extent; ///< pixels, 0 for the window's width
    };
    // A null DC with width 0 wraps at the window (3 lines in 400 pixels), and a real DC with 11905
    // twips wraps at the page width (2 lines, about 794 pixels). A null DC with width 1 turns
    // wrapping off, leaving one line about 1000 pixels wide.
    const Case cases[] = {
        {"window", nullptr, 0, 3, 0},
        {"page width", screen, 11905, 2, 794},
        {"no wrapping", nullptr, 1, 1, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = create_rich_edit(ES_MULTILINE | WS_HSCROLL, {0, 0, 400, 200});
        load(hwnd, long_line);
        SendMessageA(hwnd, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(c.hdc), c.width);
        RichEditState& s = state(hwnd);
        EXPECT_EQ(s.layout.line_count(), c.lines);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(hwnd, SB_HORZ, &info);
        // When the wrap width is the window's, the range fits within one page, so there is nothing
        // to scroll sideways.
        if (c.horizontal_extent == 0)
            EXPECT_LE(info.nMax + 1, int(info.nPage));
        else
            EXPECT_NEAR(info.nMax + 1, c.horizontal_extent, 10);
        DestroyWindow(hwnd);
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(RichEditWindowTest, ScrollCaretBringsTheCaretIntoView)
{
    HWND hwnd = create_rich_edit();
    load(hwnd, numbered_lines(100));
    RichEditState& s = state(hwnd);
    const LONG end = s.document.length();
    // Without ECO_AUTOVSCROLL moving the caret does not scroll.
    select(hwnd, end, end);
    EXPECT_EQ(s.scroll_y, 0);

    SendMessageA(hwnd, EM_SCROLLCARET, 0, 0);
    RECT client{};
    GetClientRect(hwnd, &client);
    const POINT caret = rich_edit_point(hwnd, s, end);
    EXPECT_GT(s.scroll_y, 0);
    EXPECT_GE(caret.y, 0);
    // EM_SCROLLCARET scrolls just enough for the caret's whole line to fit in the client, and
    // sends one EN_VSCROLL.
    EXPECT_LE(caret.y + rich_edit_line_height_at(hwnd, s, end), client.bottom);
    EXPECT_EQ(count_command(hwnd, EN_VSCROLL), 1);

    // With ECO_AUTOVSCROLL set directly on the state, a caret move scrolls, here back to the top.
    s.options |= ECO_AUTOVSCROLL;
    select(hwnd, 0, 0);
    EXPECT_EQ(s.scroll_y, 0);
}

TEST_F(RichEditWindowTest, FormatRectangleKeepsItsInsetsAcrossResizing)
{
    HWND hwnd = create_rich_edit(ES_MULTILINE, {0, 0, 300, 200});
    load(hwnd, k_short_text);
    auto format_rect = [hwnd] {
        RECT rect{};
        SendMessageA(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        return rect;
    };
    RECT rect = format_rect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);

    // Moves the top down 2 pixels and the right edge in by 10 from the 300x200 client.
    rect.top += 2;
    rect.right -= 10;
    SendMessageA(hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    SetWindowPos(hwnd, nullptr, 0, 0, 380, 260, SWP_NOZORDER | SWP_NOMOVE);
    // The insets survive the resize to 380x260: right becomes 370 and top stays 2. The bottom had
    // no inset, so it follows the client to 260.
    rect = format_rect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 370);
    EXPECT_EQ(rect.bottom, 260);
    UpdateWindow(hwnd);
    // Layout follows the inset width, 370 pixels or 5550 twips.
    EXPECT_EQ(state(hwnd).laid_out_width, 370 * 15);

    // EM_SETRECTNP with a null rectangle goes back to the whole client.
    SendMessageA(hwnd, EM_SETRECTNP, 0, 0);
    rect = format_rect();
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 380);
}

TEST_F(RichEditWindowTest, IndentInkStartsAtItsTwipsFromTheFormatRectangle)
{
    // 1134 twips are 75.6 pixels at 96 dpi.
    for (int inset : {0, 30}) {
        SCOPED_TRACE(inset);
        HWND hwnd = create_rich_edit(ES_MULTILINE, {0, 0, 400, 100});
        RECT rect{inset, 0, 400, 100};
        SendMessageA(hwnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        load(hwnd, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\li1134\\f0\\fs24 H\\par}");
        // A left indent of 1134 twips comes to 75.6 pixels, so the first ink sits that far in from
        // the rectangle's left edge. The 2-pixel tolerance allows for rounding and the glyph's own
        // side bearing.
        EXPECT_NEAR(first_ink_column(hwnd, {0, 0, 400, 40}), inset + 75.6, 2.0);
        DestroyWindow(hwnd);
    }
}

TEST_F(RichEditWindowTest, SelectionShowsWithoutFocusOnlyUnderNoHideSel)
{
    struct Case {
        DWORD options;
        bool focused;
        bool lit;
    };
    // Selected text is lit when the control has focus, or when ECO_NOHIDESEL is set even without
    // focus.
    const Case cases[] = {
        {0, false, false},
        {0, true, true},
        {ECO_NOHIDESEL, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.options << (c.focused ? " focused" : ""));
        HWND hwnd = create_rich_edit(ES_MULTILINE, {0, 0, 400, 100});
        // The options are set before loading and selecting, so painting sees them from the start.
        state(hwnd).options = c.options;
        load(hwnd, k_short_text);
        select(hwnd, 0, -1);
        SetFocus(c.focused ? hwnd : parent);
        pump();
        const Snapshot snapshot(hwnd);
        const RECT row{0, 0, 200, 20};
        EXPECT_EQ(snapshot.count(hwnd, row, GetSysColor(COLOR_HIGHLIGHT)) > 0, c.lit);
        // Lit text is drawn in the highlight text colour, so nothing dark remains.
        EXPECT_EQ(dark_pixels(snapshot, hwnd, row) == 0, c.lit);
        if (c.lit && !c.focused) {
            // Saves a picture of the unfocused ECO_NOHIDESEL case.
            EXPECT_TRUE(RenderToPng(parent, test_support::artifact_path("rich-edit-selection-unfocused.png").c_str()));
        }
        DestroyWindow(hwnd);
    }
}

TEST_F(RichEditWindowTest, CaretFollowsTheSelectionWhileFocused)
{
    HWND hwnd = create_rich_edit();
    // The first line is 12 point and the second 24 point. Position 8 lies in "Welt", after "Hallo"
    // and the paragraph mark.
    load(hwnd, "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hallo\\par\\fs48 Welt\\par}");
    RichEditState& s = state(hwnd);
    SetFocus(hwnd);
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, rich_edit_point(hwnd, s, 0).x);
    EXPECT_EQ(caret.y, rich_edit_point(hwnd, s, 0).y);
    const int small = s.caret_height;

    select(hwnd, 8, 8);
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, rich_edit_point(hwnd, s, 8).x);
    EXPECT_EQ(caret.y, rich_edit_point(hwnd, s, 8).y);
    // The caret takes the height of the line it is on, so it is taller in the 24-point line.
    EXPECT_GT(s.caret_height, small);
    EXPECT_EQ(s.caret_height, rich_edit_line_height_at(hwnd, s, 8));

    SetFocus(parent);
    // Losing focus removes the caret, and its height goes to 0.
    EXPECT_EQ(s.caret_height, 0);
}

TEST_F(RichEditWindowTest, SelectionChangeReachesTheParentOnlyWhenItMoves)
{
    HWND hwnd = create_rich_edit();
    load(hwnd, k_short_text);
    auto& changes = rich_edit_test::selection_changes();
    changes.clear();

    select(hwnd, 2, 4);
    // The repeated identical selection sends nothing.
    select(hwnd, 2, 4);
    select(hwnd, 3, 3);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].chrg, (CHARRANGE{2, 4}));
    EXPECT_EQ(changes[0].seltyp, SEL_TEXT | SEL_MULTICHAR);
    EXPECT_EQ(changes[1].chrg, (CHARRANGE{3, 3}));
    EXPECT_EQ(changes[1].seltyp, SEL_EMPTY);

    // Without ENM_SELCHANGE the parent hears nothing.
    state(hwnd).event_mask = ENM_SCROLL;
    select(hwnd, 0, 5);
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(RichEditWindowTest, SelectedPictureShowsItsFrameAndEightHandles)
{
    HWND hwnd = create_rich_edit(ES_MULTILINE, {0, 0, 400, 100});
    RichEditState& s = state(hwnd);
    const std::string rows(std::size_t(40 * 40 * 3), '\x80');
    const std::optional<Picture> picture = make_dib_picture(40, 40, rows, 600, 600);
    ASSERT_TRUE(picture.has_value());
    load(hwnd, k_short_text);
    select(hwnd, 0, 0);
    // The object goes in at 0, ahead of "Hallo", through the document directly. rich_edit_changed
    // is then called, since the insert does not pass through a message.
    s.document.insert_object(std::make_shared<EmbeddedObject>(EmbeddedObject{*picture, {}}));
    rich_edit_changed(hwnd, s);

    select(hwnd, 1, 2);
    // The range 1..2 misses the picture, so there is no frame.
    EXPECT_FALSE(rich_edit_picture_frame(hwnd, s).has_value());
    // Selecting exactly the picture gives a 40x40 frame starting at the left edge.
    select(hwnd, 0, 1);
    const std::optional<RECT> frame = rich_edit_picture_frame(hwnd, s);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->right - frame->left, 40);
    EXPECT_EQ(frame->bottom - frame->top, 40);
    EXPECT_EQ(frame->left, 0);

    SetFocus(hwnd);
    pump();
    const Snapshot snapshot(hwnd);
    // The centre of each handle rectangle must be painted black.
    for (const RECT& handle : rich_edit_picture_handles(*frame)) {
        const int x = (handle.left + handle.right) / 2;
        const int y = (handle.top + handle.bottom) / 2;
        EXPECT_EQ(snapshot.at(hwnd, x, y), RGB(0, 0, 0)) << x << ", " << y;
    }
    // A picture alone is framed, not lit.
    EXPECT_EQ(snapshot.count(hwnd, *frame, GetSysColor(COLOR_HIGHLIGHT)), 0);

    EXPECT_TRUE(RenderToPng(parent, test_support::artifact_path("rich-edit-picture-selected.png").c_str()));
}

TEST_F(RichEditWindowTest, TransparentControlLeavesItsParentsBackground)
{
    struct Case {
        DWORD ex_style;
        COLORREF blank;
    };
    const Case cases[] = {
        {0, RGB(255, 255, 255)},
        {WS_EX_TRANSPARENT, control_test::k_parent_color},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ex_style);
        HWND hwnd = create_rich_edit(ES_MULTILINE, {0, 0, 400, 300}, c.ex_style);
        load(hwnd, k_short_text);
        pump();
        const Snapshot snapshot(hwnd);
        // The pixel at 300,200 lies below the text. It shows white when the control paints its
        // background and the parent's colour under WS_EX_TRANSPARENT, while the text is drawn
        // either way.
        EXPECT_EQ(snapshot.at(hwnd, 300, 200), c.blank);
        EXPECT_GT(dark_pixels(snapshot, hwnd, {0, 0, 200, 30}), 0);
        DestroyWindow(hwnd);
    }
}

TEST_F(RichEditWindowTest, TabLeadersFillTheSpaceBeforeTheirStopInTheTabsColour)
{
    // "A", a red tab to a right stop at 5000 twips (333 pixels), "9". The leader's rows count
    // from the baseline, the last row of the "A" (negative above it); a bar is a run of rows.
    struct Case {
        const char* leader;
        int highest;
        int lowest;
        int bars;
        std::size_t fewest_rows;
        std::size_t most_rows;
    };
    // Rows are measured from the baseline (negative above it), and bars counts runs of consecutive
    // inked rows. A dot or hyphen leader sits above the baseline, the underline and thick leaders
    // sit below it, and the equals leader has two bars. No leader leaves the space blank.
    const Case cases[] = {
        {"", 0, 0, 0, 0, 0},
        {"\\tldot", -2, 0, 1, 1, 3},
        {"\\tlhyph", -6, -2, 1, 1, 3},
        {"\\tlul", 1, 3, 1, 1, 2},
        {"\\tlth", 1, 5, 1, 3, 5},
        {"\\tleq", -8, -1, 2, 2, 6},
    };
    constexpr COLORREF white = RGB(255, 255, 255);
    // The space between the "A" and the stop at 5000 twips (333 pixels), so the "9" is left out.
    constexpr RECT leader_space = {30, 0, 310, 40};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leader);
        HWND hwnd = create_rich_edit(ES_MULTILINE, {0, 0, 400, 100});
        load(hwnd, std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\pard\\tqr")
                       + c.leader + "\\tx5000\\f0\\fs24 A{\\cf1\\tab}9\\par}");
        pump();
        const Snapshot snapshot(hwnd);
        EXPECT_TRUE(RenderToPng(hwnd, test_support::artifact_path(std::string("tab-leader") + c.leader + ".png").c_str()));
        int baseline = -1;
        // The baseline is the lowest inked row of the "A" in the first 8 columns.
        for (int y = leader_space.top; y < leader_space.bottom; ++y) {
            if (snapshot.count_other(hwnd, {0, y, 8, y + 1}, white) > 0)
                baseline = y;
        }
        std::vector<int> rows;
        COLORREF darkest = white;
        for (int y = leader_space.top; y < leader_space.bottom; ++y) {
            if (snapshot.count_other(hwnd, {leader_space.left, y, leader_space.right, y + 1}, white) > 0)
                rows.push_back(y - baseline);
            for (int x = leader_space.left; x < leader_space.right; ++x) {
                const COLORREF colour = snapshot.at(hwnd, x, y);
                if (GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < GetRValue(darkest) + GetGValue(darkest) + GetBValue(darkest))
                    darkest = colour;
            }
        }
        int bars = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            bars += i == 0 || rows[i] != rows[i - 1] + 1;
        EXPECT_EQ(bars, c.bars);
        EXPECT_GE(rows.size(), c.fewest_rows);
        EXPECT_LE(rows.size(), c.most_rows);
        if (!rows.empty()) {
            EXPECT_GE(rows.front(), c.highest);
            EXPECT_LE(rows.back(), c.lowest);
            // The leader must be drawn in the tab's red: the darkest pixel has red above green by
            // more than 100. The check is skipped when no leader is drawn.
            EXPECT_GT(GetRValue(darkest), GetGValue(darkest) + 100);
        }
        DestroyWindow(hwnd);
    }
}

} // namespace rich_edit_window_test
} // namespace
