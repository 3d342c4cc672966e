#pragma once

// Script answers for the print and colour dialogs on the headless host, beside the answers of
// headless_render.h. The headless printer writes PDF files: an OK answer names the file the
// next jobs write.

#include <string>
#include <utility>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/win32/base/types.h"

namespace platform::user::script {

/// An OK in the print dialog.
struct PrintAnswer {
    std::string pdf_path; ///< file-system path of the PDF the printer writes
    /// Page ranges (from, to), counted from 1; empty prints all pages.
    std::vector<std::pair<int, int>> ranges;
    bool selection = false; ///< "selection" chosen instead of pages
    short orientation = 0;  ///< DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE; 0 keeps the dialog's
};

void answer_print_dialog(const PrintAnswer& answer);
void cancel_print_dialog();
void answer_color_dialog(COLORREF color);
void cancel_color_dialog();

/// The print and colour dialogs shown so far, with their answers.
std::vector<platform::host::PrintDialogRecord> print_dialogs();
std::vector<platform::host::ColorDialogRecord> color_dialogs();

} // namespace platform::user::script
