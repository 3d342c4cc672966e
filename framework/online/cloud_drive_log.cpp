#include "framework/online/cloud_drive_log.h"

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/text_forms.h"
#include "framework/base/uni_app_config.h"

CString CloudDriveLogPath()
{
    return BaseFolderFile(MakeSafeFileName(GetAppConfig().m_strShortName + "-" + GetComputerNameString() + "-log.txt"));
}

void CloudDriveLog(const char* pszLine)
{
    // The user-interface thread and a worker's private client may log at the same moment.
    static CMutex mutex;
    CSingleLock lock(&mutex, TRUE);
    CFile file;
    if (!file.Open(CloudDriveLogPath(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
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
