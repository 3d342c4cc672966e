#include "platform/win32/user/message_box.h"

#include <memory>
#include <optional>

#include "platform/win32/base/codepage.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/user/host_modal.h"

namespace platform::user {

int show_message_box(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    host::MessageBoxRequest request;
    request.text = text;
    request.caption = caption;
    request.style = type;
    // The answer outlives this call when a WM_QUIT ends the loop before the host answers.
    auto answer = std::make_shared<std::optional<int>>();
    run_host_modal(
        owner,
        [&request, answer](host::Host& host, host::NativeWindow native) {
            host.start_message_box(native, request, [answer](host::MessageBoxResult result) { *answer = result; });
        },
        [answer] { return answer->has_value(); }, "MessageBoxA");
    return message_box_result(type, answer->value_or(0));
}

} // namespace platform::user

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    using namespace platform;
    if (user::message_box_buttons(uType).empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    // The German system's caption for a box without one.
    const std::string caption = lpCaption != nullptr ? base::ansi_to_utf8(lpCaption) : std::string("Fehler");
    return user::show_message_box(hWnd, base::ansi_to_utf8(lpText != nullptr ? lpText : ""), caption, uType);
}
