#pragma once

// The label painter of the framework's static texts and label controls.

#include "platform/mfc/mfc.h"

/// Paints a label over rect: the background (nothing for TRANSPARENT_BACKGROUND; with bRounded
/// the top corners rounded), then the text in crText. The text may start with "<big>" (10
/// points), then "<b>" (bold), then "<c>" (centred) or "<r>" (right-aligned), in that order and in
/// lower case only; other text is drawn as written. Without "<c>" or "<r>" the label's own format
/// applies and the left edge moves right by nIndent. A text with a line break, or wider than the
/// label, wraps at words; otherwise it stays on one line. A null font, or one with an empty face
/// name, means the 9-point dialog font.
void DrawMarkupLabel(CDC* pDC, const char* pszText, COLORREF crBackground, COLORREF crText, UINT nFormat,
                     const LOGFONT* pFont, BOOL bRounded, int nIndent, RECT rect);
