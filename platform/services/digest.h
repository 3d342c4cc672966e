#pragma once

// Message digests on OpenSSL: MD5 for the record checksums, SHA-256 for zip passwords.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace platform::services {

/// One running OpenSSL digest; Md5 and Sha256 fix its algorithm and the size of its result.
class EvpDigest {
public:
    enum class Algorithm { Md5, Sha256 };

    /// Throws std::bad_alloc when OpenSSL has no memory for the context, and std::runtime_error
    /// with OpenSSL's reason when the algorithm is unavailable (a provider configuration that
    /// removed it); neither happens with a working library.
    explicit EvpDigest(Algorithm algorithm);
    ~EvpDigest();
    EvpDigest(const EvpDigest&) = delete;
    EvpDigest& operator=(const EvpDigest&) = delete;

    void update(const void* data, size_t size);
    /// Writes the digest to `out` (exactly the algorithm's size) and starts a new digest.
    void finish(std::uint8_t* out);

private:
    void start();

    Algorithm m_algorithm;
    evp_md_ctx_st* m_context = nullptr;
};

/// Incremental MD5: any number of update() calls, then finish(), after which the object starts
/// over with empty input.
class Md5 {
public:
    void update(const void* data, size_t size) { m_digest.update(data, size); }
    std::array<std::uint8_t, 16> finish();

private:
    EvpDigest m_digest{EvpDigest::Algorithm::Md5};
};

/// Incremental SHA-256, used like Md5.
class Sha256 {
public:
    void update(const void* data, size_t size) { m_digest.update(data, size); }
    std::array<std::uint8_t, 32> finish();

private:
    EvpDigest m_digest{EvpDigest::Algorithm::Sha256};
};

/// The MD5 of the bytes as 32 lowercase hex digits.
std::string md5_hex(std::string_view bytes);
/// The SHA-256 of the bytes as 64 lowercase hex digits.
std::string sha256_hex(std::string_view bytes);

} // namespace platform::services
