#include "framework/online/cloud_drive_log.h"

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"
#include "framework/base/text_forms.h"
#include "framework/base/uni_app_config.h"
#include "framework/online/append_log_line.h"

CString CloudDriveLogPath()
{
    return BaseFolderFile(MakeSafeFileName(GetAppConfig().m_strShortName + "-" + GetComputerNameString() + "-log.txt"));
}

void CloudDriveLog(const char* pszLine)
{
    // The user-interface thread and a worker's private client may log at the same moment.
    static CMutex mutex;
    CSingleLock lock(&mutex, TRUE);
    AppendLogLine(CloudDriveLogPath(), pszLine);
}
