#pragma once

// The side bar docked at the right edge of the main window. It shows the current document (title
// and rubric, or "Neues Dokument") with a symbol and a button that changes the title, and the
// current contact (address, or "Kein Kontakt gewählt") with a symbol and buttons that search a
// contact and copy the address. The buttons' commands go to the bar's owner, the main frame.
// The frame calls RefreshTexts after a language change and the Show... functions after the
// document or the contact changed.

#include "framework/controls/imagelist_button.h"
#include "framework/controls/my_image_button.h"
#include "platform/mfc/mfc.h"

class CMyDlgBar : public CDialogBar {
    DECLARE_DYNAMIC(CMyDlgBar)

public:
    /// Takes the bar's colours from the theme of the moment.
    CMyDlgBar();

    /// The headers and button captions in the current language, then both Show... functions.
    void RefreshTexts();
    /// The current document's title and rubric, or "Neues Dokument" with its symbol and the
    /// title button hidden when the document was never stored.
    void ShowCurrentDocument();
    /// The current contact, or "Kein Kontakt gewählt" with its symbol and the copy button hidden.
    void ShowCurrentContact();

    /// The tool tip sees every message first.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    /// The fill of the bar and of its controls.
    COLORREF m_crBackground;
    /// The frame of the bar's text controls.
    COLORREF m_crFrame;
    CImagelistButton m_wndDocumentSymbol;
    CImagelistButton m_wndContactSymbol;
    CMyImageButton m_wndCopyAddress;
    CToolTipCtrl m_wndToolTip;

protected:
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    /// Fills the bar and draws the line that parts it from the page along its left edge.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void SetUpSymbol(CImagelistButton& symbol, UINT nId);
    /// Gives a converted markup text its heading size; nothing when the item is no markup text.
    void SetHeadingSize(UINT nId, int nSize, int nMinimum);
};
