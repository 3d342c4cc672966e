/*
 * Exported C entry point that opens the GTK host and hands its raw pointer to the caller.
 */
#include <memory>
#include <string>
#include <type_traits>

#include "platform/host/gtk/gtk_host.h"
#include "platform/host/gtk/gtk_host_module.h"

extern "C" __attribute__((visibility("default"))) platform::host::Host* scrivlo_open_gtk_host(std::string& error)
{
    // Compilation fails if this signature stops matching OpenGtkHost.
    static_assert(std::is_same_v<decltype(&scrivlo_open_gtk_host), platform::host::OpenGtkHost>);
    return platform::host::GtkHost::open(error).release();
}
