/*
 * Exercises the resource calls against two modules: the program, reached through a null handle,
 * and one found by the name "user_test". It covers string loading with truncation, FindResourceA
 * keyed by both type and id, resource handles that only work with their own module, and
 * accelerator tables. A loaded accelerator table belongs to its module, while a created one is
 * destroyed by the caller. Failures are checked by calling SetLastError(0) first and reading
 * GetLastError afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/base/ansi_literal.h"
#include "platform/win32/base/errors.h"
#include "platform/win32/user/resources.h"
#include "platform/win32/user/virtual_keys.h"
#include "resources/resource.h"
#include "tests/platform/win32/user/fixtures/user_test.h"

namespace {
namespace resources_test {
namespace {

// The lookup is by name on each call, and it ignores case, as ProgramAndTestModulesCoexist shows.
HMODULE test_module()
{
    return GetModuleHandleA("user_test");
}

TEST(ResourcesTest, LoadStringCopiesAtMostOneLessThanTheBuffer)
{
    struct Case {
        int buffer_size;
        const char* expected;
    };
    // Size 11 just fits the ten characters plus the terminator, and size 1 leaves room only for
    // the terminator, which gives length 0.
    const Case cases[] = {
        {64, "Hallo Welt"}, {11, "Hallo Welt"}, {10, "Hallo Wel"}, {5, "Hall"}, {1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer_size);
        // One extra slot past buffer_size starts as 'x' and must stay so. For example, size 10
        // gets "Hallo Wel" and its terminator in slots 0 to 9, while slot 10 keeps its 'x'.
        std::vector<char> buffer(static_cast<std::size_t>(c.buffer_size) + 1, 'x');
        const int length = LoadStringA(test_module(), IDS_GREETING, buffer.data(), c.buffer_size);
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
        EXPECT_STREQ(buffer.data(), c.expected);
        EXPECT_EQ(buffer.back(), 'x'); // nothing written past the given size
    }

    char text[16] = {};
    // The returned length counts the bytes of the ANSI text.
    EXPECT_EQ(LoadStringA(test_module(), IDS_UMLAUTS, text, sizeof text), 5);
    EXPECT_STREQ(text, "Grüße"_ansi);
}

TEST(ResourcesTest, LoadStringOfAMissingStringGivesZeroAndAnEmptyBuffer)
{
    // Starting with "old" proves the call empties the buffer even when it finds nothing.
    char text[8] = "old";
    SetLastError(0);
    EXPECT_EQ(LoadStringA(test_module(), 99, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourcesTest, ProgramAndTestModulesCoexist)
{
    const HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(test_module(), nullptr);
    EXPECT_NE(program, test_module());
    EXPECT_EQ(GetModuleHandleA("USER_TEST"), test_module());

    char text[128] = {};
    // A null module means the program, the same module as GetModuleHandleA(nullptr), and each
    // module's strings stay out of the other's reach.
    EXPECT_GT(LoadStringA(nullptr, IDS_FILE_ERROR_HTML, text, sizeof text), 0);
    EXPECT_STREQ(text, "<h1>Dateifehler</h1><br><br>Beim Dateizugriff ist ein Fehler aufgetreten:<br>%s<br><br>%s");
    EXPECT_EQ(LoadStringA(program, IDS_GREETING, text, sizeof text), 0);
    EXPECT_EQ(LoadStringA(test_module(), IDS_FILE_ERROR_HTML, text, sizeof text), 0);

    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("missing"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(ResourcesTest, ResourcesAreKeyedByTypeAndId)
{
    const HRSRC dialog = FindResourceA(test_module(), MAKEINTRESOURCE(IDD_SHARED), RT_DIALOG);
    const HRSRC menu = FindResourceA(test_module(), MAKEINTRESOURCE(IDM_SHARED), RT_MENU);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(dialog, menu);

    // The bytes are read little-endian: low byte first, then the high byte shifted left by 8.
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(test_module(), dialog)));
    ASSERT_NE(bytes, nullptr);
    ASSERT_GE(SizeofResource(test_module(), dialog), 4u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1);      // dlgVer
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 0xFFFF); // signature of DLGTEMPLATEEX
    // A menu template starts with version 0.
    const auto* menu_bytes = static_cast<const BYTE*>(LockResource(LoadResource(test_module(), menu)));
    EXPECT_EQ(menu_bytes[0] | menu_bytes[1] << 8, 0);

    struct Miss {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    };
    // A wrong type gives TYPE_NOT_FOUND and a wrong id gives NAME_NOT_FOUND. A string name never
    // matches a numeric id, and the string "DIALOG" is not the integer type RT_DIALOG.
    const Miss misses[] = {
        {MAKEINTRESOURCE(IDD_SHARED), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCE(IDD_SHARED + 1), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"IDD_SHARED", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCE(IDD_SHARED), "DIALOG", ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const Miss& miss : misses) {
        SetLastError(0);
        EXPECT_EQ(FindResourceA(test_module(), miss.name, miss.type), nullptr);
        EXPECT_EQ(GetLastError(), miss.error);
    }
}

TEST(ResourcesTest, AResourceHandleOnlyWorksWithItsModule)
{
    const HRSRC dialog = FindResourceA(test_module(), MAKEINTRESOURCE(IDD_SHARED), RT_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // The program module refuses an HRSRC that came from the test module, giving size 0 and no
    // data.
    EXPECT_EQ(SizeofResource(GetModuleHandleA(nullptr), dialog), 0u);
    EXPECT_EQ(LoadResource(GetModuleHandleA(nullptr), dialog), nullptr);
    // A handle that is no module at all.
    const auto bogus = reinterpret_cast<HMODULE>(const_cast<char*>("not a module"));
    SetLastError(0);
    EXPECT_EQ(FindResourceA(bogus, MAKEINTRESOURCE(IDD_SHARED), RT_DIALOG), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// Compares field by field, so any padding bytes inside ACCEL take no part.
bool same_accel(const ACCEL& a, const ACCEL& b)
{
    return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

TEST(ResourcesTest, LoadedAcceleratorTablesCopyOut)
{
    const HACCEL table = LoadAcceleratorsA(test_module(), MAKEINTRESOURCE(IDA_EDITOR));
    ASSERT_NE(table, nullptr);
    // Loading the same table again hands back the same handle rather than a new table.
    EXPECT_EQ(LoadAcceleratorsA(test_module(), MAKEINTRESOURCE(IDA_EDITOR)), table);
    // A null buffer only asks for the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 2);

    ACCEL entries[3] = {};
    EXPECT_EQ(CopyAcceleratorTableA(table, entries, 1), 1);
    EXPECT_TRUE(same_accel(entries[0], ACCEL{FVIRTKEY | FCONTROL, 'N', ID_NEW}));
    EXPECT_EQ(entries[1].cmd, 0); // only the asked-for entries are written
    EXPECT_EQ(CopyAcceleratorTableA(table, entries, 3), 2);
    EXPECT_TRUE(same_accel(entries[1], ACCEL{FVIRTKEY, VK_DELETE, ID_DELETE}));

    EXPECT_FALSE(DestroyAcceleratorTable(table)); // loaded tables belong to the module
    EXPECT_EQ(LoadAcceleratorsA(test_module(), MAKEINTRESOURCE(IDA_EDITOR + 1)), nullptr);
}

TEST(ResourcesTest, CreatedAcceleratorTablesDieWithDestroy)
{
    ACCEL source[] = {{FVIRTKEY | FALT, VK_F4, 7}};
    const HACCEL table = CreateAcceleratorTableA(source, 1);
    ASSERT_NE(table, nullptr);
    ACCEL copy = {};
    EXPECT_EQ(CopyAcceleratorTableA(table, &copy, 1), 1);
    EXPECT_TRUE(same_accel(copy, source[0]));
    // A created table belongs to the caller, so the first destroy succeeds; after that the handle
    // is dead and a second destroy fails.
    EXPECT_TRUE(DestroyAcceleratorTable(table));

    SetLastError(0);
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
    EXPECT_FALSE(DestroyAcceleratorTable(table));
}

} // namespace

} // namespace resources_test
} // namespace
