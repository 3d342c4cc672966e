#pragma once

// The name under which the current letter is written as a PDF file, shared by the PDF commands
// and the hand-off to the document archive.

#include "platform/mfc/mfc.h"

/// The file name proposed for the current letter's PDF: its body file name without any ".rtf",
/// with ".pdf"; "document.pdf" when it has no usable body file name.
CString ProposePdfName();
