/*
 * Runs the rc compiler program on small scripts written into a temporary directory, then checks
 * its exit status, its error text, the generated file and the dependency file. compile() writes
 * script.rc and passes out.cpp and out.d in the same directory as the output and depfile paths,
 * with "t" as the module name. One test checks that every error names the script's file and line
 * and that no output is left behind on failure. The other checks that headers which include each
 * other are read once, that their macros are expanded, and that all of them are listed in the
 * depfile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {
namespace tool_test {
namespace {

// The paths are recorded even when the run fails, so a test can check that no output file was
// created.
struct Compiled {
    test_support::ToolResult result;
    std::string output;
    std::string depfile;
};

Compiled compile(const test_support::TempDir& dir, const std::string& script)
{
    const std::string path = dir.write("script.rc", script);
    Compiled run;
    run.output = dir.file("out.cpp");
    run.depfile = dir.file("out.d");
    // The compiler's path comes from the build through SCRIVLO_RC_PATH.
    run.result = test_support::run_tool(
        {SCRIVLO_RC_PATH, "--module", "t", "-o", run.output, "--depfile", run.depfile, path});
    return run;
}

TEST(ToolTest, ErrorsNameFileAndLineAndWriteNothing)
{
    struct Case {
        const char* name;
        const char* script;
        const char* message;
    };
    // Each message is looked for as a substring of the error output, after the temporary
    // directory's path has been put in front of it.
    const Case cases[] = {
        {"character outside cp1252 in a string", "STRINGTABLE\nBEGIN\n  1 \"Łódź\"\nEND\n",
         "script.rc:3: error: character U+0141 is not in Windows-1252"},
        {"character outside cp1252 in a dialog",
         "1 DIALOGEX 0, 0, 10, 10\nCAPTION \"ok\"\nBEGIN\n  LTEXT \"→\", -1, 0, 0, 5, 5\nEND\n",
         "script.rc:4: error: character U+2192 is not in Windows-1252"},
        {"duplicate string", "STRINGTABLE\nBEGIN\n  5 \"a\"\n  5 \"b\"\nEND\n",
         "script.rc:4: error: duplicate resource (type 6, id 5), first defined at"},
        {"duplicate dialog",
         "#define IDD_A 7\nIDD_A DIALOG 0, 0, 1, 1\nBEGIN\nEND\n7 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n",
         "script.rc:5: error: duplicate resource (type 5, id 7), first defined at"},
        {"undefined symbol", "STRINGTABLE\nBEGIN\n  IDS_MISSING \"a\"\nEND\n",
         "script.rc:3: error: undefined symbol IDS_MISSING"},
        {"unknown style name", "1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 1, \"ToolbarWindow32\", TBSTYLE_ROUND, 0, 0, 5, 5\nEND\n",
         "script.rc:3: error: undefined symbol TBSTYLE_ROUND"},
        {"bad escape", "STRINGTABLE\nBEGIN\n  1 \"a\\q\"\nEND\n", "script.rc:3: error: unknown escape \\q"},
        {"unsupported type", "1 FONT \"a.fnt\"\n", "script.rc:1: error: unsupported resource type FONT"},
        {"missing image", "\n1 BITMAP \"missing.png\"\n", "script.rc:2: error: cannot find file missing.png"},
        {"translucent bitmap", "1 BITMAP \"" SCRIVLO_TEST_DIR "/fixtures/pointer.png\"\n",
         "script.rc:1: error: " SCRIVLO_TEST_DIR "/fixtures/pointer.png: a bitmap must be opaque; pixel (0, 0) is translucent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const Compiled run = compile(dir, c.script);
        EXPECT_EQ(run.result.exit_status, 1);
        // dir.file() puts the temporary directory in front of the message, so the error must begin
        // with the script's full path followed by ":line: error:".
        EXPECT_NE(run.result.err.find(dir.file(c.message)), std::string::npos) << run.result.err;
        // A failed compile must not leave a partial output file behind.
        EXPECT_FALSE(std::filesystem::exists(run.output));
    }
}

TEST(ToolTest, HeadersIncludingEachOtherAreReadOnceAndNamedInTheDepfile)
{
    test_support::TempDir dir;
    dir.write("ids.h", "#pragma once\n#include \"more_ids.h\"\n#define IDS_A (-0x10 + IDS_B)\n");
    dir.write("more_ids.h", "#pragma once\n#include \"ids.h\"\n#define IDS_B 17\n");
    const Compiled run = compile(dir, "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n  IDS_A \"a\"\nEND\n");
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    const std::string depfile = test_support::read_file(run.depfile);
    // rfind at position 0 checks that the depfile starts with the make rule "output:".
    EXPECT_EQ(depfile.rfind(run.output + ":", 0), 0u) << depfile;
    for (const char* input : {"script.rc", "ids.h", "more_ids.h"})
        EXPECT_NE(depfile.find(dir.file(input)), std::string::npos) << input << "\n" << depfile;
    // The string resource must be present with type 6 and id 1. An id of 1 shows that IDS_A was
    // expanded through IDS_B from the other header.
    EXPECT_NE(test_support::read_file(run.output).find("{6, 1, k_data_0, 1}"), std::string::npos);
}

} // namespace

} // namespace tool_test
} // namespace
