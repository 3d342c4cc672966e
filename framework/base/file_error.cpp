#include "framework/base/file_error.h"

#include <atomic>
#include <cstdio>

#include "framework/base/text_conversions.h"

namespace {

void WriteFileErrorLine(const char* pszFileName, const CString& strErrorText)
{
    CString strText = strErrorText;
    strText.TrimRight("\r\n");
    // The error text comes first, as the message box shows it.
    CString strLine;
    strLine.Format("%s: %s\n", strText.GetString(), pszFileName);
    std::fputs(AnsiToUtf8(strLine), stderr);
}

std::atomic<FileErrorReporter> g_pFileErrorReporter{WriteFileErrorLine};

} // namespace

CString GetLastErrorText()
{
    const DWORD dwError = GetLastError();
    LPSTR pszText = nullptr;
    const DWORD dwLength = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
        dwError, 0, reinterpret_cast<LPSTR>(&pszText), 0, nullptr);
    CString strText;
    if (dwLength != 0)
        strText = CString(pszText, int(dwLength));
    LocalFree(pszText);
    SetLastError(dwError);
    return strText;
}

FileErrorReporter SetFileErrorReporter(FileErrorReporter pReporter)
{
    return g_pFileErrorReporter.exchange(pReporter != nullptr ? pReporter : WriteFileErrorLine);
}

void ShowFileError(const char* pszFileName)
{
    const CString strErrorText = GetLastErrorText();
    g_pFileErrorReporter.load()(pszFileName != nullptr ? pszFileName : "", strErrorText);
}
