#pragma once

// The process-wide handle table and class list behind the window manager's records. Only the
// files that keep those records include this; everyone else goes through window_tree.h. Guarded
// by lock_user().

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/win32/user/window_tree.h"

namespace platform::user {

struct Tables {
    std::mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    std::uint64_t next_handle = 0x10000;
    HWND desktop = nullptr;
    std::vector<std::shared_ptr<WindowClass>> classes;
    ATOM next_atom = 0xC000;
};

Tables& tables();

} // namespace platform::user
