#pragma once

#include "platform/mfc/mfc.h"

/// The largest rectangle of A4's proportions (2100 x 2970) inside left, top, right, bottom,
/// centred along the axis with room to spare; the rectangle itself when it has those proportions.
RECT FitPageRect(int left, int top, int right, int bottom);
