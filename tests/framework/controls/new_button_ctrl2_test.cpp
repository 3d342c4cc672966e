/*
 * Tests CNewButtonCtrl2, a button that paints itself, on items added to the spy parent from
 * ControlSpyTest. Make adds a kWidth x kHeight item, subclasses it and sets every colour field to
 * a known constant. This lets the pixels read from DrawnCanvas for a given ODS_ state be compared
 * exactly, while InkBox and CountDrawnColor measure the caption. SetUp forces the classic UI style
 * and TearDown restores the saved one, so tests that switch to the flat styles leave nothing
 * behind. The last tests drive mouse messages and check hover, capture and the BN_CLICKED the
 * parent receives.
 */
#include "framework/controls/new_button_ctrl2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "framework/base/color_arithmetic.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/ink_box.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/artifact_path.h"

namespace {
namespace new_button_ctrl2_test {
namespace {

constexpr UINT kId = 80;
constexpr int kWidth = 120;
constexpr int kHeight = 30;
// This is the background given to DrawnCanvas where it is used. A pixel that still shows it was
// left unpainted, as the rounded corners are.
constexpr COLORREF kCanvas = RGB(1, 200, 3);
constexpr COLORREF kFace = RGB(200, 220, 240);
constexpr COLORREF kFrame = RGB(90, 0, 0);
constexpr COLORREF kHover = RGB(0, 120, 0);
constexpr COLORREF kFaceDisabled = RGB(230, 230, 230);
constexpr COLORREF kFrameDisabled = RGB(150, 150, 150);

class NewButtonCtrl2Test : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // Saved before overriding, so TearDown restores whatever style was active.
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_CLASSIC;
    }
    void TearDown() override
    {
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
        ControlSpyTest::TearDown();
    }

    void Make(CNewButtonCtrl2& button, LPCSTR caption, UINT nID = kId)
    {
        AddItem(nID, caption, {20, 20, 20 + kWidth, 20 + kHeight});
        ASSERT_TRUE(button.SubclassDlgItem(nID, &parent));
        // The colours are set after subclassing and before any paint, so every drawing uses them.
        button.m_crFace = kFace;
        button.m_crFrame = kFrame;
        button.m_crHover = kHover;
        button.m_crFaceDisabled = kFaceDisabled;
        button.m_crFrameDisabled = kFrameDisabled;
        button.m_crText = RGB(0, 0, 0);
    }

    /// The caption's ink inside the frame.
    static RECT CaptionInk(CNewButtonCtrl2& button)
    {
        const auto canvas = DrawnCanvas(button, 0);
        // Staying three pixels in from each edge leaves the frame and border out; ink is whatever
        // differs from the face.
        return InkBox(canvas->dc(), {3, 3, kWidth - 3, kHeight - 3}, kFace);
    }

private:
    int m_nSavedStyle = 0;
};

TEST_F(NewButtonCtrl2Test, CaptionPrefixesIgnoreCaseButKeepTheirOrder)
{
    struct Case {
        const char* caption;
        bool left;
    };
    const Case cases[] = {
        {"TW", false},
        {"<LEFT><Big><b>TW", true},
        {"<left><b>TW", true},
        {"<b><left>TW", false}, // bold, and "<left>TW" as text
    };
    RECT inks[std::size(cases)] {};
    UINT nID = kId;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].caption);
        CNewButtonCtrl2 button;
        Make(button, cases[i].caption, nID++);
        inks[i] = CaptionInk(button);
        if (cases[i].left) {
            // Left-aligned ink starts 4 to 6 pixels in, just past the 3-pixel margin.
            EXPECT_GE(inks[i].left, 4);
            EXPECT_LE(inks[i].left, 6);
        } else {
            // If left + right is within 3 of 120, the ink's midpoint lies within 1.5 pixels of 60.
            EXPECT_LE(std::abs(inks[i].left + inks[i].right - kWidth), 3); // centred
        }
        button.DestroyWindow();
    }
    // Bold widens the ink and <Big> widens it more. In the last case, <left> after <b> is drawn as
    // text, so its ink is over twice as wide as bold TW.
    const auto width = [](const RECT& rc) { return rc.right - rc.left; };
    EXPECT_GT(width(inks[2]), width(inks[0]));  // bold
    EXPECT_GT(width(inks[1]), width(inks[2]));  // big
    EXPECT_GT(width(inks[3]), width(inks[2]) * 2);
}

TEST_F(NewButtonCtrl2Test, ClassicLookShowsFaceFrameFocusPressAndHover)
{
    struct Probe {
        int x;
        int y;
        COLORREF expected;
    };
    struct Case {
        const char* what;
        UINT state;
        bool hovered;
        std::array<Probe, 3> probes;
    };
    const COLORREF focus = GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND);
    // Pressed buttons show this shadow on the row and column one pixel in.
    const COLORREF shadow = AddToColor(kFace, -40);
    // Focus paints the selection colour outside and moves the frame one pixel in. Hover draws
    // kHover at row 1 and, at row 2, the midpoint of kHover and the face: (0+200)/2, (120+220)/2,
    // (0+240)/2 = 100, 170, 120. Disabled wins over hover.
    const Case cases[] = {
        {"normal", 0, false, {{{60, 0, kFrame}, {60, 1, kFace}, {8, 15, kFace}}}},
        {"focused", ODS_FOCUS, false, {{{60, 0, focus}, {60, 1, kFrame}, {8, 15, kFace}}}},
        {"pressed", ODS_SELECTED, false, {{{60, 1, shadow}, {1, 15, shadow}, {8, 15, kFace}}}},
        {"hovered", 0, true, {{{60, 1, kHover}, {60, 2, RGB(100, 170, 120)}, {8, 15, kFace}}}},
        {"disabled and hovered", ODS_DISABLED, true,
         {{{60, 0, kFrameDisabled}, {60, 1, kFaceDisabled}, {8, 15, kFaceDisabled}}}},
    };
    CNewButtonCtrl2 button;
    Make(button, "T");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hover is set directly rather than through mouse messages, so only the painting is under
        // test.
        button.m_bHovered = c.hovered;
        const auto canvas = DrawnCanvas(button, c.state, kCanvas);
        for (const Probe& p : c.probes)
            EXPECT_EQ(GetPixel(canvas->dc(), p.x, p.y), p.expected) << p.x << "," << p.y;
        EXPECT_EQ(GetPixel(canvas->dc(), 0, 0), kCanvas); // rounded corner
    }
    // The white face has its own shadow.
    button.m_crFace = RGB(255, 255, 255);
    EXPECT_EQ(GetPixel(DrawnCanvas(button, ODS_SELECTED)->dc(), 1, 15), RGB(0xBE, 0xBE, 0xBE));
}

TEST_F(NewButtonCtrl2Test, CommandImageComesBeforeTheCaption)
{
    // Two 16 x 16 cells on the key colour stand in for the command images: image 1 is a green
    // square in the middle of its cell.
    const UINT nSavedStrip = ThemeResourceIds[THEME_RES_COMMAND_IMAGES];
    ThemeResourceIds[THEME_RES_COMMAND_IMAGES] = IDB_HELP_PANE_BUTTONS;
    CNewButtonCtrl2 button;
    Make(button, "<left>T");
    button.m_nImage = 1;
    const auto canvas = DrawnCanvas(button, 0);
    ThemeResourceIds[THEME_RES_COMMAND_IMAGES] = nSavedStrip;
    // The 16 x 16 cell sits at (3,7): the 3-pixel margin across, and (30 - 16) / 2 = 7 down.
    // (11,15) is its middle.
    EXPECT_EQ(GetPixel(canvas->dc(), 3 + 8, 7 + 8), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(canvas->dc(), 3 + 2, 7 + 2), kFace); // the key colour is left out
    // The caption search starts past the image at 19, so ink at 23 to 25 leaves a gap of 4 to 6.
    const RECT ink = InkBox(canvas->dc(), {3 + 16, 3, kWidth - 3, kHeight - 3}, kFace);
    EXPECT_GE(ink.left, 23);
    EXPECT_LE(ink.left, 25);
}

TEST_F(NewButtonCtrl2Test, FlatLookKeepsItsCornersTransparentAndFillsByStyle)
{
    CNewButtonCtrl2 button;
    Make(button, "<b>MMMM");

    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS; // solid
    {
        const auto canvas = DrawnCanvas(button, 0, kCanvas);
        EXPECT_EQ(GetPixel(canvas->dc(), 0, 0), kCanvas);
        EXPECT_EQ(GetPixel(canvas->dc(), kWidth - 1, kHeight - 1), kCanvas);
        EXPECT_EQ(GetPixel(canvas->dc(), 60, 0), kFrame);
        EXPECT_EQ(GetPixel(canvas->dc(), 8, 15), kFace);
    }
    EXPECT_GT(CountDrawnColor(button, 0, {20, 5, 100, 25}, RGB(0x14, 0x14, 0x14)), 0); // dark text on light
    // Pressed: an outline in the darkened frame colour, one pixel in.
    EXPECT_EQ(GetPixel(DrawnCanvas(button, ODS_SELECTED)->dc(), 1, 15), AddToColor(kFrame, -10));
    // A dark hover colour is lightened for the gradient's other end, and the lighter colour
    // comes first.
    button.m_bHovered = TRUE;
    EXPECT_EQ(GetPixel(DrawnCanvas(button, 0)->dc(), 8, 15), AddToColor(kHover, 50));
    EXPECT_GT(CountDrawnColor(button, 0, {20, 5, 100, 25}, RGB(255, 255, 255)), 0); // white text on dark
    // Disabled: no hover look in the text, which is the face lightened by 30.
    EXPECT_GT(CountDrawnColor(button, ODS_DISABLED, {20, 5, 100, 25}, AddToColor(kHover, 30)), 0);
    button.m_bHovered = FALSE;

    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO; // gradient to the face darkened by 50
    const auto canvas = DrawnCanvas(button, 0, kCanvas);
    EXPECT_EQ(GetPixel(canvas->dc(), 0, 0), kCanvas);
    // Rows 1 and kHeight - 2 lie near the gradient's ends. Only green is compared, within 4, to
    // allow for interpolation.
    const COLORREF top = GetPixel(canvas->dc(), 8, 1);
    const COLORREF bottom = GetPixel(canvas->dc(), 8, kHeight - 2);
    EXPECT_LE(std::abs(GetGValue(top) - GetGValue(kFace)), 4);
    EXPECT_LE(std::abs(GetGValue(bottom) - GetGValue(AddToColor(kFace, -50))), 4);
}

TEST_F(NewButtonCtrl2Test, DropDownPartKeepsTheCaptionLeftOfItsSeparator)
{
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
    CNewButtonCtrl2 button;
    Make(button, "<left>MMMMMMMMMMMMMMMMMMMM");
    button.m_bDropDown = TRUE;
    CNewButtonCtrl2 plain;
    // This second, bold button appears only in the rendered picture.
    AddItem(kId + 1, "<b>Speichern", {20, 60, 20 + kWidth, 60 + kHeight});
    ASSERT_TRUE(plain.SubclassDlgItem(kId + 1, &parent));
    // The real paint runs before RenderToPng captures the parent into the artifact file.
    button.Invalidate();
    platform::user::paint_and_present();
    RenderToPng(parent.m_hWnd, test_support::artifact_path("push_buttons_flat.png").c_str());
    const auto canvas = DrawnCanvas(button, 0);
    // The separator column is kWidth - 30 = 90: frame colour at mid-height, face on row 1.
    EXPECT_EQ(GetPixel(canvas->dc(), kWidth - 30, 15), kFrame);
    EXPECT_EQ(GetPixel(canvas->dc(), kWidth - 30, 1), kFace);
    // Ink left of the separator must end between 76 and 90, so the long caption runs right up to
    // it.
    const RECT ink = InkBox(canvas->dc(), {3, 3, kWidth - 31, kHeight - 3}, kFace);
    EXPECT_LE(ink.right, kWidth - 30);
    EXPECT_GT(ink.right, kWidth - 45);
}

TEST_F(NewButtonCtrl2Test, ArrowPointsByTheOpenStateAndSitsByThePart)
{
    // The test arrows mark the top half of their cell when open, the bottom half when closed.
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO_ICON_SETS;
    struct Case {
        const char* what;
        BOOL dropDown;
        BOOL open;
        int arrowLeft;
        bool separator;
    };
    // The drop-down part puts the arrow at 97, beside the separator at 90. An arrow-only button
    // puts it at 100 with no separator.
    const Case cases[] = {
        {"drop-down part, closed", TRUE, FALSE, kWidth - 23, true},
        {"drop-down part, open", TRUE, TRUE, kWidth - 23, true},
        {"arrow only", FALSE, FALSE, kWidth - 20, false},
    };
    CNewButtonCtrl2 button;
    Make(button, "");
    const COLORREF arrow = RGB(0x14, 0x14, 0x14);
    // The 8-pixel arrow is centred: (30 - 8) / 2 = 11.
    const int top = (kHeight - 8) / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button.m_bDropDown = c.dropDown;
        button.m_bArrowOnly = !c.dropDown;
        button.m_bDropDownOpen = c.open;
        const auto canvas = DrawnCanvas(button, 0);
        // Column arrowLeft + 6 tests row top + 1 in the upper half and top + 6 in the lower half.
        // Column arrowLeft + 2 at top + 6 is off the mark in every case.
        EXPECT_EQ(GetPixel(canvas->dc(), c.arrowLeft + 6, top + 1), c.open ? arrow : kFace);
        EXPECT_EQ(GetPixel(canvas->dc(), c.arrowLeft + 6, top + 6), c.open ? kFace : arrow);
        EXPECT_EQ(GetPixel(canvas->dc(), c.arrowLeft + 2, top + 6), kFace);
        EXPECT_EQ(GetPixel(canvas->dc(), kWidth - 30, 15), c.separator ? kFrame : kFace);
    }
}

TEST_F(NewButtonCtrl2Test, HoverTakesTheCaptureAndAClickIsTheStandardOne)
{
    CNewButtonCtrl2 button;
    Make(button, "T");
    button.m_bDropDown = TRUE;
    // A move inside sets hover and takes the capture. A move to y = 40, below the 30-pixel button,
    // drops both.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(button.m_bHovered);
    EXPECT_EQ(CWnd::GetCapture(), &button);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 40));
    EXPECT_FALSE(button.m_bHovered);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    struct Case {
        int x;
        BOOL dropDown;
    };
    // x = 90 is the first column of the drop-down part, and x = 89 is still the main part.
    for (const Case& c : {Case {10, FALSE}, Case {kWidth - 30, TRUE}, Case {kWidth - 31, FALSE}}) {
        SCOPED_TRACE(c.x);
        parent.m_Commands.clear();
        button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, 10));
        button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, 10));
        // The flag is set on button-down by where the press lands, and it still holds after
        // button-up, which clears hover.
        EXPECT_EQ(button.m_bDropDownPressed, c.dropDown);
        button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, 10));
        EXPECT_FALSE(button.m_bHovered);
        EXPECT_EQ(button.m_bDropDownPressed, c.dropDown);
        // Both parts send one standard BN_CLICKED with the button id; only m_bDropDownPressed
        // tells them apart.
        ASSERT_EQ(parent.m_Commands.size(), 1u);
        EXPECT_EQ(parent.m_Commands[0].wParam, MAKEWPARAM(kId, BN_CLICKED));
    }
}

TEST_F(NewButtonCtrl2Test, DeletesItselfOnlyWhenAsked)
{
    ExpectDeletesItselfOnlyWhenAsked<CNewButtonCtrl2>(&parent, 99);
}

} // namespace

} // namespace new_button_ctrl2_test
} // namespace
