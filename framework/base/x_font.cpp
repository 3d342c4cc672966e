/*
 * Makes the framework's fonts so that their character set follows the UI language. A point font is
 * created only to read its LOGFONT, which then gets an optional weight and, while the language is
 * Polish, the Central European character set before the real font is made. The dialog face is
 * chosen once per run, and metrics are measured through a memory DC.
 */
#include "framework/base/x_font.h"

#include <cstring>

#include "framework/base/ui_language.h"

namespace {

constexpr unsigned int kPolish = 6;

void ApplyUiCharset(LOGFONT& lf)
{
    if (GetCurrentLanguage() == kPolish)
        lf.lfCharSet = EASTEUROPE_CHARSET;
}

} // namespace

BOOL CXFont::CreateFromPointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC, LONG lWeight)
{
    CFont pointFont;
    // The temporary point font converts tenths of a point into a LOGFONT height for pDC or the
    // screen, and it is deleted as soon as that LOGFONT is read.
    if (!pointFont.CreatePointFont(nPointSize, lpszFaceName, pDC))
        return FALSE;
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    pointFont.GetLogFont(&lf);
    pointFont.DeleteObject();
    // A weight of 0 keeps the point font's own weight; CreateUiBoldFont passes FW_BOLD.
    if (lWeight != 0)
        lf.lfWeight = lWeight;
    ApplyUiCharset(lf);
    return CreateFontIndirect(&lf);
}

BOOL CXFont::CreateUiFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    return CreateFromPointFont(nPointSize, lpszFaceName, pDC, 0);
}

BOOL CXFont::CreateUiBoldFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC)
{
    return CreateFromPointFont(nPointSize, lpszFaceName, pDC, FW_BOLD);
}

BOOL CXFont::CreateUiFontIndirect(const LOGFONT* lpLogFont)
{
    LOGFONT lf = *lpLogFont;
    ApplyUiCharset(lf);
    return CreateFontIndirect(&lf);
}

CString GetDialogFontName()
{
    // The lambda runs only on the first call: Segoe UI is kept when an 8-point font of that face
    // can be created, otherwise MS Shell Dlg.
    static const CString strName = [] {
        CFont font;
        return CString(font.CreatePointFont(80, "Segoe UI") ? "Segoe UI" : "MS Shell Dlg");
    }();
    return strName;
}

void GetFontTextMetrics(TEXTMETRIC& tm, int nPointSize, LPCSTR lpszFaceName)
{
    std::memset(&tm, 0, sizeof tm);
    const CString strFace = lpszFaceName != nullptr && *lpszFaceName != '\0' ? CString(lpszFaceName) : GetDialogFontName();
    CXFont font;
    if (!font.CreateUiFont(nPointSize, strFace))
        return;
    // A memory DC compatible with the screen measures as the screen does.
    CDC dc;
    // On either failure tm stays all zero.
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    CFont* pOldFont = dc.SelectObject(&font);
    dc.GetTextMetrics(&tm);
    // The old font goes back before the DC and the font are destroyed at the end of the scope.
    dc.SelectObject(pOldFont);
}

void GetDialogLogFont(LOGFONT& lf, int nPointSize)
{
    std::memset(&lf, 0, sizeof lf);
    CXFont font;
    if (font.CreateUiFont(nPointSize, GetDialogFontName()))
        font.GetLogFont(&lf);
}
