#pragma once

// The values of the settings sheet: the defaults of new documents, the two sets of margins and
// the text of PDF mails. They are read from the settings before the sheet opens and written back
// only when it is closed with OK, so the sheet's pages hold copies and never touch the file.

#include "platform/mfc/mfc.h"

struct ProgramOptions {
    CString m_strFont;
    int m_nFontSize = 12;
    /// The stationery slot of new documents, -1 (none) to 7.
    int m_nPaper = -1;
    /// New documents start from the template document rather than empty.
    int m_nVorlage = 0;
    DWORD m_dwVorlageId = 0;
    RECT m_rcDefRand {};
    RECT m_rcListenRand {};
    /// Lines separated by CR LF.
    CString m_strMailText;
};

/// The eight values as the settings give them, unset ones as their defaults.
ProgramOptions LoadProgramOptions();
/// Writes the eight values to the settings.
void StoreProgramOptions(const ProgramOptions& options);

/// The title of document record dwId, empty when there is none or it cannot be loaded.
CString TemplateTitle(DWORD dwId);
