#pragma once

// Texts the layer itself shows in its standard controls (the edit field's context menu), in the
// desktop's language as the system would give them: German when the messages locale
// (LC_ALL, LC_MESSAGES, then LANG) is a German one, English otherwise.

namespace platform::user {

enum class SystemString { Undo, Cut, Copy, Paste, Delete, SelectAll };

/// The text as Windows-1252 bytes with its "&" mnemonic.
const char* system_string(SystemString id);

/// Whether a locale name ("de_AT.UTF-8", "de") names a German locale.
bool is_german_locale(const char* locale_name);

} // namespace platform::user
