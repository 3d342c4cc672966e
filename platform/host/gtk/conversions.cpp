/*
 * Turns host input and requests into the values the window layer uses, without any state beyond
 * ScrollAccumulator's two sums. The helpers map XKB keyboard repeat to small delay and speed
 * scales, and add smooth scroll deltas up into wheel units of 120 per whole notch. They also match
 * file names against dialog patterns without regard to case, and split a message-box style into
 * buttons, results, a default and an icon.
 */
#include "platform/host/gtk/conversions.h"

#include <algorithm>
#include <cmath>
#include <fnmatch.h>
#include <string>

namespace platform::host {

namespace {

// The message-box style and answer values as the window layer passes them through.
constexpr unsigned int type_mask = 0x0F;
// The style word holds the button set in bits 0-3, the icon in bits 4-7 and the default button's
// index in bits 8-11.
constexpr unsigned int icon_mask = 0xF0;
constexpr unsigned int default_mask = 0xF00;
constexpr unsigned int ok_cancel = 1;
constexpr unsigned int abort_retry_ignore = 2;
constexpr unsigned int yes_no_cancel = 3;
constexpr unsigned int yes_no = 4;
constexpr unsigned int retry_cancel = 5;
constexpr unsigned int cancel_try_continue = 6;
constexpr unsigned int icon_hand = 0x10;
constexpr unsigned int icon_question = 0x20;
constexpr unsigned int icon_exclamation = 0x30;
constexpr unsigned int icon_asterisk = 0x40;

constexpr int id_ok = 1;
constexpr int id_cancel = 2;
constexpr int id_abort = 3;
constexpr int id_retry = 4;
constexpr int id_ignore = 5;
constexpr int id_yes = 6;
constexpr int id_no = 7;
constexpr int id_try_again = 10;
constexpr int id_continue = 11;

int clamped_round(double value, int low, int high)
{
    // Rounds half away from zero before clamping.
    return std::clamp(static_cast<int>(std::lround(value)), low, high);
}

} // namespace

KeyboardRepeat keyboard_repeat_from_xkb(unsigned int delay_ms, unsigned int interval_ms)
{
    KeyboardRepeat repeat;
    // 250 ms maps to 0, 500 to 1 and 1000 to 3. For example, 660 ms gives 410 / 250 = 1.64, which
    // rounds to 2.
    repeat.delay = clamped_round((static_cast<double>(delay_ms) - 250.0) / 250.0, 0, 3);
    // A 400 ms interval is speed 0, 100 ms gives 300 / 12 = 25, and 30 ms gives 30.8, which rounds
    // to 31, the top of the range.
    repeat.speed = clamped_round((400.0 - static_cast<double>(interval_ms)) / 12.0, 0, 31);
    return repeat;
}

int ScrollAccumulator::add(double delta, bool horizontal)
{
    // The layer counts up and right as positive; smooth deltas count down and right.
    double& sum = horizontal ? m_horizontal : m_vertical;
    sum += horizontal ? delta : -delta;
    // trunc drops toward zero, so the kept remainder has the sum's sign. A sum of 2.7 returns 240
    // and keeps 0.7; -1.3 returns -120 and keeps -0.3.
    const double notches = std::trunc(sum);
    sum -= notches;
    return static_cast<int>(notches) * 120;
}

bool matches_file_patterns(std::string_view name, const std::vector<std::string>& patterns)
{
    const std::string text(name);
    for (const std::string& pattern : patterns) {
        // "*.*" means every file, also one without a dot, as on the system the patterns come from.
        if (pattern == "*.*" || pattern == "*")
            return true;
        // FNM_CASEFOLD makes "*.TXT" match "a.txt". An empty pattern list matches nothing.
        if (fnmatch(pattern.c_str(), text.c_str(), FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

MessageBoxLayout message_box_layout(unsigned int style)
{
    using Label = MessageBoxLayout::Label;
    using Icon = MessageBoxLayout::Icon;
    MessageBoxLayout layout;
    switch (style & type_mask) {
    case ok_cancel:
        layout.buttons = { { Label::Ok, id_ok }, { Label::Cancel, id_cancel } };
        // Layouts with a Cancel button answer a closed box with Cancel; Yes/No and
        // Abort/Retry/Ignore keep the layout's initial close_result.
        layout.close_result = id_cancel;
        break;
    case abort_retry_ignore:
        layout.buttons = { { Label::Abort, id_abort }, { Label::Retry, id_retry }, { Label::Ignore, id_ignore } };
        break;
    case yes_no_cancel:
        layout.buttons = { { Label::Yes, id_yes }, { Label::No, id_no }, { Label::Cancel, id_cancel } };
        layout.close_result = id_cancel;
        break;
    case yes_no:
        layout.buttons = { { Label::Yes, id_yes }, { Label::No, id_no } };
        break;
    case retry_cancel:
        layout.buttons = { { Label::Retry, id_retry }, { Label::Cancel, id_cancel } };
        layout.close_result = id_cancel;
        break;
    case cancel_try_continue:
        layout.buttons = { { Label::Cancel, id_cancel }, { Label::TryAgain, id_try_again }, { Label::Continue, id_continue } };
        layout.close_result = id_cancel;
        break;
    // Type 0 and the unknown types 7-15 give a single OK button.
    default:
        layout.buttons = { { Label::Ok, id_ok } };
        layout.close_result = id_ok;
        break;
    }
    // A default button beyond the last one falls back to the first.
    const std::size_t default_index = (style & default_mask) >> 8;
    // For example, style 0x103 (Yes/No/Cancel, index 1) defaults to id_no, while 0x204 (Yes/No,
    // index 2) falls back to id_yes.
    layout.default_result = layout.buttons[default_index < layout.buttons.size() ? default_index : 0].result;
    // Other icon bits leave the layout's initial icon.
    switch (style & icon_mask) {
    case icon_hand: layout.icon = Icon::Error; break;
    case icon_question: layout.icon = Icon::Question; break;
    case icon_exclamation: layout.icon = Icon::Warning; break;
    case icon_asterisk: layout.icon = Icon::Information; break;
    default: break;
    }
    return layout;
}

} // namespace platform::host
