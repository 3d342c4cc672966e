/*
 * Chooses where the program's windows appear. The headless host is installed as the fallback
 * first, so every path that returns TRUE leaves a usable host. Only when $DISPLAY is set and
 * non-empty is the desktop host's module beside the executable loaded; its exported open function
 * is then asked for a Host, and install_host puts that Host in place of the fallback.
 */
#include "platform/mfc/desktop/afx_init_host.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/gtk/gtk_host_module.h"
#include "platform/host/headless/headless_fallback.h"
#include "platform/host/host.h"
#include "platform/mfc/mfc.h"

namespace {

/// The desktop host's module in the program's folder, loaded now; null with the reason in `error`.
platform::host::OpenGtkHost LoadGtkHost(std::string& error)
{
    char szProgram[MAX_PATH * 4] = {};
    const DWORD nLength = GetModuleFileNameA(nullptr, szProgram, sizeof szProgram);
    std::string path(szProgram, nLength);
    // Keeps the folder with its trailing slash. Without any slash, npos + 1 wraps to 0 and the
    // whole path is erased, leaving only the module's name.
    path.erase(path.find_last_of('/') + 1);
    path += platform::host::kGtkHostModule;
    HMODULE hModule = nLength != 0 ? LoadLibraryA(path.c_str()) : nullptr;
    FARPROC pOpen = hModule != nullptr ? GetProcAddress(hModule, platform::host::kOpenGtkHostExport) : nullptr;
    if (pOpen == nullptr) {
        error = "cannot load the desktop host \"" + path + "\"";
        return nullptr;
    }
    return reinterpret_cast<platform::host::OpenGtkHost>(pOpen);
}

} // namespace

BOOL AfxInitHost(BOOL* pbDesktop, CString& strError)
{
    if (pbDesktop != nullptr)
        *pbDesktop = FALSE;
    platform::host::use_headless_fallback();
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return TRUE;
    std::string error;
    const platform::host::OpenGtkHost open = LoadGtkHost(error);
    // open reports its reason in the same error string, so a load failure and an open failure both
    // reach strError.
    std::unique_ptr<platform::host::Host> host(open != nullptr ? open(error) : nullptr);
    if (!host) {
        strError = error.c_str();
        return FALSE;
    }
    platform::host::install_host(std::move(host));
    if (pbDesktop != nullptr)
        *pbDesktop = TRUE;
    return TRUE;
}
