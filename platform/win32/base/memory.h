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

// ---- global memory blocks ------------------------------------------------------------------
// Blocks handed through the clipboard and the print dialog. A movable block's handle is not a
// pointer: GlobalLock gives the bytes, which stay where they are (nothing ever compacts), so a
// pointer stays valid until GlobalFree even after GlobalUnlock.

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_NOCOMPACT = 0x0010;
inline constexpr UINT GMEM_NODISCARD = 0x0020;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_MODIFY = 0x0080;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
inline constexpr UINT GMEM_INVALID_HANDLE = 0x8000;
inline constexpr UINT GMEM_LOCKCOUNT = 0x00FF;

/// A block of dwBytes (zeroed with GMEM_ZEROINIT). With GMEM_MOVEABLE the result is a handle
/// for GlobalLock; otherwise it is the block's address. NULL with the last error on failure.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
/// The block's address; a movable block's lock count goes up. NULL with ERROR_INVALID_HANDLE for
/// anything that is not a live block.
LPVOID GlobalLock(HGLOBAL hMem);
/// Lowers a movable block's lock count: TRUE while still locked; FALSE at zero (last error
/// NO_ERROR), for a block that was not locked (ERROR_NOT_LOCKED), or for a fixed block.
BOOL GlobalUnlock(HGLOBAL hMem);
/// The size asked for at allocation (or at the last GlobalReAlloc); 0 for an invalid handle.
SIZE_T GlobalSize(HGLOBAL hMem);
/// Frees a block: NULL on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL hMem);
/// Changes a block's size, keeping its bytes (new bytes zeroed with GMEM_ZEROINIT). A locked
/// movable block keeps its handle; the address may change. NULL on failure.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
/// The handle of a block from its address (GlobalLock's result); NULL when there is none.
HGLOBAL GlobalHandle(LPCVOID pMem);
/// GMEM_* state and lock count; GMEM_INVALID_HANDLE for anything that is not a block.
UINT GlobalFlags(HGLOBAL hMem);
