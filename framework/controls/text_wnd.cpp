/*
 * Draws an owner-drawn button as a text panel. DrawItem fills the client area with the background
 * colour, deflates it by the margins, draws an optional image from the list built by
 * LoadImageList, and then draws the window text in the chosen font. OnEraseBkgnd does nothing,
 * because DrawItem fills the whole client area itself. A context menu shows the first sub-menu of
 * m_nMenuId, with its texts translated. PostNcDestroy deletes the object when m_bAutoDelete is
 * set.
 */
#include "framework/controls/text_wnd.h"

#include "framework/base/translate_menu.h"
#include "framework/base/x_font.h"

namespace {

constexpr int kImageSize = 16;
/// The text starts this far right of an image's place.
constexpr int kImageTextIndent = 19;
constexpr COLORREF kKeyColor = RGB(128, 0, 128);
constexpr int kListGrowth = 4;
constexpr int kTrueColorBits = 24;

} // namespace

BEGIN_MESSAGE_MAP(CTextWnd, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CTextWnd::CTextWnd() : m_crText(::GetSysColor(COLOR_WINDOWTEXT)), m_crBackground(::GetSysColor(COLOR_WINDOW)) {}

void CTextWnd::PostNcDestroy()
{
    CButton::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

BOOL CTextWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTextWnd::LoadImageList(UINT nBitmapId)
{
    m_ImageList.DeleteImageList();
    if (nBitmapId == 0)
        return;
    CBitmap bitmap;
    if (!bitmap.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nBitmapId))))
        return;
    BITMAP info {};
    bitmap.GetBitmap(&info);
    // Bitmaps with 24 or more bits per pixel keep their colours; an 8-bit bitmap, for example,
    // goes into a 4-bit list.
    const UINT nColor = info.bmBitsPixel >= kTrueColorBits ? ILC_COLOR24 : ILC_COLOR4;
    if (m_ImageList.Create(kImageSize, kImageSize, nColor | ILC_MASK, kListGrowth, kListGrowth))
        m_ImageList.Add(&bitmap, kKeyColor);
}

void CTextWnd::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (m_nMenuId == 0) {
        CButton::OnContextMenu(pWnd, point);
        return;
    }
    // A plain menu: the panel's owners are dialogs and pages, whose menus are not owner-drawn.
    CMenu menu;
    if (!menu.LoadMenu(m_nMenuId))
        return;
    TranslateMenu(&menu);
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    // Menu commands go to the parent frame when there is one, and otherwise to the direct parent.
    CWnd* pOwner = GetParentFrame();
    if (pOwner == nullptr)
        pOwner = GetParent();
    pPopup->TrackPopupMenu(TPM_LEFTBUTTON, point.x, point.y, pOwner);
}

void CTextWnd::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CXFont font;
    CFont* pOldFont = nullptr;
    // A font size takes precedence over m_bBold, and bold is applied only on top of the window's
    // own font.
    if (m_nFontSize >= 1) {
        font.CreateUiFont(m_nFontSize, GetDialogFontName(), pDC);
        pOldFont = pDC->SelectObject(&font);
    } else if (CFont* pOwnFont = GetFont(); m_bBold && pOwnFont != nullptr) {
        LOGFONT lf {};
        pOwnFont->GetLogFont(&lf);
        lf.lfWeight = FW_BOLD;
        font.CreateUiFontIndirect(&lf);
        pOldFont = pDC->SelectObject(&font);
    }

    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_crBackground);
    rc.DeflateRect(m_nMarginX, m_nMarginY);
    if (m_nImage >= 0) {
        if (m_ImageList.GetSafeHandle() != nullptr) {
            m_ImageList.SetBkColor(m_crBackground);
            // Centres the image vertically: a deflated height of 22 places it at rc.top + 3.
            m_ImageList.Draw(pDC, m_nImage, CPoint(rc.left, rc.top + (rc.Height() - kImageSize) / 2), ILD_TRANSPARENT);
        }
        // The indent applies even when no list is loaded, so the text stays in the same place.
        rc.left += kImageTextIndent;
    }

    CString strText;
    GetWindowText(strText);
    if (!strText.IsEmpty()) {
        pDC->SetTextColor(m_crText);
        pDC->SetBkMode(TRANSPARENT);
        // Multi-line text wraps from the top, while single-line text is centred vertically.
        const UINT nLayout = m_bMultiLine ? DT_NOPREFIX | DT_WORDBREAK : DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
        pDC->DrawText(strText, &rc, m_nFormat | nLayout);
    }
    // The old font is put back before the CXFont goes out of scope.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
}
