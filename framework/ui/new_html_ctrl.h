#pragma once

// The framework's scrollable markup view: an owner-drawn button that lays a longer markup text out
// once into a page bitmap of the text's full height and shows the visible part of it under a
// vertical scroll bar. Words starting "http://", "https://", "www." or "mailto:" become links of
// their own; "<button>" ... "</button>" runs are hot spots reported to the parent as BN_CLICKED.
// With m_bSelectable the user can select words with the mouse and copy them. Every drawn word is
// also recorded into m_Page, in tenths of a millimetre, for an owner that wants to print it.
//
// Tags, looked up without regard to case: "<br>", "<strong>"/"</strong>", "<b>"/"</b>",
// "<red>"/"</red>", "<blue>"/"</blue>", "<green>"/"</green>", "<h1>"/"</h1>", "<hr>",
// "<smallhr>", "<yellowline>", "<tabN>" and "<rtabN>" (N >= 1, scaled for the DPI), "<imgN>",
// "<bmpN>", "<newlineN>" (N >= 1 pixels), "<hbmp>", "<button>"/"</button>", and "<lt>" (the
// escape of EscapeMarkup), drawn as "<". Anything else that starts with "<" is drawn as a word.
// Numbers are held to what can be drawn: tabs within the text area, a newline of at most
// HTML_VIEW_MAX_NEWLINE pixels, images within the strip.
//
// The view owns its images and page bitmap, never m_hHeaderBitmap. With m_bAutoDelete the object
// deletes itself after its window is gone (PostNcDestroy); the flag is off for members and stack
// objects.

#include "framework/base/my_dword_array.h"
#include "framework/base/page_document.h"
#include "framework/base/rect_array.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

/// Hot spots recorded per layout, and how many of them react to the mouse and take links.
inline constexpr int HTML_HOT_SPOT_SLOTS = 20;
inline constexpr int HTML_ACTIVE_HOT_SPOTS = 10;

/// The largest tab number TagId passes on (unscaled); Render then holds it to the text area.
inline constexpr int HTML_VIEW_MAX_TAB_PIXELS = 0x7FFF;
/// The largest gap a "<newlineN>" makes, in pixels.
inline constexpr int HTML_VIEW_MAX_NEWLINE = 100;

/// Kinds of hot spots (m_HotKinds).
enum HtmlHotSpotKind {
    HTML_HOT_NONE = 0,
    HTML_HOT_WEB_LINK = 1,
    HTML_HOT_MAIL_LINK = 2,
    HTML_HOT_BUTTON = 3,
};

/// Tag numbers of CNewHtmlCtrl::TagId; -1 is no tag. Named apart from the markup text control's tags,
/// which a file may include beside these.
enum HtmlViewTag {
    HTML_VIEW_TAG_NONE = -1,
    HTML_VIEW_TAG_BR = 0,
    HTML_VIEW_TAG_STRONG = 1,
    HTML_VIEW_TAG_STRONG_END = 2,
    HTML_VIEW_TAG_RED = 3,
    HTML_VIEW_TAG_RED_END = 4,
    HTML_VIEW_TAG_HR = 5,
    HTML_VIEW_TAG_YELLOW_LINE = 6,
    HTML_VIEW_TAG_TAB = 7,
    HTML_VIEW_TAG_IMG = 8,
    HTML_VIEW_TAG_BMP = 9,
    HTML_VIEW_TAG_H1 = 10,
    HTML_VIEW_TAG_H1_END = 11,
    HTML_VIEW_TAG_RTAB = 12,
    HTML_VIEW_TAG_SMALL_HR = 13,
    HTML_VIEW_TAG_NEWLINE = 14,
    HTML_VIEW_TAG_HBMP = 15,
    HTML_VIEW_TAG_BUTTON = 16,
    HTML_VIEW_TAG_BUTTON_END = 17,
    HTML_VIEW_TAG_B = 18,
    HTML_VIEW_TAG_B_END = 19,
    HTML_VIEW_TAG_BLUE = 20,
    HTML_VIEW_TAG_BLUE_END = 21,
    HTML_VIEW_TAG_GREEN = 22,
    HTML_VIEW_TAG_GREEN_END = 23,
    /// MARKUP_LESS_THAN_TAG: drawn as the word "<".
    HTML_VIEW_TAG_LESS_THAN = 24,
};

/// The scrollable markup view; the fields are the owner's configuration and the last layout.
class CNewHtmlCtrl : public CButton {
    DECLARE_DYNAMIC(CNewHtmlCtrl)

public:
    CNewHtmlCtrl();
    CNewHtmlCtrl(const CNewHtmlCtrl&) = delete;
    CNewHtmlCtrl& operator=(const CNewHtmlCtrl&) = delete;
    ~CNewHtmlCtrl() override;

    /// Fills m_Images from a coloured strip on the key colour, in cells of its DPI-scaled height;
    /// on a dark Metro background the strip is inverted onto it first. A missing bitmap leaves
    /// the list empty.
    void SetImageStrip(UINT nBitmapId);
    /// Fills m_Images from a white-on-black strip coloured for the background, in cells of
    /// ScaleForDpi(32).
    void SetDuotoneStrip(UINT nBitmapId);

    /// The height the window text needs at the client width less a vertical scroll bar. The next
    /// paint lays the page out again.
    int MeasureHeight();
    /// Lays the text out in the rectangle and draws it into the DC (without the background fill
    /// while measuring); returns the y just below the last line. pageHeight is not read.
    int Render(CDC* pDC, CString strText, BOOL bMeasure, int pageHeight, int left, int top, int right, int bottom);
    /// Rebuilds the page bitmap for the text at the client size and resets the scroll position.
    void Prepare(CDC* pDC, CString strText, RECT rcClient);
    /// Sets the scroll range to page height less client height; the bar goes when that is 0.
    void UpdateScrollBar();

    /// Cuts the next token off the front of strRest: a tag up to its ">", or a word with the
    /// blanks after it; empty at the end.
    static CString NextToken(CString& strRest);
    /// The tag number of a token (HtmlViewTag) with the number of a numbered form in *pValue (0
    /// otherwise); HTML_VIEW_TAG_NONE for a word. Numbers are saturated: a tab at most
    /// HTML_VIEW_MAX_TAB_PIXELS before scaling, a newline at most HTML_VIEW_MAX_NEWLINE.
    static int TagId(const CString& strToken, int* pValue);

    /// Ctrl+C and Ctrl+Insert on the view copy the selection (with m_bSelectable); the key still
    /// goes on.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    /// Lays the page out again when the text or size changed, then copies the visible rows.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    LOGFONT m_LogFont{};
    int m_nImageSize = 16;
    /// Delete the object after its window is destroyed (set by the dialog conversion).
    BOOL m_bAutoDelete = FALSE;
    CNewImageList m_Images;
    CBitmap m_PageBitmap;
    BOOL m_bLaidOut = FALSE;
    CString m_strCachedText;
    /// First page row shown, in pixels.
    int m_nScrollPos = 0;
    /// The last layout's rectangle: the client rectangle with the page height.
    RECT m_rcLayout{};
    RECT m_rcMargins{3, 2, 3, 2};
    int m_nScrollMax = 0;
    /// Base line height of the last layout; the page and wheel step.
    int m_nLineHeight = 10;
    COLORREF m_crBackground = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crRed = RGB(0xC8, 0x0A, 0x00);
    /// "<blue>" and links.
    COLORREF m_crBlue = RGB(0x00, 0x33, 0x99);
    COLORREF m_crHeading = RGB(0x00, 0x33, 0x99);
    /// Rules and the left edge line; from the theme.
    COLORREF m_crLine;
    /// Hot spots of the last layout in page coordinates, in order of appearance.
    RECT m_HotRects[HTML_HOT_SPOT_SLOTS]{};
    /// Address of each link hot spot, with the blanks that followed the word.
    CString m_HotTargets[HTML_HOT_SPOT_SLOTS];
    /// HtmlHotSpotKind of each slot.
    int m_HotKinds[HTML_HOT_SPOT_SLOTS]{};
    /// Over hot spots: the system's hand, else the theme's hand cursor.
    HCURSOR m_hCursor;
    /// Drawn by "<hbmp>"; belongs to whoever sets it.
    HBITMAP m_hHeaderBitmap = nullptr;
    /// Index of the markup button pressed last, -1 for none; the parent reads it on BN_CLICKED.
    int m_nPressedButton = -1;
    /// Every drawn word of the last layout as a text element.
    CPageDocument m_Page;
    /// Every word's rectangle of the last layout (page coordinates), by word index.
    CRectArray m_WordRects;
    /// Selected words' background and text; from the theme.
    COLORREF m_crSelBack;
    COLORREF m_crSelText;
    /// The selected words of the last layout, joined with " ".
    CString m_strSelection;
    BOOL m_bSelectable = FALSE;
    /// Where the selection drag started, in page coordinates.
    POINT m_ptAnchor{0, 0};
    /// Word indices of the selection.
    CMyDWordArray m_Selected;
    BOOL m_bLeftLine = FALSE;
    /// Colours are still to be adapted to a dark background at the first paint (Metro looks).
    BOOL m_bAdjustColours;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnCopySelection();
    DECLARE_MESSAGE_MAP()

private:
    /// The first of the active hot spots that holds the page point; -1 for none.
    int HitTestHotSpot(POINT ptPage) const;
    /// Moves the view to a scroll position within 0..m_nScrollMax; FALSE when it stays.
    BOOL ScrollTo(int nPos);
};
