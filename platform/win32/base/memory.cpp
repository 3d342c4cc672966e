/*
 * Local blocks are plain malloc and free. Global blocks live in one process-wide table with two
 * maps under a single mutex. by_handle maps a handle to its block. by_address maps the block's
 * current address back to its handle. A fixed block's handle is its address. A movable block's
 * handle comes from register_handle. A block's memory is released by GlobalBlock's destructor once
 * its last shared_ptr is gone.
 */
#include "platform/win32/base/memory.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/handle_table.h"

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    // Only LMEM_ZEROINIT may accompany LMEM_FIXED, which is zero. Any other bit, such as 0x0002,
    // fails.
    if ((uFlags & ~LMEM_ZEROINIT) != LMEM_FIXED) {
        platform::base::fail_with(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero-byte request still gives a distinct block, as on Windows.
    const size_t size = uBytes == 0 ? 1 : uBytes;
    void* block = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr)
        platform::base::fail_with(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    // free on a null pointer does nothing, so LocalFree(NULL) is allowed.
    std::free(hMem);
    return nullptr;
}

namespace {

/// A global block. Movable blocks are entered in the handle table, so that their handles are
/// numbers never reused; fixed blocks are known by their address.
class GlobalBlock final : public platform::base::HandleObject {
public:
    // The destructor owns the bytes, so they outlive GlobalFree while another shared_ptr, such as
    // one held during a lookup, still refers to the block.
    ~GlobalBlock() override { std::free(data); }
    void* data = nullptr;
    SIZE_T size = 0;
    bool movable = false;
    // Counted only for movable blocks and capped at GMEM_LOCKCOUNT, 255.
    UINT locks = 0;
    HGLOBAL handle = nullptr;
};

struct GlobalTable {
    std::mutex mutex;
    std::unordered_map<const void*, std::shared_ptr<GlobalBlock>> by_handle;
    // Must be rekeyed whenever data moves, or GlobalHandle would miss the new address.
    std::unordered_map<const void*, HGLOBAL> by_address;
};

GlobalTable& global_table()
{
    static GlobalTable* table = new GlobalTable; // used until the process ends, also by static destructors
    return *table;
}

// The caller must hold table.mutex.
std::shared_ptr<GlobalBlock> find_block_locked(GlobalTable& table, HGLOBAL handle)
{
    auto it = table.by_handle.find(handle);
    return it != table.by_handle.end() ? it->second : nullptr;
}

void* allocate_bytes(SIZE_T bytes, bool zero)
{
    // A zero-byte request still gives a distinct block.
    const size_t size = bytes == 0 ? 1 : bytes;
    return zero ? std::calloc(1, size) : std::malloc(size);
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    auto block = std::make_shared<GlobalBlock>();
    block->data = allocate_bytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
    if (block->data == nullptr) {
        platform::base::fail_with(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The requested size is recorded even for 0 bytes, where one byte was allocated. GlobalSize
    // then reports 0.
    block->size = dwBytes;
    block->movable = (uFlags & GMEM_MOVEABLE) != 0;
    block->handle = block->movable ? platform::base::register_handle(block) : block->data;
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    table.by_handle[block->handle] = block;
    table.by_address[block->data] = block->handle;
    return block->handle;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    std::shared_ptr<GlobalBlock> block = find_block_locked(table, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // At 255 the count stops rising, so later unlocks may reach zero early.
    if (block->movable && block->locks < GMEM_LOCKCOUNT)
        ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    std::shared_ptr<GlobalBlock> block = find_block_locked(table, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A fixed block gives FALSE without touching the last error.
    if (!block->movable)
        return FALSE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // From 2 locks this gives 1 and returns TRUE. From 1 it gives 0 and returns FALSE with
    // NO_ERROR.
    if (--block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    std::shared_ptr<GlobalBlock> block = find_block_locked(table, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (hMem == nullptr)
        return nullptr;
    std::shared_ptr<GlobalBlock> block;
    {
        GlobalTable& table = global_table();
        std::scoped_lock lock(table.mutex);
        block = find_block_locked(table, hMem);
        if (!block) {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
        // Both entries are removed under the mutex. The handle is unregistered after it is
        // released, and the bytes are freed when the local `block` drops the last reference.
        table.by_handle.erase(hMem);
        table.by_address.erase(block->data);
    }
    if (block->movable)
        platform::base::unregister_handle<GlobalBlock>(hMem);
    return nullptr;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    std::shared_ptr<GlobalBlock> block = find_block_locked(table, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (uFlags & GMEM_MODIFY)
        return hMem; // only discardability would change, and nothing is ever discarded
    // A fixed block's handle is its address, which must not change under its owner.
    if (!block->movable) {
        // Resizing works only against the recorded size. A block of 100 shrunk to 40 still holds
        // 100 bytes, yet growing it back to 60 fails because 60 > 40.
        if (dwBytes > block->size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->size = dwBytes;
        return hMem;
    }
    // realloc leaves the old bytes in place on failure, so the block stays valid and unchanged.
    void* data = std::realloc(block->data, dwBytes == 0 ? 1 : dwBytes);
    if (data == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Only bytes past the old recorded size are zeroed: going from 10 to 16 clears bytes 10 to 15.
    if ((uFlags & GMEM_ZEROINIT) && dwBytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, dwBytes - block->size);
    table.by_address.erase(block->data);
    block->data = data;
    block->size = dwBytes;
    table.by_address[data] = hMem;
    return hMem;
}

HGLOBAL GlobalHandle(LPCVOID pMem)
{
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    // Only a block's exact start address is found. A pointer into the middle of a block gives
    // NULL.
    auto it = table.by_address.find(pMem);
    if (it == table.by_address.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

UINT GlobalFlags(HGLOBAL hMem)
{
    GlobalTable& table = global_table();
    std::scoped_lock lock(table.mutex);
    std::shared_ptr<GlobalBlock> block = find_block_locked(table, hMem);
    if (!block)
        return GMEM_INVALID_HANDLE;
    // Only the lock count is reported, and it is always 0 for a fixed block.
    return block->locks & GMEM_LOCKCOUNT;
}
