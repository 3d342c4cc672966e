#pragma once

// Local memory blocks, as far as FormatMessageA's allocated buffers need them: fixed blocks only.

#include "platform/win32/base/types.h"

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

/// A fixed block of uBytes (zeroed with LMEM_ZEROINIT); NULL with the last error set on failure.
/// Movable blocks are not supported and give ERROR_INVALID_PARAMETER.
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
/// Frees a block from LocalAlloc; returns NULL (freeing NULL is allowed).
HLOCAL LocalFree(HLOCAL hMem);
