/*
 * Resolves module handles, finds compiled resources and keeps accelerator tables. A module handle
 * is the address of its ResourceModule, and module_from_handle accepts only registered modules or
 * the empty fallback, so any other pointer gives ERROR_MOD_NOT_FOUND before it is read.
 * FindResource returns the address of an entry. LoadResource and SizeofResource accept that entry
 * only if it lies inside the module's entry array, and LockResource passes the data pointer
 * through. Accelerator tables sit in a mutex-guarded map under integer handles: tables loaded from
 * resources are cached per entry and never destroyed, while created tables can be destroyed.
 */
#include "platform/win32/user/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/user/resource_module.h"

namespace platform::user {
namespace {

// A program without compiled tables still has a module handle, as every Windows process does.
const ResourceModule k_empty_module{"", nullptr, 0};

// Modules in registration order; program is the last module registered with the Program role.
struct ModuleRegistry {
    std::mutex mutex;
    std::vector<const ResourceModule*> modules;
    const ResourceModule* program = nullptr;
};

ModuleRegistry& registry()
{
    // A function-local static is built on first use, so registration objects in other translation
    // units can call this during static initialisation.
    static ModuleRegistry instance;
    return instance;
}

const ResourceModule* module_from_handle(HMODULE handle)
{
    ModuleRegistry& modules = registry();
    std::scoped_lock lock(modules.mutex);
    // With no Program module registered, the empty module stands in, so a null handle always
    // resolves.
    if (handle == nullptr)
        return modules.program != nullptr ? modules.program : &k_empty_module;
    const auto* module = reinterpret_cast<const ResourceModule*>(handle);
    // The empty module is never pushed to the list, so it is accepted here on its own.
    if (module == &k_empty_module)
        return module;
    if (std::find(modules.modules.begin(), modules.modules.end(), module) == modules.modules.end())
        return nullptr;
    return module;
}

const ResourceEntry* find_entry(const ResourceModule& module, WORD type, WORD id)
{
    const ResourceEntry* begin = module.entries;
    const ResourceEntry* end = module.entries + module.count;
    // Needs the entries sorted by (type, id), as ResourceModule requires. Searching (6, 3) among
    // (6, 1) and (6, 4) lands on (6, 4), which the test below rejects.
    const ResourceEntry* found = std::lower_bound(begin, end, std::pair{type, id},
        [](const ResourceEntry& entry, const std::pair<WORD, WORD>& key) {
            return std::pair{entry.type, entry.id} < key;
        });
    if (found == end || found->type != type || found->id != id)
        return nullptr;
    return found;
}

// A linear scan, run only after a miss, to choose between the two error codes.
bool has_type(const ResourceModule& module, WORD type)
{
    return std::any_of(module.entries, module.entries + module.count,
                       [type](const ResourceEntry& entry) { return entry.type == type; });
}

/// The entry behind a handle from FindResource, if it belongs to the module.
const ResourceEntry* entry_of(HMODULE handle, HRSRC resource)
{
    const ResourceModule* module = module_from_handle(handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
    // The entry must point into this module's own array, so an entry found in another module is
    // refused.
    if (entry == nullptr || entry < module->entries || entry >= module->entries + module->count) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return entry;
}

const ResourceEntry* find_in(HMODULE handle, WORD type, WORD id)
{
    const ResourceModule* module = module_from_handle(handle);
    if (module == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* entry = find_entry(*module, type, id);
    if (entry == nullptr)
        SetLastError(has_type(*module, type) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return entry;
}

// loaded maps a compiled entry to its handle; destroyable is false for loaded tables and true for
// created ones, and a handle missing from it is unknown or destroyed.
struct AcceleratorTables {
    std::mutex mutex;
    std::map<ULONG_PTR, std::vector<ACCEL>> tables;
    std::map<const ResourceEntry*, ULONG_PTR> loaded;
    std::map<ULONG_PTR, bool> destroyable;
    // Handles are never reused, so a destroyed table's handle stays invalid.
    ULONG_PTR next = 0x10000;
};

AcceleratorTables& accelerator_tables()
{
    static AcceleratorTables instance;
    return instance;
}

HACCEL add_table(AcceleratorTables& tables, std::vector<ACCEL> entries, bool destroyable)
{
    const ULONG_PTR handle = tables.next;
    // Handles run 0x10000, 0x10004, 0x10008 and so on.
    tables.next += 4;
    tables.tables.emplace(handle, std::move(entries));
    tables.destroyable.emplace(handle, destroyable);
    return reinterpret_cast<HACCEL>(handle);
}

} // namespace

ModuleRegistration::ModuleRegistration(const ResourceModule& module, ModuleRole role)
{
    ModuleRegistry& modules = registry();
    std::scoped_lock lock(modules.mutex);
    modules.modules.push_back(&module);
    if (role == ModuleRole::Program)
        modules.program = &module;
}

HINSTANCE module_handle(const ResourceModule& module)
{
    // The handle is the module's own address, which module_from_handle turns back into the module.
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(&module));
}

} // namespace platform::user

using platform::user::ResourceEntry;
using platform::user::ResourceModule;

HMODULE GetModuleHandleA(LPCSTR lpModuleName)
{
    if (lpModuleName == nullptr)
        return platform::user::module_handle(*platform::user::module_from_handle(nullptr));
    platform::user::ModuleRegistry& modules = platform::user::registry();
    std::scoped_lock lock(modules.mutex);
    for (const ResourceModule* module : modules.modules) {
        if (platform::base::equal_no_case(module->name, lpModuleName))
            return platform::user::module_handle(*module);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    // Compiled scripts key every resource by number, so a string name or type never matches.
    if (!IS_INTRESOURCE(lpType)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!IS_INTRESOURCE(lpName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // IS_INTRESOURCE guarantees the upper bits are zero, so narrowing to WORD loses nothing.
    const auto type = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpType));
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpName));
    const ResourceEntry* entry = platform::user::find_in(hModule, type, id);
    // A miss gives a null HRSRC, with the error already set by find_in.
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    const ResourceEntry* entry = platform::user::entry_of(hModule, hResInfo);
    if (entry == nullptr)
        return nullptr;
    return const_cast<BYTE*>(entry->data);
}

LPVOID LockResource(HGLOBAL hResData)
{
    // Resources are read-only data in the executable; the loaded handle is their address.
    return hResData;
}

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    const ResourceEntry* entry = platform::user::entry_of(hModule, hResInfo);
    // Yields 0 for a foreign handle or entry, with the error set by entry_of.
    return entry != nullptr ? entry->size : 0;
}

int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax)
{
    if (lpBuffer == nullptr || cchBufferMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Cleared first, so every later failure leaves an empty string.
    lpBuffer[0] = '\0';
    // Resource ids are 16 bits, so larger ids cannot exist.
    if (uID > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // Type 6 is RT_STRING; strings are stored without a terminator.
    const ResourceEntry* entry = platform::user::find_in(hInstance, 6, static_cast<WORD>(uID));
    if (entry == nullptr)
        return 0;
    // For a size of 10 and cchBufferMax 5, this copies 4 bytes, adds the NUL and returns 4.
    const auto length = static_cast<int>(std::min<DWORD>(entry->size, static_cast<DWORD>(cchBufferMax - 1)));
    std::memcpy(lpBuffer, entry->data, static_cast<std::size_t>(length));
    lpBuffer[length] = '\0';
    return length;
}

HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName)
{
    if (!IS_INTRESOURCE(lpTableName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpTableName));
    // Type 9 is RT_ACCELERATOR.
    const ResourceEntry* entry = platform::user::find_in(hInstance, 9, id);
    if (entry == nullptr)
        return nullptr;

    platform::user::AcceleratorTables& tables = platform::user::accelerator_tables();
    std::scoped_lock lock(tables.mutex);
    // A table loaded before returns its cached handle.
    if (auto loaded = tables.loaded.find(entry); loaded != tables.loaded.end())
        return reinterpret_cast<HACCEL>(loaded->second);
    // The compiled table is an ACCEL array: fVirt, a padding byte, key and cmd, little-endian.
    std::vector<ACCEL> accels(entry->size / sizeof(ACCEL));
    // The division rounds down, so a trailing partial record is dropped.
    std::memcpy(accels.data(), entry->data, accels.size() * sizeof(ACCEL));
    HACCEL handle = platform::user::add_table(tables, std::move(accels), false);
    tables.loaded.emplace(entry, reinterpret_cast<ULONG_PTR>(handle));
    return handle;
}

HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel)
{
    if (paccel == nullptr || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    platform::user::AcceleratorTables& tables = platform::user::accelerator_tables();
    std::scoped_lock lock(tables.mutex);
    // The caller's array is copied, so the caller keeps ownership of it.
    return platform::user::add_table(tables, std::vector<ACCEL>(paccel, paccel + cAccel), true);
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    platform::user::AcceleratorTables& tables = platform::user::accelerator_tables();
    std::scoped_lock lock(tables.mutex);
    const auto handle = reinterpret_cast<ULONG_PTR>(hAccel);
    auto destroyable = tables.destroyable.find(handle);
    if (destroyable == tables.destroyable.end()) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    // A loaded table is refused without setting an error.
    if (!destroyable->second)
        return FALSE;
    tables.tables.erase(handle);
    tables.destroyable.erase(destroyable);
    return TRUE;
}

int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    platform::user::AcceleratorTables& tables = platform::user::accelerator_tables();
    std::scoped_lock lock(tables.mutex);
    auto table = tables.tables.find(reinterpret_cast<ULONG_PTR>(hAccelSrc));
    if (table == tables.tables.end()) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    const auto count = static_cast<int>(table->second.size());
    // With no destination, the count is returned whatever cAccelEntries holds.
    if (lpAccelDst == nullptr)
        return count;
    // A negative cAccelEntries copies nothing; for 10 entries and cAccelEntries 3, three are
    // copied.
    const int copied = std::clamp(cAccelEntries, 0, count);
    std::copy_n(table->second.begin(), copied, lpAccelDst);
    return copied;
}
