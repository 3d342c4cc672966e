/*
 * Builds the manual's path for a language from a fixed pattern under the program folder, falling
 * back to the German file when the translated one is missing or is a directory.
 */
#include "app/manual/manual_file.h"

namespace {

constexpr const char* kGermanCode = "de";

CString ManualOfLanguage(const CString& strProgramFolder, const CString& strLanguageCode)
{
    CString strFile;
    strFile.Format("%smanual/manual_%s.pdf", static_cast<const char*>(strProgramFolder),
                   static_cast<const char*>(strLanguageCode));
    return strFile;
}

BOOL IsFile(const CString& strPath)
{
    const DWORD dwAttributes = ::GetFileAttributesA(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

CString ManualFile(const CString& strProgramFolder, const CString& strLanguageCode)
{
    // German skips the existence check, since its file is the fallback anyway; "DE" counts as
    // German too.
    if (strLanguageCode.CompareNoCase(kGermanCode) != 0) {
        const CString strTranslated = ManualOfLanguage(strProgramFolder, strLanguageCode);
        if (IsFile(strTranslated))
            return strTranslated;
    }
    return ManualOfLanguage(strProgramFolder, kGermanCode);
}
