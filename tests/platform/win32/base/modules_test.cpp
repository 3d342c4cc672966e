/*
 * Tests the emulated `LoadLibraryA`, `GetProcAddress` and `FreeLibrary`. The math library already
 * linked into the test is located and then loaded as a copy by absolute path. Names that are bare,
 * relative, empty, missing, a folder or not a library are refused, each with a specific error.
 */
#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/modules.h"
#include "tests/support/temp_dir.h"

namespace {
namespace modules_test {
namespace {

// The file of a system library this test binary already uses, to load a copy of it by path.
std::string math_library_path()
{
    // `dladdr` on `std::cos` reports the file of the shared object that contains it.
    Dl_info info {};
    double (*cosine)(double) = &std::cos;
    EXPECT_NE(dladdr(reinterpret_cast<void*>(cosine), &info), 0);
    // This is an `EXPECT`, not an `ASSERT`, so a failed lookup goes on with an empty path.
    return info.dli_fname ? info.dli_fname : "";
}

TEST(ModulesTest, RefusesWhatIsNotALibraryAtAnAbsolutePath)
{
    test_support::TempDir dir;
    const std::string text_file = dir.write("libtext.so", "not a library\n");
    std::filesystem::create_directory(dir.file("folder.so"));
    const std::string library_name = std::filesystem::path(math_library_path()).filename().string();
    struct Row {
        std::string name;
        DWORD error;
    } rows[] = {
        { library_name, ERROR_MOD_NOT_FOUND }, // found on the search path by dlopen, never here
        { "./" + library_name, ERROR_MOD_NOT_FOUND },
        { "", ERROR_MOD_NOT_FOUND },
        { dir.file("missing.so"), ERROR_MOD_NOT_FOUND },
        { dir.file("folder.so"), ERROR_MOD_NOT_FOUND },
        { text_file, ERROR_BAD_EXE_FORMAT },
    };
    for (const Row& row : rows) {
        // Resetting first makes the error checked below come from this very call.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadLibraryA(row.name.c_str()), nullptr) << row.name;
        EXPECT_EQ(GetLastError(), row.error) << row.name;
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
}

TEST(ModulesTest, LoadsACopyByPathAndResolvesItsNames)
{
    test_support::TempDir dir;
    const std::string copy = dir.file("libcopy.so");
    // The copy has a name and folder unknown to the loader, so finding it depends on the path
    // alone.
    std::filesystem::copy_file(math_library_path(), copy);
    HMODULE module = LoadLibraryA(copy.c_str());
    ASSERT_NE(module, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(module, "cos"));
    ASSERT_NE(cosine, nullptr);
    // `cos(0)` is exactly 1.0, which proves that the symbol resolved to the real function.
    EXPECT_EQ(cosine(0.0), 1.0);

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
    // `FreeLibrary` returns FALSE for a null module.
    EXPECT_FALSE(FreeLibrary(nullptr));
}

} // namespace

} // namespace modules_test
} // namespace
