#pragma once

#include "platform/mfc/mfc.h"

// Index sorts: instead of moving the keys, they return the order in which to read them, so that
// parallel arrays (rows, values) can follow one sort.

/// A new array (released with delete[]) of the indices 0..count-1 in ascending unsigned key
/// order; equal keys keep their index order. Null for fewer than 2 keys or when memory runs out.
int* SortIndexByUInt(const DWORD* pKeys, int nCount);
