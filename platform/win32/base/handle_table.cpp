#include "platform/win32/base/handle_table.h"

#include <unistd.h>
#include <unordered_map>

namespace platform::base {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<HandleObject>> objects;
    // Multiples of 4 as on Windows, starting well clear of NULL; never reused.
    std::uintptr_t next = 0x100;
};

// The table is never destroyed: records kept in statics close their files during exit, after
// function-local statics created later than them are gone.
HandleTable& table()
{
    static HandleTable& instance = *new HandleTable;
    return instance;
}

} // namespace

FileObject::~FileObject()
{
    close(m_fd);
}

HANDLE register_handle(std::shared_ptr<HandleObject> object)
{
    HandleTable& handles = table();
    std::scoped_lock lock(handles.mutex);
    const std::uintptr_t value = handles.next;
    handles.next += 4;
    handles.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<HandleObject> find_handle(HANDLE handle)
{
    HandleTable& handles = table();
    std::scoped_lock lock(handles.mutex);
    auto found = handles.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == handles.objects.end() ? nullptr : found->second;
}

std::shared_ptr<HandleObject> take_handle(HANDLE handle, bool (*matches)(const HandleObject*))
{
    std::shared_ptr<HandleObject> object;
    HandleTable& handles = table();
    std::scoped_lock lock(handles.mutex);
    auto found = handles.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == handles.objects.end() || !matches(found->second.get()))
        return nullptr;
    object = std::move(found->second);
    handles.objects.erase(found);
    return object;
}

} // namespace platform::base
