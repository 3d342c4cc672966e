/*
 * Reserves a free body file name by creating the file itself with CREATE_NEW, so a name counts as
 * taken as soon as any save holds it. Candidate builds the tries in order: "stem.rtf", then
 * "stem_1.rtf", "stem_2.rtf" and so on.
 */
#include "app/documents/reserve_body_file_name.h"

#include "app/documents/text_document.h"
#include "framework/base/file_error.h"

namespace {

CString Candidate(const CString& strStem, int nTry)
{
    CString strName;
    if (nTry == 0)
        strName.Format("%s.rtf", strStem.GetString());
    else
        strName.Format("%s_%d.rtf", strStem.GetString(), nTry);
    return strName;
}

} // namespace

BOOL ReserveBodyFileName(const char* pszTitle, CString& strName)
{
    strName.Empty();
    const CString strStem = MakeFileNameFromTitle(pszTitle);
    CString strPath;
    for (int nTry = 0; nTry < MaxBodyFileNameTries; ++nTry) {
        const CString strCandidate = Candidate(strStem, nTry);
        strPath = GetDocumentFilePath(strCandidate);
        const HANDLE hFile =
            ::CreateFileA(strPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (hFile != INVALID_HANDLE_VALUE) {
            ::CloseHandle(hFile);
            strName = strCandidate;
            return TRUE;
        }
        // Only an "exists" error moves on to the next suffix. Any other failure stops the loop,
        // and strPath still names the failed candidate for the error message.
        const DWORD dwError = ::GetLastError();
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            break;
    }
    ShowFileError(strPath);
    return FALSE;
}
