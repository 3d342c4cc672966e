/*
 * Collects face names by enumerating the screen's font families with EnumFontFamiliesExA; a
 * callback appends each reported face to the caller's string array.
 */
#include "app/stationery/font_family_names.h"

namespace {

int AddFamilyName(const LOGFONTA* pLogFont, const TEXTMETRICA* /*pMetric*/, DWORD /*dwType*/, LPARAM lParam)
{
    reinterpret_cast<CStringArray*>(lParam)->Add(pLogFont->lfFaceName);
    // Returning nonzero keeps the enumeration going.
    return 1;
}

} // namespace

BOOL GetFontFamilyNames(CStringArray* pNames)
{
    HDC hdc = ::GetDC(nullptr);
    LOGFONTA lf {};
    lf.lfCharSet = DEFAULT_CHARSET;
    const int nResult = ::EnumFontFamiliesExA(hdc, &lf, AddFamilyName, reinterpret_cast<LPARAM>(pNames), 0);
    ::ReleaseDC(nullptr, hdc);
    return nResult != 0;
}
