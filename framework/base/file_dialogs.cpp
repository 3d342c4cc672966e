/*
 * Runs the Win32 open and save dialogs through one shared runner; the two public functions differ
 * only in the dialog kind, the flags and the default extension they pass. The runner keeps the
 * process's current directory across the modal call with a scope guard, lends a fixed-size buffer
 * to the dialog, and copies the chosen path back only when the user confirms.
 */
#include "framework/base/file_dialogs.h"

#include <string>

#include "framework/base/file_paths.h"

namespace {

/// Keeps the current directory of the process across a dialog.
class CCurrentDirectoryKeeper {
public:
    CCurrentDirectoryKeeper()
    {
        // A call with a zero buffer returns the length the folder needs, terminator included; the
        // second call then fills a buffer of that size.
        const DWORD dwLength = GetCurrentDirectoryA(0, nullptr);
        if (dwLength != 0) {
            const DWORD dwCopied = GetCurrentDirectoryA(dwLength, m_strFolder.GetBuffer(int(dwLength)));
            // A copied count not below the buffer length means the folder changed between the two
            // calls; the text is then left empty, and the destructor restores nothing.
            m_strFolder.ReleaseBuffer(dwCopied < dwLength ? int(dwCopied) : 0);
        }
    }
    ~CCurrentDirectoryKeeper()
    {
        if (!m_strFolder.IsEmpty())
            SetCurrentDirectoryA(m_strFolder);
    }

private:
    CString m_strFolder;
};

constexpr DWORD kPathBufferSize = 4096;

BOOL RunFileDialog(BOOL bSave, LPCSTR lpszFilter, LPCSTR lpszInitialFolder, LPCSTR lpszDefExt, DWORD dwFlags,
                   CString& strPath, CString& strFileName)
{
    const CCurrentDirectoryKeeper keeper;
    const std::string filter = AfxGetWin32FileFilter(lpszFilter);

    // Cutting the text to one less than the buffer size leaves room for the terminator, because
    // the dialog reads and writes this same buffer of kPathBufferSize characters.
    CString strBuffer = strPath.Left(int(kPathBufferSize) - 1);
    char* pszFile = strBuffer.GetBuffer(int(kPathBufferSize));
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = pszFile;
    ofn.nMaxFile = kPathBufferSize;
    ofn.lpstrInitialDir = lpszInitialFolder != nullptr && *lpszInitialFolder != '\0' ? lpszInitialFolder : nullptr;
    ofn.lpstrDefExt = lpszDefExt;
    ofn.Flags = dwFlags | OFN_EXPLORER;
    const BOOL bOk = bSave ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // Without a length, ReleaseBuffer takes the text up to its terminator, which the dialog
    // rewrote on OK.
    strBuffer.ReleaseBuffer();
    if (!bOk)
        return FALSE;
    strPath = strBuffer;
    strFileName = GetFileNamePart(strBuffer);
    return TRUE;
}

} // namespace

BOOL SelectOpenFile(LPCSTR lpszFilter, LPCSTR lpszInitialFolder, CString& strPath, CString& strFileName)
{
    return RunFileDialog(FALSE, lpszFilter, lpszInitialFolder, nullptr, OFN_FILEMUSTEXIST, strPath, strFileName);
}

BOOL SelectSaveFile(LPCSTR lpszFilter, LPCSTR lpszDefExt, CString& strPath, CString& strFileName)
{
    CString strDefExt = lpszDefExt != nullptr ? lpszDefExt : "";
    // Dropping the dots makes ".txt" and "txt" the same extension; an empty result is passed as
    // null, so nothing is appended.
    strDefExt.Remove('.');
    return RunFileDialog(TRUE, lpszFilter, nullptr, strDefExt.IsEmpty() ? nullptr : strDefExt.GetString(),
                         OFN_OVERWRITEPROMPT, strPath, strFileName);
}
