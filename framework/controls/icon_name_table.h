#pragma once

// The names of the built-in icon set, so that dialog templates and code can ask for an icon by a
// word ("printer", "Mail", "Stop") instead of by number.

#include <initializer_list>

#include "framework/base/my_string_array.h"
#include "platform/mfc/mfc.h"

/// Appends the names to the array in the given order.
void BuildIconNameArray(CMyStringArray& arrIconNames, std::initializer_list<LPCSTR> names);

/// Fills the array with the names of the icon set, in image-index order.
void InitIconNameTable(CMyStringArray& arrIconNames);

/// The icon names: a name's index is its image index in the themed icon set, found without
/// regard to case by IconNameTable().Find(name). A name listed twice is found at its first index;
/// the later image is reachable only by index. Built at first use, never changed afterwards.
const CMyStringArray& IconNameTable();
