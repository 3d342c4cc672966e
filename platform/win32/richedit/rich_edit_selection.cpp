/*
 * Keeps the selection as two document positions plus an anchor in the state, and finds the
 * embedded object under a position. select_span orders the ends before handing them to the
 * document and records the anchor. move_selection_to works out the anchor from the active end
 * before it extends. selected_resizable_picture builds on object_at and accepts only a
 * one-character selection.
 */
#include "platform/win32/richedit/rich_edit_selection.h"

#include <algorithm>

#include "platform/win32/richedit/rich_edit_view.h"
#include "platform/win32/richedit/rich_edit_window.h"

namespace platform::richedit {

void select_span(RichEditState& state, LONG anchor, LONG active)
{
    state.document.set_selection(std::min(anchor, active), std::max(anchor, active));
    const CHARRANGE selection = state.document.selection();
    // If the document keeps a range other than the one asked for, the anchor is clamped into it:
    // anchor 50 with a kept range of 0..40 becomes 40.
    state.anchor = std::clamp(anchor, selection.cpMin, selection.cpMax);
}

void move_selection_to(RichEditState& state, LONG position, bool extend)
{
    if (!extend) {
        select_span(state, position, position);
        return;
    }
    const CHARRANGE selection = state.document.selection();
    // The fixed end is the one that is not active: for 10..20 with the active end at 10, the
    // anchor is 20.
    const LONG anchor = rich_edit_active_end(state) == selection.cpMin ? selection.cpMax : selection.cpMin;
    select_span(state, anchor, position);
}

ObjectPtr object_at(const RichTextDocument& document, LONG position)
{
    if (position < 0 || position >= document.length())
        return nullptr;
    const std::size_t index = document.paragraph_index_at(position);
    const Paragraph& paragraph = document.paragraphs()[index];
    const auto offset = static_cast<std::size_t>(position - document.paragraph_start(index));
    std::size_t run_start = 0;
    for (const Run& run : paragraph.runs) {
        if (offset < run_start + run.length)
            return run.object;
        run_start += run.length;
    }
    return nullptr;
}

const Picture* selected_resizable_picture(const RichEditState& state)
{
    const CHARRANGE selection = state.document.selection();
    if (selection.cpMax != selection.cpMin + 1)
        return nullptr;
    const ObjectPtr object = object_at(state.document, selection.cpMin);
    if (object == nullptr || !object->kept_group.empty() || (object->picture.reo_flags & REO_RESIZABLE) == 0)
        return nullptr;
    return &object->picture;
}

} // namespace platform::richedit
