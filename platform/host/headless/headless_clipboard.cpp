/*
 * Keeps an in-memory clipboard under the host mutex. The ownership flag records whether the
 * program itself or a simulated other program wrote last.
 */
#include "platform/host/headless/headless_host.h"

namespace platform::host {

void HeadlessHost::set_clipboard(const ClipboardData& data)
{
    std::scoped_lock lock(m_mutex);
    m_clipboard = data;
    m_clipboard_ours = true;
}

ClipboardData HeadlessHost::read_clipboard()
{
    std::scoped_lock lock(m_mutex);
    return m_clipboard;
}

bool HeadlessHost::owns_clipboard()
{
    std::scoped_lock lock(m_mutex);
    return m_clipboard_ours;
}

void HeadlessHost::set_foreign_clipboard(const ClipboardData& data)
{
    std::scoped_lock lock(m_mutex);
    m_clipboard = data;
    m_clipboard_ours = false;
}

} // namespace platform::host
