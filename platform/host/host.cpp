#include "platform/host/host.h"

#include <atomic>
#include <mutex>

namespace platform::host {

namespace {

// Readers take the pointer without a lock; installs are rare and serialised.
std::atomic<Host*> installed { nullptr };

std::mutex& install_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// A replaced host stays alive: threads may still hold the pointer they read, and the window layer
// keeps native windows of it. The list is never destroyed, so static destructors that still ask
// for the host find a live one.
std::vector<std::unique_ptr<Host>>& all_hosts()
{
    static auto* hosts = new std::vector<std::unique_ptr<Host>>;
    return *hosts;
}

using HostFactory = std::function<std::unique_ptr<Host>()>;

// Guarded by install_mutex().
HostFactory& fallback_factory()
{
    static auto* factory = new HostFactory;
    return *factory;
}

} // namespace

Host* current_host()
{
    return installed.load(std::memory_order_acquire);
}

void install_host(std::unique_ptr<Host> host)
{
    std::scoped_lock lock(install_mutex());
    Host* raw = host.get();
    all_hosts().push_back(std::move(host));
    installed.store(raw, std::memory_order_release);
}

Host* current_host_or_install(const std::function<std::unique_ptr<Host>()>& make)
{
    if (Host* host = current_host())
        return host;
    std::scoped_lock lock(install_mutex());
    if (Host* host = installed.load(std::memory_order_acquire))
        return host;
    std::unique_ptr<Host> host = make();
    Host* raw = host.get();
    all_hosts().push_back(std::move(host));
    installed.store(raw, std::memory_order_release);
    return raw;
}

void set_fallback_host_factory(std::function<std::unique_ptr<Host>()> make)
{
    std::scoped_lock lock(install_mutex());
    fallback_factory() = std::move(make);
}

Host* current_host_or_fallback()
{
    if (Host* host = current_host())
        return host;
    HostFactory make;
    {
        std::scoped_lock lock(install_mutex());
        make = fallback_factory();
    }
    if (!make)
        return nullptr;
    return current_host_or_install(make);
}

} // namespace platform::host
