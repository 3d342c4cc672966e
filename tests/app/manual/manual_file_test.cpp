#include "app/manual/manual_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {
namespace manual_file_test {
namespace {

// The manual of the UI language where it is shipped, the German one otherwise: German never looks
// for a file of its own, and a folder that merely carries a manual's name is no manual.
TEST(ManualFileTest, TheLanguagesOwnManualWhereShippedElseTheGermanOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"German", {"manual_de.pdf", "manual_fr.pdf"}, {}, "de", "manual/manual_de.pdf"},
        {"French with its manual", {"manual_de.pdf", "manual_fr.pdf"}, {}, "fr", "manual/manual_fr.pdf"},
        {"French without its manual", {"manual_de.pdf"}, {}, "fr", "manual/manual_de.pdf"},
        {"English without its manual", {"manual_de.pdf", "manual_fr.pdf"}, {}, "com", "manual/manual_de.pdf"},
        {"English with its manual", {"manual_de.pdf", "manual_com.pdf"}, {}, "com", "manual/manual_com.pdf"},
        {"a folder named like the manual", {"manual_de.pdf"}, {"manual_nl.pdf"}, "nl", "manual/manual_de.pdf"},
        {"no manual at all", {}, {}, "es", "manual/manual_de.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::TempDir dir;
        std::filesystem::create_directory(dir.file("manual"));
        for (const std::string& file : c.files)
            dir.write("manual/" + file, "%PDF-1.4\n");
        for (const std::string& folder : c.folders)
            std::filesystem::create_directory(dir.file("manual/" + folder));
        const std::string folder = dir.path() + "/";
        EXPECT_EQ(std::string(ManualFile(folder.c_str(), c.code)), folder + c.expected);
    }
}

} // namespace
} // namespace manual_file_test
} // namespace
