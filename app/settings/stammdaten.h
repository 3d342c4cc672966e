#pragma once

// The program's settings in "data.ini" of the data folder. The file is the state: a CStammdaten
// is built where a value is needed and caches nothing, so two objects, or two processes, always
// see each other's writes. An empty or missing value is unset and reads as the key's default.

#include "platform/mfc/mfc.h"

#include "framework/base/uni_stammdaten.h"

/// Typed accessors for the keys of this program over the framework's settings store.
class CStammdaten : public CUniStammdaten {
public:
    CStammdaten() = default;

    /// Tells whether the sibling program of a contact source (1 to 12) is installed.
    using IsInstalledFn = BOOL (*)(int nType);

    /// "ContactTyp": a stored value of 0 or more as it stands (0 is "no source"). Otherwise the
    /// sources are probed from the newest sibling program down; the first installed one is
    /// stored and returned, and with none installed the result is 0 and nothing is stored.
    int GetContactTyp(IsInstalledFn pfnIsInstalled);

    int GetRememberContact();
    DWORD GetLastContactID();
    int GetRememberDoc();
    DWORD GetLastDocID();
    CString GetDefFont();
    int GetDefFontSize();
    /// The stationery slot of new documents: -1 (none) to 7.
    int GetDefPaper();
    int GetVorlage();
    DWORD GetVorlageId();

    /// Margins in millimetres as left, top, right, bottom; a stored value of fewer than four
    /// comma-separated numbers counts as unset.
    RECT GetDefRand();
    BOOL SetDefRand(const RECT& rcMargins);
    RECT GetListenRand();
    BOOL SetListenRand(const RECT& rcMargins);

    /// The text of PDF mails with CR LF line ends; stored with "<br>" for each line break,
    /// since the settings file takes no line breaks.
    CString GetMailText();
    BOOL SetMailText(const char* pszText);

    /// The dictionary index of the spelling language; -1 for none chosen.
    int GetUseLex();
    int GetNextNumber();
    CString GetAussteller();
    /// Whether Kistrel's folder is given by hand, and that folder. Both are the user's own, kept in
    /// the application profile (section "Kistrel"), never in the shared settings file: a program
    /// path there would be written by any workstation's user and by every restore. FALSE from a
    /// setter without an application object.
    int GetKistrelManuell();
    BOOL SetKistrelManuell(int nManual);
    CString GetKistrelPath();
    BOOL SetKistrelPath(const char* pszFolder);

    /// Whether the data folder of contact source nSource (1 to 12) is given by hand on this
    /// computer, and that folder.
    void GetSourcePath(int nSource, int& nManual, CString& strFolder);
    BOOL SetSourcePath(int nSource, int nManual, const char* pszFolder);

    int GetListenHinweis();
    /// The catalogue's rubric 0 to 199, or 200 for all documents.
    int GetLastGroup();
    int GetFilterGruppen();
    int GetFilterLand();
    CString GetListeLand();
    int GetPdfJpgQuality();
    int GetPapierHinweis();

private:
    /// The stored text; empty for unset.
    CString GetValue(const char* pszKey);
    int GetIntValue(const char* pszKey, int nDefault);
    DWORD GetIdValue(const char* pszKey);
    CString GetTextValue(const char* pszKey, const char* pszDefault);
    RECT GetMargins(const char* pszKey, int nDefault);
    BOOL SetMargins(const char* pszKey, const RECT& rcMargins);
};
