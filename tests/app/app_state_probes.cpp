// The program's process-wide state, probed around every test of the program's library
// (tests/support/state_probes.h): what one test leaves here, the next one starts with.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/catalogue/katalog.h"
#include "app/catalogue/katalog_dlg.h"
#include "app/catalogue/open_dlg.h"
#include "app/contacts/init_handover.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/documents/text_document.h"
#include "app/manual/handbuch_dlg.h"
#include "app/options/backup_restore.h"
#include "app/stationery/papier.h"
#include "app/stationery/papier_dlg.h"
#include "app/stationery/papier_item2.h"
#include "framework/base/date_format_code.h"
#include "framework/base/ui_language.h"
#include "framework/controls/command_image_map.h"
#include "framework/controls/list_metrics.h"
#include "framework/controls/theme_tables.h"
#include "tests/app/temp_base_folder.h"
#include "tests/support/state_probes.h"

namespace {
namespace app_state_probes {

/// A short stand-in for bytes, equal for equal bytes within a run.
std::string digest(const std::string& bytes)
{
    // The byte count comes first so that a change of length can be read off directly; two texts
    // give the same line only when both their sizes and their hashes match, so "abc" always prints
    // as "3 bytes #" followed by the one hash of "abc".
    return std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string> {}(bytes));
}

std::string quoted(const CString& text)
{
    // The quotes keep an empty value visible as "" and keep leading or trailing spaces apart from
    // the words around the value in the probe line.
    return "\"" + std::string(static_cast<const char*>(text)) + "\"";
}

/// Every file and folder below the base folder, with each file's size and digest.
std::string base_folder_files()
{
    // A base folder that is missing or cannot be opened sets the error code, the loop never runs,
    // and the probe reports empty text instead of throwing.
    const std::filesystem::path base = app_test::base_folder();
    std::vector<std::string> lines;
    std::error_code error;
    // increment(error) ends the walk at the first failing step, so a folder that cannot be read
    // cuts the listing short instead of aborting the probe.
    for (auto it = std::filesystem::recursive_directory_iterator(base, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // generic_string uses forward slashes, so the same tree gives the same names on every
        // platform.
        const std::string name = std::filesystem::relative(it->path(), base).generic_string();
        if (it->is_regular_file()) {
            std::ifstream file(it->path(), std::ios::binary);
            // The whole file is read in binary mode, so only the digest of its exact bytes enters
            // the line, never the content itself.
            lines.push_back(name + " " + digest(std::string(std::istreambuf_iterator<char>(file), {})));
        } else {
            // Anything that is not a regular file, folders included, is listed by name alone with
            // a trailing slash.
            lines.push_back(name + "/");
        }
    }
    // Directory iteration order is unspecified, so sorting is what makes the same tree always
    // produce the same text.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string current_document()
{
    // Expects a current document to exist, because the pointer is dereferenced without a check.
    CTextDocument& document = *GetCurrentDocument();
    const CTextData& data = document.m_data;
    std::ostringstream text;
    text << "title " << quoted(data.m_title) << ", file " << quoted(data.m_fileName) << ", rubric " << data.m_rubric
         << ", stationery " << data.m_papier << ", record " << data.m_dwId << "\n";
    // Readers seek before they read, so only the bytes count, not where the last reader stopped.
    const ULONGLONG nLength = document.m_body.GetLength();
    std::string body(static_cast<std::size_t>(nLength), '\0');
    // The stream position is saved and restored around the read, so taking the probe does not move
    // the reader of the test that follows.
    const ULONGLONG nPosition = document.m_body.GetPosition();
    document.m_body.SeekToBegin();
    document.m_body.Read(body.data(), static_cast<UINT>(nLength));
    document.m_body.Seek(static_cast<LONGLONG>(nPosition), CFile::begin);
    text << "body " << digest(body) << "\n";
    // Merge lines are listed in their stored order, so reordering them also shows up as a change.
    for (INT_PTR i = 0; i < document.m_mergeLines.GetSize(); ++i)
        text << "merge line " << quoted(document.m_mergeLines[i]) << "\n";
    text << (document.m_modified ? "modified" : "unmodified") << "\n";
    return text.str();
}

std::string current_contact()
{
    // Like the document probe, this needs a current contact, because the pointer is used
    // unchecked.
    const CKontaktData& contact = *GetCurrentContact();
    std::ostringstream text;
    text << "record " << contact.id << ", salutation " << contact.anrede << "\n";
    // Every text field is printed by index, empty ones included, so a field that is cleared shows
    // up as its own changed line.
    for (int i = 0; i < CKontaktData::TextCount; ++i)
        text << "text " << i << " " << quoted(contact.GetField(i)) << "\n";
    // Only the indices of nonzero group entries are listed; with entries 2 and 5 set, the line
    // reads "groups 2 5", and with none set it reads just "groups".
    text << "groups";
    for (int i = 0; i < CKontaktData::GroupCount; ++i)
        if (contact.gruppen[i] != 0)
            text << " " << i;
    text << "\n";
    return text.str();
}

/// One line an entry, so that a change shows as the entries it changed.
template <class Entry, std::size_t N>
std::string table_lines(const char* name, const Entry (&table)[N])
{
    // N is deduced from the array type, and each entry must suit std::to_string;
    // table_lines("colours", {10, 20}) gives "colours[0] 10" and "colours[1] 20" on separate
    // lines.
    std::string lines;
    for (std::size_t i = 0; i < N; ++i)
        lines += std::string(name) + "[" + std::to_string(i) + "] " + std::to_string(table[i]) + "\n";
    return lines;
}

std::string theme_tables()
{
    // The map clears itself at its first use.
    GetCommandImage(1);
    // Calling GetCommandImage before the map is read means the probe always sees the map after its
    // clearing, whether or not a test has already used it.
    std::string text = table_lines("metrics", ThemeMetrics) + table_lines("resources", ThemeResourceIds)
        + table_lines("colours", ThemeColors);
    // Slots with command id 0 are skipped, so filling one slot shows as a single added line.
    for (const CommandImageSlot& slot : CommandImageMap)
        if (slot.wCommandId != 0)
            text += "command " + std::to_string(slot.wCommandId) + " image " + std::to_string(slot.wImage) + "\n";
    text += "list font " + std::to_string(ListFontSize) + ", multi-line list font " + std::to_string(MultiListFontSize)
        + ", row padding " + std::to_string(g_ListRowPadding) + "\n";
    return text;
}

std::string rect_text(const RECT& rc)
{
    // The order is left, top, right, bottom, so a rectangle from 10 to 200 across and 20 to 300
    // down prints as "10,20,200,300".
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

/// The eight stationery records the process keeps, each item in its line form.
std::string stationery_slots()
{
    std::string text;
    for (int nSlot = 0; nSlot < PapierSlotCount; ++nSlot) {
        // Each slot's record is used through an unchecked pointer.
        CPapier& papier = *GetPapier(nSlot);
        const std::string slot = "slot " + std::to_string(nSlot);
        text += slot + ": form " + std::to_string(papier.m_kind) + ", name " + quoted(papier.m_name) + ", loaded as " +
                std::to_string(papier.m_slot) + ", margins " + rect_text(papier.m_rand) + " then " +
                rect_text(papier.m_rand2) + "\n";
        // Free items are skipped, but each listed item keeps its index, so an item moved to
        // another index shows as a changed line.
        for (int i = 0; i < CPapier::MaxItems; ++i)
            if (papier.m_items[i].kind != PAPIER_ITEM_FREE)
                text += slot + " item " + std::to_string(i) + ": " + std::string(papier.m_items[i].Format()) + "\n";
        // The second kind of item is listed by position, up to GetItem2Count.
        for (int i = 0; i < papier.GetItem2Count(); ++i)
            text += slot + " new-form item " + std::to_string(i) + ": " + std::string(papier.GetItem2(i)->Format()) + "\n";
    }
    return text;
}

/// The catalogue's rubrics in memory, one line a named or symbolled slot, and the open dialog's
/// rubric filter.
std::string catalogue()
{
    // Uses the catalogue through an unchecked pointer.
    const CKatalog& katalog = *GetKatalog();
    std::string text = "file " + quoted(katalog.m_fileName) + ", open filter " + std::to_string(g_OpenRubricFilter) + "\n";
    // A slot is listed when it has a name or a symbol other than -1; a slot with an empty name and
    // symbol 2 prints as slot, its number, "" and 2.
    for (int i = 0; i < RubricSlotCount; ++i)
        if (!katalog.m_names[i].IsEmpty() || katalog.m_symbols[i] != -1)
            text += "slot " + std::to_string(i) + " " + quoted(katalog.m_names[i]) + " " +
                    std::to_string(katalog.m_symbols[i]) + "\n";
    return text;
}

/// What the catalogue page keeps for the rest of the run.
std::string catalogue_page()
{
    // Both globals share one line with no trailing newline.
    return "current rubric " + std::to_string(g_CatalogueRubric) + ", copied letter " + std::to_string(g_CatalogueCopiedId);
}

// Each probe is a namespace-scope object, so it is built before main runs; its label names the
// probe and its function yields the text that is compared around each test.
const test_support::StateProbeRegistration g_filesProbe("the files of the app test base folder", base_folder_files);
const test_support::StateProbeRegistration g_cataloguePageProbe("the catalogue page's rubric and copy", catalogue_page);
const test_support::StateProbeRegistration g_documentProbe("the current document", current_document);
const test_support::StateProbeRegistration g_contactProbe("the current contact", current_contact);
const test_support::StateProbeRegistration g_handoverProbe("the handed-over contact ids", [] {
    // Each id is followed by a space, so an empty array gives empty text and ids 4 and 9 give "4 9
    // ".
    std::string text;
    for (INT_PTR i = 0; i < g_HandoverIds.GetSize(); ++i)
        text += std::to_string(g_HandoverIds.GetAt(i)) + " ";
    return text;
});
// The label is the raw name of the global itself.
const test_support::StateProbeRegistration g_contactTypProbe("g_ContactTyp", [] { return std::to_string(g_ContactTyp); });
const test_support::StateProbeRegistration g_mandantProbe("the client numbers", [] {
    return std::to_string(g_Mandant.nBelvano7) + " " + std::to_string(g_Mandant.nBelvano8) + " " +
           std::to_string(g_Mandant.nBelvano9) + " " + std::to_string(g_Mandant.nBelvano10);
});
const test_support::StateProbeRegistration g_languageProbe("the UI language",
                                                           [] { return std::to_string(GetCurrentLanguage()); });
const test_support::StateProbeRegistration g_dateFormatProbe("the date format",
                                                             [] { return std::to_string(GetDateFormatCode()); });
const test_support::StateProbeRegistration g_themeProbe("the theme tables", theme_tables);
const test_support::StateProbeRegistration g_stationeryProbe("the stationery slots", stationery_slots);
const test_support::StateProbeRegistration g_stationerySlotProbe("the stationery page's slot",
                                                                  [] { return std::to_string(g_PapierSlot); });
const test_support::StateProbeRegistration g_catalogueProbe("the catalogue's rubrics", catalogue);
const test_support::StateProbeRegistration g_manualPositionProbe("the manual page's position",
                                                                  [] { return std::to_string(g_nHandbuchScrollPos); });
// std::to_string turns the restore flag into a number, so the text is a digit and not a word.
const test_support::StateProbeRegistration g_dataRestoredProbe("the flag of a restore that replaced the data",
                                                                [] { return std::to_string(IsDataRestored()); });

} // namespace app_state_probes
} // namespace
