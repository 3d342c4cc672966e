/*
 * Keeps per-dialog state in a process-wide map from window handle to a shared DialogState, guarded
 * by one mutex, and supplies the control walk, focus moves and default-button updates that
 * keyboard navigation uses. dialog_state creates an entry on first use, find_dialog_state only
 * looks, and forget_dialog_state removes the entry and deletes its owned font outside the lock.
 * dialog_controls flattens visible, enabled WS_EX_CONTROLPARENT children into their own controls
 * in z-order, and navigation_root climbs nested containers so that walk covers the outermost
 * dialog. focus_dialog_control ends with update_default_button, which restyles push buttons so
 * only the wanted one has the default look.
 */
#include "platform/win32/user/dialog_state.h"

#include <mutex>
#include <unordered_map>

#include "platform/win32/gdi/objects.h"
#include "platform/win32/user/control_styles.h"
#include "platform/win32/user/cursors.h"

namespace platform::user {

namespace {

// One mutex guards every lookup, insert and erase; the values are shared_ptrs, so a caller still
// holding a state keeps it alive after forget_dialog_state erased it.
struct StateTable {
    std::mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<DialogState>> states;
};

StateTable& state_table()
{
    // A function-local static is built on the first call, and the language makes that construction
    // thread-safe.
    static StateTable table;
    return table;
}

DWORD style_of(HWND hwnd) { return DWORD(GetWindowLongA(hwnd, GWL_STYLE)); }

bool is_push_button(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

void set_button_default(HWND button, bool is_default)
{
    // Only the low word holds button style bits; window bits above it are dropped from the value
    // sent with the set-style message.
    const DWORD style = style_of(button) & 0xFFFF;
    // Owner-drawn buttons answer as push buttons but keep their type; they draw the look.
    const DWORD type = style & BS_TYPEMASK;
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
        return;
    const DWORD wanted = (style & ~BS_TYPEMASK) | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    // Sends nothing, and asks for no redraw, when the type already matches.
    if (wanted != style)
        SendMessageA(button, dialog_bm_setstyle, wanted, TRUE);
}

void collect_controls(HWND parent, std::vector<HWND>& out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const bool container = (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
        // By style alone: while a dialog is being made, it is itself still hidden.
        const DWORD style = style_of(child);
        // A hidden or disabled container stays a single entry and is not opened, so its controls
        // never enter the walk.
        if (container && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            collect_controls(child, out);
        else
            out.push_back(child);
    }
}

} // namespace

std::shared_ptr<DialogState> find_dialog_state(HWND dialog)
{
    StateTable& table = state_table();
    std::scoped_lock lock(table.mutex);
    auto it = table.states.find(dialog);
    return it == table.states.end() ? nullptr : it->second;
}

std::shared_ptr<DialogState> dialog_state(HWND dialog)
{
    StateTable& table = state_table();
    std::scoped_lock lock(table.mutex);
    // operator[] inserts a null pointer for an unknown handle, and the check below fills it under
    // the same lock, so concurrent first callers get the same state.
    std::shared_ptr<DialogState>& state = table.states[dialog];
    if (!state) {
        state = std::make_shared<DialogState>();
        // A null font selects the system font, so new state starts with the system font's base
        // units.
        state->base_units = dialog_base_units(nullptr);
    }
    return state;
}

void forget_dialog_state(HWND dialog)
{
    std::shared_ptr<DialogState> state;
    {
        StateTable& table = state_table();
        std::scoped_lock lock(table.mutex);
        auto it = table.states.find(dialog);
        if (it == table.states.end())
            return;
        state = it->second;
        table.states.erase(it);
    }
    // Runs after the lock is released; the local shared_ptr keeps the erased state alive for it.
    if (state->owned_font)
        DeleteObject(state->owned_font);
}

void register_dialog_class()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA wc {};
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProcA;
        // Reserves the bytes that DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER index into.
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "#32770";
        RegisterClassA(&wc);
    });
}

HWND navigation_root(HWND dialog)
{
    HWND root = dialog;
    // Stops at the first window that is not a control-parent child, or when the parent is missing
    // or is the desktop; a top-level dialog returns itself.
    while ((style_of(root) & WS_CHILD) && (GetWindowLongA(root, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
        HWND parent = GetAncestor(root, GA_PARENT);
        if (!parent || parent == GetDesktopWindow())
            break;
        root = parent;
    }
    return root;
}

std::vector<HWND> dialog_controls(HWND dialog)
{
    std::vector<HWND> controls;
    collect_controls(dialog, controls);
    return controls;
}

LRESULT dialog_code(HWND control, const MSG* message)
{
    return SendMessageA(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message));
}

void focus_dialog_control(HWND dialog, HWND control)
{
    if (!control)
        return;
    const LRESULT code = dialog_code(control);
    SetFocus(control);
    // Start 0 and end -1 select the whole text.
    if (code & DLGC_HASSETSEL)
        SendMessageA(control, dialog_em_setsel, 0, -1);
    update_default_button(dialog, GetFocus());
}

void update_default_button(HWND dialog, HWND focus)
{
    HWND root = navigation_root(dialog);
    // A focus outside the navigation root leaves every button unchanged.
    if (focus && focus != root && !IsChild(root, focus))
        return;
    HWND wanted = nullptr;
    if (focus && focus != root && is_push_button(dialog_code(focus))) {
        wanted = focus;
    } else {
        const LRESULT def = SendMessageA(root, DM_GETDEFID, 0, 0);
        if (HIWORD(DWORD(def)) == DC_HASDEFID) {
            // The message carries 16 bits of the id.
            for (HWND control : dialog_controls(root))
                if (WORD(GetDlgCtrlID(control)) == LOWORD(DWORD(def))) {
                    wanted = control;
                    break;
                }
        }
    }
    // Only buttons whose default look disagrees with wanted are restyled; with wanted null, each
    // push button that looks default loses that look.
    for (HWND control : dialog_controls(root)) {
        const LRESULT code = dialog_code(control);
        if (!is_push_button(code))
            continue;
        const bool is_default = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (is_default != (control == wanted))
            set_button_default(control, control == wanted);
    }
}

} // namespace platform::user
