#include <algorithm>

#include "platform/win32/user/message_box.h"

namespace platform::user {

std::vector<int> message_box_buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

int message_box_result(UINT type, int host_answer)
{
    const std::vector<int> buttons = message_box_buttons(type);
    if (buttons.empty())
        return 0;
    if (std::find(buttons.begin(), buttons.end(), host_answer) != buttons.end())
        return host_answer;
    // Closing the box is its Cancel; a box with OK alone closes with OK, and one that cannot be
    // cancelled gives its default button.
    if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end())
        return IDCANCEL;
    const size_t default_button = (type & MB_DEFMASK) >> 8;
    return buttons[default_button < buttons.size() ? default_button : 0];
}

} // namespace platform::user
