/*
 * Draws a small markup language on an owner-drawn button and makes its links and two arrow buttons
 * clickable. NextToken splits the window text into words and the tags of kTags. Layout walks those
 * tokens to measure or to draw, keeping the current font, colour and position, and records each
 * link's rectangle in m_LinkRects. Paint fills the background, places the optional icon and
 * arrows, and aligns the text before the drawing pass. The mouse handlers hit-test the recorded
 * rectangles and post WM_COMMAND with the control id to the parent, repeating on timers while an
 * arrow is held; a pressed link that has a menu id also opens that menu.
 */
#include "framework/ui/html_text_ctrl.h"

#include <algorithm>
#include <array>

#include "framework/base/color_arithmetic.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/fill_gradient_rect.h"
#include "framework/base/markup_escape.h"
#include "framework/base/translate_menu.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/gdi_plus_canvas.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/theme_tables.h"
#include "framework/controls/unscale_for_dpi.h"
#include "resources/resource.h"

namespace {

/// The tag table, indexed by HtmlTextTag; entry 0 stands for a word.
constexpr std::array<const char*, HTML_TAG_COUNT> kTags = {
    "",        "<b>",     "</b>",      "<u>",      "</u>",     "<link>",    "</link>",   "<big>",
    "</big>",  "<br>",    "<line>",    "<blue>",   "</blue>",  "<red>",     "</red>",    "<h1>",
    "</h1>",   "<green>", "</green>",  "<iblue>",  "<igreen>", "<iyellow>", "<ired>",    "<iwhite>",
    "<right>", "<grayline>", "<iview>", "<igear>", "<itablet>", "<gray>",   "</gray>",   "<mark>",
    "</mark>", "<tab>",   "<br.5>",    "<orange>", "</orange>", "<sign>",   "</sign>",   "<ltgray>",
    "</ltgray>", "<strike>", "</strike>", MARKUP_LESS_THAN_TAG,
};

/// Colours of the coloured boxes; "<iwhite>" is entry 0.
constexpr std::array<COLORREF, 8> kBoxPalette = {
    RGB(0xFF, 0xFF, 0xFF), RGB(0xAA, 0xCC, 0xFF), RGB(0xC2, 0xFF, 0xCC), RGB(0xF5, 0xF5, 0xAA),
    RGB(0xFF, 0xC8, 0xC8), RGB(0xD2, 0xB4, 0xF0), RGB(0xD2, 0xD2, 0xD2), RGB(0xF5, 0xAA, 0x78),
};
// Outline colour of every coloured box drawn by DrawColourBox, whatever its palette fill.
constexpr COLORREF kBoxFrame = RGB(0xA0, 0xA0, 0xA0);
/// Horizontal room a coloured box takes on its line.
constexpr int kBoxAdvance = 20;
/// The rule of "<line>" reaches this far beyond the text area and takes this much height.
constexpr int kRuleOverhang = 4;
constexpr int kRuleHeight = 4;

// Used as the fallback box fill, as the tag icon colour on dark backgrounds and as the end colour
// of the gradient background.
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDarkIcon = RGB(0x14, 0x14, 0x14);
// Fill of the band drawn behind the text of a focused control in button mode, widened by
// m_rcFocusPad.
constexpr COLORREF kFocusBand = RGB(0xE6, 0xE6, 0xE6);
/// Tag icons are coloured dark on backgrounds brighter than this, white on darker ones.
constexpr int kTagIconLuminance = 150;
/// The disabled button images are darkened on backgrounds brighter than this, else lightened.
constexpr int kArrowShadeLuminance = 220;
// Cell size the tag icon strip is loaded at; Layout draws each icon at the font height, clamped
// between kTagIconMin and kTagIconMax.
constexpr int kTagIconCell = 32;
constexpr int kTagIconMin = 8;
constexpr int kTagIconMax = 32;
// Smallest size the arrow images are loaded at; Paint raises it to the heading height when that is
// larger, while the drawn buttons shrink no further than kMinButtonSize.
constexpr int kMinArrowImageSize = 32;
constexpr int kMinButtonSize = 16;

/// Size of the base font when none is set, and the smallest a shrinking heading gets.
constexpr int kDefaultFontSize = 90;
constexpr int kSmallestHeading = 80;
constexpr int kHeadingShrinkStep = 10;
/// Pixels below a link's bottom where its menu opens.
constexpr int kLinkMenuGap = 3;
// Font size given to the owner-drawn link menu.
constexpr int kLinkMenuFontSize = 100;

/// The first step of a held button comes at once, the second after the keyboard delay (timer
/// kFirstRepeatTimer), the following at the keyboard rate (kRepeatTimer).
constexpr UINT_PTR kFirstRepeatTimer = 97;
constexpr UINT_PTR kRepeatTimer = 96;

// SPI_GETKEYBOARDDELAY gives a setting from 0 to 3, and each step adds a quarter second, so 0
// gives 250 ms and 3 gives 1000 ms.
UINT KeyboardDelayMs()
{
    // If the query fails the value stays 0, which gives the shortest delay, 250 ms.
    UINT nDelay = 0;
    SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &nDelay, 0);
    return nDelay * 250 + 250;
}

// SPI_GETKEYBOARDSPEED gives 0, the slowest, to 31, the fastest; the interval falls 12 ms a step,
// from 400 ms at 0 to 28 ms at 31.
UINT KeyboardRepeatMs()
{
    // If the query fails the value stays 0, which gives the slowest rate, 400 ms.
    UINT nSpeed = 0;
    SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &nSpeed, 0);
    return 400 - 12 * nSpeed;
}

/// A text holds a "<link>" tag in any case.
bool HasLinkTag(const CString& strText)
{
    // Compared in lower case so "<LINK>" counts too, matching the case-blind lookup in NextToken.
    CString strLower(strText);
    strLower.MakeLower();
    return strLower.Find(kTags[HTML_TAG_LINK]) >= 0;
}

// False for a list not yet created as well as for an empty one, so callers skip drawing in both
// cases.
bool HasImages(const CImageList& list) { return list.GetSafeHandle() != nullptr && list.GetImageCount() > 0; }

/// Replaces the font selected into the DC: the DC's own font goes back in first, so the old one
/// can be deleted.
void RebuildFont(CDC* pDC, CFont* pInitial, CXFont& font, const LOGFONT& lf)
{
    pDC->SelectObject(pInitial);
    font.DeleteObject();
    font.CreateUiFontIndirect(&lf);
    pDC->SelectObject(&font);
}

} // namespace

IMPLEMENT_DYNCREATE(CHtmlTextCtrl, HookButton)

BEGIN_MESSAGE_MAP(CHtmlTextCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CHtmlTextCtrl::CHtmlTextCtrl()
    : m_crBlue(ThemeColors[THEME_COLOR_ACCENT_TEXT]),
      m_crBlueDisabled(ThemeColors[THEME_COLOR_ACCENT_TEXT_DISABLED]),
      m_crRed(ThemeColors[THEME_COLOR_MARKUP_RED]),
      m_crLink(ThemeColors[THEME_COLOR_LINK_TEXT]),
      m_crLine(ThemeColors[THEME_COLOR_RULE_LINE]),
      m_hCursor(LoadHandCursor()),
      m_nHeadingSize(ThemeMetrics[THEME_METRIC_HEADING_FONT_SIZE]),
      m_crArrow(ThemeColors[THEME_COLOR_ARROW]),
      m_rcFocusPad {5, 2, 5, 2}
{
    // Converted once here by MapDialogUnits; Paint adds this padding around the measured text for
    // the focus band.
    MapDialogUnits(m_rcFocusPad);
}

// Cuts the next token off strRest and returns FALSE only when nothing is left. A token is a word
// up to the next '<' or blank, or a tag from '<' to '>'; nTag gets its HtmlTextTag, or
// HTML_TAG_WORD for words and for unknown tags, which are then shown as text. Example: "<b>Hi
// there" gives "<b>" as HTML_TAG_BOLD, then "Hi " and then "there".
BOOL CHtmlTextCtrl::NextToken(CString& strToken, CString& strRest, int& nTag)
{
    nTag = HTML_TAG_WORD;
    strToken.Empty();
    if (strRest.IsEmpty())
        return FALSE;
    const int nLength = strRest.GetLength();
    int i = 0;
    while (i < nLength && strRest[i] != '<' && strRest[i] != ' ')
        ++i;
    strToken = strRest.Left(i);
    if (i < nLength && strRest[i] == ' ') {
        // A word keeps one trailing blank; each further blank of a run is a word of its own.
        strToken += ' ';
        strRest = strRest.Mid(i + 1);
        return TRUE;
    }
    // The text ended or a '<' follows: the word goes out alone and the '<' stays at the front of
    // strRest for the next call.
    if (!strToken.IsEmpty()) {
        strRest = strRest.Mid(i);
        return TRUE;
    }
    // The rest begins with '<'.
    int j = 1;
    while (j < nLength && strRest[j] != '>' && strRest[j] != ' ')
        ++j;
    // No '>' or blank follows the '<', so the whole rest is one word; "a<b" gives "a" and then
    // "<b".
    if (j == nLength) {
        strToken = strRest;
        strRest.Empty();
        return TRUE;
    }
    // A blank ends an unclosed '<' sequence, which becomes a word while the blank is dropped; "<x
    // y" gives "<x" and then "y".
    if (strRest[j] == ' ') {
        strToken = strRest.Left(j);
        strRest = strRest.Mid(j + 1);
        return TRUE;
    }
    strToken = strRest.Left(j + 1);
    strRest = strRest.Mid(j + 1);
    // Case-blind lookup starting at 1, since entry 0 stands for words; a tag missing from the
    // table, such as "<foo>", stays a word and is drawn as written.
    for (int nIndex = HTML_TAG_WORD + 1; nIndex < HTML_TAG_COUNT; ++nIndex) {
        if (strToken.CompareNoCase(kTags[static_cast<std::size_t>(nIndex)]) == 0) {
            nTag = nIndex;
            break;
        }
    }
    // The escaped less-than tag stands for a literal '<', so it is handed on as a one-character
    // word.
    if (nTag == HTML_TAG_LESS_THAN) {
        strToken = "<";
        nTag = HTML_TAG_WORD;
    }
    return TRUE;
}

// Starts at m_nHeadingSize and, while m_bShrinkHeading is set, lowers it by kHeadingShrinkStep as
// long as the font is at least nHeight tall, stopping at kSmallestHeading. Example: 120 in a 20 px
// box tries 120, 110, 100 and so on, returning the first size below 20 px or 80. A start of 80 or
// less comes back unchanged.
int CHtmlTextCtrl::ShrunkHeadingSize(int nHeight) const
{
    int nSize = m_nHeadingSize;
    while (m_bShrinkHeading && nSize > kSmallestHeading) {
        TEXTMETRIC tm {};
        GetFontTextMetrics(tm, nSize, "");
        if (tm.tmHeight < nHeight)
            break;
        nSize -= kHeadingShrinkStep;
    }
    return nSize;
}

// Places the words of pszText, or of the window text when that is empty, left to right inside rect
// less m_nMargin on each side, wrapping lines as needed. nMode picks whether it draws
// (HTML_LAYOUT_DRAW) or only measures. Either way it refreshes m_LinkRects, m_nLineHeight,
// m_nMeasuredWidth and m_nMeasuredHeight, and returns the width for HTML_LAYOUT_MEASURE_WIDTH,
// else the height.
int CHtmlTextCtrl::Layout(CDC* pDC, int nMode, const char* pszText, RECT rect)
{
    // A control given no font takes the dialog font at kDefaultFontSize; later calls reuse
    // m_LogFont.
    if (m_LogFont.lfFaceName[0] == '\0') {
        CXFont fontDefault;
        fontDefault.CreateUiFont(kDefaultFontSize, GetDialogFontName());
        fontDefault.GetLogFont(&m_LogFont);
    }
    const int nBigSize = UnscaleForDpi(m_nBigSize);
    // The heading size depends on the height of rect, so a short control gets a smaller heading.
    const int nHeadingSize = UnscaleForDpi(ShrunkHeadingSize(rect.bottom - rect.top));

    CString strText(pszText != nullptr ? pszText : "");
    if (strText.IsEmpty() && GetSafeHwnd() != nullptr)
        GetWindowText(strText);
    const bool bHasLink = HasLinkTag(strText);
    // Without a window the text is laid out as enabled.
    const bool bEnabled = GetSafeHwnd() == nullptr || IsWindowEnabled();
    // Every pass, measuring or drawing, rebuilds the link rectangles from scratch.
    m_LinkRects.RemoveAll();

    CXFont fontHead;
    fontHead.CreateUiFont(nHeadingSize, m_LogFont.lfFaceName);
    CXFont font;
    font.CreateUiFontIndirect(&m_LogFont);
    // Declared after the fonts, so the DC lets go of them before they are deleted.
    const CDCStateSaver saver(pDC);
    // The DC's own font is kept so RebuildFont can put it back before deleting the font it
    // replaces.
    CFont* pInitialFont = pDC->SelectObject(&fontHead);
    TEXTMETRIC tmHead {};
    pDC->GetTextMetrics(&tmHead);
    // Line height after "<h1>", taken from a sample with an ascender and a descender.
    const int nHeadingLine = pDC->GetTextExtent("Abq", 3).cy;
    pDC->SelectObject(&font);
    TEXTMETRIC tmNorm {};
    pDC->GetTextMetrics(&tmNorm);
    LOGFONT lf {};
    font.GetLogFont(&lf);

    // Every line is as tall as a heading line, so text of mixed sizes shares one line height;
    // m_nLineHeight keeps it for HitTestLink.
    const int nLine = tmHead.tmHeight + tmHead.tmExternalLeading;
    m_nLineHeight = nLine;
    // Normal text moves down by the difference in ascent, at least 2 px, so it shares the
    // heading's baseline. Example: heading ascent 20 and normal ascent 13, no leading, give 7.
    const int nBaseline = std::max<int>(
        2, (tmHead.tmAscent + tmHead.tmExternalLeading) - (tmNorm.tmAscent + tmNorm.tmExternalLeading));
    CPen penLine(PS_SOLID, 1, m_crLine);
    CPen penGrayLine(PS_SOLID, 1, ThemeColors[THEME_COLOR_DIALOG_LINE]);

    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);

    CRect rcArea(rect);
    rcArea.left += m_nMargin;
    rcArea.right -= m_nMargin;
    // rcCur is the room left on the current line: its left edge advances as words are placed, and
    // its bottom is the line's bottom.
    CRect rcCur(rcArea.left, rect.top, rcArea.right, rect.top + nLine);
    int nLineBottom = rect.top + nLine;
    // Height of the next break: a heading line after "<h1>", back to nLine after each break.
    int nNextLine = nLine;
    int nWidest = 0;
    bool bLarge = false;
    bool bInLink = false;
    bool bMark = false;
    bool bSign = false;
    bool bRight = false;
    CPoint ptLinkStart;
    const bool bDraw = nMode == HTML_LAYOUT_DRAW;

    // Starts a fresh line below the last one; nLineBottom always holds the lowest bottom reached
    // so far.
    auto NewLine = [&](int nHeight) {
        rcCur.SetRect(rcArea.left, nLineBottom, rcArea.right, nLineBottom + nHeight);
        nLineBottom = rcCur.bottom;
    };
    auto Rebuild = [&] { RebuildFont(pDC, pInitialFont, font, lf); };
    // Keeps bold and underline across a size change; the other attributes come from the newly
    // sized font.
    auto SetSize = [&](int nSize) {
        CXFont fontSized;
        fontSized.CreateUiFont(nSize, m_LogFont.lfFaceName);
        LOGFONT lfSized {};
        fontSized.GetLogFont(&lfSized);
        lfSized.lfWeight = lf.lfWeight;
        lfSized.lfUnderline = lf.lfUnderline;
        lf = lfSized;
        Rebuild();
    };

    CString strRest(strText);
    CString strToken;
    int nTag = HTML_TAG_WORD;
    while (NextToken(strToken, strRest, nTag)) {
        switch (nTag) {
        case HTML_TAG_WORD: {
            const int cx = pDC->GetTextExtent(strToken, strToken.GetLength()).cx;
            // A word wraps only when it does not fit the rest of the line but does fit an empty
            // one. With a 200 px area and 150 px used, a 60 px word wraps, while a 250 px word
            // stays and runs past the right edge.
            if (cx > rcCur.right - rcCur.left && cx < rcArea.Width()) {
                // The line being closed may be the widest so far.
                nWidest = std::max<int>(nWidest, rcCur.left - rcArea.left);
                // A link that begins with this word moves its start to the new line, so its
                // rectangle does not begin at the end of the line above.
                if (bInLink && ptLinkStart.x == rcCur.left)
                    ptLinkStart = CPoint(rcArea.left, nLineBottom);
                NewLine(nLine);
            }
            CRect rcBox(rcCur);
            // Normal-size words move down by the baseline offset; after "<h1>" or "<big>" they
            // take the line's top.
            if (!bLarge)
                rcBox.top += nBaseline;
            if (bDraw) {
                // The highlight and the badge are clipped to the text area's right edge.
                const int nRight = std::min<int>(rcBox.left + cx, rcArea.right);
                if (bMark)
                    pDC->FillSolidRect(CRect(rcBox.left, rcBox.top, nRight, rcBox.bottom), m_crMark);
                if (bSign) {
                    // The badge is two average characters wider than the word and as tall as the
                    // next break, with the word centred in it.
                    CRect rcBadge(rcBox.left, rcBox.top, nRight + 2 * tmNorm.tmAveCharWidth, rcBox.top + nNextLine);
                    {
                        // The braces end the canvas before the word is drawn over the frame.
                        GdiPlusCanvas canvas(pDC);
                        canvas.m_crPen = pDC->GetTextColor();
                        canvas.DrawRoundRect(rcBadge);
                    }
                    pDC->DrawText(strToken, &rcBadge, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                } else {
                    pDC->DrawText(strToken, &rcBox, DT_SINGLELINE | DT_NOPREFIX | (bRight ? DT_RIGHT : 0));
                }
            }
            // A right-aligned word ends its line, so "<right>" applies to that one word only.
            if (bRight) {
                NewLine(nLine);
                bRight = false;
            } else {
                rcCur.left += cx;
            }
            break;
        }
        case HTML_TAG_BREAK:
            // The line's width counts toward the measured width before a new line starts.
            nWidest = std::max<int>(nWidest, rcCur.left - rcArea.left);
            NewLine(nNextLine);
            nNextLine = nLine;
            break;
        case HTML_TAG_HALF_BREAK:
            // A half break takes half the next line's height, for example 9 px after an 18 px
            // line.
            NewLine(nNextLine / 2);
            nNextLine = nLine;
            break;
        // Switches to the heading font, keeping bold and underline, and moves the current line
        // back to the top of rect with heading-high lines.
        case HTML_TAG_HEADING: {
            LOGFONT lfHead {};
            fontHead.GetLogFont(&lfHead);
            lfHead.lfWeight = lf.lfWeight;
            lfHead.lfUnderline = lf.lfUnderline;
            lf = lfHead;
            Rebuild();
            bLarge = true;
            nNextLine = nHeadingLine;
            rcCur.SetRect(rcArea.left, rect.top, rcArea.right, rect.top + nHeadingLine);
            nLineBottom = rcCur.bottom;
            break;
        }
        case HTML_TAG_BIG:
            SetSize(nBigSize);
            bLarge = true;
            break;
        // Both end tags return to the base font and keep the current bold and underline.
        case HTML_TAG_BIG_END:
        case HTML_TAG_HEADING_END: {
            const LONG lWeight = lf.lfWeight;
            const BYTE bUnderline = lf.lfUnderline;
            lf = m_LogFont;
            lf.lfWeight = lWeight;
            lf.lfUnderline = bUnderline;
            Rebuild();
            bLarge = false;
            break;
        }
        case HTML_TAG_BOLD:
        case HTML_TAG_BOLD_END:
            lf.lfWeight = nTag == HTML_TAG_BOLD ? FW_BOLD : FW_NORMAL;
            Rebuild();
            break;
        case HTML_TAG_UNDERLINE:
        case HTML_TAG_UNDERLINE_END:
            lf.lfUnderline = nTag == HTML_TAG_UNDERLINE;
            Rebuild();
            break;
        case HTML_TAG_STRIKE:
        case HTML_TAG_STRIKE_END:
            lf.lfStrikeOut = nTag == HTML_TAG_STRIKE;
            Rebuild();
            break;
        // A link is underlined only when m_bUnderlineLinks is set and drawn gray while the control
        // is disabled; its start is kept for the link rectangle.
        case HTML_TAG_LINK:
            lf.lfUnderline = m_bUnderlineLinks ? TRUE : FALSE;
            Rebuild();
            pDC->SetTextColor(bEnabled ? m_crLink : m_crGray);
            ptLinkStart = CPoint(rcCur.left, rcCur.top);
            bInLink = true;
            break;
        case HTML_TAG_LINK_END:
            // Also ends underlining started by "<u>", and the colour returns to the base text
            // colour.
            lf.lfUnderline = FALSE;
            Rebuild();
            pDC->SetTextColor(m_crText);
            // An end tag with no open link adds no rectangle, so link indexes, which also index
            // m_LinkMenus, count complete links in order.
            if (bInLink) {
                // A wrapped link keeps the x where it ends, which the hit test reads per line.
                m_LinkRects.Add(CRect(ptLinkStart.x, ptLinkStart.y, rcCur.left, nLineBottom));
                bInLink = false;
            }
            break;
        case HTML_TAG_LINE:
        case HTML_TAG_GRAY_LINE:
            // The rule takes a kRuleHeight band below the current line, kRuleOverhang wider on
            // each side than the text area, and is drawn 2 px into that band; nLineBottom moves
            // below it so the next break starts underneath.
            rcCur.SetRect(rcArea.left - kRuleOverhang, nLineBottom, rcArea.right + kRuleOverhang,
                          nLineBottom + kRuleHeight);
            if (bDraw) {
                CPen* pOldPen = pDC->SelectObject(nTag == HTML_TAG_LINE ? &penLine : &penGrayLine);
                pDC->MoveTo(rcArea.left - kRuleOverhang, nLineBottom + 2);
                pDC->LineTo(rcArea.right + kRuleOverhang, nLineBottom + 2);
                pDC->SelectObject(pOldPen);
            }
            nLineBottom = rcCur.bottom;
            break;
        case HTML_TAG_BOX_BLUE:
        case HTML_TAG_BOX_GREEN:
        case HTML_TAG_BOX_YELLOW:
        case HTML_TAG_BOX_RED:
        case HTML_TAG_BOX_WHITE: {
            // A box moves to a new line when less than its kBoxAdvance of room is left, unless the
            // area itself is that narrow.
            if (rcCur.right - rcCur.left < kBoxAdvance && rcArea.Width() > kBoxAdvance)
                NewLine(nLine);
            // The blue, green, yellow and red box tags follow each other in the tag order and map
            // to palette entries 1 to 4; white is entry 0.
            const UINT nPalette = nTag == HTML_TAG_BOX_WHITE ? 0 : static_cast<UINT>(nTag - HTML_TAG_BOX_BLUE + 1);
            if (bDraw)
                DrawColourBox(pDC, nPalette, CPoint(rcCur.left, rcCur.top + (bLarge ? 0 : nBaseline)));
            rcCur.left += kBoxAdvance;
            break;
        }
        case HTML_TAG_ICON_VIEW:
        case HTML_TAG_ICON_GEAR:
        case HTML_TAG_ICON_TABLET: {
            // The icon follows the font height, kept within 8 to 32 px, and advances a quarter of
            // its size more, at least 2 px. Example: a 16 px font gives a 16 px icon and a 20 px
            // advance.
            const int nSize = std::clamp<int>(bLarge ? tmHead.tmHeight : tmNorm.tmHeight, kTagIconMin, kTagIconMax);
            const int nAdvance = nSize + std::max(nSize / 4, 2);
            if (rcCur.right - rcCur.left < nAdvance && rcArea.Width() > nAdvance)
                NewLine(nLine);
            const int nTop = rcCur.top + (bLarge ? 0 : nBaseline);
            // Centred between the baseline offset and the line's bottom, never above the offset.
            const int y = nTop + std::max(0, (rcCur.bottom - nSize - nTop) / 2);
            // The image index follows the tag order: view 0, gear 1, tablet 2.
            if (bDraw && HasImages(m_TagIcons))
                DrawImageListImageOnColor(&m_TagIcons, pDC, nTag - HTML_TAG_ICON_VIEW, m_crBackground, nSize,
                                          rcCur.left, y);
            rcCur.left += nAdvance;
            break;
        }
        // Example: m_nTabPos 300 in a 200 px area puts the next word at the area's right edge.
        case HTML_TAG_TAB:
            // A tab position beyond the text area would only push the words out of sight.
            rcCur.left = rcArea.left + std::clamp(m_nTabPos, 0, std::max(0, rcArea.Width()));
            break;
        case HTML_TAG_RIGHT:
            bRight = true;
            break;
        case HTML_TAG_MARK:
        case HTML_TAG_MARK_END:
            bMark = nTag == HTML_TAG_MARK;
            break;
        case HTML_TAG_SIGN:
        case HTML_TAG_SIGN_END:
            bSign = nTag == HTML_TAG_SIGN;
            break;
        case HTML_TAG_BLUE:
            // Blue takes its disabled shade only when the control is disabled and the text has no
            // link.
            pDC->SetTextColor(bEnabled || bHasLink ? m_crBlue : m_crBlueDisabled);
            break;
        case HTML_TAG_RED:
            pDC->SetTextColor(m_crRed);
            break;
        case HTML_TAG_GREEN:
            pDC->SetTextColor(m_crGreen);
            break;
        case HTML_TAG_GRAY:
            pDC->SetTextColor(m_crGray);
            break;
        case HTML_TAG_ORANGE:
            pDC->SetTextColor(m_crOrange);
            break;
        case HTML_TAG_LIGHT_GRAY:
            pDC->SetTextColor(m_crLightGray);
            break;
        default: // the closing colour tags
            pDC->SetTextColor(m_crText);
            break;
        }
    }

    // The last line counts too, since text that never broke never updated nWidest.
    m_nMeasuredWidth = std::max<int>(nWidest, rcCur.left - rcArea.left);
    // The height runs from the top of rect to the lowest line bottom.
    m_nMeasuredHeight = nLineBottom - rect.top;
    return nMode == HTML_LAYOUT_MEASURE_WIDTH ? m_nMeasuredWidth : m_nMeasuredHeight;
}

// Draws a 12 by 13 px framed box 4 px into the room a box gets; a palette index past the table
// falls back to white.
void CHtmlTextCtrl::DrawColourBox(CDC* pDC, UINT nPalette, POINT pt)
{
    const COLORREF crFill = nPalette < kBoxPalette.size() ? kBoxPalette[nPalette] : kWhite;
    CPen pen(PS_SOLID, 1, kBoxFrame);
    CBrush brush(crFill);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(pt.x + 4, pt.y + 1, pt.x + 16, pt.y + 14);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

// Returns the index in m_LinkRects of the link under pt, or -1. A one-line link is hit inside its
// rectangle. A wrapped one, which ends left of its start or is taller than a line, is read per
// line: the first line from its start to the client's right, the last from the client's left to
// its end, and the lines between across the whole client width.
int CHtmlTextCtrl::HitTestLink(POINT pt) const
{
    CRect rcClient(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&rcClient);
    // At least 1, so rows can be divided even before any layout set the height.
    const int nLine = std::max(1, m_nLineHeight);
    for (INT_PTR i = 0; i < m_LinkRects.GetSize(); ++i) {
        const RECT& rc = m_LinkRects.GetRect(i);
        if (pt.y < rc.top || pt.y >= rc.bottom)
            continue;
        const bool bWrapped = rc.right < rc.left || rc.bottom - rc.top > nLine;
        if (!bWrapped) {
            if (pt.x >= rc.left && pt.x < rc.right)
                return static_cast<int>(i);
            continue;
        }
        // Example: with 18 px lines, a link from y 10 to 46 has rows 0 and 1, and y 30 falls in
        // row 1, its last.
        const int nRow = (pt.y - rc.top) / nLine;
        const int nLastRow = (rc.bottom - rc.top - 1) / nLine;
        bool bHit = false;
        if (nRow == 0)
            bHit = pt.x >= rc.left && pt.x < rcClient.right;
        else if (nRow == nLastRow)
            bHit = pt.x >= rcClient.left && pt.x < rc.right;
        else
            bHit = pt.x >= rcClient.left && pt.x < rcClient.right;
        if (bHit)
            return static_cast<int>(i);
    }
    return -1;
}

// Copies a link rectangle from the last layout; an index out of range gives an empty rectangle and
// FALSE.
BOOL CHtmlTextCtrl::GetLinkRect(int nIndex, RECT* pRect) const
{
    if (nIndex < 0 || nIndex >= m_LinkRects.GetSize()) {
        ::SetRectEmpty(pRect);
        return FALSE;
    }
    *pRect = m_LinkRects.GetRect(nIndex);
    return TRUE;
}

// A transparent background is painted straight onto the item DC. Otherwise the content is drawn
// into an off-screen bitmap filled with the background and copied to the screen in one step.
void CHtmlTextCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (m_crBackground == TRANSPARENT_BACKGROUND) {
        PaintDirect(lpDrawItemStruct);
        return;
    }
    // The tag icons are reloaded whenever the background changes: dark icons on backgrounds
    // brighter than kTagIconLuminance, white icons on the others.
    if (m_TagIcons.GetSafeHandle() == nullptr || m_crBackground != m_crTagIconsBg) {
        const COLORREF crLight = GetLuminance(m_crBackground) > kTagIconLuminance ? kDarkIcon : kWhite;
        LoadDuotoneImageList(&m_TagIcons, IDB_MARKUP_TAG_ICONS, m_crBackground, crLight, kTagIconCell);
        m_crTagIconsBg = m_crBackground;
    }
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rcItem(lpDrawItemStruct->rcItem);
    CBitmapDC dc(pDC, rcItem.Width(), rcItem.Height());
    const CRect rcClient(0, 0, rcItem.Width(), rcItem.Height());
    dc.FillSolidRect(&rcClient, m_crBackground);
    // The off-screen client starts at 0,0, so the item's own offset is applied only when the
    // bitmap is copied back.
    PaintContent(&dc, (lpDrawItemStruct->itemState & ODS_FOCUS) != 0, rcClient);
    dc.Draw(pDC, rcItem.left, rcItem.top);
}

void CHtmlTextCtrl::PaintContent(CDC* pDC, BOOL bFocused, RECT rect) { Paint(pDC, bFocused, rect, false); }

// Direct mode paints over the parent's background, with the icon at the client's left edge and the
// arrows always on the left.
void CHtmlTextCtrl::PaintDirect(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    Paint(CDC::FromHandle(lpDrawItemStruct->hDC), (lpDrawItemStruct->itemState & ODS_FOCUS) != 0, rcClient, true);
}

// BS_CENTER covers both horizontal alignment bits, so this is true for BS_RIGHT only, not for
// centred or left text.
BOOL CHtmlTextCtrl::IsRightAligned() const
{
    return GetSafeHwnd() != nullptr && (GetStyle() & BS_CENTER) == BS_RIGHT;
}

// Asks the parent through UM_PAINTPARENTBG to paint its background under this control, with the
// rectangle given in the parent's client coordinates.
void CHtmlTextCtrl::PaintParentBackground()
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    CRect rcInParent;
    GetClientRect(&rcInParent);
    MapWindowPoints(pParent, &rcInParent);
    pParent->SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcInParent));
}

// Draws the background, the optional icon, the two arrow buttons, the focus band and then the
// text, taking room from rect for each piece in that order; the border and focus rectangle go
// around the full rect. bDirect marks painting straight onto the item DC, which changes where
// icons and arrows go and which arrow images load.
void CHtmlTextCtrl::Paint(CDC* pDC, BOOL bFocused, CRect rect, bool bDirect)
{
    const CRect rcOuter(rect);
    const CDCStateSaver saver(pDC);
    if (m_crBackground == TRANSPARENT_BACKGROUND)
        PaintParentBackground();
    else if (m_bGradient)
        FillGradientRect(pDC, m_crBackground, kWhite, 0, rect.left, rect.top, rect.right, rect.bottom);
    else
        pDC->FillSolidRect(&rect, m_crBackground);

    TEXTMETRIC tmHeading {};
    // The arrow images follow the heading's height, at least kMinArrowImageSize.
    GetFontTextMetrics(tmHeading, ShrunkHeadingSize(rect.Height()), nullptr);
    m_nArrowImageSize = std::max<int>(kMinArrowImageSize, tmHeading.tmHeight);

    // Top of an image nSize tall within rect according to m_nIconAlign; centring wins over bottom,
    // and an image at least as tall as rect starts at its top.
    auto IconTop = [&](int nSize) {
        if (rect.Height() <= nSize)
            return static_cast<int>(rect.top);
        if ((m_nIconAlign & ICON_ALIGN_CENTER) != 0)
            return static_cast<int>(rect.top + (rect.Height() - nSize) / 2);
        if ((m_nIconAlign & ICON_ALIGN_BOTTOM) != 0)
            return static_cast<int>(rect.bottom - nSize);
        return static_cast<int>(rect.top);
    };

    // The icon list is built once per size, and OnSize deletes it. With automatic size, off-screen
    // painting takes the height rounded down to a multiple of 8, at least 16 and at most the arrow
    // image size: a 20 px control gets 16 px icons, a 100 px one the arrow image size.
    if (m_nIconStrip != 0 && m_IconList.GetSafeHandle() == nullptr) {
        if (m_bAutoIconSize && !bDirect)
            m_nIconSize = std::min(m_nArrowImageSize, std::max(kMinButtonSize, rect.Height() / 8 * 8));
        LoadThemedImageList(&m_IconList, m_nIconStrip, m_crBackground, m_nIconSize);
    }
    // An icon takes a fifth more room than its size, so 20 px icons take 24 px.
    const int nIconRoom = m_nIconSize + m_nIconSize / 5;
    if (bDirect && m_IconList.GetSafeHandle() != nullptr) {
        if (m_nIconIndex > -1)
            m_IconList.Draw(pDC, m_nIconIndex, CPoint(1, IconTop(m_nIconSize)), ILD_NORMAL);
        rect.left += nIconRoom;
    }

    const BOOL bRight = IsRightAligned();
    if (m_bShowArrows) {
        const UINT nArrows = bDirect ? IDB_PREV_NEXT_ARROWS : ThemeResourceIds[THEME_RES_PREV_NEXT_ARROWS];
        if (m_ArrowImages.GetSafeHandle() == nullptr)
            LoadDuotoneImageList(&m_ArrowImages, nArrows, m_crBackground, m_crArrow, m_nArrowImageSize);
        if (m_ArrowImagesDisabled.GetSafeHandle() == nullptr) {
            const bool bBright = GetLuminance(m_crBackground) > kArrowShadeLuminance;
            // The disabled arrows use the background shifted by nShade: darker on bright
            // backgrounds, more so off-screen, and lighter on dark ones.
            const int nShade = bBright ? (bDirect ? -30 : -60) : 30;
            LoadDuotoneImageList(&m_ArrowImagesDisabled, nArrows, m_crBackground, AddToColor(m_crBackground, nShade),
                                 m_nArrowImageSize);
        }
        // The buttons fit the height of rect, from kMinButtonSize up to the image size; DrawArrows
        // scales the images when they differ.
        m_nArrowSize = std::min(m_nArrowImageSize, std::max(kMinButtonSize, rect.Height()));
        // Right-aligned off-screen text puts the arrows on the right, two buttons plus 8 px from
        // the edge.
        const int x = bRight && !bDirect ? rect.right - 2 * m_nArrowSize - 8 : rect.left;
        DrawArrows(pDC, m_bArrowsEnabled ? &m_ArrowImages : &m_ArrowImagesDisabled, x, IconTop(m_nArrowImageSize));
        // The text gives up both buttons and one average character of room.
        const int nRoom = tmHeading.tmAveCharWidth + 2 * m_nArrowSize;
        if (bRight && !bDirect)
            rect.right -= nRoom;
        else
            rect.left += nRoom;
    }

    CString strText;
    GetWindowText(strText);
    // The measured height is cached per text and cleared by OnSize, so the measuring pass runs
    // only after the text or the size changed.
    if (strText != m_strCachedText || m_nCachedHeight == 0) {
        m_nCachedHeight = Layout(pDC, HTML_LAYOUT_MEASURE, "", rect);
        m_strCachedText = strText;
    }

    // Right or centred text needs its width first. For centring, the left edge moves by half the
    // free room less the margin; a 300 px rect starting at 0 with 100 px of text and a 4 px margin
    // moves by 96.
    if (bRight || m_bCenterHorz) {
        int nWidth = Layout(pDC, HTML_LAYOUT_MEASURE_WIDTH, "", rect);
        if (!bDirect && m_nIconIndex > -1)
            nWidth += nIconRoom;
        // Right: the text starts where its width plus both margins still fits, but never left of
        // rect.
        if (bRight)
            rect.left = std::max<int>(rect.left, rect.right - 2 * m_nMargin - nWidth);
        else
            rect.left += std::max<int>(0, (rect.right - nWidth - rect.left) / 2 - m_nMargin);
    }

    // The band takes m_nMeasuredWidth and m_nMeasuredHeight from the last layout pass, around the
    // text's top-left corner.
    if (!bDirect && m_bButtonMode && GetFocus() == this) {
        const CRect rcBand(rect.left - m_rcFocusPad.left, rect.top - m_rcFocusPad.top,
                           rect.left + m_nMeasuredWidth + m_rcFocusPad.right,
                           rect.top + m_nMeasuredHeight + m_rcFocusPad.bottom);
        pDC->FillSolidRect(&rcBand, kFocusBand);
    }

    if (!bDirect && m_IconList.GetSafeHandle() != nullptr && m_nIconIndex > -1) {
        m_IconList.Draw(pDC, m_nIconIndex, CPoint(rect.left, IconTop(m_nIconSize)), ILD_NORMAL);
        rect.left += nIconRoom;
    }

    // Bottom alignment wins over vertical centring, and both apply only when the text is shorter
    // than rect.
    if (m_bAlignBottom && rect.Height() > m_nCachedHeight)
        rect.top = rect.bottom - m_nCachedHeight - 1;
    else if (m_bCenterVert && rect.Height() > m_nCachedHeight)
        rect.top += (rect.bottom - m_nCachedHeight - rect.top) / 2;

    // The drawing pass also rebuilds m_LinkRects at the text's final position, which the mouse
    // handlers hit-test.
    Layout(pDC, HTML_LAYOUT_DRAW, "", rect);

    // The border and the focus rectangle use the full rect, from before the icon and arrows took
    // room from it.
    if (m_bBorder) {
        CPen pen(PS_SOLID, 1, m_crBorder);
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(&rcOuter);
        pDC->SelectObject(pOldPen);
    }
    if (m_bFocusRect && bFocused) {
        CRect rcFocus(rcOuter);
        if (m_bBorder)
            rcFocus.DeflateRect(1, 1);
        pDC->DrawFocusRect(&rcFocus);
    }
}

// Draws images 0 and 1 side by side and records their rectangles for the mouse hit tests; with no
// images, no rectangles remain, so the arrows cannot be clicked.
void CHtmlTextCtrl::DrawArrows(CDC* pDC, CImageList* pImages, int x, int y)
{
    m_ArrowRects.RemoveAll();
    if (pImages == nullptr || !HasImages(*pImages))
        return;
    const int nSize = m_nArrowSize;
    for (int i = 0; i < 2; ++i) {
        const int xImage = x + i * nSize;
        // At image size an image is drawn as is; otherwise it is scaled onto the background.
        if (nSize == m_nArrowImageSize)
            pImages->Draw(pDC, i, CPoint(xImage, y), ILD_NORMAL);
        else
            DrawImageListImageOnColor(pImages, pDC, i, m_crBackground, nSize, xImage, y);
        m_ArrowRects.Add(CRect(xImage, y, xImage + nSize, y + nSize));
    }
}

// Posts WM_COMMAND with the control id in the low word, notification code 0 and no control handle.
void CHtmlTextCtrl::PostCommand()
{
    if (CWnd* pParent = GetParent(); pParent != nullptr)
        pParent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()) & 0xFFFF, 0);
}

// Each step posts the command only while the cursor is over an arrow; m_nArrow records which one,
// or -1.
void CHtmlTextCtrl::OnArrowRepeat(POINT pt)
{
    m_nArrow = m_ArrowRects.HitTest(pt);
    if (m_nArrow >= 0) {
        ::SetCursor(m_hCursor);
        PostCommand();
    }
}

// Ends a held arrow press: kills the timer, clears the phase, and releases capture only if this
// control still holds it.
void CHtmlTextCtrl::StopRepeat()
{
    if (m_nRepeatTimer != 0)
        KillTimer(m_nRepeatTimer);
    m_nRepeatTimer = 0;
    m_nRepeatPhase = 0;
    m_bRepeating = FALSE;
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        if (GetCapture() == this)
            ::ReleaseCapture();
    }
}

// Erasing is skipped, because DrawItem paints every pixel, itself or through the parent.
BOOL CHtmlTextCtrl::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

// The hover hook is removed before the window goes; the icon list is freed so a new window
// rebuilds it.
void CHtmlTextCtrl::OnDestroy()
{
    HoverHookRemove(this);
    CButton::OnDestroy();
    m_IconList.DeleteImageList();
}

// With m_bAutoDelete set, the object frees itself once its window is gone, so it must then have
// been created with new.
void CHtmlTextCtrl::PostNcDestroy()
{
    HookButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

// A new size invalidates the cached text height and the icons, whose size may follow the height.
void CHtmlTextCtrl::OnSize(UINT nType, int cx, int cy)
{
    m_nCachedHeight = 0;
    m_IconList.DeleteImageList();
    HookButton::OnSize(nType, cx, cy);
}

void CHtmlTextCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // The hand cursor shows over a link or an enabled arrow.
    if (HitTestLink(point) >= 0 || (m_bShowArrows && m_bArrowsEnabled && m_ArrowRects.HitTest(point) >= 0))
        ::SetCursor(m_hCursor);
    HookButton::OnMouseMove(nFlags, point);
}

// In button mode the base button handles clicks. Otherwise a press on an enabled arrow steps once
// at once, captures the mouse so the release comes here, and waits the keyboard delay before the
// next step. A press on a link opens its menu if it has one; the link's command is posted on
// release.
void CHtmlTextCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bButtonMode) {
        HookButton::OnLButtonDown(nFlags, point);
        return;
    }
    m_nArrow = m_bShowArrows && m_bArrowsEnabled ? m_ArrowRects.HitTest(point) : -1;
    m_nPressedLink = HitTestLink(point);
    if (m_nArrow >= 0) {
        m_bRepeating = TRUE;
        OnArrowRepeat(point);
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        // Phase 1 waits for the keyboard delay; OnTimer then switches to phase 2 at the repeat
        // rate.
        m_nRepeatTimer = SetTimer(kFirstRepeatTimer, KeyboardDelayMs(), nullptr);
        m_nRepeatPhase = 1;
    } else if (m_nPressedLink >= 0) {
        ShowLinkMenu(m_nPressedLink);
    }
}

void CHtmlTextCtrl::OnTimer(UINT_PTR /*nIDEvent*/)
{
    // Ends the repeat when it was stopped or when this control no longer holds the capture.
    if (!m_bRepeating || GetCapture() != this) {
        StopRepeat();
        return;
    }
    if (m_nRepeatPhase == 1) {
        KillTimer(m_nRepeatTimer);
        m_nRepeatTimer = SetTimer(kRepeatTimer, KeyboardRepeatMs(), nullptr);
        m_nRepeatPhase = 2;
    }
    // The cursor is read at each tick, so moving off the arrows while holding pauses the steps
    // without ending them.
    if (m_nRepeatPhase != 0) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        OnArrowRepeat(pt);
    }
}

void CHtmlTextCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bButtonMode) {
        HookButton::OnLButtonUp(nFlags, point);
        return;
    }
    // Releasing a held arrow only ends the repeat; its steps were posted already.
    if (m_bRepeating || m_nRepeatPhase != 0) {
        StopRepeat();
        return;
    }
    const int nPressed = m_nPressedLink;
    m_nPressedLink = HitTestLink(point);
    CRect rcClient;
    GetClientRect(&rcClient);
    // A link posts its command only when pressed and released on the same link; text without links
    // acts as one button over the whole client area.
    if ((m_nPressedLink >= 0 && m_nPressedLink == nPressed) || (m_LinkRects.GetSize() == 0 && rcClient.PtInRect(point)))
        PostCommand();
}

// With the focus rectangle enabled, Enter and the down arrow post the command and are not passed
// on.
BOOL CHtmlTextCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_bFocusRect && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_DOWN)) {
        PostCommand();
        return TRUE;
    }
    return HookButton::PreTranslateMessage(pMsg);
}

// Opens the menu m_LinkMenus gives for the link, just below it and aligned to its left edge, or to
// its right edge for right-aligned text. A link with no entry or a 0 id shows nothing; commands go
// to m_pMenuOwner, else to the parent.
void CHtmlTextCtrl::ShowLinkMenu(int nLink)
{
    const UINT nMenuId = nLink < m_LinkMenus.GetSize() ? m_LinkMenus.GetAt(nLink) : 0;
    if (nMenuId == 0)
        return;
    CRect rcLink;
    GetLinkRect(nLink, &rcLink);
    const BOOL bRight = IsRightAligned();
    CPoint pt(bRight ? rcLink.right : rcLink.left, rcLink.bottom + kLinkMenuGap);
    ClientToScreen(&pt);
    CWnd* pOwner = m_pMenuOwner != nullptr ? m_pMenuOwner : GetParent();
    const UINT nFlags = bRight ? TPM_RIGHTALIGN : TPM_LEFTALIGN;

    // Classic styles get a plain popup of the menu's first sub-menu; the others an owner-drawn
    // menu whose items the parent's update handlers enable.
    if (ThemeMetrics[THEME_METRIC_UI_STYLE] <= THEME_UI_CLASSIC) {
        CMenu menu;
        if (!menu.LoadMenu(nMenuId))
            return;
        TranslateMenu(&menu);
        if (CMenu* pPopup = menu.GetSubMenu(0); pPopup != nullptr)
            pPopup->TrackPopupMenu(nFlags, pt.x, pt.y, pOwner);
        return;
    }
    CMetroMenu menu;
    if (!menu.LoadMenu(nMenuId))
        return;
    CMetroMenu::MakeOwnerDraw(&menu, TRUE);
    menu.UpdateCommandUI(GetParent());
    menu.SetFontSize(kLinkMenuFontSize);
    menu.TrackSubMenu(nFlags, pt.x, pt.y, pOwner);
}
