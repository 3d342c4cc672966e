/*
 * Implements property pages and a sheet that hosts them itself. The sheet writes its own dialog
 * template with a tab control and buttons, copies each page's template into global memory, and
 * creates pages as child dialogs only when they are first shown. DoModal resets page state, fills
 * m_psh.ppsp through BuildPropPageArray, writes and creates the sheet and runs the modal loop;
 * InitSheet fills the tabs, lays out and shows the start page. Switching pages asks the old page's
 * OnKillActive and the new page's OnSetActive. PSM_CHANGED and PSM_UNCHANGED from pages set
 * m_bModified, which enables the apply button.
 */
#include "platform/mfc/property_sheet.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/mfc/dialog_template.h"
#include "platform/mfc/win_app.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/controls/button.h"
#include "platform/win32/controls/tab_control.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/input.h"

namespace {

/// Room left after the sheet's template and each page's copy, so that a callback or an
/// override may rewrite a template in place with a longer font name.
constexpr std::size_t k_spare_bytes = 256;

// The sheet's geometry, in dialog units of the sheet font (see CPropertySheet::LayOut).
constexpr int k_margin = 7;
constexpr int k_button_cx = 50;
constexpr int k_button_cy = 14;
constexpr int k_button_gap = 4;

// A popup modal-frame dialog; DS_SETFONT requires the font block that DoModal writes after the
// title.
constexpr DWORD k_sheet_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

/// What a page template loses and gains as a child of the sheet.
constexpr DWORD k_page_removed_styles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                                        WS_VISIBLE | WS_DISABLED | WS_BORDER | WS_DLGFRAME;
constexpr DWORD k_page_added_styles = WS_CHILD | DS_CONTROL;

// One push button of the sheet template: its control id, caption and window style.
struct SheetButton {
    int id;
    const char* text;
    DWORD style;
};

/// Writes a DLGTEMPLATEEX.
class TemplateWriter {
public:
    // Appends the raw bytes of value in host order without padding; callers keep the template's
    // alignment themselves through align.
    template <class T>
    void put(T value)
    {
        const auto* p = reinterpret_cast<const BYTE*>(&value);
        m_bytes.insert(m_bytes.end(), p, p + sizeof value);
    }
    // Writes text as a zero-terminated UTF-16 string converted from the ANSI code page; an empty
    // string writes only the terminator.
    void text(LPCSTR text)
    {
        const int length = static_cast<int>(std::strlen(text));
        if (length > 0) {
            // The first call measures the wide length; since length excludes the null, the
            // conversion produces no terminator and the put below supplies it.
            std::vector<WCHAR> wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0)));
            MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), static_cast<int>(wide.size()));
            for (WCHAR unit : wide)
                put<WCHAR>(unit);
        }
        put<WCHAR>(0);
    }
    // Pads with zeros to the next multiple of 4, e.g. a size of 38 grows to 40, because each
    // DLGITEMTEMPLATEEX must start DWORD-aligned.
    void align() { m_bytes.resize((m_bytes.size() + 3) & ~std::size_t{3}, 0); }
    // Writes one DLGITEMTEMPLATEEX: help id, extended style, style, zero position and size, the
    // DWORD id, class and title strings, and a zero count of creation data.
    void item(DWORD style, int id, LPCSTR class_name, LPCSTR title)
    {
        align();
        put<DWORD>(0);
        put<DWORD>(0);
        put<DWORD>(style);
        for (int i = 0; i < 4; ++i)
            put<short>(0); // laid out when the sheet exists
        put<DWORD>(static_cast<DWORD>(id));
        text(class_name);
        text(title);
        put<WORD>(0);
    }
    std::vector<BYTE>& bytes() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// Loads from the resource module into a 512-byte buffer; a missing id leaves the buffer zeroed and
// yields an empty string.
CString load_string(UINT nID)
{
    char text[512] = {};
    LoadStringA(AfxGetResourceHandle(), nID, text, sizeof text);
    return CString(text);
}

// Null for a null page or one without tab stops; callers then focus the tab control instead.
HWND first_tab_stop(HWND hWndPage)
{
    return hWndPage ? ::GetNextDlgTabItem(hWndPage, nullptr, FALSE) : nullptr;
}

} // namespace

// ---- CPropertyPage --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0); }

// dwSize overrides the structure size that CommonConstruct sets; it is copied into the sheet's
// page array with the rest of m_psp.
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD dwSize)
{
    CommonConstruct(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate)), nIDCaption);
    m_psp.dwSize = dwSize;
}

CPropertyPage::CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption, DWORD dwSize)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
    m_psp.dwSize = dwSize;
}

// Reinitialises the page like the constructors, but dwSize goes back to sizeof(PROPSHEETPAGEA).
void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    CommonConstruct(MAKEINTRESOURCEA(static_cast<WORD>(nIDTemplate)), nIDCaption);
}

void CPropertyPage::Construct(LPCSTR lpszTemplateName, UINT nIDCaption)
{
    CommonConstruct(lpszTemplateName, nIDCaption);
}

// An integer template id also becomes the help id, e.g. template 130 gives m_nIDHelp 130; a named
// template leaves m_nIDHelp unchanged. m_psp.lParam points back to this page.
void CPropertyPage::CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    m_psp = PROPSHEETPAGEA {};
    m_psp.dwSize = sizeof(PROPSHEETPAGEA);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.pszTemplate = lpszTemplateName;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (nIDCaption != 0) {
        m_strCaption = load_string(nIDCaption);
        // pszTitle points into m_strCaption, so the caption must live as long as the page;
        // PSP_USETITLE makes InitSheet use it as the tab text.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
    m_bFirstSetActive = TRUE;
}

// The sheet's WindowProc marks the page whose window is wParam as modified or unchanged and
// updates the apply button.
void CPropertyPage::SetModified(BOOL bChanged)
{
    if (HWND hWndSheet = ::GetParent(m_hWnd))
        ::SendMessageA(hWndSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// The sheet answers by disabling Cancel and relabelling OK.
void CPropertyPage::CancelToClose()
{
    if (HWND hWndSheet = ::GetParent(m_hWnd))
        ::SendMessageA(hWndSheet, PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // The first activation follows OnInitDialog, which has just loaded the controls.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Saving the controls into members doubles as validation: FALSE keeps the page active, and
// SetActivePage, PressOK, PressApply and TCN_SELCHANGING all honour it.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

// The default always succeeds; a page that returns FALSE here makes ApplyPages stop and switch to
// that page.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

// PressCancel calls this only for pages that were activated and still have a window.
void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// FALSE from the active page keeps the sheet open when Cancel is pressed.
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // Inside a sheet the keys belong to the sheet's dialog navigation (Tab across pages and
    // buttons, Enter for OK, Ctrl+Tab for the next page); the walk reaches the sheet next.
    if (dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr)
        return FALSE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- CPropertySheet -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = load_string(nIDCaption);
    m_psh.pszCaption = m_strCaption;
}

// A null caption becomes an empty string; pszCaption points into m_strCaption.
CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption ? pszCaption : "";
    m_psh.pszCaption = m_strCaption;
}

// Frees the copied page templates first; the window is destroyed only if the sheet still has one.
CPropertySheet::~CPropertySheet()
{
    FreePageArray();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = load_string(nIDCaption);
    m_psh.pszCaption = m_strCaption;
}

void CPropertySheet::Construct(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption ? pszCaption : "";
    m_psh.pszCaption = m_strCaption;
}

// Frees any earlier page array and zeroes the header, so flags, callback and parent set before are
// lost; the list of added pages is kept.
void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage)
{
    FreePageArray();
    m_psh = PROPSHEETHEADERA {};
    m_psh.dwSize = sizeof(PROPSHEETHEADERA);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
}

// Only records the page; its template is copied at DoModal.
void CPropertySheet::AddPage(CPropertyPage* pPage) { m_pages.Add(pPage); }

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

// Ignored for an out-of-range index, e.g. -1 from GetPageIndex of an unknown page, and while the
// sheet window exists.
void CPropertySheet::RemovePage(int nPage)
{
    if (nPage >= 0 && nPage < GetPageCount() && m_hWnd == nullptr)
        m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

// Linear search; -1 when the page was never added.
int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (GetPage(i) == pPage)
            return i;
    }
    return -1;
}

// Before the window exists this is the requested start page; while it exists it is the shown page.
int CPropertySheet::GetActiveIndex() const
{
    return m_hWnd != nullptr ? m_nActivePage : static_cast<int>(m_psh.nStartPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

// Without a window this only moves the start page. With one, the current page must accept
// OnKillActive before ActivatePage runs; selecting the current page again succeeds without calls.
BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActivePage)
        return TRUE;
    CPropertyPage* pActive = GetPage(m_nActivePage);
    if (pActive != nullptr && !pActive->OnKillActive())
        return FALSE;
    return ActivatePage(nPage);
}

// Only the PSH_PROPTITLE bit of nStyle is kept. The live window text is rebuilt like DoModal's
// caption, with the prefixed format when that bit is set.
void CPropertySheet::SetTitle(LPCSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText ? lpszText : "";
    m_psh.pszCaption = m_strCaption;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd == nullptr)
        return;
    CString strTitle = m_strCaption;
    if ((m_psh.dwFlags & PSH_PROPTITLE) != 0)
        strTitle.Format("Eigenschaften von %s", static_cast<LPCSTR>(m_strCaption));
    ::SetWindowTextA(m_hWnd, strTitle);
}

// Null until InitSheet has subclassed the tab control.
CTabCtrl* CPropertySheet::GetTabControl() const
{
    return m_tabCtrl.m_hWnd != nullptr ? const_cast<CTabCtrl*>(&m_tabCtrl) : nullptr;
}

void CPropertySheet::EnableStackedTabs(BOOL bStacked) { m_bStacked = bStacked; }

// Each entry owns the GlobalAlloc copy of its template. nPages counts only entries whose copy was
// allocated, so a partly built array frees just those.
void CPropertySheet::FreePageArray()
{
    if (m_psh.ppsp != nullptr) {
        for (UINT i = 0; i < m_psh.nPages; ++i)
            GlobalFree(const_cast<DLGTEMPLATE*>(m_psh.ppsp[i].pResource));
        delete[] m_psh.ppsp;
    }
    m_psh.ppsp = nullptr;
    m_psh.nPages = 0;
}

// Copies each page's PROPSHEETPAGEA and gives it a private template copy: from pResource for
// PSP_DLGINDIRECT pages, else from the RT_DIALOG resource of the page's module or the resource
// handle. Each copy has k_spare_bytes extra and the entry is switched to PSP_DLGINDIRECT.
BOOL CPropertySheet::BuildPropPageArray()
{
    FreePageArray();
    const int nPages = GetPageCount();
    auto* ppsp = new PROPSHEETPAGEA[static_cast<std::size_t>(nPages)];
    m_psh.ppsp = ppsp;
    m_psh.nPages = 0;
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    for (int i = 0; i < nPages; ++i) {
        const CPropertyPage* pPage = GetPage(i);
        ppsp[i] = pPage->m_psp;
        LPCDLGTEMPLATE lpSource = nullptr;
        if ((pPage->m_psp.dwFlags & PSP_DLGINDIRECT) != 0) {
            lpSource = pPage->m_psp.pResource;
        } else {
            HINSTANCE hInst = pPage->m_psp.hInstance ? pPage->m_psp.hInstance : AfxGetResourceHandle();
            HRSRC hResource = FindResourceA(hInst, pPage->m_psp.pszTemplate, RT_DIALOG);
            HGLOBAL hData = hResource ? LoadResource(hInst, hResource) : nullptr;
            lpSource = hData ? static_cast<LPCDLGTEMPLATE>(LockResource(hData)) : nullptr;
        }
        // A template that cannot be found or sized stops the build with FALSE; DoModal then frees
        // the entries already copied.
        const UINT nSize = lpSource ? CDialogTemplate::GetTemplateSize(lpSource) : 0;
        HGLOBAL hBlock = nSize ? GlobalAlloc(GPTR, nSize + k_spare_bytes) : nullptr;
        if (hBlock == nullptr)
            return FALSE;
        std::memcpy(hBlock, lpSource, nSize);
        ppsp[i].pResource = static_cast<LPCDLGTEMPLATE>(hBlock);
        ppsp[i].dwFlags |= PSP_DLGINDIRECT;
        // nPages advances only after a copy succeeds, so FreePageArray never frees an unset
        // pResource.
        m_psh.nPages = static_cast<UINT>(i + 1);
    }
    return TRUE;
}

// Returns -1 when the sheet already has a window, has no pages, a template fails to copy or
// creation fails; otherwise m_nModalResult after the modal loop.
INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd != nullptr)
        return -1;
    // Every run starts the pages afresh: the first OnSetActive skips UpdateData, and no page
    // counts as activated or modified.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = GetPage(i);
        pPage->m_bFirstSetActive = TRUE;
        pPage->m_bActivated = FALSE;
        pPage->m_bModified = FALSE;
    }
    if (GetPageCount() == 0 || !BuildPropPageArray() || m_psh.nPages != static_cast<UINT>(GetPageCount())) {
        FreePageArray();
        return -1;
    }

    // The sheet's own template: the caption and the first page's font, the tab control and the
    // buttons, laid out once the window exists.
    const auto firstHead = platform::mfc::read_dialog_head(m_psh.ppsp[0].pResource);
    TemplateWriter writer;
    // Version 1 and the 0xFFFF signature mark a DLGTEMPLATEEX; help id, extended style and style
    // follow.
    writer.put<WORD>(1);
    writer.put<WORD>(0xFFFF);
    writer.put<DWORD>(0);
    writer.put<DWORD>(WS_EX_CONTROLPARENT);
    writer.put<DWORD>(k_sheet_style);
    std::vector<SheetButton> buttons = {
        {IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "Abbrechen", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    };
    // Apply is present unless PSH_NOAPPLYNOW and starts disabled until a page reports a change;
    // Help only with PSH_HASHELP.
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0)
        buttons.push_back({ID_APPLY_NOW, "\xDC&" "bernehmen", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON});
    if ((m_psh.dwFlags & PSH_HASHELP) != 0)
        buttons.push_back({IDHELP, "Hilfe", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON});
    // Item count is the tab control plus the buttons, e.g. 4 with Apply and without Help; position
    // and size stay zero because LayOut sizes the window.
    writer.put<WORD>(static_cast<WORD>(1 + buttons.size()));
    for (int i = 0; i < 4; ++i)
        writer.put<short>(0);
    // No menu and no window class, each as a zero WORD.
    writer.put<WORD>(0);
    writer.put<WORD>(0);
    CString strTitle = m_strCaption;
    if ((m_psh.dwFlags & PSH_PROPTITLE) != 0)
        strTitle.Format("Eigenschaften von %s", static_cast<LPCSTR>(m_strCaption));
    writer.text(strTitle);
    // The sheet takes the first page's font when its template has one, so the sheet's dialog units
    // match that page; otherwise 8 point in the shell dialog face, and a zero weight becomes
    // FW_NORMAL.
    const bool bPageFont = firstHead && firstHead->has_font;
    writer.put<WORD>(bPageFont ? firstHead->point_size : WORD(8));
    writer.put<WORD>(bPageFont && firstHead->weight ? firstHead->weight : WORD(FW_NORMAL));
    writer.put<BYTE>(bPageFont ? firstHead->italic : BYTE(0));
    writer.put<BYTE>(bPageFont ? firstHead->charset : BYTE(DEFAULT_CHARSET));
    writer.text(bPageFont ? static_cast<LPCSTR>(firstHead->face) : "MS Shell Dlg");
    // Written before the buttons, which puts the tab control first in z-order and Tab order.
    writer.item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS, AFX_IDC_TAB_CONTROL, "SysTabControl32", "");
    for (const SheetButton& button : buttons)
        writer.item(button.style, button.id, "Button", button.text);
    std::vector<BYTE>& bytes = writer.bytes();
    bytes.resize(bytes.size() + k_spare_bytes, 0);

    // The callback sees the template bytes before creation, with a null window handle.
    if ((m_psh.dwFlags & PSH_USECALLBACK) != 0 && m_psh.pfnCallback != nullptr)
        m_psh.pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(bytes.data()));

    CWnd* pOwner = CWnd::GetSafeOwner(m_pParentWnd);
    platform::mfc::ModalOwner owner(pOwner ? pOwner->GetSafeHwnd() : nullptr);
    HWND hWndOwner = owner.hwnd();
    m_psh.hwndParent = hWndOwner;

    // These defaults stand when creation fails or the loop never runs, so the result is then -1.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    HWND hWndSheet = nullptr;
    {
        // The hook is held only around creation; the m_hWnd check below tells whether the new
        // window was attached to this sheet.
        platform::mfc::WindowCreationHook hook(this, "#32770");
        hWndSheet = CreateDialogIndirectParamA(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()),
                                               hWndOwner, &CPropertySheet::SheetDlgProc, 0);
    }
    INT_PTR nResult = -1;
    if (hWndSheet != nullptr && m_hWnd == hWndSheet) {
        if ((m_nFlags & WF_CONTINUEMODAL) != 0)
            RunModalLoop(MLF_SHOWONIDLE);
        nResult = m_nModalResult;
    }
    m_nFlags &= ~WF_CONTINUEMODAL;

    // Runs whatever the result: the owner is released, the active index returns to -1 so
    // GetActiveIndex reports nStartPage again, and the template copies are freed.
    owner.end(*this);
    m_nActivePage = -1;
    FreePageArray();
    return nResult;
}

// Only WM_INITDIALOG is acted on here; the result is InitSheet's, where FALSE means the focus was
// set by hand.
INT_PTR CPropertySheet::SheetDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hWnd));
    return pSheet != nullptr ? pSheet->InitSheet() : TRUE;
}

// Subclasses the tab control and adds a tab per page, titled by PSP_USETITLE or else by its
// template caption; then lays out and centres the sheet and creates the start page.
BOOL CPropertySheet::InitSheet()
{
    m_tabCtrl.SubclassWindow(::GetDlgItem(m_hWnd, AFX_IDC_TAB_CONTROL));
    for (int i = 0; i < GetPageCount(); ++i) {
        const PROPSHEETPAGEA& psp = m_psh.ppsp[i];
        CString strTitle;
        if ((psp.dwFlags & PSP_USETITLE) != 0 && psp.pszTitle != nullptr)
            strTitle = psp.pszTitle;
        else if (const auto head = platform::mfc::read_dialog_head(psp.pResource))
            strTitle = head->caption;
        TCITEMA item {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strTitle));
        ::SendMessageA(m_tabCtrl.m_hWnd, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    LayOut();
    CenterWindow();

    if ((m_psh.dwFlags & PSH_USECALLBACK) != 0 && m_psh.pfnCallback != nullptr)
        m_psh.pfnCallback(m_hWnd, PSCB_INITIALIZED, 0);

    // The start page is shown even when it refuses: a sheet always shows one page.
    const int nStart = static_cast<int>(std::min<UINT>(m_psh.nStartPage, static_cast<UINT>(GetPageCount() - 1)));
    if (CreatePage(nStart)) {
        CPropertyPage* pPage = GetPage(nStart);
        m_nActivePage = nStart;
        if (pPage->OnSetActive())
            pPage->m_bActivated = TRUE;
        ::SendMessageA(m_tabCtrl.m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nStart), 0);
        ::ShowWindow(pPage->m_hWnd, SW_SHOW);
    }

    // FALSE from an overriding OnInitDialog is passed on without setting the focus.
    if (!OnInitDialog())
        return FALSE;
    HWND hWndFocus = first_tab_stop(GetPage(m_nActivePage) ? GetPage(m_nActivePage)->m_hWnd : nullptr);
    ::SetFocus(hWndFocus != nullptr ? hWndFocus : m_tabCtrl.m_hWnd);
    // FALSE tells the dialog manager the focus is already set, to the active page's first tab stop
    // or the tab control.
    return FALSE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

void CPropertySheet::LayOut()
{
    // Geometry, in dialog units of the sheet font: the display area is as large as the largest
    // page (each page measured in its own font); the tab control surrounds it (TCM_ADJUSTRECT)
    // k_margin from the client's left and top edges. The buttons, k_button_cx x k_button_cy,
    // stand right-aligned k_margin from the right edge, k_button_gap apart, in a row k_margin
    // below the tab control and k_margin above the client's bottom edge. When the row is wider
    // than the tab control, the tab control widens to it.
    RECT units {k_margin, k_margin, k_button_cx, k_button_cy};
    ::MapDialogRect(m_hWnd, &units);
    // The gap goes in the left field so it gets the horizontal conversion; in units, left and top
    // carry the x and y margins.
    RECT gap {k_button_gap, 0, 0, 0};
    ::MapDialogRect(m_hWnd, &gap);
    const int nMarginX = units.left;
    const int nMarginY = units.top;
    const int nButtonCx = units.right;
    const int nButtonCy = units.bottom;
    const int nGapX = gap.left;

    SIZE display {};
    // Each page template measures in its own font; width and height are maximised separately, e.g.
    // pages of 200x100 and 150x120 pixels give 200x120.
    for (UINT i = 0; i < m_psh.nPages; ++i) {
        CDialogTemplate page(m_psh.ppsp[i].pResource);
        SIZE size {};
        page.GetSizeInPixels(&size);
        display.cx = std::max(display.cx, size.cx);
        display.cy = std::max(display.cy, size.cy);
    }
    RECT rcTab {0, 0, display.cx, display.cy};
    ::SendMessageA(m_tabCtrl.m_hWnd, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rcTab));
    ::OffsetRect(&rcTab, nMarginX - rcTab.left, nMarginY - rcTab.top);

    std::vector<HWND> buttons;
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        if (HWND hWndButton = ::GetDlgItem(m_hWnd, id))
            buttons.push_back(hWndButton);
    }
    const int nButtons = static_cast<int>(buttons.size());
    const int nRowCx = nButtons * nButtonCx + std::max(0, nButtons - 1) * nGapX;
    // E.g. 3 buttons of 75 px with 6 px gaps make a 237 px row, so the client is at least 237 plus
    // both margins wide.
    const int nClientCx = std::max<int>(rcTab.right + nMarginX, nRowCx + 2 * nMarginX);
    rcTab.right = nClientCx - nMarginX;
    const int nButtonTop = rcTab.bottom + nMarginY;
    const int nClientCy = nButtonTop + nButtonCy + nMarginY;

    ::MoveWindow(m_tabCtrl.m_hWnd, rcTab.left, rcTab.top, rcTab.right - rcTab.left, rcTab.bottom - rcTab.top, FALSE);
    // Placed right to left in reverse order, so the last button found is rightmost and OK
    // leftmost.
    int x = nClientCx - nMarginX - nButtonCx;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        ::MoveWindow(*it, x, nButtonTop, nButtonCx, nButtonCy, FALSE);
        x -= nButtonCx + nGapX;
    }

    // Converts the client size to a window size with the sheet's frame styles; the position is
    // left for CenterWindow.
    RECT rcWindow {0, 0, nClientCx, nClientCy};
    ::AdjustWindowRectEx(&rcWindow, GetStyle(), FALSE, GetExStyle());
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Creates the page window once, and an existing window counts as success; the template copy gets
// child styles, then the page fills the display area right after the tab control in z-order.
BOOL CPropertySheet::CreatePage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr)
        return FALSE;
    if (pPage->m_hWnd != nullptr)
        return TRUE;
    LPCDLGTEMPLATE lpSource = m_psh.ppsp[nPage].pResource;
    const UINT nSize = CDialogTemplate::GetTemplateSize(lpSource);
    const auto head = platform::mfc::read_dialog_head(lpSource);
    // A template that cannot be sized or read makes the activation fail.
    if (nSize == 0 || !head)
        return FALSE;
    // The page becomes a hidden control-parent child of the sheet: Tab walks into it from the
    // sheet's own controls.
    std::vector<BYTE> copy(reinterpret_cast<const BYTE*>(lpSource), reinterpret_cast<const BYTE*>(lpSource) + nSize);
    auto* lpCopy = reinterpret_cast<DLGTEMPLATE*>(copy.data());
    platform::mfc::set_dialog_template_style(lpCopy, (head->style & ~k_page_removed_styles) | k_page_added_styles);
    pPage->m_pParentWnd = this;
    if (!pPage->CreateDlgIndirect(lpCopy, this, AfxGetResourceHandle()))
        return FALSE;
    // After the tab control in z-order, so that Tab goes from the tab control into the page.
    const RECT rcDisplay = DisplayRect();
    ::SetWindowPos(pPage->m_hWnd, m_tabCtrl.m_hWnd, rcDisplay.left, rcDisplay.top, rcDisplay.right - rcDisplay.left,
                   rcDisplay.bottom - rcDisplay.top, SWP_NOACTIVATE);
    return TRUE;
}

RECT CPropertySheet::DisplayRect() const
{
    // Taken from where the tab control is now, so that a sheet that moved its tab control (even
    // a hidden one) has its later pages follow it.
    RECT rc {};
    ::GetWindowRect(m_tabCtrl.m_hWnd, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    ::SendMessageA(m_tabCtrl.m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
    return rc;
}

// Does not ask the old page: callers run OnKillActive first. A page that cannot be created or
// refuses OnSetActive puts the tab selection back on nOld.
BOOL CPropertySheet::ActivatePage(int nPage)
{
    const int nOld = m_nActivePage;
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr || !CreatePage(nPage) || !pPage->OnSetActive()) {
        // The old page stays shown and active; the tab returns to it.
        ::SendMessageA(m_tabCtrl.m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nOld), 0);
        return FALSE;
    }
    pPage->m_bActivated = TRUE;
    m_nActivePage = nPage;
    ::SendMessageA(m_tabCtrl.m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(nPage), 0);
    CPropertyPage* pOld = GetPage(nOld);
    // Checked before the old page is hidden, so the focus moves only when the old page held it.
    const bool bFocusInOld = pOld != nullptr && ::IsChild(pOld->m_hWnd, ::GetFocus());
    ::ShowWindow(pPage->m_hWnd, SW_SHOW);
    if (pOld != nullptr && pOld != pPage)
        ::ShowWindow(pOld->m_hWnd, SW_HIDE);
    if (bFocusInOld) {
        HWND hWndFocus = first_tab_stop(pPage->m_hWnd);
        ::SetFocus(hWndFocus != nullptr ? hWndFocus : m_tabCtrl.m_hWnd);
    }
    return TRUE;
}

// OnApply runs on each activated page with a window, in page order; the first refusal activates
// that page and stops. Only full success clears every modified flag and disables Apply.
BOOL CPropertySheet::ApplyPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = GetPage(i);
        if (!pPage->m_bActivated || pPage->m_hWnd == nullptr)
            continue;
        if (!pPage->OnApply()) {
            if (i != m_nActivePage)
                ActivatePage(i);
            return FALSE;
        }
    }
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->m_bModified = FALSE;
    UpdateApplyButton();
    return TRUE;
}

// OK needs the active page to accept OnKillActive and every page to apply before the loop ends
// with IDOK.
void CPropertySheet::PressOK()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && !pActive->OnKillActive())
        return;
    if (ApplyPages())
        EndModalLoop(IDOK);
}

// The active page may veto; otherwise OnReset reaches every activated page and the loop ends with
// IDCANCEL.
void CPropertySheet::PressCancel()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && !pActive->OnQueryCancel())
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = GetPage(i);
        if (pPage->m_bActivated && pPage->m_hWnd != nullptr)
            pPage->OnReset();
    }
    EndModalLoop(IDCANCEL);
}

BOOL CPropertySheet::PressApply()
{
    CPropertyPage* pActive = GetActivePage();
    if (pActive != nullptr && !pActive->OnKillActive())
        return FALSE;
    return ApplyPages();
}

// Apply is enabled while any page has m_bModified set.
void CPropertySheet::UpdateApplyButton()
{
    HWND hWndApply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    if (hWndApply == nullptr)
        return;
    BOOL bModified = FALSE;
    for (int i = 0; i < GetPageCount(); ++i)
        bModified = bModified || GetPage(i)->m_bModified;
    // A disabled button cannot keep the focus: it goes to OK, so the keys keep working.
    if (!bModified && ::GetFocus() == hWndApply)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDOK)), TRUE);
    ::EnableWindow(hWndApply, bModified);
}

// Handlers found by CWnd::OnCommand come first; only unhandled BN_CLICKED of the four sheet
// buttons reach these actions, and Help is forwarded to the active page as WM_COMMAND IDHELP.
BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    const WORD nCode = HIWORD(wParam);
    if (nCode != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        PressOK();
        return TRUE;
    case IDCANCEL:
        PressCancel();
        return TRUE;
    case ID_APPLY_NOW:
        PressApply();
        return TRUE;
    case IDHELP:
        if (CPropertyPage* pActive = GetActivePage())
            ::SendMessageA(pActive->m_hWnd, WM_COMMAND, IDHELP, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// TCN_SELCHANGING answers nonzero to block the switch when the active page refuses OnKillActive;
// TCN_SELCHANGE then activates the page of the new selection.
BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader != nullptr && pHeader->hwndFrom == m_tabCtrl.m_hWnd && m_tabCtrl.m_hWnd != nullptr) {
        if (pHeader->code == TCN_SELCHANGING) {
            CPropertyPage* pActive = GetActivePage();
            *pResult = pActive != nullptr && !pActive->OnKillActive();
            return TRUE;
        }
        if (pHeader->code == TCN_SELCHANGE) {
            ActivatePage(static_cast<int>(::SendMessageA(m_tabCtrl.m_hWnd, TCM_GETCURSEL, 0, 0)));
            *pResult = 0;
            return TRUE;
        }
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// PSM_CHANGED and PSM_UNCHANGED find the page by the window in wParam; an unknown window changes
// no flag but still refreshes the apply button.
LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        for (int i = 0; i < GetPageCount(); ++i) {
            CPropertyPage* pPage = GetPage(i);
            if (pPage->m_hWnd == reinterpret_cast<HWND>(wParam))
                pPage->m_bModified = message == PSM_CHANGED;
        }
        UpdateApplyButton();
        return 0;
    case PSM_SETCURSEL:
        // Returns SetActivePage's result, which includes the current page's OnKillActive.
        return SetActivePage(static_cast<int>(wParam));
    case PSM_APPLY:
        return PressApply();
    case PSM_SETTITLEA:
        SetTitle(reinterpret_cast<LPCSTR>(lParam), static_cast<UINT>(wParam));
        return 0;
    case PSM_GETTABCONTROL:
        return reinterpret_cast<LRESULT>(m_tabCtrl.m_hWnd);
    case PSM_GETCURRENTPAGEHWND:
        return GetActivePage() ? reinterpret_cast<LRESULT>(GetActivePage()->m_hWnd) : 0;
    case PSM_CANCELTOCLOSE:
        // Cancel can no longer undo: it goes, and OK closes.
        ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
        ::SetDlgItemTextA(m_hWnd, IDOK, "Schlie\xDF" "en");
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab and Ctrl+Shift+Tab (and Ctrl+PageDown/PageUp) turn the pages.
    if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
        (pMsg->wParam == VK_TAB || pMsg->wParam == VK_NEXT || pMsg->wParam == VK_PRIOR) &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) && GetPageCount() > 0) {
        const bool bBack = pMsg->wParam == VK_PRIOR || (pMsg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        const int nCount = GetPageCount();
        // Going back adds nCount - 1 instead of subtracting 1 so the modulo stays non-negative:
        // with 3 pages, back from page 0 gives (0 + 2) % 3 = 2.
        SetActivePage((m_nActivePage + (bBack ? nCount - 1 : 1)) % nCount);
        return TRUE;
    }
    return PreTranslateInput(pMsg);
}

// Commands left unhandled on the sheet's own route are offered to the application.
BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)
        || platform::mfc::route_modal_command_to_app(nID, nCode, pExtra, pHandlerInfo);
}
