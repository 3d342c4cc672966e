// Dialogs from templates: the window, its font and base units, its place on the screen, the
// controls in template order and WM_INITDIALOG.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/win32/base/crt.h"
#include "platform/win32/gdi/dc.h"
#include "platform/win32/gdi/font.h"
#include "platform/win32/gdi/objects.h"
#include "platform/win32/user/cursors.h"
#include "platform/win32/user/dialog_creation.h"
#include "platform/win32/user/dialog_state.h"
#include "platform/win32/user/dialog_template.h"
#include "platform/win32/user/menus.h"
#include "platform/win32/user/system_tables.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_tree.h"

namespace platform::user {

namespace {

/// The dialog create_dialog is making on this thread, until the window adopts it.
struct PendingDialog {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    HFONT owned_font = nullptr;
    SIZE base_units {};
    HWND hwnd = nullptr;
};

thread_local PendingDialog* t_pending = nullptr;

std::optional<DialogTemplate> parse_template(std::span<const BYTE> bytes)
{
    WORD head[2] = {};
    if (bytes.size() >= sizeof head)
        std::memcpy(head, bytes.data(), sizeof head);
    if (head[0] == 1 && head[1] == 0xFFFF)
        return read_dialog_template(bytes);
    return read_plain_dialog_template(bytes);
}

/// The predefined classes templates name by atom.
const char* predefined_class(WORD atom)
{
    switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
    }
}

HFONT template_font(const DialogTemplate& dialog)
{
    if (!dialog.has_font)
        return nullptr;
    HDC screen = CreateCompatibleDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    DeleteDC(screen);
    LOGFONTA log {};
    log.lfHeight = -MulDiv(dialog.point_size, dpi, 72);
    log.lfWeight = dialog.weight;
    log.lfItalic = dialog.italic;
    log.lfCharSet = dialog.charset;
    const std::size_t length = std::min<std::size_t>(dialog.face.size(), LF_FACESIZE - 1);
    std::memcpy(log.lfFaceName, dialog.face.data(), length);
    return CreateFontIndirectA(&log);
}

RECT to_rect(const platform::host::Rect& r) { return { r.left, r.top, r.right, r.bottom }; }

bool contains(const platform::host::Rect& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

/// The work area of the monitor holding a point; the primary monitor's when none does.
RECT work_area_at(POINT point)
{
    const std::vector<platform::host::Monitor> monitors = window_host().monitors();
    const platform::host::Monitor* chosen = nullptr;
    for (const platform::host::Monitor& monitor : monitors)
        if (contains(monitor.bounds, point))
            chosen = &monitor;
    for (const platform::host::Monitor& monitor : monitors)
        if (!chosen && monitor.primary)
            chosen = &monitor;
    if (!chosen && !monitors.empty())
        chosen = &monitors.front();
    if (chosen)
        return to_rect(chosen->work_area);
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

POINT centre_of(const RECT& r) { return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 }; }

void offset(RECT& r, int dx, int dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

/// Moves a top-level's window rectangle so that as much of it as fits lies in the work area,
/// its top-left corner first.
void keep_in(RECT& window, const RECT& work)
{
    if (window.right > work.right)
        offset(window, work.right - window.right, 0);
    if (window.bottom > work.bottom)
        offset(window, 0, work.bottom - window.bottom);
    if (window.left < work.left)
        offset(window, work.left - window.left, 0);
    if (window.top < work.top)
        offset(window, 0, work.top - window.top);
}

/// Moves a window rectangle so that its centre is at a point.
void centre_at(RECT& window, POINT middle)
{
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    window = { middle.x - width / 2, middle.y - height / 2, middle.x - width / 2 + width, middle.y - height / 2 + height };
}

/// Where the dialog's window rectangle goes: the template's client rectangle (with room for a
/// menu bar) relative to the parent's client origin (the screen with DS_ABSALIGN), centred on the
/// mouse pointer with DS_CENTERMOUSE or in the work area with DS_CENTER, and a top-level kept on
/// its monitor.
RECT place_dialog(const DialogTemplate& dialog, DWORD style, DWORD ex_style, SIZE units, HWND parent, bool menu)
{
    RECT window { 0, 0, MulDiv(dialog.cx, units.cx, 4), MulDiv(dialog.cy, units.cy, 8) };
    AdjustWindowRectEx(&window, style, menu ? TRUE : FALSE, ex_style);
    POINT origin { MulDiv(dialog.x, units.cx, 4), MulDiv(dialog.y, units.cy, 8) };
    if (style & WS_CHILD) {
        offset(window, origin.x, origin.y);
        return window;
    }
    if (parent && !(style & DS_ABSALIGN)) {
        const POINT parent_origin = client_origin(parent);
        origin.x += parent_origin.x;
        origin.y += parent_origin.y;
    }
    offset(window, origin.x, origin.y);
    if (style & DS_CENTERMOUSE) {
        POINT pointer {};
        GetCursorPos(&pointer);
        centre_at(window, pointer);
    } else if (style & DS_CENTER) {
        HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        const RECT work = work_area_at(owner ? centre_of(window_rect_on_screen(owner)) : POINT { 0, 0 });
        centre_at(window, centre_of(work));
    }
    keep_in(window, work_area_at(centre_of(window)));
    return window;
}

struct Creation {
    PendingDialog pending;
    PendingDialog* outer = nullptr;
    Creation() : outer(t_pending) { t_pending = &pending; }
    ~Creation() { t_pending = outer; }
    Creation(const Creation&) = delete;
    Creation& operator=(const Creation&) = delete;
};

void adopt(HWND dialog, PendingDialog& pending)
{
    pending.hwnd = dialog;
    std::shared_ptr<DialogState> state = dialog_state(dialog);
    state->font = pending.font;
    state->owned_font = pending.owned_font;
    state->base_units = pending.base_units;
    if (pending.proc)
        SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pending.proc));
}

/// Destroys a dialog that could not be completed and reports the reason.
HWND fail(HWND dialog, DWORD error)
{
    if (dialog)
        DestroyWindow(dialog);
    SetLastError(error);
    return nullptr;
}

/// Creates the controls in template order; the error that stopped it, or 0.
DWORD create_items(HWND dialog, HINSTANCE instance, const DialogTemplate& dialog_template, DialogState& state)
{
    for (const DialogItemTemplate& item : dialog_template.items) {
        std::string class_name;
        if (item.window_class.ordinal) {
            const char* name = predefined_class(*item.window_class.ordinal);
            if (!name)
                return ERROR_CANNOT_FIND_WND_CLASS;
            class_name = name;
        } else {
            class_name = item.window_class.text;
        }
        const LPCSTR title = item.title.ordinal ? MAKEINTRESOURCEA(*item.title.ordinal) : item.title.text.c_str();
        // The control's WM_CREATE sees the creation data behind its size word, as documented.
        std::vector<BYTE> data;
        if (!item.creation_data.empty()) {
            const WORD size = WORD(item.creation_data.size());
            data.resize(sizeof size);
            std::memcpy(data.data(), &size, sizeof size);
            data.insert(data.end(), item.creation_data.begin(), item.creation_data.end());
        }
        const SIZE units = state.base_units;
        HWND control = CreateWindowExA(item.ex_style | WS_EX_NOPARENTNOTIFY, class_name.c_str(), title,
            (item.style | WS_CHILD) & ~WS_POPUP, MulDiv(item.x, units.cx, 4), MulDiv(item.y, units.cy, 8),
            MulDiv(item.cx, units.cx, 4), MulDiv(item.cy, units.cy, 8), dialog,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, data.empty() ? nullptr : data.data());
        if (!control) {
            if (dialog_template.style & DS_NOFAILCREATE)
                continue;
            const DWORD error = GetLastError();
            return error ? error : ERROR_CANNOT_FIND_WND_CLASS;
        }
        if (state.owned_font)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.owned_font), FALSE);
        if (!state.default_id && (dialog_code(control) & DLGC_DEFPUSHBUTTON))
            state.default_id = item.id;
    }
    return 0;
}

} // namespace

void focus_initial_control(HWND dialog)
{
    // Until the dialog is first shown, the saved focus is the one WM_INITDIALOG asked for.
    std::shared_ptr<DialogState> state = dialog_state(dialog);
    if (state->saved_focus && IsWindow(state->saved_focus) && GetActiveWindow() == GetAncestor(dialog, GA_ROOT))
        focus_dialog_control(dialog, state->saved_focus);
}

void keep_dialog_on_monitor(HWND dialog)
{
    if (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD)
        return;
    RECT window;
    if (!GetWindowRect(dialog, &window))
        return;
    const RECT before = window;
    keep_in(window, work_area_at(centre_of(window)));
    if (window.left != before.left || window.top != before.top)
        SetWindowPos(dialog, nullptr, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void adopt_pending_dialog(HWND dialog)
{
    if (t_pending && !t_pending->hwnd)
        adopt(dialog, *t_pending);
}

std::optional<std::span<const BYTE>> dialog_resource(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource)
        return std::nullopt;
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    if (!data)
        return std::nullopt;
    return std::span<const BYTE>(data, SizeofResource(instance, resource));
}

HWND create_dialog(HINSTANCE instance, std::span<const BYTE> bytes, HWND parent, DLGPROC proc, LPARAM init_param,
    DialogMode mode)
{
    const std::optional<DialogTemplate> dialog_template = parse_template(bytes);
    if (!dialog_template)
        return fail(nullptr, ERROR_INVALID_PARAMETER);
    std::string class_name = "#32770";
    if (dialog_template->window_class.ordinal)
        return fail(nullptr, ERROR_CANNOT_FIND_WND_CLASS);
    if (!dialog_template->window_class.text.empty())
        class_name = dialog_template->window_class.text;

    Creation creation;
    PendingDialog& pending = creation.pending;
    pending.proc = proc;
    pending.owned_font = template_font(*dialog_template);
    // Without a font of its own a dialog measures in the system font, the fixed one on request.
    const int system_font = (dialog_template->style & DS_FIXEDSYS) ? SYSTEM_FIXED_FONT : SYSTEM_FONT;
    pending.font = pending.owned_font ? pending.owned_font : HFONT(GetStockObject(system_font));
    pending.base_units = dialog_base_units(pending.font);

    DWORD style = dialog_template->style;
    DWORD ex_style = dialog_template->ex_style;
    if (style & DS_MODALFRAME)
        ex_style |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style &= ~(WS_CAPTION | WS_SYSMENU);
        ex_style |= WS_EX_CONTROLPARENT;
    }
    const bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;
    // The template's menu becomes the bar of a top-level dialog, which destroys it with itself.
    HMENU menu = nullptr;
    const NameOrOrdinal& menu_name = dialog_template->menu;
    if (!(style & WS_CHILD) && (menu_name.ordinal || !menu_name.text.empty())) {
        menu = LoadMenuA(instance, menu_name.ordinal ? MAKEINTRESOURCEA(*menu_name.ordinal) : menu_name.text.c_str());
        if (!menu) {
            const DWORD error = GetLastError();
            if (pending.owned_font)
                DeleteObject(pending.owned_font);
            return fail(nullptr, error ? error : ERROR_RESOURCE_NAME_NOT_FOUND);
        }
    }
    const RECT window = place_dialog(*dialog_template, style, ex_style, pending.base_units, parent, menu != nullptr);

    HWND dialog = CreateWindowExA(ex_style, class_name.c_str(), dialog_template->title.c_str(), style, window.left,
        window.top, window.right - window.left, window.bottom - window.top, parent, menu, instance,
        reinterpret_cast<LPVOID>(init_param));
    if (!dialog) {
        // Once adopted, the font went with the window's state at WM_NCDESTROY.
        if (pending.owned_font && !pending.hwnd)
            DeleteObject(pending.owned_font);
        // A window that came into being and then failed took the menu with it.
        if (menu && IsMenu(menu))
            DestroyMenu(menu);
        return nullptr;
    }
    // A class of the template's own that never passes WM_NCCREATE on.
    if (!pending.hwnd)
        adopt(dialog, pending);
    std::shared_ptr<DialogState> state = dialog_state(dialog);

    if (state->owned_font)
        SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->owned_font), FALSE);
    if (!IsWindow(dialog))
        return nullptr;
    if (const DWORD error = create_items(dialog, instance, *dialog_template, *state))
        return fail(dialog, error);

    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focus_first =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init_param);
    if (!IsWindow(dialog))
        return nullptr;
    if (focus_first && first && IsWindow(first))
        state->saved_focus = first;
    if (visible && mode == DialogMode::Modeless && !state->ended)
        ShowWindow(dialog, SW_SHOWNORMAL);
    focus_initial_control(dialog);
    return dialog;
}

} // namespace platform::user

using namespace platform::user;

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
    LPARAM dwInitParam)
{
    std::optional<std::span<const BYTE>> bytes = dialog_resource(hInstance, lpTemplateName);
    if (!bytes)
        return nullptr;
    return create_dialog(hInstance, *bytes, hWndParent, lpDialogFunc, dwInitParam, DialogMode::Modeless);
}

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!lpTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory carries no length; the reader stops where the template ends.
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(lpTemplate), 0x7FFFFFFF);
    return create_dialog(hInstance, bytes, hWndParent, lpDialogFunc, dwInitParam, DialogMode::Modeless);
}
