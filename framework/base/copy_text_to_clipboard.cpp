/*
 * Copies the text with its terminating zero into a movable global block, then opens, empties and
 * fills the clipboard; the block passes to the clipboard only when SetClipboardData succeeds.
 */
#include "framework/base/copy_text_to_clipboard.h"

#include <cstring>

BOOL CopyTextToClipboard(const CString& strText)
{
    // One byte more than the length, so the terminating zero is copied too.
    const SIZE_T nBytes = static_cast<SIZE_T>(strText.GetLength()) + 1;
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hBlock == nullptr)
        return FALSE;
    void* pBytes = ::GlobalLock(hBlock);
    if (pBytes == nullptr) {
        ::GlobalFree(hBlock);
        return FALSE;
    }
    std::memcpy(pBytes, static_cast<LPCSTR>(strText), nBytes);
    ::GlobalUnlock(hBlock);

    CWnd* pMainWnd = AfxGetMainWnd();
    if (!::OpenClipboard(pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr)) {
        ::GlobalFree(hBlock);
        return FALSE;
    }
    if (!::EmptyClipboard() || ::SetClipboardData(CF_TEXT, hBlock) == nullptr) {
        ::GlobalFree(hBlock);
        ::CloseClipboard();
        return FALSE;
    }
    ::CloseClipboard();
    return TRUE;
}
