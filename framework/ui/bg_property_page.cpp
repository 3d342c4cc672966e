/*
 * Sets up and paints the framework's property page. OnInitDialog creates the framework font and
 * measures it, then walks the child windows to set their font, translate their texts and replace
 * bitmap statics with rescaled copies. It then fills a ControlConvertContext with colours read
 * from the theme at construction and hands the page to ConvertDialogControls. After that, the
 * background is filled in the body colour on erase and on UM_PAINTPARENTBG, owner-drawn text
 * statics are drawn through DrawMarkupLabel, and owner-drawn menu items go to g_ActiveMetroMenu.
 * The font is deleted in OnDestroy and the bitmap copies in the destructor.
 */
#include "framework/ui/bg_property_page.h"

#include <algorithm>

#include "framework/base/ui_language.h"
#include "framework/controls/control_messages.h"
#include "framework/controls/draw_markup_label.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/metro_menu.h"
#include "framework/controls/new_list_ctrl6.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/control_convert_context.h"
#include "framework/ui/dialog_setup.h"
#include "framework/ui/forward_app_message.h"
#include "framework/ui/new_dialog.h"

IMPLEMENT_DYNAMIC(CBgPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CBgPropertyPage, CPropertyPage)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(UM_PAINTPARENTBG, &CBgPropertyPage::OnPaintParentBackground)
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CBgPropertyPage::CBgPropertyPage(UINT nTemplateId)
    : CPropertyPage(nTemplateId),
      m_BodyColor(GetThemeColor(THEME_COLOR_DIALOG_BACKGROUND)),
      m_BodyTextColor(GetThemeColor(THEME_COLOR_DIALOG_TEXT)),
      m_TitleColor(GetThemeColor(THEME_COLOR_TITLE)),
      m_TitleTextColor(GetThemeColor(THEME_COLOR_TITLE_TEXT))
{
}

// The handles were kept by OnInitDialog from ScaleBitmapStaticForDpi, and the page is the one that
// deletes them.
CBgPropertyPage::~CBgPropertyPage()
{
    // The statics that showed these copies are gone by now.
    for (HBITMAP hBitmap : m_ScaledBitmaps)
        ::DeleteObject(hBitmap);
}

BOOL CBgPropertyPage::ForwardAppMessage(WPARAM wParam, LPARAM lParam)
{
    // Delegates to ForwardAppMessageToOwnedDialogs with this page as the owner.
    return ForwardAppMessageToOwnedDialogs(this, wParam, lParam);
}

BOOL CBgPropertyPage::OnInitDialog()
{
    // The base runs first so that the child windows exist before their fonts, texts and classes
    // are changed below.
    CPropertyPage::OnInitDialog();

    // Always the framework font, whatever the system: the sheet laid the page out in it.
    if (m_Font.CreateUiFont(DIALOG_FONT_SIZE, GetDialogFontName()))
        SetFont(&m_Font, FALSE);
    LOGFONT lf {};
    // If creation failed or the font cannot be read, lf comes from GetDialogLogFont at the same
    // size; the conversion receives this lf later.
    if (m_Font.GetSafeHandle() == nullptr || m_Font.GetLogFont(&lf) == 0)
        GetDialogLogFont(lf, DIALOG_FONT_SIZE);
    {
        CClientDC dc(this);
        CXFont fallback;
        CFont* pMeasured = &m_Font;
        // Without m_Font, the metrics come from a fallback font built from lf, so m_CharWidth and
        // m_TextHeight are still set.
        if (m_Font.GetSafeHandle() == nullptr) {
            fallback.CreateUiFontIndirect(&lf);
            pMeasured = &fallback;
        }
        CFont* pOld = dc.SelectObject(pMeasured);
        TEXTMETRIC tm {};
        dc.GetTextMetrics(&tm);
        // The old font is selected back before dc and fallback go out of scope.
        dc.SelectObject(pOld);
        m_CharWidth = tm.tmAveCharWidth;
        m_TextHeight = tm.tmHeight;
        // The DPI is never below DIALOG_BASE_DPI, even when the screen reports less.
        m_Dpi = std::max(dc.GetDeviceCaps(LOGPIXELSX), DIALOG_BASE_DPI);
    }

    const BOOL bTranslate = IsTranslationActive();
    // Children take m_Font only when the setting asks for it and the font was created.
    const BOOL bChildFont = ChildrenTakeFrameworkFont() && m_Font.GetSafeHandle() != nullptr;
    for (CWnd* pChild = GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetNextWindow()) {
        if (bChildFont)
            pChild->SetFont(&m_Font, FALSE);
        if (bTranslate) {
            CString strText;
            pChild->GetWindowText(strText);
            // Each child's own text is run through the language table and written back.
            pChild->SetWindowText(TranslateText(GetLanguageTable(), strText, GetCurrentLanguage()));
        }
        // Sixteen characters hold "Static"; longer class names are cut short and fail the
        // comparison.
        char szClass[16] = {};
        ::GetClassNameA(pChild->m_hWnd, szClass, sizeof szClass);
        // Only SS_BITMAP statics are rescaled, and only above DIALOG_BITMAP_RESCALE_DPI.
        if (m_Dpi > DIALOG_BITMAP_RESCALE_DPI && CString(szClass).CompareNoCase("Static") == 0 &&
            (pChild->GetStyle() & SS_TYPEMASK) == SS_BITMAP) {
            // Only non-null copies are kept, so the destructor deletes exactly these.
            if (HBITMAP hShown = ScaleBitmapStaticForDpi(pChild, m_Dpi); hShown != nullptr)
                m_ScaledBitmaps.push_back(hShown);
        }
    }

    ControlConvertContext context;
    // Reset first gives every field that is not set below its default, e.g. no regions and buttons
    // converted.
    context.Reset();
    context.m_BodyColor = m_BodyColor;
    // The band takes the body colours, so an item on a page looks the same whichever region it is
    // in.
    context.m_BandColor = m_BodyColor;
    context.m_BodyTextColor = m_BodyTextColor;
    context.m_BandTextColor = m_BodyTextColor;
    context.m_TitleColor = m_TitleColor;
    context.m_TitleTextColor = m_TitleTextColor;
    context.m_ConvertLists = m_ConvertLists;
    context.m_ConvertCombos = m_ConvertCombos;
    // Points at the local lf; ConvertDialogControls copies it into its walk before it returns.
    context.m_pFont = &lf;
    // When this is non-zero, the edit and combo heights scale with the measured text height.
    context.m_TextHeight = m_TextHeight;
    ConvertDialogControls(this, &context);

    // Runs after the conversion, so the converted controls show the member values.
    UpdateData(FALSE);
    return TRUE;
}

BOOL CBgPropertyPage::OnEraseBkgnd(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    // Fills the whole client area in the body colour; returning TRUE tells Windows the background
    // is done.
    pDC->FillSolidRect(&rcClient, m_BodyColor);
    return TRUE;
}

LRESULT CBgPropertyPage::OnPaintParentBackground(WPARAM, LPARAM lParam)
{
    // The same number is the lists' private relayout message, which comes without a rectangle.
    const auto* pRect = reinterpret_cast<const RECT*>(lParam);
    if (pRect == nullptr)
        return 0;
    // The client DC: a window DC's origin would be offset by a frame.
    CClientDC dc(this);
    // Only the given rectangle is filled, in page client coordinates.
    dc.FillSolidRect(pRect, m_BodyColor);
    return 0;
}

void CBgPropertyPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    // Deleted after the base handler, when the children no longer use it.
    m_Font.DeleteObject();
}

void CBgPropertyPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        // Owner-drawn menu items go to the active metro menu; when there is none, nothing is
        // drawn.
        if (g_ActiveMetroMenu != nullptr)
            g_ActiveMetroMenu->DrawItem(lpDrawItemStruct);
        return;
    }
    if (lpDrawItemStruct->CtlType != ODT_STATIC) {
        // Owner-drawn controls other than statics go to the base.
        CPropertyPage::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CWnd* pStatic = CWnd::FromHandle(lpDrawItemStruct->hwndItem);
    LOGFONT lf {};
    // Uses m_Font when it exists, else the static's font, else the dialog font at
    // DIALOG_FONT_SIZE.
    CFont* pFont = m_Font.GetSafeHandle() != nullptr ? &m_Font : pStatic->GetFont();
    if (pFont == nullptr || pFont->GetLogFont(&lf) == 0)
        GetDialogLogFont(lf, DIALOG_FONT_SIZE);
    const COLORREF crText =
        ::IsWindowEnabled(lpDrawItemStruct->hwndItem) ? m_BodyTextColor : ::GetSysColor(COLOR_GRAYTEXT);
    CString strText;
    pStatic->GetWindowText(strText);
    // The static's window text is drawn as markup on the body colour across its item rectangle.
    DrawMarkupLabel(CDC::FromHandle(lpDrawItemStruct->hDC), strText, m_BodyColor, crText, 0, &lf, FALSE, 0,
                    lpDrawItemStruct->rcItem);
}

void CBgPropertyPage::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        if (g_ActiveMetroMenu != nullptr)
            g_ActiveMetroMenu->MeasureItem(lpMeasureItemStruct);
    } else if (lpMeasureItemStruct->CtlType == ODT_LISTVIEW && m_ConvertLists &&
               GetThemeMetric(THEME_METRIC_LIST_CLASS) != 0) {
        // Applies only to converted list views under a theme list class: the virtual class takes
        // CNewListCtrl6's row height, the others GetListRowHeight.
        lpMeasureItemStruct->itemHeight = UINT(GetThemeMetric(THEME_METRIC_LIST_CLASS) == THEME_LIST_VIRTUAL
                                                   ? CNewListCtrl6::GetRowHeight()
                                                   : GetListRowHeight());
    }
    // The base runs in every case, after any height has been set.
    CPropertyPage::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}
