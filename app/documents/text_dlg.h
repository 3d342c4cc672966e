#pragma once

// The main window's editor page: the current letter in a rich-edit control laid out at the A4
// width, with a button bar for character and paragraph formats, the font and size boxes, the
// ruler and the stationery link. The text lives in the control while the page exists; the page
// hands it to the current document whenever it is left, and the main window asks for it before
// every command that reads the document. Output commands go to the main window.

#include "platform/mfc/mfc.h"

#include "app/documents/font_box.h"
#include "app/documents/font_size_box.h"
#include "app/documents/my_rich_edit_ctrl.h"
#include "app/pages/main_child_dlg2.h"
#include "framework/controls/my_image_button.h"

/// The selection of the last visit, restored when it still lies inside the text; (0, 0) at start.
extern CHARRANGE g_TextDlgSelection;

class CTextDlg : public CMainChildDlg2 {
public:
    CTextDlg();
    ~CTextDlg() override;

    /// When the text changed, streams it into the current document's body and marks the document
    /// modified. FALSE, with the document untouched, when the stream failed.
    BOOL SyncToDocument();
    /// The control's change mark.
    BOOL IsTextModified() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnIdleUpdate() override;

    CMyRichEditCtrl m_Text;
    CFontBox m_FontBox;
    CFontSizeBox m_SizeBox;
    CMyImageButton m_ButtonBar;
    CToolTipCtrl m_ToolTip;
    /// The left and right margins of the document's stationery (mm), shaded on the ruler.
    int m_nLeftMarginMm = 0;
    int m_nRightMarginMm = 0;

protected:
    BOOL OnInitDialog() override;

    /// The boxes show the selection's face and size, or nothing when the text has none of theirs.
    void SyncBoxes();
    /// Bold, italic or underline on for the selection, or off when all of it has it.
    void ToggleEffect(DWORD dwMask, DWORD dwEffect);
    /// Check mark when all of the selection has the effect.
    void UpdateEffect(CCmdUI* pCmdUI, DWORD dwMask, DWORD dwEffect);
    void SetAlignment(WORD wAlignment);
    void UpdateAlignment(CCmdUI* pCmdUI, WORD wAlignment);
    void SetTextColor(COLORREF crColor);

    afx_msg void OnRulerDrag();
    afx_msg void OnPaperLink();
    afx_msg void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFontChange();
    afx_msg void OnSizeChange();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    /// The page base, then a light line along the left, top and right of the text.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();

    // The command table (text_dlg_commands.cpp).
    afx_msg void OnBold();
    afx_msg void OnUpdateBold(CCmdUI* pCmdUI);
    afx_msg void OnItalic();
    afx_msg void OnUpdateItalic(CCmdUI* pCmdUI);
    afx_msg void OnUnderline();
    afx_msg void OnUpdateUnderline(CCmdUI* pCmdUI);
    afx_msg void OnAlignLeft();
    afx_msg void OnUpdateAlignLeft(CCmdUI* pCmdUI);
    afx_msg void OnAlignCenter();
    afx_msg void OnUpdateAlignCenter(CCmdUI* pCmdUI);
    afx_msg void OnAlignRight();
    afx_msg void OnUpdateAlignRight(CCmdUI* pCmdUI);
    afx_msg void OnTextColorDialog();
    afx_msg void OnTextColor(UINT nID);
    afx_msg void OnParagraph();
    afx_msg void OnCopy();
    afx_msg void OnCut();
    afx_msg void OnDelete();
    /// Enabled while the selection is not empty.
    afx_msg void OnUpdateSelection(CCmdUI* pCmdUI);
    afx_msg void OnPaste();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnUndo();
    afx_msg void OnUpdateUndo(CCmdUI* pCmdUI);
    afx_msg void OnSelectAll();
    afx_msg void OnInsertDate();
    afx_msg void OnInsertPicture();
    afx_msg void OnFind();
    afx_msg void OnFindNext();
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnPlaceholder(UINT nID);
    afx_msg void OnAddress();
    DECLARE_MESSAGE_MAP()
};
