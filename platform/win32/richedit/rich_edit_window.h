#pragma once

// The "RichEdit20A" window: one RichTextDocument viewed through a ViewLayout, painted into its
// top-level's surface like any child window. The message handlers of the control (document
// messages, keys and mouse, clipboard) work on the state below and call the view services to
// bring the screen, the caret, the scroll bars and the parent's notifications up to date.

#include <array>
#include <optional>

#include "platform/win32/richedit/page_formatter.h"
#include "platform/win32/richedit/rich_text_document.h"
#include "platform/win32/richedit/richedit.h"
#include "platform/win32/richedit/view_layout.h"
#include "platform/win32/user/window.h"

struct IRichEditOleCallback;

namespace platform::richedit {

/// How the control chooses its wrap width (EM_SETTARGETDEVICE).
enum class WrapMode {
    Window, ///< at the format rectangle's width
    Fixed,  ///< at `target_width` twips, whatever the window is
    None,   ///< never
};

/// Everything one rich-edit window keeps. Fields are only ever added.
struct RichEditState {
    RichTextDocument document;
    ViewLayout layout;
    /// The layout is stale; it is brought up to date on demand, so a hidden control never lays
    /// out for its window's size.
    bool layout_dirty = true;
    /// The wrap width the layout was made for, in twips.
    LONG laid_out_width = -1;

    /// Scroll positions in pixels: how far the document's top left lies above and left of the
    /// format rectangle's top left.
    int scroll_x = 0;
    int scroll_y = 0;
    /// The format rectangle, kept as distances from the client rectangle's edges (left, top,
    /// right, bottom; positive means inside), so that it follows a resized window.
    RECT format_insets{};
    WrapMode wrap_mode = WrapMode::Window;
    LONG target_width = 0;  ///< twips, for WrapMode::Fixed
    HDC target_dc = nullptr; ///< only stored

    DWORD options = 0;    ///< ECO_* bits, unknown bits kept
    DWORD event_mask = 0; ///< ENM_* bits
    IRichEditOleCallback* ole_callback = nullptr;
    HFONT font = nullptr; ///< the font WM_SETFONT gave
    int dpi_x = 96; ///< the screen's LOGPIXELSX: one twip is dpi_x / 1440 pixels
    int dpi_y = 96;
    bool focused = false;
    int caret_height = 0;  ///< of the caret made at WM_SETFOCUS, 0 without one
    bool caret_shown = false;
    bool selection_hidden = false; ///< EM_HIDESELECTION
    bool want_vertical_bar = false;   ///< created with WS_VSCROLL: the bar shows when needed
    bool want_horizontal_bar = false; ///< created with WS_HSCROLL

    /// Mouse and keyboard tracking.
    LONG anchor = 0;                   ///< the end of the selection that stays while it is extended
    std::optional<double> goal_x;      ///< twips from the format rectangle's left that Up/Down keep
    bool dragging = false;             ///< a selection drag holds the capture
    bool word_drag = false;            ///< the drag extends by whole words
    CHARRANGE drag_word{0, 0};         ///< the word the drag started in
    int resize_handle = -1;            ///< the picture handle being dragged (0..7), -1 for none
    POINT resize_origin{0, 0};         ///< where the handle drag started, in client pixels
    RECT resize_frame{};               ///< the picture's frame when the handle drag started
    int wheel_remainder = 0;           ///< WM_MOUSEWHEEL delta short of a notch

    /// What the parent last heard, so that notifications go out only on change.
    CHARRANGE reported_selection{0, 0};
    int reported_scroll_x = 0;
    int reported_scroll_y = 0;
    /// How deep the window procedure is nested; notifications wait until the outermost message
    /// is answered, so a message sends each at most once.
    int message_depth = 0;
    /// Set while the view is being refreshed: a scroll bar appearing resizes the client area.
    bool in_refresh = false;
    /// Cutting the document into pages (EM_FORMATRANGE, then EM_DISPLAYBAND), until a
    /// EM_FORMATRANGE without a range.
    PageFormatter pages;
};

/// The state of a rich-edit window; null for any other window and after WM_NCDESTROY.
RichEditState* rich_edit_state(HWND hwnd);

/// After any change of the document or the selection: lays out again what changed, updates the
/// scroll bars, keeps the caret in view under ECO_AUTOVSCROLL, moves the caret and invalidates.
/// EN_SELCHANGE (when the selection moved) and EN_HSCROLL/EN_VSCROLL (when a scroll position
/// moved) go to the parent once the current message is answered, as the event mask allows.
void rich_edit_changed(HWND hwnd, RichEditState& state);

/// The position nearest to a client point, as a click places the caret.
LONG rich_edit_hit(HWND hwnd, RichEditState& state, POINT client);
/// The client point where a caret before `position` stands (its top).
POINT rich_edit_point(HWND hwnd, RichEditState& state, LONG position);
/// The height in pixels of the line holding `position`.
int rich_edit_line_height_at(HWND hwnd, RichEditState& state, LONG position);

/// Scrolls so that the document's point (x, y), in pixels from its top left, lies at the format
/// rectangle's top left; clamped to the scroll ranges. Repaints, moves the caret and the bars.
void rich_edit_scroll_to(HWND hwnd, RichEditState& state, int x, int y);
/// Scrolls by whole lines (negative: up), as the bar's arrows and the wheel do.
void rich_edit_scroll_lines(HWND hwnd, RichEditState& state, int lines);
/// Scrolls the least that brings the caret (the selection's active end) into view.
void rich_edit_scroll_caret(HWND hwnd, RichEditState& state);

/// The format rectangle in client pixels.
RECT rich_edit_format_rect(HWND hwnd, const RichEditState& state);
/// The frame of the selected picture in client pixels, when the selection is exactly one
/// picture or object.
std::optional<RECT> rich_edit_picture_frame(HWND hwnd, RichEditState& state);
/// The eight resize handles of a picture frame: corners clockwise from the top left
/// (0 top left, 2 top right, 4 bottom right, 6 bottom left) with the edge middles between them.
std::array<RECT, 8> rich_edit_picture_handles(const RECT& frame);

/// Registers "RichEdit20A" and its alias "RICHEDIT"; may be called again.
void register_rich_edit_class();

} // namespace platform::richedit
