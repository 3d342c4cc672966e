#pragma once

// Menus in the UI language: every item text of a menu tree swapped for its translation.

#include "platform/mfc/mfc.h"

/// Translates the text of every item of the menu and its sub-menus into the current language
/// (nothing happens while the language is German or no language file is loaded). Ids, states,
/// sub-menus and separators stay as they are. FALSE for a null menu or when a sub-menu fails.
BOOL TranslateMenu(CMenu* pMenu);
