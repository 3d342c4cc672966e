/*
 * Wraps the standard and common controls as CWnd classes. Each Create registers the control
 * classes and then builds the window through the generic CWnd::Create. Most other members send one
 * control message to m_hWnd and convert its result, so the window must exist before they are
 * called. Buttons and statics pass the parent's owner-draw messages to their virtual DrawItem and
 * MeasureItem through the shared reflection helper. A few members reshape their arguments: packed
 * selections are sign-extended, GetLine stores the buffer size in the buffer itself, and status
 * bar text is read as its length first and then its text.
 */
#include "platform/mfc/controls.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/owner_draw_reflection.h"
#include "platform/win32/controls/common_controls.h"
#include "platform/win32/controls/standard_classes.h"

// Each class's runtime class names CWnd as its base, to match the DECLARE_DYNAMIC in the header.
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

namespace {

/// Creates a control of a standard class, registering the classes first.
BOOL create_control(CWnd& wnd, LPCSTR class_name, LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // This runs on every create, before the window is made, so a class name such as the tab or
    // status bar class resolves even when no other code has registered it.
    platform::controls::register_standard_classes();
    // The qualified call goes to the generic CWnd::Create without virtual dispatch, so the
    // control's own Create overloads, which share the name, are not reached again.
    return wnd.CWnd::Create(class_name, text, style, rect, parent, id);
}

} // namespace

// ---- CButton -------------------------------------------------------------------------------------

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return create_control(*this, WC_BUTTONA, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const { return UINT(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, WPARAM(bHighlight), 0); }
// The return is one of the BST_* check values, read straight from the message result.
int CButton::GetCheck() const { return int(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, WPARAM(nCheck), 0); }
// Only the low word holds BS_* bits, so window style bits are dropped:
// WS_CHILD|WS_VISIBLE|BS_CHECKBOX (0x50000002) yields 0x0002.
UINT CButton::GetButtonStyle() const { return UINT(::GetWindowLongA(m_hWnd, GWL_STYLE)) & 0xFFFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, LPARAM(bRedraw)); }
void CButton::Click() { ::SendMessageA(m_hWnd, BM_CLICK, 0, 0); }
// These empty bodies are the defaults that reflected owner-draw messages reach when a derived
// class does not override them.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
void CButton::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The base handler runs first and its result is handed on, so a message that a reflection
    // entry already handled is left alone.
    return platform::mfc::reflect_owner_draw(*this, message, lParam, CWnd::OnChildNotify(message, wParam, lParam, pResult), pResult);
}

// ---- CStatic -------------------------------------------------------------------------------------

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return create_control(*this, WC_STATICA, lpszText, dwStyle, rect, pParentWnd, nID);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap)
{
    // The message's result is the bitmap the static showed before, cast back to a handle.
    return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}
void CStatic::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return platform::mfc::reflect_owner_draw(*this, message, lParam, CWnd::OnChildNotify(message, wParam, lParam, pResult), pResult);
}

// ---- CEdit ---------------------------------------------------------------------------------------

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // An edit control starts with empty text; callers set its contents later.
    return create_control(*this, WC_EDITA, "", dwStyle, rect, pParentWnd, nID);
}

DWORD CEdit::GetSel() const { return DWORD(::SendMessageA(m_hWnd, EM_GETSEL, 0, 0)); }

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // The zero starts mean a send that writes nothing reports an empty selection at 0.
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = int(start);
    nEndChar = int(end);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessageA(m_hWnd, EM_SETSEL, WPARAM(nStartChar), LPARAM(nEndChar));
    // EM_SETSEL does not move the view, so the caret is scrolled into sight unless the caller asks
    // for no scrolling.
    if (!bNoScroll)
        ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    // SHORT sign-extends each word, so 0xFFFF becomes -1: MAKELONG(0, 0xFFFF) gives (0, -1), which
    // selects everything.
    SetSel(int(SHORT(LOWORD(dwSelection))), int(SHORT(HIWORD(dwSelection))), bNoScroll);
}

void CEdit::ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo)
{
    ::SendMessageA(m_hWnd, EM_REPLACESEL, WPARAM(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
}

// Passing 0 asks the control for its largest limit.
void CEdit::LimitText(int nChars) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, WPARAM(nChars), 0); }
void CEdit::SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
UINT CEdit::GetLimitText() const { return UINT(::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
BOOL CEdit::GetModify() const { return BOOL(::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL bModified) { ::SendMessageA(m_hWnd, EM_SETMODIFY, WPARAM(bModified), 0); }
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return BOOL(::SendMessageA(m_hWnd, EM_SETREADONLY, WPARAM(bReadOnly), 0)); }
void CEdit::GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
void CEdit::SetRect(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
void CEdit::SetRectNP(LPCRECT lpRect) { ::SendMessageA(m_hWnd, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect)); }
DWORD CEdit::GetMargins() const { return DWORD(::SendMessageA(m_hWnd, EM_GETMARGINS, 0, 0)); }

void CEdit::SetMargins(UINT nLeft, UINT nRight)
{
    ::SendMessageA(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, LPARAM(MAKELONG(WORD(nLeft), WORD(nRight))));
}

// Going through unsigned char stops a byte above 0x7F from sign-extending: (char)0xB0 is sent as
// 0xB0, not as a huge WPARAM.
void CEdit::SetPasswordChar(TCHAR ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, WPARAM(static_cast<unsigned char>(ch)), 0); }
TCHAR CEdit::GetPasswordChar() const { return TCHAR(::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0)); }
BOOL CEdit::CanUndo() const { return BOOL(::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0)); }
void CEdit::EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
BOOL CEdit::Undo() { return BOOL(::SendMessageA(m_hWnd, EM_UNDO, 0, 0)); }
void CEdit::Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
int CEdit::GetLineCount() const { return int(::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
int CEdit::LineIndex(int nLine) const { return int(::SendMessageA(m_hWnd, EM_LINEINDEX, WPARAM(nLine), 0)); }
int CEdit::LineLength(int nLine) const { return int(::SendMessageA(m_hWnd, EM_LINELENGTH, WPARAM(nLine), 0)); }
int CEdit::LineFromChar(int nIndex) const { return int(::SendMessageA(m_hWnd, EM_LINEFROMCHAR, WPARAM(nIndex), 0)); }

// This form sends the buffer unchanged, so the caller must already have stored its size in the
// first WORD.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const
{
    return int(::SendMessageA(m_hWnd, EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    // The message reads the buffer's size from its first WORD.
    const WORD size = WORD(std::clamp(nMaxLength, 0, 0xFFFF));
    // A WORD takes two bytes, so nMaxLength 0 or 1 cannot hold it. With 1, a 2-byte scratch buffer
    // carries size 1 and the single copied byte is then moved to the caller.
    if (size < sizeof size) {
        // Too small to hold the size: copy through a buffer that can.
        char line[sizeof size] = {};
        std::memcpy(line, &size, sizeof size);
        const int copied = GetLine(nIndex, line);
        // Only the count the message reports is copied, so the caller's buffer never takes more
        // than size bytes.
        std::memcpy(lpszBuffer, line, std::size_t(copied));
        return copied;
    }
    // The size goes into the caller's first two bytes, and the message writes the line text over
    // them. A nMaxLength of 70000 is clamped to 65535.
    std::memcpy(lpszBuffer, &size, sizeof size);
    return GetLine(nIndex, lpszBuffer);
}

int CEdit::GetFirstVisibleLine() const { return int(::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
// EM_LINESCROLL takes characters in wParam and lines in lParam, which is the reverse of the
// argument order here.
void CEdit::LineScroll(int nLines, int nChars) { ::SendMessageA(m_hWnd, EM_LINESCROLL, WPARAM(nChars), LPARAM(nLines)); }

int CEdit::CharFromPos(CPoint pt) const
{
    // Each coordinate is cut to 16 bits and packed with x low and y high.
    return int(::SendMessageA(m_hWnd, EM_CHARFROMPOS, 0, LPARAM(MAKELONG(WORD(SHORT(pt.x)), WORD(SHORT(pt.y))))));
}

CPoint CEdit::PosFromChar(UINT nChar) const
{
    const LRESULT at = ::SendMessageA(m_hWnd, EM_POSFROMCHAR, WPARAM(nChar), 0);
    // SHORT sign-extends each word, so a result of 0xFFFFFFFF becomes (-1, -1).
    return CPoint(SHORT(LOWORD(DWORD(at))), SHORT(HIWORD(DWORD(at))));
}

// ---- CTabCtrl ------------------------------------------------------------------------------------

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The tab control class is among those registered by create_control.
    return create_control(*this, WC_TABCONTROLA, "", dwStyle, rect, pParentWnd, nID);
}

int CTabCtrl::GetItemCount() const { return int(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }

BOOL CTabCtrl::GetItem(int nItem, TCITEMA* pTabCtrlItem) const
{
    return BOOL(::SendMessageA(m_hWnd, TCM_GETITEMA, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

BOOL CTabCtrl::SetItem(int nItem, TCITEMA* pTabCtrlItem)
{
    return BOOL(::SendMessageA(m_hWnd, TCM_SETITEMA, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

LONG CTabCtrl::InsertItem(int nItem, TCITEMA* pTabCtrlItem)
{
    return LONG(::SendMessageA(m_hWnd, TCM_INSERTITEMA, WPARAM(nItem), reinterpret_cast<LPARAM>(pTabCtrlItem)));
}

// With only TCIF_TEXT in the mask, the control reads just the text, so the image and lParam passed
// as 0 are ignored.
LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, int nImage, LPARAM lParam)
{
    // Zeroing the item keeps the fields not set below, such as the state masks, at 0.
    TCITEMA item {};
    item.mask = nMask;
    // The cast drops const only to fit TCITEMA; the insert reads the text.
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem) { return BOOL(::SendMessageA(m_hWnd, TCM_DELETEITEM, WPARAM(nItem), 0)); }
BOOL CTabCtrl::DeleteAllItems() { return BOOL(::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    return BOOL(::SendMessageA(m_hWnd, TCM_GETITEMRECT, WPARAM(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

int CTabCtrl::GetCurSel() const { return int(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0)); }
int CTabCtrl::SetCurSel(int nItem) { return int(::SendMessageA(m_hWnd, TCM_SETCURSEL, WPARAM(nItem), 0)); }

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect)
{
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, WPARAM(bLarger), reinterpret_cast<LPARAM>(lpRect));
}

int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const
{
    return int(::SendMessageA(m_hWnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList)
{
    // A null list is sent as a null handle, which removes the control's image list.
    HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
    auto previous = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
    // FromHandle wraps the previous handle; a null handle gives NULL instead of a wrapper.
    return previous != nullptr ? CImageList::FromHandle(previous) : nullptr;
}

CImageList* CTabCtrl::GetImageList() const
{
    auto list = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, TCM_GETIMAGELIST, 0, 0));
    return list != nullptr ? CImageList::FromHandle(list) : nullptr;
}

// ---- CStatusBarCtrl ------------------------------------------------------------------------------

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return create_control(*this, STATUSCLASSNAMEA, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CStatusBarCtrl::SetText(LPCSTR lpszText, int nPane, int nType)
{
    // The drawing type flags sit above the pane index in wParam, so they are ORed together: pane 2
    // with SBT_NOBORDERS (0x0100) sends 0x0102.
    return BOOL(::SendMessageA(m_hWnd, SB_SETTEXTA, WPARAM(nPane | nType), reinterpret_cast<LPARAM>(lpszText)));
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const
{
    // The length is read first, and it also fills pType, so the buffer can be sized with one byte
    // more for the NUL.
    int length = GetTextLength(nPane, pType);
    CString text;
    LPSTR buffer = text.GetBuffer(length + 1);
    ::SendMessageA(m_hWnd, SB_GETTEXTA, WPARAM(nPane), reinterpret_cast<LPARAM>(buffer));
    // Passing the known length sets the string's length without scanning the buffer for a NUL.
    text.ReleaseBuffer(length);
    return text;
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const
{
    LRESULT result = ::SendMessageA(m_hWnd, SB_GETTEXTLENGTHA, WPARAM(nPane), 0);
    if (pType != nullptr)
        *pType = HIWORD(DWORD(result));
    // The low word of the result is the length and the high word is the type, which is split out
    // above.
    return LOWORD(DWORD(result));
}

BOOL CStatusBarCtrl::SetParts(int nParts, int* pWidths)
{
    // pWidths must hold nParts right edges.
    return BOOL(::SendMessageA(m_hWnd, SB_SETPARTS, WPARAM(nParts), reinterpret_cast<LPARAM>(pWidths)));
}

int CStatusBarCtrl::GetParts(int nParts, int* pParts) const
{
    // The control fills at most nParts entries and returns the number of parts it has.
    return int(::SendMessageA(m_hWnd, SB_GETPARTS, WPARAM(nParts), reinterpret_cast<LPARAM>(pParts)));
}

BOOL CStatusBarCtrl::GetRect(int nPane, LPRECT lpRect) const
{
    return BOOL(::SendMessageA(m_hWnd, SB_GETRECT, WPARAM(nPane), reinterpret_cast<LPARAM>(lpRect)));
}

BOOL CStatusBarCtrl::GetBorders(int* pBorders) const
{
    // pBorders receives three ints.
    return BOOL(::SendMessageA(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders)));
}

void CStatusBarCtrl::SetMinHeight(int nMin) { ::SendMessageA(m_hWnd, SB_SETMINHEIGHT, WPARAM(nMin), 0); }

BOOL CStatusBarCtrl::SetSimple(BOOL bSimple)
{
    ::SendMessageA(m_hWnd, SB_SIMPLE, WPARAM(bSimple), 0);
    // The result of SB_SIMPLE is ignored, so this always reports TRUE.
    return TRUE;
}

BOOL CStatusBarCtrl::IsSimple() const { return BOOL(::SendMessageA(m_hWnd, SB_ISSIMPLE, 0, 0)); }
