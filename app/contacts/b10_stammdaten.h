#pragma once

#include "framework/online/x_options.h"
#include "platform/mfc/mfc.h"

/// The options of invoicing versions 10 and 11 (the version g_ContactTyp names): table
/// "b10_option", or the sibling's "daten/data.ini" in its client folder, section "GLOBAL". Only
/// ever read.
class B10Stammdaten : public XOptions {
public:
    B10Stammdaten();

    /// The sibling's options file as found when the object was built. Empty when the sibling's
    /// folder is unknown: that reads as a missing file, never as this program's own "data.ini".
    CString& GetIniPath() override;
};
