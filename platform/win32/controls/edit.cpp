#include "platform/win32/controls/edit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/base/memory.h"
#include "platform/win32/base/rect.h"
#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit_model.h"
#include "platform/win32/gdi/gdi.h"
#include "platform/win32/user/caret.h"
#include "platform/win32/user/clipboard.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/dialogs.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

struct EditState {
    EditModel model;
    HFONT font = nullptr;
    bool focused = false;
    bool selecting = false; ///< a mouse drag is selecting and we hold the capture
    bool modified = false;
    int scroll = 0;         ///< pixels of text scrolled out at the left
    int left_margin = metrics::scaled(metrics::edit_margin);
    int right_margin = metrics::scaled(metrics::edit_margin);
};

EditState* state(HWND hwnd) { return state_of<EditState>(hwnd); }
DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

/// What the field shows: the text, or as many "*" for a password field.
std::string shown_text(HWND hwnd, const EditState& s)
{
    if (style_of(hwnd) & ES_PASSWORD)
        return std::string(s.model.text().size(), '*');
    return s.model.text();
}

/// The formatting rectangle: the client area less the margins, one line high.
RECT text_rect(HWND hwnd, const EditState& s)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT r { client.left + s.left_margin, client.top, client.right - s.right_margin, client.top + font_height(s.font) };
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

/// The screen DC for a scope.
struct ScreenDc {
    ScreenDc() : hdc(GetDC(nullptr)) { }
    ~ScreenDc() { ReleaseDC(nullptr, hdc); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC hdc;
};

/// Measures prefixes of the shown text in the field's font.
class Measure {
public:
    Measure(HWND hwnd, const EditState& s) : m_text(shown_text(hwnd, s)), m_font(m_screen.hdc, s.font) { }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int width(std::size_t bytes) const
    {
        SIZE size {};
        GetTextExtentPoint32A(m_screen.hdc, m_text.data(), int(std::min(bytes, m_text.size())), &size);
        return int(size.cx);
    }
    int total() const { return width(m_text.size()); }
    /// The byte boundary nearest to x (text coordinates), found by bisection: widths only grow.
    std::size_t position_at(int x) const
    {
        std::size_t low = 0;
        std::size_t high = m_text.size();
        while (low < high) {
            std::size_t middle = (low + high + 1) / 2;
            if (width(middle) <= x)
                low = middle;
            else
                high = middle - 1;
        }
        if (low < m_text.size()) {
            int left = width(low);
            int right = width(low + 1);
            if (x - left > right - x)
                ++low;
        }
        return low;
    }

private:
    std::string m_text;
    ScreenDc m_screen; ///< released after the font selection is undone
    FontSelection m_font;
};

/// Where the text's x = 0 lies in client coordinates: left-aligned text scrolls, centred and
/// right-aligned text that fits is placed inside the rectangle.
int text_origin(HWND hwnd, const EditState& s, const Measure& measure)
{
    RECT r = text_rect(hwnd, s);
    int room = r.right - r.left;
    int width = measure.total();
    DWORD align = style_of(hwnd) & (ES_CENTER | ES_RIGHT);
    if (width < room && align == ES_CENTER)
        return r.left + (room - width) / 2;
    if (width < room && align == ES_RIGHT)
        return r.right - width;
    return r.left - s.scroll;
}

/// Scrolls so that the caret is inside the rectangle, by a third of its width at a time.
void scroll_to_caret(HWND hwnd, EditState& s)
{
    Measure measure(hwnd, s);
    RECT r = text_rect(hwnd, s);
    int room = std::max<int>(r.right - r.left, 1);
    int caret = measure.width(s.model.caret());
    int width = measure.total();
    if (caret - s.scroll > room)
        s.scroll = caret - room + room / 3;
    if (caret < s.scroll)
        s.scroll = std::max(0, caret - room / 3);
    s.scroll = std::max(0, std::min(s.scroll, std::max(0, width - room + 1)));
    if (caret - s.scroll > room)
        s.scroll = caret - room;
}

void place_caret(HWND hwnd, const EditState& s)
{
    if (!s.focused)
        return;
    Measure measure(hwnd, s);
    RECT r = text_rect(hwnd, s);
    SetCaretPos(text_origin(hwnd, s, measure) + measure.width(s.model.caret()), r.top);
}

/// After anything that moved the caret or changed the text: scroll, repaint, move the caret.
void refresh(HWND hwnd)
{
    EditState* s = state(hwnd);
    if (s == nullptr)
        return;
    scroll_to_caret(hwnd, *s);
    redraw(hwnd);
    place_caret(hwnd, *s);
}

/// Keeps the window record's text equal to the model's, so GetWindowText works from any thread.
void store_text(HWND hwnd, const std::string& text)
{
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

/// The parent hears of a change the user made (or WM_SETTEXT/EM_REPLACESEL made): EN_UPDATE
/// before, EN_CHANGE after the field shows it. The handlers may change the text again.
void changed(HWND hwnd)
{
    EditState* s = state(hwnd);
    if (s == nullptr)
        return;
    store_text(hwnd, s->model.text());
    refresh(hwnd);
    notify_command(hwnd, EN_UPDATE);
    if (IsWindow(hwnd))
        notify_command(hwnd, EN_CHANGE);
}

bool read_only(HWND hwnd) { return (style_of(hwnd) & ES_READONLY) != 0; }

/// Without ES_AUTOHSCROLL a field takes no more text than fits its width.
bool fits(HWND hwnd, const EditState& s)
{
    if (style_of(hwnd) & ES_AUTOHSCROLL)
        return true;
    Measure measure(hwnd, s);
    RECT r = text_rect(hwnd, s);
    return measure.total() <= r.right - r.left;
}

/// Typed or pasted text: replaces the selection within the limit and the width.
void insert_user_text(HWND hwnd, const std::string& text, bool typing)
{
    EditState* s = state(hwnd);
    if (s == nullptr || read_only(hwnd))
        return;
    EditModel before = s->model;
    s->model.remember_for_undo(typing);
    bool complete = s->model.replace_selection(text, true);
    if (!fits(hwnd, *s)) {
        s->model = before;
        MessageBeep(0);
        return;
    }
    bool changed_text = s->model.text() != before.text();
    if (changed_text) {
        s->modified = true;
        changed(hwnd);
    } else {
        refresh(hwnd);
    }
    if (!complete && IsWindow(hwnd))
        notify_command(hwnd, EN_MAXTEXT);
}

/// A byte typed in the ANSI code page, re-encoded for the field's font; "?" when that code page
/// lacks the character.
std::string typed_bytes(const EditState& s, char typed)
{
    UINT code_page = code_page_of_font(s.font);
    if (code_page == GetACP())
        return std::string(1, typed);
    WCHAR wide = 0;
    if (MultiByteToWideChar(GetACP(), 0, &typed, 1, &wide, 1) != 1)
        return "?";
    char out = '?';
    BOOL lossy = FALSE;
    if (WideCharToMultiByte(code_page, 0, &wide, 1, &out, 1, "?", &lossy) != 1 || lossy)
        return "?";
    return std::string(1, out);
}

/// The selection onto the clipboard: CF_TEXT when the font's code page is the ANSI one, else
/// as CF_UNICODETEXT, from which the clipboard makes the ANSI form. A password is never copied.
bool copy_selection(HWND hwnd)
{
    EditState* s = state(hwnd);
    if (s == nullptr || !s->model.has_selection() || (style_of(hwnd) & ES_PASSWORD))
        return false;
    std::string bytes = s->model.text().substr(s->model.selection_start(),
        s->model.selection_end() - s->model.selection_start());
    UINT code_page = code_page_of_font(s->font);
    UINT format = CF_TEXT;
    std::string block = bytes;
    block.push_back('\0');
    if (code_page != GetACP()) {
        format = CF_UNICODETEXT;
        int count = MultiByteToWideChar(code_page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
        std::basic_string<WCHAR> wide(std::size_t(count) + 1, WCHAR(0));
        MultiByteToWideChar(code_page, 0, bytes.data(), int(bytes.size()), wide.data(), count);
        block.assign(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(WCHAR));
    }
    if (!OpenClipboard(hwnd))
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    if (memory != nullptr) {
        std::memcpy(GlobalLock(memory), block.data(), block.size());
        GlobalUnlock(memory);
        if (SetClipboardData(format, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
    return memory != nullptr;
}

/// The clipboard's text in the font's code page; characters it lacks become "?".
std::string clipboard_text(HWND hwnd, const EditState& s)
{
    std::string text;
    if (!OpenClipboard(hwnd))
        return text;
    UINT code_page = code_page_of_font(s.font);
    if (code_page == GetACP()) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            const auto* bytes = static_cast<const char*>(GlobalLock(data));
            if (bytes != nullptr)
                text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    } else if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const auto* wide = static_cast<const WCHAR*>(GlobalLock(data));
        if (wide != nullptr) {
            std::size_t length = 0;
            while (length < GlobalSize(data) / sizeof(WCHAR) && wide[length] != 0)
                ++length;
            int count = WideCharToMultiByte(code_page, 0, wide, int(length), nullptr, 0, "?", nullptr);
            text.resize(std::size_t(std::max(count, 0)));
            WideCharToMultiByte(code_page, 0, wide, int(length), text.data(), count, "?", nullptr);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void clear_selection(HWND hwnd)
{
    EditState* s = state(hwnd);
    if (s == nullptr || read_only(hwnd) || !s->model.has_selection())
        return;
    s->model.remember_for_undo(false);
    s->model.delete_forward();
    s->modified = true;
    changed(hwnd);
}

void cut(HWND hwnd)
{
    if (read_only(hwnd) || !copy_selection(hwnd))
        return;
    clear_selection(hwnd);
}

void paste(HWND hwnd)
{
    EditState* s = state(hwnd);
    if (s == nullptr || read_only(hwnd))
        return;
    insert_user_text(hwnd, clipboard_text(hwnd, *s), false);
}

/// Undoes (or, the second time, redoes) the last change.
bool undo(HWND hwnd)
{
    EditState* s = state(hwnd);
    if (s == nullptr || read_only(hwnd) || !s->model.undo())
        return false;
    s->modified = true;
    changed(hwnd);
    return true;
}

void on_char(HWND hwnd, WPARAM wParam)
{
    EditState* s = state(hwnd);
    if (s == nullptr)
        return;
    auto byte = static_cast<unsigned char>(wParam & 0xFF);
    if (byte == '\b') {
        if (read_only(hwnd))
            return;
        EditModel before = s->model;
        s->model.remember_for_undo(false);
        if (!s->model.delete_backward()) {
            s->model = before;
        } else {
            s->modified = true;
            changed(hwnd);
        }
        return;
    }
    switch (byte) {
    case 0x01: // Ctrl+A
        s->model.select(0, -1);
        refresh(hwnd);
        return;
    case 0x03: // Ctrl+C
        copy_selection(hwnd);
        return;
    case 0x16: // Ctrl+V
        paste(hwnd);
        return;
    case 0x18: // Ctrl+X
        cut(hwnd);
        return;
    case 0x1A: // Ctrl+Z
        undo(hwnd);
        return;
    default: break;
    }
    // Other control characters (Tab, Enter, Esc, Ctrl+letters) type nothing into a single line.
    if (byte < 0x20 || byte == 0x7F)
        return;
    insert_user_text(hwnd, typed_bytes(*s, char(byte)), true);
}

void on_key_down(HWND hwnd, WPARAM key)
{
    EditState* s = state(hwnd);
    if (s == nullptr)
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    EditModel& model = s->model;
    switch (key) {
    case VK_LEFT:
        if (control)
            model.move_caret(model.word_start_before(model.caret()), shift);
        else
            model.move_caret(model.left_of_caret(shift), shift);
        break;
    case VK_RIGHT:
        if (control)
            model.move_caret(model.word_start_after(model.caret()), shift);
        else
            model.move_caret(model.right_of_caret(shift), shift);
        break;
    case VK_HOME: model.move_caret(0, shift); break;
    case VK_END: model.move_caret(model.text().size(), shift); break;
    case VK_INSERT:
        if (control && !shift)
            copy_selection(hwnd);
        else if (shift && !control)
            paste(hwnd);
        return;
    case VK_DELETE:
        if (shift && !control) {
            cut(hwnd);
            return;
        }
        if (!read_only(hwnd) && (model.has_selection() || model.caret() < model.text().size())) {
            model.remember_for_undo(false);
            model.delete_forward();
            s->modified = true;
            changed(hwnd);
        }
        return;
    default: return;
    }
    refresh(hwnd);
}

std::size_t position_from_point(HWND hwnd, const EditState& s, int x)
{
    Measure measure(hwnd, s);
    return measure.position_at(x - text_origin(hwnd, s, measure));
}

void on_button_down(HWND hwnd, LPARAM lParam)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    EditState* s = state(hwnd);
    if (s == nullptr || GetFocus() != hwnd)
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    s->model.move_caret(position_from_point(hwnd, *s, GET_X_LPARAM(lParam)), shift);
    s->selecting = true;
    SetCapture(hwnd);
    refresh(hwnd);
}

void on_mouse_move(HWND hwnd, LPARAM lParam)
{
    EditState* s = state(hwnd);
    if (s == nullptr || !s->selecting)
        return;
    std::size_t position = position_from_point(hwnd, *s, GET_X_LPARAM(lParam));
    if (position != s->model.caret()) {
        s->model.move_caret(position, true);
        refresh(hwnd);
    }
}

void end_selecting(HWND hwnd)
{
    if (EditState* s = state(hwnd))
        s->selecting = false;
}

void paint(HWND hwnd, HDC hdc)
{
    EditState* s = state(hwnd);
    if (s == nullptr)
        return;
    int saved = SaveDC(hdc);
    bool writable = IsWindowEnabled(hwnd) && !read_only(hwnd);
    HBRUSH brush = control_brush(hwnd, hdc, writable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    FontSelection font(hdc, s->font);
    if (!IsWindowEnabled(hwnd))
        SetTextColor(hdc, GetSysColor(metrics::disabled_text_color));
    RECT r = text_rect(hwnd, *s);
    IntersectClipRect(hdc, r.left, client.top, r.right, client.bottom);
    Measure measure(hwnd, *s);
    std::string text = shown_text(hwnd, *s);
    int origin = text_origin(hwnd, *s, measure);
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, origin, r.top, text.data(), int(text.size()));
    bool show_selection = s->focused || (style_of(hwnd) & ES_NOHIDESEL);
    if (show_selection && s->model.has_selection()) {
        std::size_t start = s->model.selection_start();
        std::size_t end = s->model.selection_end();
        int left = origin + measure.width(start);
        RECT band { left, r.top, origin + measure.width(end), r.bottom };
        FillRect(hdc, &band, GetSysColorBrush(metrics::selection_color));
        SetTextColor(hdc, GetSysColor(metrics::selection_text_color));
        TextOutA(hdc, left, r.top, text.data() + start, int(end - start));
    }
    RestoreDC(hdc, saved);
}

void focus_changed(HWND hwnd, bool focused)
{
    EditState* s = state(hwnd);
    if (s == nullptr)
        return;
    s->focused = focused;
    if (focused) {
        CreateCaret(hwnd, nullptr, metrics::scaled(metrics::caret_width), font_height(s->font));
        place_caret(hwnd, *s);
        ShowCaret(hwnd);
    } else {
        s->selecting = false;
        DestroyCaret();
    }
    redraw(hwnd);
    notify_command(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT get_selection(const EditState& s, WPARAM wParam, LPARAM lParam)
{
    std::size_t start = s.model.selection_start();
    std::size_t end = s.model.selection_end();
    if (auto* out = reinterpret_cast<DWORD*>(wParam))
        *out = DWORD(start);
    if (auto* out = reinterpret_cast<DWORD*>(lParam))
        *out = DWORD(end);
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return LRESULT(MAKELONG(WORD(start), WORD(end)));
}

} // namespace

LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        EditState* s = create_state<EditState>(hwnd);
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
            s->model.set_text(create->lpszName);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        delete_state<EditState>(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return paint_message(hwnd, message, wParam, paint);
    case WM_SETFONT:
        if (EditState* s = state(hwnd)) {
            s->font = reinterpret_cast<HFONT>(wParam);
            if (s->focused) {
                CreateCaret(hwnd, nullptr, metrics::scaled(metrics::caret_width), font_height(s->font));
                ShowCaret(hwnd);
            }
            scroll_to_caret(hwnd, *s);
            place_caret(hwnd, *s);
        }
        if (LOWORD(lParam))
            redraw(hwnd);
        return 0;
    case WM_GETFONT:
        if (EditState* s = state(hwnd))
            return reinterpret_cast<LRESULT>(s->font);
        return 0;
    case WM_SETTEXT: {
        EditState* s = state(hwnd);
        if (s == nullptr)
            return FALSE;
        s->model.set_text(lParam ? reinterpret_cast<const char*>(lParam) : "");
        s->scroll = 0;
        s->modified = false;
        changed(hwnd);
        return TRUE;
    }
    case WM_SIZE:
        refresh(hwnd);
        return 0;
    case WM_ENABLE:
        redraw(hwnd);
        return 0;
    case WM_SETFOCUS:
        focus_changed(hwnd, true);
        return 0;
    case WM_KILLFOCUS:
        focus_changed(hwnd, false);
        if (IsWindow(hwnd) && GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CHAR:
        on_char(hwnd, wParam);
        return 0;
    case WM_KEYDOWN:
        on_key_down(hwnd, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(hwnd, lParam);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(hwnd, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (EditState* s = state(hwnd); s != nullptr && s->selecting) {
            s->selecting = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        end_selecting(hwnd);
        return 0;
    case WM_CANCELMODE:
        end_selecting(hwnd);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case EM_GETSEL:
        if (EditState* s = state(hwnd))
            return get_selection(*s, wParam, lParam);
        return 0;
    case EM_SETSEL:
        if (EditState* s = state(hwnd)) {
            s->model.select(static_cast<int>(wParam), static_cast<int>(lParam));
            refresh(hwnd);
        }
        return 0;
    case WM_COPY:
        copy_selection(hwnd);
        return 0;
    case WM_CUT:
        cut(hwnd);
        return 0;
    case WM_PASTE:
        paste(hwnd);
        return 0;
    case WM_CLEAR:
        clear_selection(hwnd);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return undo(hwnd) ? TRUE : FALSE;
    case EM_CANUNDO:
        if (EditState* s = state(hwnd))
            return s->model.can_undo() ? TRUE : FALSE;
        return FALSE;
    case EM_EMPTYUNDOBUFFER:
        if (EditState* s = state(hwnd))
            s->model.empty_undo();
        return 0;
    case EM_SCROLLCARET:
        refresh(hwnd);
        return TRUE;
    case EM_REPLACESEL:
        if (EditState* s = state(hwnd)) {
            if (wParam)
                s->model.remember_for_undo(false);
            else
                s->model.empty_undo();
            s->model.replace_selection(lParam ? reinterpret_cast<const char*>(lParam) : "", false);
            s->modified = true;
            changed(hwnd);
        }
        return 0;
    case EM_LIMITTEXT:
        if (EditState* s = state(hwnd))
            s->model.set_limit(std::size_t(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        if (EditState* s = state(hwnd))
            return LRESULT(s->model.limit());
        return 0;
    case EM_GETMODIFY:
        if (EditState* s = state(hwnd))
            return s->modified ? TRUE : FALSE;
        return 0;
    case EM_SETMODIFY:
        if (EditState* s = state(hwnd))
            s->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD style = style_of(hwnd);
        SetWindowLongA(hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        redraw(hwnd);
        return TRUE;
    }
    case EM_SETMARGINS:
        if (EditState* s = state(hwnd)) {
            // EC_USEFONTINFO gives the field's own margins back.
            auto margin = [](WORD value) {
                return value == EC_USEFONTINFO ? metrics::scaled(metrics::edit_margin) : int(value);
            };
            if (wParam & EC_LEFTMARGIN)
                s->left_margin = margin(LOWORD(lParam));
            if (wParam & EC_RIGHTMARGIN)
                s->right_margin = margin(HIWORD(lParam));
            refresh(hwnd);
        }
        return 0;
    case EM_GETMARGINS:
        if (EditState* s = state(hwnd))
            return LRESULT(MAKELONG(WORD(s->left_margin), WORD(s->right_margin)));
        return 0;
    case EM_POSFROMCHAR: {
        EditState* s = state(hwnd);
        if (s == nullptr || wParam >= s->model.text().size())
            return -1;
        Measure measure(hwnd, *s);
        int x = text_origin(hwnd, *s, measure) + measure.width(std::size_t(wParam));
        return LRESULT(MAKELONG(WORD(SHORT(x)), WORD(SHORT(text_rect(hwnd, *s).top))));
    }
    case EM_CHARFROMPOS:
        if (EditState* s = state(hwnd)) {
            std::size_t position = position_from_point(hwnd, *s, GET_X_LPARAM(lParam));
            return LRESULT(MAKELONG(WORD(std::min<std::size_t>(position, 0xFFFF)), 0));
        }
        return -1;
    case EM_GETRECT:
        if (EditState* s = state(hwnd); s != nullptr && lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = text_rect(hwnd, *s);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace platform::controls
