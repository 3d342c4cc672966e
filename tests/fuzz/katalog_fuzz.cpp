// The rubric file comes from shared data folders and restored backups: its reader must take any
// bytes and give names without the separator, its save must write exactly the 200 lines whatever
// the names hold, and a saved file must read back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/catalogue/gruppen.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

constexpr char k_file_name[] = "katalog.txt";
constexpr char k_line_end[] = "\r\n";

/// The bytes of the list's file.
std::string file_bytes(const CGruppen& gruppen)
{
    return test_support::read_file(std::string(gruppen.GetFilePath()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::enter_as_base_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_support::write_input(std::string("daten/") + k_file_name, data, size);
    CGruppen gruppen;
    gruppen.m_fileName = k_file_name;
    if (!gruppen.Load())
        std::abort();
    for (int i = 0; i < RubricSlotCount; ++i) {
        const CString& strName = gruppen.m_names[i];
        if (strName.Find(';') >= 0)
            std::abort();
    }
    if (!gruppen.Save())
        std::abort();
    const std::string first = file_bytes(gruppen);
    std::size_t lines = 0;
    for (std::size_t pos = first.find(k_line_end); pos != std::string::npos; pos = first.find(k_line_end, pos + 2))
        ++lines;
    if (lines != std::size_t(RubricSlotCount) || first.size() < 2 || first.compare(first.size() - 2, 2, k_line_end) != 0)
        std::abort();

    CGruppen again;
    again.m_fileName = k_file_name;
    if (!again.Load() || !again.Save() || file_bytes(again) != first)
        std::abort();
    return 0;
}
