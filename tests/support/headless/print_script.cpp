/*
 * Turns a PrintAnswer into the headless host's print-dialog result and hands the other answers and
 * the record queries straight on to the headless host.
 */
#include "tests/support/headless/print_script.h"

#include "platform/win32/user/print_dialog.h"
#include "tests/support/headless/headless_render.h"

namespace platform::user::script {

void answer_print_dialog(const PrintAnswer& answer)
{
    using Scope = platform::host::PrintDialogRequest::Scope;
    platform::host::PrintDialogResult result;
    result.ok = true;
    // Selection wins over ranges, and no ranges means all pages: ranges {{2, 3}} without selection
    // give Pages.
    result.scope = answer.selection ? Scope::Selection : answer.ranges.empty() ? Scope::All : Scope::Pages;
    for (const auto& [from, to] : answer.ranges)
        result.ranges.push_back({ from, to });
    // Anything other than landscape, 0 included, becomes Portrait here; the last argument passes
    // on whether the answer gave 0, which per the header keeps the dialog's orientation.
    result.orientation = answer.orientation == DMORIENT_LANDSCAPE ? platform::host::PageOrientation::Landscape
                                                                  : platform::host::PageOrientation::Portrait;
    headless_host().answer_print_dialog(result, answer.pdf_path, answer.orientation == 0);
}

void cancel_print_dialog()
{
    headless_host().cancel_print_dialog();
}

void answer_color_dialog(COLORREF color)
{
    headless_host().answer_color_dialog(color);
}

void cancel_color_dialog()
{
    headless_host().cancel_color_dialog();
}

std::vector<platform::host::PrintDialogRecord> print_dialogs()
{
    return headless_host().print_dialogs();
}

std::vector<platform::host::ColorDialogRecord> color_dialogs()
{
    return headless_host().color_dialogs();
}

} // namespace platform::user::script
