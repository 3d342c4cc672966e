/*
 * Runs GetOpenFileNameA and GetSaveFileNameA through the host. make_file_dialog_plan checks the
 * OPENFILENAMEA and builds a request. run_host_modal shows that request until the host's callback
 * fills a shared answer, and fill_file_dialog_result writes the chosen path back. For Save with
 * OFN_OVERWRITEPROMPT, an existing target must be confirmed in a message box, and "No" reopens the
 * dialog. A per-thread extended error is reset at each call, set on failure, also set by
 * set_common_dialog_error, and read by CommDlgExtendedError.
 */
#include "platform/win32/user/file_dialog_plan.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/win32/base/codepage.h"
#include "platform/win32/user/host_modal.h"
#include "platform/win32/user/message_box.h"

namespace platform::user {

namespace {

// Thread-local, so each thread reads back the error of its own last dialog call.
thread_local DWORD t_extended_error = 0;

// Only '/' counts as a separator: "/tmp/a.txt" gives "a.txt", and a path without '/' comes back
// whole.
std::string file_name_part(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Asks whether an existing file may be replaced; the question names the final file.
bool confirm_overwrite(HWND owner, const std::string& title, const std::string& final_path)
{
    const std::string text =
        file_name_part(final_path) + " ist bereits vorhanden.\nM\u00F6chten Sie sie ersetzen?";
    return show_message_box(owner, text, title, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

BOOL run_file_dialog(LPOPENFILENAMEA ofn, FileDialogKind kind)
{
    t_extended_error = 0;
    if (ofn == nullptr) {
        t_extended_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    DWORD error = 0;
    std::optional<FileDialogPlan> plan = make_file_dialog_plan(*ofn, kind, &error);
    if (!plan) {
        t_extended_error = error;
        return FALSE;
    }
    // A NULL lpstrDefExt counts as an empty extension; it is converted to UTF-8 to match the
    // host's path, which goes back to ANSI only when the result is filled in.
    const std::string default_extension = base::ansi_to_utf8(ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : "");
    const char* const loop_name = kind == FileDialogKind::Open ? "GetOpenFileNameA" : "GetSaveFileNameA";
    for (;;) {
        // The answer outlives this call when a WM_QUIT ends the loop before the host answers.
        auto answer = std::make_shared<std::optional<host::FileDialogResult>>();
        const host::FileDialogRequest& request = plan->request;
        run_host_modal(
            ofn->hwndOwner,
            [&request, answer](host::Host& host, host::NativeWindow owner) {
                host.start_file_dialog(owner, request,
                                       [answer](const host::FileDialogResult& result) { *answer = result; });
            },
            [answer] { return answer->has_value(); }, loop_name);
        if (!answer->has_value() || !(*answer)->ok)
            return FALSE;

        const host::FileDialogResult& result = **answer;
        // The existence check and the question both use the path with the default extension added,
        // since that is the file that would be written.
        const std::string final_path = with_default_extension(result.path, default_extension.c_str());
        // When exists fails, it reports false, so an unreadable target is not asked about.
        std::error_code exists_error;
        if (kind == FileDialogKind::Save && (ofn->Flags & OFN_OVERWRITEPROMPT) != 0 &&
            std::filesystem::exists(final_path, exists_error) &&
            !confirm_overwrite(ofn->hwndOwner, plan->request.title, final_path)) {
            // "No" goes back to the dialog where the user left it.
            const size_t slash = result.path.find_last_of('/');
            // A name without '/' reopens in ".".
            plan->request.initial_folder = slash == std::string::npos ? std::string(".") : result.path.substr(0, slash);
            plan->request.proposed_name = file_name_part(result.path);
            plan->request.filter_index = result.filter_index;
            continue;
        }
        // filter_index_for maps the host's filter index back into the caller's numbering; the call
        // returns TRUE only when the fill reported 0, and any other code stays for
        // CommDlgExtendedError.
        t_extended_error =
            fill_file_dialog_result(*ofn, base::utf8_to_ansi(final_path), plan->filter_index_for(result.filter_index));
        return t_extended_error == 0;
    }
}

} // namespace

} // namespace platform::user

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn)
{
    return platform::user::run_file_dialog(lpofn, platform::user::FileDialogKind::Open);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn)
{
    return platform::user::run_file_dialog(lpofn, platform::user::FileDialogKind::Save);
}

// ChooseColorA uses this to share the same per-thread slot that CommDlgExtendedError reads.
void platform::user::set_common_dialog_error(DWORD error)
{
    platform::user::t_extended_error = error;
}

DWORD CommDlgExtendedError()
{
    return platform::user::t_extended_error;
}
