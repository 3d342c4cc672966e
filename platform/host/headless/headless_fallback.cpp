/*
 * Registers a lambda factory that builds a new HeadlessHost when the fallback host is installed.
 */
#include "platform/host/headless/headless_fallback.h"

#include <memory>

#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"

namespace platform::host {

void use_headless_fallback()
{
    set_fallback_host_factory([] { return std::make_unique<HeadlessHost>(); });
}

} // namespace platform::host
