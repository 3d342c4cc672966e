#pragma once

// Rectangle tests.

#include "platform/win32/base/types.h"

/// Whether pt lies in the rectangle; left and top are inside, right and bottom outside.
BOOL PtInRect(const RECT* lprc, POINT pt);
