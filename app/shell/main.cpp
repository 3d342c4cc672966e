// The program's entry point. The application object's start-up is not built yet, so the program
// ends at once and reports success once its host is chosen.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "framework/base/file_error.h"
#include "platform/host/gtk/gtk_host.h"
#include "platform/host/host.h"

int main()
{
    // With a display the windows go to the desktop; without one the window layer installs the
    // headless host on first use, so that command-line modes run anywhere.
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        std::string error;
        std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
        if (!host) {
            std::fprintf(stderr, "scrivlo: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
        platform::host::install_host(std::move(host));
        // File errors reach the user in a box; without a display they stay on stderr.
        SetFileErrorReporter(ShowFileErrorMessageBox);
    }
    return 0;
}
