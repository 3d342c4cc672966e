/*
 * Registers the library's control classes as process-wide global classes from one table, where
 * each row pairs a class name with its window procedure, class style and cursor.
 * register_standard_classes walks the table under a function-local mutex and skips every name
 * GetClassInfoA already finds. Repeated or concurrent calls therefore register each class at most
 * once. Every class reserves state_bytes of window extra bytes.
 */
#include "platform/win32/controls/standard_classes.h"

#include <mutex>

#include "platform/win32/controls/button.h"
#include "platform/win32/controls/combo_box.h"
#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/edit.h"
#include "platform/win32/controls/header.h"
#include "platform/win32/controls/list_box.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/progress.h"
#include "platform/win32/controls/rebar.h"
#include "platform/win32/controls/scroll_bar.h"
#include "platform/win32/controls/static_control.h"
#include "platform/win32/controls/status_bar.h"
#include "platform/win32/controls/tab_control.h"
#include "platform/win32/controls/toolbar.h"
#include "platform/win32/controls/tooltip.h"
#include "platform/win32/user/cursors.h"

namespace platform::controls {

namespace {

// One table row; cursor is a predefined cursor id, loaded with a null instance.
struct StandardClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    LPCSTR cursor;
};

// Class styles as Windows gives them: CS_DBLCLKS only where double clicks mean something.
const StandardClass k_classes[] = {
    { WC_BUTTONA, button_proc, CS_DBLCLKS, IDC_ARROW },
    { WC_STATICA, static_proc, 0, IDC_ARROW },
    { WC_EDITA, edit_proc, 0, IDC_IBEAM },
    { WC_LISTBOXA, list_box_proc, CS_DBLCLKS, IDC_ARROW },
    { WC_COMBOBOXA, combo_box_proc, CS_DBLCLKS, IDC_ARROW },
    { combo_list_box_class, list_box_proc, CS_DBLCLKS, IDC_ARROW },
    { WC_SCROLLBARA, scroll_bar_proc, 0, IDC_ARROW },
    { PROGRESS_CLASSA, progress_proc, 0, IDC_ARROW },
    { WC_HEADERA, header_proc, CS_DBLCLKS, IDC_ARROW },
    { WC_LISTVIEWA, list_view_proc, CS_DBLCLKS, IDC_ARROW },
    { WC_TABCONTROLA, tab_control_proc, 0, IDC_ARROW },
    { STATUSCLASSNAMEA, status_bar_proc, 0, IDC_ARROW },
    { TOOLTIPS_CLASSA, tooltip_proc, 0, IDC_ARROW },
    { TOOLBARCLASSNAMEA, toolbar_proc, 0, IDC_ARROW },
    { REBARCLASSNAMEA, rebar_proc, 0, IDC_ARROW },
};

} // namespace

void register_standard_classes()
{
    // A function-local static is initialised once even under concurrent first calls; the lock
    // makes the lookup and the registration one step.
    static std::mutex mutex;
    std::scoped_lock lock(mutex);
    for (const StandardClass& entry : k_classes) {
        WNDCLASSA existing {};
        // A class that is already registered, by an earlier call or by anyone else, is left as it
        // is.
        if (GetClassInfoA(nullptr, entry.name, &existing))
            continue;
        WNDCLASSA window_class {};
        // CS_GLOBALCLASS lets any module in the process create the class by name, for example from
        // a dialog template loaded from another instance.
        window_class.style = entry.style | CS_GLOBALCLASS;
        window_class.lpfnWndProc = entry.proc;
        window_class.cbWndExtra = state_bytes;
        window_class.hCursor = LoadCursorA(nullptr, entry.cursor);
        window_class.lpszClassName = entry.name;
        // The result is not checked; a class that failed to register is not found by the next
        // call's lookup, so that call tries it again.
        RegisterClassA(&window_class);
    }
}

} // namespace platform::controls
