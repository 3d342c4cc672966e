// The contact files of the sibling programs come from other programs, other versions and shared
// folders: every source must read any bytes, and what the program makes of each contact must keep
// its shape. The first byte of an input picks the source, the rest is its record file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "app/contacts/contact_search.h"
#include "app/contacts/kontakt_data.h"
#include "app/contacts/sibling_folders.h"
#include "app/settings/stammdaten.h"
#include "framework/base/file_error.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

/// A contact source and its record file below the source's folder.
struct Source {
    int nType;
    const char* pszFile;
};
const Source k_sources[] = {
    {1, "daten/kontakte.vdt"},  {2, "daten/belvano3.vdt"}, {3, "daten/belvano4.vdt"},
    {4, "daten/kontakte3.vdt"}, {5, "daten/gremvo.vdt"},   {6, "daten/belvano5.vdt"},
    {7, "daten/belvano6.vdt"},  {8, "daten/belvano7.vdt"}, {9, "daten/belvano8.vdt"},
    {10, "daten/belvano9.vdt"}, {11, "daten/belvano10.vdt"},
};
/// A file of many small records would spend the run in one input.
constexpr int k_max_contacts = 64;
/// The merge line's fields.
constexpr int k_merge_fields = 11;

std::string source_folder(int nType)
{
    return "source" + std::to_string(nType);
}

void check(bool bHolds)
{
    if (!bHolds)
        std::abort();
}

void check_contact(const CKontaktData& contact)
{
    // The markup form is the plain form with each "<" escaped: nothing of a contact is a tag. The
    // plain text of markup starts at its first line that is not empty, so a block whose first
    // field opens with a line break compares without it.
    CString strCaption;
    CString strPlain = contact.GetAddressBlock(FALSE);
    strPlain.TrimLeft("\n");
    check(MarkupToPlainText(contact.GetAddressBlock(TRUE), strCaption) == strPlain);
    check(strCaption.IsEmpty());
    const CString strMerge = contact.GetMergeLine();
    int nSeparators = 0;
    for (int i = 0; i < strMerge.GetLength(); ++i)
        nSeparators += strMerge[i] == ';';
    check(nSeparators == k_merge_fields - 1);
    contact.GetSortName();
    check(contact.Matches(contact.name) && contact.Matches(contact.stadt));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Each source gets a folder of its own before anything looks its folder up.
    fuzz_support::enter_as_base_folder();
    for (const Source& source : k_sources) {
        const std::string folder = fuzz_support::fuzz_folder().file(source_folder(source.nType));
        std::filesystem::create_directories(folder + "/daten");
        if (!CStammdaten().SetSourcePath(source.nType, 1, folder.c_str()))
            std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Source& source = k_sources[data[0] % std::size(k_sources)];
    fuzz_support::write_input(source_folder(source.nType) + "/" + source.pszFile, data + 1, size - 1);
    g_ContactTyp = source.nType;

    CKontaktData contact;
    contact.Reset();
    CString strFirstName;
    for (int n = 0; n < k_max_contacts && contact.LoadNext(); ++n) {
        check_contact(contact);
        if (n == 0)
            strFirstName = contact.name;
    }
    contact.Reset();
    if (!strFirstName.IsEmpty())
        check(!FindContacts(strFirstName).empty());
    return 0;
}
