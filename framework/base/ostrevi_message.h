#pragma once

// The registered message by which another running instance of the maker's programs asks this one
// to end. The main frame's message map names the variable, which it reads at dispatch: until the
// start-up has registered the message the entry matches nothing.

#include "platform/mfc/mfc.h"

/// The text both sides register.
inline constexpr const char* OstreviMessageName = "MSG_OSTREVI";

/// The registered number, 0 until RegisterOstreviMessage ran.
extern UINT g_nMsgOstrevi;

/// Registers the message, keeps its number in g_nMsgOstrevi and returns it; the same number on
/// every call.
UINT RegisterOstreviMessage();
