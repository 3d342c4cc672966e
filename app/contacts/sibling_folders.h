#pragma once

// The contact sources and the sibling programs' data folders on this computer. The sibling
// programs' data are only ever read.
//
// A folder comes from this computer's settings ("EnablePath%d"/"FixedPath%d"), else from the
// value "Path" in the registry store, else, for the four newest invoicing versions, from the
// default folder ~/Ostrevi/<program>/. Each program's folder is cached by itself and looked up
// again while it is empty. An empty folder means "no folder": every operation then returns an
// empty text whatever the relative path, so that a relative path never silently names a file in
// this program's own folders. A folder that is not empty always ends in "/" or "\".

#include "platform/mfc/mfc.h"

/// The current contact source, 0 (none) to 12; set at start-up and by the contact options.
extern int g_ContactTyp;

/// The client numbers of the invoicing program (0 = no client), one per client-capable version:
/// 7, 8, 9, and 10 and 11 together. They are only ever set together, from the hand-over file.
struct CMandantNumbers {
    ULONG nBelvano7 = 0;
    ULONG nBelvano8 = 0;
    ULONG nBelvano9 = 0;
    ULONG nBelvano10 = 0; ///< versions 10 and 11
};
extern CMandantNumbers g_Mandant;

/// Gives all four client numbers the same value.
void SetMandant(ULONG nMandant);

/// The folder of each sibling program followed by rel ("/" between names); rel may be empty.
/// bReread TRUE looks the folder up anew, which the contact options do after storing new folder
/// settings.
CString GetDomivar2Path(const char* pszRel, BOOL bReread);
CString GetBelvano3Path(const char* pszRel, BOOL bReread);
CString GetBelvano4Path(const char* pszRel, BOOL bReread);
CString GetDomivar3Path(const char* pszRel, BOOL bReread);
CString GetBelvano5Path(const char* pszRel, BOOL bReread);
CString GetBelvano6Path(const char* pszRel, BOOL bReread);
CString GetBelvano7Path(const char* pszRel, BOOL bReread);
CString GetBelvano8Path(const char* pszRel, BOOL bReread);
CString GetBelvano9Path(const char* pszRel, BOOL bReread);
/// The club administration's folder followed by rel.
CString GetGremvoPath(const char* pszRel, BOOL bReread = FALSE);
/// The folder of invoicing version 11 while g_ContactTyp is 12, otherwise of version 10,
/// followed by rel.
CString GetBelvano10Path(const char* pszRel, BOOL bReread = FALSE);

/// The client data folder of an invoicing version followed by rel: "<folder><client>/<rel>"
/// with the client number in at least four digits, or the plain folder and rel while the
/// version's client number is 0.
CString GetBelvano7MandantPath(const char* pszRel);
CString GetBelvano8MandantPath(const char* pszRel);
CString GetBelvano9MandantPath(const char* pszRel);
/// Versions 10 and 11, chosen by g_ContactTyp as GetBelvano10Path does.
CString GetBelvano10MandantPath(const char* pszRel);

/// TRUE when the sibling program of contact source nType (1 to 12) has a data folder on this
/// computer; FALSE for every other value, 0 included. Sources 1 to 8 have no default folder and
/// count when a folder is set or registered. Sources 9 to 12 always name a folder, so they count
/// only when that folder exists: a computer without sibling programs keeps no contact source.
BOOL IsContactSourceInstalled(int nType);
