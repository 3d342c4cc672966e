#pragma once

// Property sheets: a modal dialog with a tab control, one page per tab, and OK, Cancel and
// Apply buttons. The sheet engine lives here, on the dialog manager and the tab control:
// CPropertySheet builds its own template, lays the sheet out and calls the pages' virtual
// functions directly (activation, validation, apply, cancel).
//
// Build order of DoModal: BuildPropPageArray (each page template copied into a writable fixed
// block in ppsp[i].pResource, PSP_DLGINDIRECT) -> the sheet template -> pfnCallback(NULL,
// PSCB_PRECREATE, template) -> the sheet window with its tab control and buttons ->
// pfnCallback(sheet, PSCB_INITIALIZED, 0) -> the start page created, placed and activated -> the
// sheet's OnInitDialog.

#include "platform/mfc/arrays.h"
#include "platform/mfc/controls.h"
#include "platform/mfc/dialog.h"

struct PROPSHEETPAGEA;
using LPFNPSPCALLBACKA = UINT (*)(HWND hwnd, UINT uMsg, PROPSHEETPAGEA* ppsp);
using PFNPROPSHEETCALLBACK = int (*)(HWND hwndDlg, UINT uMsg, LPARAM lParam);

/// One page: its template (a resource, or with PSP_DLGINDIRECT a template in memory) and title.
struct PROPSHEETPAGEA {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    union {
        LPCSTR pszTemplate;
        LPCDLGTEMPLATE pResource;
    };
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKA pfnCallback;
    UINT* pcRefParent;
};
using PROPSHEETPAGE = PROPSHEETPAGEA;
using LPPROPSHEETPAGEA = PROPSHEETPAGEA*;
using LPPROPSHEETPAGE = PROPSHEETPAGEA*;
using LPCPROPSHEETPAGEA = const PROPSHEETPAGEA*;
using LPCPROPSHEETPAGE = const PROPSHEETPAGEA*;

struct PROPSHEETHEADERA {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    union {
        HICON hIcon;
        LPCSTR pszIcon;
    };
    LPCSTR pszCaption;
    UINT nPages;
    union {
        UINT nStartPage;
        LPCSTR pStartPage;
    };
    LPCPROPSHEETPAGEA ppsp;
    PFNPROPSHEETCALLBACK pfnCallback;
};
using PROPSHEETHEADER = PROPSHEETHEADERA;
using LPPROPSHEETHEADERA = PROPSHEETHEADERA*;
using LPCPROPSHEETHEADERA = const PROPSHEETHEADERA*;

// PROPSHEETHEADERA::dwFlags
inline constexpr DWORD PSH_DEFAULT = 0x00000000;
inline constexpr DWORD PSH_PROPTITLE = 0x00000001;
inline constexpr DWORD PSH_USEHICON = 0x00000002;
inline constexpr DWORD PSH_USEICONID = 0x00000004;
inline constexpr DWORD PSH_PROPSHEETPAGE = 0x00000008;
inline constexpr DWORD PSH_WIZARDHASFINISH = 0x00000010;
inline constexpr DWORD PSH_WIZARD = 0x00000020;
inline constexpr DWORD PSH_USEPSTARTPAGE = 0x00000040;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
inline constexpr DWORD PSH_USECALLBACK = 0x00000100;
inline constexpr DWORD PSH_HASHELP = 0x00000200;
inline constexpr DWORD PSH_MODELESS = 0x00000400;
inline constexpr DWORD PSH_RTLREADING = 0x00000800;
inline constexpr DWORD PSH_WIZARDCONTEXTHELP = 0x00001000;

// PROPSHEETPAGEA::dwFlags
inline constexpr DWORD PSP_DEFAULT = 0x00000000;
inline constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
inline constexpr DWORD PSP_USEHICON = 0x00000002;
inline constexpr DWORD PSP_USEICONID = 0x00000004;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr DWORD PSP_RTLREADING = 0x00000010;
inline constexpr DWORD PSP_HASHELP = 0x00000020;
inline constexpr DWORD PSP_USEREFPARENT = 0x00000040;
inline constexpr DWORD PSP_USECALLBACK = 0x00000080;
inline constexpr DWORD PSP_PREMATURE = 0x00000400;

// PFNPROPSHEETCALLBACK uMsg
inline constexpr UINT PSCB_INITIALIZED = 1;
/// lParam is the sheet's template; at least 256 spare bytes follow it, so the callback may
/// rewrite it in place (with a longer font name, say).
inline constexpr UINT PSCB_PRECREATE = 2;

// Messages to the sheet window
inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;
inline constexpr UINT PSM_CHANGED = WM_USER + 104;
inline constexpr UINT PSM_UNCHANGED = WM_USER + 109;
inline constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
inline constexpr UINT PSM_APPLY = WM_USER + 110;
inline constexpr UINT PSM_SETTITLEA = WM_USER + 111;
inline constexpr UINT PSM_GETTABCONTROL = WM_USER + 116;
inline constexpr UINT PSM_GETCURRENTPAGEHWND = WM_USER + 118;

/// Ids of the sheet's own controls.
inline constexpr int AFX_IDC_TAB_CONTROL = 12320;
inline constexpr int ID_APPLY_NOW = 12321;
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;

class CPropertySheet;

/// One tab of a property sheet; the tab shows the template's caption (or nIDCaption's string).
class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGEA));
    explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0, DWORD dwSize = sizeof(PROPSHEETPAGEA));
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

    /// Enables the sheet's Apply button (TRUE) while any page is modified.
    void SetModified(BOOL bChanged = TRUE);
    /// Turns the sheet's Cancel into a Close that cannot undo.
    void CancelToClose();

    /// Called when the page becomes the active one; FALSE refuses. The base loads the controls
    /// again at every activation after the first.
    virtual BOOL OnSetActive();
    /// Called before another page becomes active or the sheet takes OK; FALSE refuses. The base
    /// saves the controls (UpdateData(TRUE)).
    virtual BOOL OnKillActive();
    /// OK or Apply for a page that has been active: the base calls OnOK and returns TRUE; FALSE
    /// keeps the sheet open on this page.
    virtual BOOL OnApply();
    /// Cancel for a page that has been active; the base calls OnCancel.
    virtual void OnReset();
    void OnOK() override;
    void OnCancel() override;
    /// Asked on the active page before the sheet cancels; FALSE keeps it open.
    virtual BOOL OnQueryCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    PROPSHEETPAGEA m_psp {};

protected:
    CString m_strCaption;
    BOOL m_bFirstSetActive = TRUE;

private:
    friend class CPropertySheet;
    void CommonConstruct(LPCSTR lpszTemplateName, UINT nIDCaption);
    /// The sheet's bookkeeping: the page has been active since the sheet opened, and whether it
    /// reported a change.
    BOOL m_bActivated = FALSE;
    BOOL m_bModified = FALSE;
};

/// The sheet: owns no pages (the caller does), shows them modally.
class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)

public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    /// Makes page nPage the active one. FALSE, changing nothing, when the active page refuses to
    /// be left or the new page refuses to become active (the tab returns to the old page).
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    /// The caption; with PSH_PROPTITLE it reads as the properties of lpszText.
    void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;
    /// Kept for callers; the tab control shows one row either way.
    void EnableStackedTabs(BOOL bStacked);

    /// IDOK or IDCANCEL; -1 when a page template is missing or the sheet cannot be made.
    virtual INT_PTR DoModal();
    /// Called after the sheet and its start page exist; TRUE gives the active page's first tab
    /// stop the focus.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    PROPSHEETHEADERA m_psh {};

protected:
    /// Fills m_psh.ppsp from the pages: each page template copied into a writable fixed
    /// GlobalAlloc block (handle = address) with room to grow, PSP_DLGINDIRECT. An override may
    /// replace a block by another fixed block, freeing the old one with GlobalFree; the sheet
    /// frees whatever the array holds when it closes. FALSE when a template is missing.
    virtual BOOL BuildPropPageArray();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CPtrArray m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bStacked = TRUE;

private:
    static INT_PTR SheetDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    void FreePageArray();
    BOOL InitSheet();
    BOOL CreatePage(int nPage);
    /// Shows page nPage once its OnSetActive agreed; the active page must have agreed to go.
    BOOL ActivatePage(int nPage);
    void LayOut();
    /// OnApply of every page that has been active, in order; FALSE (showing the refusing page)
    /// when one refuses.
    BOOL ApplyPages();
    void PressOK();
    void PressCancel();
    BOOL PressApply();
    void UpdateApplyButton();

    /// Where pages stand, in sheet client coordinates: the tab control's display area.
    RECT DisplayRect() const;

    CTabCtrl m_tabCtrl;
    int m_nActivePage = -1;
};
