/*
 * Turns the error code left by a failed file access into a user text and passes it, with the file
 * name, to a replaceable reporter held in an atomic function pointer. GetFileErrorText prefers the
 * program's own resource texts from a fixed table and falls back to the system's message.
 * ShowFileError reads the code before any other call can change it. The message-box reporter fills
 * a markup resource and flattens it with MarkupToPlainText into a caption and a body.
 */
#include "framework/base/file_error.h"

#include <atomic>
#include <cstdio>

#include "framework/base/markup_escape.h"
#include "framework/base/text_conversions.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

// Atomic, so a reporter swapped on one thread is read whole on another; it starts as the
// standard-error writer.
std::atomic<FileErrorReporter> g_pFileErrorReporter{WriteFileErrorLine};

struct OwnErrorText {
    DWORD dwError;
    UINT nTextId;
};

/// The failures a user meets with files, each with the program's own text for it: the system's
/// text comes in the system's language, which need not be the program's.
constexpr OwnErrorText g_aOwnErrorTexts[] = {
    {ERROR_WRITE_PROTECT, IDS_FILE_ERROR_READ_ONLY},
    {ERROR_DISK_FULL, IDS_FILE_ERROR_DISK_FULL},
    {ERROR_HANDLE_DISK_FULL, IDS_FILE_ERROR_DISK_FULL},
    {ERROR_FILE_NOT_FOUND, IDS_FILE_ERROR_NOT_FOUND},
    {ERROR_PATH_NOT_FOUND, IDS_FILE_ERROR_NOT_FOUND},
    {ERROR_ACCESS_DENIED, IDS_FILE_ERROR_ACCESS_DENIED},
    {ERROR_FILENAME_EXCED_RANGE, IDS_FILE_ERROR_NAME_TOO_LONG},
    {ERROR_SHARING_VIOLATION, IDS_FILE_ERROR_IN_USE},
    {ERROR_LOCK_VIOLATION, IDS_FILE_ERROR_IN_USE},
};

} // namespace

void WriteFileErrorLine(const char* pszFileName, const CString& strErrorText)
{
    CString strText = strErrorText;
    strText.TrimRight("\r\n");
    // The error text comes first, as the message box shows it.
    CString strLine;
    strLine.Format("%s: %s\n", strText.GetString(), pszFileName);
    // The line goes to standard error converted from the ANSI text to UTF-8.
    std::fputs(AnsiToUtf8(strLine), stderr);
}

CString GetLastErrorText()
{
    const DWORD dwError = GetLastError();
    LPSTR pszText = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // through the pointer's address, hence the cast; language 0 lets the system choose. A result
    // of 0 means there is no text.
    const DWORD dwLength = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
        dwError, 0, reinterpret_cast<LPSTR>(&pszText), 0, nullptr);
    CString strText;
    if (dwLength != 0)
        strText = CString(pszText, int(dwLength));
    LocalFree(pszText);
    // FormatMessageA and LocalFree may change the last error code, so the code read at the start
    // is put back.
    SetLastError(dwError);
    return strText;
}

CString GetFileErrorText(DWORD dwError)
{
    CString strText;
    // A linear search of the table; disk full and in use each have two codes that share one text.
    for (const OwnErrorText& own : g_aOwnErrorTexts) {
        if (own.dwError == dwError) {
            strText = ResourceString(own.nTextId);
            break;
        }
    }
    if (strText.IsEmpty()) {
        // GetLastErrorText reads only the thread's last error code, so dwError is installed for
        // that call and the caller's code is restored afterwards.
        const DWORD dwLastError = GetLastError();
        SetLastError(dwError);
        strText = GetLastErrorText();
        SetLastError(dwLastError);
    }
    // A box would draw the line end as a glyph of its own.
    strText.TrimRight("\r\n");
    return strText;
}

FileErrorReporter SetFileErrorReporter(FileErrorReporter pReporter)
{
    return g_pFileErrorReporter.exchange(pReporter != nullptr ? pReporter : WriteFileErrorLine);
}

void ShowFileError(const char* pszFileName)
{
    const DWORD dwError = GetLastError();
    const CString strErrorText = GetFileErrorText(dwError);
    // The reporter may still read the code of the failure it reports.
    SetLastError(dwError);
    // A null file name reaches the reporter as an empty string.
    g_pFileErrorReporter.load()(pszFileName != nullptr ? pszFileName : "", strErrorText);
}

CString MarkupToPlainText(const CString& strMarkup, CString& strCaption)
{
    strCaption.Empty();
    CString strText;
    int nPos = 0;
    const int nLength = strMarkup.GetLength();
    while (nPos < nLength) {
        if (strMarkup[nPos] != '<') {
            strText += strMarkup[nPos++];
            continue;
        }
        const int nEnd = strMarkup.Find('>', nPos);
        if (nEnd < 0) {
            strText += strMarkup.Mid(nPos);
            break;
        }
        CString strTag = strMarkup.Mid(nPos + 1, nEnd - nPos - 1);
        strTag.MakeLower();
        nPos = nEnd + 1;
        if (strTag == "br") {
            strText += '\n';
        } else if ("<" + strTag + ">" == MARKUP_LESS_THAN_TAG) {
            strText += '<';
        } else if (strTag == "h1" && strCaption.IsEmpty()) {
            const int nClose = strMarkup.Find("</h1>", nPos);
            const int nStop = nClose < 0 ? nLength : nClose;
            strCaption = strMarkup.Mid(nPos, nStop - nPos);
            nPos = nClose < 0 ? nLength : nClose + 5;
        }
    }
    // The heading's line breaks would open the text with empty lines.
    strText.TrimLeft("\n");
    return strText;
}

void ShowFileErrorMessageBox(const char* pszFileName, const CString& strErrorText)
{
    CString strMarkup;
    // Both texts are escaped, so a "<" in a file name is not read as a tag; MarkupToPlainText
    // turns the escape back into "<".
    FormatResourceString(strMarkup, IDS_FILE_ERROR_HTML, EscapeMarkup(strErrorText), EscapeMarkup(pszFileName));
    CString strCaption;
    const CString strText = MarkupToPlainText(strMarkup, strCaption);
    MessageBoxA(nullptr, strText, strCaption.IsEmpty() ? nullptr : strCaption.GetString(), MB_ICONEXCLAMATION | MB_OK);
}
