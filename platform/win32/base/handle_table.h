#pragma once

// The objects behind the layer's HANDLE values. A handle is a number handed out once and never
// reused, so that a stale handle finds nothing instead of a stranger's object.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/types.h"

namespace platform::base {

/// Anything a HANDLE can stand for.
class HandleObject {
public:
    virtual ~HandleObject() = default;
};

/// A byte range locked through one file handle.
struct LockedRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

/// An open file: its descriptor (an open file description of its own, so that its OFD locks are
/// its own) and the ranges it locked. Closing the descriptor drops those locks.
class FileObject final : public HandleObject {
public:
    FileObject(int fd, bool can_read, bool can_write) : m_fd(fd), m_can_read(can_read), m_can_write(can_write) {}
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int fd() const { return m_fd; }
    bool can_read() const { return m_can_read; }
    bool can_write() const { return m_can_write; }

    /// Guards `locked_ranges`. OFD locks merge touching ranges, so the handle keeps its own list
    /// to refuse an overlap with itself and to unlock only what it locked.
    std::mutex lock_mutex;
    std::vector<LockedRange> locked_ranges;

private:
    int m_fd = -1;
    bool m_can_read = false;
    bool m_can_write = false;
};

/// Registers an object and returns its new handle.
HANDLE register_handle(std::shared_ptr<HandleObject> object);

/// The object behind a handle, whatever its type; null when there is none.
std::shared_ptr<HandleObject> find_handle(HANDLE handle);

/// Removes a handle whose object `matches` accepts and returns the object; null otherwise.
std::shared_ptr<HandleObject> take_handle(HANDLE handle, bool (*matches)(const HandleObject*));

/// The object behind a handle when it is a T; null with ERROR_INVALID_HANDLE otherwise. The
/// returned reference keeps the object alive while another thread closes the handle.
template <class T>
std::shared_ptr<T> lookup_handle(HANDLE handle)
{
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(find_handle(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

/// Removes a handle when its object is a T; false with ERROR_INVALID_HANDLE otherwise. The
/// object goes when its last user lets go of it.
template <class T>
bool unregister_handle(HANDLE handle)
{
    auto is_t = [](const HandleObject* object) { return dynamic_cast<const T*>(object) != nullptr; };
    if (take_handle(handle, is_t))
        return true;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

} // namespace platform::base
