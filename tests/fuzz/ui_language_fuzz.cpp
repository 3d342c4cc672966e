// Language files that anyone may have edited, read both as a seven-column file and as one
// language of a two-column family: reading must survive any bytes and keep the columns row by
// row, and lookups and the conversion check of format templates must work on whatever it read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/base/ui_language.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

// Rows looked up per input: enough for a short file, few enough to stay cheap.
constexpr int k_max_rows = 16;
// French: a language of its own column in both kinds of file.
constexpr unsigned int k_language = 3;

void check_table(const UiTextTable& table)
{
    const int rows = static_cast<int>(table.m_astrColumns[0].GetSize());
    for (const CMyStringArray& column : table.m_astrColumns) {
        if (static_cast<int>(column.GetSize()) != rows)
            std::abort();
    }
    for (int row = 0; row < rows && row < k_max_rows; ++row) {
        const CString& german = table.m_astrColumns[0].GetAt(row);
        FormatConversionSequence(german);
        for (unsigned int language = 0; language < UiTextTable::nLanguages; ++language) {
            const CString translated = TranslateText(table, german, language);
            FormatConversionSequence(translated);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetCurrentLanguage(k_language);
    const std::string seven_columns = fuzz_support::write_input("lang_fuzz.ini", data, size);
    fuzz_support::write_input("lang_fuzz_" + std::string(static_cast<const char*>(GetLanguageCode(k_language))) + ".ini", data, size);
    const std::string family = fuzz_support::fuzz_folder().file("lang_fuzz_de.ini");

    for (const std::string& name : {seven_columns, family}) {
        UiTextTable table;
        if (!LoadLanguageFile(table, name.c_str()) || !table.m_bLoaded)
            std::abort();
        check_table(table);
    }
    return 0;
}
