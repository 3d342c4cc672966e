#pragma once

// The page set-up new editor text is indented from. Only its left and right margins are read;
// no printer is ever chosen here, so resetting only restores the values.

#include "platform/mfc/mfc.h"

/// Page values in tenths of a millimetre.
class EditorPageSetup {
public:
    static constexpr int DefaultMargin = 100;
    static constexpr int DefaultResolution = 300;

    /// The process-wide set-up, built on first use.
    static EditorPageSetup& Get();

    /// Restores the values of a new set-up.
    void Reset();

    CString m_name;
    int m_resolution = DefaultResolution;
    RECT m_margins {DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin};
    RECT m_page {0, 0, 2100, 2970};
};
