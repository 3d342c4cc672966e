#pragma once

// The program's look: its own theme values and the two colour schemes, written into the
// framework's theme tables at start-up before the first window exists.

/// Stores the program's metrics, list sizes and colours over the framework's defaults.
void ApplyProgramTheme();
/// The light Metro scheme: Metro style, white pages, dark grey bar.
void ApplyColorScheme1();
/// Scheme 1 with the Metro icon sets, the Metro artwork of the large icon strip and of the option
/// icons, and dark push-button frames. The scheme this program applies.
void ApplyColorScheme2();
