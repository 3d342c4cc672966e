#pragma once

// How stationery items land on a page document: the boxes of classic texts and the files of
// new-form pictures. Page documents count in tenths of a millimetre on the A4 page; classic items
// are given in millimetres. Text widths come from the built-in Helvetica-Bold table, never from
// the installed fonts, so a letterhead lays out the same on every machine.

#include "platform/mfc/mfc.h"

/// The box of a classic text item in tenths of a millimetre. x is the left edge, the centre or
/// the right edge by align (millimetres), y the top. The box is a little wider and taller than the
/// measured block so that a face wider than the table still fits: the measured width w gives
/// c = w x 105 / 100, and left-aligned text gets c + c / 4, centred c, right-aligned c / 4 + c;
/// any other alignment gets w from x. The height is h x 110 / 100 + 1.
RECT MeasurePapierText(const char* pszText, int nSize, int nAlign, int x, int y);

/// The file of a new-form picture. A name holding ":", "\" or "/" is a path and comes back as it
/// stands; a bare name is looked up in "bilder" of the sibling program whose stationery the
/// contact source uses: the client folder of invoicing versions 7 to 11, else Belvano 4's folder,
/// or Gremvo's when Belvano 4's has no such file and Gremvo has a folder.
CString ResolvePapierImage(const char* pszName);
