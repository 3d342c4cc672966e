#pragma once

// The tables the resource compiler emits: one module per compiled script, registered while the
// program starts, so that the program's own resources and a test's resources coexist in one
// process and are told apart by their module handle.

#include <cstddef>

#include "platform/win32/base/types.h"

namespace platform::user {

/// One compiled resource: its numeric type (RT_*) and id, and its bytes in the layout of its type.
struct ResourceEntry {
    WORD type;
    WORD id;
    const BYTE* data;
    DWORD size;
};

enum class ModuleRole {
    Program, ///< the executable's own resources: what GetModuleHandle(NULL) returns
    Library, ///< found by its name through GetModuleHandle
};

/// The entries of one script, sorted by (type, id).
struct ResourceModule {
    const char* name;
    const ResourceEntry* entries;
    std::size_t count;
};

/// Makes a module known to the resource functions; a static object of the generated table calls it.
class ModuleRegistration {
public:
    ModuleRegistration(const ResourceModule& module, ModuleRole role);
};

/// The handle of a module; a module's handle stays the same for the whole run.
HINSTANCE module_handle(const ResourceModule& module);

} // namespace platform::user
