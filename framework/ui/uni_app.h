#pragma once

// The framework's application base: what every program of the framework does when it starts and
// ends, parameterised by the product configuration (framework/base/uni_app_config.h). The program
// derives its application object from it, fills the configuration first and then lets this class
// open the profile, load the language and register the base folder.

#include "platform/mfc/mfc.h"

/// What the online services must finish before the process ends (their table caches, the cloud
/// queue, the drive's file cache). The online services install it when they start.
using OnlineShutdownHook = void (*)();

/// Installs the hook that ExitInstance runs first and returns the one it replaces; null for none.
OnlineShutdownHook SetOnlineShutdown(OnlineShutdownHook pfnHook);

/// The arguments a restart hands to the new process, split like a Windows command line. Empty
/// unless a program needs its restart to carry switches.
extern CString g_strRestartParameters;

class CUniApp : public CWinApp {
public:
    explicit CUniApp(LPCSTR lpszAppName = nullptr);

    /// Opens the profile under the configuration's company key, copies its theme style into the
    /// theme metrics, applies the language settings of its language file and records the base
    /// folder under "Path" when none is recorded. Always TRUE.
    BOOL InitInstance() override;
    /// The idle update of the current page's commands, then CWinApp's idle work.
    BOOL OnIdle(LONG lCount) override;
    /// Lets the online services finish, restarts the program when the frame's restart command
    /// asked for it, then ends as CWinApp does. The stored exit code wins when one is stored.
    int ExitInstance() override;

    /// The last step of the program's start-up: registers the message by which the maker's other
    /// programs end this one. FALSE when start-up must not go on.
    virtual BOOL RunStartupSequence();
    /// Starts the program again, in the base folder so that it opens the same data; a failure
    /// goes unnoticed, as the program is ending anyway.
    virtual void Restart();

    /// The process's exit status in place of the message loop's; negative when none is stored.
    int m_nExitCode = -1;
};
