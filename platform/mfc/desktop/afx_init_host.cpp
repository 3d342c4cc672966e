#include "platform/mfc/desktop/afx_init_host.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/gtk/gtk_host.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"

BOOL AfxInitHost(BOOL* pbDesktop, CString& strError)
{
    if (pbDesktop != nullptr)
        *pbDesktop = FALSE;
    platform::host::use_headless_fallback();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return TRUE;
    std::string error;
    std::unique_ptr<platform::host::GtkHost> host = platform::host::GtkHost::open(error);
    if (!host) {
        strError = error.c_str();
        return FALSE;
    }
    platform::host::install_host(std::move(host));
    if (pbDesktop != nullptr)
        *pbDesktop = TRUE;
    return TRUE;
}
