#pragma once

// C-style escaping of texts for the line-based protocol of the online SQL service.

#include "platform/mfc/mfc.h"

/// TAB, LF and CR as \t, \n, \r; a backslash before ", ' and \; the bytes 0..8, 11, 12, 14..31
/// and 127..255 as \xhh (lowercase); every other byte unchanged.
CString EscapeCString(const CString& text);

/// The reverse: the six escapes above, \x with two hex digits and \ with three octal digits
/// (taken modulo 256). An escape that does not fit is dropped with its backslash; a backslash
/// that ends the text stays.
CString UnescapeCString(const CString& text);
