// The program's entry point. The application object's start-up is not built yet, so the program
// ends at once and reports success once its host is chosen.
#include <cstdio>
#include <cstdlib>

#include "framework/base/file_error.h"
#include "framework/ui/show_file_error_uni_box.h"
#include "platform/mfc/desktop/afx_init_host.h"
#include "platform/mfc/mfc.h"

int main()
{
    // With a display the windows go to the desktop; without one they stay off-screen, so that
    // command-line modes run anywhere.
    BOOL bDesktop = FALSE;
    CString strError;
    if (!AfxInitHost(&bDesktop, strError)) {
        std::fprintf(stderr, "scrivlo: %s\n", static_cast<const char*>(strError));
        return EXIT_FAILURE;
    }
    // File errors reach the user in the framework's box; without a display they stay on stderr.
    if (bDesktop)
        SetFileErrorReporter(ShowFileErrorUniBox);
    return 0;
}
