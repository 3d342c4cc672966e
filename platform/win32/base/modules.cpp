#include "platform/win32/base/modules.h"

#include <atomic>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"

namespace {

std::atomic<const void*> device_context_bridge = nullptr;

// The export a library names to receive the bridge; its argument type is the library's business.
using AttachFunction = void (*)(const void* bridge);
constexpr const char* kAttachName = "AttachDeviceContexts";

} // namespace

namespace platform::base {

void set_device_context_bridge(const void* bridge)
{
    device_context_bridge = bridge;
}

} // namespace platform::base

HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName || lpLibFileName[0] != '/') {
        platform::base::fail_with(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::string path = platform::base::ansi_to_utf8(lpLibFileName);
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        platform::base::fail_with(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // RTLD_NODELETE keeps the code mapped after the last handle, so nothing that points into it
    // (callbacks, static state, leak-report symbols) can dangle.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
        platform::base::fail_with(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    if (void* attach = dlsym(module, kAttachName)) {
        reinterpret_cast<AttachFunction>(attach)(device_context_bridge.load());
    }
    return static_cast<HMODULE>(module);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (!hModule || !lpProcName) {
        platform::base::fail_with(hModule ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = dlsym(hModule, lpProcName);
    if (!address) {
        platform::base::fail_with(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    if (!hLibModule || dlclose(hLibModule) != 0) {
        return platform::base::fail_with(ERROR_INVALID_HANDLE);
    }
    return TRUE;
}
