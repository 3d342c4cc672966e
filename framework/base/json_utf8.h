#pragma once

#include "platform/mfc/mfc.h"

/// Utf8ToAnsi of the text up to its first NUL, with the same result. Well-formed UTF-8 whose
/// characters the ANSI code page holds, which is what servers send, is converted in one pass
/// without the detour through UTF-16; any other text goes through Utf8ToAnsi itself, so that
/// replacement characters come out exactly as it makes them. A null pointer gives an empty text.
CString JsonUtf8ToAnsi(const char* pszUtf8);

/// The ANSI byte of the UTF-8 sequence that starts at p, a byte above ASCII, into chAnsi; the
/// sequence's length, or 0 (chAnsi unchanged) when it is ill-formed, runs past end, or names a
/// character the code page lacks: what JsonUtf8ToAnsi converts directly, character by character.
int JsonUtf8CharToAnsi(const unsigned char* p, const unsigned char* end, char& chAnsi);
