/*
 * Applies selection and state changes to a list view and sends the LVN_ITEMCHANGED and
 * LVN_ODSTATECHANGED notifications they cause. Each action records the touched items' states in a
 * StateBatch, changes the model, and collects the differences as Pending entries while
 * invalidating the changed rows. Only then does send deliver them. A parent's handler therefore
 * sees the model fully updated, and a window destroyed midway stops the rest. Owner-data lists
 * report ranges with one LVN_ODSTATECHANGED or with an LVN_ITEMCHANGED whose item is -1, instead
 * of walking every item.
 */
#include "platform/win32/controls/list_view_notify.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/win32/controls/control_support.h"
#include "platform/win32/controls/list_view.h"
#include "platform/win32/user/painting.h"

namespace platform::controls {

namespace {

constexpr UINT k_selection_bits = LVIS_SELECTED | LVIS_FOCUSED;
// A mask covering every state bit, used to read whole states for comparison.
constexpr UINT k_every_bit = 0xFFFF;

bool single_selection(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & LVS_SINGLESEL) != 0; }

/// One notification still to send. Everything is copied out of the state first, because a
/// parent may destroy the list inside any of them.
struct Pending {
    UINT code;
    int item;
    int to; ///< LVN_ODSTATECHANGED's last item
    UINT old_state;
    UINT new_state;
    LPARAM param;
};

void send(HWND hwnd, const std::vector<Pending>& pending)
{
    for (const Pending& p : pending) {
        // A parent's handler may have destroyed the list; the remaining notifications are dropped.
        if (!IsWindow(hwnd))
            return;
        if (p.code == LVN_ODSTATECHANGED) {
            NMLVODSTATECHANGE range {};
            range.iFrom = p.item;
            range.iTo = p.to;
            range.uNewState = p.new_state;
            range.uOldState = p.old_state;
            notify(hwnd, LVN_ODSTATECHANGED, range.hdr);
        } else {
            notify_list(hwnd, p.code, p.item, 0, LVIF_STATE, p.old_state, p.new_state, p.param);
        }
    }
}

/// Collects the items an action touches with their states before it, then, once the model has
/// changed, orders their notifications: items that only lose bits first, then items gaining,
/// the newly focused one last.
class StateBatch {
public:
    StateBatch(HWND hwnd, ListViewState& state) : m_hwnd(hwnd), m_state(state) { }

    void touch(int item)
    {
        // try_emplace keeps the first recorded state, so touching an item twice is harmless.
        // Invalid items such as a focus of -1 are ignored.
        if (m_state.model.valid(item))
            m_before.try_emplace(item, m_state.model.state(item, k_every_bit));
    }

    /// Appends the notifications of every touched item that changed.
    void collect(std::vector<Pending>& pending)
    {
        std::vector<Pending> losing;
        std::vector<Pending> gaining;
        const int focus = m_state.model.focus();
        // std::map iterates in ascending item order, so notifications within each group go from
        // low to high.
        for (auto [item, before] : m_before) {
            const UINT after = m_state.model.state(item, k_every_bit);
            if (after == before)
                continue;
            invalidate_item(m_hwnd, m_state, item);
            // An item that gains any bit goes to the gaining group even if it also lost some. Only
            // items that purely lose bits go to the losing group.
            Pending entry { LVN_ITEMCHANGED, item, item, before, after, item_param(m_state, item) };
            (after & ~before ? gaining : losing).push_back(entry);
        }
        // stable_partition moves the newly focused item to the end and keeps the others in order.
        std::stable_partition(gaining.begin(), gaining.end(), [focus](const Pending& p) { return p.item != focus; });
        pending.insert(pending.end(), losing.begin(), losing.end());
        pending.insert(pending.end(), gaining.begin(), gaining.end());
    }

private:
    HWND m_hwnd;
    ListViewState& m_state;
    std::map<int, UINT> m_before;
};

/// Touches every selected item outside [first, last]; O(selected items), never all items.
void touch_selected_outside(StateBatch& batch, const ListViewSelection& selection, int first, int last)
{
    // Walks only the selected runs, so the cost follows the number selected, not the item count.
    for (auto [run_first, run_last] : selection.runs()) {
        for (int item = run_first; item <= run_last; ++item) {
            if (item < first || item > last)
                batch.touch(item);
        }
    }
}

bool selected_outside(const ListViewSelection& selection, int first, int last)
{
    // With an empty range, any selection at all lies outside it.
    if (last < first)
        return !selection.empty();
    // The range has something outside it if the lowest selected item is below `first`, or any item
    // is selected after `last`.
    const int below = selection.next_from(0);
    return (below >= 0 && below < first) || selection.next_from(last + 1) >= 0;
}

void change_stored(HWND hwnd, ListViewState& state, const SelectionChange& change, int first, int last,
    std::vector<Pending>& pending)
{
    ListViewModel& model = state.model;
    StateBatch batch(hwnd, state);
    // Items are touched before the model changes, so the batch records their old states.
    if (change.clear_others)
        touch_selected_outside(batch, model.selection(), first, last);
    for (int item = first; item <= last; ++item)
        batch.touch(item);
    if (change.set_focus) {
        batch.touch(model.focus());
        batch.touch(change.focus);
    }
    if (change.clear_others) {
        // When the list is empty, `last` is -1 and the second removal starts at 0, which clears
        // every selected index.
        model.selection().remove(0, first - 1);
        model.selection().remove(std::max(last + 1, 0), model.count());
    }
    model.selection().add(first, last);
    if (change.set_focus)
        model.set_focus_index(model.valid(change.focus) ? change.focus : -1);
    batch.collect(pending);
}

void change_owner_data(HWND hwnd, ListViewState& state, const SelectionChange& change, int first, int last,
    std::vector<Pending>& pending)
{
    ListViewModel& model = state.model;
    // Owner data clears the other items in one step and reports it as a single LVN_ITEMCHANGED for
    // item -1, going from selected to unselected.
    if (change.clear_others && selected_outside(model.selection(), first, last)) {
        if (last < first) {
            model.selection().clear();
        } else {
            model.selection().remove(0, first - 1);
            model.selection().remove(last + 1, model.count());
        }
        invalidate_all(hwnd, state);
        pending.push_back({ LVN_ITEMCHANGED, -1, -1, LVIS_SELECTED, 0, 0 });
    }
    StateBatch batch(hwnd, state);
    if (change.set_focus) {
        batch.touch(model.focus());
        batch.touch(change.focus);
    }
    bool range_changed = false;
    // A single item is tracked per item through the batch. A longer range is judged only by
    // whether the selected count grew.
    if (first == last) {
        batch.touch(first);
    } else if (first < last) {
        const int count_before = model.selection().count();
        model.selection().add(first, last);
        // A range that was already fully selected sends no LVN_ODSTATECHANGED.
        range_changed = model.selection().count() > count_before;
    }
    // The single item is added after it was touched, so the batch sees its old state.
    if (first == last)
        model.selection().add(first, last);
    if (change.set_focus)
        model.set_focus_index(model.valid(change.focus) ? change.focus : -1);
    // The old focus losing goes first, the range next, the newly focused item last.
    std::vector<Pending> items;
    batch.collect(items);
    // collect puts losing entries before gaining ones, so the first gaining entry is where the
    // range notification is inserted.
    auto gaining = std::find_if(items.begin(), items.end(), [](const Pending& p) { return (p.new_state & ~p.old_state) != 0; });
    pending.insert(pending.end(), items.begin(), gaining);
    if (range_changed) {
        invalidate_all(hwnd, state);
        pending.push_back({ LVN_ODSTATECHANGED, first, last, 0, LVIS_SELECTED, 0 });
    }
    pending.insert(pending.end(), gaining, items.end());
}

} // namespace

LRESULT notify_list(HWND hwnd, UINT code, int item, int sub_item, UINT changed, UINT old_state, UINT new_state,
    LPARAM param)
{
    NMLISTVIEW info {};
    info.iItem = item;
    info.iSubItem = sub_item;
    info.uChanged = changed;
    info.uOldState = old_state;
    info.uNewState = new_state;
    info.lParam = param;
    return notify(hwnd, code, info.hdr);
}

void notify_item_changed(HWND hwnd, ListViewState& state, int item, UINT changed)
{
    // Old and new state are the same here; `changed` alone tells the parent what changed.
    invalidate_item(hwnd, state, item);
    const UINT bits = state.model.state(item, k_every_bit);
    notify_list(hwnd, LVN_ITEMCHANGED, item, 0, changed, bits, bits, item_param(state, item));
}

void change_selection(HWND hwnd, ListViewState& state, const SelectionChange& change)
{
    const int count = state.model.count();
    // The range is clamped to existing items. Example: with 5 items, 3..10 becomes 3..4; with 0
    // items, `last` is -1 and the range is empty.
    int first = std::max(change.first, 0);
    int last = std::min(change.last, count - 1);
    // A single-selection list narrows a range to one item: the focus target if it lies inside the
    // range, otherwise the range's last item. Example: 2..6 with focus 4 gives 4; with focus 9 it
    // gives 6.
    if (single_selection(hwnd) && last > first)
        first = last = (change.set_focus && change.focus >= first && change.focus <= last) ? change.focus : last;
    std::vector<Pending> pending;
    if (state.model.owner_data())
        change_owner_data(hwnd, state, change, first, last, pending);
    else
        change_stored(hwnd, state, change, first, last, pending);
    send(hwnd, pending);
}

BOOL set_item_state(HWND hwnd, ListViewState& state, int item, UINT bits, UINT mask)
{
    ListViewModel& model = state.model;
    // Owner-data items keep only selection and focus, so other bits are dropped.
    if (model.owner_data())
        mask &= k_selection_bits;
    std::vector<Pending> pending;
    // An item of 0 or more changes that one item; a negative item applies the change to every
    // item.
    if (item >= 0) {
        if (!model.valid(item))
            return FALSE;
        StateBatch batch(hwnd, state);
        batch.touch(item);
        const bool focusing = (mask & bits & LVIS_FOCUSED) != 0;
        const bool selecting = (mask & bits & LVIS_SELECTED) != 0;
        if (focusing)
            batch.touch(model.focus());
        // In a single-selection list, the other selected items are touched before the selection is
        // cleared, so their loss is reported.
        if (selecting && single_selection(hwnd))
            touch_selected_outside(batch, model.selection(), item, item);
        if (selecting && single_selection(hwnd))
            model.selection().clear();
        model.set_state(item, bits, mask);
        batch.collect(pending);
        send(hwnd, pending);
        return TRUE;
    }
    // Every item. Focusing "every item" means nothing; the other bits apply to all.
    const UINT all_mask = mask & ~(bits & LVIS_FOCUSED);
    if (model.owner_data()) {
        const int before_selected = model.selection().count();
        const int before_focus = model.focus();
        if (all_mask & LVIS_SELECTED) {
            if (bits & LVIS_SELECTED)
                model.selection().add(0, model.count() - 1);
            else
                model.selection().clear();
        }
        if ((all_mask & LVIS_FOCUSED) && !(bits & LVIS_FOCUSED))
            model.set_focus_index(-1);
        if (model.selection().count() != before_selected || model.focus() != before_focus) {
            invalidate_all(hwnd, state);
            // One notification for item -1 stands for all items: its old state holds the masked
            // bits being cleared, and its new state the masked bits being set.
            pending.push_back({ LVN_ITEMCHANGED, -1, -1, all_mask & ~bits, all_mask & bits, 0 });
        }
        send(hwnd, pending);
        return TRUE;
    }
    StateBatch batch(hwnd, state);
    // Changing bits stored per item requires touching every item, which costs O(count).
    if (all_mask & ~k_selection_bits) {
        for (int i = 0; i < model.count(); ++i)
            batch.touch(i);
    } else {
        if (all_mask & LVIS_SELECTED) {
            if (bits & LVIS_SELECTED) {
                // Selecting all touches only the items not yet selected.
                for (int i = 0; i < model.count(); ++i) {
                    if (!model.selection().contains(i))
                        batch.touch(i);
                }
            } else {
                touch_selected_outside(batch, model.selection(), 0, -1);
            }
        }
        if (all_mask & LVIS_FOCUSED)
            batch.touch(model.focus());
    }
    for (int i = 0; i < model.count(); ++i) {
        if (all_mask & ~k_selection_bits)
            model.set_state(i, bits, all_mask);
    }
    if (all_mask & LVIS_SELECTED) {
        if (bits & LVIS_SELECTED)
            model.selection().add(0, model.count() - 1);
        else
            model.selection().clear();
    }
    // Focus can only remain in all_mask when it is being cleared.
    if (all_mask & LVIS_FOCUSED)
        model.set_focus_index(-1);
    batch.collect(pending);
    send(hwnd, pending);
    return TRUE;
}

void invalidate_item(HWND hwnd, ListViewState& state, int item)
{
    // With redraw turned off, nothing is invalidated.
    if (!state.redraw)
        return;
    RECT rect {};
    // Before the first layout nothing is on screen yet, and measuring now would ask the parent
    // for the row height too early.
    if (!state.layout.measured || !item_rect(hwnd, state, item, LVIR_BOUNDS, rect)) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    InvalidateRect(hwnd, &rect, TRUE);
}

void invalidate_all(HWND hwnd, ListViewState& state)
{
    if (state.redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace platform::controls
