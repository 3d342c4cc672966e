#include "platform/host/headless/headless_host.h"

namespace platform::host {

// The headless screen shows no other program, so a grab changes no delivery; it is recorded so
// that tests see a menu loop hold it and give it back.
void HeadlessHost::grab_input(NativeWindow window)
{
    std::scoped_lock lock(m_mutex);
    m_input_grab = window;
}

void HeadlessHost::release_input_grab()
{
    std::scoped_lock lock(m_mutex);
    m_input_grab = 0;
}

NativeWindow HeadlessHost::input_grab() const
{
    std::scoped_lock lock(m_mutex);
    return m_input_grab;
}

} // namespace platform::host
