#pragma once

// One function of a library loaded at run time, looked up by its exported name.

#include "platform/win32/base/modules.h"

/// Sets pfn to the library's function of that name; when it has none, pfn is null and bMissing
/// becomes TRUE, so that a table resolved name by name knows whether it is complete.
template <typename Function>
void ResolveLibraryFunction(HMODULE hModule, const char* pszName, Function& pfn, BOOL& bMissing)
{
    pfn = reinterpret_cast<Function>(GetProcAddress(hModule, pszName));
    if (pfn == nullptr)
        bMissing = TRUE;
}
