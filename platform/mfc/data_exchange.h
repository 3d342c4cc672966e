#pragma once

// Dialog data exchange: DoDataExchange moves values between a dialog's member variables and its
// controls, in the direction m_bSaveAndValidate gives. A value the user typed that cannot be
// taken ends the exchange through Fail, which puts the focus on that control.

#include "platform/mfc/exception.h"
#include "platform/mfc/string.h"
#include "platform/win32/base/types.h"

class CWnd;

/// Thrown by CDataExchange::Fail; UpdateData catches it and returns FALSE.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)

public:
    explicit CUserException(BOOL bAutoDelete = TRUE);
};

/// Throws one preallocated CUserException (its Delete does nothing).
[[noreturn]] void AfxThrowUserException();

/// The state of one exchange between a dialog and its controls.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    /// The control nIDC, remembered as the one a later Fail puts the focus on. A missing
    /// control is a programming error and ends the exchange through Fail.
    HWND PrepareCtrl(int nIDC);
    /// As PrepareCtrl for an edit: a failure also selects its whole text.
    HWND PrepareEditCtrl(int nIDC);
    /// Ends the exchange: while saving, the last prepared control gets the focus (an edit with
    /// all of its text selected); then throws CUserException.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    /// The control prepared last, and whether it is an edit.
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

/// The text of the edit nIDC, or into it.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
/// Numbers as text (LONG and DWORD are int and UINT here): on saving, a text that is no number
/// of the type (blanks around it allowed) shows a message and fails the exchange on that control.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);

/// The selected item of the combo box nIDC by index: loading selects it (an index outside the
/// items leaves none selected), saving gives it, or CB_ERR (-1) without a selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
/// The combo box nIDC by the start of its text. Loading selects the first item that begins with
/// the value without regard to case (an empty value matches the first item); without one, a combo
/// with an edit field shows the value as its text and a drop-down list keeps its selection.
/// Saving gives the edit field's text, or a drop-down list's selected item (empty without a
/// selection).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
/// The combo box nIDC by its text. Loading selects the item equal to the value without regard to
/// case; without one, a combo with an edit field shows the value as its text and a drop-down list
/// selects nothing. Saving gives the edit field's text, or a drop-down list's selected item (empty
/// without a selection).
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);

/// At most nChars characters: loading limits the edit (EM_LIMITTEXT), saving fails a longer text
/// with a message.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
