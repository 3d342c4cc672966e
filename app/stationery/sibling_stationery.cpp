/*
 * Finds stationery of the sibling invoicing versions and of Gremvo, copies it into this program's
 * data folder and rewrites its bare picture names. kCopies ties each copy command to a version and
 * a folder lookup; kBelvanoFolders lists the versions newest first for the searches that decide
 * what to offer. MakeSiblingPicturesAbsolute reads the slots CopySiblingStationery has just
 * written, so it follows the copy with the number of files copied. LoadVersionText puts a
 * version's digit into the messages that name one.
 */
#include "app/stationery/sibling_stationery.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "app/contacts/sibling_folders.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_item2.h"
#include "framework/base/file_paths.h"
#include "framework/base/program_folders.h"
#include "framework/base/ui_language.h"
#include "resources/resource.h"

namespace {

// Gremvo keeps one stationery file; the numbered slot files belong to the invoicing versions.
constexpr char kClubFile[] = "daten/papier.txt";
constexpr char kPictureFolder[] = "bilder/";

// These adapt the two-argument folder lookups, passing FALSE, to the one-argument form kCopies and
// kBelvanoFolders hold.
CString Belvano3Folder(const char* pszRel) { return GetBelvano3Path(pszRel, FALSE); }
CString Belvano4Folder(const char* pszRel) { return GetBelvano4Path(pszRel, FALSE); }
CString Belvano5Folder(const char* pszRel) { return GetBelvano5Path(pszRel, FALSE); }
CString Belvano6Folder(const char* pszRel) { return GetBelvano6Path(pszRel, FALSE); }
CString GremvoFolder(const char* pszRel) { return GetGremvoPath(pszRel, FALSE); }

// Versions 3 and 4 leave bare picture names, which drawing looks up in Belvano 4's and the club
// program's folders; the later versions' pictures would not be found there.
const SiblingCopyCommand kCopies[] = {
    {ID_COPY_BELVANO3, 3, Belvano3Folder, IDS_COPY_NOT_FOUND, IDS_COPY_QUESTION, SiblingCopyQuestionStyle, FALSE,
     IDS_COPY_DONE},
    {ID_COPY_BELVANO4, 4, Belvano4Folder, IDS_COPY_NOT_FOUND, IDS_COPY_QUESTION, SiblingCopyQuestionStyle, FALSE,
     IDS_COPY_DONE_SIBLING},
    {ID_COPY_BELVANO5, 5, Belvano5Folder, IDS_COPY_NOT_FOUND, IDS_COPY_QUESTION, SiblingCopyQuestionStyle, TRUE,
     IDS_COPY_DONE_SIBLING},
    {ID_COPY_BELVANO6, 6, Belvano6Folder, IDS_COPY_NOT_FOUND, IDS_COPY_QUESTION, SiblingCopyQuestionStyle, TRUE,
     IDS_COPY_DONE_SIBLING},
    {ID_COPY_BELVANO7, 7, GetBelvano7MandantPath, IDS_COPY_NOT_FOUND, IDS_COPY_QUESTION, SiblingCopyQuestionStyle,
     TRUE, IDS_COPY_DONE_SIBLING},
    {ID_COPY_BELVANO9, 9, GetBelvano9MandantPath, IDS_COPY_NOT_FOUND, IDS_COPY_QUESTION, SiblingCopyQuestionStyle,
     TRUE, IDS_COPY_DONE_SIBLING},
    {ID_COPY_GREMVO, 0, GremvoFolder, IDS_GREMVO_NOT_FOUND, IDS_GREMVO_QUESTION, SiblingCopyQuestionStyle, FALSE,
     IDS_GREMVO_DONE},
};

/// The messages that name an invoicing version, with the digit that stands for it.
struct VersionText {
    UINT nId;
    char chDigit;
};
// Each digit is the one the loaded message carries, which LoadVersionText replaces.
constexpr VersionText kVersionTexts[] = {
    {IDS_COPY_NOT_FOUND, '3'},
    {IDS_COPY_NO_STATIONERY, '3'},
    {IDS_COPY_QUESTION, '3'},
    {IDS_COPY_OFFER, '3'},
    {IDS_COPY_DONE_SIBLING, '4'},
};

/// A version's folder and its stationery folder (the client folder from version 7 on).
struct BelvanoFolders {
    int nVersion;
    CString (*pfnFolder)(const char* pszRel, BOOL bReread);
    CString (*pfnStationery)(const char* pszRel);
};

// Newest first: the order in which the page looks for stationery to offer.
const BelvanoFolders kBelvanoFolders[] = {
    {9, GetBelvano9Path, GetBelvano9MandantPath}, {8, GetBelvano8Path, GetBelvano8MandantPath},
    {7, GetBelvano7Path, GetBelvano7MandantPath}, {6, GetBelvano6Path, Belvano6Folder},
    {5, GetBelvano5Path, Belvano5Folder},         {4, GetBelvano4Path, Belvano4Folder},
    {3, GetBelvano3Path, Belvano3Folder},
};

/// The versions the button copies from, newest first.
constexpr int kOfferVersions[] = {6, 5, 4, 3};

/// GetFileAttributes answers and the entry is no folder.
BOOL IsFileThere(const CString& strPath)
{
    // An empty path, as an unknown folder's lookup gives, counts as no file.
    if (strPath.IsEmpty())
        return FALSE;
    const DWORD dwAttributes = GetFileAttributes(strPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString NumberedName(const char* pszFormat, int i)
{
    CString strName;
    strName.Format(pszFormat, i);
    return strName;
}

// TRUE as soon as any slot file, papier0.txt onward, exists in the folder's daten subfolder.
BOOL HasStationery(CString (*pfnFolder)(const char* pszRel))
{
    for (int i = 0; i < PapierSlotCount; ++i) {
        if (IsFileThere(pfnFolder(NumberedName("daten/papier%d.txt", i))))
            return TRUE;
    }
    return FALSE;
}

// The same test on this program's own data folder.
BOOL HasOwnStationery()
{
    for (int i = 0; i < PapierSlotCount; ++i) {
        if (IsFileThere(DataFolderFile(NumberedName("papier%d.txt", i))))
            return TRUE;
    }
    return FALSE;
}

const BelvanoFolders* FindBelvanoFolders(int nVersion)
{
    for (const BelvanoFolders& folders : kBelvanoFolders) {
        if (folders.nVersion == nVersion)
            return &folders;
    }
    return nullptr;
}

// A version counts as installed when its folder lookup gives a path.
BOOL IsBelvanoKnown(const BelvanoFolders& folders)
{
    return !folders.pfnFolder("", FALSE).IsEmpty();
}

/// One path component that names a file in the folder itself: the only names that are moved into
/// the sibling's picture folder. Anything else stays for the picture loader, which opens only
/// regular files of bounded size.
BOOL IsPlainFileName(const CString& strName)
{
    if (strName.IsEmpty() || strName == "." || strName == ".." || GetFileNamePart(strName) != strName)
        return FALSE;
    // GetFileNamePart gives the whole text back for a name that ends in a separator.
    for (int i = 0; i < strName.GetLength(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(strName[i]);
        if (ch < 0x20 || ch == 0x7F || ch == '\\' || ch == '/' || ch == ':')
            return FALSE;
    }
    return TRUE;
}

} // namespace

const SiblingCopyCommand* FindSiblingCopyCommand(UINT nCommand)
{
    for (const SiblingCopyCommand& copy : kCopies) {
        if (copy.nCommand == nCommand)
            return &copy;
    }
    return nullptr;
}

// Gremvo's entry has version 0 and never matches here, so it is found only by its command.
const SiblingCopyCommand* SiblingCopyForVersion(int nVersion)
{
    for (const SiblingCopyCommand& copy : kCopies) {
        if (copy.nVersion != 0 && copy.nVersion == nVersion)
            return &copy;
    }
    return nullptr;
}

BOOL IsSiblingFolderKnown(const SiblingCopyCommand& copy)
{
    return !copy.pfnFolder("").IsEmpty();
}

std::vector<CString> ListSiblingStationery(const SiblingCopyCommand& copy)
{
    std::vector<CString> files;
    // Version 0 is Gremvo: only its single file is listed, so at most one entry.
    if (copy.nVersion == 0) {
        if (const CString strPath = copy.pfnFolder(kClubFile); IsFileThere(strPath))
            files.push_back(strPath);
        return files;
    }
    for (int i = 0; i < PapierSlotCount; ++i) {
        if (const CString strPath = copy.pfnFolder(NumberedName("daten/papier%d.txt", i)); IsFileThere(strPath))
            files.push_back(strPath);
    }
    return files;
}

// Targets are numbered by place in the list, not by source slot: sources papier2.txt and
// papier5.txt become papier0.txt and papier1.txt. Existing targets are overwritten; the first
// failure stops the loop, leaves the files copied so far and names the target.
BOOL CopySiblingStationery(const std::vector<CString>& files, CString* pstrFailedFile)
{
    for (size_t j = 0; j < files.size(); ++j) {
        const CString strTarget = DataFolderFile(NumberedName("papier%d.txt", int(j)));
        if (!CopyFile(files[j], strTarget, FALSE)) {
            *pstrFailedFile = strTarget;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL MakeSiblingPicturesAbsolute(const SiblingCopyCommand& copy, int nCopied, CString* pstrFailedFile)
{
    for (int i = 0; i < nCopied && i < PapierSlotCount; ++i) {
        const CString strOwnFile = DataFolderFile(NumberedName("papier%d.txt", i));
        auto pPapier = std::make_unique<CPapier>();
        // A slot that is missing or does not read is skipped without failing the pass.
        if (!IsFileThere(strOwnFile) || !pPapier->ReadFile(strOwnFile))
            continue;
        BOOL bChanged = FALSE;
        for (int n = 0; n < pPapier->GetItem2Count(); ++n) {
            PapierItem2* pItem = pPapier->GetItem2(n);
            // Only bare names are rewritten: logo.bmp becomes the sibling's lookup of
            // bilder/logo.bmp, while a name that is already a path stays.
            if (pItem->typ == PAPIER_ITEM2_PICTURE && IsPlainFileName(pItem->name)) {
                pItem->name = copy.pfnFolder(kPictureFolder + pItem->name);
                bChanged = TRUE;
            }
        }
        if (!bChanged)
            continue;
        if (!pPapier->Save(i)) {
            *pstrFailedFile = strOwnFile;
            return FALSE;
        }
        // Reloads the program's stationery in slot i from the file just saved, so the new paths
        // are used at once.
        GetPapier(i)->Load(i);
    }
    return TRUE;
}

CString LoadVersionText(UINT nId, int nVersion)
{
    CString strText;
    LoadTranslatedString(strText, nId);
    for (const VersionText& text : kVersionTexts) {
        // Only versions 1 to 9 are put in; for version 5, every '3' in the IDS_COPY_QUESTION text
        // becomes '5'.
        if (text.nId == nId && nVersion >= 1 && nVersion <= 9)
            strText.Replace(text.chDigit, char('0' + nVersion));
    }
    return strText;
}

int FindSiblingStationery()
{
    // Takes the newest installed version; older ones are not looked at even when only they hold
    // stationery.
    const auto pKnown = std::find_if(std::begin(kBelvanoFolders), std::end(kBelvanoFolders), IsBelvanoKnown);
    // No offer when no version is installed, when the newest has no stationery, or when this
    // program already has a slot file.
    if (pKnown == std::end(kBelvanoFolders) || !HasStationery(pKnown->pfnStationery) || HasOwnStationery())
        return 0;
    return pKnown->nVersion;
}

BOOL HasGremvoStationery()
{
    // Gremvo's file counts only while this program's first slot file is absent.
    return IsFileThere(GremvoFolder(kClubFile)) && !IsFileThere(DataFolderFile("papier0.txt"));
}

int ChooseOfferVersion()
{
    int nNewestKnown = 0;
    for (const int nVersion : kOfferVersions) {
        const BelvanoFolders& folders = *FindBelvanoFolders(nVersion);
        if (!IsBelvanoKnown(folders))
            continue;
        if (HasStationery(folders.pfnStationery))
            return nVersion;
        if (nNewestKnown == 0)
            nNewestKnown = nVersion;
    }
    // With none installed the oldest version, 3, is offered; with some installed but none holding
    // stationery, the newest installed one.
    return nNewestKnown != 0 ? nNewestKnown : kOfferVersions[std::size(kOfferVersions) - 1];
}
