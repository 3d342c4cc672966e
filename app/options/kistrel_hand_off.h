#pragma once

// The hand-off of the current letter to the document archive Kistrel, a program of its own: the
// letter is written as a PDF file into the "pdf" folder, "kistrelimport.txt" in the data folder
// names it with its title, date, number, author and contact, and Kistrel is started with a
// switch that names that file.

#include "platform/mfc/mfc.h"

/// The name of the hand-over file in the data folder.
inline constexpr char KistrelImportFileName[] = "kistrelimport.txt";

/// The lines of the hand-over file for the letter's PDF at pszPdfPath, from the current document,
/// the current contact and the settings "NextNumber" and "Aussteller": Windows-1252, each line
/// ended by CR LF.
CString MakeKistrelImportText(const char* pszPdfPath);

/// How a hand-off ended.
enum class KistrelHandOff {
    /// Kistrel's folder is unknown or holds none of its programs: the caller shows the notice
    /// CKistrelWerbungDlg; nothing was written.
    NoKistrel,
    /// The PDF, the hand-over file or the start failed, after the file error.
    Failed,
    Started,
};

/// Hands the current document (its text handed over by the editor already) to Kistrel. A failed
/// PDF export or hand-over file ends the hand-off after the file error; the hand-over file is
/// replaced whole or not at all. Once it is written, "NextNumber" is raised by one and Kistrel is
/// started; a failed start is a file error naming the program.
KistrelHandOff HandOffToKistrel();
