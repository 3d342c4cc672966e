#pragma once

// The desktop host's translations between what X11 and GTK report and what the window layer
// expects; kept apart from GTK so that they can be checked without a display.

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace platform::host {

/// The XKB repeat delay and interval (milliseconds) in SystemParametersInfo's units.
KeyboardRepeat keyboard_repeat_from_xkb(unsigned int delay_ms, unsigned int interval_ms);

/// Turns smooth scroll deltas (one unit per wheel notch, positive down or right) into whole
/// notches of 120, keeping the remainder for the next event.
class ScrollAccumulator {
public:
    /// Returns the whole notches reached so far, in the layer's sign: positive up or right.
    int add(double delta, bool horizontal);

private:
    double m_vertical = 0;
    double m_horizontal = 0;
};

/// Whether a file name matches one of the patterns ("*.txt", "*.*", "Notes?.doc") ignoring case.
bool matches_file_patterns(std::string_view name, const std::vector<std::string>& patterns);

/// The buttons of a message box, in the order shown, with the ID* value each one answers.
struct MessageBoxLayout {
    enum class Icon { None, Error, Question, Warning, Information };
    enum class Label { Ok, Cancel, Abort, Retry, Ignore, Yes, No, TryAgain, Continue };
    struct Button {
        Label label;
        int result;
    };
    std::vector<Button> buttons;
    int default_result = 0;
    /// What closing the box answers; 0 when the box cannot be closed without a button.
    int close_result = 0;
    Icon icon = Icon::None;
};

/// Lays out a message box from its MB_* style.
MessageBoxLayout message_box_layout(unsigned int style);

} // namespace platform::host
