#include "app/options/contact_source_choice.h"

#include <iterator>

#include "app/contacts/init_handover.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/marked_contacts.h"
#include "app/contacts/name_table.h"
#include "app/settings/stammdaten.h"
#include "framework/base/program_folders.h"

namespace {

/// The folder lookups of sources 1 to 10, by source.
using FolderLookup = CString (*)(const char* pszRel, BOOL bReread);
CString LookUpGremvo(const char* pszRel, BOOL bReread)
{
    return GetGremvoPath(pszRel, bReread);
}
constexpr FolderLookup g_aLookups[] = {
    nullptr,          GetDomivar2Path,  GetBelvano3Path, GetBelvano4Path, GetDomivar3Path, LookUpGremvo,
    GetBelvano5Path, GetBelvano6Path, GetBelvano7Path, GetBelvano8Path, GetBelvano9Path,
};
constexpr int kLookedUpSources = int(std::size(g_aLookups));

/// The sources whose lookups keep a cache, in the order they are read again.
constexpr int g_aRereadSources[] = {1, 2, 3, 6, 7, 8, 9, 10, 4};

/// The 200 list-group flags, all off.
constexpr int g_anNoGroups[40][5] = {};

/// Makes nSource the current source and clears what belonged to the old one.
void StartSource(CStammdaten& settings, int nSource)
{
    settings.SetInt("ContactTyp", nSource);
    settings.SetUnsigned("LastContactID", 0);
    GetCurrentContact()->Reset();
    g_ContactTyp = nSource;
    ::DeleteFile(DataFolderFile("init.txt"));
    ::DeleteFile(MarkedContactsFile());
    MarkedContactIds()->RemoveAll();
    // Ids handed over for the old source would limit the new list to unrelated contacts.
    g_HandoverIds.RemoveAll();
    LoadContactNames();
    settings.SetInt("FilterGruppen", 0);
    settings.SetInt("FilterLand", 0);
    settings.WriteListenGruppen(g_anNoGroups);
    settings.SetString("ListeLand", "");
    // Versions 10 and 11 share one cached folder, chosen by the current source.
    GetBelvano10Path("", TRUE);
}

} // namespace

CString LookUpSourceFolder(int nSource)
{
    if (nSource < 1 || nSource >= kLookedUpSources)
        return CString();
    return g_aLookups[nSource]("", FALSE);
}

ContactSourceChoice LoadContactSourceChoice()
{
    CStammdaten settings;
    ContactSourceChoice choice;
    choice.m_nSource = settings.GetContactTyp(IsContactSourceInstalled);
    choice.m_nRemember = settings.GetRememberContact();
    for (int nSource = 1; nSource < ContactSourceCount; ++nSource) {
        settings.GetSourcePath(nSource, choice.m_anManual[nSource], choice.m_astrFolder[nSource]);
        if (choice.m_astrFolder[nSource].IsEmpty())
            choice.m_astrFolder[nSource] = LookUpSourceFolder(nSource);
    }
    return choice;
}

BOOL StoreContactSourceChoice(const ContactSourceChoice& choice)
{
    CStammdaten settings;
    for (int nSource = 1; nSource < ContactSourceCount; ++nSource)
        settings.SetSourcePath(nSource, choice.m_anManual[nSource], choice.m_astrFolder[nSource]);
    for (int nSource : g_aRereadSources)
        g_aLookups[nSource]("", TRUE);
    GetGremvoPath("", TRUE);
    const BOOL bChanged =
        choice.m_nSource != settings.GetContactTyp(IsContactSourceInstalled) || choice.m_nSource != g_ContactTyp;
    if (bChanged)
        StartSource(settings, choice.m_nSource);
    settings.SetInt("RememberContact", choice.m_nRemember);
    return bChanged;
}
