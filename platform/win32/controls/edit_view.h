#pragma once

// What the parts of the "Edit" window procedure share: the state behind the window, and the view
// of the model in the window (formatting rectangle, lines on screen, scrolling, caret).

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/controls/control_metrics.h"
#include "platform/win32/controls/edit_model.h"
#include "platform/win32/user/window.h"

namespace platform::controls {

struct EditState {
    EditModel model;
    HFONT font = nullptr;
    bool focused = false;
    bool selecting = false; ///< a mouse drag is selecting and we hold the capture
    POINT drag_point {};    ///< where the pointer of that drag is, client coordinates
    /// The word a double click selected; a drag that starts there selects whole words.
    std::optional<std::pair<std::size_t, std::size_t>> drag_word;
    /// The class has no CS_DBLCLKS, so the field tells a double click from two presses itself.
    std::optional<DWORD> last_press_time;
    POINT last_press {};
    bool modified = false;
    int scroll_x = 0;       ///< pixels of text scrolled out at the left
    std::size_t top_line = 0;
    int wheel_delta = 0;    ///< wheel movement not yet turned into whole lines
    int left_margin = metrics::scaled(metrics::edit_margin);
    int right_margin = metrics::scaled(metrics::edit_margin);
    std::optional<RECT> formatting; ///< EM_SETRECT on a multi-line field, until the next resize
    char password_char = '*';
    int layout_width = -1;  ///< the wrap width the model was last laid out with
};

EditState* edit_state(HWND hwnd);
DWORD edit_style(HWND hwnd);
bool is_multiline(HWND hwnd);
bool is_read_only(HWND hwnd);
/// Password characters are drawn on single-line fields only.
bool shows_password(HWND hwnd);

/// The text of a line as drawn: its bytes, or password characters.
std::string shown_line(HWND hwnd, const EditState& s, const EditLine& line);
/// The model measures with this: the field's font, password characters where they are shown.
MeasureText edit_measure(HWND hwnd);
/// The font's average character width: a sideways scroll step and the unit of the tab stops.
int average_char_width(const EditState& s);
/// Brings the model's wrap width and tab stops in line with the style, the font and the
/// formatting rectangle.
void update_layout(HWND hwnd, EditState& s);

int line_height(const EditState& s);
/// The rectangle the text is laid out in, client coordinates; one line high on a single line.
RECT formatting_rect(HWND hwnd, const EditState& s);
/// Whole lines that fit the formatting rectangle (at least one).
std::size_t visible_lines(HWND hwnd, const EditState& s);
/// Where a line's x = 0 is drawn: left-aligned text scrolls; centred and right-aligned lines that
/// fit are placed inside the rectangle.
int line_origin(HWND hwnd, const EditState& s, std::size_t line);
/// The top left of the caret at a position, client coordinates.
POINT point_of(HWND hwnd, const EditState& s, std::size_t position);
std::size_t position_from_point(HWND hwnd, const EditState& s, POINT client);

/// Scrolls so that the caret shows: by lines, and sideways by a third of the width at a time.
void scroll_to_caret(HWND hwnd, EditState& s);
/// Scrolls by lines and pixels as EM_LINESCROLL and the scroll bars do; false when nothing moved.
bool scroll_by(HWND hwnd, EditState& s, long long lines, int pixels);
void update_scroll_bars(HWND hwnd, const EditState& s);
void place_caret(HWND hwnd, const EditState& s);
/// After the caret moved or the text changed: scroll to the caret, repaint, move the caret.
void refresh(HWND hwnd);

enum class ChangeSource { User, Program };
/// The text changed: the window record follows, the field shows it, and the parent hears
/// EN_UPDATE then EN_CHANGE (a program's WM_SETTEXT notifies only on single-line fields). The
/// parent may change the text again from there.
void changed(HWND hwnd, ChangeSource source);

/// Typed or pasted text replaces the selection within the limit (EN_MAXTEXT when cut). Text that
/// would run past the width of a single line without ES_AUTOHSCROLL, or past the last visible
/// line of a multi-line field without ES_AUTOVSCROLL, is refused with a beep and EN_MAXTEXT.
void insert_user_text(HWND hwnd, const std::string& text, bool typing);
/// Backspace and Delete.
void delete_at_caret(HWND hwnd, bool backward);
/// WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR and WM_UNDO.
bool copy_selection(HWND hwnd);
void cut_selection(HWND hwnd);
void paste_clipboard(HWND hwnd);
void clear_selection(HWND hwnd);
bool undo(HWND hwnd);

void on_char(HWND hwnd, WPARAM wParam);
void on_key_down(HWND hwnd, WPARAM key);
/// WM_GETDLGCODE: multi-line fields want every key but Tab, Esc and (without ES_WANTRETURN)
/// Enter, which stay the dialog's.
LRESULT dialog_code(HWND hwnd, const MSG* message);

void on_button_down(HWND hwnd, LPARAM lParam);
/// Selects the word under the pointer; dragging on extends the selection by whole words.
void on_double_click(HWND hwnd, LPARAM lParam);
void on_mouse_move(HWND hwnd, LPARAM lParam);
void on_autoscroll_timer(HWND hwnd);
/// Ends a drag: on release, on a capture change and on WM_CANCELMODE.
void end_selecting(HWND hwnd);
/// The drag's timer id.
inline constexpr UINT_PTR autoscroll_timer = 1;

void paint(HWND hwnd, HDC hdc);

/// The line queries (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH, EM_LINEFROMCHAR, EM_GETLINE,
/// EM_GETFIRSTVISIBLELINE, EM_POSFROMCHAR, EM_CHARFROMPOS) and scrolling (EM_LINESCROLL,
/// EM_SCROLL, WM_VSCROLL, WM_HSCROLL, WM_MOUSEWHEEL).
LRESULT line_message(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT scroll_message(HWND hwnd, EditState& s, UINT message, WPARAM wParam, LPARAM lParam);

/// WM_CONTEXTMENU: Undo, Cut, Copy, Paste, Delete and Select all, the ones that do not apply
/// greyed.
void show_context_menu(HWND hwnd, LPARAM lParam);

} // namespace platform::controls
