#pragma once

// The markup text control: headings, explanations and hints in dialogs and pages, written in a
// small line-oriented markup (bold, underline, strike-out, two larger sizes, tag colours, a marker,
// badges, coloured boxes, three small icons, rules, full and half line breaks, a tab position,
// right-aligned line ends and links), with an optional leading icon and previous/next buttons.
//
// A click on a link, or anywhere when the text has no link, posts WM_COMMAND(id, 0) to the parent;
// so does each step of a held previous/next button (m_nArrow tells which) and Enter or Down while
// m_bFocusRect is set. A link with an entry in m_LinkMenus opens that menu instead. Tag names are
// matched without regard to case; an unknown tag is drawn as the text it is, and "<lt>" (the
// escape of EscapeMarkup) as "<". The tab position counts within the text area's width. Hit tests use the
// rectangles of the last layout or paint. BS_RIGHT aligns the text block, the buttons and link
// menus to the right.

#include "framework/base/rect_array.h"
#include "framework/controls/hook_button.h"
#include "framework/controls/new_bitmap_x.h"
#include "platform/mfc/mfc.h"

/// The tags of the markup by their index in the tag table; 0 is a word.
enum HtmlTextTag : int {
    HTML_TAG_WORD = 0,
    HTML_TAG_BOLD,
    HTML_TAG_BOLD_END,
    HTML_TAG_UNDERLINE,
    HTML_TAG_UNDERLINE_END,
    HTML_TAG_LINK,
    HTML_TAG_LINK_END,
    HTML_TAG_BIG,
    HTML_TAG_BIG_END,
    HTML_TAG_BREAK,
    HTML_TAG_LINE,
    HTML_TAG_BLUE,
    HTML_TAG_BLUE_END,
    HTML_TAG_RED,
    HTML_TAG_RED_END,
    HTML_TAG_HEADING,
    HTML_TAG_HEADING_END,
    HTML_TAG_GREEN,
    HTML_TAG_GREEN_END,
    HTML_TAG_BOX_BLUE,
    HTML_TAG_BOX_GREEN,
    HTML_TAG_BOX_YELLOW,
    HTML_TAG_BOX_RED,
    HTML_TAG_BOX_WHITE,
    HTML_TAG_RIGHT,
    HTML_TAG_GRAY_LINE,
    HTML_TAG_ICON_VIEW,
    HTML_TAG_ICON_GEAR,
    HTML_TAG_ICON_TABLET,
    HTML_TAG_GRAY,
    HTML_TAG_GRAY_END,
    HTML_TAG_MARK,
    HTML_TAG_MARK_END,
    HTML_TAG_TAB,
    HTML_TAG_HALF_BREAK,
    HTML_TAG_ORANGE,
    HTML_TAG_ORANGE_END,
    HTML_TAG_SIGN,
    HTML_TAG_SIGN_END,
    HTML_TAG_LIGHT_GRAY,
    HTML_TAG_LIGHT_GRAY_END,
    HTML_TAG_STRIKE,
    HTML_TAG_STRIKE_END,
    /// MARKUP_LESS_THAN_TAG: NextToken hands it back as the word "<".
    HTML_TAG_LESS_THAN,
    HTML_TAG_COUNT
};

/// What Layout does besides measuring.
enum HtmlTextLayoutMode : int {
    HTML_LAYOUT_DRAW = 0,         ///< draws; returns the height
    HTML_LAYOUT_MEASURE = 1,      ///< returns the height
    HTML_LAYOUT_MEASURE_WIDTH = 2 ///< returns the width
};

/// An owner-drawn button that shows its window text as markup.
class CHtmlTextCtrl : public HookButton {
    DECLARE_DYNCREATE(CHtmlTextCtrl)

public:
    /// The fields below with the theme's colours and heading size of the moment.
    CHtmlTextCtrl();
    CHtmlTextCtrl(const CHtmlTextCtrl&) = delete;
    CHtmlTextCtrl& operator=(const CHtmlTextCtrl&) = delete;

    /// Takes the next token off the front of strRest: a word (tag HTML_TAG_WORD) with at most one
    /// trailing blank, a blank of a run of blanks, or a tag "<...>". A "<" followed by a blank is a
    /// word of its own, the blank dropped; an unknown tag is a word as written. FALSE when strRest
    /// is empty.
    static BOOL NextToken(CString& strToken, CString& strRest, int& nTag);

    /// Lays out the text (the window text when pszText is empty) in rect: draws in
    /// HTML_LAYOUT_DRAW, only measures otherwise. Returns the width for HTML_LAYOUT_MEASURE_WIDTH,
    /// else the height; both land in m_nMeasuredWidth and m_nMeasuredHeight, and m_LinkRects and
    /// m_nLineHeight are rebuilt.
    int Layout(CDC* pDC, int nMode, const char* pszText, RECT rect);
    /// The link under the point, -1 for none. A link that wraps is hit on each of its lines: the
    /// first from its start to the right edge, the middle ones across, the last up to its end.
    int HitTestLink(POINT pt) const;
    /// FALSE and an empty rectangle for an index outside the links.
    BOOL GetLinkRect(int nIndex, RECT* pRect) const;
    /// The whole control into a DC: background, leading icon, buttons, text, border, focus.
    void PaintContent(CDC* pDC, BOOL bFocused, RECT rect);
    /// The paint of a transparent background, straight into the item's DC after the parent
    /// painted under the control.
    void PaintDirect(LPDRAWITEMSTRUCT lpDrawItemStruct);
    /// The previous and next buttons side by side from (x, y), their rectangles recorded; nothing
    /// when the images are missing.
    void DrawArrows(CDC* pDC, CImageList* pImages, int x, int y);
    /// One step of a held button: the button under the point becomes m_nArrow and, when there is
    /// one, the command is posted.
    void OnArrowRepeat(POINT pt);
    /// One coloured box of the palette at a token position; a palette index above 7 is white.
    static void DrawColourBox(CDC* pDC, UINT nPalette, POINT pt);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// The background m_TagIcons were coloured for; starts as the initial background.
    COLORREF m_crTagIconsBg = RGB(0xFF, 0xFF, 0xFF);
    CNewImageList m_TagIcons;
    /// Base font; an empty face becomes the 9-point dialog font at the first layout.
    LOGFONT m_LogFont {};
    CNewImageList m_IconList;
    int m_nIconIndex = -1;
    /// Bitmap of the leading-icon images; 0 none.
    UINT m_nIconStrip = 0;
    int m_nIconSize = 32;
    BOOL m_bAutoIconSize = FALSE;
    COLORREF m_crBorder = RGB(0xE6, 0xE6, 0xE6);
    /// TRANSPARENT_BACKGROUND lets the parent paint the background.
    COLORREF m_crBackground = RGB(0xFF, 0xFF, 0xFF);
    /// Normal text, also what every closing colour tag returns to.
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBlue;
    /// "<blue>" in a disabled control whose text has no link.
    COLORREF m_crBlueDisabled;
    COLORREF m_crRed;
    COLORREF m_crGreen = RGB(0x00, 0x64, 0x00);
    /// "<gray>", and the links of a disabled control.
    COLORREF m_crGray = RGB(0xC0, 0xC0, 0xC0);
    COLORREF m_crLink;
    COLORREF m_crLine;
    COLORREF m_crMark = RGB(0xFF, 0xDC, 0x78);
    COLORREF m_crOrange = RGB(0xC8, 0x64, 0x28);
    COLORREF m_crLightGray = RGB(0xE6, 0xE6, 0xE6);
    /// One rectangle per link in text order, client coordinates.
    CRectArray m_LinkRects;
    int m_nLineHeight = 10;
    /// Over links and buttons.
    HCURSOR m_hCursor;
    /// Deletes the object in PostNcDestroy; set for heap objects made by the dialog conversion.
    BOOL m_bAutoDelete = FALSE;
    /// Text height measured for m_strCachedText; 0 unknown.
    int m_nCachedHeight = 0;
    CString m_strCachedText;
    BOOL m_bAlignBottom = FALSE;
    BOOL m_bCenterVert = FALSE;
    /// Background from m_crBackground at the top to white at the bottom.
    BOOL m_bGradient = FALSE;
    /// The link under the last press, then under the release.
    int m_nPressedLink = -1;
    /// Left and right text margin in pixels.
    int m_nMargin = 4;
    BOOL m_bCenterHorz = FALSE;
    /// Draws the focus rectangle; Enter and Down click the control.
    BOOL m_bFocusRect = FALSE;
    BOOL m_bBorder = FALSE;
    /// Tenths of a point.
    int m_nHeadingSize;
    int m_nBigSize = 100;
    /// Vertical place of the leading icon and the buttons: ICON_ALIGN_CENTER, ICON_ALIGN_BOTTOM or
    /// neither for the top.
    UINT m_nIconAlign = ICON_ALIGN_CENTER;
    /// Menu resource per link index; 0 or a missing entry means no menu.
    CUIntArray m_LinkMenus;
    /// Receives the commands of link menus; null means the parent.
    CWnd* m_pMenuOwner = nullptr;
    CNewImageList m_ArrowImages;
    CNewImageList m_ArrowImagesDisabled;
    BOOL m_bShowArrows = FALSE;
    /// The buttons react and show their enabled images.
    BOOL m_bArrowsEnabled = TRUE;
    /// Previous and next button of the last paint.
    CRectArray m_ArrowRects;
    /// The button at the last press or repeat step: 0 previous, 1 next, -1 none.
    int m_nArrow = -1;
    COLORREF m_crArrow;
    /// The size the buttons were last drawn at.
    int m_nArrowSize = 32;
    BOOL m_bCaptured = FALSE;
    UINT_PTR m_nRepeatTimer = 0;
    /// 0 idle, 1 waiting for the keyboard delay, 2 repeating.
    int m_nRepeatPhase = 0;
    BOOL m_bRepeating = FALSE;
    BOOL m_bUnderlineLinks = TRUE;
    /// "<tab>" position from the left edge of the text area, in pixels.
    int m_nTabPos = 0;
    /// Image size of the buttons, set at each paint.
    int m_nArrowImageSize = 32;
    /// Clicks take the button's default path, and the focus shows as a band.
    BYTE m_bButtonMode = 0;
    int m_nMeasuredWidth = 0;
    int m_nMeasuredHeight = 0;
    /// Room of the focus band around the text (left, top, right, bottom) in pixels.
    RECT m_rcFocusPad;
    /// Shrinks the heading size until a heading fits the control height, down to 8 points.
    BYTE m_bShrinkHeading = 0;

    /// Bits of m_nIconAlign.
    static constexpr UINT ICON_ALIGN_CENTER = 4;
    static constexpr UINT ICON_ALIGN_BOTTOM = 8;

protected:
    void PostNcDestroy() override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    /// PaintContent and, with bDirect, PaintDirect: they differ in a few steps only.
    void Paint(CDC* pDC, BOOL bFocused, CRect rect, bool bDirect);
    /// The heading size after shrinking it to the height, in tenths of a point.
    int ShrunkHeadingSize(int nHeight) const;
    BOOL IsRightAligned() const;
    /// Asks the parent to paint its background under the control.
    void PaintParentBackground();
    void PostCommand();
    void StopRepeat();
    void ShowLinkMenu(int nLink);
};
