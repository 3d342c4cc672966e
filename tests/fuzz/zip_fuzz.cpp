// Zip files from peers: opening, finding, and reading the entry (plain, or with the derived or a
// wrong password) must survive any bytes, and the text reader must give exactly what the archive
// gives for the entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/base/zip_text_entry.h"
#include "platform/services/zip.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

// The entry that a file named like this stands for.
constexpr const char* k_file_name = "brief.txt.zip";
constexpr const char* k_entry = "brief.txt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz_support::write_input(k_file_name, data, size);
    const CString text = ReadTextOrZipEntry(path.c_str());

    const auto archive = platform::services::ZipArchive::open(path, nullptr);
    if (!archive) {
        if (!text.IsEmpty())
            std::abort();
        return 0;
    }
    const bool present = archive->has_entry(k_entry);
    const bool encrypted = archive->is_aes_encrypted(k_entry);
    std::string error;
    const std::optional<std::string> plain = archive->read_entry(k_entry, nullptr, &error);
    const std::optional<std::string> wrong = archive->read_entry(k_entry, "wrong", &error);
    if ((!present && (plain || wrong || encrypted)) ||
        (!encrypted && plain && CString(plain->data(), int(plain->size())) != text))
        std::abort();
    return 0;
}
