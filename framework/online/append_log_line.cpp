/*
 * Opens without truncating, creating the file when missing, then writes the line and a newline at
 * its end.
 */
#include "framework/online/append_log_line.h"

void AppendLogLine(const char* pszPath, const char* pszLine)
{
    CFile file;
    if (!file.Open(pszPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
        return;
    CString strLine = pszLine;
    strLine += "\n";
    try {
        file.SeekToEnd();
        file.Write(strLine.GetString(), static_cast<UINT>(strLine.GetLength()));
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
    }
}
