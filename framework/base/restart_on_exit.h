#pragma once

// Whether the program starts itself again when it ends. The frame's restart command sets it just
// before it asks the program to end; the application object reads it at exit.

#include "platform/mfc/mfc.h"

extern BOOL g_bRestartOnExit;
