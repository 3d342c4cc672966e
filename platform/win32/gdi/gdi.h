#pragma once

// The GDI surface of the layer in one include.

#include "platform/win32/gdi/gdi_types.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/objects.h"
#include "platform/win32/gdi/bitmaps.h"
#include "platform/win32/gdi/draw.h"
#include "platform/win32/gdi/blit.h"
#include "platform/win32/gdi/path.h"
#include "platform/win32/gdi/region.h"
#include "platform/win32/gdi/font.h"
#include "platform/win32/gdi/font_enum.h"
#include "platform/win32/gdi/text.h"
