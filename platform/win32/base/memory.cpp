#include "platform/win32/base/memory.h"

#include <cstdlib>

#include "platform/win32/base/errors.h"

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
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
    std::free(hMem);
    return nullptr;
}
