#pragma once

// The framework's dialogs behind the lower layers' choosers: the language dialog behind
// ChooseLanguage and the selection dialog behind drop-downs too long for a menu. The lower layers
// cannot include dialogs, so the program installs them once at start-up, before the first window.

/// Installs the language dialog as the language chooser and the selection dialog as the
/// drop-down list chooser. Calling it again changes nothing.
void InstallFrameworkChoosers();
