/*
 * Checks CHtmlTextCtrl, which lays out and draws text with inline tags inside an owner-drawn
 * button. The fixture's ParentLog parent records WM_COMMAND and paints its own background when the
 * control asks with UM_PAINTPARENTBG. SetUp saves the theme resource ids and the UI style, then
 * creates a Button item at kCtrlOrigin and subclasses it; TearDown restores both once the parent
 * is gone. Canvas draws the control through DrawItem into a memory bitmap of the control's size
 * for pixel checks, and Measure runs Layout in measuring mode. A menu resource registered as a
 * library module backs the link-menu case.
 */
#include "framework/ui/html_text_ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/control_messages.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/theme_tables.h"
#include "platform/win32/user/resource_module.h"
#include "resources/resource.h"
#include "tests/support/artifact_path.h"
#include "tests/platform/win32/gdi/draw_item.h"
#include "tests/platform/win32/gdi/memory_canvas.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/parent_window_test.h"
#include "tests/support/resource_handle.h"

namespace {
namespace html_text_ctrl_test {
namespace {

using namespace platform::user;

// Also the wParam the control posts when clicked.
constexpr UINT kCtrlId = 200;
constexpr int kWidth = 240;
constexpr int kHeight = 60;
constexpr POINT kCtrlOrigin {10, 20};
// Painted by the parent under a transparent control, so its pixels show where the parent filled.
constexpr COLORREF kParentBackground = RGB(0xD0, 0xE0, 0xF0);
constexpr WORD kMenuId = 9;
constexpr WORD kMenuCommand = 4712;

// A MENU template: one popup holding one item (kMenuCommand); texts in UTF-16.
constexpr BYTE kMenuTemplate[] = {
    0,    0,    0,    0,                                             // version 0
    0x90, 0x00, 'x',  0, 0, 0,                                       // MF_POPUP | MF_END
    0x80, 0x00, kMenuCommand & 0xFF, kMenuCommand >> 8, 'A', 0, 0, 0, // MF_END
};
const ResourceEntry g_menuEntries[] = {{4, kMenuId, kMenuTemplate, sizeof kMenuTemplate}}; // RT_MENU
const ResourceModule g_menuModule {"html_text_ctrl_menus", g_menuEntries, std::size(g_menuEntries)};
const ModuleRegistration g_menuRegistration(g_menuModule, ModuleRole::Library);

/// The parent: records the commands it gets and the background requests of its controls.
class ParentLog : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    std::vector<RECT> backgroundRequests;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The command is logged and then passed on, so the normal handling still runs.
        commands.emplace_back(wParam, lParam);
        return CWnd::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only requests that carry a rectangle are answered; the rectangle is in the parent's
        // client coordinates, and the message gets 0 without default handling.
        if (message == UM_PAINTPARENTBG && lParam != 0) {
            // Paints its background under the control, as a dialog does.
            const RECT rc = *reinterpret_cast<const RECT*>(lParam);
            backgroundRequests.push_back(rc);
            CDC* pDC = GetDC();
            pDC->FillSolidRect(&rc, kParentBackground);
            ReleaseDC(pDC);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

/// A memory canvas the control draws into through DrawItem.
class Canvas : public MemoryCanvas {
public:
    Canvas() : MemoryCanvas(kWidth, kHeight) {}

    void Draw(CHtmlTextCtrl& ctrl)
    {
        // The request covers the whole canvas and carries kCtrlId, so DrawItem paints as it would
        // for a real WM_DRAWITEM, with no window paint involved.
        DRAWITEMSTRUCT draw = whole_item_request({.control_id = kCtrlId}, dc(), {0, 0, kWidth, kHeight});
        ctrl.DrawItem(&draw);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc(), x, y); }
    // Counts matching pixels over every column, from row top up to but not including row bottom.
    int Count(COLORREF colour, int top, int bottom) const
    {
        int nCount = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                nCount += At(x, y) == colour;
        return nCount;
    }
    CDC* DC() const { return CDC::FromHandle(dc()); }
};

class HtmlTextCtrlTest : public ParentWindowTest<ParentLog> {
protected:
    HtmlTextCtrlTest() { m_rcParent = CRect(50, 50, 450, 250); }

    void SetUp() override
    {
        // The ids and style are saved before the base SetUp, so every later change, including the
        // UI style set in the link-menu case, is undone.
        std::copy(std::begin(ThemeResourceIds), std::end(ThemeResourceIds), m_savedIds.begin());
        m_nSavedStyle = ThemeMetrics[THEME_METRIC_UI_STYLE];
        ParentWindowTest::SetUp();
        CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, kCtrlOrigin.x, kCtrlOrigin.y, kWidth,
                        kHeight, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCtrlId)), nullptr,
                        nullptr);
        // Attaches ctrl to the Button child just created with kCtrlId.
        ASSERT_TRUE(ctrl.SubclassDlgItem(kCtrlId, &parent));
    }

    void TearDown() override
    {
        ParentWindowTest::TearDown();
        // The restores come after the parent and its control are destroyed.
        HoverHookRemove(nullptr);
        std::copy(m_savedIds.begin(), m_savedIds.end(), std::begin(ThemeResourceIds));
        ThemeMetrics[THEME_METRIC_UI_STYLE] = m_nSavedStyle;
    }

    /// A command waits in the parent's queue: it was posted, not sent.
    bool CommandQueued() const
    {
        MSG msg;
        // PM_NOREMOVE leaves the command in the queue for Pump to deliver, so a posted command
        // shows here while the parent's log is still empty.
        return PeekMessageA(&msg, parent.m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) != FALSE;
    }

    /// Lays the text out in the control's client rectangle without drawing; returns the height.
    int Measure(const char* pszText, int nWidth = kWidth)
    {
        Canvas canvas;
        // Each call uses a new canvas DC; only the width varies, and the rectangle stays kHeight
        // high.
        return ctrl.Layout(canvas.DC(), HTML_LAYOUT_MEASURE, pszText, CRect(0, 0, nWidth, kHeight));
    }

    CHtmlTextCtrl ctrl;

private:
    std::array<UINT, THEME_RES_COUNT> m_savedIds {};
    int m_nSavedStyle = 0;
};

TEST(HtmlTextTokenTest, SplitsWordsBlanksAndTags)
{
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, int>> tokens;
    };
    // A word keeps one trailing blank and a second blank becomes its own word. Tags match in any
    // letter case. An unknown tag, a lone < and an unclosed <b are plain words.
    const Case cases[] = {
        {"a  b", {{"a ", HTML_TAG_WORD}, {" ", HTML_TAG_WORD}, {"b", HTML_TAG_WORD}}},
        {"<B>x</b>", {{"<B>", HTML_TAG_BOLD}, {"x", HTML_TAG_WORD}, {"</b>", HTML_TAG_BOLD_END}}},
        {"x < y", {{"x ", HTML_TAG_WORD}, {"<", HTML_TAG_WORD}, {"y", HTML_TAG_WORD}}},
        {"<foo>bar", {{"<foo>", HTML_TAG_WORD}, {"bar", HTML_TAG_WORD}}},
        {"<br.5>", {{"<br.5>", HTML_TAG_HALF_BREAK}}},
        {"a<b", {{"a", HTML_TAG_WORD}, {"<b", HTML_TAG_WORD}}},
        {"<Link>go</LINK>", {{"<Link>", HTML_TAG_LINK}, {"go", HTML_TAG_WORD}, {"</LINK>", HTML_TAG_LINK_END}}},
        {"<strike></ltgray>", {{"<strike>", HTML_TAG_STRIKE}, {"</ltgray>", HTML_TAG_LIGHT_GRAY_END}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString strRest(c.text);
        CString strToken;
        int nTag = -1;
        std::vector<std::pair<std::string, int>> tokens;
        // NextToken moves one token from the front of strRest into strToken along with its tag,
        // and it returns false once nothing is left, so the empty text yields no tokens.
        while (CHtmlTextCtrl::NextToken(strToken, strRest, nTag))
            tokens.emplace_back(static_cast<const char*>(strToken), nTag);
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST_F(HtmlTextCtrlTest, LineCountsFollowBreaksHeadingsAndWrapping)
{
    const int nLine = Measure("");
    // Even the empty text is one line high, and it measures 0 wide.
    EXPECT_EQ(nLine, ctrl.m_nLineHeight);
    EXPECT_EQ(ctrl.m_nMeasuredWidth, 0);

    const int nHeading = Measure("<h1>Titel");
    EXPECT_GT(nHeading, 0);
    struct Case {
        const char* text;
        int width;
        int height;
    };
    // Heights are whole lines or halves; for example, a 16-pixel line gives 16 + 8 = 24 for the
    // half break.
    const Case cases[] = {
        {"Wort", kWidth, nLine},
        {"eins<br>zwei", kWidth, 2 * nLine},
        {"eins<br.5>zwei", kWidth, nLine + nLine / 2},
        {"eins zwei drei", 40, 3 * nLine},                     // wraps before each word that does not fit
        {"x Donaudampfschifffahrtsgesellschaft", 60, nLine},   // wider than the area: stays on its line
        {"eins<br>zwei<h1>Titel", kWidth, nHeading},           // a heading goes back to the top
        {"<h1>Titel<br>eins", kWidth, 2 * nHeading},            // the line after a heading is as high
        {"<h1>Titel<br>eins<br>zwei", kWidth, 2 * nHeading + nLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Measure(c.text, c.width), c.height);
    }
}

TEST_F(HtmlTextCtrlTest, ShrinkingHeadingsStopAtEightPoints)
{
    // Sets the heading size and the shrink flag, then measures one heading in an area of the given
    // height.
    auto HeadingHeight = [&](int nSize, BYTE bShrink, int nRectHeight) {
        ctrl.m_nHeadingSize = nSize;
        ctrl.m_bShrinkHeading = bShrink;
        Canvas canvas;
        return ctrl.Layout(canvas.DC(), HTML_LAYOUT_MEASURE, "<h1>Titel", CRect(0, 0, kWidth, nRectHeight));
    };
    // Size 80 with shrinking off is the 8-point reference at which every shrink must stop.
    const int nEightPoints = HeadingHeight(80, 0, kHeight);
    const int nLarge = HeadingHeight(200, 0, kHeight);
    ASSERT_GT(nLarge, nEightPoints);
    EXPECT_EQ(HeadingHeight(200, 1, 4), nEightPoints); // nothing fits: down to 8 points
    EXPECT_EQ(HeadingHeight(200, 1, 200), nLarge); // fits as it is
    EXPECT_EQ(HeadingHeight(200, 0, 4), nLarge); // shrinking is off
    const int nBetween = HeadingHeight(200, 1, nLarge); // shrinks until it is lower than the area
    EXPECT_LT(nBetween, nLarge);
    EXPECT_GT(nBetween, nEightPoints);
}

TEST_F(HtmlTextCtrlTest, WrappedLinkIsHitOnBothLinesButNotBesideIt)
{
    ctrl.SetWindowText("Vorher <link>Verweis Text</link>");
    const int nLine = Measure("");
    // Just wide enough for the first line to end after "Verweis ".
    Canvas canvas;
    // The measured width of the first line, plus both margins and 2 pixels, gives an area where
    // Vorher Verweis just fits and Text wraps to the second line.
    const int nWidth = ctrl.Layout(canvas.DC(), HTML_LAYOUT_MEASURE_WIDTH, "Vorher Verweis ", CRect(0, 0, 1000, kHeight)) +
                       2 * ctrl.m_nMargin + 2;
    ctrl.MoveWindow(kCtrlOrigin.x, kCtrlOrigin.y, nWidth, kHeight);
    EXPECT_EQ(Measure("", nWidth), 2 * nLine);

    CRect rcLink;
    ASSERT_TRUE(ctrl.GetLinkRect(0, &rcLink));
    // The link covers both lines, so its rectangle runs from its start on line one to its end on
    // line two, and right lies left of left.
    EXPECT_EQ(rcLink.bottom - rcLink.top, 2 * nLine);
    EXPECT_LT(rcLink.right, rcLink.left);
    struct Case {
        const char* what;
        POINT point;
        int link;
    };
    // Hits are checked line by line, so a point after the link's end on line two misses even
    // though it lies between the rectangle's right and left.
    const Case cases[] = {
        {"first line, on the link", {rcLink.left + 2, nLine / 2}, 0},
        {"first line, before the link", {rcLink.left - 3, nLine / 2}, -1},
        {"second line, on the link", {ctrl.m_nMargin + 2, nLine + nLine / 2}, 0},
        {"second line, after the link", {rcLink.right + 3, nLine + nLine / 2}, -1},
        {"below", {ctrl.m_nMargin + 2, 2 * nLine + 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ctrl.HitTestLink(c.point), c.link);
    }
    RECT rcNone {1, 1, 1, 1};
    // There is no second link, so the lookup fails.
    EXPECT_FALSE(ctrl.GetLinkRect(1, &rcNone));
    EXPECT_TRUE(IsRectEmpty(&rcNone));
}

TEST_F(HtmlTextCtrlTest, DrawsRulesMarksAndLinkColours)
{
    const COLORREF crBackground = RGB(0xFF, 0xFF, 0xFF);
    const int nLine = Measure("");
    struct Probe {
        int x;
        int y;
        COLORREF colour;
    };
    {
        SCOPED_TRACE("rule under a big bold heading");
        ctrl.m_crLine = RGB(0, 0, 0xFF);
        ctrl.SetWindowText("<big><b>Kontakte<line>");
        Canvas canvas;
        canvas.Draw(ctrl);
        // The rule is drawn one pixel high across the whole width at nLine + 2, with background
        // just above and below it.
        for (const Probe& p : {Probe {0, nLine + 2, ctrl.m_crLine}, Probe {kWidth - 1, nLine + 2, ctrl.m_crLine},
                               Probe {kWidth / 2, nLine + 2, ctrl.m_crLine}, Probe {kWidth / 2, nLine + 1, crBackground},
                               Probe {kWidth / 2, nLine + 3, crBackground}}) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(canvas.At(p.x, p.y), p.colour);
        }
        // More than 20 text-colour pixels in the first line show that the heading itself was
        // drawn.
        EXPECT_GT(canvas.Count(ctrl.m_crText, 0, nLine), 20);
    }
    {
        SCOPED_TRACE("marker");
        ctrl.SetWindowText("<mark>Wort</mark>");
        Canvas canvas;
        canvas.Draw(ctrl);
        // The marker fills down to the bottom of its line from the left margin, but it ends before
        // the right edge.
        EXPECT_EQ(canvas.At(ctrl.m_nMargin + 1, nLine - 1), 0x78DCFF);
        EXPECT_EQ(canvas.At(kWidth - 2, nLine - 1), crBackground);
    }
    struct LinkCase {
        const char* what;
        BOOL enabled;
        COLORREF shown;
        COLORREF hidden;
    };
    // Enabled links draw in the link colour with no gray; disabled ones draw in gray with no link
    // colour.
    const LinkCase links[] = {
        {"enabled", TRUE, ctrl.m_crLink, ctrl.m_crGray},
        {"disabled", FALSE, ctrl.m_crGray, ctrl.m_crLink},
    };
    for (const LinkCase& c : links) {
        SCOPED_TRACE(c.what);
        ctrl.EnableWindow(c.enabled);
        ctrl.SetWindowText("<big><b><link>Verweis</link>");
        Canvas canvas;
        canvas.Draw(ctrl);
        EXPECT_GT(canvas.Count(c.shown, 0, nLine), 20);
        EXPECT_EQ(canvas.Count(c.hidden, 0, nLine), 0);
    }
    ctrl.EnableWindow(TRUE);
    ctrl.m_bShowArrows = TRUE;
    ctrl.m_bBorder = TRUE;
    // All the tag kinds together, redrawn in place and saved from the parent's window as an
    // artifact picture.
    ctrl.SetWindowText("<big><b>Kontakte<line><br></b></big><igear><iblue> Box <mark>markiert</mark> "
                       "<sign>neu</sign> <red>rot</red> <link>Verweis</link>");
    ctrl.RedrawWindow();
    EXPECT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("html_text_ctrl.png").c_str()));
}

TEST_F(HtmlTextCtrlTest, ColourTagsTakeTheirColoursUntilClosed)
{
    const int nLine = Measure("");
    ctrl.m_crBlueDisabled = RGB(0x80, 0x80, 0xFF); // the theme's default equals the enabled blue
    struct Case {
        const char* text;
        BOOL enabled;
        COLORREF shown;
    };
    // A closing tag brings back the text colour, so Schwarz after </red> draws in m_crText.
    const Case cases[] = {
        {"<big><b><red>Rot", TRUE, ctrl.m_crRed},
        {"<big><b><GREEN>Gr\xFCn", TRUE, ctrl.m_crGreen},
        {"<big><b><orange>Orange", TRUE, ctrl.m_crOrange},
        {"<big><b><gray>Grau", TRUE, ctrl.m_crGray},
        {"<big><b><blue>Blau", TRUE, ctrl.m_crBlue},
        {"<big><b><blue>Blau", FALSE, ctrl.m_crBlueDisabled},
        {"<big><b><blue>Blau <link>x</link>", FALSE, ctrl.m_crBlue}, // a text with a link keeps its blue
        {"<big><b><red>R</red>Schwarz", TRUE, ctrl.m_crText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctrl.EnableWindow(c.enabled);
        ctrl.SetWindowText(c.text);
        Canvas canvas;
        canvas.Draw(ctrl);
        EXPECT_GT(canvas.Count(c.shown, 0, nLine), 20);
    }
}

TEST_F(HtmlTextCtrlTest, RightStyleMovesTheTextBlockToTheRight)
{
    const int nLine = Measure("");
    ctrl.SetWindowText("<big><b>Rechts");
    // Counts text-colour pixels of the first line, from column left up to but not including right.
    auto TextPixels = [&](int left, int right) {
        Canvas canvas;
        canvas.Draw(ctrl);
        int nCount = 0;
        for (int y = 0; y < nLine; ++y)
            for (int x = left; x < right; ++x)
                nCount += canvas.At(x, y) == ctrl.m_crText;
        return nCount;
    };
    EXPECT_GT(TextPixels(0, kWidth / 2), 20);
    EXPECT_EQ(TextPixels(kWidth / 2, kWidth), 0);
    // BS_RIGHT takes effect at the next draw and moves the whole text into the right half.
    ctrl.ModifyStyle(0, BS_RIGHT);
    EXPECT_EQ(TextPixels(0, kWidth / 2), 0);
    EXPECT_GT(TextPixels(kWidth / 2, kWidth), 20);
}

TEST_F(HtmlTextCtrlTest, TagIconsShowFromTheFirstPaintInTheBackgroundsColours)
{
    const int nLine = Measure("");
    ctrl.SetWindowText("<big><iview><igear><itablet>");
    struct Case {
        const char* what;
        COLORREF background;
        bool darkIcons;
    };
    const Case cases[] = {{"white", RGB(0xFF, 0xFF, 0xFF), true}, {"navy", RGB(0, 0, 0x80), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl.m_crBackground = c.background;
        Canvas canvas;
        canvas.Draw(ctrl);
        // After the draw, the icon list holds the three tag icons and m_crTagIconsBg equals the
        // current background.
        EXPECT_EQ(ctrl.m_crTagIconsBg, c.background);
        EXPECT_EQ(ctrl.m_TagIcons.GetImageCount(), 3);
        int nIconPixels = 0;
        for (int y = 0; y < nLine; ++y) {
            for (int x = 0; x < kWidth / 2; ++x) {
                const COLORREF cr = canvas.At(x, y);
                const int nSum = GetRValue(cr) + GetGValue(cr) + GetBValue(cr);
                // A pixel counts as dark when its channel sum is under 3 × 0x40 = 192, and as
                // light when it is above 3 × 0xC0 = 576.
                nIconPixels += c.darkIcons ? nSum < 3 * 0x40 : nSum > 3 * 0xC0;
            }
        }
        EXPECT_GT(nIconPixels, 30);
    }
}

TEST_F(HtmlTextCtrlTest, AutomaticLeadingIconFollowsTheHeightAfterEachResize)
{
    ctrl.m_nIconStrip = IDB_ICONS_LIGHT_1;
    ctrl.m_nIconIndex = 0;
    ctrl.m_bAutoIconSize = TRUE;
    ctrl.SetWindowText("Text");
    struct Case {
        int height;
        int size;
    };
    // Heights rounded down to eights, at least 16 and at most the 32-pixel button images.
    const Case cases[] = {{20, 16}, {27, 24}, {60, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Each resize drops the icon list, and the next paint builds it at the new size: 27 rounds
        // down to 24, 20 gives 16, and 60 is capped at 32.
        ctrl.MoveWindow(kCtrlOrigin.x, kCtrlOrigin.y, kWidth, c.height);
        EXPECT_EQ(ctrl.m_IconList.GetSafeHandle(), nullptr);
        ctrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
        EXPECT_EQ(ctrl.m_nIconSize, c.size);
        IMAGEINFO info {};
        ASSERT_TRUE(ctrl.m_IconList.GetImageInfo(0, &info));
        EXPECT_EQ(info.rcImage.right - info.rcImage.left, c.size);
    }
}

TEST_F(HtmlTextCtrlTest, ClicksPostTheCommandOnlyOnTheLinkPressed)
{
    struct Case {
        const char* what;
        const char* text;
        POINT down;
        POINT up;
        bool posted;
    };
    // Without links, a press and a release inside the control post the command, while a release
    // outside cancels it; with a link, both must land on the link.
    const Case cases[] = {
        {"no links: anywhere", "Nur Text", {kWidth - 3, kHeight - 3}, {5, 5}, true},
        {"no links: released outside", "Nur Text", {5, 5}, {kWidth + 5, 5}, false},
        {"on the link", "<link>Verweis</link>", {8, 8}, {9, 9}, true},
        {"pressed beside the link", "<link>Verweis</link>", {kWidth - 3, 8}, {8, 8}, false},
        {"released beside the link", "<link>Verweis</link>", {8, 8}, {kWidth - 3, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl.SetWindowText(c.text);
        Measure("");
        parent.commands.clear();
        ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.down.x, c.down.y));
        ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.up.x, c.up.y));
        // Nothing arrives through OnCommand before Pump, so the click is posted; after Pump the
        // parent gets wParam kCtrlId and lParam 0.
        EXPECT_TRUE(parent.commands.empty()); // never sent
        EXPECT_EQ(CommandQueued(), c.posted);
        Pump();
        using Commands = std::vector<std::pair<WPARAM, LPARAM>>;
        EXPECT_EQ(parent.commands, (c.posted ? Commands {{kCtrlId, 0}} : Commands {}));
    }
}

TEST_F(HtmlTextCtrlTest, EnterAndDownClickOnlyWithTheFocusRectangle)
{
    struct Case {
        BOOL focusRect;
        UINT key;
        bool posted;
    };
    const Case cases[] = {
        {TRUE, VK_RETURN, true}, {TRUE, VK_DOWN, true}, {TRUE, VK_UP, false}, {FALSE, VK_RETURN, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "focus rectangle " << c.focusRect << ", key " << c.key);
        ctrl.m_bFocusRect = c.focusRect;
        MSG msg {ctrl.m_hWnd, WM_KEYDOWN, c.key, 0, 0, {}};
        // PreTranslateMessage returns nonzero when it handles the key.
        EXPECT_EQ(ctrl.PreTranslateMessage(&msg) != FALSE, c.posted);
        EXPECT_EQ(CommandQueued(), c.posted);
        // Delivers any queued command so that the next case starts with an empty queue.
        Pump();
    }
}

TEST_F(HtmlTextCtrlTest, HeldButtonRepeatsAtTheKeyboardRates)
{
    ctrl.m_bShowArrows = TRUE;
    ctrl.SetWindowText("Seite 1");
    ctrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    ASSERT_EQ(ctrl.m_ArrowRects.GetSize(), 2);
    const CRect rcNext(ctrl.m_ArrowRects.GetRect(1));
    CPoint ptScreen = rcNext.CenterPoint();
    ctrl.ClientToScreen(&ptScreen);
    // The cursor is placed on the arrow because the repeat follows the cursor's position, as
    // moving it away below shows.
    SetCursorPos(ptScreen.x, ptScreen.y);

    auto Posted = [&] {
        Pump();
        // Pumps messages, then takes and clears the log and returns how many commands arrived.
        return std::exchange(parent.commands, {}).size();
    };
    auto After = [&](DWORD ms) {
        platform::base::advance_virtual_clock(ms);
        return Posted();
    };
    ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcNext.CenterPoint().x, rcNext.CenterPoint().y));
    // The press posts once straight away and captures the mouse on arrow 1.
    EXPECT_EQ(Posted(), 1u);
    EXPECT_EQ(ctrl.m_nArrow, 1);
    EXPECT_EQ(CWnd::GetCapture(), &ctrl);
    // Nothing arrives at 499 ms and one arrives at 500; after that nothing arrives 27 ms later,
    // one arrives at 28, and one more comes every further 28 ms.
    EXPECT_EQ(After(499), 0u);
    EXPECT_EQ(After(1), 1u);  // the keyboard delay
    EXPECT_EQ(After(27), 0u);
    EXPECT_EQ(After(1), 1u);  // then the keyboard rate
    EXPECT_EQ(After(28), 1u);

    SetCursorPos(ptScreen.x, ptScreen.y + 200);
    EXPECT_EQ(After(28), 0u);
    // Off the buttons no arrow is pressed, but the phase stays 2, so coming back resumes at the
    // repeat interval without a new delay.
    EXPECT_EQ(ctrl.m_nArrow, -1);
    EXPECT_EQ(ctrl.m_nRepeatPhase, 2); // off the buttons the repeat only pauses
    SetCursorPos(ptScreen.x, ptScreen.y);
    EXPECT_EQ(After(28), 1u);

    ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcNext.CenterPoint().x, rcNext.CenterPoint().y));
    EXPECT_EQ(Posted(), 0u);
    // The release posts nothing, ends the repeat and frees the capture; a second later nothing
    // more has been posted.
    EXPECT_EQ(ctrl.m_nRepeatPhase, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(After(1000), 0u);
}

TEST_F(HtmlTextCtrlTest, LinkMenuOpensBelowTheLinkAndItsChoiceReachesTheOwner)
{
    const HINSTANCE hSaved = test_support::resource_handle_to_restore();
    // The menu template lives in the registered module, so the resource handle points there for
    // this case and is set back at the end.
    AfxSetResourceHandle(module_handle(g_menuModule));
    ctrl.SetWindowText("<link>Mehr</link>");
    ctrl.m_LinkMenus.Add(kMenuId);
    struct Case {
        const char* what;
        int uiStyle;
        DWORD alignment;
        bool metro;
    };
    const Case cases[] = {
        {"classic", THEME_UI_CLASSIC, 0, false},
        {"metro", THEME_UI_METRO, 0, true},
        {"metro, right-aligned", THEME_UI_METRO, BS_RIGHT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThemeMetrics[THEME_METRIC_UI_STYLE] = c.uiStyle;
        ctrl.ModifyStyle(BS_RIGHT, c.alignment);
        Canvas canvas;
        canvas.Draw(ctrl);
        CRect rcLink;
        ASSERT_TRUE(ctrl.GetLinkRect(0, &rcLink));
        parent.commands.clear();
        CMetroMenu* pSeen = nullptr;
        RECT rcMenu {};
        // Runs while the menu is tracked and records the active metro menu and the menu window's
        // screen rectangle; choose_menu_item then picks kMenuCommand.
        script::then([&] {
            pSeen = g_ActiveMetroMenu;
            ::GetWindowRect(menu_level_window(tracked_menu()), &rcMenu);
        });
        script::choose_menu_item(kMenuCommand);
        // The press opens the menu; the menu loop takes the release.
        ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcLink.CenterPoint().x, rcLink.CenterPoint().y));
        Pump();
        // Only the metro style opens a CMetroMenu, and the pointer is cleared again once the menu
        // closes.
        EXPECT_EQ(pSeen != nullptr, c.metro);
        EXPECT_EQ(g_ActiveMetroMenu, nullptr);
        CPoint ptBelow(c.alignment == BS_RIGHT ? rcLink.right : rcLink.left, rcLink.bottom + 3);
        ctrl.ClientToScreen(&ptBelow);
        // The menu opens 3 pixels below the link, with its left edge on the link's left, or with
        // its right edge on the link's right when the control is right-aligned.
        EXPECT_EQ(CPoint(c.alignment == BS_RIGHT ? rcMenu.right : rcMenu.left, rcMenu.top), ptBelow);
        using Commands = std::vector<std::pair<WPARAM, LPARAM>>;
        // The chosen item reaches the parent as its command id with lParam 0.
        EXPECT_EQ(parent.commands, (Commands {{kMenuCommand, 0}}));
    }
    AfxSetResourceHandle(hSaved);
}

TEST_F(HtmlTextCtrlTest, TransparentBackgroundAsksTheParentFirst)
{
    ctrl.m_crBackground = TRANSPARENT_BACKGROUND;
    ctrl.SetWindowText("<big><b>Text");
    ctrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    ASSERT_FALSE(parent.backgroundRequests.empty());
    const RECT& rc = parent.backgroundRequests.back();
    // The control sits at (10, 20) and is 240 × 60, so the request covers (10, 20) to (250, 80) in
    // the parent.
    EXPECT_EQ(CRect(rc), CRect(kCtrlOrigin.x, kCtrlOrigin.y, kCtrlOrigin.x + kWidth, kCtrlOrigin.y + kHeight));

    // The text lands on what the parent painted; nothing else is filled.
    EXPECT_EQ(ProbePixel(ctrl.m_hWnd, kWidth - 2, kHeight - 2), kParentBackground);
    EXPECT_EQ(ProbePixel(ctrl.m_hWnd, 1, 1), kParentBackground);
    int nTextPixels = 0;
    for (int y = 0; y < ctrl.m_nLineHeight; ++y)
        for (int x = 0; x < 40; ++x)
            nTextPixels += ProbePixel(ctrl.m_hWnd, x, y) == ctrl.m_crText;
    // More than 20 text-colour pixels in the left 40 columns of the first line show that the text
    // was drawn over the parent's fill.
    EXPECT_GT(nTextPixels, 20);
}

TEST_F(HtmlTextCtrlTest, HeapControlDeletesItselfOnlyWithTheFlag)
{
    // ASan reports the leak or the use after free if either half goes wrong.
    CreateWindowExA(0, "Button", "", WS_CHILD | BS_OWNERDRAW, 0, 100, 50, 20, parent.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCtrlId + 1)), nullptr, nullptr);
    auto* pHeap = new CHtmlTextCtrl;
    // With m_bAutoDelete on, destroying the window also deletes the heap object, so no permanent
    // object remains for the handle.
    pHeap->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pHeap->SubclassDlgItem(kCtrlId + 1, &parent));
    const HWND hWnd = pHeap->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // ctrl does not have the flag: it only loses its window handle and stays a fixture member.
    ctrl.DestroyWindow();
    EXPECT_EQ(ctrl.m_hWnd, nullptr);
}

} // namespace

} // namespace html_text_ctrl_test
} // namespace
