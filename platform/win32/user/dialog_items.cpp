// The *DlgItem* functions: a dialog's controls by id.

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/win32/user/dialog_state.h"

namespace platform::user {

namespace {

/// Parses the text GetDlgItemInt accepts: blanks, an optional "-" when signed, digits, blanks.
std::optional<UINT> parse_int(const std::string& text, bool is_signed)
{
    // Only spaces count as blanks here, so a leading tab makes the parse fail.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (is_signed && i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    const std::size_t digits_start = i;
    unsigned long long value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 10 + unsigned(text[i] - '0');
        // Checked after each digit, so the accumulator never exceeds 0xFFFFFFFF*10+9; "4294967296"
        // is rejected.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
        ++i;
    }
    // Empty text, blanks only, or a bare "-" have no digits and fail.
    if (i == digits_start)
        return std::nullopt;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // Trailing characters other than spaces fail, e.g. "12a".
    if (i != text.size())
        return std::nullopt;
    if (!is_signed)
        return UINT(value);
    // The negative limit is one larger: "-2147483648" passes, "2147483648" fails.
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull)
        return std::nullopt;
    // A negative value comes back as its two's-complement bits, e.g. "-1" gives 0xFFFFFFFF.
    return UINT(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
}

} // namespace

} // namespace platform::user

using namespace platform::user;

BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SetWindowTextA(item, lpString) : FALSE;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item) {
        // Clears the buffer so the caller sees an empty string when the id has no control.
        if (lpString && cchMax > 0)
            lpString[0] = 0;
        return 0;
    }
    return UINT(GetWindowTextA(item, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    char text[16];
    // Signed output reinterprets the bits, so 0xFFFFFFFF prints "-1"; 16 bytes fit "-2147483648"
    // with its terminator.
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", int(uValue));
    else
        std::snprintf(text, sizeof text, "%u", uValue);
    return SetDlgItemTextA(hDlg, nIDDlgItem, text);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    // Cleared first so every failure path, including a missing control, reports FALSE.
    if (lpTranslated)
        *lpTranslated = FALSE;
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    if (!item)
        return 0;
    // One extra byte for the terminator, then trimmed to the characters actually copied.
    std::string text(std::size_t(GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(item, text.data(), int(text.size()))));
    const std::optional<UINT> value = parse_int(text, bSigned != FALSE);
    // A failed parse returns 0, which only lpTranslated tells apart from a parsed "0".
    if (!value)
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    return *value;
}

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND item = GetDlgItem(hDlg, nIDButton);
    if (!item)
        return FALSE;
    // TRUE whatever the button answers; only a missing control fails.
    SendMessageA(item, dialog_bm_setcheck, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND item = GetDlgItem(hDlg, nIDButton);
    return item ? UINT(SendMessageA(item, dialog_bm_getcheck, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (!IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Walks every direct child, so a child with an id in the inclusive range gets 1 if it is the
    // chosen id and 0 otherwise; with a chosen id outside the range, all of them are cleared.
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id >= nIDFirstButton && id <= nIDLastButton)
            SendMessageA(child, dialog_bm_setcheck, id == nIDCheckButton ? 1 : 0, 0);
    }
    return TRUE;
}
