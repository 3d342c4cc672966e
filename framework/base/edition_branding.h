#pragma once

// The editions of the product: the maker's own edition (edition number 0 in the product
// configuration) and editions made for a partner firm (any other number). A partner edition shows
// the partner's web site, rights holder and domain wherever the own edition shows the maker's.

#include "platform/mfc/mfc.h"

/// The names and addresses of the editions, one process-wide table.
struct CEditionSettings {
    /// The maker's name as it stands in texts and in its web domain.
    CString m_strMakerName;
    /// The maker's web host without its top-level domain, which follows the UI language.
    CString m_strMakerHostStem;
    CString m_strPartnerName;
    /// The partner's web domain, which replaces the maker's in texts of a partner edition.
    CString m_strPartnerDomain;
    /// The partner's web address, opened and shown in place of the maker's.
    CString m_strPartnerHost;
    /// The holder of the rights named in the about dialog, of the own and of a partner edition.
    CString m_strOwnRightsHolder;
    CString m_strPartnerRightsHolder;
};

/// The table, holding this program's values from the first use on.
CEditionSettings& GetEditionSettings();

/// Whether the product configuration names a partner edition.
BOOL IsPartnerEdition();

/// The maker's web address: "http://", the host stem, "." and the current UI language's code.
CString GetHomepageUrl();
/// The partner's web address.
CString GetPartnerHost();
/// The web site of the configured edition: the partner's in a partner edition, else the maker's.
CString GetEditionWebAddress();
/// The rights holder of the configured edition.
CString GetRightsHolder();

/// The text unchanged in the own edition. In a partner edition every maker domain (the maker's
/// name in any case, ".", then the top-level domain up to the next blank, "/", "'" or the end)
/// becomes the partner's domain.
CString BrandDomainText(const char* pszText);

/// The text unchanged in the own edition. In a partner edition every maker name followed by a
/// blank or "-" (found without regard to case) becomes the partner's name, and then every maker
/// domain the partner's domain (BrandDomainText).
CString BrandText(const char* pszText);

/// The resource string in the UI language (LoadTranslatedString), branded by BrandText.
CString LoadBrandedString(UINT nID);
