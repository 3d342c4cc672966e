#pragma once

// The desktop host as the program loads it: a module of its own beside the executable, opened only
// when windows are to be shown, so that a start that shows none (the version, command-line modes
// without a display) neither loads GTK nor the libraries it brings. The module exports one
// function; everything else of it stays inside.

#include <string>

#include "platform/host/host.h"

namespace platform::host {

/// The module's file name, in the folder of the executable.
inline constexpr const char* kGtkHostModule = "libscrivlo_gtk_host.so";
/// The name of the module's export, an OpenGtkHost.
inline constexpr const char* kOpenGtkHostExport = "scrivlo_open_gtk_host";
/// Opens the display named by $DISPLAY as GtkHost::open does: the host, which the caller owns, or
/// null with the reason in `error`.
using OpenGtkHost = Host* (*)(std::string& error);

} // namespace platform::host
