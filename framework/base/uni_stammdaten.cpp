/*
 * Reads and writes settings in private profile (ini) files. A CUniStammdaten holds only names: the
 * file path, the default section "GLOBAL" and a section built from the computer name. The path is
 * resolved lazily to "data.ini" in the data folder. The typed getters and setters turn numbers,
 * dates and the packed list-group flags into text and back through the virtual string operations,
 * and the base string setters write through WriteProfileValue's length check.
 */
#include "framework/base/uni_stammdaten.h"

#include <cstring>

#include "framework/base/computer_name.h"
#include "framework/base/program_folders.h"

namespace {

// A read uses a buffer of this many characters including the terminator, so the longest value that
// comes back whole has 59999 characters.
constexpr int nProfileBufferSize = 60000;
constexpr int nListenGruppenBytes = 25;
// 25 bytes of 8 bits hold exactly the 200 flags of the 40 by 5 table.
constexpr int nListenGruppenFlags = 200;

// Letters that have a plain base letter, in cp1252: ä ö ü ß Ä Ö Ü é è.
constexpr char szFoldFrom[] = "\xE4\xF6\xFC\xDF\xC4\xD6\xDC\xE9\xE8";
// Each entry pairs by position with szFoldFrom, so both strings must keep the same length.
constexpr char szFoldTo[] = "aousAOUee";

char FoldToBaseLetter(char ch)
{
    for (int i = 0; szFoldFrom[i] != '\0'; ++i) {
        if (ch == szFoldFrom[i])
            return szFoldTo[i];
    }
    return ch;
}

// Brackets, "=" and line breaks are not in this set, so a section name built from it cannot break
// the ini file's section syntax.
bool IsSectionNameChar(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_' || ch == '-'
        || ch == ' ';
}

/// Writes a value only when it can be read back whole: the reader's buffer holds
/// nProfileBufferSize - 1 characters, and a longer value would come back cut.
BOOL WriteProfileValue(const char* pszSection, const char* pszKey, const char* pszValue, const char* pszFile)
{
    if (pszValue != nullptr && std::strlen(pszValue) > size_t(nProfileBufferSize - 1)) {
        // The last error is set as a failed system write would set it, so a caller can query the
        // reason the same way.
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WritePrivateProfileStringA(pszSection, pszKey, pszValue, pszFile);
}

CString FormatNumber(const char* pszFormat, int nValue)
{
    CString strText;
    strText.Format(pszFormat, nValue);
    return strText;
}

} // namespace

CString ReadProfileString(const char* pszSection, const char* pszKey, const char* pszDefault, const char* pszFile)
{
    CString strValue;
    const DWORD dwLength = GetPrivateProfileStringA(pszSection, pszKey, pszDefault,
                                                    strValue.GetBuffer(nProfileBufferSize - 1),
                                                    nProfileBufferSize, pszFile);
    strValue.ReleaseBuffer(int(dwLength));
    return strValue;
}

CString MakeSectionName(const char* pszName)
{
    CString strSection;
    for (const char* p = pszName != nullptr ? pszName : ""; *p != '\0'; ++p) {
        // For example "WS.01/Kasse" gives "WS01Kasse".
        const char ch = FoldToBaseLetter(*p);
        if (IsSectionNameChar(ch))
            strSection += ch;
    }
    // A name with no usable character falls back to the default section's name, so such a computer
    // shares the "GLOBAL" settings.
    if (strSection.IsEmpty())
        strSection = "GLOBAL";
    return strSection;
}

CUniStammdaten::CUniStammdaten(const char* pszIniPath)
    : m_strIniPath(pszIniPath != nullptr ? pszIniPath : ""),
      m_strSection("GLOBAL"),
      m_strComputerSection(MakeSectionName(GetComputerNameString()))
{
}

CString& CUniStammdaten::GetIniPath()
{
    // The path is resolved on first use, and the returned reference lets a caller read or change
    // the stored path.
    if (m_strIniPath.IsEmpty())
        m_strIniPath = DataFolderFile("data.ini");
    return m_strIniPath;
}

CString CUniStammdaten::GetSectionString(const char* pszSection, const char* pszKey, const char* pszDefault)
{
    return ReadProfileString(pszSection, pszKey, pszDefault, GetIniPath());
}

BOOL CUniStammdaten::SetSectionString(const char* pszSection, const char* pszKey, const char* pszValue)
{
    return WriteProfileValue(pszSection, pszKey, pszValue, GetIniPath());
}

CString CUniStammdaten::GetString(const char* pszKey, const char* pszDefault)
{
    return ReadProfileString(m_strSection, pszKey, pszDefault, GetIniPath());
}

BOOL CUniStammdaten::SetString(const char* pszKey, const char* pszValue)
{
    return WriteProfileValue(m_strSection, pszKey, pszValue, GetIniPath());
}

CString CUniStammdaten::GetComputerString(const char* pszKey, const char* pszDefault)
{
    return ReadProfileString(m_strComputerSection, pszKey, pszDefault, GetIniPath());
}

BOOL CUniStammdaten::SetComputerString(const char* pszKey, const char* pszValue)
{
    return WriteProfileValue(m_strComputerSection, pszKey, pszValue, GetIniPath());
}

BOOL CUniStammdaten::DeleteKey(const char* pszKey)
{
    // A null value removes the key; the call goes straight to the system, since there is no value
    // for the length check to test.
    return WritePrivateProfileStringA(m_strSection, pszKey, nullptr, GetIniPath());
}

BOOL CUniStammdaten::SetInt(const char* pszKey, int nValue)
{
    return SetString(pszKey, FormatNumber("%d", nValue));
}

BOOL CUniStammdaten::SetUnsigned(const char* pszKey, ULONG nValue)
{
    CString strText;
    strText.Format("%lu", nValue);
    return SetString(pszKey, strText);
}

int CUniStammdaten::GetComputerInt(const char* pszKey)
{
    // atoi stops at the first non-digit, so "12abc" gives 12 and a text without a leading number
    // gives 0.
    return atoi(GetComputerString(pszKey, ""));
}

BOOL CUniStammdaten::SetComputerInt(const char* pszKey, int nValue)
{
    return SetComputerString(pszKey, FormatNumber("%d", nValue));
}

CDateValue CUniStammdaten::GetDate(const char* pszKey, const CDateValue& defaultDate)
{
    const CString strText = GetString(pszKey, "");
    if (strText.IsEmpty())
        return defaultDate;
    CDateValue date;
    // Any text that is not empty is handed to ParseStored, and the date is returned with whatever
    // that call leaves in it.
    date.ParseStored(strText);
    return date;
}

BOOL CUniStammdaten::SetDate(const char* pszKey, const CDateValue& date)
{
    return SetString(pszKey, date.FormatStored());
}

CDateValue CUniStammdaten::GetComputerDate(const char* pszKey)
{
    CDateValue date;
    const CString strText = GetComputerString(pszKey, "");
    if (!strText.IsEmpty())
        date.ParseStored(strText);
    return date;
}

BOOL CUniStammdaten::SetComputerDate(const char* pszKey, const CDateValue& date)
{
    return SetComputerString(pszKey, date.FormatStored());
}

void CUniStammdaten::ReadListenGruppen(int anFlags[40][5])
{
    BYTE abBytes[nListenGruppenBytes] = {};
    const CString strText = GetString("ListenGruppen", "");
    int nPos = 0;
    for (int i = 0; i < nListenGruppenBytes; ++i) {
        // The tokenizer skips empty tokens; an empty result means there are no more.
        const CString strToken = strText.Tokenize(",", nPos);
        // Tokenize sets nPos to -1 when no token is left, and the bytes not yet read stay 0.
        if (nPos < 0)
            break;
        // A number above 255 keeps only its low 8 bits, so "300" stores 44.
        abBytes[i] = BYTE(atoi(strToken));
    }
    // Flag k is row k / 5, column k % 5, byte k / 8, bit k % 8; flag 13 is row 2, column 3, bit 5
    // of byte 1.
    for (int k = 0; k < nListenGruppenFlags; ++k)
        anFlags[k / 5][k % 5] = (abBytes[k / 8] >> (k % 8)) & 1;
}

BOOL CUniStammdaten::WriteListenGruppen(const int anFlags[40][5])
{
    BYTE abBytes[nListenGruppenBytes] = {};
    for (int k = 0; k < nListenGruppenFlags; ++k) {
        // Any nonzero flag sets its bit, so a flag written as 2 reads back as 1.
        if (anFlags[k / 5][k % 5] != 0)
            abBytes[k / 8] = BYTE(abBytes[k / 8] | (1 << (k % 8)));
    }
    CString strText;
    // All 25 bytes are written, zeros included: with only flag 0 set the text is "1" followed by
    // 24 ",0".
    for (int i = 0; i < nListenGruppenBytes; ++i) {
        if (i > 0)
            strText += ',';
        strText += FormatNumber("%d", abBytes[i]);
    }
    return SetString("ListenGruppen", strText);
}
