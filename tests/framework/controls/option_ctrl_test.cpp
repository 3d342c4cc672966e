/*
 * Checks COptionCtrl, an owner-drawn list of entries, each with a title, a text and a link that
 * carries a command id. For each test the fixture makes the page background white and subclasses a
 * 360×200 dialog item with a scroll bar; TearDown puts the saved theme colour back. Cases add
 * entries, paint, scroll and click. Layout is read back through the control's item rectangles and
 * scroll members, colours through pixel counts, and commands through a spy frame or the parent's
 * posted messages.
 */
#include "framework/controls/option_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/theme_tables.h"
#include "platform/win32/base/ansi_literal.h"
#include "tests/framework/controls/control_spy_parent.h"
#include "tests/framework/controls/fixtures/bitmap_ids.h"
#include "tests/framework/controls/self_delete_check.h"
#include "tests/support/artifact_path.h"

namespace {
namespace option_ctrl_test {
namespace {

constexpr UINT kOptionId = 100;
constexpr UINT kFirstCommand = 40000;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kTitleOnWhite = RGB(0x00, 0x6E, 0x12);
constexpr UINT kMissingString = 65000;

/// Counts its paints, to see the layout settle.
class CountingOptionCtrl : public COptionCtrl {
public:
    // Raised on every DrawItem call, so a test can tell whether repeated paints stopped.
    int m_nPaints = 0;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        ++m_nPaints;
        COptionCtrl::DrawItem(lpDrawItemStruct);
    }
};

/// A frame that records the commands with lParam 0 that reach it: a control's command, not a
/// button's notification.
class CSpyFrame : public CFrameWnd {
public:
    // Receives the recorded commands; while it is null, nothing is recorded.
    std::vector<MSG>* m_pPosted = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Button notifications carry the sender's window handle in lParam, so lParam 0 keeps only
        // the plain commands.
        if (message == WM_COMMAND && lParam == 0 && m_pPosted != nullptr)
            m_pPosted->push_back(MSG {m_hWnd, message, wParam, lParam, 0, {}});
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class OptionCtrlTest : public ControlSpyTest {
protected:
    void SetUp() override
    {
        ControlSpyTest::SetUp();
        // The colour is saved before it is set to white, so that TearDown can restore it and later
        // tests see the theme unchanged.
        m_savedBackground = ThemeColors[THEME_COLOR_PAGE_BACKGROUND];
        ThemeColors[THEME_COLOR_PAGE_BACKGROUND] = kWhite;
        AddItem(kOptionId, "<optionctrl>", {0, 0, 360, 200});
        ASSERT_TRUE(options.SubclassWithScrollBar(kOptionId, &parent));
        options.m_bOwnFonts = TRUE;
    }
    void TearDown() override
    {
        ThemeColors[THEME_COLOR_PAGE_BACKGROUND] = m_savedBackground;
        ControlSpyTest::TearDown();
    }

    // Entry i gets the title "Titel i" and the command kFirstCommand + i, so entry 0 posts 40000
    // and entry 1 posts 40001. Image -1 means the entry has no icon.
    void AddEntries(int nCount, const char* pszText = "Kurz")
    {
        for (int i = 0; i < nCount; ++i) {
            const std::string title = "Titel " + std::to_string(i);
            options.AddItem(title.c_str(), pszText, "Einstellungen ändern..."_ansi, -1, kFirstCommand + i);
        }
    }
    void Paint()
    {
        options.Invalidate();
        options.UpdateWindow();
        // Pump lets messages queued during the paint run before the test reads the layout.
        Pump();
    }
    CRect Client()
    {
        CRect rc;
        options.GetClientRect(&rc);
        return rc;
    }
    /// A client point on the link of an entry, at the current scroll position.
    CPoint OnLink(int nItem)
    {
        const CRect& rc = options.m_Items[static_cast<size_t>(nItem)].m_rcLink;
        // m_rcLink is in content coordinates, so the scroll position is subtracted to get a client
        // point; 2 pixels in from the left keeps it inside the link.
        return CPoint(rc.left + 2, rc.CenterPoint().y - options.m_nScrollPos);
    }

    CountingOptionCtrl options;

private:
    COLORREF m_savedBackground = 0;
};

TEST_F(OptionCtrlTest, EntriesFillColumnsAndRows)
{
    struct Case {
        const char* what;
        BOOL singleColumn;
        BOOL equalRows;
    };
    const Case cases[] = {
        {"two columns", FALSE, FALSE},
        {"two columns, equal rows", FALSE, TRUE},
        {"single column", TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The three cases share one control, so its entries are cleared before each case.
        options.m_Items = {};
        options.m_bSingleColumn = c.singleColumn;
        options.m_bEqualRows = c.equalRows;
        AddEntries(7);
        // Entry 0 wraps to several lines, so that its row partner is the shorter one.
        options.m_Items[0].m_strText = "Ein langer Text, der in der halben Breite mehrmals umbricht und so "
                                       "den Eintrag deutlich höher macht als seinen Nachbarn."_ansi;
        // Marking the layout dirty forces the next paint to lay the entries out again instead of
        // copying the cached bitmap.
        options.m_bDirty = TRUE;
        Paint();
        const int nHalf = Client().Width() / 2;
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const CRect& link = options.m_Items[static_cast<size_t>(i)].m_rcLink;
            // In two columns the odd entries belong on the right and the even ones on the left. In
            // a single column no link may start right of the middle.
            const bool bRight = !c.singleColumn && i % 2 == 1;
            EXPECT_EQ(link.left > nHalf, bRight);
            // Each entry lies below the one before it in its column.
            const int nAbove = c.singleColumn ? i - 1 : i - 2;
            if (nAbove >= 0) {
                EXPECT_GT(link.top, options.m_Items[static_cast<size_t>(nAbove)].m_rcLink.top);
            }
        }
        // Slots past the seven entries are still present, with height 0.
        const auto& items = options.m_Items;
        if (!c.singleColumn) {
            // The rows line up only when asked: entry 3 starts where entry 2 does.
            EXPECT_EQ(items[0].m_nHeight == items[1].m_nHeight, c.equalRows == TRUE);
            EXPECT_EQ(items[3].m_rcLink.top - items[2].m_rcLink.top == 0, c.equalRows == TRUE);
        }
        EXPECT_EQ(items[7].m_nHeight, 0); // a free slot
    }
}

TEST_F(OptionCtrlTest, ScrollRangeFollowsTheContent)
{
    options.m_bSingleColumn = TRUE;
    AddEntries(2);
    Paint();
    // With two short entries nothing scrolls, and the content height is expected to equal the
    // client height.
    EXPECT_EQ(options.m_nScrollMax, 0);
    EXPECT_EQ(options.m_nContentHeight, Client().Height());

    const int nContent = options.m_Items[0].m_nHeight + options.m_Items[1].m_nHeight;
    CRect rcWindow;
    options.GetWindowRect(&rcWindow);
    // Making the window 100 pixels shorter than the two entries together must give a scroll range
    // of exactly 100.
    options.SetWindowPos(nullptr, 0, 0, rcWindow.Width(), nContent - 100, SWP_NOMOVE | SWP_NOZORDER);
    Paint();
    ASSERT_EQ(options.m_nScrollMax, 100);
    // SB_THUMBPOSITION sets the position to 95 directly. SB_PAGEDOWN from 95 must stop at the
    // maximum 100, and SB_LINEUP then steps back one pixel to 99.
    options.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 95));
    EXPECT_EQ(options.m_nScrollPos, 95);
    options.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0));
    EXPECT_EQ(options.m_nScrollPos, 100);
    // The scroll bar's own position must agree with the control's member.
    EXPECT_EQ(options.GetScrollPos(SB_VERT), 100);
    options.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    EXPECT_EQ(options.m_nScrollPos, 99);

    // The link under a point follows the scrolling.
    const CRect& link1 = options.m_Items[1].m_rcLink;
    EXPECT_EQ(options.HitTest(link1.left + 2, link1.top + 1 - options.m_nScrollPos), 1);
    // Without the scroll offset, the same point lies 99 pixels further down the content, away from
    // the link, so the hit test finds nothing.
    EXPECT_EQ(options.HitTest(link1.left + 2, link1.top + 1), -1);
}

TEST_F(OptionCtrlTest, LayoutSettlesOnceTheScrollBarAppears)
{
    options.m_bSingleColumn = TRUE;
    // The long text wraps differently at a narrower width, so the layout depends on whether the
    // scroll bar takes space.
    AddEntries(12, "Ein Text, der bei geringerer Breite eher umbricht als bei voller Breite des Felds.");
    const int nWidthBefore = Client().Width();
    // The counter is reset after the entries are added, so only the paints from here on count.
    options.m_nPaints = 0;
    Paint();
    Pump();
    EXPECT_GT(options.m_nScrollMax, 0);
    EXPECT_LT(Client().Width(), nWidthBefore);
    const int nPaints = options.m_nPaints;
    // At most three paints: the layout must settle once the scroll bar appears, rather than keep
    // repeating.
    EXPECT_LE(nPaints, 3);
    BITMAP bm {};
    options.m_Bitmap.GetBitmap(&bm);
    // The cached bitmap is as wide as the client area it was laid out for, which shows a second
    // layout ran after the client area narrowed.
    EXPECT_EQ(bm.bmWidth, Client().Width()); // laid out again at the narrower width

    Paint(); // a later paint only copies
    // Exactly one more DrawItem and a clear dirty flag show that the later paint reused the cached
    // layout.
    EXPECT_EQ(options.m_nPaints, nPaints + 1);
    EXPECT_FALSE(options.m_bDirty);
}

TEST_F(OptionCtrlTest, ReleaseOnThePressedLinkPostsItsCommandToTheFrame)
{
    auto* pFrame = new CSpyFrame;
    std::vector<MSG> posted;
    pFrame->m_pPosted = &posted;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
    // An owner-drawn button with id kOptionId serves as the item that SubclassWithScrollBar finds
    // on the frame.
    const HWND hItem = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 360, 300,
                                       pFrame->m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOptionId)),
                                       nullptr, nullptr);
    ASSERT_NE(hItem, nullptr);
    COptionCtrl framed;
    framed.m_bOwnFonts = TRUE;
    ASSERT_TRUE(framed.SubclassWithScrollBar(kOptionId, pFrame));
    framed.AddItem("A", "a", "Link A", -1, kFirstCommand);
    framed.AddItem("B", "b", "Link B", -1, kFirstCommand + 1);
    // The third entry has command 0, so releasing on its link must post nothing.
    framed.AddItem("Ohne", "c", "Link C", -1, 0);
    framed.UpdateWindow();
    const auto linkOf = [&](int i) { return framed.m_Items[static_cast<size_t>(i)].m_rcLink.CenterPoint(); };

    // What happens between press and release: nothing, the capture moves to another window, or
    // WM_CANCELMODE arrives.
    enum class Between { Nothing, CaptureTaken, CancelMode };
    struct Case {
        const char* what;
        int pressed;
        int released;
        Between between;
        UINT expectedCommand; ///< 0: nothing posted
    };
    const Case cases[] = {
        {"press A, release A", 0, 0, Between::Nothing, kFirstCommand},
        {"press A, release B", 0, 1, Between::Nothing, 0},
        {"command 0", 2, 2, Between::Nothing, 0},
        {"capture taken by another window", 0, 0, Between::CaptureTaken, 0},
        {"cancel mode", 0, 0, Between::CancelMode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posted.clear();
        const CPoint press = linkOf(c.pressed);
        const CPoint release = linkOf(c.released);
        framed.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        // Capturing the mouse for the parent takes the capture from the control, which must then
        // drop its pressed state.
        if (c.between == Between::CaptureTaken)
            parent.SetCapture();
        else if (c.between == Between::CancelMode)
            framed.SendMessage(WM_CANCELMODE);
        // After either interruption the pressed state must already have lost the capture before
        // the release arrives.
        EXPECT_FALSE(c.between != Between::Nothing && framed.m_Press.bCaptured);
        framed.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        // Releases the capture, whichever window holds it, so the next case starts without one.
        ReleaseCapture();
        EXPECT_TRUE(posted.empty()); // posted, not sent
        Pump();
        EXPECT_FALSE(framed.m_Press.bCaptured);
        EXPECT_NE(::GetCapture(), framed.m_hWnd);
        if (c.expectedCommand == 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_EQ(posted.size(), 1u);
            // wParam must be the command id alone, with nothing in the high word.
            EXPECT_EQ(posted[0].wParam, c.expectedCommand);
            EXPECT_EQ(posted[0].lParam, 0);
        }
    }
    pFrame->DestroyWindow();
}

TEST_F(OptionCtrlTest, WithoutAFrameTheParentGetsTheCommand)
{
    AddEntries(1);
    Paint();
    const CPoint link = OnLink(0);
    options.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(link.x, link.y));
    options.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(link.x, link.y));
    // With a parent that is not a frame window, exactly one command is expected in the parent's
    // queue, carrying the first entry's id.
    const std::vector<MSG> posts = parent.PeekPostedCommands();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].wParam, kFirstCommand);
}

TEST_F(OptionCtrlTest, SlotsAndResourceStringsAreRefusedBeyondTheirLimits)
{
    // Once all kMaxItems slots are filled, the next AddItem must be refused with -1.
    AddEntries(COptionCtrl::kMaxItems);
    EXPECT_EQ(options.AddItem("41", "x", "y", -1, 1), -1);
    // An empty title marks the slot free, so AddItem must reuse it and return its index, 5.
    options.m_Items[5].m_strTitle.Empty(); // a freed slot is reused
    EXPECT_EQ(options.AddItem("neu", "x", "y", -1, 1), 5);
    COptionCtrl empty;
    // A string id with no resource must be refused with -1, even on a control with every slot
    // free.
    EXPECT_EQ(empty.AddItemFromResource(kMissingString, -1, 1), -1);
}

TEST_F(OptionCtrlTest, ColoursFollowTheBackground)
{
    AddEntries(2);
    // The top 30 client rows, where the first entry's title is drawn.
    const CRect title(0, 0, Client().Width(), 30);
    EXPECT_GT(CountDrawnColor(options, 0, title, kTitleOnWhite), 0);

    COptionCtrl dark;
    const COLORREF crDark = RGB(0x20, 0x40, 0x80);
    dark.m_crBack = crDark;
    dark.m_bOwnFonts = TRUE;
    AddItem(kOptionId + 1, "", {0, 210, 360, 290});
    ASSERT_TRUE(dark.SubclassWithScrollBar(kOptionId + 1, &parent));
    dark.AddItem("Titel", "Text", "Link", -1, kFirstCommand);
    CRect rcDark;
    dark.GetClientRect(&rcDark);
    // On the dark background the texts are expected in white, and the title colour meant for white
    // never appears.
    EXPECT_GT(CountDrawnColor(dark, 0, rcDark, kWhite), 0);
    EXPECT_EQ(CountDrawnColor(dark, 0, rcDark, kTitleOnWhite), 0);
    // More than half of the control's pixels must be the dark colour itself.
    EXPECT_GT(CountDrawnColor(dark, 0, rcDark, crDark), rcDark.Width() * rcDark.Height() / 2);
    // Saves the parent, with both controls, as an image beside the test results.
    RenderToPng(parent.m_hWnd, test_support::artifact_path("option_ctrl.png").c_str());
}

TEST_F(OptionCtrlTest, IconsComeFromTheStripBesideTheirEntries)
{
    struct Case {
        const char* what;
        UINT strip;
        int image;
        bool expectedIcon;
    };
    const Case cases[] = {
        {"image 0 of the strip", IDB_TEST_STRIP_89_CELLS, 0, true},
        {"no image", IDB_TEST_STRIP_89_CELLS, -1, false},
        {"missing strip", IDB_TEST_MISSING, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingOptionCtrl shown;
        AddItem(kOptionId + 2, "", {0, 0, 360, 200});
        ASSERT_TRUE(shown.SubclassWithScrollBar(kOptionId + 2, &parent));
        shown.m_bOwnFonts = TRUE;
        shown.m_nImageStrip = c.strip;
        shown.AddItem("Titel", "Text", "Link", c.image, kFirstCommand);
        // The test strip's cells are blue squares on the key colour.
        const int nIcon = shown.m_nIconSize;
        // The box is an m_nIconSize square at the left edge, 4 pixels from the top.
        const CRect icon(0, 4, nIcon, 4 + nIcon);
        // A blue pixel in the box means an icon was drawn; image -1 and a missing strip must leave
        // none.
        EXPECT_EQ(CountDrawnColor(shown, 0, icon, RGB(0, 0, 255)) > 0, c.expectedIcon);
        // No key-coloured pixel of the strip may reach the screen in any case.
        EXPECT_EQ(CountDrawnColor(shown, 0, icon, RGB(128, 0, 128)), 0);
        shown.DestroyWindow();
    }
}

TEST_F(OptionCtrlTest, DeletesItselfOnlyWhenAsked) { ExpectDeletesItselfOnlyWhenAsked<COptionCtrl>(&parent, 99); }

} // namespace

} // namespace option_ctrl_test
} // namespace
