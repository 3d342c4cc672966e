/*
 * Holds the one process-wide product configuration, built on the first GetAppConfig call with the
 * framework's own icon, text ids, language file and registry key; later calls return that same
 * object.
 */
#include "framework/base/uni_app_config.h"

#include "resources/resource.h"

namespace {

constexpr char kDefaultLanguageFile[] = "lang_mylib.ini";
constexpr char kDefaultRegistryKey[] = "ostrevi";

} // namespace

CUniAppConfig::CUniAppConfig()
    : m_nProgramIconId(IDB_FRAMEWORK_PROGRAM_ICON),
      m_nVersionTextId(IDS_FRAMEWORK_VERSION),
      m_nProductNumberTextId(IDS_FRAMEWORK_PRODUCT_NUMBER),
      m_strLanguageFile(kDefaultLanguageFile),
      m_strRegistryKey(kDefaultRegistryKey),
      m_nThemeStyle(0),
      m_nEdition(0),
      m_bAutoUpdate(0)
{
}

CUniAppConfig& GetAppConfig()
{
    static CUniAppConfig config;
    return config;
}
