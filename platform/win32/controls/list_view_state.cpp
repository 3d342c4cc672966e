#include "platform/win32/controls/list_view_state.h"

#include <cstring>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/controls/tooltip.h"
#include "platform/win32/user/system_tables.h"

namespace platform::controls {

namespace {

// The buffer LVN_GETDISPINFO hands the parent; the answer is cut to one byte less.
constexpr int k_display_text_size = 1024;

/// Asks the parent for parts of an item (LVN_GETDISPINFO); `text` receives the answer's text
/// when LVIF_TEXT is asked.
LVITEMA ask_parent(HWND hwnd, const ListViewState& state, int item, int sub_item, UINT mask, UINT state_mask,
    std::string* text)
{
    // Only the terminator is preset: a sort asks once per row, and clearing the whole buffer
    // each time would cost more than the answer.
    char buffer[k_display_text_size];
    buffer[0] = '\0';
    NMLVDISPINFOA info {};
    info.item.mask = mask;
    info.item.iItem = item;
    info.item.iSubItem = sub_item;
    info.item.stateMask = state_mask;
    info.item.pszText = buffer;
    info.item.cchTextMax = k_display_text_size;
    info.item.iImage = I_IMAGENONE;
    info.item.lParam = item_param(state, item);
    notify(hwnd, LVN_GETDISPINFOA, info.hdr);
    if (text) {
        // The parent may write into the buffer or point pszText at its own text.
        const char* answer = info.item.pszText;
        if (answer == nullptr || answer == LPSTR_TEXTCALLBACKA)
            answer = "";
        text->assign(answer, strnlen(answer, k_display_text_size - 1));
    }
    info.item.pszText = nullptr;
    return info.item;
}

} // namespace

int item_count(const ListViewState& state) { return state.model.count(); }

UINT item_state(HWND hwnd, ListViewState& state, int item, UINT mask)
{
    if (!state.model.valid(item))
        return 0;
    UINT bits = state.model.state(item, mask);
    if (state.model.owner_data() && (mask & LVIS_STATEIMAGEMASK)) {
        const LVITEMA answer = ask_parent(hwnd, state, item, 0, LVIF_STATE, LVIS_STATEIMAGEMASK, nullptr);
        bits |= answer.state & LVIS_STATEIMAGEMASK & mask;
    }
    return bits;
}

std::string item_text(HWND hwnd, ListViewState& state, int item, int sub_item)
{
    if (!state.model.valid(item) || sub_item < 0)
        return {};
    if (!state.model.owner_data()) {
        const ListViewCell* cell = state.model.find_cell(item, sub_item);
        if (cell == nullptr) {
            // A callback item stores no texts: its parent answers for the sub-items never set as
            // well, so that a row of many columns is filled by one insert.
            if (!state.model.item(item).cells.front().text_callback)
                return {};
        } else if (!cell->text_callback) {
            return cell->text;
        }
    }
    std::string text;
    ask_parent(hwnd, state, item, sub_item, LVIF_TEXT, 0, &text);
    return text;
}

int item_image(HWND hwnd, ListViewState& state, int item, int sub_item)
{
    if (!state.model.valid(item) || sub_item < 0)
        return I_IMAGENONE;
    if (!state.model.owner_data()) {
        const ListViewCell* cell = state.model.find_cell(item, sub_item);
        if (cell == nullptr)
            return I_IMAGENONE;
        if (cell->image != I_IMAGECALLBACK)
            return cell->image;
    }
    return ask_parent(hwnd, state, item, sub_item, LVIF_IMAGE, 0, nullptr).iImage;
}

LPARAM item_param(const ListViewState& state, int item)
{
    if (state.model.owner_data() || !state.model.valid(item))
        return 0;
    return state.model.item(item).param;
}

COLORREF background_color(const ListViewState& state) { return state.bk_color.value_or(GetSysColor(COLOR_WINDOW)); }

COLORREF foreground_color(const ListViewState& state)
{
    return state.text_color.value_or(GetSysColor(COLOR_WINDOWTEXT));
}

COLORREF text_background_color(const ListViewState& state)
{
    return state.text_bk_color.value_or(background_color(state));
}

} // namespace platform::controls
