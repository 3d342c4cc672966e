/*
 * Turns the left bar's template into its themed form and paints it. At WM_INITDIALOG the base
 * handling runs first. FindMarkerItems then reads and hides the marker items and finds the
 * "<group>" item, which is subclassed as the group panel. ConvertItems hands the remaining items
 * to ConvertDialogControls with colours that match the painted background. OnSize fits the group
 * panel into the height left above the bottom band. Every paint goes through DrawBackground, from
 * WM_ERASEBKGND or from a control's UM_PAINTPARENTBG, and ends in DrawLogo, which records
 * m_rcLogo; the mouse handlers hit-test against it, so the logo acts as a link only once it has
 * been painted.
 */
#include "framework/ui/new_dialog_bar.h"

#include <algorithm>

#include "framework/base/dpi_scaling.h"
#include "framework/base/uni_app_config.h"
#include "framework/base/x_font.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/hand_cursor.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/control_convert_context.h"
#include "resources/resource.h"

namespace {

/// Sizes at 96 DPI.
constexpr int kBottomMargin = 15;
// Scaled with ScaleForDpi at each paint, so the band keeps its size relative to the screen's DPI.
constexpr int kBottomBandHeight = 60;
/// Room the panel leaves for the bottom band and the logo.
constexpr int kBottomBandRoom = 70;
// Kept on both sides: the logo is never wider than the client width less two margins.
constexpr int kLogoMargin = 15;
// Width and height of the ellipse that rounds each region's corners; not scaled.
constexpr int kCorner = 5;
/// The dialog font of a bar without one, in tenths of a point.
constexpr int kFallbackFontSize = 90;
/// The dialog font's height at 96 DPI, used above it.
constexpr int kDesignTextHeight = 15;
// Above this DPI the text height is scaled from kDesignTextHeight instead of being measured.
constexpr int kDesignDpi = 96;
// Values of m_nLogoAlign; any value other than these two centres the logo.
constexpr int kLogoAlignLeft = 0;
constexpr int kLogoAlignRight = 2;
/// Edition 0 is the maker's own; others get the partner logo in place of the built-in one.
constexpr int kOwnEdition = 0;

} // namespace

IMPLEMENT_DYNAMIC(CNewDialogBar, CDialogBar)

BEGIN_MESSAGE_MAP(CNewDialogBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CNewDialogBar::OnInitDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(UM_PAINTPARENTBG, &CNewDialogBar::OnPaintParentBackground)
END_MESSAGE_MAP()

CNewDialogBar::CNewDialogBar()
    : m_crRegionBack(GetThemeColor(THEME_COLOR_LEFT_BAR_REGION_BACKGROUND)),
      m_crBottomBand(GetThemeColor(THEME_COLOR_LEFT_BAR_BOTTOM_BAND)),
      m_crTopBand(GetThemeColor(THEME_COLOR_LEFT_BAR_TOP_BAND)),
      m_crBack(GetThemeColor(THEME_COLOR_LEFT_BAR_BACKGROUND)), m_crLine(GetThemeColor(THEME_COLOR_LEFT_BAR_LINE)),
      m_hHandCursor(LoadHandCursor()), m_nBottomMargin(kBottomMargin)
{
}

BOOL CNewDialogBar::SetGroupMenu(UINT nMenuId)
{
    m_nGroupMenu = nMenuId;
    if (m_wndGroups.GetSafeHwnd() == nullptr)
        return FALSE;
    m_wndGroups.LoadGroups(nMenuId, this);
    // Redrawn at once, without erasing, so the new groups show before the caller goes on.
    m_wndGroups.Invalidate(FALSE);
    m_wndGroups.UpdateWindow();
    return TRUE;
}

void CNewDialogBar::OnLanguageChanged() {}

LRESULT CNewDialogBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CDialogBar::HandleInitDialog(wParam, lParam);
    // Reset so that a template without a "<group>" item leaves 0 and nothing is subclassed.
    m_nGroupItemId = 0;
    FindMarkerItems();
    // The panel takes the bar's plain background only when subclassing succeeds; after a failed
    // subclass m_wndGroups has no window, which SetGroupMenu and OnSize check.
    if (m_nGroupItemId != 0 && m_wndGroups.SubclassDlgItem(static_cast<UINT>(m_nGroupItemId), this))
        m_wndGroups.m_crBack = m_crBack;
    // Comes after the marker scan because the conversion context needs the collected regions.
    ConvertItems();
    return lResult;
}

// Each child's rectangle is taken in bar client coordinates. A "<group>" button loses its caption,
// and when several match the last one found wins. Each region marker appends one rectangle, and
// the top band's height is the top edge of its marker.
void CNewDialogBar::FindMarkerItems()
{
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CRect rc;
        pChild->GetWindowRect(&rc);
        ScreenToClient(&rc);
        const int nId = pChild->GetDlgCtrlID();
        // Class names longer than 15 characters are cut off, which still leaves "Button" whole for
        // the comparison.
        char szClass[16] = {};
        ::GetClassNameA(pChild->m_hWnd, szClass, sizeof szClass);
        CString strCaption;
        pChild->GetWindowText(strCaption);
        if (CString(szClass).CompareNoCase("Button") == 0 && strCaption.Left(7).CompareNoCase("<group>") == 0) {
            pChild->SetWindowText("");
            m_rcGroup = rc;
            m_nGroupItemId = nId;
        } else if (nId == IDC_CONTENT_PANEL || nId == IDC_LEFT_BAR_REGION) {
            m_Regions.Add(rc);
            pChild->ShowWindow(SW_HIDE);
        } else if (nId == IDC_LEFT_BAR_TOP_BAND) {
            m_nTopBand = rc.top;
            pChild->ShowWindow(SW_HIDE);
        }
    }
}

// The font is the bar's own, else a 9-point UI font in the dialog face, else the logical font
// GetDialogLogFont gives. fallback must live until GetLogFont has read it, so it is declared at
// method level.
void CNewDialogBar::ConvertItems()
{
    LOGFONT lf {};
    CXFont fallback;
    CFont* pFont = GetFont();
    if (pFont == nullptr && fallback.CreateUiFont(kFallbackFontSize, GetDialogFontName()))
        pFont = &fallback;
    if (pFont != nullptr)
        pFont->GetLogFont(&lf);
    else
        GetDialogLogFont(lf, kFallbackFontSize);
    // The Polish translations need the Central European letters in whatever face the bar has.
    CXFont font;
    font.CreateUiFontIndirect(&lf);
    font.GetLogFont(&lf);

    CWindowDC dc(this);
    int nTextHeight = 0;
    const int nDpi = dc.GetDeviceCaps(LOGPIXELSX);
    // Example: at 120 DPI the height is 15 * 120 / 96 = 18. At 96 DPI or less it is the measured
    // tmHeight of the font.
    if (nDpi > kDesignDpi) {
        nTextHeight = kDesignTextHeight * nDpi / kDesignDpi;
    } else {
        CFont* pOld = dc.SelectObject(&font);
        TEXTMETRIC tm {};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        nTextHeight = tm.tmHeight;
    }

    // The body colour is the regions' fill and the band colour is the background around them, as
    // DrawBackground paints them, so converted controls match what lies under them. m_pFont points
    // at the local lf, which lasts only until this method returns.
    ControlConvertContext context;
    context.Reset();
    context.m_Regions.Append(m_Regions);
    context.m_BodyColor = m_crBack;
    context.m_BodyTextColor = GetThemeColor(THEME_COLOR_DIALOG_TEXT);
    context.m_BandColor = m_crRegionBack;
    context.m_BandTextColor = GetThemeColor(THEME_COLOR_DIALOG_TEXT);
    context.m_TitleColor = GetThemeColor(THEME_COLOR_TITLE);
    context.m_TitleTextColor = GetThemeColor(THEME_COLOR_TITLE_TEXT);
    context.m_ConvertButtons = TRUE;
    context.m_ConvertLists = TRUE;
    context.m_ConvertCombos = TRUE;
    context.m_IsPage = FALSE;
    context.m_pFont = &lf;
    context.m_TextHeight = nTextHeight;
    ConvertDialogControls(this, &context);
}

void CNewDialogBar::OnSize(UINT nType, int cx, int cy)
{
    CDialogBar::OnSize(nType, cx, cy);
    // The panel gets the height between its top and the bottom band's room. Example: with cy 600,
    // top 200 and 96 DPI, the space is 600 - 200 - 70 = 330, so content of 400 is shown compact at
    // 330 and content of 250 at its own 250.
    m_nBottomMargin = ScaleForDpi(kBottomMargin);
    if (m_wndGroups.GetSafeHwnd() != nullptr) {
        const int nSpace = cy - m_rcGroup.top - (m_bBottomBand ? ScaleForDpi(kBottomBandRoom) : 0);
        const int nContent = m_wndGroups.GetContentHeight();
        m_wndGroups.m_bCompact = nContent > nSpace;
        // A hidden panel is moved without redrawing.
        const UINT nRedraw = m_wndGroups.IsWindowVisible() ? 0 : SWP_NOREDRAW;
        m_wndGroups.SetWindowPos(nullptr, m_rcGroup.left, m_rcGroup.top, m_rcGroup.Width(),
                                 std::min(nSpace, nContent), SWP_NOZORDER | SWP_NOACTIVATE | nRedraw);
    }
    // The whole bar is repainted because the bottom band and the logo are placed from its bottom
    // edge.
    Invalidate();
    UpdateWindow();
}

void CNewDialogBar::OnDestroy()
{
    m_Logo.DeleteObject();
    CDialogBar::OnDestroy();
}

BOOL CNewDialogBar::OnEraseBkgnd(CDC* pDC)
{
    // TRUE tells Windows the background is erased, so the default erase does not paint over it.
    DrawBackground(pDC, CRect());
    return TRUE;
}

LRESULT CNewDialogBar::OnPaintParentBackground(WPARAM /*wParam*/, LPARAM lParam)
{
    if (lParam == 0)
        return 0;
    // The client DC: a window DC would shift client coordinates by the bar's border.
    CClientDC dc(this);
    DrawBackground(&dc, *reinterpret_cast<const RECT*>(lParam));
    return 0;
}

void CNewDialogBar::DrawBackground(CDC* pDC, RECT rcClip)
{
    // Made before the saver, so that the DC lets go of them before they are deleted.
    CPen line(PS_SOLID, 1, m_crLine);
    CBrush fill(m_crBack);
    CDCStateSaver saver(pDC);
    // An empty clip leaves the whole client area drawable.
    if (!::IsRectEmpty(&rcClip))
        pDC->IntersectClipRect(&rcClip);
    CRect rc;
    GetClientRect(&rc);
    // Without regions the whole bar is m_crBack. With regions the area around them is
    // m_crRegionBack, and each region is a rounded rectangle filled with m_crBack and framed in
    // m_crLine by the pen and brush selected next.
    pDC->FillSolidRect(&rc, m_Regions.GetSize() == 0 ? m_crBack : m_crRegionBack);
    pDC->SelectObject(&line);
    pDC->SelectObject(&fill);
    for (INT_PTR i = 0; i < m_Regions.GetSize(); ++i)
        pDC->RoundRect(&m_Regions.GetRect(i), CPoint(kCorner, kCorner));
    // The line lies on the last pixel column; the bands below stop one pixel short of it so they
    // do not cover it.
    if (m_bRightLine) {
        pDC->MoveTo(rc.right - 1, rc.top);
        pDC->LineTo(rc.right - 1, rc.bottom);
    }
    if (m_bBottomBand) {
        const int nTop = rc.bottom - ScaleForDpi(kBottomBandHeight);
        pDC->FillSolidRect(rc.left, nTop, rc.Width() - 1, rc.bottom - nTop, m_crBottomBand);
        pDC->MoveTo(rc.left, nTop);
        pDC->LineTo(rc.right - 1, nTop);
    }
    if (m_nTopBand > 0) {
        // The top band covers rows 0 to m_nTopBand - 1, and its line sits on the last of them.
        pDC->FillSolidRect(rc.left, rc.top, rc.Width() - 1, m_nTopBand, m_crTopBand);
        pDC->MoveTo(rc.left, rc.top + m_nTopBand - 1);
        pDC->LineTo(rc.right - 1, rc.top + m_nTopBand - 1);
    }
    // Drawn last so the logo lies over the bands.
    DrawLogo(pDC, rc);
}

void CNewDialogBar::DrawLogo(CDC* pDC, const CRect& rcClient)
{
    UINT nLogo = GetThemeResourceId(THEME_RES_LEFT_BAR_LOGO);
    // A theme without a logo draws nothing and leaves m_rcLogo as it was.
    if (nLogo == 0)
        return;
    if (nLogo == IDB_LEFT_BAR_LOGO && GetAppConfig().m_nEdition != kOwnEdition)
        nLogo = IDB_LEFT_BAR_PARTNER_LOGO;
    // Loaded once: the id chosen above counts only for that first load, until OnDestroy deletes
    // the bitmap.
    if (m_Logo.GetSafeHandle() == nullptr) {
        CUIntArray ids;
        ids.Add(nLogo);
        if (!m_Logo.LoadStrip(ids))
            return;
    }
    const CSize size = m_Logo.GetSize();
    // Example at 96 DPI: a 200 x 50 bitmap in a 180-wide client gets min(200, 180 - 30) = 150
    // pixels of width.
    const int nWidth = std::min(ScaleForDpi(size.cx), rcClient.Width() - ScaleForDpi(kLogoMargin + kLogoMargin));
    const int nHeight = std::min(ScaleForDpi(size.cy), rcClient.Height() - m_nBottomMargin);
    int x;
    // Right alignment never starts left of the client, and centring clamps at 0.
    if (m_nLogoAlign == kLogoAlignLeft)
        x = rcClient.left + ScaleForDpi(kLogoMargin);
    else if (m_nLogoAlign == kLogoAlignRight)
        x = std::max(rcClient.right - ScaleForDpi(kLogoMargin) - nWidth, static_cast<int>(rcClient.left));
    else
        x = std::max(rcClient.left + (rcClient.Width() - nWidth) / 2, 0);
    const int y = rcClient.bottom - m_nBottomMargin - nHeight;
    // Kept for the mouse handlers' hit tests.
    m_rcLogo.SetRect(x, y, x + nWidth, y + nHeight);
    m_Logo.StretchDrawTransparent(pDC, m_rcLogo.left, m_rcLogo.top, m_rcLogo.right, m_rcLogo.bottom);
}

void CNewDialogBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // Over the logo only the hand cursor is set, and the base handler is skipped.
    if (m_rcLogo.PtInRect(point) && m_hHandCursor != nullptr) {
        ::SetCursor(m_hHandCursor);
        return;
    }
    CDialogBar::OnMouseMove(nFlags, point);
}

void CNewDialogBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_rcLogo.PtInRect(point)) {
        CDialogBar::OnLButtonDown(nFlags, point);
        return;
    }
    if (m_hHandCursor != nullptr)
        ::SetCursor(m_hHandCursor);
    // The theme's command, else ID_OSTREVI, which the main frame maps to its home page; it is
    // posted, so it runs after the click has been handled.
    const UINT nCommand = GetThemeResourceId(THEME_RES_LOGO_COMMAND);
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr)
        pMain->PostMessage(WM_COMMAND, nCommand != 0 ? nCommand : ID_OSTREVI, 0);
}

void CNewDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL /*bDisableIfNoHndler*/)
{
    UpdateDialogControls(pTarget, FALSE);
}
