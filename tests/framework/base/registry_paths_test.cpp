#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/base/registry_paths.h"

namespace {
namespace registry_paths_test {
namespace {

// Every test starts from an existing HKEY_CURRENT_USER\Software, the key below which
// RegWriteString may create.
class RegistryPathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  LSTATUS(ERROR_SUCCESS));
        RegCloseKey(hKey);
    }
};

std::filesystem::path RegistryFile(const char* variable)
{
    return std::filesystem::path(std::getenv(variable)) / "Ostrevi" / "registry.txt";
}

} // namespace

TEST_F(RegistryPathsTest, WritesBelowTheCurrentUserAndReadsBackInAnyCase)
{
    EXPECT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/Company/Program", "Path", "C:\\Programme\\Sibling"));
    EXPECT_STREQ(RegReadString("hkey_current_user/Software/Company/Program", "Path"), "C:\\Programme\\Sibling");
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/SOFTWARE/company/PROGRAM", "path"), "C:\\Programme\\Sibling");
    // Empty names in a read path are skipped.
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software//Company/Program/", "Path"), "C:\\Programme\\Sibling");

    // Keys below the second one are created; a later write replaces the value.
    EXPECT_TRUE(RegWriteString("hkey_current_user/Software/A/B/C", "Name", "first"));
    EXPECT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/A/B/C", "Name", "second"));
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software/A/B/C", "Name"), "second");

    // An empty name in a write path stays at the key reached so far.
    EXPECT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software//D/", "Name", "deep"));
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software/D", "Name"), "deep");
}

TEST_F(RegistryPathsTest, RefusesOtherRootsAndMissingFirstKeys)
{
    EXPECT_FALSE(RegWriteString("HKEY_LOCAL_MACHINE/Software/X", "Name", "v"));
    EXPECT_FALSE(RegWriteString("Software/X", "Name", "v"));
    EXPECT_FALSE(RegWriteString("HKEY_CURRENT_USER/NoSuchKey/X", "Name", "v"));
    EXPECT_FALSE(RegWriteString("HKEY_CURRENT_USER", "Name", "v"));
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/NoSuchKey/X", "Name"), "");
}

TEST_F(RegistryPathsTest, ReadsNothingForShortPathsMissingKeysAndValues)
{
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/Company", "Name", "v"));
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER", "Name"), "");
    EXPECT_STREQ(RegReadString("", "Name"), "");
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software/Company/Missing", "Name"), "");
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software/Company", "Missing"), "");
}

TEST_F(RegistryPathsTest, ReadsUpTo4095BytesOfAnyValueType)
{
    const std::string fits(4094, 'x'); // with its NUL exactly the 4095 bytes offered
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/Long", "Fits", fits.c_str()));
    EXPECT_EQ(std::string(RegReadString("HKEY_CURRENT_USER/Software/Long", "Fits")), fits);
    const std::string too_long(4095, 'x');
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Software/Long", "TooLong", too_long.c_str()));
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software/Long", "TooLong"), "");

    // A DWORD reads as its bytes up to the first NUL.
    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Long", 0, KEY_ALL_ACCESS, &hKey), LSTATUS(ERROR_SUCCESS));
    const DWORD value = 0x00434241;
    ASSERT_EQ(RegSetValueExA(hKey, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value), LSTATUS(ERROR_SUCCESS));
    RegCloseKey(hKey);
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Software/Long", "Number"), "ABC");
}

TEST_F(RegistryPathsTest, AnyOtherFirstPartIsTheMachineRoot)
{
    // The machine store is the same file format in the system configuration folder: copy the
    // user's store there, then change the user's value.
    HKEY hKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Sibling", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
              LSTATUS(ERROR_SUCCESS));
    RegCloseKey(hKey);
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Sibling", "Folder", "machine"));
    const std::filesystem::path machine = RegistryFile("XDG_CONFIG_DIRS");
    std::filesystem::create_directories(machine.parent_path());
    std::filesystem::copy_file(RegistryFile("XDG_CONFIG_HOME"), machine, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(RegWriteString("HKEY_CURRENT_USER/Sibling", "Folder", "user"));

    EXPECT_STREQ(RegReadString("HKEY_LOCAL_MACHINE/Sibling", "Folder"), "machine");
    // The first part is always the root: "Software/Sibling" is the key Sibling of the machine.
    EXPECT_STREQ(RegReadString("Software/Sibling", "Folder"), "machine");
    EXPECT_STREQ(RegReadString("HKEY_CURRENT_USER/Sibling", "Folder"), "user");
    std::filesystem::remove(machine);
}

} // namespace registry_paths_test
} // namespace
