#pragma once

// The MFC subset plus the Win32 surface: the one include of the system's own code.

#include "platform/win32/windows.h"

#include "platform/mfc/object.h"
#include "platform/mfc/exception.h"
#include "platform/mfc/string.h"
#include "platform/mfc/arrays.h"
#include "platform/mfc/time.h"
#include "platform/mfc/file.h"
#include "platform/mfc/stdio_file.h"
#include "platform/mfc/mem_file.h"
#include "platform/mfc/sync.h"
#include "platform/mfc/rect.h"
#include "platform/mfc/gdi_object.h"
#include "platform/mfc/dc.h"
#include "platform/mfc/image_list.h"
