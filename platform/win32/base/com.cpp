#include "platform/win32/base/com.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T cb)
{
    // malloc(0) may answer null, which a caller would take for a failure.
    return std::malloc(cb == 0 ? 1 : cb);
}

void CoTaskMemFree(LPVOID pv)
{
    std::free(pv);
}
