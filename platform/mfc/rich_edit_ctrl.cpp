/*
 * Wraps a rich edit control. Create and CreateEx register the rich edit class first, and every
 * other member sends one message to m_hWnd. Most members forward their arguments and cast the
 * reply. The exceptions are the format calls, which set cbSize themselves before sending, and the
 * text readers, which size a CString buffer before the control fills it and then trim it to the
 * count the control reports. Before any of them are used, the window must exist.
 */
#include "platform/mfc/rich_edit_ctrl.h"

#include "platform/win32/controls/edit.h"
#include "platform/win32/richedit/rich_edit_window.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL AfxInitRichEdit2()
{
    // This returns TRUE in every case and does not report whether registration succeeded.
    platform::richedit::register_rich_edit_class();
    return TRUE;
}

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The class is registered before creation so that RICHEDIT_CLASSA resolves; CreateEx does the
    // same.
    AfxInitRichEdit2();
    return CWnd::Create(RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    AfxInitRichEdit2();
    return CWnd::CreateEx(dwExStyle, RICHEDIT_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CRichEditCtrl::SetOptions(WORD wOp, DWORD dwFlags)
{
    ::SendMessageA(m_hWnd, EM_SETOPTIONS, wOp, LPARAM(dwFlags));
}

UINT CRichEditCtrl::GetOptions() const { return UINT(::SendMessageA(m_hWnd, EM_GETOPTIONS, 0, 0)); }

DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask)
{
    return DWORD(::SendMessageA(m_hWnd, EM_SETEVENTMASK, 0, LPARAM(dwEventMask)));
}

DWORD CRichEditCtrl::GetEventMask() const { return DWORD(::SendMessageA(m_hWnd, EM_GETEVENTMASK, 0, 0)); }

// The limit goes in lParam, with wParam 0.
void CRichEditCtrl::LimitText(LONG nChars) { ::SendMessageA(m_hWnd, EM_EXLIMITTEXT, 0, LPARAM(nChars)); }

LONG CRichEditCtrl::GetLimitText() const { return LONG(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }

// The reply is compared with zero so the caller gets exactly TRUE or FALSE.
BOOL CRichEditCtrl::GetModify() const { return ::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0) != 0; }

void CRichEditCtrl::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, WPARAM(bModified), 0); }

BOOL CRichEditCtrl::CanUndo() const { return ::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0) != 0; }

BOOL CRichEditCtrl::Undo() { return ::SendMessageA(m_hWnd, EM_UNDO, 0, 0) != 0; }

void CRichEditCtrl::EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }

void CRichEditCtrl::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }

void CRichEditCtrl::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }

void CRichEditCtrl::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }

void CRichEditCtrl::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }

BOOL CRichEditCtrl::CanPaste(UINT nFormat) const
{
    return ::SendMessageA(m_hWnd, EM_CANPASTE, nFormat, 0) != 0;
}

LONG CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es)
{
    return LONG(::SendMessageA(m_hWnd, EM_STREAMIN, WPARAM(nFormat), reinterpret_cast<LPARAM>(&es)));
}

LONG CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es)
{
    return LONG(::SendMessageA(m_hWnd, EM_STREAMOUT, WPARAM(nFormat), reinterpret_cast<LPARAM>(&es)));
}

void CRichEditCtrl::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    ::SendMessageA(m_hWnd, EM_REPLACESEL, WPARAM(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

LONG CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const
{
    return LONG(::SendMessageA(m_hWnd, EM_FINDTEXTEX, dwFlags, reinterpret_cast<LPARAM>(pFindText)));
}

void CRichEditCtrl::GetSel(CHARRANGE& cr) const
{
    ::SendMessageA(m_hWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::GetSel(LONG& nStartChar, LONG& nEndChar) const
{
    // The control fills cpMin as the start of the selection and cpMax as its end.
    CHARRANGE cr {};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

void CRichEditCtrl::SetSel(CHARRANGE& cr)
{
    ::SendMessageA(m_hWnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

void CRichEditCtrl::SetSel(LONG nStartChar, LONG nEndChar)
{
    CHARRANGE cr { nStartChar, nEndChar };
    SetSel(cr);
}

CString CRichEditCtrl::GetSelText() const
{
    CHARRANGE cr {};
    GetSel(cr);
    CString text;
    // The buffer holds the selected characters plus a terminator, e.g. a selection from 3 to 8
    // reserves 6.
    const LONG length = GetSelText(text.GetBuffer(int(cr.cpMax - cr.cpMin) + 1));
    // The string is trimmed to the count the control says it copied, not to the size that was
    // reserved.
    text.ReleaseBuffer(int(length));
    return text;
}

LONG CRichEditCtrl::GetSelText(LPSTR lpBuf) const
{
    return LONG(::SendMessageA(m_hWnd, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(lpBuf)));
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm)
{
    ::SendMessageA(m_hWnd, EM_HIDESELECTION, WPARAM(bHide), LPARAM(bPerm));
}

WORD CRichEditCtrl::GetSelectionType() const { return WORD(::SendMessageA(m_hWnd, EM_SELECTIONTYPE, 0, 0)); }

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    // cbSize is set on every call, so callers need not fill it; the three other format calls below
    // do the same.
    cf.cbSize = sizeof(CHARFORMAT);
    return DWORD(::SendMessageA(m_hWnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)) != 0;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const
{
    cf.cbSize = sizeof(CHARFORMAT);
    return DWORD(::SendMessageA(m_hWnd, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf)
{
    cf.cbSize = sizeof(CHARFORMAT);
    return ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)) != 0;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    pf.cbSize = sizeof(PARAFORMAT);
    return DWORD(::SendMessageA(m_hWnd, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)));
}

BOOL CRichEditCtrl::SetParaFormat(PARAFORMAT& pf)
{
    pf.cbSize = sizeof(PARAFORMAT);
    return ::SendMessageA(m_hWnd, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)) != 0;
}

BOOL CRichEditCtrl::SetTargetDevice(HDC hDC, LONG lLineWidth)
{
    // The device context travels in wParam and the line width in lParam.
    return ::SendMessageA(m_hWnd, EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), LPARAM(lLineWidth)) != 0;
}

BOOL CRichEditCtrl::SetTargetDevice(CDC& dc, LONG lLineWidth)
{
    return SetTargetDevice(dc.m_hDC, lLineWidth);
}

void CRichEditCtrl::GetRect(LPRECT lpRect) const
{
    ::SendMessageA(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

void CRichEditCtrl::SetRect(LPCRECT lpRect)
{
    ::SendMessageA(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

LONG CRichEditCtrl::FormatRange(FORMATRANGE* pfr, BOOL bDisplay)
{
    return LONG(::SendMessageA(m_hWnd, EM_FORMATRANGE, WPARAM(bDisplay), reinterpret_cast<LPARAM>(pfr)));
}

BOOL CRichEditCtrl::DisplayBand(LPRECT pDisplayRect)
{
    return ::SendMessageA(m_hWnd, EM_DISPLAYBAND, 0, reinterpret_cast<LPARAM>(pDisplayRect)) != 0;
}

LONG CRichEditCtrl::GetTextLength() const { return LONG(::SendMessageA(m_hWnd, WM_GETTEXTLENGTH, 0, 0)); }

LONG CRichEditCtrl::GetTextLengthEx(DWORD dwFlags, UINT uCodePage) const
{
    GETTEXTLENGTHEX request { dwFlags, uCodePage };
    // The request goes by address in wParam, and lParam stays 0.
    return LONG(::SendMessageA(m_hWnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0));
}

int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const
{
    // A negative nLast stands for the end of the text and becomes the text length.
    if (nLast < 0)
        nLast = int(GetTextLengthEx(GTL_DEFAULT));
    // A reversed range or a negative start empties refString and returns 0 without asking the
    // control.
    if (nLast < nFirst || nFirst < 0) {
        refString.Empty();
        return 0;
    }
    TEXTRANGE range {};
    range.chrg = { nFirst, nLast };
    // The buffer holds the range plus a terminator, e.g. 2 to 7 reserves 6: five characters and
    // the terminator.
    range.lpstrText = refString.GetBuffer(nLast - nFirst + 1);
    const int length = int(::SendMessageA(m_hWnd, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    // The final length is the count EM_GETTEXTRANGE returns.
    refString.ReleaseBuffer(length);
    return length;
}

BOOL CRichEditCtrl::SetOLECallback(IRichEditOleCallback* pCallback)
{
    return ::SendMessageA(m_hWnd, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(pCallback)) != 0;
}

IRichEditOle* CRichEditCtrl::GetIRichEditOle() const
{
    // ole starts as nullptr, so if the control writes no interface, the caller gets nullptr.
    IRichEditOle* ole = nullptr;
    ::SendMessageA(m_hWnd, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
    return ole;
}
