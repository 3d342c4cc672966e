#pragma once

// The program's command-line switches. A sibling program starts this one with "/init" after it
// wrote its hand-over file, a start menu entry uses "/open", and the build asks for "/version".
// Windows hands the whole command line over as one text, so a switch may share an argument with
// another; on Linux every path holds "/", so only whole words count, never a part of a path.

#include "platform/mfc/mfc.h"

/// Which of the three switches were given.
struct StartupSwitches {
    /// "/version": write the version file, print the version and end.
    BOOL m_bVersion = FALSE;
    /// "/init": read the hand-over file of a sibling program.
    BOOL m_bInit = FALSE;
    /// "/open": ask which document to open before the main window shows.
    BOOL m_bOpen = FALSE;
};

/// The switches among the arguments (the program name not included): each argument is split at
/// blanks and tabs, and a word counts when it equals a switch without regard to case.
StartupSwitches ParseStartupSwitches(int nArgs, const char* const* ppszArgs);
