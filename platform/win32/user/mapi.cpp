#include "platform/win32/user/mapi.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/win32/base/clock.h"
#include "platform/win32/base/codepage.h"
#include "platform/win32/base/files.h"
#include "platform/win32/base/path.h"
#include "platform/win32/base/shell.h"
#include "platform/win32/base/waits.h"
#include "platform/win32/user/input.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"

namespace platform::user {
namespace {

// The composer normally hands the mail over and ends at once; one that keeps running has its
// window up, and the program must not stay blocked behind it.
constexpr DWORD k_composer_wait_ms = 10000;
// How long one wait lasts before the messages are served again.
constexpr DWORD k_wait_slice_ms = 50;
// The longest address a mail system carries.
constexpr size_t k_max_address_bytes = 254;

bool is_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_address_char(char c)
{
    return is_letter_or_digit(c) || c == '.' || c == '_' || c == '+' || c == '-';
}

/// Whether the address can be handed to the composer as it stands: nothing in it can become an
/// option, a second address, a header or an attachment.
bool is_plain_address(std::string_view address)
{
    const size_t at = address.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 == address.size() || address.size() > k_max_address_bytes
        || !is_letter_or_digit(address.front()))
        return false;
    for (size_t i = 0; i < address.size(); ++i)
        if (i != at && !is_address_char(address[i]))
            return false;
    return true;
}

/// The address of a recipient without the address type "SMTP:".
std::string_view recipient_address(const MapiRecipDesc& recipient)
{
    std::string_view address = recipient.lpszAddress != nullptr && *recipient.lpszAddress != '\0'
        ? recipient.lpszAddress
        : (recipient.lpszName != nullptr ? recipient.lpszName : "");
    constexpr std::string_view smtp = "SMTP:";
    if (address.size() >= smtp.size() && platform::base::equal_no_case(address.substr(0, smtp.size()), smtp))
        address.remove_prefix(smtp.size());
    return address;
}

/// Whether the Windows-1252 byte is a control character: C0, DEL, and the five bytes the code
/// page leaves undefined, which stand for C1 controls.
bool is_control(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

/// A subject or body as the mail gets it: UTF-8, without control characters but line breaks and
/// Tab, every line break (CR LF, a lone CR or a lone LF) as CR LF, which is how a mail address
/// must carry them.
std::string mail_text(LPCSTR text)
{
    std::string kept;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\r' || c == '\n') {
            kept += "\r\n";
            if (c == '\r' && p[1] == '\n')
                ++p;
        } else if (!is_control(c) || c == '\t') {
            kept += *p;
        }
    }
    return platform::base::ansi_to_utf8(kept);
}

/// The bytes with every byte but letters, digits, "-._~" and those of `kept` as "%" and two
/// upper-case hex digits. Nothing is left that a shell's echo, the composer's option parser or
/// the address's own syntax ("?", "&", "=", ",", "%") could read as anything but text.
std::string percent_encoded(std::string_view bytes, std::string_view kept = {})
{
    constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : bytes) {
        if (is_letter_or_digit(c) || c == '-' || c == '.' || c == '_' || c == '~' || kept.find(c) != kept.npos) {
            encoded += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hex_digits[byte >> 4];
            encoded += hex_digits[byte & 0x0F];
        }
    }
    return encoded;
}

/// The message as one "mailto:" address: the plain addresses of the MAPI_TO recipients separated
/// by commas, then "subject=" and "body=" for the texts that are not empty. An address that is
/// not plain is left out, so the mail opens without that recipient.
std::string mailto_address(const MapiMessage& message)
{
    std::string address = "mailto:";
    bool first_recipient = true;
    for (ULONG i = 0; i < message.nRecipCount; ++i) {
        const MapiRecipDesc& recipient = message.lpRecips[i];
        const std::string_view plain = recipient_address(recipient);
        if (recipient.ulRecipClass != MAPI_TO || !is_plain_address(plain))
            continue;
        address += (first_recipient ? "" : ",") + percent_encoded(plain, "@");
        first_recipient = false;
    }
    const std::pair<const char*, LPCSTR> fields[] = {{"subject=", message.lpszSubject}, {"body=", message.lpszNoteText}};
    char separator = '?';
    for (const auto& [field, text] : fields) {
        const std::string value = mail_text(text);
        if (value.empty())
            continue;
        address += separator + std::string(field) + percent_encoded(value);
        separator = '&';
    }
    return address;
}

/// The absolute path of an existing regular file, or nullopt.
std::optional<std::string> attachment_path(LPCSTR path)
{
    if (path == nullptr || *path == '\0')
        return std::nullopt;
    std::optional<std::string> resolved = platform::base::resolve_path(path, platform::base::PathUse::Existing);
    struct stat info;
    if (!resolved || stat(resolved->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    if (resolved->front() == '/')
        return resolved;
    char* folder = getcwd(nullptr, 0);
    if (folder == nullptr)
        return std::nullopt;
    std::string absolute = std::string(folder) + "/" + *resolved;
    free(folder);
    return absolute;
}

/// What the composer's watcher reports; it outlives the call when the composer keeps running.
struct ComposerState {
    ComposerState() : ended_event(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~ComposerState() { CloseHandle(ended_event); }
    ComposerState(const ComposerState&) = delete;
    ComposerState& operator=(const ComposerState&) = delete;

    HANDLE ended_event;
    std::atomic<bool> ended {false};
    std::atomic<int> exit_code {0};
};

/// Serves the calling thread's messages until the composer ends or its time is up, on the
/// layer's clock. A WM_QUIT is posted again and ends the wait.
void wait_for_composer(const ComposerState& state)
{
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD waited = GetTickCount() - start;
        if (state.ended || waited >= k_composer_wait_ms)
            return;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(int(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        const DWORD slice = std::min(k_wait_slice_ms, k_composer_wait_ms - waited);
        // The composer runs in real time; a virtual clock moves on by the slice that passed
        // without it ending.
        if (MsgWaitForMultipleObjects(1, &state.ended_event, FALSE, slice, QS_ALLINPUT) == WAIT_TIMEOUT
            && window_host().virtual_clock())
            platform::base::advance_virtual_clock(slice);
    }
}

} // namespace
} // namespace platform::user

ULONG MAPISendMail(LHANDLE, ULONG_PTR ulUIParam, lpMapiMessage lpMessage, FLAGS, ULONG)
{
    using namespace platform::user;
    if (lpMessage == nullptr || (lpMessage->nFileCount != 0 && lpMessage->lpFiles == nullptr)
        || (lpMessage->nRecipCount != 0 && lpMessage->lpRecips == nullptr))
        return MAPI_E_FAILURE;
    std::vector<std::string> arguments = {"xdg-email"};
    for (ULONG i = 0; i < lpMessage->nFileCount; ++i) {
        std::optional<std::string> path = attachment_path(lpMessage->lpFiles[i].lpszPathName);
        if (!path)
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        // Without "--utf8" the composer converts a path from the locale's character set, and in
        // the C locale a path with an umlaut would be cut.
        if (i == 0)
            arguments.push_back("--utf8");
        arguments.push_back("--attach");
        arguments.push_back(std::move(*path));
    }
    // Every text goes inside the one address, which starts with "mailto:": no value can be taken
    // for an option or be emptied into one, and the composer needs no value of its own that a
    // shell might reinterpret.
    arguments.push_back(mailto_address(*lpMessage));
    const std::optional<std::string> composer = platform::base::find_program_on_path("xdg-email");
    if (!composer)
        return MAPI_E_FAILURE;

    auto state = std::make_shared<ComposerState>();
    if (state->ended_event == nullptr)
        return MAPI_E_FAILURE;
    const int error = platform::base::start_watched_program(*composer, std::move(arguments), [state](int exit_code) {
        state->exit_code = exit_code;
        state->ended = true;
        SetEvent(state->ended_event);
    });
    if (error != 0)
        return MAPI_E_FAILURE;

    // The compose window stands for a modal dialog of the caller's window, as the mail system's
    // own dialog would.
    const HWND owner = reinterpret_cast<HWND>(ulUIParam);
    const HWND top_level = owner != nullptr && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
    const bool disable = top_level != nullptr && IsWindowEnabled(top_level);
    if (disable)
        EnableWindow(top_level, FALSE);
    wait_for_composer(*state);
    if (disable && IsWindow(top_level))
        EnableWindow(top_level, TRUE);
    return !state->ended || state->exit_code == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}
