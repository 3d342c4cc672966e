#pragma once

// Putting a text on the clipboard. The text is handed over as CF_TEXT in a movable global block;
// once SetClipboardData took the block it belongs to the clipboard, which frees it when it is next
// emptied. On every failure the block is freed here and the clipboard is left closed.

#include "platform/mfc/mfc.h"

/// Replaces the clipboard's contents with the text (Windows-1252 bytes and their terminating
/// zero), on behalf of the main window. FALSE when the block cannot be had or locked, when the
/// clipboard cannot be opened (another window holds it open), or when emptying or setting fails.
BOOL CopyTextToClipboard(const CString& strText);
