#pragma once

// A two- or three-state check box drawn with the framework's check images and a caption that may
// carry a little markup ("<h1>", "<b>", "<blue>"). A click advances the state and tells the parent
// through a posted WM_COMMAND(id, 0); dialogs exchange the state through DDX_NewCheck.

#include "framework/controls/control_messages.h"
#include "platform/mfc/mfc.h"

/// The state values of a check box.
enum CheckBoxState : int {
    CHECK_BOX_UNCHECKED = 0,
    CHECK_BOX_CHECKED = 1,
    CHECK_BOX_INDETERMINATE = 2,
};

class CNewCheckBox : public CButton {
    DECLARE_DYNAMIC(CNewCheckBox)

public:
    CNewCheckBox();
    ~CNewCheckBox() override = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    /// The check images, built at the first draw at the text height of the font size.
    CImageList m_ImageList;
    /// The caption font; an empty face is filled with the dialog font at m_nFontSize. "<h1>" and
    /// "<b>" in the caption change it for good.
    LOGFONT m_LogFont {};
    /// Deletes the object once its window is gone; the dialog conversion sets it.
    BYTE m_bAutoDelete = FALSE;
    COLORREF m_crText;
    /// The caption colour with "<blue>".
    COLORREF m_crAccent;
    COLORREF m_crBackground;
    /// A CheckBoxState.
    int m_nState = CHECK_BOX_UNCHECKED;
    /// A click cycles through the indeterminate state too.
    BYTE m_bThreeState = FALSE;
    /// Side of the check image in pixels, replaced by the text height at the first draw.
    int m_nImageSize;
    /// Tenths of a point.
    int m_nFontSize;
    /// Tenths of a point, for "<h1>".
    int m_nHeadingSize;

protected:
    void PostNcDestroy() override;
    afx_msg void OnClicked();
    afx_msg LRESULT OnIsNewCheckBox(WPARAM, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

/// Exchanges a check box state with a dialog item that is a CNewCheckBox (it answers
/// UM_ISNEWCHECKBOX); any other item, and value, are left alone. Loading repaints the box at once
/// when its state changes.
void DDX_NewCheck(CDataExchange* pDX, int nIDC, int& value);
