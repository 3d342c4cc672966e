#include "app/shell/recovery_copy.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "app/documents/text_document.h"
#include "framework/base/program_folders.h"
#include "framework/base/system_helpers.h"
#include "framework/base/uni_stammdaten.h"
#include "framework/base/var_base.h"
#include "framework/ui/uni_box_dlg.h"
#include "resources/resource.h"

namespace {

constexpr char kBodyExtension[] = ".rtf";
constexpr char kRecordExtension[] = ".ini";
constexpr char kSection[] = "Recovery";
constexpr char kIdKey[] = "DocID";
constexpr char kSlotKey[] = "Papier";
/// The stationery slots a record may carry: -1 (none) to 7.
constexpr int kNoStationery = -1;
constexpr int kLastStationerySlot = 7;

/// A name as part of a file name that every file system takes and that no other name gives, not
/// even in another case (the layer finds a missing name under another case): lower-case ASCII
/// letters, digits and "-" stay, every other byte becomes "_" and its two lower-case hex digits.
CString PlainFileNamePart(const char* pszName)
{
    constexpr char kHexDigits[] = "0123456789abcdef";
    CString strPart;
    for (const char* p = pszName; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            strPart += char(c);
        } else {
            strPart += '_';
            strPart += kHexDigits[c >> 4];
            strPart += kHexDigits[c & 0xF];
        }
    }
    return strPart;
}

/// This workstation's recovery file with the extension: "recovery.<computer>.<user>" in the tmp
/// folder.
CString RecoveryFile(const char* pszExtension)
{
    char szComputer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD dwComputer = sizeof szComputer;
    GetComputerNameA(szComputer, &dwComputer);
    // The layer gives the computer's name in upper case only, so in lower case it stays as
    // distinct from every other and reads as written.
    for (char& c : szComputer)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    char szUser[UNLEN + 1] = {};
    DWORD dwUser = sizeof szUser;
    GetUserNameA(szUser, &dwUser);
    return TmpFolderFile("recovery." + PlainFileNamePart(szComputer) + "." + PlainFileNamePart(szUser) + pszExtension);
}

/// The whole body as bytes; the body's position is left at its start.
BOOL ReadBody(CTextDocument& document, std::string& bytes)
{
    try {
        bytes.resize(size_t(document.m_body.GetLength()));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    document.m_body.SeekToBegin();
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        const UINT nRead = document.m_body.Read(bytes.data() + nDone, UINT(std::min<size_t>(bytes.size() - nDone,
                                                                                            CTextDocument::BodyChunkSize)));
        if (nRead == 0)
            break;
        nDone += nRead;
    }
    document.m_body.SeekToBegin();
    return nDone == bytes.size();
}

/// A whole number of the recovery file, or FALSE when the value is missing or malformed.
BOOL ReadNumber(const CString& strFile, const char* pszKey, long long& nValue)
{
    const CString strValue = ReadProfileString(kSection, pszKey, "", strFile);
    if (strValue.IsEmpty())
        return FALSE;
    char* pEnd = nullptr;
    nValue = std::strtoll(strValue, &pEnd, 10);
    return pEnd != nullptr && *pEnd == '\0';
}

} // namespace

BOOL WriteRecoveryCopy(CTextDocument& document)
{
    std::string body;
    if (!ReadBody(document, body))
        return FALSE;
    CString strRecord;
    strRecord.Format("[%s]\r\n%s=%lu\r\n%s=%d\r\n", kSection, kIdKey, static_cast<unsigned long>(document.m_data.m_dwId),
                     kSlotKey, document.m_data.m_papier);
    // The body first: a copy without its id file still restores the text, as a new document.
    return AfxReplaceFileContents(RecoveryFile(kBodyExtension), body)
        && AfxReplaceFileContents(RecoveryFile(kRecordExtension),
                                  std::string_view(strRecord, size_t(strRecord.GetLength())));
}

BOOL OfferRecoveryCopy(CTextDocument& document)
{
    const CString strBody = RecoveryFile(kBodyExtension);
    const CString strRecord = RecoveryFile(kRecordExtension);
    CFileStatus status;
    if (!CFile::GetStatus(strBody, status))
        return FALSE;
    BOOL bRestored = FALSE;
    if (UniMessageBoxId(IDS_RECOVERY_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        long long nId = 0;
        long long nSlot = 0;
        const BOOL bIntact = ReadNumber(strRecord, kIdKey, nId) && ReadNumber(strRecord, kSlotKey, nSlot) && nId >= 0
            && nId <= 0xFFFFFFFFll && nSlot >= kNoStationery && nSlot <= kLastStationerySlot;
        // A damaged id file leaves the cleared document: new, with slot 0. The stored slot wins
        // over the record's, since choosing stationery is itself an unsaved change.
        document.Clear();
        if (bIntact) {
            if (nId != 0 && !g_DefaultVarBase.LoadRecord(document.m_data, DWORD(nId)))
                document.m_data.Init();
            document.m_data.m_papier = int(nSlot);
        }
        bRestored = document.LoadBody(strBody);
        document.m_modified = TRUE;
    }
    DeleteFileSafe(strBody);
    DeleteFileSafe(strRecord);
    return bRestored;
}
