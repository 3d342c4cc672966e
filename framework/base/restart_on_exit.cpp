/*
 * Defines the restart flag, which is off until the restart command sets it.
 */
#include "framework/base/restart_on_exit.h"

BOOL g_bRestartOnExit = FALSE;
