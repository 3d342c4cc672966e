#pragma once

// The framework's product configuration: one process-wide record that the application fills at
// start-up and that the framework only reads afterwards. Until the application stores its own
// values, it holds the framework's defaults.

#include "platform/mfc/mfc.h"

/// What makes the framework this program: its icon, version and product-number strings, language
/// file, registry key, short name, edition and update switches.
class CUniAppConfig {
public:
    CUniAppConfig();

    /// Bitmap of the program icon shown by the about dialog and the option page; 0 for none.
    int m_nProgramIconId;
    /// String resource holding the version number, read into ProgramVersion at start-up.
    int m_nVersionTextId;
    /// String resource holding the product number, which tells the maker's programs apart.
    int m_nProductNumberTextId;
    /// Language file of the application; empty means no language file and no language command.
    CString m_strLanguageFile;
    /// Company key of the registry profile.
    CString m_strRegistryKey;
    /// Short name of the program; its first character names the default option table.
    CString m_strShortName;
    /// Theme style switch, copied into ThemeMetrics at start-up.
    int m_nThemeStyle;
    /// 0 for the maker's own edition, 2 and higher for an edition made for a partner firm.
    int m_nEdition;
    /// Whether the start-up checks for updates.
    int m_bAutoUpdate;
    /// The product name the update check asks for.
    CString m_strUpdateProduct;
};

/// The configuration, built with the framework defaults on first use and kept until exit.
CUniAppConfig& GetAppConfig();
