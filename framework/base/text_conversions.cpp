/*
 * Converts between a multibyte code page and UTF-16 through two helpers. Each helper calls the
 * Windows conversion twice: once to learn the size, then to fill a buffer of that size. The public
 * functions only choose the code page. The ANSI and UTF-8 pair passes through UTF-16, since both
 * Windows calls convert to or from it.
 */
#include "framework/base/text_conversions.h"

namespace {

CStringW MultiByteToWide(UINT nCodePage, const CStringA& text)
{
    CStringW result;
    const int nLength = text.GetLength();
    // An empty input returns at once and the conversion calls are skipped.
    if (nLength == 0)
        return result;
    try {
        // The explicit length, rather than -1, leaves the terminating null out of the counted
        // characters.
        const int nNeeded = MultiByteToWideChar(nCodePage, 0, text, nLength, nullptr, 0);
        if (nNeeded <= 0)
            return result;
        WCHAR* pBuffer = result.GetBuffer(nNeeded);
        const int nWritten = MultiByteToWideChar(nCodePage, 0, text, nLength, pBuffer, nNeeded);
        // The length becomes the written count, or 0 when the filling call failed.
        result.ReleaseBuffer(nWritten > 0 ? nWritten : 0);
    } catch (CMemoryException* e) {
        e->Delete();
        result.Empty();
    }
    return result;
}

CStringA WideToMultiByte(UINT nCodePage, const CStringW& text)
{
    CStringA result;
    const int nLength = text.GetLength();
    if (nLength == 0)
        return result;
    try {
        const int nNeeded = WideCharToMultiByte(nCodePage, 0, text.GetString(), nLength, nullptr, 0, nullptr, nullptr);
        if (nNeeded <= 0)
            return result;
        char* pBuffer = result.GetBuffer(nNeeded);
        const int nWritten = WideCharToMultiByte(nCodePage, 0, text.GetString(), nLength, pBuffer, nNeeded, nullptr, nullptr);
        result.ReleaseBuffer(nWritten > 0 ? nWritten : 0);
    } catch (CMemoryException* e) {
        e->Delete();
        result.Empty();
    }
    return result;
}

} // namespace

CStringW AnsiToWide(const CStringA& text)
{
    return MultiByteToWide(CP_ACP, text);
}

CStringA WideToAnsi(const CStringW& text)
{
    return WideToMultiByte(CP_ACP, text);
}

CStringW Utf8ToWide(const CStringA& strUtf8)
{
    return MultiByteToWide(CP_UTF8, strUtf8);
}

CStringA WideToUtf8(const CStringW& text)
{
    return WideToMultiByte(CP_UTF8, text);
}

CString AnsiToUtf8(const CString& text)
{
    // ANSI and UTF-8 have no direct conversion here; each goes through UTF-16, and an empty middle
    // result makes the final result empty.
    return WideToUtf8(AnsiToWide(text));
}

CString Utf8ToAnsi(const CString& strUtf8)
{
    return WideToAnsi(Utf8ToWide(strUtf8));
}

void Utf8ToAnsiInPlace(CString& text)
{
    text = Utf8ToAnsi(text);
}
