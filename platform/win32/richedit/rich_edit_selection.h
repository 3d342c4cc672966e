#pragma once

// The selection as keys and the mouse change it: an anchor that stays while the other end moves,
// and the picture a selection may consist of.

#include "platform/win32/richedit/rich_text_document.h"

namespace platform::richedit {

struct RichEditState;

/// Selects between the anchor and the moving end, in either order, and keeps the anchor.
void select_span(RichEditState& state, LONG anchor, LONG active);
/// Extending keeps the selection's anchor and moves its other end to `position`; otherwise the
/// caret goes to `position`.
void move_selection_to(RichEditState& state, LONG position, bool extend);

/// The embedded object standing at a position, if that character is one.
ObjectPtr object_at(const RichTextDocument& document, LONG position);
/// The selection when it is exactly one picture that its handles may resize; valid until the
/// document changes.
const Picture* selected_resizable_picture(const RichEditState& state);

} // namespace platform::richedit
