#pragma once

// The PDF file the page-strip tests show, shared with the desktop program of tests/e2e: A4 pages,
// each a flat box of its page's colour inset from the edges, with the line "Testseite N" (N from 1)
// below it. The colours are light, so the strip's dark labels stand out on them, and their channels
// survive the file's two-decimal colour values exactly.

#include <string>

#include "platform/mfc/mfc.h"

/// The page's size in points.
inline constexpr int PDF_STRIP_PAGE_WIDTH = 595;
inline constexpr int PDF_STRIP_PAGE_HEIGHT = 842;

/// The colour of page nPage's box (from 0); the colours repeat every twelve pages.
COLORREF PdfStripPageColor(int nPage);

/// Writes nPages pages to the path; FALSE when the file could not be written.
BOOL WritePdfStripFixture(const std::string& path, int nPages);
