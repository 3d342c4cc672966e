/*
 * Builds paths for the dictionaries and for the sibling program's folder. That folder comes from a
 * manual setting or from the registry, and it is cached for the life of the process.
 */
#include "app/options/shell_folders.h"

#include "app/settings/stammdaten.h"
#include "framework/base/program_folders.h"
#include "framework/base/registry_paths.h"

CString LexFolderFile(const char* pszName)
{
    return BaseFolderFile(CString("lex/") + pszName);
}

namespace {

CString LookUpKistrelFolder()
{
    CStammdaten settings;
    CString strFolder;
    if (settings.GetKistrelManuell() != 0)
        strFolder = settings.GetKistrelPath();
    // The newer Kistrel first: a computer that has both uses it.
    if (strFolder.IsEmpty())
        strFolder = RegReadString("HKEY_CURRENT_USER/Software/Ostrevi/Kistrel2/Kistrel2", "Path");
    // Also reached when the manual flag is set but its path is empty.
    if (strFolder.IsEmpty())
        strFolder = RegReadString("HKEY_CURRENT_USER/Software/Ostrevi/Kistrel/Kistrel", "Path");
    if (!strFolder.IsEmpty()) {
        const char cLast = strFolder[strFolder.GetLength() - 1];
        if (cLast != '\\' && cLast != '/')
            strFolder += '/';
    }
    return strFolder;
}

} // namespace

CString GetKistrelProgramFolder(const char* pszName, BOOL bRefresh)
{
    static CString s_strFolder;
    // An empty cache is looked up again on every call, so a folder that appears later is found
    // without bRefresh.
    if (s_strFolder.IsEmpty() || bRefresh)
        s_strFolder = LookUpKistrelFolder();
    if (s_strFolder.IsEmpty() || pszName == nullptr || *pszName == '\0')
        return s_strFolder;
    return s_strFolder + pszName;
}
