#include <gtest/gtest.h>

#include <string>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/files.h"
#include "platform/win32/base/path.h"
#include "tests/support/temp_dir.h"

namespace {
namespace path_test {
using platform::base::PathUse;
using platform::base::resolve_path;
using test_support::TempDir;

namespace {

/// A tree as it arrives from a Windows machine: mixed case, two names that differ only in case,
/// and a name outside ASCII (stored as UTF-8, "Größe.txt").
struct MixedCaseTree {
    TempDir dir;
    MixedCaseTree()
    {
        dir.write("Daten/Kunden/Liste.TXT", "liste");
        dir.write("Daten/Kunden/notiz.txt", "lower");
        dir.write("Daten/Kunden/NOTIZ.txt", "upper");
        dir.write("Daten/Gr\xC3\xB6\xC3\x9F" "e.txt", "umlaut");
        dir.write("Daten/datei", "a file where a folder is expected");
    }
};

} // namespace

TEST(PathTest, ResolvesEveryComponentWithoutRegardToCase)
{
    MixedCaseTree tree;
    const std::string root = tree.dir.path();
    struct Case {
        const char* request; // below the tree, in cp1252
        PathUse use;
        const char* expected; // below the tree, UTF-8; null when the lookup fails
        DWORD error;
    };
    const Case cases[] = {
        {"Daten/Kunden/Liste.TXT", PathUse::Existing, "Daten/Kunden/Liste.TXT", 0},
        {"daten\\KUNDEN\\liste.txt", PathUse::Existing, "Daten/Kunden/Liste.TXT", 0},
        {"DATEN/kunden\\LISTE.txt", PathUse::Existing, "Daten/Kunden/Liste.TXT", 0},
        {"Daten\\\\Kunden//Liste.TXT", PathUse::Existing, "Daten/Kunden/Liste.TXT", 0},
        {"Daten/Kunden/", PathUse::Existing, "Daten/Kunden", 0},
        // An exact match wins; otherwise the byte-wise smallest of the case-blind matches.
        {"Daten/Kunden/notiz.txt", PathUse::Existing, "Daten/Kunden/notiz.txt", 0},
        {"Daten/Kunden/NOTIZ.txt", PathUse::Existing, "Daten/Kunden/NOTIZ.txt", 0},
        {"Daten/Kunden/Notiz.TXT", PathUse::Existing, "Daten/Kunden/NOTIZ.txt", 0},
        // cp1252 "GRÖßE.TXT" and "größe.txt" find the UTF-8 name.
        {"DATEN/GR\xD6\xDF" "E.TXT", PathUse::Existing, "Daten/Gr\xC3\xB6\xC3\x9F" "e.txt", 0},
        {"daten/gr\xF6\xDF" "e.txt", PathUse::Existing, "Daten/Gr\xC3\xB6\xC3\x9F" "e.txt", 0},
        // Creating: an existing file that differs only in case is the file meant.
        {"daten/kunden/LISTE.txt", PathUse::Create, "Daten/Kunden/Liste.TXT", 0},
        {"daten/kunden/Neu.txt", PathUse::Create, "Daten/Kunden/Neu.txt", 0},
        {"daten/\xC4nderung.txt", PathUse::Create, "Daten/\xC3\x84nderung.txt", 0},
        {"Daten/Kunden/fehlt.txt", PathUse::Existing, nullptr, ERROR_FILE_NOT_FOUND},
        {"Daten/Fehlt/Liste.TXT", PathUse::Existing, nullptr, ERROR_PATH_NOT_FOUND},
        {"Daten/Fehlt/Neu.txt", PathUse::Create, nullptr, ERROR_PATH_NOT_FOUND},
        {"Daten/datei/Neu.txt", PathUse::Create, nullptr, ERROR_PATH_NOT_FOUND},
        // A name without letters has no other spelling.
        {"daten/kunden/~1~", PathUse::Create, "Daten/Kunden/~1~", 0},
        {"daten/kunden/~1~", PathUse::Existing, nullptr, ERROR_FILE_NOT_FOUND},
        {"Daten/2024/Neu.txt", PathUse::Create, nullptr, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        SetLastError(0);
        std::optional<std::string> resolved = resolve_path(root + "/" + c.request, c.use);
        if (c.expected != nullptr) {
            ASSERT_TRUE(resolved.has_value()) << GetLastError();
            EXPECT_EQ(*resolved, root + "/" + c.expected);
        } else {
            EXPECT_FALSE(resolved.has_value());
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
}

TEST(PathTest, RelativePathsStartAtTheCurrentFolder)
{
    MixedCaseTree tree;
    char previous[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof previous, previous), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA((tree.dir.path() + "/daten").c_str()));

    std::optional<std::string> resolved = resolve_path("kunden\\liste.txt", PathUse::Existing);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, "Kunden/Liste.TXT");
    EXPECT_EQ(test_support::read_file(*resolved), "liste");

    ASSERT_TRUE(SetCurrentDirectoryA(previous));
}

} // namespace path_test
} // namespace
