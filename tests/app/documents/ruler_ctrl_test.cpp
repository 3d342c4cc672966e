/*
 * Tests CRulerCtrl, the editor's millimetre ruler. It covers the conversion between millimetres
 * and pixels under zoom and scroll, marker and tab drags driven by scripted mouse input on the
 * headless host, and painting checked by sampling pixels. Each drag test queues press, move and
 * release steps; Run then spins a nested loop until they are done and pumps the posted messages. A
 * finished drag sends the parent one BN_CLICKED command and records in m_lastKind what was
 * dragged, while a separate edit control keeps the focus throughout.
 */
#include "app/documents/ruler_ctrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/user/nested_loop.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/support/artifact_path.h"

namespace {
namespace ruler_ctrl_test {
namespace {

// Ids for the ruler and for the edit control that holds the focus while the ruler is pressed.
constexpr UINT kRulerId = 1006;
constexpr UINT kTextId = 1003;
// A ruler wider than the A4 page at 96 dpi (793 px), as the editor page has it.
constexpr int kRulerWidth = 820;
constexpr int kRulerHeight = 24;

TEST(RulerGeometryTest, ConvertsBetweenMillimetresAndPixels)
{
    struct Case {
        int nZoom;
        int nScroll;
        int nMm;
        int nPixel;    ///< where nMm is drawn
        int nMmBack;   ///< what a press on that pixel reads
    };
    // At 96 dpi a centimetre is 37.795 px; the truncations make a press on a marker's own pixel read
    // 2 mm less, which is why a press grabs at m and m + 2.
    const Case cases[] = {
        {100, 0, 0, 0, 0},       {100, 0, 100, 377, 98},  {100, 0, 210, 793, 208},
        {100, 40, 100, 337, 98}, {100, 40, 0, -40, 0},    {200, 0, 100, 755, 98},
        {50, 0, 100, 188, 98},   {100, 0, 21, 79, 20},
    };
    // Trace for 100 mm at zoom 100: 10 × 37.795 = 377.95 is drawn at pixel 377. Pixel 377 reads as
    // 99.75 mm, truncated to 99, then rounded down to the even 98. A scroll of 40 subtracts 40
    // pixels, and zoom 200 doubles the pixel value before truncation.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.nZoom << " scroll " << c.nScroll << " mm " << c.nMm);
        CRulerCtrl ruler;
        // 96 dpi in pixels per centimetre, set directly.
        ruler.m_pxPerCm = 96 / 2.54;
        ruler.m_zoom = c.nZoom;
        ruler.m_scroll = c.nScroll;
        EXPECT_EQ(ruler.PixelOfMm(c.nMm), c.nPixel);
        EXPECT_EQ(ruler.MmOfPixel(c.nPixel), c.nMmBack);
    }
    CRulerCtrl ruler;
    ruler.m_pxPerCm = 96 / 2.54;
    // Readings go towards zero: -5 px is -1.3 mm and reads as 0; -20 px is -5.3 mm and reads as
    // -4.
    EXPECT_EQ(ruler.MmOfPixel(-5), 0) << "just left of the page rounds towards 0";
    EXPECT_EQ(ruler.MmOfPixel(-20), -4);
}

class RulerCtrlTest : public ControlSpyTest {
protected:
    // The parent is exactly as wide as the ruler, so the ruler fills it.
    RulerCtrlTest() { m_rcParent = CRect(10, 10, 10 + kRulerWidth, 200); }

    void SetUp() override
    {
        ControlSpyTest::SetUp();
        ASSERT_TRUE(ruler.SubclassWindow(AddItem(kRulerId, "", {0, 0, kRulerWidth, kRulerHeight})));
        ruler.Setup();
        // A separate control takes the focus so the tests can check that pressing the ruler never
        // takes it away.
        ASSERT_TRUE(text.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 40, 300, 100, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId))));
        text.SetFocus();
        // Margins of 20 mm and markers at 20 and 190 mm are the starting state the cases below
        // rely on.
        ruler.m_leftMargin = 20;
        ruler.m_rightMargin = 20;
        ruler.m_leftMarker = 20;
        ruler.m_rightMarker = 190;
    }

    void TearDown() override
    {
        ruler.DestroyWindow();
        ControlSpyTest::TearDown();
    }

    /// A press on the pixel of nMm + 1, which reads as nMm rounded down to even.
    CPoint At(int nMm, int y = kRulerHeight / 2) const { return {ruler.PixelOfMm(nMm) + 1, y}; }

    void Press(CPoint pt)
    {
        // The press is queued on the script and done in screen coordinates when the nested loop
        // reaches it.
        platform::user::script::then([this, pt] {
            POINT screen = pt;
            ::ClientToScreen(ruler.m_hWnd, &screen);
            platform::user::headless_host().press_button({screen.x, screen.y});
        });
    }
    void Move(CPoint pt) { platform::user::script::move_mouse(ruler.m_hWnd, pt); }
    void Release(CPoint pt)
    {
        platform::user::script::then([this, pt] {
            POINT screen = pt;
            ::ClientToScreen(ruler.m_hWnd, &screen);
            platform::user::headless_host().release_button({screen.x, screen.y});
        });
    }
    // The final queued step ends the loop, so every step queued before it has run; Pump then
    // handles what those steps posted.
    void Run()
    {
        bool bFinished = false;
        platform::user::script::then([&] { bFinished = true; });
        ASSERT_TRUE(platform::user::run_nested_loop([&] { return bFinished; }, "ruler test script"));
        Pump();
    }

    /// The ruler's commands the parent received.
    int RulerCommands() const
    {
        // Counts only BN_CLICKED commands carrying the ruler's id.
        int nCount = 0;
        for (const auto& command : parent.m_Commands)
            nCount += LOWORD(command.wParam) == kRulerId && HIWORD(command.wParam) == BN_CLICKED;
        return nCount;
    }

    std::vector<int> Tabs() const { return {std::begin(ruler.m_tabs), std::end(ruler.m_tabs)}; }

    void SetTabs(std::initializer_list<int> tabs)
    {
        // Fills tab slots from 0 in order; -1 leaves a slot free.
        int i = 0;
        for (int nTab : tabs)
            ruler.SetTab(i++, nTab);
    }

    CRulerCtrl ruler;
    CWnd text;
};

TEST_F(RulerCtrlTest, DragsMarkersWithinThePage)
{
    struct Case {
        const char* name;
        int nLeft, nRight; ///< markers before
        int nPressX;
        int nMoveX; ///< client x of the move and the release
        int nLeftAfter, nRightAfter, nLastKind;
    };
    // For a left marker at 20, a press 1 mm to its left, on its pixel, or one pixel to its right
    // all grab it. Moves are clamped to 0..210 mm, and on a spot shared by both markers the right
    // marker is taken.
    const int x30 = At(30).x, x120 = At(120).x;
    const Case cases[] = {
        {"left marker grabbed 1 mm to its left", 20, 190, ruler.PixelOfMm(19), x30, 30, 190, CRulerCtrl::kKindLeft},
        {"left marker grabbed on its own pixel", 20, 190, ruler.PixelOfMm(20), x30, 30, 190, CRulerCtrl::kKindLeft},
        {"left marker grabbed just right of it", 20, 190, ruler.PixelOfMm(20) + 1, x30, 30, 190,
         CRulerCtrl::kKindLeft},
        {"past the right page edge stops at 210", 20, 190, ruler.PixelOfMm(20), kRulerWidth + 200, 210, 190,
         CRulerCtrl::kKindLeft},
        {"left of the page stops at 0", 20, 190, ruler.PixelOfMm(20), -60, 0, 190, CRulerCtrl::kKindLeft},
        {"the right marker wins on a shared spot", 100, 100, ruler.PixelOfMm(100), x120, 100, 120,
         CRulerCtrl::kKindRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ruler.m_leftMarker = c.nLeft;
        ruler.m_rightMarker = c.nRight;
        parent.m_Commands.clear();
        Press({c.nPressX, kRulerHeight / 2});
        Move({c.nMoveX, kRulerHeight / 2});
        Release({c.nMoveX, kRulerHeight / 2});
        Run();
        EXPECT_EQ(ruler.m_leftMarker, c.nLeftAfter);
        EXPECT_EQ(ruler.m_rightMarker, c.nRightAfter);
        EXPECT_EQ(ruler.m_lastKind, c.nLastKind);
        // After the release no drag remains, the capture is gone and the parent has had one
        // command.
        EXPECT_EQ(ruler.m_dragKind, CRulerCtrl::kKindNone);
        EXPECT_EQ(RulerCommands(), 1);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(::GetFocus(), text.m_hWnd) << "the text keeps the focus";
    }
}

TEST_F(RulerCtrlTest, PressesThatGrabNothingAreSwallowed)
{
    struct Case {
        const char* name;
        std::vector<int> tabs;
        int nPressMm;
    };
    // Presses on the margin shading, outside the page, or on free scale while all five tab slots
    // are taken grab nothing and add nothing.
    const Case cases[] = {
        {"on the left margin's shading", {-1, -1, -1, -1, -1}, 11},
        {"on the right margin's shading", {-1, -1, -1, -1, -1}, 201},
        {"free scale with five tabs set", {30, 60, 90, 120, 150}, 101},
        {"left of the page", {-1, -1, -1, -1, -1}, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < CRulerCtrl::kTabCount; ++i)
            ruler.m_tabs[i] = c.tabs[i];
        parent.m_Commands.clear();
        Press(At(c.nPressMm));
        Release(At(c.nPressMm));
        Run();
        EXPECT_EQ(Tabs(), c.tabs);
        EXPECT_EQ(ruler.m_lastKind, CRulerCtrl::kKindNone);
        EXPECT_TRUE(parent.m_Commands.empty()) << "no command, not even the button's click";
        EXPECT_EQ(::GetFocus(), text.m_hWnd);
    }
}

TEST_F(RulerCtrlTest, PressOnFreeScaleAddsATabInTheFirstFreeSlot)
{
    // Slot 1 is free between two set tabs, so the new tab goes there rather than after 60.
    SetTabs({40, -1, 60});
    Press(At(81));
    Release(At(81));
    Run();
    EXPECT_EQ(Tabs(), (std::vector<int> {40, 80, 60, -1, -1})) << "81 mm reads as the even 80";
    // 2 is the kind recorded for a tab.
    EXPECT_EQ(ruler.m_lastKind, 2);
    EXPECT_EQ(RulerCommands(), 1);

    // A press on an existing tab moves it rather than adding one.
    Press(At(59));
    // At(59) reads as 58, which is two below the tab at 60, so that tab is grabbed and moved.
    Move(At(100));
    Release(At(100));
    Run();
    EXPECT_EQ(Tabs(), (std::vector<int> {40, 80, 100, -1, -1}));
    EXPECT_EQ(RulerCommands(), 2);
}

TEST_F(RulerCtrlTest, TabDraggedOffTheRulerShowsRemovalAndIsRemoved)
{
    SetTabs({80});
    const CPoint below(At(120).x, kRulerHeight + 30);
    Press(At(80));
    Move(below);
    Run();
    // Below the ruler the tab is held negated at its new position, marking it as about to be
    // removed.
    EXPECT_EQ(ruler.m_tabs[0], -120);
    // The removal image's red cross sits in the left half of the marker cell.
    const int xCell = ruler.PixelOfMm(120) - 8, yCell = kRulerHeight - 1 - 16;
    bool bRed = false;
    for (int y = yCell; y < yCell + 16; ++y) {
        for (int x = xCell; x < xCell + 8; ++x) {
            const COLORREF cr = Probe(x, y);
            bRed = bRed || (GetRValue(cr) > 120 && GetGValue(cr) < 60 && GetBValue(cr) < 60);
        }
    }
    EXPECT_TRUE(bRed);
    EXPECT_EQ(RulerCommands(), 0) << "nothing before the release";

    Release(below);
    Run();
    // The release off the ruler frees the slot and sends the drag's only command.
    EXPECT_EQ(ruler.m_tabs[0], -1);
    EXPECT_EQ(ruler.m_lastKind, 2);
    EXPECT_EQ(RulerCommands(), 1);
}

TEST_F(RulerCtrlTest, LostCaptureEndsTheDragKeepingTheTab)
{
    SetTabs({80});
    Press(At(80));
    Move({At(120).x, kRulerHeight + 30});
    // Another window takes the capture in the middle of the drag.
    platform::user::script::then([this] { text.SetCapture(); });
    Run();
    EXPECT_EQ(ruler.m_tabs[0], 120) << "off the ruler at the loss, yet not removed";
    EXPECT_EQ(ruler.m_dragKind, CRulerCtrl::kKindNone);
    EXPECT_FALSE(ruler.m_capturing);
    EXPECT_EQ(ruler.m_lastKind, 2);
    EXPECT_EQ(RulerCommands(), 1);
    ::ReleaseCapture();
    Release(At(120));
    Run();
    EXPECT_EQ(RulerCommands(), 1) << "the later release belongs to no drag";
}

TEST_F(RulerCtrlTest, FollowsTheTextsScrollOffset)
{
    const int xUnscrolled = At(20).x;
    // A scroll of 40 px shifts everything left, so the left marker's old pixel now reads 30 mm,
    // which is free scale.
    ruler.m_scroll = 40;
    ruler.Invalidate();
    Press({xUnscrolled, kRulerHeight / 2});
    Release({xUnscrolled, kRulerHeight / 2});
    Run();
    EXPECT_EQ(ruler.m_tabs[0], 30) << "the marker is no longer there: free scale gets a tab";

    // At(19) already includes the scroll and reads 18, two below the marker at 20, so it grabs
    // that marker.
    Press(At(19));
    Move(At(40));
    Release(At(40));
    Run();
    EXPECT_EQ(ruler.m_leftMarker, 40);
}

TEST_F(RulerCtrlTest, PaintsMarginsScaleAndMarkers)
{
    ASSERT_EQ(ruler.m_images.GetImageCount(), 4) << "left, right, tab, tab being removed";
    ruler.m_leftMargin = 25;
    ruler.m_rightMargin = 20;
    ruler.m_leftMarker = 25;
    ruler.m_rightMarker = 180;
    // The negative third tab is drawn with the removal image.
    SetTabs({80, 120, -150});
    ruler.Invalidate();
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("editor-ruler.png").c_str()));

    // Probes at y 10 sit below the minor ticks and above the numbers and markers.
    const int xLeftEdge = ruler.PixelOfMm(25) - 1, xRightEdge = ruler.PixelOfMm(190) + 1;
    EXPECT_EQ(Probe(0, 10), ruler.m_crFrame);
    EXPECT_EQ(Probe(xLeftEdge / 2, 10), ruler.m_crMargin);
    EXPECT_EQ(Probe(xLeftEdge + 1, 10), ruler.m_crBack);
    EXPECT_EQ(Probe(ruler.PixelOfMm(105), 10), ruler.m_crBack);
    EXPECT_EQ(Probe(xRightEdge - 2, 10), ruler.m_crBack);
    EXPECT_EQ(Probe(xRightEdge + 10, 10), ruler.m_crMargin);
    EXPECT_EQ(Probe(kRulerWidth - 5, 10), ruler.m_crMargin) << "beyond the page the margin continues";
    // Centimetre ticks: dark inside the margins, grey in them; the minor ones every 7.56 px.
    EXPECT_EQ(Probe(ruler.PixelOfMm(100), 4), ruler.m_crTick);
    EXPECT_EQ(Probe(ruler.PixelOfMm(100), 12), ruler.m_crTick);
    // 10 mm lies inside the 25 mm left margin, so its tick has the outside colour.
    EXPECT_EQ(Probe(ruler.PixelOfMm(10), 4), ruler.m_crTickOutside);
    // 7.56 px is 2 mm at 3.78 px per mm, so 7 px past 100 mm lands on the first minor tick.
    const int xMinor = ruler.PixelOfMm(100) + 7;
    EXPECT_EQ(Probe(xMinor, 5), ruler.m_crTick);
    EXPECT_EQ(Probe(xMinor, 9), ruler.m_crBack) << "a minor tick is half as long";
}

} // namespace

} // namespace ruler_ctrl_test
} // namespace
