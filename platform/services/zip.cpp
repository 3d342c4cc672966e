#include "platform/services/zip.h"

#include <algorithm>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zip.h>

#include "platform/win32/base/errors.h"
#include "platform/win32/base/locked_rewrite.h"

namespace platform::services {
namespace {

void set_error(std::string* error, zip_error_t* zip_error)
{
    if (error != nullptr)
        *error = zip_error_strerror(zip_error);
}

// Some failures are known only as a bare code, which needs a zip_error_t to become text.
void set_error_code(std::string* error, int code)
{
    zip_error_t zip_error;
    zip_error_init_with_code(&zip_error, code);
    set_error(error, &zip_error);
    zip_error_fini(&zip_error);
}

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

bool is_aes(zip_uint16_t encryption_method)
{
    return encryption_method == ZIP_EM_AES_128 || encryption_method == ZIP_EM_AES_192
        || encryption_method == ZIP_EM_AES_256;
}

// An AES entry stored in the second version of the WinZip format has no CRC (the field is 0); its
// authentication code protects the data instead. libzip 1.7 still compares the CRC after reading
// such an entry and reports a CRC error for every one of them, so the authentication code is
// checked here and that one CRC error is then disregarded.
bool has_no_crc_but_authentication(const zip_stat_t& stat)
{
    return (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && is_aes(stat.encryption_method)
        && (stat.valid & ZIP_STAT_CRC) != 0 && stat.crc == 0
        && (stat.valid & ZIP_STAT_SIZE) != 0 && (stat.valid & ZIP_STAT_COMP_SIZE) != 0;
}

// The stored bytes of an entry, still encrypted: salt, password verifier, encrypted data and
// authentication code for AES.
std::optional<std::string> read_raw(zip_t* archive, zip_uint64_t index, zip_uint64_t size,
                                    std::string* error)
{
    ZipFilePtr file(zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED));
    if (!file) {
        set_error(error, zip_get_error(archive));
        return std::nullopt;
    }
    std::string raw;
    char buffer[65536];
    while (raw.size() < size) {
        zip_uint64_t wanted = std::min<zip_uint64_t>(sizeof buffer, size - raw.size());
        zip_int64_t count = zip_fread(file.get(), buffer, wanted);
        if (count <= 0) {
            if (count < 0)
                set_error(error, zip_file_get_error(file.get()));
            else
                set_error_code(error, ZIP_ER_EOF);
            return std::nullopt;
        }
        raw.append(buffer, size_t(count));
    }
    return raw;
}

// Checks the password verifier and the authentication code (HMAC-SHA1 over the encrypted data)
// of a WinZip AES entry's stored bytes; the keys come from the password by PBKDF2-HMAC-SHA1 with
// 1000 rounds. Returns ZIP_ER_OK or the libzip code that says what failed.
int check_winzip_aes(std::string_view raw, zip_uint16_t encryption_method, const char* password)
{
    const size_t key_length = encryption_method == ZIP_EM_AES_128   ? 16
                              : encryption_method == ZIP_EM_AES_192 ? 24
                                                                    : 32;
    const size_t salt_length = key_length / 2;
    constexpr size_t verifier_length = 2;
    constexpr size_t code_length = 10;
    if (raw.size() < salt_length + verifier_length + code_length)
        return ZIP_ER_INCONS;

    unsigned char keys[2 * 32 + verifier_length];
    const size_t keys_length = 2 * key_length + verifier_length;
    if (PKCS5_PBKDF2_HMAC_SHA1(password, int(std::strlen(password)),
                               reinterpret_cast<const unsigned char*>(raw.data()), int(salt_length),
                               1000, int(keys_length), keys)
        != 1)
        return ZIP_ER_INTERNAL;

    int result = ZIP_ER_OK;
    if (std::memcmp(keys + 2 * key_length, raw.data() + salt_length, verifier_length) != 0) {
        result = ZIP_ER_WRONGPASSWD;
    } else {
        std::string_view encrypted = raw.substr(salt_length + verifier_length,
                                                raw.size() - salt_length - verifier_length
                                                    - code_length);
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int mac_length = 0;
        if (HMAC(EVP_sha1(), keys + key_length, int(key_length),
                 reinterpret_cast<const unsigned char*>(encrypted.data()), encrypted.size(), mac,
                 &mac_length)
            == nullptr)
            result = ZIP_ER_INTERNAL;
        else if (CRYPTO_memcmp(mac, raw.data() + raw.size() - code_length, code_length) != 0)
            result = ZIP_ER_CRC;
    }
    OPENSSL_cleanse(keys, sizeof keys);
    return result;
}

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

/// The whole content of a buffer source that an archive has been written to.
std::optional<std::string> source_bytes(zip_source_t* source, std::string* error)
{
    if (zip_source_open(source) != 0) {
        set_error(error, zip_source_error(source));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        zip_int64_t count = zip_source_read(source, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            set_error(error, zip_source_error(source));
            zip_source_close(source);
            return std::nullopt;
        }
        bytes.append(buffer, size_t(count));
    }
    zip_source_close(source);
    return bytes;
}

/// A zip holding one deflated entry, built in memory so that the file is written in one piece.
std::optional<std::string> zip_with_entry(std::string_view entry_name, std::string_view bytes, std::string* error)
{
    // libzip would store a nameless entry, which no reader can ask for.
    if (entry_name.empty()) {
        set_error_code(error, ZIP_ER_INVAL);
        return std::nullopt;
    }
    zip_error_t open_error;
    zip_error_init(&open_error);
    ZipSourcePtr target(zip_source_buffer_create(nullptr, 0, 0, &open_error));
    if (!target) {
        set_error(error, &open_error);
        zip_error_fini(&open_error);
        return std::nullopt;
    }
    // The archive releases its source when it closes or is discarded; this second reference
    // keeps the written bytes until they are read back.
    zip_source_keep(target.get());
    zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &open_error);
    if (archive == nullptr) {
        zip_source_free(target.get());
        set_error(error, &open_error);
        zip_error_fini(&open_error);
        return std::nullopt;
    }
    zip_error_fini(&open_error);
    auto fail = [&](zip_error_t* zip_error) -> std::optional<std::string> {
        set_error(error, zip_error);
        zip_discard(archive);
        return std::nullopt;
    };

    // The buffer is only read when zip_close writes the archive, which happens within this call.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (source == nullptr)
        return fail(zip_get_error(archive));
    zip_int64_t index = zip_file_add(archive, std::string(entry_name).c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return fail(zip_get_error(archive));
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) != 0)
        return fail(zip_get_error(archive));
    if (zip_close(archive) != 0)
        return fail(zip_get_error(archive));
    return source_bytes(target.get(), error);
}

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& fs_path, std::string* error)
{
    int code = ZIP_ER_OK;
    zip_t* archive = zip_open(fs_path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        set_error_code(error, code);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

ZipArchive::~ZipArchive()
{
    // Opened read-only: there is nothing to write back.
    zip_discard(m_archive);
}

bool ZipArchive::has_entry(std::string_view name) const
{
    return zip_name_locate(m_archive, std::string(name).c_str(), 0) >= 0;
}

bool ZipArchive::is_aes_encrypted(std::string_view name) const
{
    zip_stat_t stat;
    return zip_stat(m_archive, std::string(name).c_str(), 0, &stat) == 0
        && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && is_aes(stat.encryption_method);
}

std::optional<std::string> ZipArchive::read_entry(std::string_view name, const char* password,
                                                  std::string* error) const
{
    zip_int64_t located = zip_name_locate(m_archive, std::string(name).c_str(), 0);
    zip_stat_t stat;
    if (located < 0 || zip_stat_index(m_archive, zip_uint64_t(located), 0, &stat) != 0) {
        set_error(error, zip_get_error(m_archive));
        return std::nullopt;
    }
    const zip_uint64_t index = zip_uint64_t(located);
    // libzip 1.7 leaks the reading layers it built when asked to decrypt with a method it does
    // not know, so such an entry is refused before it is opened.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE
        && !zip_encryption_method_supported(stat.encryption_method, 0)) {
        set_error_code(error, ZIP_ER_ENCRNOTSUPP);
        return std::nullopt;
    }

    const bool authenticated_here = has_no_crc_but_authentication(stat);
    if (authenticated_here) {
        if (password == nullptr) {
            set_error_code(error, ZIP_ER_NOPASSWD);
            return std::nullopt;
        }
        std::optional<std::string> raw = read_raw(m_archive, index, stat.comp_size, error);
        if (!raw)
            return std::nullopt;
        if (int code = check_winzip_aes(*raw, stat.encryption_method, password); code != ZIP_ER_OK) {
            set_error_code(error, code);
            return std::nullopt;
        }
    }

    ZipFilePtr file(zip_fopen_index_encrypted(m_archive, index, 0, password));
    if (!file) {
        set_error(error, zip_get_error(m_archive));
        return std::nullopt;
    }
    // Read to the end even when the size is known: libzip checks the CRC (and the AES
    // authentication code) only when the last byte has been read.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        zip_int64_t count = zip_fread(file.get(), buffer, sizeof buffer);
        if (count == 0)
            return bytes;
        if (count < 0) {
            zip_error_t* read_error = zip_file_get_error(file.get());
            if (authenticated_here && zip_error_code_zip(read_error) == ZIP_ER_CRC
                && bytes.size() == stat.size)
                return bytes;
            set_error(error, read_error);
            return std::nullopt;
        }
        bytes.append(buffer, size_t(count));
    }
}

bool write_zip_with_entry(const std::string& fs_path, std::string_view entry_name,
                          std::string_view bytes, std::string* error)
{
    std::optional<std::string> archive = zip_with_entry(entry_name, bytes, error);
    if (!archive)
        return false;
    if (!platform::base::rewrite_locked(fs_path, 0666, [&](const std::optional<std::string>&) { return *archive; })) {
        zip_error_t zip_error;
        zip_error_init(&zip_error);
        zip_error_set(&zip_error, ZIP_ER_WRITE, platform::base::errno_from_win32_error(GetLastError()));
        set_error(error, &zip_error);
        zip_error_fini(&zip_error);
        return false;
    }
    return true;
}

} // namespace platform::services
