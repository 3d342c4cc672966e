#pragma once

// The Win32 surface of the layer in one include, as <windows.h> is on Windows.

#include "platform/win32/base/types.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/base/ansi_literal.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/base/format.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/base/files.h"
#include "platform/win32/base/locks.h"
#include "platform/win32/base/profile.h"
#include "platform/win32/base/registry.h"
#include "platform/win32/base/clock.h"
#include "platform/win32/base/locale.h"
#include "platform/win32/base/system.h"
#include "platform/win32/base/shell.h"
