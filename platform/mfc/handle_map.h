#pragma once

// The maps from handles to the MFC objects that wrap them. Each thread has its own: permanent
// entries are objects that own their handle (Attach), temporary ones are made by FromHandle for a
// handle nobody wrapped and live until the idle loop calls delete_temp_maps.

#include <memory>
#include <unordered_map>

namespace platform::mfc {

template <class Handle, class Object>
class HandleMap {
public:
    HandleMap() = default;
    /// A thread that ends without an idle loop still must not delete handles others own.
    ~HandleMap() { delete_temporaries(); }
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    Object* find_permanent(Handle handle) const
    {
        auto found = m_permanent.find(handle);
        return found == m_permanent.end() ? nullptr : found->second;
    }
    void set_permanent(Handle handle, Object* object) { m_permanent[handle] = object; }
    /// Forgets the handle only while it still maps to `object`.
    void remove_permanent(Handle handle, const Object* object)
    {
        auto found = m_permanent.find(handle);
        if (found != m_permanent.end() && found->second == object)
            m_permanent.erase(found);
    }

    Object* find_temporary(Handle handle) const
    {
        auto found = m_temporary.find(handle);
        return found == m_temporary.end() ? nullptr : found->second.get();
    }
    Object* add_temporary(Handle handle, std::unique_ptr<Object> object)
    {
        auto& slot = m_temporary[handle];
        slot = std::move(object);
        return slot.get();
    }
    /// Destroys the temporary wrappers without touching their handles, which others own.
    void delete_temporaries()
    {
        auto temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporary)
            entry.second->Detach();
    }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};

/// Deletes this thread's temporary window, menu, GDI object, DC and image-list wrappers; pointers FromHandle
/// returned before are invalid afterwards.
void delete_temp_maps();

} // namespace platform::mfc
