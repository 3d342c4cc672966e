/*
 * Checks the settings that GetAppConfig returns before any shell stores its own, field by field,
 * against fixed expected values. It also checks that every call returns the same object and that
 * ProgramVersion starts at 100.
 */
#include <gtest/gtest.h>

#include "framework/base/program_version.h"
#include "framework/base/uni_app_config.h"

namespace {
namespace uni_app_config_test {
namespace {

TEST(UniAppConfigTest, HoldsTheFrameworkDefaultsUntilTheShellStoresItsOwn)
{
    const CUniAppConfig& config = GetAppConfig();
    // Both calls must yield the same address, so the config is one shared object and not a fresh
    // copy per call.
    EXPECT_EQ(&config, &GetAppConfig());

    // Numeric and BOOL fields go into one table of int values, so a single loop can check them and
    // name each failing field.
    const struct {
        const char* field;
        int value;
        int expected;
    } numbers[] = {
        {"program icon", config.m_nProgramIconId, 24589},
        {"version text", config.m_nVersionTextId, 29040},
        {"product number text", config.m_nProductNumberTextId, 29039},
        {"theme style", config.m_nThemeStyle, 0},
        {"edition", config.m_nEdition, 0},
        {"update check", config.m_bAutoUpdate, 0},
        {"program version", ProgramVersion.load(), 100},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(n.value, n.expected) << n.field;

    const struct {
        const char* field;
        // A reference binds to each config string in place, so the loop compares the stored
        // strings themselves.
        const CString& value;
        const char* expected;
    } texts[] = {
        {"language file", config.m_strLanguageFile, "lang_mylib.ini"},
        {"registry key", config.m_strRegistryKey, "ostrevi"},
        {"short name", config.m_strShortName, ""},
        {"update product", config.m_strUpdateProduct, ""},
    };
    for (const auto& t : texts)
        EXPECT_STREQ(t.value, t.expected) << t.field;
}

} // namespace

} // namespace uni_app_config_test
} // namespace
