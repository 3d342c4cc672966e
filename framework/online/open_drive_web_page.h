#pragma once

// The drive account's web page in the desktop's browser. The page learns nothing of the account
// from the address: the user logs in on the page itself, so no user name or password hash ends up
// in the browser's history or a proxy's log.

#include "platform/mfc/mfc.h"

/// The page number of the drive's upgrade page.
inline constexpr int DRIVE_PAGE_UPGRADE = 3;

/// The edition's web site over HTTPS, without a page and without a "/" at its end: "https://" and
/// the host of the maker's web address in the own edition, of the partner's in a partner edition.
/// A scheme in the host settings is replaced.
CString DriveSiteAddress();
/// The address of the account page, always HTTPS: in the own edition the maker's web host with
/// "/myclouddrive.php?cdvpage=<page>", in a partner edition the partner's host with "/kunden.php".
CString DriveWebPageUrl(int nPage);
/// Opens DriveWebPageUrl with the desktop's opener; TRUE whatever the opener did. The user and
/// the password hash are not used.
BOOL OpenDriveWebPage(const char* pszUser, const char* pszPasswordHash, int nPage);
