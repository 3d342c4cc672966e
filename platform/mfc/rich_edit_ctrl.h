#pragma once

// CRichEditCtrl: the MFC wrapper of a "RichEdit20A" control. Every member sends the control's
// message; the control answers from its document.

#include "platform/mfc/dc.h"
#include "platform/mfc/string.h"
#include "platform/mfc/wnd.h"
#include "platform/win32/richedit/rich_edit_ole.h"
#include "platform/win32/richedit/richedit.h"

/// Registers the "RichEdit20A" class (and its alias "RICHEDIT"); always TRUE.
BOOL AfxInitRichEdit2();

/// A rich-edit control.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    using CWnd::Create; // the generic forms stay callable beside the control's own
    using CWnd::CreateEx;
    CRichEditCtrl() = default;

    /// dwStyle: WS_* plus ES_* (ES_MULTILINE, ES_AUTOVSCROLL, ES_WANTRETURN...).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- options and notifications -----------------------------------------------------------
    /// wOp: ECOOP_SET, ECOOP_OR, ECOOP_AND or ECOOP_XOR with the ECO_* flags.
    void SetOptions(WORD wOp, DWORD dwFlags);
    UINT GetOptions() const;
    /// Returns the previous ENM_* mask.
    DWORD SetEventMask(DWORD dwEventMask);
    DWORD GetEventMask() const;
    /// 0 means 65536 characters.
    void LimitText(LONG nChars = 0);
    LONG GetLimitText() const;

    // ---- change state and clipboard ----------------------------------------------------------
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    /// nFormat 0: whether anything the control can paste is on the clipboard.
    BOOL CanPaste(UINT nFormat = 0) const;

    // ---- streaming and editing ---------------------------------------------------------------
    /// nFormat: SF_RTF or SF_TEXT, optionally with SFF_SELECTION. Returns the characters read.
    LONG StreamIn(int nFormat, EDITSTREAM& es);
    LONG StreamOut(int nFormat, EDITSTREAM& es);
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);

    // ---- find and selection ------------------------------------------------------------------
    /// A downward search in pFindText->chrg; the hit's start or -1, its range in chrgText.
    LONG FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;
    void GetSel(CHARRANGE& cr) const;
    void GetSel(LONG& nStartChar, LONG& nEndChar) const;
    void SetSel(CHARRANGE& cr);
    /// (0, -1) selects everything; a start of -1 removes the selection.
    void SetSel(LONG nStartChar, LONG nEndChar);
    CString GetSelText() const;
    /// Copies the selected text into lpBuf, which must hold it and a NUL; returns its length.
    LONG GetSelText(LPSTR lpBuf) const;
    void HideSelection(BOOL bHide, BOOL bPerm);
    /// SEL_EMPTY or a combination of SEL_TEXT, SEL_OBJECT, SEL_MULTICHAR, SEL_MULTIOBJECT.
    WORD GetSelectionType() const;

    // ---- formats -----------------------------------------------------------------------------
    /// The returned mask has the bits of the attributes that are the same over the selection.
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    BOOL SetParaFormat(PARAFORMAT& pf);

    // ---- layout and pages --------------------------------------------------------------------
    /// A line width in twips wraps there; with no DC, 0 wraps at the window and 1 not at all.
    BOOL SetTargetDevice(HDC hDC, LONG lLineWidth);
    BOOL SetTargetDevice(CDC& dc, LONG lLineWidth);
    /// The format rectangle in client coordinates.
    void GetRect(LPRECT lpRect) const;
    void SetRect(LPCRECT lpRect);
    /// Lays out (and with bDisplay draws) one page; returns the first character not placed. A
    /// null pfr frees the page layout.
    LONG FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE);
    /// Draws the lines of the last FormatRange.
    BOOL DisplayBand(LPRECT pDisplayRect);

    // ---- text --------------------------------------------------------------------------------
    /// With CR LF for every paragraph end, as GetWindowText gives it.
    LONG GetTextLength() const;
    /// uCodePage -1 is the ANSI code page.
    LONG GetTextLengthEx(DWORD dwFlags = GTL_DEFAULT, UINT uCodePage = UINT(-1)) const;
    /// The text of [nFirst, nLast) with "\r" paragraph ends; nLast -1 is the end. Returns its
    /// length.
    int GetTextRange(int nFirst, int nLast, CString& refString) const;

    // ---- OLE ---------------------------------------------------------------------------------
    BOOL SetOLECallback(IRichEditOleCallback* pCallback);
    /// Always NULL: the layer has no COM objects.
    IRichEditOle* GetIRichEditOle() const;
};
