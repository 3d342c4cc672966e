/*
 * Checks how OPENFILENAMEA structures become file dialog requests on the headless host and how a
 * chosen path is written back into the caller's buffers. Filter parsing, the default extension,
 * filling the result, building the request and refusing a path are called directly; the
 * GetOpenFileNameA and GetSaveFileNameA tests instead queue scripted answers that the host takes
 * in order, then read the records it keeps of each dialog and message box. Those records build up
 * across tests, so each test counts them before its calls and compares against that count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/user/file_dialog_plan.h"
#include "platform/win32/user/message_box.h"
#include "platform/win32/user/messages.h"
#include "platform/win32/user/nested_loop.h"
#include "platform/win32/user/window.h"
#include "platform/win32/user/window_host.h"
#include "platform/win32/user/window_styles.h"
#include "tests/support/environment.h"
#include "tests/support/headless/headless_render.h"
#include "tests/support/temp_dir.h"

namespace {
namespace common_dialogs_test {
namespace {

using namespace platform::user;
using platform::host::FileDialogRecord;
using platform::host::FileFilter;

/// A structure over a caller's buffer, as programs fill it in.
struct Dialog {
    // The file buffer gets size bytes, with the initial name copied so that its last byte stays
    // NUL; ofn points at this object's own buffers, so a Dialog must not be copied or moved once
    // built.
    explicit Dialog(const char* initial = "", DWORD size = MAX_PATH)
        : file(size, '\0')
    {
        std::strncpy(file.data(), initial, file.size() - 1);
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = size;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
    }
    // The path is read up to the first NUL of the file buffer.
    std::string path() const { return ofn.lpstrFile; }

    std::vector<char> file;
    char title[64] = {};
    OPENFILENAMEA ofn = {};
};

// Reduces each filter to its name and patterns, so a whole list compares with one expression.
std::vector<std::pair<std::string, std::vector<std::string>>> filter_pairs(const std::vector<FileFilter>& filters)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> pairs;
    for (const FileFilter& filter : filters)
        pairs.emplace_back(filter.name, filter.patterns);
    return pairs;
}

/// Runs the UI thread until the script so far has been processed.
void run_script()
{
    // The flag is set by a step queued after everything already scripted, so the loop stops only
    // once those steps have run.
    bool finished = false;
    script::then([&] { finished = true; });
    ASSERT_TRUE(run_nested_loop([&] { return finished; }, "common dialogs test"));
}

LRESULT plain_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Registers the window class once, on first use, and makes a visible top-level window to own a
// dialog.
HWND create_owner()
{
    static const ATOM atom = [] {
        WNDCLASSA window_class {};
        window_class.lpfnWndProc = plain_proc;
        window_class.lpszClassName = "DialogOwner";
        return RegisterClassA(&window_class);
    }();
    EXPECT_NE(atom, 0);
    return CreateWindowExA(0, "DialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
}

} // namespace

TEST(FileFilterTest, ReadsWin32AndMfcFilterTexts)
{
    struct Case {
        std::string mfc;
        std::vector<std::pair<std::string, std::vector<std::string>>> expected;
    };
    const std::vector<Case> cases = {
        {"PDF-Dokument|*.pdf||", {{"PDF-Dokument", {"*.pdf"}}}},
        {"Texte|*.txt; *.RTF |Alle Dateien (*.*)|*.*||",
         {{"Texte", {"*.txt", "*.RTF"}}, {"Alle Dateien (*.*)", {"*.*"}}}},
        // A filter without its closing "||" still ends.
        {"Bilder|*.png;*.jpg", {{"Bilder", {"*.png", "*.jpg"}}}},
        // cp1252 descriptions reach the host as UTF-8.
        {"Briefb\xF6gen|*.brf||", {{"Briefb\xC3\xB6gen", {"*.brf"}}}},
        // A description without patterns ends the list.
        {"Nur Text||Rest|*.x||", {}},
        {"", {}},
    };
    // Each MFC text, with | between parts, is turned into the Win32 form of NUL-separated parts
    // ended by two NULs, then parsed back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mfc);
        const std::string win32 = file_filter_from_mfc(c.mfc);
        ASSERT_GE(win32.size(), 2u);
        EXPECT_EQ(win32.substr(win32.size() - 2), std::string(2, '\0'));
        // Patterns are split at ';' and lose surrounding spaces, as " *.RTF " shows; an empty
        // pattern part ends the list, so "Nur Text||Rest" yields no filter.
        EXPECT_EQ(filter_pairs(parse_file_filter(win32.data())), c.expected);
    }
    // A null filter gives an empty list.
    EXPECT_TRUE(parse_file_filter(nullptr).empty());
}

TEST(FileDialogPlanTest, DefaultExtensionGoesOnlyOnANameWithoutOne)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/brief", "pdf", "/home/u/brief.pdf"},
        {"/home/u/brief.txt", "pdf", "/home/u/brief.txt"},
        {"/home/u/brief.", "pdf", "/home/u/brief."},
        {"/home/u.v/brief", "pdf", "/home/u.v/brief.pdf"},
        {"C:\\a.b\\brief", "txt", "C:\\a.b\\brief.txt"},
        {"/home/u/seite", "html", "/home/u/seite.htm"},
        {"/home/u/brief", "", "/home/u/brief"},
        {"/home/u/brief", nullptr, "/home/u/brief"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The extension is added only when the last path part has no dot: a trailing dot counts as
        // one, a dot in a folder name does not, and '\' separates parts as '/' does; only the
        // first three characters of "html" are used, and an empty or null extension adds nothing.
        EXPECT_EQ(with_default_extension(c.path, c.extension), c.expected);
    }
}

TEST(FileDialogPlanTest, WritesThePathAndItsParts)
{
    struct Case {
        const char* path;
        const char* default_extension;
        WORD offset;
        WORD extension;
        const char* title;
        bool extension_different;
    };
    const Case cases[] = {
        {"/home/u/Brief.PDF", "pdf", 8, 14, "Brief.PDF", false},
        {"/home/u/README", "txt", 8, 14, "README", true},
        {"/home/u/brief.", nullptr, 8, 0, "brief.", false},
        {"/home/u/a.b.c", "c", 8, 12, "a.b.c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Dialog dialog;
        dialog.ofn.lpstrDefExt = c.default_extension;
        // The flag is set before the call so the cases show it cleared when the extension matches
        // the default, compared ignoring case (PDF against pdf).
        dialog.ofn.Flags = OFN_EXTENSIONDIFFERENT;
        // 0 means success; the filter index given, 2, is written to nFilterIndex.
        ASSERT_EQ(fill_file_dialog_result(dialog.ofn, c.path, 2), 0u);
        EXPECT_EQ(dialog.path(), c.path);
        // nFileOffset 8 is the length of "/home/u/"; nFileExtension is the index after the last
        // dot, 14 in "/home/u/Brief.PDF" and 12 in "/home/u/a.b.c", and 0 when the name ends in a
        // dot.
        EXPECT_EQ(dialog.ofn.nFileOffset, c.offset);
        EXPECT_EQ(dialog.ofn.nFileExtension, c.extension);
        EXPECT_STREQ(dialog.title, c.title);
        EXPECT_EQ(dialog.ofn.nFilterIndex, 2u);
        EXPECT_EQ((dialog.ofn.Flags & OFN_EXTENSIONDIFFERENT) != 0, c.extension_different);
    }

    // The title buffer cuts the name; a path buffer one byte short reports the size it needs.
    Dialog small("", 18);
    // "/home/u/brief.pdf" is 17 bytes, so 18 holds it with its NUL; a title buffer of 4 keeps
    // three characters and a NUL.
    small.ofn.nMaxFileTitle = 4;
    EXPECT_EQ(fill_file_dialog_result(small.ofn, "/home/u/brief.pdf", 1), 0u);
    EXPECT_STREQ(small.title, "bri");
    // One byte short, the call fails and writes the needed 18 as a WORD into the first two bytes
    // of the path buffer.
    Dialog too_small("", 17);
    EXPECT_EQ(fill_file_dialog_result(too_small.ofn, "/home/u/brief.pdf", 1), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    std::memcpy(&needed, too_small.file.data(), sizeof needed);
    EXPECT_EQ(needed, 18);
}

TEST(FileDialogPlanTest, BuildsTheRequestFromTheStructure)
{
    test_support::TempDir folder;
    folder.write("Briefe/x.txt", "x");
    const test_support::ScopedCurrentDirectory current(folder.path());
    const std::string filter = file_filter_from_mfc("Texte|*.txt|Alle|*.*||");

    DWORD error = 0;
    Dialog wrong_size;
    // A structure size of 76 is refused with CDERR_STRUCTSIZE, and a null path buffer with
    // FNERR_INVALIDFILENAME.
    wrong_size.ofn.lStructSize = 76;
    EXPECT_FALSE(make_file_dialog_plan(wrong_size.ofn, FileDialogKind::Open, &error));
    EXPECT_EQ(error, CDERR_STRUCTSIZE);
    Dialog no_buffer;
    no_buffer.ofn.lpstrFile = nullptr;
    EXPECT_FALSE(make_file_dialog_plan(no_buffer.ofn, FileDialogKind::Open, &error));
    EXPECT_EQ(error, FNERR_INVALIDFILENAME);

    // The folder of the proposed name wins over the initial folder, found ignoring case.
    Dialog named("briefe\\Antwort.txt");
    named.ofn.lpstrFilter = filter.data();
    named.ofn.nFilterIndex = 2;
    named.ofn.lpstrInitialDir = "/";
    named.ofn.lpstrTitle = "Brief \xF6" "ffnen";
    named.ofn.Flags = OFN_FILEMUSTEXIST;
    // The folder part "briefe" is looked up under the current directory and matches "Briefe"; the
    // name part becomes the proposed name, and the cp1252 title arrives as UTF-8.
    auto plan = make_file_dialog_plan(named.ofn, FileDialogKind::Open, &error);
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->request.save);
    EXPECT_EQ(plan->request.title, "Brief \xC3\xB6" "ffnen");
    EXPECT_EQ(plan->request.initial_folder, folder.file("Briefe"));
    EXPECT_EQ(plan->request.proposed_name, "Antwort.txt");
    // nFilterIndex counts from 1 and the request from 0, so 2 becomes 1, and filter_index_for maps
    // the host's 0 back to the caller's 1.
    EXPECT_EQ(plan->request.filter_index, 1);
    // OFN_FILEMUSTEXIST implies that the path must exist too; without OFN_OVERWRITEPROMPT no
    // overwrite question is planned.
    EXPECT_TRUE(plan->request.file_must_exist && plan->request.path_must_exist);
    EXPECT_FALSE(plan->request.overwrite_prompt);
    EXPECT_EQ(plan->filter_index_for(0), 1u);

    // A pattern as the name filters the listing in front of the caller's filters; an initial
    // folder that does not exist gives the current directory; an index beyond the list the first.
    Dialog pattern("*.doc;*.rtf");
    pattern.ofn.lpstrFilter = filter.data();
    pattern.ofn.nFilterIndex = 7;
    pattern.ofn.lpstrInitialDir = "/no/such/folder";
    // A wildcard name becomes a filter of its own in front and leaves no proposed name; index 7 is
    // past the three filters, so the first is chosen.
    plan = make_file_dialog_plan(pattern.ofn, FileDialogKind::Save, &error);
    ASSERT_TRUE(plan);
    EXPECT_EQ(filter_pairs(plan->request.filters),
              (std::vector<std::pair<std::string, std::vector<std::string>>>{
                  {"*.doc;*.rtf", {"*.doc", "*.rtf"}}, {"Texte", {"*.txt"}}, {"Alle", {"*.*"}}}));
    EXPECT_EQ(plan->request.filter_index, 0);
    EXPECT_EQ(plan->request.proposed_name, "");
    // Without lpstrTitle a save dialog gets its default title.
    EXPECT_EQ(plan->request.title, "Speichern unter");
    EXPECT_EQ(plan->request.initial_folder, folder.path());
    // The pattern filter is not one of the caller's, and host index 0 reports 1; host index 2,
    // "Alle", is the caller's 2.
    EXPECT_EQ(plan->filter_index_for(0), 1u);
    EXPECT_EQ(plan->filter_index_for(2), 2u);
}

TEST(FileDialogPlanTest, RefusesPathsTheProgramCannotUse)
{
    test_support::TempDir folder;
    folder.write("brief.pdf", "x");
    const std::string brief = folder.file("brief");
    // "ą" has no place in Windows-1252; "é" has.
    const auto refused = refuse_chosen_path(folder.file("zaj\xC4\x85" "c.txt"), 0, "");
    // A message naming the path comes back when a character has no Windows-1252 form, and nothing
    // when all have one.
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("zaj\xC4\x85" "c.txt"), std::string::npos);
    EXPECT_FALSE(refuse_chosen_path(folder.file("caf\xC3\xA9.txt"), 0, ""));

    // Existence is checked on the final name, after the default extension.
    EXPECT_FALSE(refuse_chosen_path(brief, OFN_FILEMUSTEXIST, "pdf"));
    // With "pdf" the name becomes brief.pdf, which exists; with "txt" it becomes brief.txt, which
    // does not.
    EXPECT_TRUE(refuse_chosen_path(brief, OFN_FILEMUSTEXIST, "txt"));
    // OFN_PATHMUSTEXIST checks only the folder: the temporary folder exists, its "neu" subfolder
    // does not.
    EXPECT_FALSE(refuse_chosen_path(brief, OFN_PATHMUSTEXIST, "txt"));
    EXPECT_TRUE(refuse_chosen_path(folder.file("neu/brief"), OFN_PATHMUSTEXIST, "txt"));
}

TEST(FileDialogCallTest, OpenTakesAPathElsewhereAndLeavesTheCurrentDirectory)
{
    test_support::TempDir start;
    test_support::TempDir other;
    other.write("Post/Brief.TXT", "x");
    // The current directory is an empty folder, so the test can see that choosing a file elsewhere
    // does not change it.
    const test_support::ScopedCurrentDirectory current(start.path());
    const std::string filter = file_filter_from_mfc("Texte|*.txt;*.rtf|Alle|*.*||");
    const size_t shown = script::file_dialogs().size();

    script::answer_file_dialog(other.file("Post/Brief.TXT"));
    Dialog dialog;
    dialog.ofn.lpstrFilter = filter.data();
    dialog.ofn.nFilterIndex = 2;
    // nFilterIndex 2 picks "Alle", which the host receives as 0-based 1.
    dialog.ofn.lpstrInitialDir = other.path().c_str();
    dialog.ofn.Flags = OFN_FILEMUSTEXIST | OFN_EXPLORER;
    ASSERT_TRUE(GetOpenFileNameA(&dialog.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(dialog.path(), other.file("Post/Brief.TXT"));
    // The title is the name part, with its case as chosen.
    EXPECT_STREQ(dialog.title, "Brief.TXT");
    EXPECT_EQ(dialog.ofn.nFilterIndex, 2u);
    EXPECT_EQ(std::filesystem::current_path(), start.path());

    const std::vector<FileDialogRecord> records = script::file_dialogs();
    ASSERT_EQ(records.size(), shown + 1);
    const FileDialogRecord& record = records.back();
    EXPECT_EQ(record.request.initial_folder, other.path());
    EXPECT_EQ(record.request.filter_index, 1);
    EXPECT_EQ(filter_pairs(record.request.filters),
              (std::vector<std::pair<std::string, std::vector<std::string>>>{{"Texte", {"*.txt", "*.rtf"}},
                                                                            {"Alle", {"*.*"}}}));

    // Cancel is no error and leaves the buffer alone.
    script::cancel_file_dialog();
    Dialog cancelled("vorher.txt");
    // On cancel the call returns FALSE with no extended error, and the buffer keeps its initial
    // name.
    EXPECT_FALSE(GetOpenFileNameA(&cancelled.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(cancelled.path(), "vorher.txt");
    EXPECT_EQ(std::filesystem::current_path(), start.path());
}

TEST(FileDialogCallTest, SaveAsksAboutTheFinalNameAndGoesBackOnNo)
{
    test_support::TempDir folder;
    folder.write("brief.pdf", "x");
    const size_t boxes = script::message_boxes().size();
    const size_t shown = script::file_dialogs().size();

    // "brief" becomes brief.pdf, which exists: No goes back to the dialog, where "neu" is new.
    script::answer_file_dialog(folder.file("brief"));
    // The answers are taken in order: the first name, then No to the overwrite question, then a
    // second name.
    script::answer_message_box(IDNO);
    script::answer_file_dialog(folder.file("neu"));
    Dialog dialog;
    dialog.ofn.lpstrDefExt = "pdf";
    dialog.ofn.Flags = OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    // OFN_OVERWRITEPROMPT asks about brief.pdf, the name after the default extension, not about
    // the bare "brief"; neu.pdf does not exist, so it is taken without a question.
    ASSERT_TRUE(GetSaveFileNameA(&dialog.ofn));
    EXPECT_EQ(dialog.path(), folder.file("neu.pdf"));

    const auto questions = script::message_boxes();
    ASSERT_EQ(questions.size(), boxes + 1);
    // rfind at position 0 tests that the text starts with the message.
    EXPECT_EQ(questions.back().request.text.rfind("brief.pdf ist bereits vorhanden.", 0), 0u);
    EXPECT_EQ(questions.back().request.style & MB_TYPEMASK, MB_YESNO);
    const auto dialogs = script::file_dialogs();
    // No reopens the dialog in the same folder with the refused name proposed, so two dialogs are
    // recorded.
    ASSERT_EQ(dialogs.size(), shown + 2);
    EXPECT_EQ(dialogs.back().request.initial_folder, folder.path());
    EXPECT_EQ(dialogs.back().request.proposed_name, "brief");

    // Yes takes the existing file; a name with its own extension is not asked about.
    script::answer_file_dialog(folder.file("brief"));
    script::answer_message_box(IDYES);
    Dialog replace;
    replace.ofn.lpstrDefExt = "pdf";
    replace.ofn.Flags = OFN_OVERWRITEPROMPT;
    ASSERT_TRUE(GetSaveFileNameA(&replace.ofn));
    EXPECT_EQ(replace.path(), folder.file("brief.pdf"));
    script::answer_file_dialog(folder.file("brief.txt"));
    // brief.txt keeps its own extension and does not exist, so no question is asked and the count
    // stays two above the start.
    ASSERT_TRUE(GetSaveFileNameA(&replace.ofn));
    EXPECT_EQ(replace.path(), folder.file("brief.txt"));
    EXPECT_EQ(script::message_boxes().size(), boxes + 2);
}

TEST(FileDialogCallTest, ANameOutsideTheCodePageKeepsTheDialogOpen)
{
    test_support::TempDir folder;
    const size_t shown = script::file_dialogs().size();
    script::answer_file_dialog(folder.file("\xC5\x81\xC3\xB3" "d\xC5\xBA.txt")); // "Łódź.txt"
    // The first answer has characters outside Windows-1252, so it is refused and the same dialog
    // takes the second answer.
    script::answer_file_dialog(folder.file("Lodz.txt"));
    Dialog dialog;
    ASSERT_TRUE(GetSaveFileNameA(&dialog.ofn));
    EXPECT_EQ(dialog.path(), folder.file("Lodz.txt"));
    const auto records = script::file_dialogs();
    // The refusal stays within the one dialog record, kept in its refusals.
    ASSERT_EQ(records.size(), shown + 1);
    ASSERT_EQ(records.back().refusals.size(), 1u);
    EXPECT_NE(records.back().refusals[0].find("\xC5\x81\xC3\xB3" "d\xC5\xBA.txt"), std::string::npos);
}

TEST(FileDialogCallTest, ABufferTooSmallReportsTheSizeNeeded)
{
    test_support::TempDir folder;
    const std::string path = folder.file("ein-langer-name.txt");
    script::answer_file_dialog(path);
    Dialog dialog("", 8);
    // The needed size, the path length plus its NUL, is written as a WORD into the first two bytes
    // of the too small buffer.
    EXPECT_FALSE(GetSaveFileNameA(&dialog.ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    std::memcpy(&needed, dialog.file.data(), sizeof needed);
    EXPECT_EQ(needed, path.size() + 1);
}

TEST(FileDialogCallTest, TheOwnerIsDisabledWhileTheDialogRuns)
{
    HWND owner = create_owner();
    ASSERT_NE(owner, nullptr);
    // Runs steps queued by earlier tests first, so the check queued next runs while this dialog is
    // shown.
    run_script();
    BOOL enabled_meanwhile = TRUE;
    // Queued before the cancel, the check runs while the dialog is up and sees the owner disabled;
    // after the call the owner is enabled again.
    script::then([&] { enabled_meanwhile = IsWindowEnabled(owner); });
    script::cancel_file_dialog();
    Dialog dialog;
    dialog.ofn.hwndOwner = owner;
    EXPECT_FALSE(GetOpenFileNameA(&dialog.ofn));
    EXPECT_FALSE(enabled_meanwhile);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The record names the owner by its native window, which must be a real handle, not 0.
    EXPECT_EQ(script::file_dialogs().back().owner, native_of_window(owner));
    EXPECT_NE(script::file_dialogs().back().owner, 0u);
    DestroyWindow(owner);
}

} // namespace common_dialogs_test
} // namespace
