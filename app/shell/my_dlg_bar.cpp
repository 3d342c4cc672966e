/*
 * Fills the side bar with the current document and contact and paints it in the theme's page
 * colour. On WM_INITDIALOG it subclasses the two symbols and the copy button, turns the remaining
 * controls into one body in the bar's colour, sets the heading sizes and fills every text through
 * RefreshTexts. ShowCurrentDocument and ShowCurrentContact read the current document and contact
 * anew each time, so they can be called again whenever either changes. Items that are missing, or
 * symbols that were never subclassed, are skipped rather than touched.
 */
#include "app/shell/my_dlg_bar.h"

#include "app/catalogue/katalog.h"
#include "app/catalogue/rubric_item_data.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/salutation_symbol.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "framework/base/dpi_scaling.h"
#include "framework/base/markup_escape.h"
#include "framework/base/ui_language.h"
#include "framework/controls/theme_tables.h"
#include "framework/ui/control_convert_context.h"
#include "framework/ui/html_text_ctrl.h"
#include "resources/resource.h"

namespace {

/// Tenths of a point, each with the least size the DPI reduction may leave.
constexpr int kHeaderFontSize = 110;
constexpr int kHeaderFontMinimum = 100;
constexpr int kDocumentFontSize = 100;
constexpr int kDocumentFontMinimum = 90;
constexpr int kSymbolSize = 32;
/// Cells of the large icon strip.
constexpr int kSymbolNewDocument = 57;
constexpr int kSymbolNoContact = 50;
constexpr int kSymbolNone = -1;

// A missing item is skipped; Invalidate makes the item repaint with its new text.
void SetItemText(CWnd& bar, UINT nId, const CString& strText)
{
    if (CWnd* pItem = bar.GetDlgItem(int(nId))) {
        pItem->SetWindowText(strText);
        pItem->Invalidate();
    }
}

void ShowItem(CWnd& bar, UINT nId, BOOL bShow)
{
    if (CWnd* pItem = bar.GetDlgItem(int(nId)))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// The texts go to markup text controls, so the prefix makes the text a heading drawn at the size
// SetHeadingSize gave; no closing tag follows.
CString Heading(const CString& strText)
{
    return "<h1>" + strText;
}

} // namespace

IMPLEMENT_DYNAMIC(CMyDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(CMyDlgBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CMyDlgBar::OnInitDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMyDlgBar::CMyDlgBar()
    : m_crBackground(ThemeColors[THEME_COLOR_PAGE_BACKGROUND]), m_crFrame(ThemeColors[THEME_COLOR_LEFT_BAR_LINE])
{
}

LRESULT CMyDlgBar::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    // The base handling runs first so that the dialog's items exist before they are subclassed and
    // converted.
    const LRESULT lResult = CDialogBar::HandleInitDialog(wParam, lParam);

    // The symbols and the copy button are the bar's own; subclassed first, the conversion leaves
    // them alone.
    SetUpSymbol(m_wndDocumentSymbol, IDC_SIDE_BAR_DOCUMENT_SYMBOL);
    SetUpSymbol(m_wndContactSymbol, IDC_SIDE_BAR_CONTACT_SYMBOL);
    // The button shows cell 0 of its image strip for ID_COPY_ADDRESS, and its tool tip goes to
    // m_wndToolTip, which PreTranslateMessage feeds.
    if (m_wndCopyAddress.SubclassDlgItem(ID_COPY_ADDRESS, this)) {
        m_wndCopyAddress.m_crBackground = m_crBackground;
        m_wndCopyAddress.LoadImages(IDB_COPY_ADDRESS_BUTTON, 0);
        m_wndCopyAddress.m_nIds[0] = ID_COPY_ADDRESS;
        m_wndCopyAddress.m_nImages[0] = 0;
        m_wndCopyAddress.AddToolTips(&m_wndToolTip, this);
    }

    // The whole bar is one body in the bar's colour, so no control draws transparently over it.
    ControlConvertContext context;
    // Reset clears any earlier settings; a single region covering the whole client area puts every
    // control into one body, and body, band and title all take the background colour.
    context.Reset();
    CRect rcClient;
    GetClientRect(&rcClient);
    context.m_Regions.Add(rcClient);
    context.m_BodyColor = m_crBackground;
    context.m_BandColor = m_crBackground;
    context.m_TitleColor = m_crBackground;
    context.m_BodyTextColor = ThemeColors[THEME_COLOR_PAGE_TEXT];
    context.m_BandTextColor = ThemeColors[THEME_COLOR_PAGE_TEXT];
    context.m_FrameColor = m_crFrame;
    ConvertDialogControls(this, &context);

    // Sizes are in tenths of a point; the header's 110 may shrink with the DPI but never below
    // 100.
    SetHeadingSize(IDC_SIDE_BAR_DOCUMENT_HEADER, kHeaderFontSize, kHeaderFontMinimum);
    SetHeadingSize(IDC_SIDE_BAR_CONTACT_HEADER, kHeaderFontSize, kHeaderFontMinimum);
    SetHeadingSize(IDC_SIDE_BAR_DOCUMENT_TEXT, kDocumentFontSize, kDocumentFontMinimum);

    // This comes last, once the symbols are subclassed and the text controls converted, so the
    // first texts land in their final controls.
    RefreshTexts();
    return lResult;
}

void CMyDlgBar::SetUpSymbol(CImagelistButton& symbol, UINT nId)
{
    if (!symbol.SubclassDlgItem(nId, this))
        return;
    // The caption is cleared so that only the image shows.
    symbol.SetWindowText("");
    symbol.m_nImageStrip = GetThemeResourceId(THEME_RES_ICON_STRIP_LARGE);
    symbol.m_crBack = m_crBackground;
    symbol.SetImageSize(kSymbolSize);
}

void CMyDlgBar::SetHeadingSize(UINT nId, int nSize, int nMinimum)
{
    if (auto* pText = dynamic_cast<CHtmlTextCtrl*>(GetDlgItem(int(nId))))
        pText->m_nHeadingSize = UnscaleForDpiMin(nSize, nMinimum);
}

void CMyDlgBar::RefreshTexts()
{
    SetItemText(*this, IDC_SIDE_BAR_DOCUMENT_HEADER, Heading(ResourceString(IDS_CURRENT_DOCUMENT)));
    SetItemText(*this, IDC_SIDE_BAR_CONTACT_HEADER, Heading(ResourceString(IDS_CURRENT_CONTACT)));
    SetItemText(*this, ID_DOCUMENT_TITLE, ResourceString(IDS_CHANGE_TITLE_BUTTON));
    SetItemText(*this, ID_CHOOSE_CONTACT, ResourceString(IDS_SEARCH_CONTACT_BUTTON));
    ShowCurrentDocument();
    ShowCurrentContact();
}

void CMyDlgBar::ShowCurrentDocument()
{
    const CTextData& data = GetCurrentDocument()->m_data;
    CString strText;
    int nSymbol = kSymbolNone;
    // A record id of 0 marks a document that was never stored.
    const BOOL bStored = data.m_dwId != 0;
    if (bStored) {
        // A rubric outside the slots (-1 after its rubric went, 200 out of every rubric) or an
        // empty slot leaves the second line empty; a symbol outside the strip shows no image.
        const CKatalog& katalog = *GetKatalog();
        // Title and rubric name are escaped because the control reads markup; a title containing
        // "<" would otherwise be taken as a tag.
        strText.Format("%s<br>%s", static_cast<const char*>(EscapeMarkup(data.GetTitle())),
                       static_cast<const char*>(EscapeMarkup(katalog.GetName(data.m_rubric))));
        nSymbol = RubricSymbolImage(katalog.GetSymbol(data.m_rubric));
    } else {
        strText = ResourceString(IDS_NEW_DOCUMENT);
        nSymbol = kSymbolNewDocument;
    }
    // Without a window, because subclassing failed or the bar is not yet created, the image is
    // left out and the text is still set.
    if (m_wndDocumentSymbol.GetSafeHwnd() != nullptr)
        m_wndDocumentSymbol.SetImageIndex(nSymbol);
    ShowItem(*this, ID_DOCUMENT_TITLE, bStored);
    SetItemText(*this, IDC_SIDE_BAR_DOCUMENT_TEXT, Heading(strText));
}

void CMyDlgBar::ShowCurrentContact()
{
    const CKontaktData& contact = *GetCurrentContact();
    // A contact counts only with a nonzero id and a nonzero g_ContactTyp; otherwise the "no
    // contact" symbol and text show.
    const BOOL bContact = contact.id != 0 && g_ContactTyp != 0;
    if (m_wndContactSymbol.GetSafeHwnd() != nullptr)
        m_wndContactSymbol.SetImageIndex(bContact ? GetSalutationSymbol(contact.anrede) : kSymbolNoContact);
    ShowItem(*this, ID_COPY_ADDRESS, bContact);
    SetItemText(*this, IDC_SIDE_BAR_CONTACT_TEXT, bContact ? contact.GetAddressBlock(TRUE) : ResourceString(IDS_NO_CONTACT));
}

BOOL CMyDlgBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    pDC->FillSolidRect(&rcClient, m_crBackground);
    // A one-pixel column in the frame-line colour along the left edge.
    pDC->FillSolidRect(rcClient.left, rcClient.top, 1, rcClient.Height(), ThemeColors[THEME_COLOR_FRAME_LINE]);
    return TRUE;
}

BOOL CMyDlgBar::PreTranslateMessage(MSG* pMsg)
{
    // The relay lets the tool tip see mouse messages over the copy button; before it has a window,
    // nothing is relayed.
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    return CDialogBar::PreTranslateMessage(pMsg);
}
