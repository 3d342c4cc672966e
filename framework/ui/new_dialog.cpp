/*
 * Base dialog that themes its template at init. It can dim the owner, subclasses single-line
 * edits, translates the title and captions, and widens short captions. It reads marker controls as
 * geometry: a content panel, a help pane, a split line and unnamed white-frame statics, hiding all
 * but the pane. RunConversion passes these regions, the theme colours and the font to
 * ConvertDialogControls. Background painting, owner-drawn statics and control colours all use the
 * regions to tell the header-coloured band from the body. The help pane shows text loaded for the
 * focused control's id and collapses or expands through a flag all dialogs share.
 */
#include "framework/ui/new_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/base/dpi_scaling.h"
#include "framework/base/fill_gradient_rect.h"
#include "framework/base/ui_language.h"
#include "framework/controls/bitmap_dc.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/dark_wnd.h"
#include "framework/controls/dc_state_saver.h"
#include "framework/controls/draw_markup_label.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/single_line_edit.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/control_convert_context.h"
#include "framework/ui/dialog_setup.h"
#include "framework/ui/forward_app_message.h"
#include "framework/ui/help_pane_width.h"
#include "resources/resource.h"

// Shared by every dialog: flipped by a click on any help pane and applied to each dialog's pane
// when it initialises.
BOOL g_HelpPaneExpanded = TRUE;

namespace {

/// Id -1 of template items, in the 16 bits that both template forms keep.
constexpr WORD wUnnamedId = 0xFFFF;

constexpr int nBaseDpi = DIALOG_BASE_DPI;
/// The dialog font's text height and character width at 96 DPI, which larger screens scale.
constexpr int nBaseTextHeight = 15;
constexpr int nBaseCharWidth = 6;
constexpr int nBitmapRescaleDpi = DIALOG_BITMAP_RESCALE_DPI;
constexpr int nDialogFontSize = DIALOG_FONT_SIZE;
constexpr int nPanelInset = 8;
constexpr int nPanelCorner = 10;
constexpr int nRegionCorner = 5;
constexpr int nCollapsedPaneWidth = 20;
constexpr UINT nFirstHelpId = 1000;
constexpr UINT nLastHelpId = 1999;
constexpr COLORREF crWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF crSplitLower = RGB(0xF0, 0xF0, 0xF0);
constexpr COLORREF crSplitLine = RGB(0xDF, 0xDF, 0xDF);
constexpr COLORREF crErrorBackground = RGB(0xFF, 0xD6, 0xD6);
constexpr COLORREF crFocusedDesignText = RGB(0x0A, 0x0A, 0x0A);
constexpr COLORREF crDesignText = RGB(0x3C, 0x3C, 0x3C);
/// Markup that takes no room, removed from a caption before it is measured.
constexpr const char* k_unmeasuredMarkup[] = {"<htext>", "<text>",  "<html>", "<line>", "<strong>",
                                               "</strong>", "</big>", "<link>", "</link>"};

CString ClassNameOf(const CWnd* pWnd)
{
    char szClass[64] = {};
    ::GetClassNameA(pWnd->m_hWnd, szClass, sizeof szClass);
    return szClass;
}

/// The window rectangle of pChild in pParent's client coordinates.
CRect ChildRect(const CWnd* pChild, const CWnd* pParent)
{
    CRect rc;
    pChild->GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    return rc;
}

/// The LOGFONT of the dialog's font, or of a 9-point UI font when it has none.
LOGFONT DialogLogFont(const CWnd* pDialog)
{
    LOGFONT lf {};
    CFont* pFont = pDialog->GetFont();
    if (pFont == nullptr || pFont->GetLogFont(&lf) == 0)
        GetDialogLogFont(lf, nDialogFontSize);
    return lf;
}

} // namespace

// The row height is the larger of two sums: the icon or text height plus a quarter of the text
// height, and the padding plus text height plus that quarter plus external leading. Example with
// font 90, tmHeight 15, leading 0 and padding 4: max(16 + 3, 4 + 15 + 3) = 22.
int GetListRowHeight()
{
    // Font sizes in tenths of a point, and the row icons that go with them.
    constexpr int nDefaultListFontSize = 90;
    constexpr int nMediumListFontSize = 100;
    constexpr int nSmallRowIcon = 16;
    constexpr int nMediumRowIcon = 20;
    constexpr int nLargeRowIcon = 24;
    // A negative size means unset and is replaced in the shared ListFontSize itself.
    if (ListFontSize < 0)
        ListFontSize = nDefaultListFontSize;
    TEXTMETRIC tm {};
    GetFontTextMetrics(tm, ListFontSize, GetDialogFontName());
    const int nIconSize = ListFontSize <= nDefaultListFontSize  ? nSmallRowIcon
                          : ListFontSize <= nMediumListFontSize ? nMediumRowIcon
                                                                : nLargeRowIcon;
    const int nQuarter = tm.tmHeight / 4;
    return std::max(std::max(nIconSize, int(tm.tmHeight)) + nQuarter,
                    g_ListRowPadding + tm.tmHeight + nQuarter + tm.tmExternalLeading);
}

IMPLEMENT_DYNAMIC(CNewDialog, CDialog)

BEGIN_MESSAGE_MAP(CNewDialog, CDialog)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(UM_PAINTPARENTBG, &CNewDialog::OnPaintParentBackground)
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_HELP_PANE, &CNewDialog::OnHelpPaneClicked)
END_MESSAGE_MAP()

CNewDialog::CNewDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent),
      m_HeaderColor(GetThemeColor(THEME_COLOR_DIALOG_HEADER)),
      m_HeaderTextColor(GetThemeColor(THEME_COLOR_DIALOG_HEADER_TEXT)),
      m_BodyColor(GetThemeColor(THEME_COLOR_DIALOG_BACKGROUND)),
      m_FrameColor(GetThemeColor(THEME_COLOR_DIALOG_LINE)),
      m_BodyTextColor(GetThemeColor(THEME_COLOR_DIALOG_TEXT)),
      m_TitleColor(GetThemeColor(THEME_COLOR_TITLE)),
      m_TitleTextColor(GetThemeColor(THEME_COLOR_TITLE_TEXT)),
      m_Gradient(GetThemeMetric(THEME_METRIC_HEADER_GRADIENT) != 0),
      m_DimOwner(GetThemeMetric(THEME_METRIC_DIM_OWNER) != 0)
{
}

CNewDialog::CNewDialog()
    : m_HeaderColor(GetThemeColor(THEME_COLOR_DIALOG_HEADER)),
      m_HeaderTextColor(GetThemeColor(THEME_COLOR_DIALOG_TEXT)),
      m_BodyColor(GetThemeColor(THEME_COLOR_DIALOG_BACKGROUND)),
      m_FrameColor(GetThemeColor(THEME_COLOR_DIALOG_LINE)),
      m_BodyTextColor(GetThemeColor(THEME_COLOR_DIALOG_TEXT)),
      m_TitleColor(GetThemeColor(THEME_COLOR_TITLE)),
      m_TitleTextColor(GetThemeColor(THEME_COLOR_TITLE_TEXT)),
      m_Gradient(GetThemeMetric(THEME_METRIC_HEADER_GRADIENT) != 0),
      m_DimOwner(GetThemeMetric(THEME_METRIC_DIM_OWNER) != 0)
{
}

CNewDialog::~CNewDialog()
{
    // The children that showed these copies are gone by now.
    for (HBITMAP hBitmap : m_ScaledBitmaps)
        ::DeleteObject(hBitmap);
}

BOOL CNewDialog::IsInBand(POINT pt) const
{
    // With a content panel, everything outside it is band. Without one, points outside every
    // white-frame region are band. With neither, no point is.
    if (!m_ContentRect.IsRectEmpty())
        return !m_ContentRect.PtInRect(pt);
    return m_Regions.GetSize() > 0 && m_Regions.HitTest(pt) < 0;
}

BOOL CNewDialog::OnInitDialog()
{
    // Pages never dim the owner. m_bPushedOverlay tells OnDestroy to remove the overlay this
    // dialog pushed.
    if (m_DimOwner && !m_IsPage) {
        CDarkWndStack::Push(GetParent());
        // Kept even when the push failed: the stack then holds a window-less entry of ours.
        m_pDarkWnd = CDarkWndStack::GetTop();
        m_bPushedOverlay = TRUE;
    }
    if (m_SubclassEdits)
        SubclassSingleLineEdits();

    CDialog::OnInitDialog();

    const BOOL bTranslate = IsTranslationActive();
    if (bTranslate) {
        CString strTitle;
        GetWindowText(strTitle);
        SetWindowText(TranslateText(GetLanguageTable(), strTitle, GetCurrentLanguage()));
    }

    if (ChildrenTakeFrameworkFont()) {
        if (m_Font.CreateUiFont(nDialogFontSize, GetDialogFontName()))
            SetFont(&m_Font, FALSE);
    }

    // The font measured here is the dialog's, or the 9-point fallback. A Polish UI measures it
    // with the east-European charset.
    LOGFONT lf = DialogLogFont(this);
    if (IsPolishUi())
        lf.lfCharSet = EASTEUROPE_CHARSET;
    TEXTMETRIC tm {};
    {
        CFont font;
        font.CreateFontIndirect(&lf);
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(&font);
        dc.GetTextMetrics(&tm);
        // The DPI is never taken below the base, so scaling can only enlarge.
        m_Dpi = std::max(dc.GetDeviceCaps(LOGPIXELSX), nBaseDpi);
        dc.SelectObject(pOld);
    }
    // Above the base DPI, fixed sizes are scaled instead of measured. With a base of 96, at 144
    // DPI the height is 144 * 15 / 96 = 22 and the width is 9.
    if (m_Dpi > nBaseDpi) {
        m_TextHeight = m_Dpi * nBaseTextHeight / nBaseDpi;
        m_CharWidth = m_Dpi * nBaseCharWidth / nBaseDpi;
    } else {
        m_TextHeight = tm.tmHeight;
        m_CharWidth = tm.tmAveCharWidth;
    }

    // ReadMarkers must come first: it fills m_ContentRect and m_Regions, which RunConversion hands
    // on.
    ReadMarkers(bTranslate, tm);
    RunConversion(lf);

    // The gradient is drawn only around a content panel, so without one it is switched off.
    if (m_ContentRect.IsRectEmpty())
        m_Gradient = FALSE;
    m_Initialized = TRUE;
    // Data exchanges with framework controls take effect only now that the controls exist.
    UpdateData(FALSE);
    if (m_HasHelpPane)
        ApplyHelpPaneState();
    // Brought above the dark overlay pushed for the owner.
    if (m_DimOwner && !m_IsPage)
        BringWindowToTop();
    return TRUE;
}

void CNewDialog::SubclassSingleLineEdits()
{
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char szClass[16] = {};
        if (::GetClassNameA(hChild, szClass, sizeof szClass) == 0 || CString(szClass).CompareNoCase("Edit") != 0 ||
            (::GetWindowLongA(hChild, GWL_STYLE) & ES_MULTILINE) != 0)
            continue;
        auto pEdit = std::make_unique<SingleLineEdit>();
        pEdit->m_bAutoDelete = TRUE;
        // An edit that already has an object of its own keeps it.
        if (pEdit->SubclassWindow(hChild))
            pEdit.release();
    }
}

UINT CNewDialog::GetErrorCtrlId() const
{
    return m_ErrorCtrlId;
}

void CNewDialog::ReadMarkers(BOOL bTranslate, const TEXTMETRIC& tm)
{
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetNextWindow()) {
        // The framework font, when one was created, goes to every child.
        if (m_Font.GetSafeHandle() != nullptr)
            pChild->SetFont(&m_Font, FALSE);
        const int nID = pChild->GetDlgCtrlID();
        // The panel marker only marks geometry: its client rectangle in dialog coordinates becomes
        // m_ContentRect and the control is hidden.
        if (nID == IDC_CONTENT_PANEL) {
            CRect rc;
            pChild->GetClientRect(&rc);
            pChild->MapWindowPoints(this, &rc);
            m_ContentRect = rc;
            pChild->ShowWindow(SW_HIDE);
        } else if (nID == IDC_HELP_PANE && m_HelpPane.SubclassDlgItem(IDC_HELP_PANE, this)) {
            CString strText;
            m_HelpPane.GetWindowText(strText);
            // The <help> marker is removed. Any text that is left makes the pane fixed, so
            // OnCommand never replaces it on focus changes.
            if (strText.Replace("<help>", "") > 0)
                m_HelpPane.SetWindowText(strText);
            m_FixedHelpText = !strText.IsEmpty();
            m_HasHelpPane = TRUE;
            CRect rcPane, rcDialog;
            m_HelpPane.GetWindowRect(&rcPane);
            GetWindowRect(&rcDialog);
            // Both widths from the template are kept for ApplyHelpPaneWidth.
            m_HelpPaneWidth = rcPane.Width();
            m_DialogWidth = rcDialog.Width();
        } else if (nID == IDC_SPLIT_LINE) {
            const CRect rc = ChildRect(pChild, this);
            pChild->ShowWindow(SW_HIDE);
            // The split area spans the full client width, from the marker's top to the client
            // bottom.
            GetClientRect(&m_SplitRect);
            m_SplitRect.top = rc.top;
        }

        const CRect rcChild = ChildRect(pChild, this);
        const CString strClass = ClassNameOf(pChild);
        const DWORD dwStyle = pChild->GetStyle();
        CString strCaption;
        pChild->GetWindowText(strCaption);
        const BOOL bCheckBox = strClass.CompareNoCase("button") == 0 &&
                               ((dwStyle & BS_TYPEMASK) == BS_CHECKBOX || (dwStyle & BS_TYPEMASK) == BS_AUTOCHECKBOX);
        const BOOL bEditOrCombo = strClass.CompareNoCase("edit") == 0 || strClass.CompareNoCase("ComboBox") == 0;
        if (bTranslate)
            strCaption = TranslateText(GetLanguageTable(), strCaption, GetCurrentLanguage());

        // Only controls of a non-page dialog that are under 1.75 text lines high (28 pixels for
        // tmHeight 16) are widened, and only check boxes or captioned controls that are neither
        // edits nor combo boxes.
        if (!m_IsPage && rcChild.Height() < tm.tmHeight * 7 / 4 && (bCheckBox || !strCaption.IsEmpty()) && !bEditOrCombo)
            FitCaption(pChild, strCaption, bCheckBox, tm);
        // Edit and combo text is content, so it is not translated.
        if (bTranslate && !bEditOrCombo)
            pChild->SetWindowText(strCaption);

        if (strClass.CompareNoCase("Static") == 0) {
            // Unnamed white frames become band regions and are hidden. Comparing the low 16 bits
            // lets id -1 match in either template form.
            if ((dwStyle & SS_TYPEMASK) == SS_WHITEFRAME && static_cast<WORD>(nID) == wUnnamedId) {
                m_Regions.Add(rcChild);
                pChild->ShowWindow(SW_HIDE);
            } else if ((dwStyle & SS_TYPEMASK) == SS_BITMAP && m_Dpi > nBitmapRescaleDpi) {
                RescaleBitmapStatic(pChild);
            }
        }
    }
}

void CNewDialog::FitCaption(CWnd* pChild, const CString& strCaption, BOOL bCheckBox, const TEXTMETRIC& tm)
{
    CString strMeasured = strCaption;
    for (const char* pszMarkup : k_unmeasuredMarkup)
        strMeasured.Replace(pszMarkup, "");
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    int nNeeded = 0;
    if (!strCaption.IsEmpty())
        nNeeded = dc.GetTextExtent(strMeasured).cx + dc.GetTextExtent("0").cx;
    dc.SelectObject(pOld);
    if (bCheckBox) {
        nNeeded += tm.tmHeight;
        if (!strCaption.IsEmpty())
            nNeeded += 2 * tm.tmAveCharWidth;
    }
    const CRect rc = ChildRect(pChild, this);
    // Controls are only widened, never narrowed, and keep their position and height.
    if (rc.Width() < nNeeded)
        pChild->SetWindowPos(nullptr, rc.left, rc.top, nNeeded, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNewDialog::RescaleBitmapStatic(CWnd* pStatic)
{
    // Kept so the destructor can delete the scaled copy.
    if (HBITMAP hShown = ScaleBitmapStaticForDpi(pStatic, m_Dpi); hShown != nullptr)
        m_ScaledBitmaps.push_back(hShown);
}

BOOL CNewDialog::RunConversion(const LOGFONT& lf)
{
    ControlConvertContext context;
    context.Reset();
    // The content panel goes first, then the white-frame regions.
    if (!m_ContentRect.IsRectEmpty())
        context.m_Regions.Add(m_ContentRect);
    context.m_Regions.Append(m_Regions);
    context.m_BodyColor = m_BodyColor;
    context.m_BodyTextColor = m_BodyTextColor;
    // The band takes the header colours.
    context.m_BandColor = m_HeaderColor;
    context.m_BandTextColor = m_HeaderTextColor;
    context.m_TitleColor = m_TitleColor;
    context.m_TitleTextColor = m_TitleTextColor;
    context.m_FrameColor = m_FrameColor;
    context.m_ConvertButtons = m_ConvertButtons;
    context.m_ConvertLists = m_ConvertLists;
    context.m_ConvertCombos = m_ConvertCombos;
    context.m_IsPage = m_IsPage;
    context.m_pListCtrlId = &m_ListCtrlId;
    // The context points at this local LOGFONT copy, which lives only for this call, and at the
    // member m_ListCtrlId.
    LOGFONT lfContext = lf;
    context.m_pFont = &lfContext;
    context.m_TextHeight = m_TextHeight;
    return ConvertDialogControls(this, &context);
}

void CNewDialog::ApplyHelpPaneState()
{
    if (m_HelpPane.m_hWnd == nullptr)
        return;
    // The collapsed width is 20 pixels scaled for DPI. The dialog and pane widths are the ones
    // read at init.
    ApplyHelpPaneWidth(this, m_HelpPane, !g_HelpPaneExpanded, m_DialogWidth, m_HelpPaneWidth,
                       ScaleSizeForDpi(nCollapsedPaneWidth, 0).cx);
}

void CNewDialog::OnHelpPaneClicked()
{
    // A link of the pane leaves it as it is; a derived dialog acts on it through OnCommand.
    if (m_HelpPane.m_nClickedHotSpot != 0)
        return;
    g_HelpPaneExpanded = !g_HelpPaneExpanded;
    ApplyHelpPaneState();
}

void CNewDialog::DrawBackground(CDC* pDC, CRect rcClip)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Made before the saver, so that the DC lets go of them before they are deleted.
    CPen pen(PS_SOLID, 1, m_FrameColor);
    CBrush brush(m_BodyColor);
    CDCStateSaver saved(pDC);
    // An empty rectangle means no extra clipping.
    if (!rcClip.IsRectEmpty())
        pDC->IntersectClipRect(&rcClip);
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);

    // Before the Metro style, the band is filled around the content panel, or the split is drawn
    // in two tones, or plain body colour is used. The Metro style draws the regions as rounded
    // body panels on the header colour instead.
    if (GetThemeMetric(THEME_METRIC_UI_STYLE) < THEME_UI_METRO) {
        if (!m_ContentRect.IsRectEmpty()) {
            {
                CDCStateSaver band(pDC);
                CRect rcInner = m_ContentRect;
                rcInner.DeflateRect(nPanelInset, nPanelInset);
                // The panel's inside is excluded so the band fill does not cover it. The rounded
                // rectangle then draws the panel with the frame pen and body brush.
                pDC->ExcludeClipRect(&rcInner);
                if (m_Gradient && !m_IsPage)
                    FillGradientRect(pDC, m_HeaderColor, crWhite, 0, rcClient.left, rcClient.top, rcClient.right,
                                     rcClient.bottom);
                else
                    pDC->FillSolidRect(&rcClient, m_HeaderColor);
            }
            pDC->RoundRect(&m_ContentRect, CPoint(nPanelCorner, nPanelCorner));
        } else if (m_SplitRect.IsRectEmpty()) {
            pDC->FillSolidRect(&rcClient, m_BodyColor);
        } else {
            // Example: a split at y = 200 in a 300-high client gives body colour from 0 to 200,
            // light grey from 200 to 300, and a 1-pixel line at 200.
            const int y = m_SplitRect.top;
            pDC->FillSolidRect(rcClient.left, rcClient.top, rcClient.Width(), y - rcClient.top, m_BodyColor);
            pDC->FillSolidRect(rcClient.left, y, rcClient.Width(), rcClient.bottom - y, crSplitLower);
            pDC->FillSolidRect(rcClient.left, y, rcClient.Width(), 1, crSplitLine);
        }
    } else {
        if (m_Regions.GetSize() > 0) {
            // Panels are drawn off screen and copied to the DC in one step.
            CBitmapDC memory(pDC, rcClient.Width(), rcClient.Height());
            memory.FillSolidRect(&rcClient, m_HeaderColor);
            memory.SelectObject(&pen);
            memory.SelectObject(&brush);
            for (INT_PTR i = 0; i < m_Regions.GetSize(); ++i)
                memory.RoundRect(&m_Regions.GetRect(i), CPoint(nRegionCorner, nRegionCorner));
            memory.Draw(pDC, 0, 0);
        } else {
            pDC->FillSolidRect(&rcClient, m_BodyColor);
        }
        // The Metro split line uses the frame-coloured pen selected above.
        if (!m_SplitRect.IsRectEmpty()) {
            pDC->MoveTo(rcClient.left, m_SplitRect.top);
            pDC->LineTo(rcClient.right, m_SplitRect.top);
        }
    }
}

// The default leaves the loaded text unchanged. A derived dialog may change or clear it before
// OnCommand shows it.
void CNewDialog::OnHelpText(UINT, CString*)
{
}

BOOL CNewDialog::ForwardAppMessage(WPARAM wParam, LPARAM lParam)
{
    return ForwardAppMessageToOwnedDialogs(this, wParam, lParam);
}

BOOL CNewDialog::OnEraseBkgnd(CDC* pDC)
{
    // An empty rectangle paints the whole client area. TRUE reports the background as erased.
    DrawBackground(pDC, CRect());
    return TRUE;
}

LRESULT CNewDialog::OnPaintParentBackground(WPARAM, LPARAM lParam)
{
    // lParam gives the area to repaint, taken as the clip in dialog client coordinates. A null
    // rectangle paints nothing.
    const auto* pRect = reinterpret_cast<const RECT*>(lParam);
    if (pRect == nullptr)
        return 0;
    // The client DC: a window DC's origin would be offset by the caption and frame.
    CClientDC dc(this);
    DrawBackground(&dc, CRect(*pRect));
    return 0;
}

void CNewDialog::OnDestroy()
{
    // Only the dialog that pushed an overlay removes it, and only once.
    if (m_bPushedOverlay) {
        CDarkWndStack::Remove(m_pDarkWnd);
        m_bPushedOverlay = FALSE;
        m_pDarkWnd = nullptr;
    }
    CDialog::OnDestroy();
}

void CNewDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Owner-drawn menus go to the active Metro menu. With none active, the message is dropped.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        if (g_ActiveMetroMenu != nullptr)
            g_ActiveMetroMenu->DrawItem(lpDrawItemStruct);
        return;
    }
    if (lpDrawItemStruct->CtlType != ODT_STATIC) {
        CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }

    LOGFONT lf {};
    // The framework font applies only when it exists and children take it. Otherwise the dialog's
    // own font is used, with the 9-point fallback.
    CFont* pFont = (m_Font.GetSafeHandle() != nullptr && ChildrenTakeFrameworkFont())
                       ? &m_Font
                       : GetFont();
    if (pFont == nullptr || pFont->GetLogFont(&lf) == 0)
        GetDialogLogFont(lf, nDialogFontSize);

    CRect rcItem = lpDrawItemStruct->rcItem;
    CPoint ptTopLeft = rcItem.TopLeft();
    ::MapWindowPoints(lpDrawItemStruct->hwndItem, m_hWnd, &ptTopLeft, 1);
    COLORREF crBack = m_BodyColor;
    COLORREF crText = m_BodyTextColor;
    if (IsInBand(ptTopLeft)) {
        // Under a gradient the label is drawn transparent so the gradient shows through.
        crBack = m_Gradient ? TRANSPARENT_BACKGROUND : m_HeaderColor;
        crText = m_HeaderTextColor;
    }
    if (!::IsWindowEnabled(lpDrawItemStruct->hwndItem))
        crText = ::GetSysColor(COLOR_GRAYTEXT);
    CString strText;
    CWnd::FromHandle(lpDrawItemStruct->hwndItem)->GetWindowText(strText);
    DrawMarkupLabel(CDC::FromHandle(lpDrawItemStruct->hDC), strText, crBack, crText, 0, &lf, FALSE, 0, rcItem);
}

void CNewDialog::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (g_ActiveMetroMenu != nullptr)
            g_ActiveMetroMenu->MeasureItem(lpMeasureItemStruct);
        return;
    }
    // Converted lists take their row height from the theme's list class. Other classes, and
    // unconverted lists, fall through to the base class.
    if (lpMeasureItemStruct->CtlType == ODT_LISTVIEW && m_ConvertLists) {
        // The converted lists' row height follows the list class they were made into.
        const int nListClass = GetThemeMetric(THEME_METRIC_LIST_CLASS);
        if (nListClass == THEME_LIST_COLORED) {
            lpMeasureItemStruct->itemHeight = GetListRowHeight();
            return;
        }
        if (nListClass == THEME_LIST_VIRTUAL) {
            lpMeasureItemStruct->itemHeight = static_cast<UINT>(CNewListCtrl6::GetRowHeight());
            return;
        }
    }
    CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

HBRUSH CNewDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The base class runs first, so its brush and DC settings are the fallback.
    const HBRUSH hDefault = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    const CWnd* pFocus = GetFocus();
    const BOOL bFocused = pFocus != nullptr && pFocus->GetDlgCtrlID() == pWnd->GetDlgCtrlID();
    // With the design edit style, every control gets the body colour and dark text, darker when
    // focused.
    if (GetThemeMetric(THEME_METRIC_EDIT_STYLE) != 0) {
        if (m_BodyBrush.GetSafeHandle() == nullptr)
            m_BodyBrush.CreateSolidBrush(m_BodyColor);
        pDC->SetBkColor(m_BodyColor);
        pDC->SetTextColor(bFocused ? crFocusedDesignText : crDesignText);
        return static_cast<HBRUSH>(m_BodyBrush.GetSafeHandle());
    }
    // Only the focused control changes colour here.
    if (!bFocused)
        return hDefault;
    const COLORREF crFocus = GetThemeColor(THEME_COLOR_FOCUSED_EDIT_BACKGROUND);
    // The brushes are created once and kept, so their colours are fixed at first creation.
    if (m_FocusBrush.GetSafeHandle() == nullptr)
        m_FocusBrush.CreateSolidBrush(crFocus);
    if (m_ErrorBrush.GetSafeHandle() == nullptr)
        m_ErrorBrush.CreateSolidBrush(crErrorBackground);
    // Focused multiline edits keep the default look.
    if ((pWnd->GetStyle() & ES_MULTILINE) != 0)
        return hDefault;
    // The control named by m_ErrorCtrlId shows a pink background while focused. An id of 0 marks
    // no control.
    if (m_ErrorCtrlId != 0 && m_ErrorCtrlId == static_cast<UINT>(pWnd->GetDlgCtrlID())) {
        pDC->SetBkColor(crErrorBackground);
        return static_cast<HBRUSH>(m_ErrorBrush.GetSafeHandle());
    }
    // A white focus colour means the focused look is left as it is.
    if (crFocus != crWhite) {
        pDC->SetBkColor(crFocus);
        return static_cast<HBRUSH>(m_FocusBrush.GetSafeHandle());
    }
    return hDefault;
}

BOOL CNewDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    // Only for a pane without fixed text, on a control notification (lParam nonzero) of focus
    // gained by an edit or combo box with id 1000 to 1999. For example, edit 1005 gaining focus
    // loads string 1005.
    if (m_HasHelpPane && !m_FixedHelpText && lParam != 0 && nID >= nFirstHelpId && nID <= nLastHelpId &&
        (nCode == EN_SETFOCUS || nCode == CBN_SETFOCUS)) {
        // The help text lives beside the template, in the resource module; a missing one leaves
        // the pane as it is.
        CString strText;
        // The text is translated only when it was loaded.
        if (strText.LoadString(nID) && IsTranslationActive())
            strText = TranslateText(GetLanguageTable(), strText, GetCurrentLanguage());
        OnHelpText(nID, &strText);
        // An empty result leaves the pane's current text.
        if (!strText.IsEmpty() && m_HelpPane.m_hWnd != nullptr)
            m_HelpPane.SetWindowText(strText);
    }
    // The notification always reaches the base class, after the pane is updated.
    return CDialog::OnCommand(wParam, lParam);
}
