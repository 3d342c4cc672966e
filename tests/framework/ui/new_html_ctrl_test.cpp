#include "framework/ui/new_html_ctrl.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/ui_language.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/theme_tables.h"
#include "platform/win32/user/menu_loop.h"
#include "resources/resource.h"
#include "tests/support/artifact_path.h"
#include "tests/support/fake_desktop_programs.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/headless/menu_script.h"
#include "tests/support/headless/parent_window_test.h"

namespace {
namespace new_html_ctrl_test {
namespace {

namespace script = platform::user::script;

constexpr int kViewId = 100;

/// A parent that records the commands its children send or post.
class CSpyParent : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> m_Commands; ///< (id, notification)

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_Commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class NewHtmlCtrlTest : public ParentWindowTest<CSpyParent> {
protected:
    /// Creates a view of the client size with the text on the parent and paints it once.
    void Show(CNewHtmlCtrl& view, const char* pszText, int cx = 200, int cy = 100)
    {
        ::CreateWindowExA(0, "Button", pszText, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | WS_VSCROLL, 10, 10, cx, cy,
                          parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kViewId)), nullptr, nullptr);
        ASSERT_TRUE(view.SubclassDlgItem(kViewId, &parent));
        view.Invalidate(FALSE);
        platform::user::paint_and_present();
    }

    /// Lays the text out without a window into a bitmap of the size.
    static int Lay(CNewHtmlCtrl& view, const char* pszText, int cx = 300, int cy = 200)
    {
        CDC screen;
        screen.Attach(::GetDC(nullptr));
        CBitmapDC page(&screen, cx, cy);
        const int nBottom = view.Render(&page, pszText, FALSE, 0, 0, 0, cx, cy);
        ::ReleaseDC(nullptr, screen.Detach());
        return nBottom;
    }

};

TEST(NewHtmlCtrlTokens, NextTokenSplitsTagsWordsAndBlanks)
{
    const struct {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a  b", {"a  ", "b"}},
        {"<B>x</b>", {"<B>", "x", "</b>"}},
        {"x < y", {"x ", "<", " ", "y"}},
        {"a<b", {"a", "<b"}},
        {"<foo bar>", {"<foo", " ", "bar>"}},
        {"Wort<br>", {"Wort", "<br>"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CString strRest = c.text;
        std::vector<std::string> tokens;
        for (CString strToken = CNewHtmlCtrl::NextToken(strRest); !strToken.IsEmpty();
             strToken = CNewHtmlCtrl::NextToken(strRest))
            tokens.emplace_back(static_cast<LPCSTR>(strToken));
        EXPECT_EQ(tokens, c.tokens);
    }
}

TEST(NewHtmlCtrlTokens, TagIdKnowsTheTagsAndNumberedForms)
{
    const struct {
        const char* token;
        int tag;
        int value;
    } cases[] = {
        {"<br>", HTML_VIEW_TAG_BR, 0},
        {"<STRONG>", HTML_VIEW_TAG_STRONG, 0},
        {"</Green>", HTML_VIEW_TAG_GREEN_END, 0},
        {"<tab12>", HTML_VIEW_TAG_TAB, 12}, // 96 DPI: no scaling
        {"<tabx>", HTML_VIEW_TAG_TAB, 0},
        {"<tab0>", HTML_VIEW_TAG_NONE, 0},
        {"<TAB>", HTML_VIEW_TAG_NONE, 0},
        {"<img0>", HTML_VIEW_TAG_IMG, 0},
        {"<IMG-1>", HTML_VIEW_TAG_IMG, -1},
        {"<img>", HTML_VIEW_TAG_NONE, 0},
        {"<bmp24691>", HTML_VIEW_TAG_BMP, 24691},
        {"<rtab80>", HTML_VIEW_TAG_RTAB, 80},
        {"<newline8>", HTML_VIEW_TAG_NEWLINE, 8},
        {"<newline0>", HTML_VIEW_TAG_NONE, 0},
        {"<hbmp>", HTML_VIEW_TAG_HBMP, 0},
        {"</button>", HTML_VIEW_TAG_BUTTON_END, 0},
        {"<x>", HTML_VIEW_TAG_NONE, 0},
        {"<", HTML_VIEW_TAG_NONE, 0},
        {"<lt>", HTML_VIEW_TAG_LESS_THAN, 0},
        // Numbers past what can be drawn are saturated, never wrapped.
        {"<newline2147483647>", HTML_VIEW_TAG_NEWLINE, HTML_VIEW_MAX_NEWLINE},
        {"<tab99999999999>", HTML_VIEW_TAG_TAB, HTML_VIEW_MAX_TAB_PIXELS},
        {"<rtab2147483648>", HTML_VIEW_TAG_RTAB, HTML_VIEW_MAX_TAB_PIXELS},
        {"<img99999999999>", HTML_VIEW_TAG_IMG, 2147483647},
        {"<bmp-99999999999>", HTML_VIEW_TAG_BMP, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        int nValue = -99;
        EXPECT_EQ(CNewHtmlCtrl::TagId(c.token, &nValue), c.tag);
        EXPECT_EQ(nValue, c.value);
    }
}

TEST_F(NewHtmlCtrlTest, WordsBecomeLinksByTheirStart)
{
    const struct {
        const char* text;
        int kind;
        const char* target;
    } cases[] = {
        {"www.", HTML_HOT_NONE, ""},
        {"www.a", HTML_HOT_WEB_LINK, "www.a"},
        {"http://", HTML_HOT_WEB_LINK, "http://"},
        {"HTTPS://X.DE", HTML_HOT_WEB_LINK, "HTTPS://X.DE"},
        {"https://x.de  und", HTML_HOT_WEB_LINK, "https://x.de  "},
        {"mailto:", HTML_HOT_NONE, ""},
        {"mailto:a@b.de weiter", HTML_HOT_MAIL_LINK, "a@b.de "},
        {"<b>Text", HTML_HOT_NONE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CNewHtmlCtrl view;
        Lay(view, c.text);
        EXPECT_EQ(view.m_HotKinds[0], c.kind);
        EXPECT_STREQ(view.m_HotTargets[0], c.target);
    }
}

// Links stop at the tenth hot spot; markup buttons count on to twenty, but only the first ten
// react to the mouse.
TEST_F(NewHtmlCtrlTest, HotSpotSlotsAndTheActiveTen)
{
    CString strLinks;
    for (int i = 0; i < 11; ++i)
        strLinks += "www.x.de<br>";
    CNewHtmlCtrl links;
    Lay(links, strLinks, 300, 400);
    EXPECT_EQ(links.m_HotKinds[9], HTML_HOT_WEB_LINK);
    EXPECT_EQ(links.m_HotKinds[10], HTML_HOT_NONE);

    CString strButtons;
    for (int i = 0; i < 22; ++i)
        strButtons += "<button>Knopf</button><br>";
    CNewHtmlCtrl view;
    Show(view, strButtons, 200, 280);
    for (int i = 0; i < HTML_HOT_SPOT_SLOTS; ++i)
        EXPECT_EQ(view.m_HotKinds[i], HTML_HOT_BUTTON) << i;

    // A press on a reacting button reports BN_CLICKED with its index; a press on the eleventh is
    // a plain click that names no button.
    for (const int nButton : {9, 10}) {
        SCOPED_TRACE(nButton);
        const CRect rcButton(view.m_HotRects[nButton]);
        ASSERT_LT(rcButton.bottom, 280);
        parent.m_Commands.clear();
        script::click(view.m_hWnd, rcButton.CenterPoint());
        script::then([this] { parent.EndModalLoop(0); });
        parent.RunModalLoop();
        EXPECT_EQ(view.m_nPressedButton, nButton < HTML_ACTIVE_HOT_SPOTS ? nButton : -1);
        const std::vector<std::pair<UINT, UINT>> clicked = {{kViewId, BN_CLICKED}};
        EXPECT_EQ(parent.m_Commands, clicked);
    }
}

TEST_F(NewHtmlCtrlTest, ScrollRangeFollowsThePageHeight)
{
    CNewHtmlCtrl shortView;
    Show(shortView, "Kurz");
    EXPECT_EQ(shortView.m_nScrollMax, 0);
    CRect rcShort;
    shortView.GetClientRect(&rcShort);
    EXPECT_EQ(rcShort.Width(), 200); // no bar
    shortView.DestroyWindow();

    CString strLong;
    for (int i = 0; i < 30; ++i)
        strLong += "Zeile<br>";
    CNewHtmlCtrl view;
    Show(view, strLong);
    CRect rcClient;
    view.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width(), 200 - ::GetSystemMetrics(SM_CXVSCROLL));
    const int nPage = view.m_rcLayout.bottom - view.m_rcLayout.top;
    EXPECT_EQ(view.m_nScrollMax, nPage - rcClient.Height());
    EXPECT_GT(view.m_nScrollMax, 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(view.GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_POS));
    EXPECT_EQ(info.nMax, view.m_nScrollMax);

    // Two half notches scroll once; a notch up and one down go there and back.
    const int nLine = view.m_nLineHeight;
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    ASSERT_EQ(view.m_nScrollPos, 2 * nLine);
    const struct {
        std::vector<short> deltas;
        int pos;
    } wheels[] = {
        {{60}, 2 * nLine},
        {{60}, nLine},
        {{-120}, 2 * nLine},
        {{120, -120}, 2 * nLine},
    };
    for (const auto& w : wheels) {
        for (short nDelta : w.deltas)
            view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(nDelta)), MAKELPARAM(50, 50));
        EXPECT_EQ(view.m_nScrollPos, w.pos);
    }
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(view.m_nScrollPos, 2 * nLine - 1);
}

// The thumb message carries 16 bits of position; a page taller than that still reaches its end.
TEST_F(NewHtmlCtrlTest, ThumbReachesTheEndOfAVeryTallPage)
{
    CNewHtmlCtrl view;
    // A newline gap is held to HTML_VIEW_MAX_NEWLINE: 700 of them make 70,000 pixels.
    CString strTall = "oben";
    for (int i = 0; i < 70000 / HTML_VIEW_MAX_NEWLINE; ++i)
        strTall += "<newline100>";
    Show(view, strTall + "unten", 60, 50);
    ASSERT_GT(view.m_nScrollMax, 65535);
    view.SetScrollPos(SB_VERT, view.m_nScrollMax);
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, view.m_nScrollMax & 0xFFFF), 0);
    EXPECT_EQ(view.m_nScrollPos, view.m_nScrollMax);
}

TEST_F(NewHtmlCtrlTest, DarkBackgroundsGetLightColours)
{
    const int nSaved = ThemeMetrics[THEME_METRIC_UI_STYLE];
    ThemeMetrics[THEME_METRIC_UI_STYLE] = THEME_UI_METRO;
    const struct {
        COLORREF background;
        COLORREF red;
        COLORREF blue;
    } cases[] = {
        {RGB(40, 40, 40), RGB(0xFF, 0xC8, 0xC8), RGB(0xC8, 0xC8, 0xFF)},
        {RGB(255, 255, 255), RGB(0xC8, 0x0A, 0x00), RGB(0x00, 0x33, 0x99)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        CNewHtmlCtrl view;
        view.m_crBackground = c.background;
        Show(view, "<b><red>WWW</red></b>");
        EXPECT_EQ(view.m_crRed, c.red);
        EXPECT_EQ(view.m_crBlue, c.blue);
        // The bold capitals show the colour in their cores, on the word's middle row.
        const CRect rcWord(view.m_WordRects.GetRect(0));
        int nRed = 0;
        for (int x = rcWord.left; x < rcWord.right; ++x)
            nRed += ProbePixel(view.m_hWnd, x, rcWord.CenterPoint().y) == c.red;
        EXPECT_GT(nRed, 3);
        view.DestroyWindow();
    }
    ThemeMetrics[THEME_METRIC_UI_STYLE] = nSaved;
}

// Each drawn word is one text element at its box, converted at 96 DPI to tenths of a millimetre,
// with the bold state and colour it was drawn in.
TEST_F(NewHtmlCtrlTest, EveryWordIsRecordedForPrinting)
{
    CNewHtmlCtrl view;
    Lay(view, "Ein <b>fettes</b> Wort<br><red>rot</red>");
    const struct {
        const char* text;
        BOOL bold;
        COLORREF colour;
    } words[] = {
        {"Ein ", FALSE, RGB(0, 0, 0)},
        {"fettes", TRUE, RGB(0, 0, 0)},
        {" ", FALSE, RGB(0, 0, 0)},
        {"Wort", FALSE, RGB(0, 0, 0)},
        {"rot", FALSE, view.m_crRed},
    };
    ASSERT_EQ(view.m_Page.m_Elements.GetCount(), static_cast<int>(std::size(words)));
    ASSERT_EQ(view.m_WordRects.GetSize(), static_cast<INT_PTR>(std::size(words)));
    for (int i = 0; i < static_cast<int>(std::size(words)); ++i) {
        SCOPED_TRACE(i);
        const PageElement& element = view.m_Page.m_Elements.GetAt(i);
        EXPECT_EQ(element.m_nKind, PAGE_ELEMENT_TEXT);
        EXPECT_STREQ(element.m_strText, words[i].text);
        EXPECT_EQ(element.m_bBold, words[i].bold);
        EXPECT_EQ(element.m_crColor, words[i].colour);
        const RECT& rcWord = view.m_WordRects.GetRect(i);
        EXPECT_EQ(element.m_Rect.left, rcWord.left * 254 / 96);
        EXPECT_EQ(element.m_Rect.top, rcWord.top * 254 / 96);
        EXPECT_EQ(element.m_Rect.right, (300 - 3) * 254 / 96);
    }
}

/// The clipboard's CF_TEXT, without its terminating zero.
std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE hBlock = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(hBlock));
        ::GlobalUnlock(hBlock);
    }
    ::CloseClipboard();
    return text;
}

// A drag over words selects them; the menu's command and Ctrl+C copy them joined with " ".
TEST_F(NewHtmlCtrlTest, SelectedWordsAreCopied)
{
    platform::user::headless_host().set_foreign_clipboard({});
    CNewHtmlCtrl view;
    view.m_bSelectable = TRUE;
    Show(view, "eins zwei <b>drei</b> vier", 300, 60);
    ASSERT_EQ(view.m_WordRects.GetSize(), 5); // "eins ", "zwei ", "drei", " ", "vier"
    const CRect rcSecond(view.m_WordRects.GetRect(1));
    const CRect rcBlank(view.m_WordRects.GetRect(3));
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rcSecond.left + 2, rcSecond.top + 2));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rcBlank.left + 2, rcBlank.top + 4));
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rcBlank.left + 2, rcBlank.top + 4));
    platform::user::paint_and_present();
    EXPECT_STREQ(view.m_strSelection, "zwei drei");
    // The selection shows in its colours.
    EXPECT_EQ(ProbePixel(view.m_hWnd, rcSecond.left, rcSecond.bottom - 1), view.m_crSelBack);

    script::click(view.m_hWnd, rcSecond.CenterPoint(), script::MouseButton::Right);
    script::choose_menu_item(ID_COPY_SELECTED_TEXT);
    script::then([this] { parent.EndModalLoop(0); });
    parent.RunModalLoop();
    EXPECT_EQ(ClipboardText(), "zwei drei");

    for (const UINT vk : {UINT('C'), UINT(VK_INSERT)}) {
        SCOPED_TRACE(vk);
        platform::user::headless_host().set_foreign_clipboard({});
        script::press_key(vk, {.control = true});
        script::then([this] { parent.EndModalLoop(0); });
        parent.RunModalLoop();
        EXPECT_EQ(ClipboardText(), "zwei drei");
    }

    // Without the switch the keys copy nothing.
    view.m_bSelectable = FALSE;
    platform::user::headless_host().set_foreign_clipboard({});
    script::press_key('C', {.control = true});
    script::then([this] { parent.EndModalLoop(0); });
    parent.RunModalLoop();
    EXPECT_EQ(ClipboardText(), "");
}

// A view made on the heap for a dialog deletes itself once its window is gone; the leak check of
// the test run sees one that does not, and a double free one that deletes twice.
TEST_F(NewHtmlCtrlTest, AutoDeleteFreesTheObjectAfterTheWindow)
{
    auto* pView = new CNewHtmlCtrl;
    pView->m_bAutoDelete = TRUE;
    Show(*pView, "weg");
    const HWND hWnd = pView->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// A click on a link hands its address to the desktop: a web link to the opener, a mail link to
// the mail program, each whole (the web address as the opener's one argument, the mail address as
// the composer's one recipient); a refused link starts nothing.
TEST_F(NewHtmlCtrlTest, ClickedLinksReachTheDesktop)
{
    test_support::FakeDesktopPrograms programs;
    CNewHtmlCtrl view;
    Show(view, "www.example.org/a?b=1<br>mailto:a@b.de<br>http://x.de/\"y<br>mailto:-oX@y.de", 300, 100);
    ASSERT_EQ(view.m_HotKinds[3], HTML_HOT_MAIL_LINK);
    for (int i = 0; i < 4; ++i)
        script::click(view.m_hWnd, CRect(view.m_HotRects[i]).CenterPoint());
    script::then([this] { parent.EndModalLoop(0); });
    parent.RunModalLoop();
    const std::vector<std::vector<std::string>> web = {{"http://www.example.org/a?b=1"}};
    const std::vector<std::vector<std::string>> mail = {{"mailto:a@b.de"}};
    EXPECT_EQ(programs.records("xdg-open", 1), web);
    EXPECT_EQ(programs.records("xdg-email", 1), mail);
    EXPECT_TRUE(parent.m_Commands.empty());
}

// Rules and bands are drawn where the layout puts them: the "<hr>" line in the line colour between
// the lines around it, the "<yellowline>" band behind its line from the left edge.
TEST_F(NewHtmlCtrlTest, RulesAndBandsSitBetweenTheirLines)
{
    CNewHtmlCtrl view;
    view.m_crLine = RGB(200, 0, 0);
    Show(view,
         "<h1>Kontakte</h1><br>Text mit <b>fett</b> und <red>rot</red>, <blue>blau</blue>, <green>gr\xFCn</green>"
         "<hr><yellowline>gelb hinterlegt<br>www.example.org<smallhr><br><tab40>eingezogen und umbrochen bis "
         "zum Rand",
         300, 160);
    ASSERT_TRUE(RenderToPng(parent.m_hWnd, test_support::artifact_path("markup-view.png").c_str()));

    const CRect rcFett(view.m_WordRects.GetRect(3));
    const CRect rcGelb(view.m_WordRects.GetRect(11)); // after "fett", " ", "und ", "rot", ", ", "blau", ", ", "gr\xFCn"
    ASSERT_GT(rcGelb.top, rcFett.bottom);
    int nRuleRows = 0;
    for (int y = rcFett.bottom; y < rcGelb.top; ++y)
        nRuleRows += ProbePixel(view.m_hWnd, 100, y) == view.m_crLine;
    EXPECT_EQ(nRuleRows, 1);
    // The band reaches one pixel into the left margin.
    const int nBandLeft = view.m_rcMargins.left - 1;
    EXPECT_EQ(ProbePixel(view.m_hWnd, nBandLeft, rcGelb.top + 1), RGB(255, 255, 0xC0));
    EXPECT_EQ(ProbePixel(view.m_hWnd, nBandLeft - 1, rcGelb.top + 1), view.m_crBackground);
    EXPECT_EQ(ProbePixel(view.m_hWnd, nBandLeft, rcFett.top + 1), view.m_crBackground);
}

TEST_F(NewHtmlCtrlTest, ImageStripsFillTheImageList)
{
    const struct {
        const char* what;
        bool duotone;
        UINT id;
        int size;
        int count;
    } cases[] = {
        {"coloured strip", false, IDB_ICONS_LIGHT_3, 32, 8},
        {"white-on-black strip", true, IDB_ICONS_DARK_3, 32, 8},
        {"missing coloured strip", false, IDB_STRIP_117X13, 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CNewHtmlCtrl view;
        if (c.duotone)
            view.SetDuotoneStrip(c.id);
        else
            view.SetImageStrip(c.id);
        EXPECT_EQ(view.m_nImageSize, c.size);
        EXPECT_EQ(view.m_Images.GetSafeHandle() != nullptr ? view.m_Images.GetImageCount() : 0, c.count);
    }

    // An image that does not fit moves to the next line without making it taller; the words after
    // it follow on its line.
    CNewHtmlCtrl view;
    view.SetImageStrip(IDB_ICONS_LIGHT_3);
    const int nWidth = view.m_rcMargins.left + 32 + 4 + 20 + view.m_rcMargins.right;
    Lay(view, "<img0><img1>a", nWidth, 100);
    const CRect rcWord(view.m_WordRects.GetRect(0));
    EXPECT_EQ(rcWord.left, view.m_rcMargins.left + 32 + 4);
    EXPECT_EQ(rcWord.top, view.m_rcMargins.top + view.m_nLineHeight);
}

// The height a text needs: the margin, then one base line per line.
TEST_F(NewHtmlCtrlTest, MeasureHeightCountsTheLines)
{
    CNewHtmlCtrl view;
    Show(view, "eins<br>zwei<br>drei");
    EXPECT_EQ(view.MeasureHeight(), view.m_rcMargins.top + 3 * view.m_nLineHeight);

    // A word that fits the page but not the measuring width less a scroll bar: measuring wraps
    // it, and the next paint must lay the page out again for its own hot spots.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CFont font;
    font.CreateFontIndirect(&view.m_LogFont);
    CFont* pOld = screen.SelectObject(&font);
    const int nWord = screen.GetTextExtent("ab").cx;
    screen.SelectObject(pOld);
    ::ReleaseDC(nullptr, screen.Detach());
    CRect rcClient;
    view.GetClientRect(&rcClient);
    const int nRight = rcClient.Width() - view.m_rcMargins.right;
    const int nTab = nRight - ::GetSystemMetrics(SM_CXVSCROLL) / 2 - nWord - view.m_rcMargins.left;
    view.SetWindowText(CString("<tab") + std::to_string(nTab).c_str() + ">ab www.example.org");
    platform::user::paint_and_present();
    const RECT rcLink = view.m_HotRects[0];
    view.MeasureHeight();
    view.Invalidate(FALSE);
    platform::user::paint_and_present();
    EXPECT_TRUE(::EqualRect(&view.m_HotRects[0], &rcLink));
}

// "<hbmp>" draws the owner's bitmap where the text stands without moving it, and the view leaves
// the bitmap to its owner.
TEST_F(NewHtmlCtrlTest, HeaderBitmapIsDrawnInPlaceAndKept)
{
    constexpr COLORREF kBitmapColour = RGB(10, 120, 230);
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CBitmap header;
    header.CreateCompatibleBitmap(&screen, 40, 20);
    {
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* pOld = dc.SelectObject(&header);
        dc.FillSolidRect(0, 0, 40, 20, kBitmapColour);
        dc.SelectObject(pOld);
    }
    ::ReleaseDC(nullptr, screen.Detach());

    {
        CNewHtmlCtrl view;
        view.m_hHeaderBitmap = static_cast<HBITMAP>(header.GetSafeHandle());
        Show(view, "<hbmp>a");
        const CRect rcWord(view.m_WordRects.GetRect(0));
        EXPECT_EQ(rcWord.TopLeft(), CPoint(view.m_rcMargins.left, view.m_rcMargins.top));
        EXPECT_EQ(ProbePixel(view.m_hWnd, view.m_rcMargins.left + 35, view.m_rcMargins.top + 15), kBitmapColour);
        EXPECT_EQ(ProbePixel(view.m_hWnd, view.m_rcMargins.left + 41, view.m_rcMargins.top + 15),
                  view.m_crBackground);
        view.DestroyWindow();
    }
    BITMAP info{};
    EXPECT_EQ(::GetObject(header.GetSafeHandle(), sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 40);
}

// The copy menu is loaded from resources and tracked without owner drawing, so it is translated
// on its own: in English it shows the English text.
TEST_F(NewHtmlCtrlTest, CopyMenuShowsTheUiLanguage)
{
    UiTextTable& table = GetLanguageTable();
    for (int i = 0; i < UiTextTable::nLanguages; ++i)
        table.m_astrColumns[i].Add(i == 0 ? "Text kopieren" : i == 2 ? "Copy text" : "");
    table.m_bLoaded = TRUE;
    SetCurrentLanguage(2);

    CNewHtmlCtrl view;
    view.m_bSelectable = TRUE;
    Show(view, "eins zwei");
    std::string strShown;
    script::click(view.m_hWnd, CPoint(5, 5), script::MouseButton::Right);
    script::then([&strShown] {
        platform::user::MenuLoop* pLoop = platform::user::current_menu_loop();
        ASSERT_NE(pLoop, nullptr);
        char text[64] = {};
        ::GetMenuStringA(pLoop->levels.front().menu, 0, text, sizeof text, MF_BYPOSITION);
        strShown = text;
    });
    script::dismiss_menu();
    script::then([this] { parent.EndModalLoop(0); });
    parent.RunModalLoop();

    SetCurrentLanguage(0);
    table.m_bLoaded = FALSE;
    for (CMyStringArray& column : table.m_astrColumns)
        column.RemoveAll();
    EXPECT_EQ(strShown, "Copy text");
}

} // namespace

} // namespace new_html_ctrl_test
} // namespace
