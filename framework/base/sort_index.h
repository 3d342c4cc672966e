#pragma once

#include "platform/mfc/mfc.h"

// Index sorts: instead of moving the keys, they return the order in which to read them, so that
// parallel arrays (rows, values) can follow one sort. Each is one stable sort of the indices by
// the keys, so equal keys keep their index order and a descending order is the result read
// backwards.

/// A new array (released with delete[]) of the indices 0..count-1 in ascending unsigned key
/// order; equal keys keep their index order. Null for fewer than 2 keys or when memory runs out.
int* SortIndexByUInt(const DWORD* pKeys, int nCount);

/// The same for signed keys.
int* SortIndexByInt(const int* pKeys, int nCount);

/// The same for the trailing numbers of the texts (ParseTrailingNumber); equal numbers are
/// ordered by the texts themselves (_mbscmp), then by index.
int* SortIndexByTrailingNumber(const CStringArray& texts);
