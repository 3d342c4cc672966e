/*
 * Moves values between a dialog's member variables and its controls, in the direction
 * m_bSaveAndValidate gives. Each DDX_ routine first prepares its control through CDataExchange,
 * which remembers it. It then either reads the control's text or selection into the variable
 * (saving) or writes the variable into the control (loading). Text that cannot be taken shows a
 * message box and calls Fail, which focuses the remembered control and throws the one static
 * CUserException. Preparation must therefore come before any check that can fail, and DDV_MaxChars
 * acts on whichever control the DDX call just before it prepared.
 */
#include "platform/mfc/data_exchange.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/wnd.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/message_box.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

CUserException::CUserException(BOOL bAutoDelete)
    : CException(bAutoDelete)
{
}

// Every throw hands out the address of the same static object, built with bAutoDelete FALSE, so
// nothing is allocated when an exchange fails and the object outlives each throw.
void AfxThrowUserException()
{
    static CUserException s_exception(FALSE);
    throw &s_exception;
}

namespace {

std::string window_text(HWND hWnd)
{
    // The length is asked for first, and one more byte is allocated for the terminator that
    // GetWindowTextA writes. The string is then cut to the count actually copied, e.g. a length of
    // 5 gives a 6-byte buffer, and 5 copied characters leave a string of size 5.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hWnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

/// Sets a control's text only when it differs, so that loading unchanged values neither
/// repaints nor sends change notifications.
void set_window_text(HWND hWnd, const char* text)
{
    if (window_text(hWnd) != text)
        SetWindowTextA(hWnd, text);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// The text after a number ends: only blanks may follow.
bool only_blanks(const char* p)
{
    // E.g. after strtol reads "12  " it stops at the first blank, this loop passes both blanks and
    // meets the terminator, so the text is taken; "12a" stops at 'a' and is refused.
    while (is_blank(*p))
        ++p;
    return *p == '\0';
}

/// Tells the user what the field expects, then fails the exchange on it.
[[noreturn]] void fail_with_message(CDataExchange* pDX, const char* text)
{
    // The dialog owns the box, so it is modal to it; the null caption leaves the system's default
    // title. Fail then throws, so this function never returns.
    MessageBoxA(pDX->m_pDlgWnd->GetSafeHwnd(), text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

constexpr const char* k_enter_integer = "Geben Sie eine ganze Zahl ein.";
constexpr const char* k_enter_number = "Geben Sie eine Zahl ein.";

} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate)
    , m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    // A missing control fails before m_hWndLastControl changes, so Fail focuses the control
    // prepared before it, if there is one.
    if (hWndCtrl == nullptr)
        Fail();
    m_hWndLastControl = hWndCtrl;
    // Cleared on every preparation so that a plain control prepared after an edit gets no
    // EM_SETSEL on failure; PrepareEditCtrl sets it again afterwards.
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // The focus moves only while saving, and only if the remembered window still exists; while
    // loading, the exception is thrown without touching the focus.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr && IsWindow(m_hWndLastControl)) {
        SetFocus(m_hWndLastControl);
        // EM_SETSEL with 0 and -1 selects the whole text, so the user's next keystroke replaces
        // it.
        if (m_bEditLastControl)
            SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = window_text(hWndCtrl).c_str();
    else
        set_window_text(hWndCtrl, value);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = window_text(hWndCtrl).c_str();
        return;
    }
    // A start index of -1 searches the whole list from the first item.
    const LRESULT index =
        SendMessageA(hWndCtrl, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString()));
    // CBS_DROPDOWNLIST (3) contains the CBS_DROPDOWN (2) and CBS_SIMPLE (1) bits, so the whole
    // mask must match: 1 & 3 and 2 & 3 both differ from 3, and these two styles count as having an
    // edit field.
    const bool has_edit = (DWORD(GetWindowLongA(hWndCtrl, GWL_STYLE)) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
    if (index == CB_ERR && has_edit)
        set_window_text(hWndCtrl, value);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // The combo's own text is the edit field's, or the selected item's for a drop-down list.
    if (pDX->m_bSaveAndValidate) {
        value = window_text(hWndCtrl).c_str();
        return;
    }
    const LRESULT index =
        SendMessageA(hWndCtrl, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString()));
    // Selecting CB_ERR (-1) clears the selection, so an unmatched value leaves a drop-down list
    // with nothing selected rather than its old item.
    SendMessageA(hWndCtrl, CB_SETCURSEL, WPARAM(index), 0);
    const bool has_edit = (DWORD(GetWindowLongA(hWndCtrl, GWL_STYLE)) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
    if (index == CB_ERR && has_edit)
        set_window_text(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        set_window_text(hWndCtrl, std::to_string(value).c_str());
        return;
    }
    const std::string text = window_text(hWndCtrl);
    char* end = nullptr;
    // errno is reset because strtol sets it only on overflow. The INT_MIN/INT_MAX test refuses
    // values that fit a long but not an int where long is wider. An empty or blank-only text
    // consumes nothing, so end == text.c_str() refuses it.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || !only_blanks(end) || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        fail_with_message(pDX, k_enter_integer);
    value = static_cast<int>(number);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        set_window_text(hWndCtrl, std::to_string(value).c_str());
        return;
    }
    const std::string text = window_text(hWndCtrl);
    // Leading blanks are skipped here rather than by strtoul, so the sign test below sees the
    // first real character and " -1" is refused as well as "-1".
    const char* start = text.c_str();
    while (is_blank(*start))
        ++start;
    char* end = nullptr;
    errno = 0;
    const unsigned long number = std::strtoul(start, &end, 10);
    // strtoul would take "-1" as the largest value; an unsigned field refuses a sign.
    if (*start == '-' || end == start || !only_blanks(end) || errno == ERANGE || number > UINT_MAX)
        fail_with_message(pDX, k_enter_integer);
    value = static_cast<UINT>(number);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        char text[64];
        // %.15g gives at most 15 significant digits, so 0.1 is shown as 0.1 and not with the
        // binary rounding error that more digits would reveal.
        std::snprintf(text, sizeof text, "%.15g", value);
        set_window_text(hWndCtrl, text);
        return;
    }
    const std::string text = window_text(hWndCtrl);
    char* end = nullptr;
    errno = 0;
    // strtod also takes forms such as "1e3" or "inf"; only the trailing text and the range are
    // checked. The decimal point is the one of the C library's current locale.
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !only_blanks(end) || errno == ERANGE)
        fail_with_message(pDX, k_enter_number);
    value = number;
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        // The text was stored by the DDX call before this one; failing here focuses the edit that
        // call prepared.
        if (value.GetLength() > nChars) {
            CString strMessage;
            // "hoechstens" with the o-umlaut of the code page.
            strMessage.Format("Geben Sie h\xF6" "chstens %d Zeichen ein.", nChars);
            fail_with_message(pDX, strMessage);
        }
    } else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
