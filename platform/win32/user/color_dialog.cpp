/*
 * Maps a CHOOSECOLORA request onto a colour dialog shown by the host. The structure is checked,
 * and its start colour, full-open choice and 16 custom colours are copied into a request.
 * run_host_modal then runs that request until the host's callback fills the shared answer, and the
 * chosen and custom colours are written back. Once the checks pass, the extended error is reset to
 * 0, so a cancel leaves CommDlgExtendedError at 0.
 */
#include "platform/win32/user/color_dialog.h"

#include <memory>
#include <optional>

#include "platform/win32/user/common_dialogs.h"
#include "platform/win32/user/host_modal.h"

namespace {

constexpr int custom_color_count = 16;

} // namespace

BOOL ChooseColorA(LPCHOOSECOLORA lpcc)
{
    using platform::user::set_common_dialog_error;
    if (lpcc == nullptr || lpcc->lStructSize != sizeof(CHOOSECOLORA)) {
        set_common_dialog_error(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (lpcc->lpCustColors == nullptr) {
        set_common_dialog_error(CDERR_INITIALIZATION);
        return FALSE;
    }
    set_common_dialog_error(0);
    platform::host::ColorDialogRequest request;
    request.title = "Farbe";
    request.color = (lpcc->Flags & CC_RGBINIT) ? lpcc->rgbResult : RGB(0, 0, 0);
    // CC_PREVENTFULLOPEN wins: Flags 0x6 gives full_open false.
    request.full_open = (lpcc->Flags & CC_FULLOPEN) && !(lpcc->Flags & CC_PREVENTFULLOPEN);
    // Reads exactly 16 entries, so lpCustColors must point at 16 COLORREFs.
    request.custom.assign(lpcc->lpCustColors, lpcc->lpCustColors + custom_color_count);

    // The answer outlives this call when a WM_QUIT ends the loop before the host answers.
    auto answer = std::make_shared<std::optional<platform::host::ColorDialogResult>>();
    platform::user::run_host_modal(
        lpcc->hwndOwner,
        [&request, answer](platform::host::Host& host, platform::host::NativeWindow owner) {
            host.start_color_dialog(owner, request,
                [answer](const platform::host::ColorDialogResult& result) { *answer = result; });
        },
        [answer] { return answer->has_value(); }, "ChooseColorA");
    if (!answer->has_value() || !(*answer)->ok)
        return FALSE;
    const platform::host::ColorDialogResult& result = **answer;
    // Drops the top byte, e.g. 0xFF123456 becomes 0x00123456.
    lpcc->rgbResult = COLORREF(result.color & 0x00FFFFFF);
    // Copies no more than 16 and no more than the host returned; entries past result.custom.size()
    // keep their input values.
    for (int i = 0; i < custom_color_count && i < int(result.custom.size()); ++i)
        lpcc->lpCustColors[i] = COLORREF(result.custom[std::size_t(i)] & 0x00FFFFFF);
    return TRUE;
}
