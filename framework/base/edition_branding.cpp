#include "framework/base/edition_branding.h"

#include <cstring>

#include "framework/base/ui_language.h"
#include "framework/base/uni_app_config.h"

namespace {

CEditionSettings MakeOwnSettings()
{
    CEditionSettings settings;
    settings.m_strMakerName = "Ostrevi";
    settings.m_strMakerHostStem = "www.ostrevi";
    settings.m_strOwnRightsHolder = "Ostrevi";
    return settings;
}

/// Where a top-level domain that starts at nStart ends.
int DomainEnd(const CString& strText, int nStart)
{
    int nEnd = nStart;
    while (nEnd < strText.GetLength() && std::strchr(" /'", strText[nEnd]) == nullptr)
        ++nEnd;
    return nEnd;
}

/// Where the first maker name followed by one of the characters of pszFollowers starts at or
/// after nFrom in the lower-case text; -1 when there is none.
int FindMakerName(const CString& strLower, const CString& strLowerName, const char* pszFollowers, int nFrom)
{
    int nFirst = -1;
    for (const char* p = pszFollowers; *p != '\0'; ++p) {
        const int nPos = strLower.Find(strLowerName + *p, nFrom);
        if (nPos >= 0 && (nFirst < 0 || nPos < nFirst))
            nFirst = nPos;
    }
    return nFirst;
}

} // namespace

CEditionSettings& GetEditionSettings()
{
    static CEditionSettings settings = MakeOwnSettings();
    return settings;
}

BOOL IsPartnerEdition()
{
    return GetAppConfig().m_nEdition != 0;
}

CString GetHomepageUrl()
{
    return "http://" + GetEditionSettings().m_strMakerHostStem + "." +
           GetLanguageCode(static_cast<int>(GetCurrentLanguage()));
}

CString GetPartnerHost()
{
    return GetEditionSettings().m_strPartnerHost;
}

CString GetEditionWebAddress()
{
    return IsPartnerEdition() ? GetPartnerHost() : GetHomepageUrl();
}

CString GetRightsHolder()
{
    const CEditionSettings& settings = GetEditionSettings();
    return IsPartnerEdition() ? settings.m_strPartnerRightsHolder : settings.m_strOwnRightsHolder;
}

CString BrandDomainText(const char* pszText)
{
    CString strText(pszText);
    const CEditionSettings& settings = GetEditionSettings();
    if (!IsPartnerEdition() || settings.m_strMakerName.IsEmpty())
        return strText;
    CString strNeedle = settings.m_strMakerName + ".";
    strNeedle.MakeLower();
    // The search goes on after each replacement, so a partner domain that itself names the maker
    // cannot make the replacement endless.
    int nFrom = 0;
    for (;;) {
        CString strLower = strText;
        strLower.MakeLower();
        const int nPos = strLower.Find(strNeedle, nFrom);
        if (nPos < 0)
            return strText;
        const int nEnd = DomainEnd(strText, nPos + strNeedle.GetLength());
        strText = strText.Left(nPos) + settings.m_strPartnerDomain + strText.Mid(nEnd);
        nFrom = nPos + settings.m_strPartnerDomain.GetLength();
    }
}

CString BrandText(const char* pszText)
{
    CString strText(pszText);
    const CEditionSettings& settings = GetEditionSettings();
    if (!IsPartnerEdition() || settings.m_strMakerName.IsEmpty())
        return strText;
    CString strLowerName = settings.m_strMakerName;
    strLowerName.MakeLower();
    // As with the domains, the search goes on after each inserted partner name, so a partner
    // name that itself names the maker is replaced once and not again.
    int nFrom = 0;
    for (;;) {
        CString strLower = strText;
        strLower.MakeLower();
        const int nPos = FindMakerName(strLower, strLowerName, " -", nFrom);
        if (nPos < 0)
            break;
        strText = strText.Left(nPos) + settings.m_strPartnerName + strText.Mid(nPos + strLowerName.GetLength());
        nFrom = nPos + settings.m_strPartnerName.GetLength();
    }
    return BrandDomainText(strText);
}

CString LoadBrandedString(UINT nID)
{
    CString strText;
    LoadTranslatedString(strText, nID);
    return BrandText(strText);
}
