/*
 * Builds the address of the drive's web pages from the edition's host and opens it in the shell.
 */
#include "framework/online/open_drive_web_page.h"

#include "framework/base/edition_branding.h"
#include "framework/base/system_helpers.h"

namespace {

/// The host of an address or host setting: without its scheme and any "/" at its end.
CString HostOf(CString strAddress)
{
    for (const char* pszScheme : {"https://", "http://"}) {
        const CString strScheme = pszScheme;
        if (strAddress.Left(strScheme.GetLength()) == strScheme) {
            strAddress = strAddress.Mid(strScheme.GetLength());
            break;
        }
    }
    while (!strAddress.IsEmpty() && strAddress[strAddress.GetLength() - 1] == '/')
        strAddress = strAddress.Left(strAddress.GetLength() - 1);
    return strAddress;
}

} // namespace

CString DriveSiteAddress()
{
    return "https://" + HostOf(IsPartnerEdition() ? GetPartnerHost() : GetHomepageUrl());
}

CString DriveWebPageUrl(int nPage)
{
    // The partner edition always opens its fixed customer page and ignores nPage.
    if (IsPartnerEdition())
        return DriveSiteAddress() + "/kunden.php";
    CString strUrl;
    strUrl.Format("%s/myclouddrive.php?cdvpage=%d", static_cast<const char*>(DriveSiteAddress()), nPage);
    return strUrl;
}

BOOL OpenDriveWebPage(const char*, const char*, int nPage)
{
    // Returns TRUE whatever the shell does with the address.
    ShellOpen(DriveWebPageUrl(nPage));
    return TRUE;
}
