/*
 * Reads the hand-over file in two stages: ReadHandoverLines loads it as ANSI lines and converts
 * them from UTF-8 when no byte-order mark was found and the bytes pass IsUtf8WithMultiByte.
 * ReadInitHandover then parses each "key=value" line. The filter keys and the contact source are
 * written to the settings as they are read, so they take effect even when the call returns 0.
 */
#include "app/contacts/init_handover.h"

#include <cstdlib>
#include <vector>

#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/program_folders.h"
#include "framework/base/text_conversions.h"
#include "framework/base/uni_stdio_file.h"

CMyDWordArray g_HandoverIds;

namespace {

constexpr int kFirstContactSource = 1;
constexpr int kLastContactSource = 12;

/// TRUE when the bytes are well-formed UTF-8 and hold at least one multi-byte character: text
/// of a sibling or script on Linux, which plain ASCII and ANSI with umlauts almost never are.
BOOL IsUtf8WithMultiByte(const CString& strBytes)
{
    // The scan stops at the first byte with the high bit set, so pure ASCII never reaches the
    // conversion test, which returns 0 on any invalid sequence.
    BOOL bMultiByte = FALSE;
    for (int i = 0; i < strBytes.GetLength() && !bMultiByte; ++i)
        bMultiByte = (BYTE(strBytes[i]) & 0x80) != 0;
    return bMultiByte &&
           MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, strBytes, strBytes.GetLength(), nullptr, 0) > 0;
}

/// The file's lines as ANSI texts; FALSE when it does not open.
BOOL ReadHandoverLines(const char* pszPath, std::vector<CString>& lines)
{
    CUniStdioFile file(CUniStdioFile::encodingAnsi);
    if (!file.Open(pszPath, CFile::modeRead | CFile::typeText))
        return FALSE;
    CString strLine;
    CString strAll;
    while (file.ReadString(strLine)) {
        // A UTF-16 line keeps the CR of its CR LF.
        if (!strLine.IsEmpty() && strLine[strLine.GetLength() - 1] == '\r')
            strLine.Delete(strLine.GetLength() - 1);
        lines.push_back(strLine);
        strAll += strLine;
        strAll += '\n';
    }
    const BOOL bUnmarked = file.GetReadEncoding() == CUniStdioFile::encodingAnsi;
    file.Close();
    // The joined text is tested, not each line, so one multi-byte character anywhere converts
    // every line.
    if (bUnmarked && IsUtf8WithMultiByte(strAll)) {
        for (CString& strText : lines)
            strText = Utf8ToAnsi(strText);
    }
    return TRUE;
}

} // namespace

DWORD ReadInitHandover(BOOL& bFilter)
{
    bFilter = FALSE;
    const CString strPath = DataFolderFile("init.txt");
    if (GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        return 0;
    std::vector<CString> lines;
    if (!ReadHandoverLines(strPath, lines))
        return 0;
    // Cleared only after the file has been read, so a missing or unopenable file leaves the ids as
    // they were. Repeated "kid" lines are all added, duplicates included.
    g_HandoverIds.RemoveAll();

    CStammdaten settings;
    DWORD dwContact = 0;
    int nSource = 0;
    for (const CString& strLine : lines) {
        const int nEquals = strLine.Find('=');
        if (nEquals < 0)
            continue;
        CString strKey = strLine.Left(nEquals);
        strKey.Trim();
        // Only the key is trimmed. For " kid = 42", atol skips the blank and yields 42, while a
        // value starting with letters gives 0. Text values are stored with their blanks.
        const CString strValue = strLine.Mid(nEquals + 1);
        if (strKey.CompareNoCase("kid") == 0) {
            g_HandoverIds.Add(DWORD(atol(strValue)));
        } else if (strKey.CompareNoCase("SelectId") == 0) {
            dwContact = DWORD(atol(strValue));
        } else if (strKey.CompareNoCase("SelectTyp") == 0) {
            nSource = atoi(strValue);
        } else if (strKey.CompareNoCase("FilterGroup") == 0) {
            settings.SetInt("FilterGruppen", atoi(strValue));
            bFilter = TRUE;
        } else if (strKey.CompareNoCase("SelectGroup") == 0) {
            settings.SetString("ListenGruppen", strValue);
            bFilter = TRUE;
        } else if (strKey.CompareNoCase("FilterLand") == 0) {
            settings.SetInt("FilterLand", atoi(strValue));
            bFilter = TRUE;
        } else if (strKey.CompareNoCase("SelectLand") == 0) {
            settings.SetString("ListeLand", strValue);
            bFilter = TRUE;
        } else if (strKey.CompareNoCase("mandant") == 0) {
            SetMandant(ULONG(atol(strValue)));
        }
    }
    // The last SelectId and SelectTyp win. The source switches only for a nonzero id and a type
    // from 1 to 12 that differs from the current one, so SelectTyp=13 or SelectId=0 leaves it
    // alone.
    if (dwContact != 0 && nSource >= kFirstContactSource && nSource <= kLastContactSource &&
        nSource != settings.GetContactTyp(IsContactSourceInstalled))
        settings.SetInt("ContactTyp", nSource);
    // A handed filter wins over a handed contact, which is then not returned.
    return bFilter ? 0 : dwContact;
}
