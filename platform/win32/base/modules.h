#pragma once

// Shared libraries loaded at run time. Code is loaded only from a full path the caller names,
// never through the loader's search path, the current directory or the environment, so a program
// started from another folder cannot pick up a stranger's library of the same name.

#include "platform/win32/base/types.h"

using FARPROC = void (*)();

/// Loads the library at an absolute path (Windows-1252), with every symbol bound at once. A
/// relative name or a missing file fails with ERROR_MOD_NOT_FOUND, a file that is not a loadable
/// library with ERROR_BAD_EXE_FORMAT. When the library exports AttachDeviceContexts, it receives
/// the layer's device-context bridge before this returns.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
inline HMODULE LoadLibrary(LPCSTR lpLibFileName) { return LoadLibraryA(lpLibFileName); }

/// The address of an exported name; null with ERROR_PROC_NOT_FOUND when there is none.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

/// Drops the handle. The code stays mapped until the process ends, so a library's static state
/// and the symbols in leak reports outlive every handle.
BOOL FreeLibrary(HMODULE hLibModule);

namespace platform::base {

/// The device-context bridge handed to libraries that ask for it; the drawing layer installs it
/// when it starts. Opaque here: only the drawing layer and the libraries know its layout.
void set_device_context_bridge(const void* bridge);

} // namespace platform::base
