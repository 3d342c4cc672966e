/*
 * Drives a rich edit with scripted mouse input: clicks, drags, double clicks, the wheel, resizing
 * a picture by its handles, and the pointer shape. A virtual clock stands in for real time.
 * `pause` moves it past the double-click time so presses stay separate, and the drag test advances
 * it to fire the autoscroll timer. `at` turns a character position into a client point by way of
 * the view's layout. RichEditPictureTest builds a document holding one embedded picture and checks
 * its frame, handles, scale and undo.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/richedit/pictures.h"
#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/user/cursors.h"
#include "tests/platform/win32/richedit/rich_edit_fixture.h"

namespace {
namespace rich_edit_mouse_test {
namespace {

using platform::host::CursorShape;
using platform::host::Modifiers;
using platform::richedit::RichEditState;
namespace script = platform::user::script;

using Range = std::pair<LONG, LONG>;
// Turns a CHARRANGE into a pair so gtest can compare and print it.
Range range_of(CHARRANGE range) { return {range.cpMin, range.cpMax}; }

/// The picture handles, clockwise from the top left.
enum Handle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

/// "Hallo Welt, wie geht es?": "Welt" is 6-10, "wie " 12-16.
constexpr const char* k_sentence = "Hallo Welt, wie geht es?";

class RichEditMouseTest : public rich_edit_test::RichEditTest {
protected:
    // Clears both the selection changes and the heard notifications left by loading, so each test
    // counts only its own.
    HWND create_loaded(const char* text, DWORD style = ES_MULTILINE | WS_VSCROLL)
    {
        HWND edit = create_rich_edit(style);
        load(edit, text);
        pump();
        selection_changes().clear();
        control_test::heard().clear();
        return edit;
    }

    /// A point just inside the character at `position`, halfway down its line: a click there
    /// puts the caret before it.
    static POINT at(HWND edit, LONG position)
    {
        // One pixel right of the character's top-left corner and half a line down, so a hit test
        // falls inside that character.
        RichEditState& s = state(edit);
        const POINT top = platform::richedit::rich_edit_point(edit, s, position);
        return {top.x + 1, top.y + platform::richedit::rich_edit_line_height_at(edit, s, position) / 2};
    }

    /// Lets the double-click time pass, so that the next press is a press of its own.
    static void pause() { platform::base::advance_virtual_clock(2000); }

    static std::vector<Range> reported()
    {
        std::vector<Range> ranges;
        for (const rich_edit_test::SelectionChange& change : selection_changes())
            ranges.push_back(range_of(change.chrg));
        return ranges;
    }
};

TEST_F(RichEditMouseTest, ClickDragShiftClickAndDoubleClickSelect)
{
    HWND edit = create_loaded(k_sentence);
    RichEditState& s = state(edit);

    // A plain click focuses the window, reports one collapsed selection and leaves no capture once
    // the button is up.
    script::click(edit, at(edit, 3));
    control_test::run_script();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(reported(), (std::vector<Range>{{3, 3}}));
    EXPECT_EQ(GetCapture(), nullptr);

    pause();
    selection_changes().clear();
    control_test::press(edit, at(edit, 1));
    script::move_mouse(edit, at(edit, 4));
    // Queued between the two moves, so capture is checked while the drag is under way.
    script::then([&] { EXPECT_EQ(GetCapture(), edit); });
    script::move_mouse(edit, at(edit, 8));
    control_test::release(edit, at(edit, 8));
    control_test::run_script();
    // The press reports {1,1}, then each move extends from the anchor at 1, to 4 and then to 8.
    EXPECT_EQ(reported(), (std::vector<Range>{{1, 1}, {1, 4}, {1, 8}}));
    EXPECT_EQ(GetCapture(), nullptr);

    pause();
    // Shift extends from the anchor left by the drag (1) instead of starting anew.
    script::click(edit, at(edit, 13), platform::host::MouseButton::Left, Modifiers{.shift = true});
    control_test::run_script();
    EXPECT_EQ(range_of(s.document.selection()), Range(1, 13));

    pause();
    script::double_click(edit, at(edit, 7));
    control_test::run_script();
    // A double click at 7 selects the whole word "Welt", 6-10.
    EXPECT_EQ(range_of(s.document.selection()), Range(6, 10));
    EXPECT_EQ(selection_changes().back().seltyp, SEL_TEXT | SEL_MULTICHAR);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RichEditMouseTest, DragsExtendByWordsAfterADoubleClickOrUnderAutoWordSelection)
{
    struct Case {
        const char* name;
        bool double_click;
        DWORD options;
        Range inside_first_word;
        Range beyond_it;
    };
    // The drag runs from 7 to 8, then on to 13 inside "wie " (12-16). With auto word selection it
    // stays by characters while inside "Welt", then snaps to 6-16 once it leaves. After a double
    // click it is word-wise from the start.
    const Case cases[] = {
        {"by characters", false, 0, {7, 8}, {7, 13}},
        {"auto word selection once the drag leaves the word", false, ECO_AUTOWORDSELECTION, {7, 8}, {6, 16}},
        {"by words after a double click", true, 0, {6, 10}, {6, 16}},
    };
    HWND edit = create_loaded(k_sentence);
    RichEditState& s = state(edit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.options = c.options;
        pause();
        // A press and release, then another press at the same place within the double-click time,
        // make the drag start from a double click.
        if (c.double_click) {
            control_test::press(edit, at(edit, 7));
            control_test::release(edit, at(edit, 7));
        }
        control_test::press(edit, at(edit, 7));
        script::move_mouse(edit, at(edit, 8));
        control_test::run_script();
        EXPECT_EQ(range_of(s.document.selection()), c.inside_first_word);
        script::move_mouse(edit, at(edit, 13));
        control_test::release(edit, at(edit, 13));
        control_test::run_script();
        EXPECT_EQ(range_of(s.document.selection()), c.beyond_it);
    }
    // Back over the start word and before it, a word drag keeps that word whole.
    pause();
    control_test::press(edit, at(edit, 7));
    control_test::release(edit, at(edit, 7));
    control_test::press(edit, at(edit, 7));
    script::move_mouse(edit, at(edit, 2));
    control_test::release(edit, at(edit, 2));
    control_test::run_script();
    // Dragging back to 2 keeps "Welt" whole up to 10 and extends to the start of "Hallo", so the
    // active end is 0.
    EXPECT_EQ(range_of(s.document.selection()), Range(0, 10));
    EXPECT_EQ(platform::richedit::rich_edit_active_end(s), 0);
}

TEST_F(RichEditMouseTest, DragBelowTheViewScrollsOnTheTimerUntilRelease)
{
    HWND edit = create_loaded(numbered_lines(100).c_str());
    RichEditState& s = state(edit);
    control_test::press(edit, at(edit, 0));
    // The pointer leaves the view downward. The move alone extends the selection but does not
    // scroll.
    script::move_mouse(edit, {50, 320});
    control_test::run_script();
    const LONG first_extent = s.document.selection().cpMax;
    EXPECT_EQ(s.scroll_y, 0);

    // Scrolling happens only as the timer fires: five 100 ms ticks give more scroll, a further
    // extent and at least 4 EN_VSCROLL notifications.
    for (int tick = 0; tick < 5; ++tick) {
        platform::base::advance_virtual_clock(100);
        pump();
    }
    EXPECT_GT(s.scroll_y, 0);
    EXPECT_GT(s.document.selection().cpMax, first_extent);
    EXPECT_EQ(s.document.selection().cpMin, 0);
    EXPECT_GE(count_command(edit, EN_VSCROLL), 4);

    control_test::release(edit, {50, 320});
    control_test::run_script();
    const int stopped_at = s.scroll_y;
    // After release, a further 500 ms must not scroll, so the timer stopped.
    platform::base::advance_virtual_clock(500);
    pump();
    EXPECT_EQ(s.scroll_y, stopped_at);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RichEditMouseTest, CaptureLossEndsADrag)
{
    HWND edit = create_loaded(k_sentence);
    RichEditState& s = state(edit);
    control_test::press(edit, at(edit, 2));
    script::move_mouse(edit, at(edit, 5));
    control_test::run_script();
    ASSERT_EQ(GetCapture(), edit);
    // WM_CANCELMODE takes the capture away. The later move and release must leave the 2-5
    // selection from before.
    SendMessageA(edit, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    script::move_mouse(edit, at(edit, 9));
    control_test::release(edit, at(edit, 9));
    control_test::run_script();
    EXPECT_EQ(range_of(s.document.selection()), Range(2, 5));
}

TEST_F(RichEditMouseTest, WheelScrollsThreeLinesPerNotch)
{
    HWND edit = create_loaded(numbered_lines(100).c_str());
    RichEditState& s = state(edit);
    const int line = platform::richedit::rich_edit_line_height_at(edit, s, 0);
    const LONG fourth_line = s.document.paragraph_start(3);
    const int fourth_line_top = platform::richedit::rich_edit_point(edit, s, fourth_line).y;
    SetFocus(edit);

    script::wheel(edit, {100, 100}, -1);
    control_test::run_script();
    // One notch down scrolls three lines, so the view top is the fourth paragraph's top, within 2
    // pixels of three line heights.
    EXPECT_EQ(s.scroll_y, fourth_line_top);
    EXPECT_NEAR(s.scroll_y, 3 * line, 2);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), s.scroll_y);

    script::wheel(edit, {100, 100}, 1);
    control_test::run_script();
    EXPECT_EQ(s.scroll_y, 0);

    // Half notches add up to a whole one.
    SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(s.scroll_y, 0);
    SendMessageA(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(s.scroll_y, fourth_line_top);
    // Three scrolls so far (down, up, the two halves), each with one EN_VSCROLL.
    EXPECT_EQ(count_command(edit, EN_VSCROLL), 3);
}

/// "ab", a 40 x 20 pixel picture at 96 dpi, "cd".
class RichEditPictureTest : public RichEditMouseTest {
protected:
    void SetUp() override
    {
        RichEditMouseTest::SetUp();
        edit = create_loaded("ab");
        RichEditState& s = state(edit);
        // A 24-bit image: 3 bytes per pixel times 40 by 20 pixels, filled with one repeated byte.
        const std::string rows(std::size_t(40 * 3 * 20), '\x40');
        std::optional<platform::richedit::Picture> picture =
            platform::richedit::make_dib_picture(40, 20, rows, 40 * 15, 20 * 15);
        ASSERT_TRUE(picture.has_value());
        s.document.set_selection(2, 2);
        auto object = std::make_shared<platform::richedit::EmbeddedObject>();
        object->picture = *picture;
        ASSERT_TRUE(s.document.insert_object(object));
        // The picture sits at position 2 and "cd" follows it at 3.
        ASSERT_TRUE(s.document.replace_selection(U"cd", platform::richedit::UndoMode::Undoable));
        // Emptying the undo buffer and the modified flag lets each test tell whether its own
        // actions changed anything.
        s.document.empty_undo_buffer();
        s.document.set_modified(false);
        s.document.set_selection(0, 0);
        platform::richedit::rich_edit_changed(edit, s);
        pump();
        selection_changes().clear();
    }

    const platform::richedit::Picture& picture() const
    {
        // Returns the first object run's picture in the first paragraph. If there is none, it
        // records a failure and returns a static empty picture.
        const platform::richedit::Paragraph& paragraph = state(edit).document.paragraphs().front();
        for (const platform::richedit::Run& run : paragraph.runs) {
            if (run.object)
                return run.object->picture;
        }
        ADD_FAILURE() << "no picture";
        static const platform::richedit::Picture none;
        return none;
    }

    RECT frame() const
    {
        std::optional<RECT> shown = platform::richedit::rich_edit_picture_frame(edit, state(edit));
        EXPECT_TRUE(shown.has_value());
        return shown.value_or(RECT{});
    }

    POINT handle_centre(int handle) const
    {
        // The centre of one handle square, taken from the frame the view currently shows.
        const RECT square = platform::richedit::rich_edit_picture_handles(frame())[std::size_t(handle)];
        return {(square.left + square.right) / 2, (square.top + square.bottom) / 2};
    }

    void select_picture() const
    {
        // The object takes one position, so 2-3 selects exactly the picture.
        state(edit).document.set_selection(2, 3);
        platform::richedit::rich_edit_changed(edit, state(edit));
    }

    HWND edit = nullptr;
};

TEST_F(RichEditPictureTest, AClickSelectsThePictureAsAnObject)
{
    const POINT middle = at(edit, 2);
    // 18 pixels right of the picture's left edge, inside its 40-pixel width.
    script::click(edit, {middle.x + 18, middle.y});
    control_test::run_script();
    EXPECT_EQ(range_of(state(edit).document.selection()), Range(2, 3));
    ASSERT_FALSE(selection_changes().empty());
    EXPECT_EQ(selection_changes().back().seltyp, SEL_OBJECT);
    const RECT shown = frame();
    EXPECT_EQ(shown.right - shown.left, 40);
    EXPECT_EQ(shown.bottom - shown.top, 20);
}

TEST_F(RichEditPictureTest, HandlesResizeInOneUndoableStep)
{
    struct Case {
        const char* name;
        int handle;
        POINT by;
        LONG scale_x;
        LONG scale_y;
    };
    // Worked numbers for a 40 x 20 picture: BottomRight moved 20 right makes the width 60, so
    // 150%, and the height follows. TopRight moved 10 left makes the width 30, so 75%. Right moved
    // by {20,10} changes only the width to 150%. Top moved 5 down makes the height 15, so 75%.
    const Case cases[] = {
        {"a corner keeps the aspect ratio, led by the wider move", BottomRight, {20, 4}, 150, 150},
        {"led by the taller move", BottomRight, {2, 10}, 150, 150},
        {"the top left corner grows up and left", TopLeft, {-20, 0}, 150, 150},
        {"a corner shrinks", TopRight, {-10, 0}, 75, 75},
        {"the right edge changes the width only", Right, {20, 10}, 150, 100},
        {"the left edge", Left, {10, 0}, 75, 100},
        {"the bottom edge changes the height only", Bottom, {30, 10}, 100, 150},
        {"the top edge", Top, {0, 5}, 100, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select_picture();
        pause();
        const POINT from = handle_centre(c.handle);
        const POINT to{from.x + c.by.x, from.y + c.by.y};
        control_test::press(edit, from);
        script::move_mouse(edit, to);
        control_test::release(edit, to);
        control_test::run_script();

        RichEditState& s = state(edit);
        EXPECT_EQ(picture().scale_x, c.scale_x);
        EXPECT_EQ(picture().scale_y, c.scale_y);
        EXPECT_TRUE(s.document.modified());
        EXPECT_EQ(range_of(s.document.selection()), Range(2, 3));
        EXPECT_EQ(GetCapture(), nullptr);

        // A single undo restores 100% and leaves nothing to undo, so the whole drag was one step.
        EXPECT_EQ(SendMessageA(edit, EM_UNDO, 0, 0), TRUE);
        EXPECT_EQ(picture().scale_x, 100);
        EXPECT_EQ(picture().scale_y, 100);
        EXPECT_FALSE(s.document.can_undo());
        // Clears the flag so the next round's modified check stands on its own.
        s.document.set_modified(false);
    }
}

TEST_F(RichEditPictureTest, AHandleReleasedWhereItWasPressedOrACancelledDragChangesNothing)
{
    select_picture();
    const POINT corner = handle_centre(BottomRight);
    control_test::press(edit, corner);
    // A press and release on the same spot must not resize.
    control_test::release(edit, corner);
    control_test::run_script();

    pause();
    control_test::press(edit, corner);
    script::move_mouse(edit, {corner.x + 30, corner.y + 30});
    control_test::run_script();
    // Cancelling mid-drag drops the resize, so the release 30 pixels away changes nothing.
    SendMessageA(edit, WM_CANCELMODE, 0, 0);
    control_test::release(edit, {corner.x + 30, corner.y + 30});
    control_test::run_script();

    EXPECT_EQ(picture().scale_x, 100);
    EXPECT_FALSE(state(edit).document.modified());
    EXPECT_FALSE(state(edit).document.can_undo());
}

TEST_F(RichEditPictureTest, ThePointerShowsWhatAPressWouldDo)
{
    select_picture();
    struct Case {
        const char* name;
        POINT point;
        CursorShape shape;
    };
    // Each handle gets the diagonal or straight sizing shape that matches the direction it drags,
    // and plain text gets the I-beam.
    const Case cases[] = {
        {"text", at(edit, 0), CursorShape::IBeam},
        {"top left handle", handle_centre(TopLeft), CursorShape::SizeNWSE},
        {"top right handle", handle_centre(TopRight), CursorShape::SizeNESW},
        {"right handle", handle_centre(Right), CursorShape::SizeWE},
        {"bottom handle", handle_centre(Bottom), CursorShape::SizeNS},
        {"bottom left handle", handle_centre(BottomLeft), CursorShape::SizeNESW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script::move_mouse(edit, c.point);
        control_test::run_script();
        EXPECT_EQ(platform::user::headless_host().cursor_shape(), c.shape);
    }
}

TEST_F(RichEditMouseTest, TheScrollBarShowsTheArrow)
{
    HWND edit = create_loaded(numbered_lines(100).c_str());
    RECT client{};
    GetClientRect(edit, &client);
    script::move_mouse(edit, {50, 50});
    control_test::run_script();
    EXPECT_EQ(platform::user::headless_host().cursor_shape(), CursorShape::IBeam);
    // Five pixels beyond the client area falls on the vertical scroll bar, where the pointer must
    // be the arrow.
    script::move_mouse(edit, {client.right + 5, 150});
    control_test::run_script();
    EXPECT_EQ(platform::user::headless_host().cursor_shape(), CursorShape::Arrow);
}

} // namespace

} // namespace rich_edit_mouse_test
} // namespace
