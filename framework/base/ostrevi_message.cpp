/*
 * Registers the shared window message by name and stores its number globally.
 */
#include "framework/base/ostrevi_message.h"

UINT g_nMsgOstrevi = 0;

UINT RegisterOstreviMessage()
{
    g_nMsgOstrevi = ::RegisterWindowMessage(OstreviMessageName);
    return g_nMsgOstrevi;
}
