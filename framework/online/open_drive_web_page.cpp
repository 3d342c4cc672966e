#include "framework/online/open_drive_web_page.h"

#include "framework/base/edition_branding.h"
#include "framework/base/system_helpers.h"

CString DriveWebPageUrl(int nPage)
{
    if (IsPartnerEdition())
        return "https://" + GetPartnerHost() + "/kunden.php";
    CString strHome = GetHomepageUrl();
    const CString strPlain = "http://";
    if (strHome.Left(strPlain.GetLength()) == strPlain)
        strHome = "https://" + strHome.Mid(strPlain.GetLength());
    CString strUrl;
    strUrl.Format("%s/myclouddrive.php?cdvpage=%d", static_cast<const char*>(strHome), nPage);
    return strUrl;
}

BOOL OpenDriveWebPage(const char*, const char*, int nPage)
{
    ShellOpen(DriveWebPageUrl(nPage));
    return TRUE;
}
