/*
 * Draws a collapsible help pane in an owner-drawn button. Collapsed, it shows only an expand
 * button; expanded, it shows a collapse button and the window text laid out with a small tag
 * markup. NextToken cuts the text into words and tags, PaneFonts keeps the font state that the
 * tags switch, and LayoutText places each word, wrapping at the right edge, while it records link
 * areas. Every draw rebuilds m_HotSpots, the button first and then each link in text order, and
 * HitTest, the hand cursor and the click filter read them until the next draw.
 */
#include "framework/controls/new_help_ctrl.h"

#include <cstring>

#include "framework/base/dpi_scaling.h"
#include "framework/base/x_font.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/new_bitmap_x.h"
#include "framework/controls/theme_tables.h"
#include "resources/resource.h"

namespace {

constexpr int kNormalFontSize = 90;
constexpr int kButtonSize = 16;
constexpr int kTextLeft = 14;
constexpr int kTextRight = 4;
constexpr int kRuleBelow = 2;
constexpr int kRuleExtent = 4;
/// The rule starts this far left of the text.
constexpr int kRuleLeft = 4;
/// Words of the normal font sit this much lower in their line.
constexpr int kNormalWordDrop = 2;
constexpr int kNormalLineGap = 2;
constexpr int kImageExpand = 0;
constexpr int kImageCollapse = 1;
// The colour of <red>; unlike the other colours it does not come from the theme.
constexpr COLORREF kRed = RGB(0xCD, 0x0A, 0x00);

enum class Tag {
    Word, Bold, BoldEnd, Underline, UnderlineEnd, Link, LinkEnd, Big, BigEnd, Break, Line,
    Blue, BlueEnd, Red, RedEnd, Heading, HeadingEnd,
};

struct TagName {
    const char* text;
    Tag tag;
};
// Names are matched without regard to case, so "<B>" and "<b>" are the same tag.
constexpr TagName kTags[] = {
    {"<b>", Tag::Bold},   {"</b>", Tag::BoldEnd},   {"<u>", Tag::Underline}, {"</u>", Tag::UnderlineEnd},
    {"<link>", Tag::Link}, {"</link>", Tag::LinkEnd}, {"<big>", Tag::Big},     {"</big>", Tag::BigEnd},
    {"<br>", Tag::Break}, {"<line>", Tag::Line},     {"<blue>", Tag::Blue},    {"</blue>", Tag::BlueEnd},
    {"<red>", Tag::Red},  {"</red>", Tag::RedEnd},   {"<h1>", Tag::Heading},   {"</h1>", Tag::HeadingEnd},
};

/// Cuts the next token from the text at nPos: a word with the blank that ends it, or a tag. A
/// "<" that reaches a blank or the end before ">", and a tag of no known name, is a word.
Tag NextToken(const CString& strText, int& nPos, CString& strToken)
{
    const int nLength = strText.GetLength();
    const int nStart = nPos;
    int nEnd = nStart;
    // Each call consumes at least one character, so the caller's loop always ends; nPos must be
    // inside the text on entry.
    if (strText[nStart] == '<') {
        ++nEnd;
        while (nEnd < nLength && strText[nEnd] != '>' && strText[nEnd] != ' ')
            ++nEnd;
        // A closed tag is returned without a trailing blank, and an unknown name such as "<i>" is
        // drawn as written.
        if (nEnd < nLength && strText[nEnd] == '>') {
            nPos = nEnd + 1;
            strToken = strText.Mid(nStart, nPos - nStart);
            for (const TagName& name : kTags) {
                if (strToken.CompareNoCase(name.text) == 0)
                    return name.tag;
            }
            return Tag::Word;
        }
    } else {
        while (nEnd < nLength && strText[nEnd] != '<' && strText[nEnd] != ' ')
            ++nEnd;
    }
    // A word keeps one trailing blank, so its measured width includes the space: "Hi  there" gives
    // the tokens "Hi ", " " and "there".
    if (nEnd < nLength && strText[nEnd] == ' ')
        ++nEnd;
    nPos = nEnd;
    strToken = strText.Mid(nStart, nPos - nStart);
    return Tag::Word;
}

/// The normal and heading fonts and the switches that pick the current one.
class PaneFonts {
public:
    // The normal font is selected at once, so text drawn before any tag uses it.
    explicit PaneFonts(CDC* pDC) : m_pDC(pDC)
    {
        CXFont normal;
        normal.CreateUiFont(kNormalFontSize, GetDialogFontName(), pDC);
        normal.GetLogFont(&m_lfNormal);
        CXFont heading;
        heading.CreateUiFont(GetThemeMetric(THEME_METRIC_HEADING_FONT_SIZE), GetDialogFontName(), pDC);
        heading.GetLogFont(&m_lfHeading);
        m_nNormalHeight = HeightOf(m_lfNormal);
        m_nHeadingHeight = HeightOf(m_lfHeading);
        Select();
    }
    // The stock font goes back into the DC before the member font is destroyed, since a font still
    // selected into a DC cannot be deleted.
    ~PaneFonts() { m_pDC->SelectStockObject(SYSTEM_FONT); }
    PaneFonts(const PaneFonts&) = delete;
    PaneFonts& operator=(const PaneFonts&) = delete;

    void SetBold(bool bOn) { m_bBold = bOn, Select(); }
    void SetUnderline(bool bOn) { m_bUnderline = bOn, Select(); }
    void SetHeading(bool bOn) { m_bHeading = bOn, Select(); }
    bool IsHeading() const { return m_bHeading; }
    /// Height of "Abq" in each font.
    int NormalHeight() const { return m_nNormalHeight; }
    int HeadingHeight() const { return m_nHeadingHeight; }

private:
    // A copy of the font is selected only for measuring, and the previous font is put back, so the
    // current selection is unchanged.
    int HeightOf(const LOGFONT& lf)
    {
        CXFont font;
        font.CreateUiFontIndirect(&lf);
        CFont* pOld = m_pDC->SelectObject(&font);
        const int nHeight = m_pDC->GetTextExtent("Abq").cy;
        m_pDC->SelectObject(pOld);
        return nHeight;
    }
    void Select()
    {
        // Bold and underline stay on across a change of size: "<b><big>" gives a bold heading
        // font.
        LOGFONT lf = m_bHeading ? m_lfHeading : m_lfNormal;
        if (m_bBold)
            lf.lfWeight = FW_BOLD;
        lf.lfUnderline = m_bUnderline ? TRUE : FALSE;
        // The stock font is selected first, so the previous m_Font is no longer in the DC when it
        // is deleted.
        m_pDC->SelectStockObject(SYSTEM_FONT);
        m_Font.DeleteObject();
        m_Font.CreateUiFontIndirect(&lf);
        m_pDC->SelectObject(&m_Font);
    }

    CDC* m_pDC;
    LOGFONT m_lfNormal {};
    LOGFONT m_lfHeading {};
    int m_nNormalHeight = 0;
    int m_nHeadingHeight = 0;
    bool m_bBold = false;
    bool m_bUnderline = false;
    bool m_bHeading = false;
    CXFont m_Font;
};

} // namespace

IMPLEMENT_DYNAMIC(CNewHelpCtrl, CButton)

BEGIN_MESSAGE_MAP(CNewHelpCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewHelpCtrl::CNewHelpCtrl()
    : m_crText(GetThemeColor(THEME_COLOR_HELP_TEXT)), m_crHighlight(GetThemeColor(THEME_COLOR_HELP_HIGHLIGHT)),
      m_crLink(GetThemeColor(THEME_COLOR_LINK_TEXT)), m_crLine(GetThemeColor(THEME_COLOR_DIALOG_LINE)),
      m_hCursor(LoadHandCursor())
{
}

void CNewHelpCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CNewHelpCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CNewHelpCtrl::OnDestroy()
{
    CButton::OnDestroy();
    m_ButtonImages.DeleteImageList();
}

void CNewHelpCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Every hot spot shows the hand, the pane's button as well as the links; elsewhere the
    // button's default cursor stays.
    if (HitTest(point.x, point.y) >= 0 && m_hCursor != nullptr)
        ::SetCursor(m_hCursor);
    CButton::OnMouseMove(nFlags, point);
}

void CNewHelpCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nClickedHotSpot = HitTest(point.x, point.y);
    // A press that misses every hot spot is swallowed, so the button does not click. An empty list
    // lets clicks through before the first draw has made any hot spot. Index 0 is the pane button,
    // and links follow in text order.
    if (m_nClickedHotSpot >= 0 || m_HotSpots.GetSize() == 0)
        CButton::OnLButtonDown(nFlags, point);
}

int CNewHelpCtrl::HitTest(int x, int y) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const CPoint pt(x, y);
    for (int i = 0; i < static_cast<int>(m_HotSpots.GetSize()); ++i) {
        const RECT& rc = m_HotSpots.GetRect(i);
        // A rectangle whose right lies left of its left is a link that wrapped: it started far
        // right on one line and ended further left on a later line.
        if (rc.right >= rc.left) {
            if (CRect(rc).PtInRect(pt))
                return i;
            continue;
        }
        // Such a link covers three bands of m_nLineHeight: the rest of its first line, the
        // full-width lines between, and its last line up to its end. For a link from (200, 0)
        // ending at x 80 with bottom 60 and 20-pixel lines, the bands are x 200..right on 0..20,
        // the full width on 20..40, and left..80 on 40..60.
        const CRect bands[] = {
            {rc.left, rc.top, rcClient.right, rc.top + m_nLineHeight},
            {rcClient.left, rc.top + m_nLineHeight, rcClient.right, rc.bottom - m_nLineHeight},
            {rcClient.left, rc.bottom - m_nLineHeight, rc.right, rc.bottom},
        };
        for (const CRect& band : bands) {
            if (band.PtInRect(pt))
                return i;
        }
    }
    return -1;
}

void CNewHelpCtrl::BuildButtonImages(int nSize)
{
    // Any failure below leaves the list without a handle, so DrawItem calls this again at the next
    // draw.
    CNewBitmapX bitmap;
    CUIntArray arrIDs;
    arrIDs.Add(IDB_HELP_PANE_BUTTONS);
    // Without the bitmap the pane works without button images.
    if (!bitmap.LoadStrip(arrIDs) || !bitmap.ResizeOnColor(m_crBack, -1, nSize) ||
        !m_ButtonImages.Create(nSize, nSize, ILC_COLOR24 | ILC_MASK, 2, 0))
        return;
    // On a transparent pane the images leave their key colour to what the parent painted.
    m_ButtonImages.SetBkColor(m_crBack == TRANSPARENT_BACKGROUND ? CLR_NONE : m_crBack);
    // Image indices follow the order of the images in the strip, which kImageExpand and
    // kImageCollapse rely on.
    m_ButtonImages.Add(&bitmap, BITMAP_KEY_COLOR);
}

void CNewHelpCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDCStateSaver saver(pDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The 16-pixel design size is scaled for DPI, and the same side sizes the images built below.
    const int nButton = ScaleSizeForDpi(kButtonSize, 0).cx;
    if (m_ButtonImages.GetSafeHandle() == nullptr)
        BuildButtonImages(nButton);

    // A transparent pane asks its parent to paint the background under it, passing the control's
    // client area in the parent's coordinates.
    if (m_crBack == TRANSPARENT_BACKGROUND) {
        if (CWnd* pParent = GetParent(); pParent != nullptr) {
            CRect rcInParent(rcClient);
            MapWindowPoints(pParent, &rcInParent);
            pParent->SendMessage(UM_PAINTPARENTBG, 0, reinterpret_cast<LPARAM>(&rcInParent));
        }
    } else {
        pDC->FillSolidRect(&rcClient, m_crBack);
    }
    // Hot spots are rebuilt on every draw, so they always match the layout last drawn.
    m_HotSpots.RemoveAll();

    // Collapsed, the pane shows only the expand button at the top left, one pixel in, and that
    // button is its only hot spot.
    if (m_bCollapsed) {
        const CRect rcButton(rcClient.left + 1, rcClient.top + 1, rcClient.left + 1 + nButton, rcClient.top + 1 + nButton);
        m_HotSpots.Add(rcButton);
        if (m_ButtonImages.GetSafeHandle() != nullptr)
            m_ButtonImages.Draw(pDC, kImageExpand, rcButton.TopLeft(), ILD_NORMAL);
        return;
    }

    // Expanded, the collapse button sits at the top right and is added before any link, so it is
    // hot spot 0.
    const CRect rcButton(rcClient.right - 1 - nButton, rcClient.top + 1, rcClient.right - 1, rcClient.top + 1 + nButton);
    m_HotSpots.Add(rcButton);
    CRect rcText(rcClient);
    rcText.left += ScaleSizeForDpi(kTextLeft, 0).cx;
    rcText.right -= ScaleSizeForDpi(kTextRight, 0).cx;
    LayoutText(pDC, rcText);
    // A one-pixel line in the line colour runs down the left edge of the pane.
    pDC->FillSolidRect(rcClient.left, rcClient.top, 1, rcClient.Height(), m_crLine);
    if (m_ButtonImages.GetSafeHandle() != nullptr)
        m_ButtonImages.Draw(pDC, kImageCollapse, rcButton.TopLeft(), ILD_NORMAL);
}

void CNewHelpCtrl::LayoutText(CDC* pDC, const CRect& rcArea)
{
    // The font state lives only for this layout, and its destructor puts the stock font back into
    // the DC.
    PaneFonts fonts(pDC);
    const int nNormalLine = fonts.NormalHeight() + kNormalLineGap;
    // HitTest uses the heading height as the line height of wrapped links.
    m_nLineHeight = fonts.HeadingHeight();
    // The current line height follows the current font: the heading height, or the normal height
    // plus 2 pixels.
    const auto lineHeight = [&] { return fonts.IsHeading() ? fonts.HeadingHeight() : nNormalLine; };

    // Links are drawn in the disabled colour while the window is disabled.
    const COLORREF crLink = IsWindowEnabled() ? m_crLink : m_crLinkDisabled;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_crText);
    CPoint pt = rcArea.TopLeft();
    CPoint ptLinkStart = pt;
    bool bAfterBreak = false;

    CString strText;
    GetWindowText(strText);
    CString strToken;
    for (int nPos = 0; nPos < strText.GetLength();) {
        const Tag tag = NextToken(strText, nPos, strToken);
        const bool bBreak = tag == Tag::Break;
        switch (tag) {
        case Tag::Word: {
            // A word wraps when it would pass the right edge: in an area from x 10 to 210 with the
            // pen at 180, a 40-pixel word moves to x 10 on the next line. The width includes the
            // trailing blank.
            const int nWidth = pDC->GetTextExtent(strToken).cx;
            // A word wider than a whole line stays where the pen is.
            if (pt.x + nWidth > rcArea.right && nWidth <= rcArea.Width())
                pt = CPoint(rcArea.left, pt.y + lineHeight());
            CRect rcWord(pt.x, pt.y, pt.x + nWidth, pt.y + lineHeight());
            if (!fonts.IsHeading())
                rcWord.OffsetRect(0, kNormalWordDrop);
            // DT_NOPREFIX draws "&" as written instead of underlining the next character.
            pDC->DrawText(strToken, &rcWord, DT_NOPREFIX | DT_SINGLELINE);
            pt.x += nWidth;
            break;
        }
        case Tag::Bold:
        case Tag::BoldEnd:
            fonts.SetBold(tag == Tag::Bold);
            break;
        case Tag::Underline:
        case Tag::UnderlineEnd:
            fonts.SetUnderline(tag == Tag::Underline);
            break;
        case Tag::Link:
            fonts.SetUnderline(true);
            pDC->SetTextColor(crLink);
            // The link's hot spot runs from here to the pen position at </link>.
            ptLinkStart = pt;
            break;
        case Tag::LinkEnd:
            fonts.SetUnderline(false);
            pDC->SetTextColor(m_crText);
            // The bottom follows the line height at the end tag. A link that wrapped back to a
            // smaller x gives a rectangle with its right below its left, which HitTest reads as
            // bands.
            m_HotSpots.Add(CRect(ptLinkStart.x, ptLinkStart.y, pt.x, pt.y + lineHeight()));
            break;
        case Tag::Big:
        case Tag::BigEnd:
            // <big> and <h1> share the heading switch, so </big> also ends the heading font of an
            // open <h1>.
            fonts.SetHeading(tag == Tag::Big);
            break;
        case Tag::Break:
            // A <br> right after another moves only half a line: "<br><br>" advances one line and
            // then half of one. A blank between them is a word and resets this.
            pt = CPoint(rcArea.left, pt.y + (bAfterBreak ? lineHeight() / 2 : lineHeight()));
            break;
        case Tag::Line: {
            // The rule lies two scaled pixels below the pen and runs from kRuleLeft pixels left of
            // the text area to four scaled pixels past its right. The pen continues four scaled
            // pixels below the rule, at its left end.
            const int y = pt.y + ScaleSizeForDpi(kRuleBelow, 0).cx;
            const int nRuleLeft = rcArea.left - kRuleLeft;
            pDC->FillSolidRect(nRuleLeft, y, rcArea.right + ScaleSizeForDpi(kRuleExtent, 0).cx - nRuleLeft, 1, m_crLine);
            pt = CPoint(nRuleLeft, y + ScaleSizeForDpi(kRuleExtent, 0).cx);
            break;
        }
        case Tag::Blue:
            pDC->SetTextColor(m_crHighlight);
            break;
        case Tag::Red:
            pDC->SetTextColor(kRed);
            break;
        case Tag::BlueEnd:
        case Tag::RedEnd:
            // Colours do not nest: each end tag goes back to the text colour, even inside a link.
            pDC->SetTextColor(m_crText);
            break;
        case Tag::Heading:
            fonts.SetHeading(true);
            pDC->SetTextColor(m_crHighlight);
            // A heading starts at the left edge of the current line without moving down.
            pt.x = rcArea.left;
            break;
        case Tag::HeadingEnd:
            fonts.SetHeading(false);
            pDC->SetTextColor(m_crText);
            break;
        }
        // This is set after every token, so only a break that comes directly after a break is
        // halved.
        bAfterBreak = bBreak;
    }
}
