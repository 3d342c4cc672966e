#pragma once

// Rewritten forms of cp1252 texts: one usable as a file name and one without accents (the sort
// key of the list controls).

#include "platform/mfc/mfc.h"

/// Keeps the printable characters 33..127 other than " * / : < > ? \ |, spells out the German
/// umlauts and ß (Ä -> Ae, ß -> ss), turns è and é into e and every other byte into "_".
CString MakeSafeFileName(const CString& text);

/// Replaces accented letters by plain ones in place (Ä -> AE, á -> a, ñ -> n); a text of ASCII
/// only is left alone.
void TransliterateAccents(CString& text);
