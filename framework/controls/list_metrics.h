#pragma once

// Sizes shared by the dialogs' converted list views and the framework's list controls. The
// application may set them during start-up, before the first list exists.

/// The list font size in tenths of a point; negative until a reader replaces it by its default.
extern int ListFontSize;
/// The font size of the multi-line list in tenths of a point.
extern int MultiListFontSize;
/// Pixels added to the text height of a list row.
extern int g_ListRowPadding;
