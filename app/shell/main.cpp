// The program's entry point: the host its windows go to, then the application object's run.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "app/shell/scrivlo_app.h"
#include "app/shell/startup_switches.h"
#include "framework/base/dyna_pdf_writer.h"
#include "framework/base/file_error.h"
#include "framework/ui/ask_dyna_pdf_abort.h"
#include "framework/ui/show_file_error_uni_box.h"
#include "platform/mfc/desktop/afx_init_host.h"
#include "platform/mfc/mfc.h"
#include "platform/win32/user/session_end.h"

CscrivloApp theApp;

namespace {

/// The start makes and frees a few hundred pixel buffers (window surfaces, bitmaps, icon strips) of
/// a few hundred kilobytes to a few megabytes each. By default the allocator maps each one of its
/// own and unmaps it when freed, or gives freed heap back, so that every page of the next buffer
/// faults in afresh; kept in the heap, freed buffers are reused. Blocks above 32 MB still get
/// mappings of their own, and no more than 64 MB of free heap stay with the process.
void KeepPixelBuffersInHeap()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}

} // namespace

int main(int argc, char** argv)
{
    KeepPixelBuffersInHeap();
    // "/version" shows nothing, so it must work where no display can be reached.
    const BOOL bVersionOnly = argc > 1 && ParseStartupSwitches(argc - 1, argv + 1).m_bVersion;
    if (!bVersionOnly) {
        // With a display the windows go to the desktop; without one they stay off-screen, so that
        // command-line modes run anywhere.
        BOOL bDesktop = FALSE;
        CString strError;
        if (!AfxInitHost(&bDesktop, strError)) {
            std::fprintf(stderr, "scrivlo: %s\n", static_cast<const char*>(strError));
            return EXIT_FAILURE;
        }
        // File errors reach the user in the framework's box; without a display they stay on stderr.
        // The e-invoice library's errors ask there whether to go on; without a display they end
        // the document unasked.
        if (bDesktop) {
            SetFileErrorReporter(ShowFileErrorUniBox);
            CDynaPdfWriter::SetAbortQuestion(AskDynaPdfAbort);
        }
        theApp.m_bOnDesktop = bDesktop;
        // A logout or shutdown ends the program by SIGTERM or SIGHUP: both end the windows'
        // session from the message loop, which keeps unsaved changes as the recovery copy.
        if (!AfxEndSessionOnSignals())
            std::fprintf(stderr, "scrivlo: the end of the session cannot be watched; a logout loses unsaved changes\n");
    }
    return AfxWinMain(argc, argv);
}
