/*
 * Finds each sibling program's data folder and builds paths inside it. LookUpFolder tries this
 * computer's settings, then the registry, then a default folder under the home folder, and keeps
 * the result in a per-program static cache. The public path functions append a relative path,
 * placing a four-digit client folder first when that version's number in g_Mandant is not 0.
 * kSources ties each contact source number to its record file and path function, and
 * GetContactSource hands out its rows.
 */
#include "app/contacts/sibling_folders.h"

#include <pwd.h>
#include <unistd.h>

#include "app/settings/stammdaten.h"
#include "framework/base/file_paths.h"
#include "framework/base/registry_paths.h"
#include "resources/resource.h"

// 0 means no source; the value 12 also makes the version-10 functions use the version-11 folder.
int g_ContactTyp = 0;
CMandantNumbers g_Mandant;

namespace {

/// One sibling program: the settings index of its folder, the word of its registry key and of
/// its default folder, and whether it has a default folder at all.
struct SiblingProgram {
    int nSettingsIndex;
    const char* pszWord;
    BOOL bDefaultFolder;
};

enum ProgramIndex {
    kDomivar2,
    kBelvano3,
    kBelvano4,
    kDomivar3,
    kGremvo,
    kBelvano5,
    kBelvano6,
    kBelvano7,
    kBelvano8,
    kBelvano9,
    kBelvano10,
    kBelvano11,
    kProgramCount
};

// Indexed by ProgramIndex; each entry's settings index equals its source number, and only the last
// four programs have a default folder.
constexpr SiblingProgram kPrograms[kProgramCount] = {
    {1, "Domivar2", FALSE},   {2, "Belvano3", FALSE},  {3, "Belvano4", FALSE},  {4, "Domivar3", FALSE},
    {5, "Gremvo", FALSE},     {6, "Belvano5", FALSE},  {7, "Belvano6", FALSE},  {8, "Belvano7", FALSE},
    {9, "Belvano8", TRUE},    {10, "Belvano9", TRUE},  {11, "Belvano10", TRUE}, {12, "Belvano11", TRUE},
};

/// The program of each contact source 1 to 12.
constexpr ProgramIndex kSourcePrograms[] = {kDomivar2, kBelvano3, kBelvano4, kDomivar3, kGremvo,   kBelvano5,
                                            kBelvano6, kBelvano7, kBelvano8, kBelvano9, kBelvano10, kBelvano11};

/// The folder caches, one per program, from their first use to the end of the process.
CString& CachedFolder(ProgramIndex nProgram)
{
    // Static storage keeps the references LookUpFolder returns valid for the whole run.
    static CString s_astrFolders[kProgramCount];
    return s_astrFolders[nProgram];
}

CString HomeFolder()
{
    // HOME is used when set and not empty; otherwise the current user's password entry, else an
    // empty text, which leaves the default folder unset.
    char szHome[4096] = {};
    if (GetEnvironmentVariable("HOME", szHome, sizeof szHome) > 0 && szHome[0] != '\0')
        return szHome;
    if (const passwd* pEntry = getpwuid(getuid()); pEntry != nullptr && pEntry->pw_dir != nullptr)
        return pEntry->pw_dir;
    return "";
}

const CString& LookUpFolder(ProgramIndex nProgram, BOOL bReread)
{
    CString& strFolder = CachedFolder(nProgram);
    // A cached folder is reused; an empty one is looked up again on every call, so a program
    // installed later is still found.
    if (!strFolder.IsEmpty() && !bReread)
        return strFolder;
    const SiblingProgram& program = kPrograms[nProgram];
    int nManual = 0;
    // The registry value replaces the settings' folder unless that folder is set and marked manual
    // (nManual not 0).
    CStammdaten().GetSourcePath(program.nSettingsIndex, nManual, strFolder);
    if (strFolder.IsEmpty() || nManual == 0) {
        CString strKey;
        strKey.Format("HKEY_CURRENT_USER/Software/Ostrevi/%s/%s", program.pszWord, program.pszWord);
        strFolder = RegReadString(strKey, "Path");
    }
    // The default is built only when settings and registry gave nothing: a home of "/home/ab"
    // gives "/home/ab/", a fixed parent folder and the program's word.
    if (strFolder.IsEmpty() && program.bDefaultFolder) {
        const CString strHome = HomeFolder();
        if (!strHome.IsEmpty())
            strFolder = AddTrailingBackslash(strHome) + "Ostrevi/" + program.pszWord;
    }
    // The result goes into the cache through the reference.
    strFolder = AddTrailingBackslash(strFolder);
    return strFolder;
}

CString FolderPath(ProgramIndex nProgram, const char* pszRel, BOOL bReread)
{
    const CString& strFolder = LookUpFolder(nProgram, bReread);
    // An empty folder gives an empty path rather than the bare relative path.
    if (strFolder.IsEmpty())
        return CString();
    return strFolder + pszRel;
}

ProgramIndex CurrentBelvano10Program()
{
    // Only source 12 selects version 11; every other value, 11 and 0 included, selects version 10.
    return g_ContactTyp == 12 ? kBelvano11 : kBelvano10;
}

CString MandantPath(ProgramIndex nProgram, ULONG nMandant, const char* pszRel)
{
    // Client 0 means no client folder: the plain program folder and rel.
    if (nMandant == 0)
        return FolderPath(nProgram, pszRel, FALSE);
    const CString& strFolder = LookUpFolder(nProgram, FALSE);
    if (strFolder.IsEmpty())
        return CString();
    CString strPath;
    // Example: folder "/d/b8/", client 7, rel "daten/x" gives "/d/b8/0007/daten/x"; client 12345
    // keeps all five digits.
    strPath.Format("%s%04lu/%s", static_cast<const char*>(strFolder), nMandant, pszRel);
    return strPath;
}

} // namespace

void SetMandant(ULONG nMandant)
{
    g_Mandant.nBelvano7 = nMandant;
    g_Mandant.nBelvano8 = nMandant;
    g_Mandant.nBelvano9 = nMandant;
    g_Mandant.nBelvano10 = nMandant;
}

CString GetDomivar2Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kDomivar2, pszRel, bReread);
}

CString GetBelvano3Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano3, pszRel, bReread);
}

CString GetBelvano4Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano4, pszRel, bReread);
}

CString GetDomivar3Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kDomivar3, pszRel, bReread);
}

CString GetBelvano5Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano5, pszRel, bReread);
}

CString GetBelvano6Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano6, pszRel, bReread);
}

CString GetBelvano7Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano7, pszRel, bReread);
}

CString GetBelvano8Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano8, pszRel, bReread);
}

CString GetBelvano9Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(kBelvano9, pszRel, bReread);
}

CString GetGremvoPath(const char* pszRel, BOOL bReread)
{
    return FolderPath(kGremvo, pszRel, bReread);
}

CString GetBelvano10Path(const char* pszRel, BOOL bReread)
{
    return FolderPath(CurrentBelvano10Program(), pszRel, bReread);
}

CString GetBelvano7MandantPath(const char* pszRel)
{
    return MandantPath(kBelvano7, g_Mandant.nBelvano7, pszRel);
}

CString GetBelvano8MandantPath(const char* pszRel)
{
    return MandantPath(kBelvano8, g_Mandant.nBelvano8, pszRel);
}

CString GetBelvano9MandantPath(const char* pszRel)
{
    return MandantPath(kBelvano9, g_Mandant.nBelvano9, pszRel);
}

CString GetBelvano10MandantPath(const char* pszRel)
{
    return MandantPath(CurrentBelvano10Program(), g_Mandant.nBelvano10, pszRel);
}

BOOL IsContactSourceInstalled(int nType)
{
    // The range check guards the index into kSourcePrograms below.
    if (nType < 1 || nType > 12)
        return FALSE;
    const ProgramIndex nProgram = kSourcePrograms[nType - 1];
    const CString& strFolder = LookUpFolder(nProgram, FALSE);
    if (strFolder.IsEmpty())
        return FALSE;
    // Programs without a default folder count as soon as any folder is named, without checking
    // that it exists.
    if (!kPrograms[nProgram].bDefaultFolder)
        return TRUE;
    // These programs may hold the guessed default folder, so it counts only as an existing
    // directory.
    const DWORD dwAttributes = GetFileAttributes(strFolder);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {

// Path function of source 0: every relative path gives an empty text.
CString NoFolder(const char* /*pszRel*/)
{
    return CString();
}

// The one table of the sources; every caller that depends on the source reads it here.
const ContactSource kSources[ContactSourceCount] = {
    {0, IDS_SOURCE_NONE, ContactRecordKind::None, "", NoFolder},
    {1, IDS_SOURCE_DOMIVAR2, ContactRecordKind::Domiv, "daten/kontakte.vdt",
     [](const char* pszRel) { return GetDomivar2Path(pszRel, FALSE); }},
    {2, IDS_SOURCE_BELVANO3, ContactRecordKind::Kunden, "daten/belvano3.vdt",
     [](const char* pszRel) { return GetBelvano3Path(pszRel, FALSE); }},
    {3, IDS_SOURCE_BELVANO4, ContactRecordKind::Kunden4, "daten/belvano4.vdt",
     [](const char* pszRel) { return GetBelvano4Path(pszRel, FALSE); }},
    {4, IDS_SOURCE_DOMIVAR3, ContactRecordKind::Domiv3, "daten/kontakte3.vdt",
     [](const char* pszRel) { return GetDomivar3Path(pszRel, FALSE); }},
    {5, IDS_SOURCE_GREMVO, ContactRecordKind::Gremvo, "daten/gremvo.vdt",
     [](const char* pszRel) { return GetGremvoPath(pszRel); }},
    {6, IDS_SOURCE_BELVANO5, ContactRecordKind::Kunden5, "daten/belvano5.vdt",
     [](const char* pszRel) { return GetBelvano5Path(pszRel, FALSE); }},
    {7, IDS_SOURCE_BELVANO6, ContactRecordKind::Kunden6, "daten/belvano6.vdt",
     [](const char* pszRel) { return GetBelvano6Path(pszRel, FALSE); }},
    {8, IDS_SOURCE_BELVANO7, ContactRecordKind::Kunden7, "daten/belvano7.vdt", GetBelvano7MandantPath},
    {9, IDS_SOURCE_BELVANO8, ContactRecordKind::Kunden8, "daten/belvano8.vdt", GetBelvano8MandantPath},
    {10, IDS_SOURCE_BELVANO9, ContactRecordKind::Kunden9, "daten/belvano9.vdt", GetBelvano9MandantPath},
    {11, IDS_SOURCE_BELVANO10, ContactRecordKind::Kunden10, "daten/belvano10.vdt", GetBelvano10MandantPath},
    {12, IDS_SOURCE_BELVANO11, ContactRecordKind::Kunden10, "daten/belvano11.vdt", GetBelvano10MandantPath},
};

} // namespace

const ContactSource& GetContactSource(int nType)
{
    // Numbers outside the table fall back to the no-source row rather than reading past the array.
    return kSources[nType >= 0 && nType < ContactSourceCount ? nType : 0];
}

CString GetContactRecordPath(int nType)
{
    const ContactSource& source = GetContactSource(nType);
    // Example: source 2 gives the program folder plus "daten/belvano3.vdt"; source 0 or 99 gives
    // an empty text.
    return source.pfnPath(source.pszRecordFile);
}
