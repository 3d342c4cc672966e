/*
 * Reads and writes the program's keys through the inherited string store, where an empty value
 * means unset. Every getter goes through GetValue, and the typed helpers turn that text into a
 * number, an id, a text or a margin rectangle, each with its own default per key. The margin and
 * mail-text setters write the same form their getters parse. Kistrel's folder goes to the
 * application profile and the per-source folders to the GetComputer/SetComputer values instead of
 * the shared file.
 */
#include "app/settings/stammdaten.h"

#include <cstdlib>

#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

// The order in which a first start looks for the sibling programs: the invoicing program's
// versions from the newest down come before the address books and the club administration.
constexpr int kContactProbeOrder[] = {12, 11, 10, 9, 8, 7, 6, 3, 5, 4, 2, 1};

// The largest DWORD: a parsed id above it is clamped to it, since unsigned long can be wider than
// DWORD.
constexpr unsigned long kMaxId = 0xFFFFFFFFul;

// Millimetres on every side when the margin key is unset or has fewer than four parts.
constexpr int kDefRandDefault = 20;
constexpr int kListenRandDefault = 10;

/// The profile section of the user's own Kistrel settings.
constexpr char kKistrelSection[] = "Kistrel";

} // namespace

CString CStammdaten::GetValue(const char* pszKey)
{
    return GetString(pszKey, "");
}

int CStammdaten::GetIntValue(const char* pszKey, int nDefault)
{
    const CString strValue = GetValue(pszKey);
    // Only an empty value takes the default: a non-numeric one such as "x" reads 0 through atoi.
    return strValue.IsEmpty() ? nDefault : atoi(strValue);
}

DWORD CStammdaten::GetIdValue(const char* pszKey)
{
    // Ids are written unsigned ("%lu"); the 32-bit atol would cut those above 2147483647.
    const unsigned long nValue = strtoul(GetValue(pszKey), nullptr, 10);
    // Text without digits reads 0. Where unsigned long is 64-bit, "5000000000" parses in full and
    // is clamped to kMaxId.
    return nValue > kMaxId ? kMaxId : DWORD(nValue);
}

CString CStammdaten::GetTextValue(const char* pszKey, const char* pszDefault)
{
    const CString strValue = GetValue(pszKey);
    return strValue.IsEmpty() ? CString(pszDefault) : strValue;
}

int CStammdaten::GetContactTyp(IsInstalledFn pfnIsInstalled)
{
    const CString strValue = GetValue("ContactTyp");
    // A non-numeric value reads 0 and is returned as "no source" without probing. Only an empty
    // value or a negative number such as "-1" leads to the probe.
    if (!strValue.IsEmpty() && atoi(strValue) >= 0)
        return atoi(strValue);
    for (const int nType : kContactProbeOrder) {
        if (pfnIsInstalled(nType)) {
            SetInt("ContactTyp", nType);
            return nType;
        }
    }
    return 0;
}

int CStammdaten::GetRememberContact() { return GetIntValue("RememberContact", 1); }
DWORD CStammdaten::GetLastContactID() { return GetIdValue("LastContactID"); }
int CStammdaten::GetRememberDoc() { return GetIntValue("RememberDoc", 1); }
DWORD CStammdaten::GetLastDocID() { return GetIdValue("LastDocID"); }
CString CStammdaten::GetDefFont() { return GetTextValue("DefFont", "Arial"); }
int CStammdaten::GetDefFontSize() { return GetIntValue("DefFontSize", 12); }
int CStammdaten::GetDefPaper() { return GetIntValue("DefPaper", 0); }
int CStammdaten::GetVorlage() { return GetIntValue("Vorlage", 0); }
DWORD CStammdaten::GetVorlageId() { return GetIdValue("VorlageId"); }

RECT CStammdaten::GetMargins(const char* pszKey, int nDefault)
{
    RECT rc = {nDefault, nDefault, nDefault, nDefault};
    const CString strValue = GetValue(pszKey);
    int anParts[4] = {};
    int nParts = 0;
    int nStart = 0;
    // The <= lets an empty last field count, so "1,2,3," yields four parts with bottom 0. "10,20"
    // stops after two parts and keeps the default, and parts past the fourth are ignored.
    while (nParts < 4 && nStart <= strValue.GetLength()) {
        int nComma = strValue.Find(',', nStart);
        if (nComma < 0)
            nComma = strValue.GetLength();
        anParts[nParts++] = atoi(strValue.Mid(nStart, nComma - nStart));
        nStart = nComma + 1;
    }
    if (nParts == 4)
        rc = {anParts[0], anParts[1], anParts[2], anParts[3]};
    return rc;
}

BOOL CStammdaten::SetMargins(const char* pszKey, const RECT& rcMargins)
{
    CString strValue;
    // Same order and separator that GetMargins splits on, so a written rectangle reads back
    // unchanged.
    strValue.Format("%d,%d,%d,%d", int(rcMargins.left), int(rcMargins.top), int(rcMargins.right), int(rcMargins.bottom));
    return SetString(pszKey, strValue);
}

RECT CStammdaten::GetDefRand() { return GetMargins("DefRand", kDefRandDefault); }
BOOL CStammdaten::SetDefRand(const RECT& rcMargins) { return SetMargins("DefRand", rcMargins); }
RECT CStammdaten::GetListenRand() { return GetMargins("ListenRand", kListenRandDefault); }
BOOL CStammdaten::SetListenRand(const RECT& rcMargins) { return SetMargins("ListenRand", rcMargins); }

CString CStammdaten::GetMailText()
{
    CString strText = GetValue("MailText");
    if (strText.IsEmpty())
        strText = ResourceString(IDS_MAIL_TEXT);
    strText.Replace("<br>", "\r\n");
    return strText;
}

BOOL CStammdaten::SetMailText(const char* pszText)
{
    CString strText(pszText);
    // Dropping CR first turns both CR LF and a lone LF into one "<br>". A lone CR is lost, and
    // GetMailText gives every break back as CR LF.
    strText.Remove('\r');
    strText.Replace("\n", "<br>");
    return SetString("MailText", strText);
}

int CStammdaten::GetUseLex() { return GetIntValue("UseLex", -1); }
int CStammdaten::GetNextNumber() { return GetIntValue("NextNumber", 1); }
CString CStammdaten::GetAussteller() { return GetValue("Aussteller"); }
int CStammdaten::GetKistrelManuell()
{
    CWinApp* pApp = AfxGetApp();
    // Without an application object the value reads 0, as an unset one does.
    return pApp != nullptr ? int(pApp->GetProfileInt(kKistrelSection, "KistrelManuell", 0)) : 0;
}

BOOL CStammdaten::SetKistrelManuell(int nManual)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->WriteProfileInt(kKistrelSection, "KistrelManuell", nManual);
}

CString CStammdaten::GetKistrelPath()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetProfileString(kKistrelSection, "KistrelPath") : CString();
}

BOOL CStammdaten::SetKistrelPath(const char* pszFolder)
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->WriteProfileString(kKistrelSection, "KistrelPath", pszFolder);
}

void CStammdaten::GetSourcePath(int nSource, int& nManual, CString& strFolder)
{
    CString strKey;
    // Source 3 uses the keys "EnablePath3" and "FixedPath3".
    strKey.Format("EnablePath%d", nSource);
    nManual = GetComputerInt(strKey);
    strKey.Format("FixedPath%d", nSource);
    strFolder = GetComputerString(strKey, "");
}

BOOL CStammdaten::SetSourcePath(int nSource, int nManual, const char* pszFolder)
{
    CString strKey;
    strKey.Format("EnablePath%d", nSource);
    const BOOL bManual = SetComputerInt(strKey, nManual);
    strKey.Format("FixedPath%d", nSource);
    // The folder is written even when the flag's write failed, and the result is TRUE only if both
    // writes succeeded.
    return SetComputerString(strKey, pszFolder) && bManual;
}

int CStammdaten::GetListenHinweis() { return GetIntValue("ListenHinweis", 1); }
int CStammdaten::GetLastGroup() { return GetIntValue("LastGroup", 200); }
int CStammdaten::GetFilterGruppen() { return GetIntValue("FilterGruppen", 0); }
int CStammdaten::GetFilterLand() { return GetIntValue("FilterLand", 0); }
CString CStammdaten::GetListeLand() { return GetValue("ListeLand"); }
int CStammdaten::GetPdfJpgQuality() { return GetIntValue("GetPdfJpgQuality", 100); }
int CStammdaten::GetPapierHinweis() { return GetIntValue("PapierHinweis", 1); }
