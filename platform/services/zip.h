#pragma once

// Zip files on libzip: reading one entry of an existing zip (plain, or encrypted with a password)
// and writing a new zip that holds one entry.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace platform::services {

/// An existing zip file opened for reading. Entry names are UTF-8 and compared exactly (case and
/// folder part included); names stored without the UTF-8 flag are read as code page 437, as the
/// zip format says. Not for use by two threads at once.
class ZipArchive {
public:
    /// Null with libzip's error text in *error (when error is not null) when the file is missing
    /// or is no zip.
    static std::unique_ptr<ZipArchive> open(const std::string& fs_path, std::string* error);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has_entry(std::string_view name) const;
    /// Whether the entry is encrypted with WinZip-compatible AES (any key length); false for a
    /// missing entry and for the traditional zip encryption.
    bool is_aes_encrypted(std::string_view name) const;
    /// The entry's bytes, decrypted with the password when the entry is encrypted (a password is
    /// ignored for a plain entry). Empty with libzip's error text in *error when the entry is
    /// missing, needs a password that was not given, the password is wrong, or the data fail
    /// their checksum.
    std::optional<std::string> read_entry(std::string_view name, const char* password,
                                          std::string* error) const;

private:
    explicit ZipArchive(zip* archive) : m_archive(archive) {}

    zip* m_archive;
};

/// Writes a new zip file at fs_path holding one deflated entry, replacing any file there. The zip
/// is built in memory and saved like every whole file of the layer (platform::base::
/// rewrite_locked: temporary file beside the target, synced, renamed, folder synced), so the
/// target is either the old file byte for byte or the whole new one, also after a power cut. False
/// with libzip's error text in *error (when error is not null) on failure; the name must be valid
/// UTF-8 and not empty.
bool write_zip_with_entry(const std::string& fs_path, std::string_view entry_name,
                          std::string_view bytes, std::string* error);

} // namespace platform::services
