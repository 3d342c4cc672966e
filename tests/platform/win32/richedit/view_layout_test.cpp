/*
 * Tests ViewLayout, which lays a RichTextDocument out into lines at a width in twips and maps
 * between text positions, carets and points. The tests check that a click at a caret returns its
 * position, that lines start in increasing order, that an edit moves later paragraphs by exactly
 * the height it adds, that updates after edits equal a fresh layout, and that the selection
 * background is painted.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/gdi/device_context.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/richedit/rtf_reader.h"
#include "platform/win32/richedit/view_layout.h"

namespace {
namespace view_layout_test {
namespace {

using platform::richedit::RichTextDocument;
using platform::richedit::ViewLayout;

constexpr LONG k_width = 6000;

// Four paragraphs: a short one, an indented one with space before that wraps, a centred one with a
// soft \line and a tab, and one that starts with a 20-point run.
RichTextDocument sample()
{
    RichTextDocument document;
    document.replace_all(platform::richedit::read_rtf(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Kurz\\par"
        "\\li720\\sb240 Ein l\\'e4ngerer Absatz, der bei dieser Breite mehrmals umbricht, weil er so viele W\\'f6rter hat.\\par"
        "\\pard\\qc Zeile\\line weich getrennt\\tab mit Tab\\par"
        "{\\fs40 Gro\\'df} und klein\\par}",
        {}));
    document.set_text_limit(100000);
    return document;
}

} // namespace

TEST(ViewLayoutTest, ClickingWhereTheCaretStandsGivesItsPositionBack)
{
    const RichTextDocument document = sample();
    ViewLayout view;
    view.update(document, k_width);
    ASSERT_GE(view.line_count(), 6);
    for (LONG position = 0; position <= document.length(); ++position) {
        const ViewLayout::Caret caret = view.caret_at(position);
        EXPECT_GT(caret.height, 0) << position;
        // One twip right of the caret and halfway down its height must hit that same position, the
        // end position included.
        EXPECT_EQ(view.position_at(caret.x + 1, caret.top + caret.height / 2), position) << position;
    }
    // Beyond the text a click lands at the nearest end.
    EXPECT_EQ(view.position_at(-500, -500), 0);
    EXPECT_EQ(view.position_at(k_width * 2, view.height() + 1000), document.length());
}

TEST(ViewLayoutTest, LinesNumberTheTextInOrder)
{
    const RichTextDocument document = sample();
    ViewLayout view;
    view.update(document, k_width);
    LONG previous = -1;
    for (LONG line = 0; line < view.line_count(); ++line) {
        const LONG start = view.line_start(line);
        EXPECT_GT(start, previous) << line;
        EXPECT_EQ(view.line_from_position(start), line);
        EXPECT_EQ(view.line_at(view.caret_at(start).top + 1), line);
        previous = start;
    }
    // Past the last line, line_start answers -1.
    EXPECT_EQ(view.line_start(view.line_count()), -1);
    // The soft break ends its line; the paragraph with space before starts lower than its line.
    const LONG soft = document.paragraph_start(2) + 5;
    // Paragraph 2 starts with "Zeile", five characters, so soft is the line break character and
    // the next line starts right after it.
    EXPECT_EQ(view.line_start(view.line_from_position(soft) + 1), soft + 1);
}

TEST(ViewLayoutTest, AnEditMovesTheLaterParagraphsByTheLinesItAdds)
{
    RichTextDocument document = sample();
    ViewLayout view;
    view.update(document, k_width);
    const LONG last = document.paragraph_start(3);
    const double before = view.caret_at(last).top;
    const double first_line = view.caret_at(0).height;

    // Splitting "Kurz" after two characters adds one line of the first line's height, so the last
    // paragraph moves down by exactly that; undo must restore its old top.
    document.set_selection(2, 2);
    document.type_character(U'\r');
    view.update(document, k_width);
    EXPECT_DOUBLE_EQ(view.caret_at(last + 1).top, before + first_line);

    document.undo();
    view.update(document, k_width);
    EXPECT_DOUBLE_EQ(view.caret_at(last).top, before);
}

TEST(ViewLayoutTest, AfterEachEditTheViewMatchesOneLaidOutAfresh)
{
    // The view keeps the entries an edit did not touch and stacks them again from the first
    // changed one: every line, caret and height must come out as a view that never saw the
    // earlier text lays them out.
    struct Edit {
        const char* name;
        void (*apply)(RichTextDocument&);
        LONG width;
    };
    const Edit edits[] = {
        {"typing within a line", [](RichTextDocument& d) { d.set_selection(2, 2); d.type_character(U'x'); }, k_width},
        {"a new paragraph at the top", [](RichTextDocument& d) { d.set_selection(2, 2); d.type_character(U'\r'); }, k_width},
        {"words that wrap once more", [](RichTextDocument& d) {
             d.set_selection(10, 10);
             d.replace_selection(U"noch mehr W\u00f6rter f\u00fcr eine weitere Zeile ", platform::richedit::UndoMode::Undoable);
         }, k_width},
        {"two paragraphs joined", [](RichTextDocument& d) {
             // Selects the \r ending paragraph 0 and the first three characters of paragraph 1, so
             // deleting joins them.
             d.set_selection(d.paragraph_start(1) - 1, d.paragraph_start(1) + 3);
             d.delete_backward();
         }, k_width},
        {"more space before a middle paragraph", [](RichTextDocument& d) {
             platform::richedit::ParagraphFormat format;
             format.space_before = 480;
             d.set_selection(d.paragraph_start(1), d.paragraph_start(1));
             d.set_paragraph_format(format, PFM_SPACEBEFORE);
         }, k_width},
        {"undo", [](RichTextDocument& d) { d.undo(); }, k_width},
        {"a narrower window", [](RichTextDocument&) {}, k_width / 2},
        {"typing at the end, window wide again", [](RichTextDocument& d) {
             d.set_selection(d.length(), d.length());
             d.type_character(U'\r');
             d.type_character(U'y');
         }, k_width},
        {"everything replaced", [](RichTextDocument& d) { d.set_plain_text(U"neu\rund kurz"); }, k_width},
    };

    // The edits apply in order to one document and one view, so each update starts from the layout
    // the previous edits left.
    RichTextDocument document = sample();
    ViewLayout view;
    view.update(document, k_width);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.apply(document);
        view.update(document, edit.width);
        ViewLayout fresh;
        fresh.update(document, edit.width);
        ASSERT_EQ(view.line_count(), fresh.line_count());
        EXPECT_EQ(view.height(), fresh.height());
        for (LONG line = 0; line < fresh.line_count(); ++line)
            EXPECT_EQ(view.line_start(line), fresh.line_start(line)) << line;
        for (LONG position = 0; position <= document.length(); ++position) {
            const ViewLayout::Caret caret = view.caret_at(position);
            const ViewLayout::Caret expected = fresh.caret_at(position);
            EXPECT_EQ(caret.x, expected.x) << position;
            EXPECT_EQ(caret.top, expected.top) << position;
            EXPECT_EQ(caret.height, expected.height) << position;
            // Both views are clicked at the fresh layout's caret points, so a difference in hit
            // testing shows even where carets agree.
            EXPECT_EQ(view.position_at(expected.x + 1, expected.top + expected.height / 2),
                      fresh.position_at(expected.x + 1, expected.top + expected.height / 2)) << position;
        }
    }
}

TEST(ViewLayoutTest, TheSelectionGetsItsBackgroundUnderTheText)
{
    const RichTextDocument document = sample();
    ViewLayout view;
    view.update(document, k_width);
    platform::gdi::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 100));
    cairo_t* cr = cairo_create(surface.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Scaling by 96/1440 lets drawing work in twips on a 96-DPI pixel grid: 15 twips per pixel.
    cairo_scale(cr, 96.0 / 1440, 96.0 / 1440);
    view.draw(cr, 0, 1440, { 1, 3 }, RGB(0, 0, 255));
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());

    auto pixel = [&](double x_twips, double y_twips) {
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const int x = int(x_twips * 96 / 1440);
        const int y = int(y_twips * 96 / 1440);
        // RGB24 keeps each pixel in a 32-bit word with the top byte unused; masking leaves
        // 0xRRGGBB, so the blue selection is 0x0000FF.
        return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
    };
    const ViewLayout::Caret from = view.caret_at(1);
    const ViewLayout::Caret to = view.caret_at(3);
    // 30 twips, two pixels, beyond either caret must stay white, while the midpoint between the
    // carets of positions 1 and 3 shows the selection colour.
    EXPECT_EQ(pixel(from.x - 30, from.top + 20), 0xFFFFFFu);
    EXPECT_EQ(pixel((from.x + to.x) / 2, from.top + 20), 0x0000FFu);
    EXPECT_EQ(pixel(to.x + 30, from.top + 20), 0xFFFFFFu);
}

} // namespace view_layout_test
} // namespace
