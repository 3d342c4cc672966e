/*
 * Renders the window text, written in a small tag markup, as a scrollable page inside a button
 * window. NextToken splits the text into tags and words and TagId numbers each tag. Render lays
 * the tokens out line by line, drawing them and recording link and button hot spots, one rectangle
 * per word for drag selection, the selected words' text and a page document in tenths of a
 * millimetre. Prepare runs Render twice, once to measure and once into a page bitmap as tall as
 * the content, and DrawItem copies the visible slice at the scroll position. Anything that clears
 * m_bLaidOut (resizing, measuring, changing the selection) makes the next DrawItem lay the page
 * out again.
 */
#include "framework/ui/new_html_ctrl.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "framework/base/color_arithmetic.h"
#include "framework/base/copy_text_to_clipboard.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/markup_escape.h"
#include "framework/base/translate_menu.h"
#include "framework/base/x_font.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/image_list_loading.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/link_opening.h"
#include "resources/resource.h"

namespace {

// The background colour that SetImageStrip leaves unadjusted and that SetDuotoneStrip pairs with
// the theme's bar colour.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellowLine = RGB(255, 255, 0xC0);
constexpr COLORREF kGreen = RGB(0, 0x64, 0);
/// Text colours on backgrounds darker than kDarkBackgroundLuminance.
constexpr COLORREF kLightRed = RGB(0xFF, 0xC8, 0xC8);
constexpr COLORREF kLightBlue = RGB(0xC8, 0xC8, 0xFF);
// DrawItem compares the background's luminance with this once, on the first paint in a non-classic
// look.
constexpr int kDarkBackgroundLuminance = 140;

constexpr int kBodyFontSize = 90;     // tenths of a point
constexpr int kHeadingFontSize = 120; // tenths of a point
// Cell size of the duotone strip before DPI scaling.
constexpr int kDuotoneCell = 32;
// Pixels left after each image before the next token.
constexpr int kImageGap = 4;
constexpr int kImageListGrowth = 4;
// A small rule is drawn this far below the line's top, and y then moves down by kSmallRuleAdvance,
// whatever the line height is.
constexpr int kSmallRuleOffset = 2;
constexpr int kSmallRuleAdvance = 5;
/// Page-document texts are recorded at this size in points.
constexpr int kPageTextSize = 10;
/// Tenths of a millimetre per inch, and the least DPI the conversion divides by.
constexpr int kTenthsMmPerInch = 254;
// Keeps ToTenthsMm from dividing by zero when a DC reports no DPI.
constexpr int kLeastDpi = 72;
// One notch of the wheel; OnMouseWheel scrolls one line for each full notch.
constexpr int kWheelNotch = WHEEL_DELTA;

/// The wheel deltas of every view, summed until a notch is full.
int s_nWheelDelta = 0;

/// The tags in tag-number order; literal numbered entries stand for their tag with number 0.
const char* const kTags[] = {
    "<br>",     "<strong>", "</strong>", "<red>",    "</red>", "<hr>",  "<yellowline>", "<tabx>",
    "<imgx>",   "<bmpx>",   "<h1>",      "</h1>",    "<rtabx>", "<smallhr>", "<newlinex>", "<hbmp>",
    "<button>", "</button>", "<b>",      "</b>",     "<blue>", "</blue>", "<green>",     "</green>",
    MARKUP_LESS_THAN_TAG,
};

/// Word starts that make a word a link, and the least length of such a word (blanks after it
/// included).
struct LinkStart {
    // Compared without case against the start of the word token.
    const char* pszPrefix;
    int nMinLength;
    // The HTML_HOT_* kind recorded for the hot spot.
    int nKind;
};
const LinkStart kLinkStarts[] = {
    {"http://", 7, HTML_HOT_WEB_LINK},
    {"www.", 5, HTML_HOT_WEB_LINK},
    {"https://", 8, HTML_HOT_WEB_LINK},
    {"mailto:", 8, HTML_HOT_MAIL_LINK},
};

/// Restores a DC's state when the scope ends.
class SavedDCState {
public:
    // SaveDC runs in the initializer list, so every font, pen and colour that Render selects
    // afterwards is undone when the object goes out of scope.
    explicit SavedDCState(CDC* pDC) : m_pDC(pDC), m_nSaved(pDC->SaveDC()) {}
    SavedDCState(const SavedDCState&) = delete;
    SavedDCState& operator=(const SavedDCState&) = delete;
    ~SavedDCState() { m_pDC->RestoreDC(m_nSaved); }

private:
    CDC* m_pDC;
    int m_nSaved;
};

// False when the string is shorter than the prefix, so Left never cuts a short string into a false
// match.
bool StartsWithNoCase(const CString& str, const char* pszPrefix)
{
    const int nLength = static_cast<int>(std::strlen(pszPrefix));
    return str.GetLength() >= nLength && str.Left(nLength).CompareNoCase(pszPrefix) == 0;
}

/// The number right after a numbered tag's name, read as atoi reads it (it stops at the ">") but
/// saturated to the range, so that no number of a text overflows.
int NumberAfter(const CString& strToken, const char* pszName, int nMin = INT_MIN, int nMax = INT_MAX)
{
    // strtoll reads from the first character after the name and stops at the first non-digit;
    // "<tab40>" gives 40, "<img-3>" gives -3 and "<tabx>" gives 0.
    const long long llValue = std::strtoll(static_cast<LPCSTR>(strToken) + std::strlen(pszName), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(llValue, nMin, nMax));
}

bool IsDigitOrMinus(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

/// A bitmap resource of the program into the object; FALSE when it is missing.
BOOL LoadProgramBitmap(CNewBitmapX& bitmap, UINT nId)
{
    // The bitmap is loaded from the executable's own module, not from a resource DLL.
    HBITMAP hBitmap = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(WORD(nId)));
    return hBitmap != nullptr && bitmap.Attach(hBitmap);
}

/// Pixels to tenths of a millimetre at a DPI.
int ToTenthsMm(int nPixels, int nDpi)
{
    // Integer division truncates; 96 pixels at 96 DPI give 254, and 48 pixels give 127.
    return nPixels * kTenthsMmPerInch / nDpi;
}

} // namespace

IMPLEMENT_DYNAMIC(CNewHtmlCtrl, CButton)

BEGIN_MESSAGE_MAP(CNewHtmlCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(ID_COPY_SELECTED_TEXT, &CNewHtmlCtrl::OnCopySelection)
END_MESSAGE_MAP()

CNewHtmlCtrl::CNewHtmlCtrl()
    : m_crLine(GetThemeColor(THEME_COLOR_DIALOG_LINE)),
      m_crSelBack(GetThemeColor(THEME_COLOR_SELECTION_BACKGROUND)),
      m_crSelText(GetThemeColor(THEME_COLOR_SELECTION_TEXT)),
      m_bAdjustColours(GetThemeMetric(THEME_METRIC_UI_STYLE) > THEME_UI_CLASSIC)
{
    // The system hand cursor comes first; the theme's cursor resource is only a fallback, and
    // without an application object the cursor stays null.
    m_hCursor = ::LoadCursor(nullptr, IDC_HAND);
    if (m_hCursor == nullptr)
        m_hCursor = AfxGetApp() != nullptr ? AfxGetApp()->LoadCursor(GetThemeResourceId(THEME_RES_HAND_CURSOR))
                                           : nullptr;
}

CNewHtmlCtrl::~CNewHtmlCtrl() = default;

// ---- tokens ----------------------------------------------------------------------------------

CString CNewHtmlCtrl::NextToken(CString& strRest)
{
    // Every token returned for a non-empty rest has at least one character, so Render's loop
    // always advances and stops only when the text is used up.
    const int nLength = strRest.GetLength();
    if (nLength == 0)
        return CString();
    int nEnd = 0;
    if (strRest[0] == '<') {
        int i = 1;
        while (i < nLength && strRest[i] != '>' && strRest[i] != ' ')
            ++i;
        // A tag runs to its '>' inclusive; a blank or the end of text cuts it short without one,
        // so "<a b>" yields "<a", then " ", then "b>".
        nEnd = i < nLength && strRest[i] == '>' ? i + 1 : i;
    } else {
        int i = 0;
        while (i < nLength && strRest[i] != '<' && strRest[i] != ' ')
            ++i;
        // A word keeps the blanks after it, so "Hello  <b>" yields "Hello  " and then "<b>"; a run
        // of blanks alone is also one token.
        while (i < nLength && strRest[i] == ' ')
            ++i;
        nEnd = i;
    }
    const CString strToken = strRest.Left(nEnd);
    strRest = strRest.Mid(nEnd);
    return strToken;
}

int CNewHtmlCtrl::TagId(const CString& strToken, int* pValue)
{
    *pValue = 0;
    // A literal match returns the tag's index in kTags, so that table's order has to stay in step
    // with the HTML_VIEW_TAG_* numbers.
    for (int i = 0; i < static_cast<int>(std::size(kTags)); ++i)
        if (strToken.CompareNoCase(kTags[i]) == 0)
            return i;
    // A tab needs a number of 1 or more; "<tab0>", "<tab-5>" or "<table>" fall through and end as
    // HTML_VIEW_TAG_NONE, which Render draws as a word.
    if (StartsWithNoCase(strToken, "<tab") && NumberAfter(strToken, "<tab") >= 1) {
        *pValue = ScaleForDpi(NumberAfter(strToken, "<tab", 1, HTML_VIEW_MAX_TAB_PIXELS));
        return HTML_VIEW_TAG_TAB;
    }
    // Image and bitmap numbers may be any integer, negative ones included; Render skips the
    // negative ones.
    for (const auto& [pszName, nTag] : {std::pair{"<img", HTML_VIEW_TAG_IMG}, std::pair{"<bmp", HTML_VIEW_TAG_BMP}}) {
        const int nNameLength = static_cast<int>(std::strlen(pszName));
        // The digit check keeps tokens such as "<image>" from reading as image 0.
        if (StartsWithNoCase(strToken, pszName) && strToken.GetLength() > nNameLength
            && IsDigitOrMinus(strToken[nNameLength])) {
            *pValue = NumberAfter(strToken, pszName);
            return nTag;
        }
    }
    if (StartsWithNoCase(strToken, "<rtab") && NumberAfter(strToken, "<rtab") >= 1) {
        *pValue = ScaleForDpi(NumberAfter(strToken, "<rtab", 1, HTML_VIEW_MAX_TAB_PIXELS));
        return HTML_VIEW_TAG_RTAB;
    }
    // Newline heights are clamped but, unlike tab positions, not scaled for DPI.
    if (StartsWithNoCase(strToken, "<newline") && NumberAfter(strToken, "<newline") >= 1) {
        *pValue = NumberAfter(strToken, "<newline", 1, HTML_VIEW_MAX_NEWLINE);
        return HTML_VIEW_TAG_NEWLINE;
    }
    return HTML_VIEW_TAG_NONE;
}

// ---- images ----------------------------------------------------------------------------------

void CNewHtmlCtrl::SetImageStrip(UINT nBitmapId)
{
    // The old list goes first, so a missing bitmap leaves the control with no strip at all.
    m_Images.DeleteImageList();
    CNewBitmapX bitmap;
    if (!LoadProgramBitmap(bitmap, nBitmapId))
        return;
    // Depends on m_crBackground, so the background colour has to be set before the strip is
    // loaded.
    if (GetThemeMetric(THEME_METRIC_UI_STYLE) > THEME_UI_CLASSIC && m_crBackground != kWhite)
        bitmap.InvertOnColor(m_crBackground);
    const CSize size = bitmap.GetSize();
    const SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
    // The strip is only ever enlarged, never shrunk.
    if (scaled.cx > size.cx)
        bitmap.Resize(scaled.cx, scaled.cy);
    // Images are square cells as wide as the scaled strip is high.
    m_nImageSize = scaled.cy;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // Strips with fewer than 24 bits per pixel go into a 4-bit list.
    const UINT nColour = info.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
    m_Images.Create(m_nImageSize, m_nImageSize, nColour | ILC_MASK, kImageListGrowth, kImageListGrowth);
    m_Images.Add(&bitmap, BITMAP_KEY_COLOR);
}

void CNewHtmlCtrl::SetDuotoneStrip(UINT nBitmapId)
{
    // Like SetImageStrip, this reads m_crBackground and so needs the background colour set first.
    const COLORREF crLight = m_crBackground == kWhite ? GetThemeColor(THEME_COLOR_BAR_BASE) : kWhite;
    LoadDuotoneImageList(&m_Images, nBitmapId, m_crBackground, crLight, ScaleForDpi(kDuotoneCell));
    m_nImageSize = GetImageListImageSize(&m_Images).cy;
}

// ---- layout ----------------------------------------------------------------------------------

int CNewHtmlCtrl::MeasureHeight()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The width leaves room for a vertical scroll bar, so the measured wrapping matches a page
    // that needs one.
    rcClient.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    CClientDC dc(this);
    // Render draws even when measuring, so a throwaway bitmap DC of at least 1x1 takes the output.
    CBitmapDC scratch(&dc, std::max(rcClient.Width(), 1), std::max(rcClient.Height(), 1));
    CString strText;
    GetWindowText(strText);
    // Newlines become blanks exactly as in DrawItem, so measuring and painting see the same
    // tokens.
    strText.Replace("\n", " ");
    // Measuring replaces the hot spots and word rectangles with those of the narrower width, so
    // the next paint lays the page out again.
    m_bLaidOut = FALSE;
    // The result is the bottom of the last line, top margin included, bottom margin not.
    return Render(&scratch, strText, TRUE, 0, 0, 0, rcClient.Width(), rcClient.Height());
}

// bMeasure only skips the background fill; everything else is still drawn into pDC, which is why
// callers pass a scratch DC when measuring. The unnamed int is ignored.
int CNewHtmlCtrl::Render(CDC* pDC, CString strText, BOOL bMeasure, int, int left, int top, int right, int bottom)
{
    // Each pass rebuilds the page document, so only the last pass's texts remain.
    m_Page.Clear();
    // The first render without a face name takes the dialog font at 9 points and keeps it in
    // m_LogFont for every later pass.
    if (m_LogFont.lfFaceName[0] == '\0') {
        CXFont dialogFont;
        if (dialogFont.CreateUiFont(kBodyFontSize, GetDialogFontName()))
            dialogFont.GetLogFont(&m_LogFont);
    }

    // Normal, bold, underlined link and 12-point heading fonts all share m_LogFont's face.
    CXFont fontNormal;
    fontNormal.CreateUiFontIndirect(&m_LogFont);
    LOGFONT lf = m_LogFont;
    lf.lfWeight = FW_BOLD;
    CXFont fontBold;
    fontBold.CreateUiFontIndirect(&lf);
    lf.lfWeight = FW_NORMAL;
    lf.lfUnderline = TRUE;
    CXFont fontLink;
    fontLink.CreateUiFontIndirect(&lf);
    CXFont fontHeading;
    fontHeading.CreateUiFont(kHeadingFontSize, m_LogFont.lfFaceName, pDC);
    CPen penLine(PS_SOLID, 1, m_crLine);

    // All slots are emptied, so links from an earlier layout cannot remain; slots then fill from 0
    // without gaps, which HitTestHotSpot relies on.
    for (int i = 0; i < HTML_HOT_SPOT_SLOTS; ++i) {
        m_HotRects[i] = RECT{};
        m_HotTargets[i].Empty();
        m_HotKinds[i] = HTML_HOT_NONE;
    }
    int nHotSpots = 0;
    // Word rectangles are indexed in token order, and m_Selected holds those indexes; they keep
    // their meaning only while the text stays the same.
    m_WordRects.RemoveAll();
    int nWordIndex = 0;
    // Declared after the fonts and the pen, so it is destroyed before them and restores the DC
    // while they are still alive.
    SavedDCState savedState(pDC);

    const CRect rcAll(left, top, right, bottom);
    if (!bMeasure)
        pDC->FillSolidRect(&rcAll, m_crBackground);

    const CRect rcArea(left + m_rcMargins.left, top + m_rcMargins.top, right - m_rcMargins.right,
                       bottom - m_rcMargins.bottom);
    pDC->SelectObject(&fontNormal);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SelectObject(&penLine);
    int x = rcArea.left;
    int y = rcArea.top;
    // Clamped at 0, so tab positions never exceed a narrow area's width.
    const int nAreaWidth = std::max(0, rcArea.Width());

    const int nTextHeight = pDC->GetTextExtent("Abq").cy;
    const int J = nTextHeight + nTextHeight / 4;
    m_nLineHeight = J;
    // H is the current line's height, raised by taller text; T is the left indent for wrapped
    // lines after a tab; R is a pending right tab for the next word.
    int H = J;
    int T = 0;
    int R = 0;
    BOOL bBold = FALSE;
    COLORREF crCurrent = m_crText;
    CFont* pCurrentFont = &fontNormal;

    const int nDpi = std::max(pDC->GetDeviceCaps(LOGPIXELSX), kLeastDpi);
    // Rebuilt from the words that this pass draws as selected, so the copy commands see the
    // selection of the last layout.
    m_strSelection.Empty();
    // Each word widens rcButton; a <button> tag restarts it at the current point.
    CRect rcButton;

    // Remembers the font, so a link word's underlined font can be switched back afterwards.
    auto selectFont = [&](CFont* pFont) {
        pCurrentFont = pFont;
        pDC->SelectObject(pFont);
    };
    // The screen colour and the page document's colour are set apart; closing tags return the
    // screen to m_crText but the page document to black.
    auto setColour = [&](COLORREF crText, COLORREF crPage) {
        crCurrent = crText;
        pDC->SetTextColor(crText);
        m_Page.m_crText = crPage;
    };
    // R is not cleared here; the callers that need it clear it themselves.
    auto newLine = [&] {
        x = rcArea.left;
        y += H;
        H = J;
        T = 0;
    };

    CString strRest = strText;
    for (CString strToken = NextToken(strRest); !strToken.IsEmpty(); strToken = NextToken(strRest)) {
        int nValue = 0;
        int nTag = TagId(strToken, &nValue);
        // The escape entry becomes a literal "<" word and is laid out like any other word.
        if (nTag == HTML_VIEW_TAG_LESS_THAN) {
            strToken = "<";
            nTag = HTML_VIEW_TAG_NONE;
        }
        switch (nTag) {
        case HTML_VIEW_TAG_BR:
            newLine();
            R = 0;
            break;
        case HTML_VIEW_TAG_NEWLINE:
            // Moves down by exactly the tag's number, without adding the current line's height.
            y += nValue;
            x = rcArea.left;
            H = J;
            T = 0;
            R = 0;
            break;
        case HTML_VIEW_TAG_STRONG:
        case HTML_VIEW_TAG_B: {
            bBold = TRUE;
            selectFont(&fontBold);
            const int b = pDC->GetTextExtent("Abq").cy;
            // Bold text raises the line height by the same quarter-height rule as J.
            H = std::max(H, b + b / 4);
            break;
        }
        case HTML_VIEW_TAG_STRONG_END:
        case HTML_VIEW_TAG_B_END:
            bBold = FALSE;
            selectFont(&fontNormal);
            break;
        case HTML_VIEW_TAG_H1:
            selectFont(&fontHeading);
            setColour(m_crHeading, m_crHeading);
            // Headings raise the line height to their text height alone, without the extra
            // quarter.
            H = std::max(H, static_cast<int>(pDC->GetTextExtent("Abq").cy));
            break;
        case HTML_VIEW_TAG_H1_END:
            setColour(m_crText, RGB(0, 0, 0));
            bBold = FALSE;
            selectFont(&fontNormal);
            break;
        case HTML_VIEW_TAG_RED:
            setColour(m_crRed, m_crRed);
            break;
        case HTML_VIEW_TAG_BLUE:
            setColour(m_crBlue, m_crBlue);
            break;
        case HTML_VIEW_TAG_GREEN:
            setColour(kGreen, kGreen);
            break;
        case HTML_VIEW_TAG_RED_END:
        case HTML_VIEW_TAG_BLUE_END:
        case HTML_VIEW_TAG_GREEN_END:
            setColour(m_crText, RGB(0, 0, 0));
            break;
        case HTML_VIEW_TAG_HR:
            // A rule always starts on a line of its own, is drawn at the middle of the line step
            // and takes one line step of room.
            if (x > rcArea.left)
                newLine();
            pDC->MoveTo(x, y + J / 2);
            pDC->LineTo(rcArea.right, y + J / 2);
            y += J;
            break;
        case HTML_VIEW_TAG_SMALL_HR:
            pDC->MoveTo(x, y + kSmallRuleOffset);
            pDC->LineTo(rcArea.right, y + kSmallRuleOffset);
            y += kSmallRuleAdvance;
            break;
        case HTML_VIEW_TAG_YELLOW_LINE: {
            const CRect rcBand(rcArea.left - 1, y - 1, rcArea.right + 1, y + H + 1);
            // Text drawn earlier on this line is painted over by the band; words after the tag are
            // drawn on top of it.
            pDC->FillSolidRect(&rcBand, kYellowLine);
            break;
        }
        case HTML_VIEW_TAG_TAB:
            // Later lines that wrap start at this indent too, until a <br>; x only ever moves
            // forward.
            T = std::min(nValue, nAreaWidth);
            x = std::max(x, rcArea.left + T);
            break;
        case HTML_VIEW_TAG_RTAB:
            R = std::min(nValue, nAreaWidth);
            break;
        case HTML_VIEW_TAG_IMG:
            if (nValue < 0)
                break;
            // An image that does not fit wraps to the next line without resetting H.
            if (x + m_nImageSize > rcArea.right) {
                y += H;
                x = rcArea.left;
            }
            // An index beyond the strip keeps its room, as a missing strip does, and draws nothing.
            if (m_Images.GetSafeHandle() != nullptr && nValue < m_Images.GetImageCount())
                m_Images.Draw(pDC, nValue, CPoint(x, y), ILD_TRANSPARENT);
            x += m_nImageSize + kImageGap;
            break;
        case HTML_VIEW_TAG_BMP: {
            if (nValue < 0)
                break;
            CNewBitmapX bitmap;
            // The bitmap is drawn at the current point but x, y and H are left as they are, so
            // whatever follows draws from that same point.
            if (LoadProgramBitmap(bitmap, static_cast<UINT>(nValue))) {
                const CSize size = bitmap.GetSize();
                const SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
                bitmap.StretchDraw(pDC, x, y, x + scaled.cx, y + scaled.cy);
            }
            break;
        }
        case HTML_VIEW_TAG_HBMP:
            if (m_hHeaderBitmap != nullptr) {
                BITMAP info{};
                ::GetObject(m_hHeaderBitmap, sizeof info, &info);
                const SIZE scaled = ScaleSizeForDpi(info.bmWidth, info.bmHeight);
                CDC source;
                source.CreateCompatibleDC(pDC);
                // The header bitmap is selected back out before the source DC is destroyed.
                HGDIOBJ hOld = ::SelectObject(source.GetSafeHdc(), m_hHeaderBitmap);
                pDC->SetStretchBltMode(HALFTONE);
                pDC->StretchBlt(x, y, scaled.cx, scaled.cy, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
                ::SelectObject(source.GetSafeHdc(), hOld);
            }
            break;
        case HTML_VIEW_TAG_BUTTON:
            rcButton = CRect(x, y, 0, 0);
            break;
        case HTML_VIEW_TAG_BUTTON_END:
            // The button's hot spot spans from the <button> point to the widest word since it and
            // down to this line's bottom.
            rcButton.bottom = y + H;
            if (nHotSpots < HTML_HOT_SPOT_SLOTS) {
                m_HotRects[nHotSpots] = rcButton;
                m_HotKinds[nHotSpots] = HTML_HOT_BUTTON;
                ++nHotSpots;
            }
            break;
        default: {
            CString strWord = strToken;
            CSize extent = pDC->GetTextExtent(strWord);
            // Only a word that is not first on its line wraps, so a word wider than the area stays
            // on its line; wrapped lines start at the tab indent.
            if (x > rcArea.left && x + extent.cx > rcArea.right) {
                y += H;
                H = J;
                x = rcArea.left + T;
            }
            H = std::max(H, static_cast<int>(extent.cy));

            int nLinkKind = HTML_HOT_NONE;
            CString strTarget;
            // Links are detected only while active hot spot slots are free; later link-like words
            // stay plain text.
            if (nHotSpots < HTML_ACTIVE_HOT_SPOTS) {
                for (const LinkStart& start : kLinkStarts) {
                    if (!StartsWithNoCase(strWord, start.pszPrefix) || strWord.GetLength() < start.nMinLength)
                        continue;
                    nLinkKind = start.nKind;
                    // A mail link shows and targets the address alone.
                    if (nLinkKind == HTML_HOT_MAIL_LINK)
                        strWord = strWord.Mid(static_cast<int>(std::strlen(start.pszPrefix)));
                    strTarget = strWord;
                    break;
                }
            }
            if (nLinkKind != HTML_HOT_NONE) {
                pDC->SelectObject(&fontLink);
                pDC->SetTextColor(m_crBlue);
                // The extent is measured again in the link font, so the hot rectangle fits the
                // underlined text.
                extent = pDC->GetTextExtent(strWord);
            }

            if (R > 0) {
                // A right-tabbed word ends at left + R, and x becomes its left edge so the
                // rectangles below cover it; the final x += extent then leaves x at left + R. Such
                // words are neither selectable nor recorded in the page document.
                CRect rcRight(x, y, rcArea.left + R, y + H);
                pDC->DrawText(strWord, &rcRight, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
                x = rcArea.left + R - extent.cx;
                R = 0;
            } else {
                CRect rcBox(x, y, rcArea.right, y + H);
                BOOL bSelected = FALSE;
                if (m_bSelectable && m_Selected.Find(static_cast<DWORD>(nWordIndex)) >= 0) {
                    bSelected = TRUE;
                    // The highlight is clipped at the area's right edge.
                    const CRect rcSel(x, y, std::min(x + static_cast<int>(extent.cx), rcArea.right), y + H);
                    pDC->FillSolidRect(&rcSel, m_crSelBack);
                    pDC->SetTextColor(m_crSelText);
                    // Words carry the blanks after them; the copy joins them with one.
                    CString strPlain = strWord;
                    strPlain.TrimRight(' ');
                    if (!strPlain.IsEmpty()) {
                        if (!m_strSelection.IsEmpty())
                            m_strSelection += ' ';
                        m_strSelection += strPlain;
                    }
                }
                pDC->DrawText(strWord, &rcBox, DT_SINGLELINE | DT_NOPREFIX);
                // A link's colour is restored below together with its font.
                if (bSelected && nLinkKind == HTML_HOT_NONE)
                    pDC->SetTextColor(crCurrent);
                // Page document positions are in tenths of a millimetre at the DC's DPI.
                const RECT rcPage{ToTenthsMm(rcBox.left, nDpi), ToTenthsMm(rcBox.top, nDpi),
                                  ToTenthsMm(rcBox.right, nDpi), ToTenthsMm(rcBox.bottom, nDpi)};
                m_Page.AddText(strWord, rcPage, DT_SINGLELINE | DT_NOPREFIX, kPageTextSize, bBold, 0, 0);
            }

            if (nLinkKind != HTML_HOT_NONE) {
                m_HotRects[nHotSpots] = RECT{x, y, x + extent.cx, y + extent.cy};
                m_HotTargets[nHotSpots] = strTarget;
                m_HotKinds[nHotSpots] = nLinkKind;
                ++nHotSpots;
                pDC->SelectObject(pCurrentFont);
                pDC->SetTextColor(crCurrent);
            }

            // Every word gets a rectangle, right-tabbed ones included, so its index in m_WordRects
            // equals nWordIndex.
            m_WordRects.Add(RECT{x, y, x + extent.cx, y + extent.cy});
            ++nWordIndex;
            rcButton.right = std::max(static_cast<int>(rcButton.right), x + static_cast<int>(extent.cx));
            x += extent.cx;
            break;
        }
        }
    }
    return y + H;
}

void CNewHtmlCtrl::Prepare(CDC* pDC, CString strText, RECT rcClient)
{
    // Each new layout starts at the top, so a change of text, a resize or a selection change shows
    // the page from its start.
    m_nScrollPos = 0;
    const int nWidth = rcClient.right - rcClient.left;
    const int nClientHeight = rcClient.bottom - rcClient.top;
    int nContent = 0;
    {
        CBitmapDC scratch(pDC, std::max(nWidth, 1), std::max(nClientHeight, 1));
        nContent = Render(&scratch, strText, TRUE, 0, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    }
    // The page is at least as tall as the client, so a short text still fills it.
    const int nPage = std::max(nClientHeight, nContent);

    m_PageBitmap.DeleteObject();
    // The bitmap is made compatible with the target DC, not with the memory DC, which would give a
    // monochrome bitmap.
    m_PageBitmap.CreateCompatibleBitmap(pDC, std::max(nWidth, 1), std::max(nPage, 1));
    CDC pageDC;
    pageDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = pageDC.SelectObject(&m_PageBitmap);
    Render(&pageDC, strText, FALSE, nPage, rcClient.left, rcClient.top, rcClient.right, rcClient.top + nPage);
    if (m_bLeftLine) {
        CPen pen(PS_SOLID, 1, GetThemeColor(THEME_COLOR_DIALOG_LINE));
        CPen* pOldPen = pageDC.SelectObject(&pen);
        pageDC.MoveTo(0, 0);
        // The left line covers only the client's height, not the whole page.
        pageDC.LineTo(0, nClientHeight);
        pageDC.SelectObject(pOldPen);
    }
    pageDC.SelectObject(pOld);

    m_bLaidOut = TRUE;
    // Keeps the page height, which UpdateScrollBar turns into the scroll range.
    m_rcLayout = RECT{rcClient.left, rcClient.top, rcClient.right, rcClient.top + nPage};
    UpdateScrollBar();
}

void CNewHtmlCtrl::UpdateScrollBar()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // The range is the page height minus the client height; a 900-pixel page in a 300-pixel client
    // gives positions 0 to 600.
    m_nScrollMax = std::max(0, static_cast<int>(m_rcLayout.bottom - m_rcLayout.top) - rcClient.Height());
    m_nScrollPos = std::min(m_nScrollPos, m_nScrollMax);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_nScrollMax;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    // SWP_FRAMECHANGED makes the window recompute its non-client area, so the scroll bar shows or
    // hides with the new range.
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- painting --------------------------------------------------------------------------------

void CNewHtmlCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    // Done once, on the first paint: a dark background switches red and blue to lighter colours
    // and headings to the text colour.
    if (m_bAdjustColours) {
        m_bAdjustColours = FALSE;
        if (GetLuminance(m_crBackground) < kDarkBackgroundLuminance) {
            m_crRed = kLightRed;
            m_crBlue = kLightBlue;
            m_crHeading = m_crText;
        }
    }
    CString strText;
    GetWindowText(strText);
    strText.Replace("\n", " ");
    CRect rcClient;
    GetClientRect(&rcClient);
    // Lays out again when the text changed or something cleared m_bLaidOut; otherwise the kept
    // page bitmap is reused.
    if (strText != m_strCachedText || !m_bLaidOut)
        Prepare(pDC, strText, rcClient);
    m_strCachedText = strText;

    CDC pageDC;
    pageDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = pageDC.SelectObject(&m_PageBitmap);
    // Copies the client-sized slice that starts at the scroll position in the page bitmap.
    pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &pageDC, 0, m_nScrollPos, SRCCOPY);
    pageDC.SelectObject(pOld);
}

BOOL CNewHtmlCtrl::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the whole client with the page bitmap, so skipping the erase avoids flicker.
    return TRUE;
}

void CNewHtmlCtrl::OnSize(UINT nType, int cx, int cy)
{
    // The next paint wraps the text at the new width.
    m_bLaidOut = FALSE;
    CButton::OnSize(nType, cx, cy);
}

// ---- scrolling -------------------------------------------------------------------------------

BOOL CNewHtmlCtrl::ScrollTo(int nPos)
{
    // FALSE when the clamped position equals the current one, so nothing is redrawn.
    nPos = std::clamp(nPos, 0, m_nScrollMax);
    if (nPos == m_nScrollPos)
        return FALSE;
    m_nScrollPos = nPos;
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    Invalidate(FALSE);
    return TRUE;
}

void CNewHtmlCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    switch (nSBCode) {
    // Line steps move one pixel, page steps one text line.
    case SB_LINEUP: ScrollTo(m_nScrollPos - 1); break;
    case SB_LINEDOWN: ScrollTo(m_nScrollPos + 1); break;
    case SB_PAGEUP: ScrollTo(m_nScrollPos - m_nLineHeight); break;
    case SB_PAGEDOWN: ScrollTo(m_nScrollPos + m_nLineHeight); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message's position has 16 bits; the tracking position has them all.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS))
            ScrollTo(info.nTrackPos);
        break;
    }
    default: break;
    }
    Default();
}

BOOL CNewHtmlCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // Deltas are summed across calls and across all controls; two deltas of 60 add up to one
    // notch, and reaching a notch drops any remainder.
    s_nWheelDelta += zDelta;
    if (s_nWheelDelta >= kWheelNotch) {
        s_nWheelDelta = 0;
        ScrollTo(m_nScrollPos - m_nLineHeight);
    } else if (s_nWheelDelta <= -kWheelNotch) {
        s_nWheelDelta = 0;
        ScrollTo(m_nScrollPos + m_nLineHeight);
    }
    return static_cast<BOOL>(Default());
}

// ---- mouse and keyboard ----------------------------------------------------------------------

int CNewHtmlCtrl::HitTestHotSpot(POINT ptPage) const
{
    // Scanning stops at the first empty slot, which works because Render fills slots from 0
    // without gaps; only the first HTML_ACTIVE_HOT_SPOTS slots are tested.
    for (int i = 0; i < HTML_ACTIVE_HOT_SPOTS && m_HotKinds[i] != HTML_HOT_NONE; ++i)
        if (::PtInRect(&m_HotRects[i], ptPage))
            return i;
    return -1;
}

void CNewHtmlCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // Mouse points are moved into page coordinates by adding the scroll position, matching the
    // rectangles Render recorded.
    const CPoint ptPage(point.x, point.y + m_nScrollPos);
    // An anchor at the page origin counts as no anchor, so a drag needs a press that set one
    // first.
    const bool bDragging = m_bSelectable && (nFlags & MK_LBUTTON) != 0 && (m_ptAnchor.x > 0 || m_ptAnchor.y > 0);
    if (!bDragging) {
        if (HitTestHotSpot(ptPage) >= 0)
            ::SetCursor(m_hCursor);
        Default();
        return;
    }
    CRect rcDrag(m_ptAnchor, ptPage);
    rcDrag.NormalizeRect();
    // A drag along a line has no height; it still meets the words it crosses.
    rcDrag.InflateRect(0, 0, 1, 1);
    // The selection holds every word whose rectangle meets the drag rectangle, not a run of text
    // between two points.
    m_Selected.RemoveAll();
    for (int i = 0; i < m_WordRects.GetSize(); ++i) {
        CRect rcMeet;
        if (rcMeet.IntersectRect(&rcDrag, &m_WordRects.GetRect(i)))
            m_Selected.Add(static_cast<DWORD>(i));
    }
    // A relayout redraws the highlights and rebuilds m_strSelection.
    m_bLaidOut = FALSE;
    Invalidate(FALSE);
}

void CNewHtmlCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_nPressedButton = -1;
    const CPoint ptPage(point.x, point.y + m_nScrollPos);
    const int nHit = HitTestHotSpot(ptPage);
    if (nHit >= 0) {
        ::SetCursor(m_hCursor);
        switch (m_HotKinds[nHit]) {
        case HTML_HOT_WEB_LINK: OpenWebLink(m_HotTargets[nHit], m_hWnd); break;
        case HTML_HOT_MAIL_LINK: OpenMailLink(m_HotTargets[nHit]); break;
        case HTML_HOT_BUTTON:
            // The pressed button's slot is remembered and the default handling runs, so the
            // button's own click processing still takes place.
            m_nPressedButton = nHit;
            Default();
            break;
        default: break;
        }
        return;
    }
    if (!m_bSelectable) {
        Default();
        return;
    }
    // The press point becomes the anchor for OnMouseMove's selection rectangle.
    m_ptAnchor = ptPage;
    if (m_Selected.GetSize() > 0) {
        m_Selected.RemoveAll();
        m_bLaidOut = FALSE;
        Invalidate(FALSE);
    }
    // The focus is needed because PreTranslateMessage copies only on key messages sent to this
    // window.
    SetFocus();
}

void CNewHtmlCtrl::OnRButtonDown(UINT, CPoint)
{
    if (!m_bSelectable) {
        Default();
        return;
    }
    m_nPressedButton = -1;
    CMenu menu;
    if (!menu.LoadMenu(IDR_MARKUP_VIEW_MENU))
        return;
    TranslateMenu(&menu);
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    // This window owns the menu, so its copy command reaches OnCopySelection through the message
    // map.
    pPopup->TrackPopupMenu(TPM_LEFTBUTTON, ptCursor.x, ptCursor.y, this);
}

void CNewHtmlCtrl::OnCopySelection()
{
    // Copies the text gathered by the last Render, so it reflects the selection as of the last
    // paint.
    CopyTextToClipboard(m_strSelection);
}

BOOL CNewHtmlCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+C and Ctrl+Insert copy, and the message then still goes on to the base.
    if (m_bSelectable && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && ::GetKeyState(VK_CONTROL) < 0
        && (pMsg->wParam == 'C' || pMsg->wParam == VK_INSERT))
        CopyTextToClipboard(m_strSelection);
    return CButton::PreTranslateMessage(pMsg);
}

// ---- lifetime --------------------------------------------------------------------------------

void CNewHtmlCtrl::OnDestroy()
{
    // GDI objects are released while the window still exists.
    m_Images.DeleteImageList();
    m_PageBitmap.DeleteObject();
    CButton::OnDestroy();
}

void CNewHtmlCtrl::PostNcDestroy()
{
    CButton::PostNcDestroy();
    // Deletion comes last, after the base has finished with the object.
    if (m_bAutoDelete)
        delete this;
}
