#pragma once

// The framework's fonts. Every font of the framework is made through CXFont, which switches the
// character set to Central European while the UI language is Polish, so that the Polish
// translations show their letters in any face.

#include "platform/mfc/mfc.h"

/// A font whose character set follows the UI language.
class CXFont : public CFont {
public:
    /// A point font (size in tenths of a point, for pDC or the screen) with the UI language's
    /// character set; FALSE when none could be made.
    BOOL CreateUiFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
    /// As CreateUiFont, bold.
    BOOL CreateUiBoldFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
    /// A copy of the LOGFONT with the UI language's character set.
    BOOL CreateUiFontIndirect(const LOGFONT* lpLogFont);

private:
    BOOL CreateFromPointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC, LONG lWeight);
};

/// The face of the framework's dialog font, decided at the first call and kept for the run.
CString GetDialogFontName();

/// The metrics of the UI font of a size (tenths of a point) and face on the screen; an empty or
/// null face means the dialog font.
void GetFontTextMetrics(TEXTMETRIC& tm, int nPointSize, LPCSTR lpszFaceName);

/// The LOGFONT of the dialog font of a size (tenths of a point) on the screen.
void GetDialogLogFont(LOGFONT& lf, int nPointSize);
